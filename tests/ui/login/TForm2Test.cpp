/*
 * Exercises the login window end to end through its real widgets, using sample accounts in a
 * temporary program directory. Tests select list rows by mouse, type into the password field with
 * QTest and press buttons. Questions and messages go through a scripted prompter whose expected
 * script is checked in TearDown. A successful login yields a main window whose login context,
 * title and lists are compared with the sample data. The last tests let real message boxes open
 * inside a main-loop run, close them by timer and check that the program keeps running.
 */
#include "ui/login/TForm2.h"
#include "core/LoginContext.h"
#include "core/ProgramInfo.h"
#include "store/Database.h"
#include "store/ListKinds.h"
#include "store/Statement.h"
#include "tests/support/MainLoopRun.h"
#include "tests/support/RealBoxCloser.h"
#include "tests/support/SampleData.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/ServerFixture.h"
#include "tests/support/TempProgramDir.h"
#include "ui/accounts/TForm12.h"
#include "ui/accounts/TForm3.h"
#include "ui/dialogs/TForm11.h"
#include "ui/exchange/TForm5.h"
#include "ui/main/TForm1.h"

#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Fixture for the TEST_F cases. SetUp fills the database before any window opens, so the login
// list reads these accounts. Members are destroyed in reverse order, so login and db go before
// prompts and dir.
class LoginWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The database lives in the same temporary directory that TForm2 is given later.
        db = std::make_unique<Database>(dir.path());
        db->open();
        SampleData data(*db);
        // The ids are kept so tests can compare them with loginContext().userID and attach
        // listings.
        anna = data.addAccount(QStringLiteral("anna"), QStringLiteral("Geheim"), 11, QStringLiteral("u-anna"));
        // An empty QString password: this account logs in with an empty field.
        bernd = data.addAccount(QStringLiteral("bernd"), QString(), 12, QStringLiteral("u-bernd"));
        // The tests expect this account, with house id 0 and a sub-account below it, to be listed
        // as the multi-user one and to get the multi-user management action.
        chef = data.addAccount(QStringLiteral("chef"), QStringLiteral("master"), 0, QStringLiteral("u-chef"));
        // The sub-account names chef as its parent; the listing test expects it not to appear
        // among the captions.
        data.addAccount(QStringLiteral("unterkonto"), QStringLiteral("x"), 11, QString(), chef);
    }

    void TearDown() override
    {
        // The window is destroyed before the script is checked, so prompts raised while it is torn
        // down still count.
        login.reset();
        prompts.verify();
    }

    TForm2 &openLogin()
    {
        // The window is built only when a test asks for it, so data added after SetUp is still
        // listed.
        login = std::make_unique<TForm2>(dir.path());
        login->show();
        return *login;
    }

    // Matches the caption prefix: the name, two spaces and an opening parenthesis. "ann" therefore
    // does not match "anna  (". Returns -1 when no row matches.
    int rowOf(const QString &usern) const
    {
        for (int i = 0; i < login->ListView1->count(); ++i) {
            if (login->ListView1->item(i)->text().startsWith(usern + QStringLiteral("  (")))
                return i;
        }
        return -1;
    }

    void select(const QString &usern)
    {
        const int row = rowOf(usern);
        // An ASSERT in a void helper only returns from the helper; the calling test goes on and
        // reports the failure.
        ASSERT_GE(row, 0) << usern.toStdString();
        QListWidget *list = login->ListView1;
        // The click hits the centre of the row's visual rectangle on the viewport, so selection
        // takes the same mouse path as a user's click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        ASSERT_TRUE(list->item(row)->isSelected());
    }

    // Returns whatever main window the login window reports after Login is pressed, or null if
    // none opened.
    TForm1 *logIn(const QString &usern, const QString &password)
    {
        select(usern);
        // An empty password is typed as one character and then erased. Login is enabled only after
        // a change that leaves the field matching, and typing nothing would be no change (see the
        // empty-password case in the test below).
        QTest::keyClicks(login->Edit1, password.isEmpty() ? QStringLiteral("x") : password);
        if (password.isEmpty())
            QTest::keyClick(login->Edit1, Qt::Key_Backspace);
        // EXPECT rather than ASSERT, so the click still happens and the null result shows up in
        // the caller.
        EXPECT_TRUE(login->Button3->isEnabled());
        QTest::mouseClick(login->Button3, Qt::LeftButton);
        return login->currentMainWindow();
    }

    // Counts rows with exactly this name straight from the database, independent of what the list
    // shows.
    int userCount(const QString &usern)
    {
        return Statement::scalar(*db, QStringLiteral("SELECT count(*) FROM user WHERE usern=:u"),
            {{QStringLiteral(":u"), usern}})
            .toInt();
    }

    TempProgramDir dir;
    ScriptedPrompter prompts;
    std::unique_ptr<Database> db;
    std::unique_ptr<TForm2> login;
    int anna = 0;
    int bernd = 0;
    int chef = 0;
};

} // namespace

TEST_F(LoginWindow, ListsTheAccountsOfTheirOwnWithTheirAuctionHouse)
{
    openLogin();
    QStringList captions;
    for (int i = 0; i < login->ListView1->count(); ++i)
        captions.append(login->ListView1->item(i)->text());
    // Each caption is the name, two spaces and the house in parentheses. The sub-account is
    // absent, giving three entries.
    EXPECT_EQ(captions, QStringList({"anna  (Morvelia)", "bernd  (Karvento)", "chef  (~ Multiuser ~)"}));
    EXPECT_FALSE(login->ListView1->item(0)->icon().isNull());
    // With nothing selected, the password field and its label stay hidden, and only the New button
    // is enabled.
    EXPECT_FALSE(login->Edit1->isVisible());
    EXPECT_FALSE(login->Label4->isVisible());
    EXPECT_FALSE(login->Button2->isEnabled());
    EXPECT_FALSE(login->Button6->isEnabled());
    EXPECT_FALSE(login->Button3->isEnabled());
    EXPECT_TRUE(login->Button1->isEnabled());
    // The label is the field's buddy, so its mnemonic moves focus to the password field.
    EXPECT_EQ(login->Label4->buddy(), login->Edit1);
}

TEST_F(LoginWindow, LoginIsOfferedOnlyForTheStoredPasswordExactly)
{
    struct Step {
        const char *keys; // "\b" deletes the last character
        bool enabled;
    };
    struct Case {
        const char *account;
        std::vector<Step> steps;
    };
    // Keys accumulate within a case. In the second case "Gehei" gives Gehei (disabled), "m" gives
    // Geheim (enabled), "1" gives Geheim1 (disabled) and backspace returns to Geheim (enabled).
    // The lowercase and uppercase cases show the comparison is case-sensitive.
    const Case cases[] = {
        {"anna", {{"", false}, {"geheim", false}}},
        {"anna", {{"Gehei", false}, {"m", true}, {"1", false}, {"\b", true}}},
        {"anna", {{"GEHEIM", false}}},
        // An empty stored password: Login comes with the first change that leaves the field empty.
        {"bernd", {{"", false}, {"x", false}, {"\b", true}}},
    };
    openLogin();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.account);
        // Later cases only pass if the field is empty again after the selection is cleared and
        // remade; otherwise the keys would append to the previous case's text.
        login->ListView1->clearSelection();
        select(QString::fromLatin1(c.account));
        EXPECT_TRUE(login->Edit1->isVisible());
        EXPECT_TRUE(login->Edit1->isEnabled());
        EXPECT_TRUE(login->Label4->isVisible());
        EXPECT_TRUE(login->Button2->isEnabled());
        EXPECT_TRUE(login->Button6->isEnabled());
        for (const Step &step : c.steps) {
            // Comparing as a byte array recognises the backspace step instead of typing a control
            // character.
            if (QByteArray(step.keys) == "\b")
                QTest::keyClick(login->Edit1, Qt::Key_Backspace);
            else
                QTest::keyClicks(login->Edit1, QString::fromLatin1(step.keys));
            EXPECT_EQ(login->Button3->isEnabled(), step.enabled) << "after \"" << step.keys << "\"";
        }
    }
}

TEST_F(LoginWindow, ChoosingAnotherAccountForgetsTheTypedPassword)
{
    openLogin();
    select(QStringLiteral("anna"));
    QTest::keyClicks(login->Edit1, QStringLiteral("Geheim"));
    ASSERT_TRUE(login->Button3->isEnabled());
    select(QStringLiteral("chef"));
    EXPECT_TRUE(login->Edit1->text().isEmpty());
    EXPECT_FALSE(login->Button3->isEnabled());
    // Clearing the selection must hide and disable the field and disable the Remove and Change
    // buttons again.
    login->ListView1->clearSelection();
    EXPECT_FALSE(login->Edit1->isVisible());
    EXPECT_FALSE(login->Edit1->isEnabled());
    EXPECT_FALSE(login->Button2->isEnabled());
    EXPECT_FALSE(login->Button6->isEnabled());
}

TEST_F(LoginWindow, LoginFillsTheLoginContextAndOpensTheMainWindow)
{
    SampleData data(*db);
    SampleData::Listing l;
    // A transfer-list entry with start price 12.5 for the empty-password account; its price column
    // is checked at the end.
    l.listKind = ListKinds::TransferList;
    l.titel = QStringLiteral("Gitarre");
    l.startpreis = 12.5;
    data.addListing(bernd, l);
    openLogin();
    TForm1 *main = logIn(QStringLiteral("bernd"), QString());
    ASSERT_NE(main, nullptr);
    const LoginContext &c = loginContext();
    EXPECT_TRUE(main->isVisible());
    // Logging in hides the login window while the main window is shown.
    EXPECT_FALSE(login->isVisible());
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Karvento -- Auktionshaus Veltrano"));
    EXPECT_EQ(c.userID, bernd);
    EXPECT_EQ(c.usern, QStringLiteral("bernd"));
    EXPECT_EQ(c.uid, QStringLiteral("u-bernd"));
    EXPECT_EQ(c.aukid, 12);
    EXPECT_EQ(c.name, QStringLiteral("Karvento"));
    EXPECT_EQ(c.MoneySymbol, QStringLiteral("EUR"));
    EXPECT_EQ(c.url, ProgramInfo::defaultServerUrl());
    EXPECT_EQ(c.typ, 1);
    EXPECT_EQ(c.wiedereinstellen, 2);
    EXPECT_EQ(c.zust[1], QStringLiteral("Gebraucht"));
    // Slot 1 has a text while slot 3 stays an empty string.
    EXPECT_TRUE(c.zust[3].isEmpty());
    ASSERT_EQ(main->listView(ListKinds::TransferList)->topLevelItemCount(), 1);
    // 12.5 is expected as "12,50 EUR": comma decimal separator, two places and the house's money
    // symbol.
    EXPECT_EQ(main->listView(ListKinds::TransferList)->topLevelItem(0)->text(3), QStringLiteral("12,50 EUR"));
}

TEST_F(LoginWindow, EnterLogsInOnceThePasswordMatches)
{
    openLogin();
    select(QStringLiteral("anna"));
    QTest::keyClicks(login->Edit1, QStringLiteral("Gehei"));
    // Return with the incomplete password must not log in.
    QTest::keyClick(login->Edit1, Qt::Key_Return);
    EXPECT_EQ(login->currentMainWindow(), nullptr);
    QTest::keyClicks(login->Edit1, QStringLiteral("m"));
    // Once the text matches, Return logs in just as the Login button does.
    QTest::keyClick(login->Edit1, Qt::Key_Return);
    ASSERT_NE(login->currentMainWindow(), nullptr);
    EXPECT_EQ(loginContext().userID, anna);
}

TEST_F(LoginWindow, AChangeOfUserReturnsToTheLoginAndAMultiUserMasterKeepsTheHousesCapabilities)
{
    openLogin();
    TForm1 *first = logIn(QStringLiteral("bernd"), QString());
    ASSERT_NE(first, nullptr);
    first->Benutzerwechseln1->trigger();
    // The switch is complete by the time trigger returns, so the flag is already reset.
    EXPECT_FALSE(first->isSwitchingUser());
    EXPECT_TRUE(login->isVisible());
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(login->currentMainWindow(), nullptr);
    // Back at the login window nothing is selected, so the password field is hidden again.
    EXPECT_TRUE(login->ListView1->selectedItems().isEmpty());
    EXPECT_FALSE(login->Edit1->isVisible());

    TForm1 *second = logIn(QStringLiteral("chef"), QStringLiteral("master"));
    ASSERT_NE(second, nullptr);
    // A new main window is created for the second login instead of reusing the first.
    EXPECT_NE(second, first);
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    const LoginContext &c = loginContext();
    EXPECT_EQ(c.url, ProgramInfo::defaultServerUrl());
    EXPECT_EQ(c.name, QStringLiteral("Morvelia"));
    EXPECT_EQ(c.MoneySymbol, QStringLiteral("EUR"));
    // The master keeps house id 0 while the name shown belongs to another house.
    EXPECT_EQ(c.aukid, 0);
    EXPECT_EQ(c.userID, chef);
    // The capabilities stay those of the house logged in to before.
    EXPECT_EQ(c.typ, 1);
    EXPECT_EQ(c.mehrfach_festpreis, 0);
    EXPECT_EQ(c.wiedereinstellen, 2);
    EXPECT_EQ(c.zust[1], QStringLiteral("Gebraucht"));
    EXPECT_EQ(second->windowTitle(), QStringLiteral("Morvelia -- Auktionshaus Veltrano"));
    // The multi-user management action is visible for this master login.
    EXPECT_TRUE(second->MultiBenutzerverwaltung1->isVisible());
}

TEST_F(LoginWindow, RemovingAnAccountAsksFirstAndLeavesItsListings)
{
    SampleData data(*db);
    SampleData::Listing l;
    l.titel = QStringLiteral("Bleibt");
    data.addListing(anna, l);
    // A second row named like the first, under the master, so two user rows share the name.
    data.addAccount(QStringLiteral("anna"), QStringLiteral("zweites"), 11, QString(), chef);
    openLogin();
    select(QStringLiteral("anna"));
    // Answering No must leave both rows in place.
    prompts.expectQuestion(QStringLiteral("Benutzer aus dem System entfernen?"), false);
    login->Button2->click();
    EXPECT_EQ(userCount(QStringLiteral("anna")), 2);
    // The question is expected under this box title.
    EXPECT_EQ(prompts.prompts().last().title, QStringLiteral("MessageBox"));

    prompts.expectQuestion(QStringLiteral("Benutzer aus dem System entfernen?"), true);
    login->Button2->click();
    // Answering Yes is expected to remove both rows with that name, taking the count from 2 to 0.
    EXPECT_EQ(userCount(QStringLiteral("anna")), 0);
    EXPECT_EQ(rowOf(QStringLiteral("anna")), -1);
    // Three captions minus the removed one leave two; with no selection, Remove is disabled again.
    EXPECT_EQ(login->ListView1->count(), 2);
    EXPECT_FALSE(login->Button2->isEnabled());
    // The listing attached to the removed account is still there; SetUp adds no listings, so the
    // count of 1 is that one.
    EXPECT_EQ(Statement::scalar(*db, QStringLiteral("SELECT count(*) FROM auktionen")).toInt(), 1);
}

TEST_F(LoginWindow, ChangingThePasswordChecksTheOldOneAndTheRepetition)
{
    const QString intro = QStringLiteral("Hier können Sie Ihr Passwort ändern!*");
    const QString oldPrompt = QStringLiteral("Bitte geben Sie ihr altes Passwort ein: ");
    const QString newPrompt = QStringLiteral("Bitte geben Sie ihr neues Passwort ein: ");
    const QString repeatPrompt = QStringLiteral("Bitte wiederholen Sie das neue Passwort: ");
    struct Case {
        const char *name;
        std::optional<QString> old;
        std::optional<QString> first;
        std::optional<QString> second;
        QString message; // empty: none
        bool changed;
    };
    // A braced {} leaves an optional empty just like std::nullopt. Fields after the first cancel
    // are never scripted, because the script stops there.
    const Case cases[] = {
        {"cancelled", std::nullopt, {}, {}, {}, false},
        {"wrong old", QStringLiteral("geheim"), {}, {}, QStringLiteral("Das Passwort ist falsch!"), false},
        {"first cancelled", QStringLiteral("Geheim"), std::nullopt, {}, {}, false},
        {"repeat cancelled", QStringLiteral("Geheim"), QStringLiteral("neu"), std::nullopt, {}, false},
        {"different", QStringLiteral("Geheim"), QStringLiteral("neu"), QStringLiteral("Neu"),
            QStringLiteral("Die neuen Passwörter waren unterschiedlich!"), false},
        {"changed", QStringLiteral("Geheim"), QStringLiteral("neu"), QStringLiteral("neu"),
            QStringLiteral("Das Passwort wurde erfolgreich geändert!"), true},
    };
    openLogin();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        select(QStringLiteral("anna"));
        prompts.expectMessage(intro).expectInput(oldPrompt, c.old);
        // The new-password prompts are scripted only after the exact old password. "geheim"
        // differs in case and counts as wrong.
        if (c.old && *c.old == QLatin1String("Geheim")) {
            prompts.expectInput(newPrompt, c.first);
            if (c.first)
                prompts.expectInput(repeatPrompt, c.second);
        }
        if (!c.message.isEmpty())
            prompts.expectMessage(c.message);
        // Button6 starts the password change for the selected account.
        login->Button6->click();
        prompts.verify();
        const QString stored = Statement::scalar(*db, QStringLiteral("SELECT password FROM user WHERE id=:id"),
            {{QStringLiteral(":id"), anna}})
                                   .toString();
        EXPECT_EQ(stored, c.changed ? QStringLiteral("neu") : QStringLiteral("Geheim"));
        // A successful change is expected to clear the selection; failed or cancelled runs keep
        // it. The next iteration selects again either way.
        EXPECT_EQ(login->ListView1->selectedItems().isEmpty(), c.changed);
    }
    select(QStringLiteral("anna"));
    QTest::keyClicks(login->Edit1, QStringLiteral("Geheim"));
    // After the change the old password no longer enables Login.
    EXPECT_FALSE(login->Button3->isEnabled());
    // The field still holds the old text, so it is cleared before the new password is typed.
    login->Edit1->clear();
    QTest::keyClicks(login->Edit1, QStringLiteral("neu"));
    EXPECT_TRUE(login->Button3->isEnabled());
}

TEST_F(LoginWindow, QuotesInNamesPasswordsAndTitlesAreKeptAsTyped)
{
    SampleData data(*db);
    const QString name = QStringLiteral("d'Artagnan");
    // Holds a single quote, a double quote, a semicolon and a comment marker, and must survive
    // storage unchanged.
    const QString password = QStringLiteral("pa'ss\"; --");
    const int musketeer = data.addAccount(name, password, 11, QStringLiteral("u'1"));
    SampleData::Listing l;
    l.listKind = ListKinds::ArticleMaster;
    l.titel = QStringLiteral("O'Brien's \"Uhr\"");
    data.addListing(musketeer, l);
    openLogin();
    // A name with an apostrophe must still be listed and found by its caption prefix.
    EXPECT_GE(rowOf(name), 0);

    select(name);
    // The whole change dialog is scripted in one chain: intro, old, new, repetition and success
    // message.
    prompts.expectMessage(QStringLiteral("Hier können Sie Ihr Passwort ändern!*"))
        .expectInput(QStringLiteral("Bitte geben Sie ihr altes Passwort ein: "), password)
        .expectInput(QStringLiteral("Bitte geben Sie ihr neues Passwort ein: "), QStringLiteral("ne'u"))
        .expectInput(QStringLiteral("Bitte wiederholen Sie das neue Passwort: "), QStringLiteral("ne'u"))
        .expectMessage(QStringLiteral("Das Passwort wurde erfolgreich geändert!"));
    login->Button6->click();
    EXPECT_EQ(Statement::scalar(*db, QStringLiteral("SELECT password FROM user WHERE id=:id"),
                  {{QStringLiteral(":id"), musketeer}})
                  .toString(),
        QStringLiteral("ne'u"));

    // Logging in with the changed quoted password shows the stored value round-trips exactly.
    TForm1 *main = logIn(name, QStringLiteral("ne'u"));
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(loginContext().usern, name);
    EXPECT_EQ(loginContext().uid, QStringLiteral("u'1"));
    QTreeWidget *articles = main->listView(ListKinds::ArticleMaster);
    ASSERT_EQ(articles->topLevelItemCount(), 1);
    EXPECT_EQ(articles->topLevelItem(0)->text(0), l.titel);
    // The header finds the account by its name.
    EXPECT_EQ(main->Label3->text(), QStringLiteral("Noch nicht erledigt!"));

    // After switching views, the article entry with the quoted title is made current, so the
    // delete acts on it.
    main->ItemClick(4);
    articles->setCurrentItem(articles->topLevelItem(0));
    prompts.expectQuestion(QStringLiteral("Wollen Sie diese Auktion wirklich von der Liste löschen?"), true)
        .expectMessage(QStringLiteral("Die Auktion wurde gelöscht!"));
    main->ToolButton5->click();
    // The quoted title is removed from the list after confirmation.
    EXPECT_EQ(articles->topLevelItemCount(), 0);

    // Back at the login window, the account with the quoted name is removed as well.
    main->Benutzerwechseln1->trigger();
    select(name);
    prompts.expectQuestion(QStringLiteral("Benutzer aus dem System entfernen?"), true);
    login->Button2->click();
    EXPECT_EQ(userCount(name), 0);
}

TEST_F(LoginWindow, EscapeKeepsTheLoginWindowAndClosingItEndsTheProgram)
{
    openLogin();
    // Escape must not close or hide the login window.
    QTest::keyClick(login.get(), Qt::Key_Escape);
    EXPECT_TRUE(login->isVisible());

    // If nothing ends the loop, the deadline exits with 99 after ten seconds, so a hang fails the
    // test instead of blocking it.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    deadline.start(10000);
    // The close is queued with zero delay so it runs inside the loop started below.
    QTimer::singleShot(0, login.get(), [this] { login->close(); });
    // 0 means the loop ended because the login window closed, not because the deadline fired.
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(login->isVisible());
}

namespace {
// Notes the name of the modal dialog that opens next and closes it again.
void closeNextDialog(QString *opened)
{
    // A zero-delay timer fires once the dialog's own modal loop runs, so by then the dialog is the
    // active modal widget. If none is open, nothing is recorded and opened stays empty.
    QTimer::singleShot(0, [opened] {
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            *opened = dialog->objectName();
            dialog->close();
        }
    });
}
} // namespace

TEST_F(LoginWindow, NewOpensTheRegistrationAndTheMasterOpensItsSubAccounts)
{
    openLogin();
    QString opened;
    closeNextDialog(&opened);
    // New is expected to open the registration dialog, identified by its object name.
    login->Button1->click();
    EXPECT_EQ(opened, QStringLiteral("Form3"));

    TForm1 *main = logIn(QStringLiteral("chef"), QStringLiteral("master"));
    ASSERT_NE(main, nullptr);
    opened.clear();
    closeNextDialog(&opened);
    main->MultiBenutzerverwaltung1->trigger();
    // The master's management action is expected to open the sub-account dialog.
    EXPECT_EQ(opened, QStringLiteral("Form12"));
}

namespace {

// Runs the action once on the modal dialog of type T as soon as it is open, from a timer
// inside the dialog's own event loop, as a seller working in it would.
template <typename T>
void whenOpen(std::function<void(T &)> action)
{
    // The timer has no parent and deletes itself with deleteLater once it finds the dialog. Until
    // then it polls every 20 ms.
    auto *poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll, action] {
        // qobject_cast yields null both when no modal widget is open and when it has another type,
        // so polling goes on past other boxes.
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // The timer is stopped before the action runs, because the action may open nested modal
        // loops in which it would otherwise fire again.
        poll->stop();
        poll->deleteLater();
        action(*dialog);
    });
    poll->start();
}

// The scenario ran to its end, Qt never decided to end the program, and the window is there.
void expectStillRunning(const MainLoopRun::Outcome &outcome, const QWidget &window)
{
    EXPECT_TRUE(outcome.finished);
    EXPECT_FALSE(outcome.programEnded());
    EXPECT_TRUE(window.isVisible());
}

// In the registration window that opens next: a try without an auction house, then Cancel.
void registerWithoutAnAuctionHouse()
{
    whenOpen<TForm3>([](TForm3 &registration) {
        // Index -1 leaves no house chosen, so the click meets the box asking for an auction house;
        // reject then closes the registration.
        registration.ComboBox1->setCurrentIndex(-1);
        registration.Button1->click();
        registration.reject();
    });
}

} // namespace

// The boxes below are real ones, closed by a timer. The main window belongs to the hidden
// login window; a box that Qt counted as the last visible window would end the program
// when it closes.
TEST_F(LoginWindow, RealBoxesOverTheMainWindowAndItsSettingsLeaveTheProgramRunning)
{
    SampleData::Listing lamp;
    lamp.listKind = ListKinds::Sold;
    lamp.titel = QStringLiteral("Verkaufte Lampe");
    // A sold entry for the first account, so the delete below has an item to act on.
    SampleData(*db).addListing(anna, lamp);
    openLogin();
    TForm1 *main = logIn(QStringLiteral("anna"), QStringLiteral("Geheim"));
    ASSERT_NE(main, nullptr);
    RealBoxCloser boxes;
    // Everything that opens a box runs inside the main-loop run, where the closer can reach the
    // boxes.
    const MainLoopRun::Outcome outcome = MainLoopRun::run([main] {
        main->ItemClick(2);
        QTreeWidget *sold = main->listView(ListKinds::Sold);
        sold->setCurrentItem(sold->topLevelItem(0));
        // The delete asks first and then reports success; these are the first two box texts
        // checked below.
        main->Artikelloeschen1->trigger();
        // The watcher is set up before trigger, because trigger blocks inside the settings
        // dialog's own loop.
        whenOpen<TForm11>([](TForm11 &settings) {
            settings.Edit1->setText(QStringLiteral("viele"));
            settings.Button1->click();
            settings.reject();
        });
        main->Einstellungen1->trigger();
    });
    expectStillRunning(outcome, *main);
    // Three boxes: the delete question, the delete message and one raised by the settings dialog's
    // Button1 with the entered text.
    ASSERT_EQ(boxes.texts().size(), 3) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(boxes.texts().mid(0, 2),
        QStringList({"Wollen Sie diese Auktion wirklich löschen?", "Die Auktion wurde gelöscht!"}));
    EXPECT_EQ(main->listView(ListKinds::Sold)->topLevelItemCount(), 0);
}

TEST_F(LoginWindow, RealBoxesInMultiUserManagementAndRegistrationLeaveTheProgramRunning)
{
    openLogin();
    TForm1 *main = logIn(QStringLiteral("chef"), QStringLiteral("master"));
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(main->MultiBenutzerverwaltung1->isEnabled());
    RealBoxCloser boxes;
    const MainLoopRun::Outcome outcome = MainLoopRun::run([main] {
        // Inside management, Button3 raises the first box. The registration watcher is armed
        // before Button1 opens the registration, whose empty house choice raises the second.
        whenOpen<TForm12>([](TForm12 &management) {
            management.Button3->click();
            registerWithoutAnAuctionHouse();
            management.Button1->click();
            management.reject();
        });
        main->MultiBenutzerverwaltung1->trigger();
    });
    expectStillRunning(outcome, *main);
    EXPECT_EQ(boxes.texts(),
        QStringList({"Sie haben kein Auktionshaus ausgewählt!", "Bitte wählen Sie das Auktionshaus aus!"}));
}

TEST_F(LoginWindow, RealBoxesOverTheLoginWindowLeaveTheProgramRunning)
{
    openLogin();
    select(QStringLiteral("bernd"));
    // The argument is passed as the test has it; the boxes here sit over the login window instead
    // of a main window.
    RealBoxCloser boxes(false);
    const MainLoopRun::Outcome outcome = MainLoopRun::run([this] {
        // The removal question is closed by the timer rather than answered Yes, so the account
        // must still exist afterwards.
        login->Button2->click();
        registerWithoutAnAuctionHouse();
        login->Button1->click();
    });
    expectStillRunning(outcome, *login);
    EXPECT_EQ(userCount(QStringLiteral("bernd")), 1);
    EXPECT_EQ(boxes.texts(),
        QStringList({"Benutzer aus dem System entfernen?", "Bitte wählen Sie das Auktionshaus aus!"}));
}

TEST(LoginWindowTransfer, RealBoxesOfAFailedTransferRunLeaveTheProgramRunning)
{
    ServerFixture fixture;
    // The server refuses the data endpoint, so the transfer run meets a connection failure.
    fixture.server().setFault(QStringLiteral("/api/XMLDaten.php"), AuctionHouseServer::Fault::Refuse);
    RealBoxCloser boxes;
    TForm2 login(fixture.dir().path());
    login.show();
    // The account is found by the same caption prefix the fixture's rowOf uses.
    const QList<QListWidgetItem *> entries =
        login.ListView1->findItems(fixture.user() + QStringLiteral("  ("), Qt::MatchStartsWith);
    ASSERT_EQ(entries.size(), 1);
    login.ListView1->setCurrentItem(entries.first());
    login.Edit1->setText(fixture.password());
    login.Button3->click();
    TForm1 *main = login.currentMainWindow();
    ASSERT_NE(main, nullptr);
    // The exchange window runs at once and is closed by the seller once its run returned.
    main->setExchangeWindowRunner([](TForm5 &exchange) {
        // Interval 0 starts the run at once instead of after the dialog's normal delay.
        exchange.Timer1->setInterval(0);
        // The close is queued after runFinished, so it happens once the run and its boxes have
        // returned. The exchange object is the connection context, so the slot goes away with the
        // dialog.
        QObject::connect(&exchange, &TForm5::runFinished, &exchange,
            [&exchange] { QTimer::singleShot(0, &exchange, [&exchange] { exchange.close(); }); });
        exchange.exec();
    });
    const MainLoopRun::Outcome outcome = MainLoopRun::run([main] { main->ToolButton7->click(); });
    expectStillRunning(outcome, *main);
    // At least two boxes are expected: the connection failure first and the completion message
    // last; anything in between is not checked.
    ASSERT_GE(boxes.texts().size(), 2) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(boxes.texts().first().startsWith(QStringLiteral("Es besteht keine Verbindung zum Server!")))
        << boxes.texts().first().toStdString();
    EXPECT_EQ(boxes.texts().last(),
        QStringLiteral("Die Übertragung ist nun abgeschlossen, Sie können nun das Fenster schließen!"));
}
