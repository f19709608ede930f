/*
 * Tests the multi-user management window, where a master account lists, adds and removes its
 * sub-accounts, one per auction house. MasterLogin builds each test's starting state: a fixture
 * server that knows one trader account, house 12 pointed at that server, a master row with aukid 0
 * and hauptid 0, and the global login context set to that master. addSubAccount hooks the
 * registrationOpening signal before it clicks "Hinzufügen", then types the trader's data into the
 * registration window the form opens. Each test lists on its prompter the questions and messages a
 * step must show, with the answers to give, and verify checks them. The checks cover the list
 * rows, the database and picture files, and that the login context stays on the master.
 */
#include "core/LoginContext.h"
#include "store/AuctionHouseNames.h"
#include "store/Database.h"
#include "store/PictureFolder.h"
#include "store/Statement.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/ServerFixture.h"
#include "tests/ui/accounts/registration/FirstTransferWatch.h"
#include "ui/accounts/TForm12.h"
#include "ui/accounts/TForm3.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Closing message of a finished first transfer; each successful add in these tests ends with it.
const QString Finished = QStringLiteral("Die Übertragung ist nun abgeschlossen, Sie können nun das Fenster schließen!");
const QString Trader = QStringLiteral("händler eins");
const QString TraderPassword = QStringLiteral("p&ss=1");
// An address unlike the fixture server's, so the checks after an add can tell that the login
// context was left on the master and not moved to the new account's house.
const QString MasterUrl = QStringLiteral("http://127.0.0.1:1/master");
// %1 takes the name of the house whose sub-account is being removed, for example house 12's name
// in the removal tests.
const QString RemoveListings = QStringLiteral("Die für %1 vorbereiteten Artikel und alle Auktionen dieses Benutzers "
                                              "werden dabei ebenfalls entfernt. Fortfahren?");

// A seller logged in with a master account of the multi-user mode, with one account at
// our server that may be added at every auction house.
struct MasterLogin {
    // The order matters: the server must know the trader before a registration asks it, and house
    // 12 must point at the fixture before any window reads the house table. The master row is
    // inserted with aukid 0 and hauptid 0, which is what the context below also uses for the
    // master.
    MasterLogin()
    {
        fixture.server().addAccount(Trader, TraderPassword);
        Database db{loginContext().ProgramDir};
        db.open();
        Statement::run(db, QStringLiteral("UPDATE auktionshaus SET url=:url WHERE id=12"),
                       {{QStringLiteral(":url"), fixture.server().baseUrl()}});
        Statement::run(db, QStringLiteral("INSERT INTO user (usern, password, uid, lastupdate, hauptid, aukid, name) "
                                          "VALUES ('chef', 'chefpw', '', '01.01.1991', 0, 0, 'Chef')"));
        // The id comes from the database, so it is read back by user name instead of assumed.
        masterId = Statement::scalar(db, QStringLiteral("SELECT id FROM user WHERE usern='chef'")).toInt();

        LoginContext &context = loginContext();
        AuctionHouseNames::load(context);
        // The context is set up as if the master had just logged in: its own id, aukid 0 and the
        // master address above. The later checks compare against exactly these values.
        context.userID = masterId;
        context.aukid = 0;
        context.url = MasterUrl;
        context.name = QStringLiteral("Morvelia");
        context.typ = 0;
        context.usern = QStringLiteral("chef");
    }

    // Reads hauptid of the row for this user name and house. The removal checks read 0 here as the
    // row being gone.
    int masterOf(const QString &usern, int aukid) const
    {
        Database db{loginContext().ProgramDir};
        db.open();
        return Statement::scalar(db, QStringLiteral("SELECT hauptid FROM user WHERE usern=:u AND aukid=:a"),
                                 {{QStringLiteral(":u"), usern}, {QStringLiteral(":a"), aukid}})
            .toInt();
    }

    // Held in the struct so the server lives as long as the login it serves.
    ServerFixture fixture;
    int masterId = 0;
};

// Item texts in list order; callers sort them when the order is not part of the check.
QStringList captions(const QListWidget &list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.item(i)->text();
    return texts;
}

// First item whose text matches exactly, or nullptr, so a test can ASSERT on it before use.
QListWidgetItem *entryAt(const QListWidget &list, const QString &caption)
{
    const QList<QListWidgetItem *> found = list.findItems(caption, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

// "Hinzufügen" with the trader's account typed in and the given auction house chosen;
// returns the master id the registration window was given.
int addSubAccount(TForm12 &form, const QString &house)
{
    // Stays -1 if the form never emits registrationOpening, so the caller can see that no
    // registration window was opened.
    int givenMasterId = -1;
    // Connected before the click because the form emits the signal from inside Button1Click. The
    // lambda captures givenMasterId by reference, a local that dies when this function returns;
    // the single-shot connection drops itself after the first emission, so a later add does not
    // write through a stale reference.
    QObject::connect(
        &form, &TForm12::registrationOpening, &form,
        [&givenMasterId, house](TForm3 *registration) {
            givenMasterId = registration->masterId();
            // The same watch the registration tests use on their windows; it is attached before
            // the window runs.
            new FirstTransferWatch(*registration);
            // Deferred to the event loop so the typing and the click happen once the registration
            // window is running, not inside the signal handler. The timer's context is the
            // registration window, so the call is dropped if that window is destroyed first.
            QTimer::singleShot(0, registration, [registration, house] {
                registration->Edit1->setText(Trader);
                registration->Edit2->setText(TraderPassword);
                // Chooses the house by its shown name, so the add lands at that house.
                registration->ComboBox1->setCurrentIndex(registration->ComboBox1->findText(house));
                registration->Button1Click();
                // A refused or failed registration can leave the window open; rejecting it ends
                // the window so the form's Button1Click, and this helper, can return.
                if (registration->isVisible())
                    registration->reject();
            });
        },
        Qt::SingleShotConnection);
    form.Button1Click();
    return givenMasterId;
}

} // namespace

// A master without sub-accounts gets an empty account list and every house, sorted by name, each
// with the URL stored in the house table.
TEST(MultiUserManagement, MasterWithoutSubAccountsSeesEveryAuctionHouseSortedByName)
{
    MasterLogin login;
    ScriptedPrompter prompts;
    TForm12 form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Multi-Benutzerverwaltung"));
    EXPECT_EQ(form.masterId(), login.masterId);
    EXPECT_EQ(form.ListView1->count(), 0);
    // ASSERT, not EXPECT, because the loop below indexes the first three items.
    ASSERT_EQ(form.ListView2->topLevelItemCount(), 3);
    // Alphabetical order, which is the order the check expects; the multi-user entry is not among
    // the rows.
    const QStringList names{QStringLiteral("Karvento"), QStringLiteral("Lindomarkt"), QStringLiteral("Morvelia")};
    Database db{loginContext().ProgramDir};
    db.open();
    for (int i = 0; i < names.size(); ++i) {
        const QTreeWidgetItem *item = form.ListView2->topLevelItem(i);
        EXPECT_EQ(item->text(0), names[i]);
        // Column 1 is compared with the house table itself, so house 12 shows the fixture address
        // MasterLogin stored.
        EXPECT_EQ(item->text(1), Statement::scalar(db, QStringLiteral("SELECT url FROM auktionshaus WHERE name=:n"),
                                                   {{QStringLiteral(":n"), names[i]}})
                                     .toString());
    }
    EXPECT_EQ(form.ListView2->headerItem()->text(0), QStringLiteral("Name"));
    EXPECT_EQ(form.ListView2->headerItem()->text(1), QStringLiteral("URL"));
    EXPECT_EQ(form.ListView2->columnWidth(0), 235);
    EXPECT_EQ(form.ListView2->columnWidth(1), 300);

    // With nothing selected, removing must neither ask nor change anything.
    form.Button2Click(); // no selection: nothing happens, no question
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

// Adds the trader at two houses one after the other and then removes one of the two entries, first
// answering No and then Yes.
TEST(MultiUserManagement, MasterManagesSubAccountsAtTwoAuctionHouses)
{
    MasterLogin login;
    ScriptedPrompter prompts;
    TForm12 form;
    // A list entry is the user name, two spaces and the house name in brackets.
    const QString atMorvelia = Trader + QStringLiteral("  (Morvelia)");
    const QString atKarvento = Trader + QStringLiteral("  (Karvento)");

    for (const QString &house : {QStringLiteral("Morvelia"), QStringLiteral("Karvento")}) {
        SCOPED_TRACE(house.toStdString());
        // The import question is answered No, so each add still ends with the closing message but
        // downloads no listings.
        prompts.expectQuestion(QStringLiteral("Wollen Sie alle Auktionen importieren? (Zeitkritischer Zustand!)"), false)
            .expectMessage(Finished);
        // The registration window must be given the master's id so the new row is stored as that
        // master's sub-account.
        EXPECT_EQ(addSubAccount(form, house), login.masterId);
        prompts.verify();

        const LoginContext &context = loginContext();
        EXPECT_EQ(context.userID, login.masterId) << "the main window goes on working for the master";
        EXPECT_EQ(context.aukid, 0);
        EXPECT_EQ(context.url, MasterUrl);
        EXPECT_EQ(context.name, QStringLiteral("Morvelia"));
        EXPECT_EQ(context.typ, 0);
    }
    // Both rows, at house 11 and at house 12, point back to the master through hauptid.
    EXPECT_EQ(login.masterOf(Trader, 11), login.masterId);
    EXPECT_EQ(login.masterOf(Trader, 12), login.masterId);
    QStringList listed = captions(*form.ListView1);
    listed.sort();
    EXPECT_EQ(listed, (QStringList{atKarvento, atMorvelia}));
    // The entry keeps the account data in item roles; the house id is stored as text, here "12".
    QListWidgetItem *karvento = entryAt(*form.ListView1, atKarvento);
    ASSERT_TRUE(karvento);
    EXPECT_EQ(karvento->data(TForm12::UsernRole).toString(), Trader);
    EXPECT_EQ(karvento->data(TForm12::PasswordRole).toString(), TraderPassword);
    EXPECT_EQ(karvento->data(TForm12::AukidRole).toString(), QStringLiteral("12"));
    // The uid comes from the server's reply, so it must not be empty after a successful check.
    EXPECT_FALSE(karvento->data(TForm12::UidRole).toString().isEmpty());
    EXPECT_FALSE(karvento->icon().isNull());

    // Removing one leaves the other; No keeps both.
    karvento->setSelected(true);
    prompts.expectQuestion(QStringLiteral("Benutzer aus dem System entfernen?"), false);
    form.Button2Click();
    EXPECT_EQ(form.ListView1->count(), 2);
    EXPECT_EQ(prompts.prompts().last().title, QStringLiteral("MessageBox"));
    // Yes to both questions removes the house-12 entry; the second question names the house whose
    // listings go with it.
    prompts.expectQuestion(QStringLiteral("Benutzer aus dem System entfernen?"), true)
        .expectQuestion(RemoveListings.arg(QStringLiteral("Karvento")), true);
    form.Button2Click();
    prompts.verify();
    EXPECT_EQ(captions(*form.ListView1), QStringList{atMorvelia});
    // The house-12 row is gone while the house-11 row still belongs to the master.
    EXPECT_EQ(login.masterOf(Trader, 12), 0) << "the row is gone";
    EXPECT_EQ(login.masterOf(Trader, 11), login.masterId);
}

// Without the sub-account its listings and the master's rows for its house could not be
// reached: they go with it, or the account stays. The master article and the rows for
// other houses stay either way.
TEST(MultiUserManagement, RemovingASubAccountTakesItsRowsOrKeepsTheAccount)
{
    // Runs the same setup twice, once answering the listings question No and once Yes, each time
    // with a fresh login and database.
    for (const bool removeRows : {false, true}) {
        SCOPED_TRACE(removeRows ? "removed" : "kept");
        MasterLogin login;
        ScriptedPrompter prompts;
        Database db{loginContext().ProgramDir};
        db.open();
        // A second sub-account of the master at house 12, inserted directly so it is listed when
        // the window opens.
        Statement::run(db, QStringLiteral("INSERT INTO user (usern, password, uid, lastupdate, hauptid, aukid, name) "
                                          "VALUES ('karl', 'pw', '', '01.01.1991', :master, 12, 'Karl')"),
                       {{QStringLiteral(":master"), login.masterId}});
        const int karl = Statement::scalar(db, QStringLiteral("SELECT id FROM user WHERE usern='karl'")).toInt();
        // Inserts one listing row and returns its id, taken as the largest id in the table right
        // after the insert.
        const auto addRow = [&db](int userId, int aukid, int list, const QString &picture) {
            Statement::run(db,
                           QStringLiteral("INSERT INTO auktionen (userID, aukID, artliste, status, titel, pic1) "
                                          "VALUES (:u, :a, :l, 0, 'Vase', :p)"),
                           {{QStringLiteral(":u"), userId}, {QStringLiteral(":a"), aukid}, {QStringLiteral(":l"), list},
                            {QStringLiteral(":p"), picture}});
            return Statement::scalar(db, QStringLiteral("SELECT MAX(id) FROM auktionen")).toInt();
        };
        const PictureFolder pictures(loginContext().ProgramDir);
        pictures.ensureExists();
        // Two master-article pictures; only the one referenced by the house-12 row may go.
        for (const char *name : {"Stammart1_2_chef.jpg", "Stammart1_1_chef.jpg"}) {
            QFile file(pictures.filePath(QLatin1String(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("jpeg");
        }
        // The master's house-0 article and its house-11 row must stay whatever the answer is.
        const QList<int> staying = {addRow(login.masterId, 0, 5, QStringLiteral("Stammart1_1_chef.jpg")),
                                    addRow(login.masterId, 11, 5, QString())};
        // The master's house-12 row and the sub-account's rows in lists 3 and 0 go only when the
        // answer is Yes.
        const QList<int> going = {addRow(login.masterId, 12, 5, QStringLiteral("Stammart1_2_chef.jpg")),
                                  addRow(karl, 12, 3, QString()), addRow(karl, 12, 0, QString())};
        db.close();

        TForm12 form;
        // Only the sub-account is listed; the master's own row is not one of its sub-accounts.
        ASSERT_EQ(form.ListView1->count(), 1);
        form.ListView1->item(0)->setSelected(true);
        prompts.expectQuestion(QStringLiteral("Benutzer aus dem System entfernen?"), true)
            .expectQuestion(RemoveListings.arg(QStringLiteral("Karvento")), removeRows);
        form.Button2Click();
        prompts.verify();

        db.open();
        const auto exists = [&db](int id) {
            return Statement::scalar(db, QStringLiteral("SELECT COUNT(*) FROM auktionen WHERE id=:id"),
                                     {{QStringLiteral(":id"), id}})
                       .toInt()
                == 1;
        };
        for (const int id : staying)
            EXPECT_TRUE(exists(id)) << id;
        for (const int id : going)
            EXPECT_EQ(exists(id), !removeRows) << id;
        EXPECT_EQ(form.ListView1->count(), removeRows ? 0 : 1);
        // With No the sub-account row stays and still points to the master; with Yes it is gone
        // and reads 0.
        EXPECT_EQ(login.masterOf(QStringLiteral("karl"), 12), removeRows ? 0 : login.masterId);
        // The picture of the removed house-12 row is deleted with it; the one of the kept house-0
        // article stays.
        EXPECT_EQ(pictures.contains(QStringLiteral("Stammart1_2_chef.jpg")), !removeRows);
        EXPECT_TRUE(pictures.contains(QStringLiteral("Stammart1_1_chef.jpg")));
    }
}

// Adding the same account at the same house a second time shows the duplicate message without the
// import question, and the list keeps one entry.
TEST(MultiUserManagement, AddingAnAccountTheMasterAlreadyHasListsNothingNew)
{
    MasterLogin login;
    ScriptedPrompter prompts;
    TForm12 form;
    prompts.expectQuestion(QStringLiteral("Wollen Sie alle Auktionen importieren? (Zeitkritischer Zustand!)"), false)
        .expectMessage(Finished);
    addSubAccount(form, QStringLiteral("Morvelia"));
    prompts.expectMessage(QStringLiteral("Dieser Benutzer ist bereits in der Datenbank vorhanden!"));
    addSubAccount(form, QStringLiteral("Morvelia"));
    prompts.verify();
    EXPECT_EQ(form.ListView1->count(), 1);
    // The login context is still the master's after the refused second add.
    EXPECT_EQ(loginContext().userID, login.masterId);
}

// "URL öffnen" needs a selected house; otherwise it shows a message and opens nothing.
TEST(MultiUserManagement, OpenUrlHandsTheSelectedHousesAddressToTheDesktop)
{
    MasterLogin login;
    ScriptedPrompter prompts;
    TForm12 form;
    prompts.expectMessage(QStringLiteral("Sie haben kein Auktionshaus ausgewählt!"));
    form.Button3Click();
    prompts.verify();

    // The first row by name is house 12, which MasterLogin pointed at the fixture server, so the
    // fixture's address is what is handed to the desktop.
    QTreeWidgetItem *karvento = form.ListView2->topLevelItem(0);
    karvento->setSelected(true);
    prompts.expectOpenExternally(login.fixture.server().baseUrl());
    form.Button3Click();
    prompts.verify();
}
