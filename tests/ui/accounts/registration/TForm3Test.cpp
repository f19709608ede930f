/*
 * Tests the registration window, which checks an account at the chosen house's server through
 * /api/cuser.php, stores the fields of the reply as a user row and then runs a first transfer for
 * the new account. The helpers point a house at a test server and count rows with a fresh database
 * connection each time. OpenRegistration types the account into a shown window and attaches a
 * watch that records transfer runs and their settings. Successful cases check the stored row, the
 * switched login context and the run's settings; failure cases check that nothing is stored and
 * that the window stays open with its add button enabled.
 */
#include "core/LoginContext.h"
#include "exchange/HttpClient.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/ServerFixture.h"
#include "tests/ui/accounts/registration/FirstTransferWatch.h"
#include "ui/accounts/TForm3.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Shown for a refused account, and also after the connection message when the server could not be
// reached.
const QString WrongData =
    QStringLiteral("Die von Ihnen eingegebenen Benutzerdaten sind falsch! Bitte versuchen Sie es erneut!");
const QString NoConnection = QStringLiteral("Verbindung zum Server fehlgeschlagen! Stellen Sie sicher dass eine "
                                            "Internetverbindung besteht und versuchen Sie es nochmal!");
const QString Duplicate = QStringLiteral("Dieser Benutzer ist bereits in der Datenbank vorhanden!");
const QString ImportQuestion = QStringLiteral("Wollen Sie alle Auktionen importieren? (Zeitkritischer Zustand!)");
const QString Finished = QStringLiteral("Die Übertragung ist nun abgeschlossen, Sie können nun das Fenster schließen!");

const QString NewUser = QStringLiteral("Max Müller");
// Holds &, =, a space and an umlaut, all of which must survive the query string and come back
// unchanged in the stored row.
const QString NewPassword = QStringLiteral("ge&heim=1 ü");

// Rewrites one house's URL; id 0 is the multi-user entry, ids 11 and 12 are houses.
void setHouseUrl(int houseId, const QString &url)
{
    Database db{loginContext().ProgramDir};
    db.open();
    Statement::run(db, QStringLiteral("UPDATE auktionshaus SET url=:url WHERE id=:id"),
                   {{QStringLiteral(":url"), url}, {QStringLiteral(":id"), houseId}});
}

int countUsers(const QString &usern)
{
    Database db{loginContext().ProgramDir};
    db.open();
    return Statement::scalar(db, QStringLiteral("SELECT COUNT(*) FROM user WHERE usern=:u"), {{QStringLiteral(":u"), usern}})
        .toInt();
}

// Any single-number query with named values, on a fresh connection.
int countRows(const QString &sql, const QVariantMap &values = {})
{
    Database db{loginContext().ProgramDir};
    db.open();
    return Statement::scalar(db, sql, values).toInt();
}

// An open registration window with the account typed in.
struct OpenRegistration {
    // Shown after typing so the visibility checks see what a seller would see.
    OpenRegistration(const QString &user, const QString &password)
    {
        window.Edit1->setText(user);
        window.Edit2->setText(password);
        window.show();
    }
    TForm3 window;
    // Declared after the window, so the window is built before the watch that refers to it and
    // destroyed after it.
    FirstTransferWatch watch{window};
};

// Shared check for every failure path: the window is still shown, "Hinzufügen" can be pressed
// again and no transfer run was started.
void expectStillOpenAndReady(OpenRegistration &registration)
{
    EXPECT_TRUE(registration.window.isVisible()) << "the window stays open for another try";
    EXPECT_TRUE(registration.window.Button1->isEnabled());
    EXPECT_EQ(registration.watch.runs(), 0);
}

} // namespace

// The seller chooses the house, the multi-user entry for a master account of their own;
// a sub-account is never a master.
TEST(Registration, WindowListsTheHousesWithTheDefaultHouseSelected)
{
    ServerFixture fixture;
    TForm3 window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Neuen User hinzufügen"));
    // Three houses plus the multi-user entry as the last item.
    ASSERT_EQ(window.ComboBox1->count(), 4);
    EXPECT_EQ(window.ComboBox1->itemText(0), QStringLiteral("Karvento"));
    EXPECT_EQ(window.ComboBox1->itemText(2), QStringLiteral("Morvelia"));
    EXPECT_EQ(window.ComboBox1->itemText(3), QStringLiteral("~ Multiuser ~"));
    // The default house, house 11, is preselected.
    EXPECT_EQ(window.ComboBox1->currentText(), QStringLiteral("Morvelia"));
    EXPECT_EQ(window.ComboBox1->placeholderText(), QStringLiteral("-- Bitte wählen"));
    window.show();
    EXPECT_TRUE(window.ComboBox1->isVisible());
    EXPECT_TRUE(window.Label5->isVisible());
    EXPECT_TRUE(window.Edit1->isVisible());
    EXPECT_EQ(window.Label3->buddy(), window.Edit1);
    EXPECT_EQ(window.Label4->buddy(), window.Edit2);
    EXPECT_EQ(window.Edit2->echoMode(), QLineEdit::Password);
    // The line edit is asked for its password character, which must be '*'.
    EXPECT_EQ(window.Edit2->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, window.Edit2), '*');
    EXPECT_TRUE(window.Button1->isDefault());
    // 0 means no master, so a master account can be made; setMasterId below turns the window into
    // the one for a sub-account.
    EXPECT_EQ(window.masterId(), 0);
    window.setMasterId(7);
    // A sub-account window drops the multi-user entry and keeps the default house selected.
    EXPECT_EQ(window.ComboBox1->count(), 3);
    EXPECT_EQ(window.ComboBox1->findText(QStringLiteral("~ Multiuser ~")), -1);
    EXPECT_EQ(window.ComboBox1->currentText(), QStringLiteral("Morvelia"));
}

// Without house 11 the combo box has no selection, and the window refuses before asking the
// server.
TEST(Registration, WithoutTheDefaultHouseNobodyCanRegister)
{
    ServerFixture fixture;
    ScriptedPrompter prompts;
    {
        Database db{loginContext().ProgramDir};
        db.open();
        // Deleted before the window opens, because the window reads the house list when it is
        // built.
        Statement::run(db, QStringLiteral("DELETE FROM auktionshaus WHERE id=11"));
    }
    OpenRegistration registration(NewUser, NewPassword);
    EXPECT_EQ(registration.window.ComboBox1->currentIndex(), -1);
    prompts.expectMessage(QStringLiteral("Bitte wählen Sie das Auktionshaus aus!"));
    registration.window.Button1Click();
    prompts.verify();
    // No request reaches the server when no house is chosen.
    EXPECT_EQ(fixture.server().requestCount(QStringLiteral("/api/cuser.php")), 0);
    expectStillOpenAndReady(registration);
}

// Registers a new account once without and once with importing its listings, then checks the
// stored row, the login context and the first transfer's settings.
TEST(Registration, StoresTheServersNineFieldsAndRunsTheFirstTransfer)
{
    const struct {
        bool importAll;
        int expectedListings;
    } cases[] = {{false, 0}, {true, 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.importAll ? "import all" : "no import");
        ServerFixture fixture;
        ScriptedPrompter prompts;
        AuctionHouseServer::AccountDetails details;
        details.firma = QStringLiteral("Müller & Söhne");
        details.name = QStringLiteral("Max Müller");
        details.adresse = QStringLiteral("Domstraße 1");
        details.plz = QStringLiteral("50667");
        details.ort = QStringLiteral("Köln");
        details.land = QStringLiteral("Deutschland");
        details.telefon = QStringLiteral("0221 12345");
        details.email = QStringLiteral("max@example.org");
        // The server returns these details in its reply; the stored row must carry every one of
        // them.
        const QString uid = fixture.server().addAccount(NewUser, NewPassword, false, details);
        fixture.server().addListing(NewUser, 0, QStringLiteral("Läuft noch"));
        fixture.server().addListing(NewUser, 0, QStringLiteral("Läuft auch"));
        fixture.server().addListing(NewUser, 1, QStringLiteral("Verkauft"));
        // Reset so the switch of the context to the new account can be seen below.
        loginContext().userID = 0;
        loginContext().aukid = 0;

        OpenRegistration registration(NewUser, NewPassword);
        prompts.expectQuestion(ImportQuestion, c.importAll).expectMessage(Finished);
        registration.window.Button1Click();
        prompts.verify();
        // The first prompt is the import question under its own title.
        EXPECT_EQ(prompts.prompts().first().title, QStringLiteral("Auktionsimport"));
        EXPECT_FALSE(registration.window.isVisible());
        EXPECT_EQ(registration.window.result(), QDialog::Accepted);

        Database db{loginContext().ProgramDir};
        db.open();
        Statement row(db, QStringLiteral("SELECT * FROM user WHERE usern=:u"));
        row.bind(QStringLiteral(":u"), NewUser).exec();
        ASSERT_TRUE(row.next());
        const int id = row.integer(QStringLiteral("id"));
        EXPECT_EQ(row.text(QStringLiteral("password")), NewPassword);
        EXPECT_EQ(row.text(QStringLiteral("uid")), uid);
        // The first listing download asks for everything since the new user's stamp, and
        // then moves it on.
        EXPECT_EQ(row.text(QStringLiteral("lastupdate")) == QLatin1String("01.01.1991"), !c.importAll);
        EXPECT_EQ(row.text(QStringLiteral("auktionshaus")), QStringLiteral("Morvelia"));
        // Stored as a normal account at the default house: no master and aukid 11.
        EXPECT_EQ(row.integer(QStringLiteral("hauptid")), 0);
        EXPECT_EQ(row.integer(QStringLiteral("aukid")), 11);
        EXPECT_EQ(row.text(QStringLiteral("firma")), details.firma);
        EXPECT_EQ(row.text(QStringLiteral("name")), details.name);
        EXPECT_EQ(row.text(QStringLiteral("adresse")), details.adresse);
        EXPECT_EQ(row.text(QStringLiteral("plz")), details.plz);
        EXPECT_EQ(row.text(QStringLiteral("ort")), details.ort);
        EXPECT_EQ(row.text(QStringLiteral("land")), details.land);
        EXPECT_EQ(row.text(QStringLiteral("telefon")), details.telefon);
        EXPECT_EQ(row.text(QStringLiteral("email")), details.email);
        EXPECT_FALSE(row.next());

        const LoginContext &context = loginContext();
        // After a successful registration the context belongs to the new account.
        EXPECT_EQ(context.userID, id);
        EXPECT_EQ(context.aukid, 11);
        EXPECT_EQ(context.url, fixture.server().baseUrl());
        EXPECT_EQ(context.name, QStringLiteral("Morvelia"));

        // ASSERT first, because the settings are read through the pointer below.
        ASSERT_TRUE(registration.watch.settings());
        const ExchangeRun::Settings &settings = *registration.watch.settings();
        EXPECT_EQ(settings.userName, NewUser);
        EXPECT_EQ(settings.password, NewPassword);
        EXPECT_EQ(settings.uid, uid);
        EXPECT_TRUE(settings.FetchData);
        EXPECT_TRUE(settings.SendTransferList);
        // Only listings depend on the answer; data and the transfer list are always fetched and
        // sent, and nothing is reloaded in full.
        EXPECT_EQ(settings.FetchListings, c.importAll);
        EXPECT_FALSE(settings.ReloadAll);

        // Master data for house 11 arrives on the first run even when no listings are imported.
        EXPECT_GT(countRows(QStringLiteral("SELECT COUNT(*) FROM categories WHERE aukid=11")), 0)
            << "the first run brought the master data";
        EXPECT_EQ(countRows(QStringLiteral("SELECT COUNT(*) FROM auktionen WHERE userID=:id"), {{QStringLiteral(":id"), id}}),
                  c.expectedListings);
        // Only the sold listing is in list 1, so the import case counts 1 there.
        EXPECT_EQ(countRows(QStringLiteral("SELECT COUNT(*) FROM auktionen WHERE userID=:id AND artliste=1"),
                            {{QStringLiteral(":id"), id}}),
                  c.importAll ? 1 : 0);
    }
}

// The multi-user entry makes a master account: checked at the default house's server, stored
// with aukid 0, and without a transfer run of its own.
TEST(Registration, TheMultiUserEntryMakesAMasterAccount)
{
    ServerFixture fixture;
    ScriptedPrompter prompts;
    setHouseUrl(0, fixture.server().baseUrl());
    fixture.server().addAccount(NewUser, NewPassword);
    OpenRegistration registration(NewUser, NewPassword);
    // Picks the multi-user entry by its item data, 0.
    registration.window.ComboBox1->setCurrentIndex(registration.window.ComboBox1->findData(0));
    registration.window.Button1Click();
    prompts.verify();
    EXPECT_EQ(registration.window.result(), QDialog::Accepted);
    // A master account starts no transfer of its own, but the server is still asked once.
    EXPECT_EQ(registration.watch.runs(), 0);
    EXPECT_EQ(fixture.server().requestCount(QStringLiteral("/api/cuser.php")), 1);
    // Stored with aukid 0, hauptid 0 and the multi-user entry's name as house.
    EXPECT_EQ(countRows(QStringLiteral("SELECT COUNT(*) FROM user WHERE usern=:u AND aukid=0 AND hauptid=0 "
                                       "AND auktionshaus='~ Multiuser ~'"),
                  {{QStringLiteral(":u"), NewUser}}),
        1);
    EXPECT_EQ(loginContext().aukid, 0);
}

// Each refusal, whether from the account data or from the reply, must show the wrong-data message
// and store nothing.
TEST(Registration, RefusedAccountsStoreNothingAndKeepTheWindowOpen)
{
    const struct {
        const char *what;
        const char *user;
        const char *password;
        const char *marker; // the server's whole reply, when set
    } cases[] = {
        {"wrong password", "kunde.zwei", "falsch", nullptr},
        {"unknown user", "niemand", "egal", nullptr},
        {"error marker", "kunde.zwei", "richtig", "error"},
        {"error inside a longer reply", "kunde.zwei", "richtig", "4711|Terror GmbH|Max|Weg 1|50667|Köln|DE|0221|m@x.de"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ServerFixture fixture;
        ScriptedPrompter prompts;
        // A valid account exists, so the first two cases fail on their data, not because the
        // server knows no accounts.
        fixture.server().addAccount(QStringLiteral("kunde.zwei"), QStringLiteral("richtig"));
        if (c.marker) {
            fixture.server().setFault(QStringLiteral("/api/cuser.php"), AuctionHouseServer::Fault::Marker,
                                      QString::fromUtf8(c.marker));
        }
        loginContext().userID = 0;
        OpenRegistration registration(QString::fromUtf8(c.user), QString::fromUtf8(c.password));
        prompts.expectMessage(WrongData);
        registration.window.Button1Click();
        prompts.verify();
        EXPECT_EQ(prompts.prompts().last().title, QStringLiteral("Fehler"));
        EXPECT_EQ(countUsers(QString::fromUtf8(c.user)), 0);
        // The context is reset beforehand and must stay unset after a refusal.
        EXPECT_EQ(loginContext().userID, 0);
        expectStillOpenAndReady(registration);
    }
}

// A refused connection and a stalled request both end with the connection message first and then
// the wrong-data message, in that order.
TEST(Registration, UnreachableServerGivesTheConnectionMessageThenTheWrongDataMessage)
{
    enum class Failure { Refused, Stalled };
    for (const Failure failure : {Failure::Refused, Failure::Stalled}) {
        SCOPED_TRACE(failure == Failure::Refused ? "refused" : "stalled");
        ServerFixture fixture;
        ScriptedPrompter prompts;
        fixture.server().addAccount(NewUser, NewPassword);
        OpenRegistration registration(NewUser, NewPassword);
        if (failure == Failure::Refused) {
            // A port nobody listens on, so the connection is refused at once.
            setHouseUrl(11, QStringLiteral("http://127.0.0.1:%1").arg(LocalHttpServer::closedPort()));
        } else {
            fixture.server().setFault(QStringLiteral("/api/cuser.php"), AuctionHouseServer::Fault::Stall);
            // Shortened stall timeout so the stalled case ends well inside the 20 second bound
            // below.
            registration.window.client().setStallTimeout(1000);
        }
        prompts.expectMessage(NoConnection).expectMessage(WrongData);
        QElapsedTimer clock;
        clock.start();
        registration.window.Button1Click();
        // The click must return in under 20 s even when the request hangs.
        EXPECT_LT(clock.elapsed(), 20000);
        prompts.verify();
        EXPECT_EQ(prompts.prompts().first().title, QStringLiteral("Fehler"));
        EXPECT_EQ(countUsers(NewUser), 0);
        expectStillOpenAndReady(registration);
    }
}

// The reply is delayed by 1500, while a timer samples the add button after 300 ms; the timer can
// only fire if the window keeps running events during the request.
TEST(Registration, WhileTheServerIsAskedTheWindowRepaintsWithAddDisabled)
{
    ServerFixture fixture;
    ScriptedPrompter prompts;
    fixture.server().setFault(QStringLiteral("/api/cuser.php"), AuctionHouseServer::Fault::Delay, QStringLiteral("1500"));
    // A wrong password, so the check ends in the wrong-data message once the delayed reply
    // arrives.
    OpenRegistration registration(fixture.user(), QStringLiteral("falsch"));
    std::optional<bool> addEnabledMeanwhile;
    QTimer::singleShot(300, &registration.window,
                       [&] { addEnabledMeanwhile = registration.window.Button1->isEnabled(); });
    prompts.expectMessage(WrongData);
    registration.window.Button1Click();
    prompts.verify();
    // Unset means the timer never ran during the click.
    ASSERT_TRUE(addEnabledMeanwhile) << "the window's events ran while the request was under way";
    EXPECT_FALSE(*addEnabledMeanwhile);
    expectStillOpenAndReady(registration);
}

// A trigger makes every insert into the user table fail, so the server check succeeds but storing
// does not.
TEST(Registration, DatabaseErrorIsShownAndTheWindowStaysReady)
{
    ServerFixture fixture;
    ScriptedPrompter prompts;
    fixture.server().addAccount(NewUser, NewPassword);
    {
        Database db{loginContext().ProgramDir};
        db.open();
        Statement::run(db, QStringLiteral("CREATE TRIGGER refuse_users BEFORE INSERT ON user "
                                          "BEGIN SELECT RAISE(ABORT, 'Datenträger voll'); END"));
    }
    OpenRegistration registration(NewUser, NewPassword);
    // The error shown must carry the trigger's message.
    prompts.expectError(QStringLiteral("Datenträger voll*"));
    registration.window.Button1Click();
    prompts.verify();
    EXPECT_EQ(countUsers(NewUser), 0);
    expectStillOpenAndReady(registration);
}

// The fixture's own user is already stored; the server is asked first, and only then is the
// duplicate found.
TEST(Registration, KnownUserIsRefusedAfterTheServerCheck)
{
    ServerFixture fixture;
    ScriptedPrompter prompts;
    // Cleared so the count below holds only this window's request.
    fixture.server().resetRequestCounts();
    OpenRegistration registration(fixture.user(), fixture.password());
    prompts.expectMessage(Duplicate);
    registration.window.Button1Click();
    prompts.verify();
    EXPECT_EQ(fixture.server().requestCount(QStringLiteral("/api/cuser.php")), 1) << "the server is asked first";
    EXPECT_EQ(countUsers(fixture.user()), 1);
    // Unlike other refusals, a duplicate closes the window, starts no run and leaves the context
    // on the existing user.
    EXPECT_FALSE(registration.window.isVisible()) << "the window closes";
    EXPECT_EQ(registration.watch.runs(), 0);
    EXPECT_EQ(loginContext().userID, fixture.userID());
}

// Replies from a separate local server: an empty reply counts as refused, and a reply with too few
// fields is reported as incomplete.
TEST(Registration, EmptyAndShortRepliesStoreNothingAndKeepTheWindowOpen)
{
    const struct {
        const char *reply;
        bool rejected; // otherwise too short
    } cases[] = {
        {"", true},
        {"4711|Muster GmbH|Max Muster|Weg 1\r\n", false},
        {"ERROR", false}, // no rejection: the marker is "error" exactly
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reply);
        ServerFixture fixture;
        ScriptedPrompter prompts;
        LocalHttpServer server;
        server.reply("/api/cuser.php", QByteArray(c.reply));
        setHouseUrl(11, server.baseUrl());
        OpenRegistration registration(NewUser, NewPassword);
        if (c.rejected)
            prompts.expectMessage(WrongData);
        else
            prompts.expectError(QStringLiteral("Die Antwort des Servers ist unvollständig*"));
        registration.window.Button1Click();
        prompts.verify();
        // Exactly one request per click, also when the reply is unusable.
        EXPECT_EQ(server.requestCount(), 1);
        EXPECT_EQ(countUsers(NewUser), 0);
        expectStillOpenAndReady(registration);
    }
}

// Checks the exact request: a GET whose query holds the user name and password percent-encoded,
// then the checksum.
TEST(Registration, UserNameAndPasswordAreSentPercentEncoded)
{
    ServerFixture fixture;
    ScriptedPrompter prompts;
    LocalHttpServer server;
    server.reply("/api/cuser.php", QByteArray("error"));
    setHouseUrl(11, server.baseUrl());
    OpenRegistration registration(QStringLiteral("Max Müller  Jr"), QStringLiteral("a&b=c d"));
    prompts.expectMessage(WrongData);
    registration.window.Button1Click();
    prompts.verify();
    ASSERT_EQ(server.requestCount(), 1);
    const LocalHttpServer::Request request = server.lastRequest();
    EXPECT_EQ(request.method, QByteArray("GET"));
    // Spaces become %20, the double space stays two, & and = are escaped so they cannot split
    // parameters, and the umlaut becomes a single percent-escaped byte.
    EXPECT_EQ(request.target,
              QByteArray("/api/cuser.php?user=Max%20M%FCller%20%20Jr&pass=a%26b%3Dc%20d&checksum=wbna61kqy4083mtrge716"));
}
