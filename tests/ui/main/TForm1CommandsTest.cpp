/*
 * Drives the main window TForm1 through its side bar, tool buttons and menu commands, using
 * MainWindowFixture's database, temporary program directory and scripted prompts. Each test seeds
 * listings or files first, opens the window with openWindow, then clicks or triggers a command and
 * checks the visible list, the prompts answered through prompts, the rows left in the database and
 * the files in the pictures directory. Most tests loop over a Case table under SCOPED_TRACE, so a
 * failure names its case. Some tests run the event loop (processEvents, polling timers, exec),
 * because layout, modal dialogs and quitting only happen while events are handled.
 */
#include "core/LoginContext.h"
#include "core/ProgramInfo.h"
#include "store/Statement.h"
#include "store/DatabaseBackup.h"
#include "tests/ui/main/MainWindowFixture.h"
#include "tools/auction-house-server/AuctionHouseServer.h"
#include "ui/dialogs/BackupWindow.h"
#include "store/ListKinds.h"
#include "ui/main/ListPanel.h"
#include "ui/widgets/TExBar.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>
#include <optional>

namespace {

using Commands = MainWindowFixture;

// Flushes pending events before asking. isVisibleTo checks the button against the form rather than
// the screen, so the answer does not depend on whether the window is actually on screen.
bool shown(TForm1 &form, QToolButton *button)
{
    // The tool bar lays its buttons out when it next handles its events.
    QCoreApplication::processEvents();
    return button->isVisibleTo(&form);
}

// Creates the pictures directory if needed and writes a few bytes under the given name, so the
// delete tests can see whether the window removes the file. A failing ASSERT_TRUE here only leaves
// this helper, not the calling test.
void writePicture(const TempProgramDir &dir, const QString &name)
{
    QDir().mkpath(dir.file(QStringLiteral("pictures")));
    QFile file(dir.file(QStringLiteral("pictures/") + name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("jpeg");
}

// Looks only at the file name under pictures, so it works for any listing's pic fields.
bool pictureExists(const TempProgramDir &dir, const QString &name)
{
    return QFile::exists(dir.file(QStringLiteral("pictures/") + name));
}

} // namespace

TEST_F(Commands, SideBarEntriesShowTheirListAndItsToolButtons)
{
    // Each case gives the side-bar item id clicked, the list kind expected visible afterwards (-1
    // where that click shows no list), whether copy (ToolButton9), delete (ToolButton5) and edit
    // (ToolButton3) are expected visible, and the list kind paging reports as shown.
    struct Case {
        int item;
        int visibleList;
        bool copy;
        bool del;
        bool edit;
        int shownListKind;
    };
    // Starting from the transfer list each time: delete shown, shown list 3.
    const Case cases[] = {
        {0, ListKinds::Running, true, false, false, 0},
        {1, ListKinds::Unsold, true, true, false, 2},
        {2, ListKinds::Sold, true, false, false, 1},
        {3, ListKinds::TransferList, true, true, true, 3},
        {4, ListKinds::ArticleMaster, true, true, true, 4},
        {7, -1, false, true, false, 3},
        // The CSV import (its wizard closed at once) ends on the transfer list.
        {14, ListKinds::TransferList, true, true, true, 3},
        {99, -1, false, true, false, 3},
    };
    openWindow();
    // Right after opening, the running list is up and copy is the only one of the three buttons
    // showing.
    EXPECT_EQ(form->visibleListKind(), ListKinds::Running);
    EXPECT_TRUE(shown(*form, form->ToolButton9));
    EXPECT_FALSE(shown(*form, form->ToolButton3));
    EXPECT_FALSE(shown(*form, form->ToolButton5));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        // Because the transfer list is clicked first, items 7 and 99, which show no list, leave
        // paging on kind 3 and keep delete visible.
        form->ItemClick(3);
        form->ItemClick(c.item);
        EXPECT_EQ(form->visibleListKind(), c.visibleList);
        EXPECT_EQ(shown(*form, form->ToolButton9), c.copy);
        EXPECT_EQ(shown(*form, form->ToolButton5), c.del);
        EXPECT_EQ(shown(*form, form->ToolButton3), c.edit);
        EXPECT_EQ(form->paging().shownListKind(), c.shownListKind);
    }
}

// Emits the side bar's own click signal instead of calling ItemClick, so the test fails unless the
// signal is connected to the window's handler.
TEST_F(Commands, AClickOnASideBarEntryReachesTheWindow)
{
    openWindow();
    TExBar *bar = form->sideBar();
    ASSERT_NE(bar, nullptr);
    emit bar->OnMenuItemClick(bar, 4);
    EXPECT_EQ(form->visibleListKind(), ListKinds::ArticleMaster);
}

TEST_F(Commands, DeleteAsksAndReportsAsEachListDemands)
{
    const QString listQuestion = QStringLiteral("Wollen Sie diese Auktion wirklich von der Liste löschen?");
    const QString question = QStringLiteral("Wollen Sie diese Auktion wirklich löschen?");
    const QString done = QStringLiteral("Die Auktion wurde gelöscht!");
    struct Case {
        int sideBarItem;
        int listKind;
        QString question; // empty: none
        bool answer;
        QString message;  // empty: none
        bool deleted;
        bool picturesRemoved;
    };
    // Running listings are refused with a message alone. Unsold and sold listings get the plain
    // question, and only the sold one also reports the deletion. The transfer list and article
    // master ask the "from the list" question and, once confirmed, also remove the listing's
    // picture files. Declining keeps both rows.
    const Case cases[] = {
        {0, ListKinds::Running, {}, false, QStringLiteral("Momentan können laufende Auktionen nicht gelöscht werden!"),
            false, false},
        {1, ListKinds::Unsold, question, true, {}, true, false},
        {1, ListKinds::Unsold, question, false, {}, false, false},
        {2, ListKinds::Sold, question, true, done, true, false},
        {3, ListKinds::TransferList, listQuestion, true, done, true, true},
        {3, ListKinds::TransferList, listQuestion, false, {}, false, false},
        {4, ListKinds::ArticleMaster, listQuestion, true, done, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.listKind);
        // Empties the table, so each case starts with exactly the two listings added below.
        Statement::run(*db, QStringLiteral("DELETE FROM auktionen"));
        SampleData::Listing l;
        l.listKind = c.listKind;
        l.titel = QStringLiteral("Zu löschen");
        l.pic1 = QStringLiteral("save1_1_v.jpg");
        l.pic2 = QStringLiteral("save2_1_v.jpg");
        l.pic3 = QStringLiteral("0");
        addListing(l);
        // The kept listing is a copy with pic1 and pic2 cleared, so only the listing to be deleted
        // refers to the picture files written next.
        addListing([&] { SampleData::Listing keep = l; keep.titel = QStringLiteral("Bleibt"); keep.pic1.clear(); keep.pic2.clear(); return keep; }());
        writePicture(dir, l.pic1);
        writePicture(dir, l.pic2);
        // Opened after the rows and files exist, so the lists load both listings of the case's
        // kind.
        openWindow();
        form->ItemClick(c.sideBarItem);
        // The test does not fix the row order, so it looks up which row holds "Zu löschen" instead
        // of assuming index 0.
        const int index = row(c.listKind, 0)->text(0) == QStringLiteral("Zu löschen") ? 0 : 1;
        if (!c.question.isEmpty())
            prompts.expectQuestion(c.question, c.answer);
        if (!c.message.isEmpty())
            prompts.expectMessage(c.message);
        deleteRow(c.listKind, index);
        prompts.verify();
        // A deletion leaves exactly one of the two rows, in the table and in the list view alike.
        EXPECT_EQ(listingCount(c.listKind), c.deleted ? 1 : 2);
        EXPECT_EQ(rowCount(c.listKind), c.deleted ? 1 : 2);
        // Whatever the outcome, the first side-bar group still has its six entries, so the refresh
        // after a delete neither drops nor duplicates them.
        EXPECT_EQ(form->sideBar()->Group(0)->ItemCount(), 6);
        EXPECT_EQ(pictureExists(dir, l.pic1), !c.picturesRemoved);
        EXPECT_EQ(pictureExists(dir, l.pic2), !c.picturesRemoved);
    }
}

TEST_F(Commands, DeleteWithoutASelectionDoesNothing)
{
    addListing(ListKinds::Sold, QStringLiteral("Bleibt"));
    openWindow();
    form->ItemClick(2);
    // No row is selected and no prompt is scripted, so the button must neither ask nor delete.
    form->ToolButton5->click();
    EXPECT_EQ(listingCount(ListKinds::Sold), 1);
}

TEST_F(Commands, AFailedDeleteKeepsTheListingsPictures)
{
    SampleData::Listing l;
    l.listKind = ListKinds::TransferList;
    l.titel = QStringLiteral("Gesperrt");
    l.pic1 = QStringLiteral("save1_9_v.jpg");
    addListing(l);
    writePicture(dir, l.pic1);
    // The trigger makes every DELETE on auktionen abort with this text, which the window must pass
    // on as an error. Because the row survives, its picture must survive too.
    Statement::run(*db, QStringLiteral("CREATE TRIGGER no_delete BEFORE DELETE ON auktionen "
                                       "BEGIN SELECT RAISE(ABORT, 'Löschen gesperrt'); END"));
    openWindow();
    form->ItemClick(3);
    prompts.expectQuestion(QStringLiteral("Wollen Sie diese Auktion wirklich von der Liste löschen?"), true)
        .expectError(QStringLiteral("Löschen gesperrt"));
    deleteRow(ListKinds::TransferList, 0);
    EXPECT_EQ(listingCount(ListKinds::TransferList), 1);
    EXPECT_TRUE(pictureExists(dir, l.pic1));
}

TEST_F(Commands, AListingOfAnotherAuctionHouseIsNotReportedAsDeleted)
{
    SampleData::Listing l;
    l.listKind = ListKinds::Sold;
    l.titel = QStringLiteral("Anderes Haus");
    // The listing's aukID 12 differs from the 11 the window is opened with below. The user
    // confirms, yet no "deleted" message is scripted and the row stays.
    l.aukID = 12;
    addListing(l);
    openWindow(11);
    form->ItemClick(2);
    prompts.expectQuestion(QStringLiteral("Wollen Sie diese Auktion wirklich löschen?"), true);
    deleteRow(ListKinds::Sold, 0);
    EXPECT_EQ(listingCount(ListKinds::Sold), 1);
}

TEST_F(Commands, TheTransferButtonFollowsTheOptionFile)
{
    struct Case {
        std::optional<QByteArray> optionFile;
        TForm1::TransferFlags flags;
    };
    // A missing file and load=1 both give the full run, the flags the menu's "Alle Aufgaben
    // erledigen" sends. load=0 and load=2 give the "NUR Übertragungsliste senden" flags, whatever
    // the key order and whatever load_days or comment lines are present.
    const Case cases[] = {
        {std::nullopt, {true, true, true, false}},
        {QByteArray("[uebertragung]\nload=1\n"), {true, true, true, false}},
        {QByteArray("[uebertragung]\nload=0\nload_days=30\n"), {false, true, false, false}},
        {QByteArray("[uebertragung]\nload_days=7\nload=2\n;\n"), {false, true, false, false}},
    };
    openWindow();
    for (const Case &c : cases) {
        // Removed on every pass, so each case reads only its own file and the nullopt case sees
        // none.
        QFile::remove(dir.file(QStringLiteral("option.ini")));
        if (c.optionFile) {
            QFile file(dir.file(QStringLiteral("option.ini")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(*c.optionFile);
        }
        form->ToolButton7->click();
        EXPECT_TRUE(form->lastTransferRequest() == c.flags) << c.optionFile.value_or("missing").toStdString();
    }
}

TEST_F(Commands, TheTransferMenuOffersTheFourRuns)
{
    openWindow();
    const QList<QAction *> items = form->TransferMenu->actions();
    ASSERT_EQ(items.size(), 4);
    // Listed in menu order: status only, transfer list only, all tasks, and all tasks with the
    // fourth flag added for reloading active auctions.
    const TForm1::TransferFlags expected[] = {
        {true, false, true, false}, {false, true, false, false}, {true, true, true, false}, {true, true, true, true}};
    const QStringList captions{"Auktions Status", "NUR Übertragungsliste senden", "Alle Aufgaben erledigen",
        "Aktive Auktionen neu laden"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(items[i]->text(), captions[i]);
        items[i]->trigger();
        EXPECT_TRUE(form->lastTransferRequest() == expected[i]) << i;
    }
}

TEST_F(Commands, OnlineHelpOpensTheServersPageOrElseTheCopyBesideTheProgram)
{
    openWindow();
    QTemporaryDir served;
    QFile page(served.filePath(QStringLiteral("hilfe.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html>Handbuch</html>");
    page.close();
    // One server serves hilfe.html from the temporary directory and the other has no help
    // directory, so the window must fall back to the local copy.
    AuctionHouseServer withHelp(AuctionHouseServer::Options{});
    withHelp.setHelpDir(served.path());
    withHelp.start();
    AuctionHouseServer withoutHelp(AuctionHouseServer::Options{});
    withoutHelp.start();
    // The build puts the handbook beside the program as the package does.
    const QString localCopy = QDir::cleanPath(
        QCoreApplication::applicationDirPath() + QStringLiteral("/../share/doc/veltrano/hilfe/hilfe.html"));
    ASSERT_TRUE(QFileInfo(localCopy).isFile()) << localCopy.toStdString();

    const struct {
        QString server;
        QUrl expected;
    } cases[] = {
        {withHelp.baseUrl(), QUrl(withHelp.baseUrl() + QStringLiteral("/hilfe.html"))},
        {withoutHelp.baseUrl(), QUrl::fromLocalFile(localCopy)},
    };
    for (const auto &test : cases) {
        // Points the window at the test server. It is reset after the loop so later tests do not
        // reach a server that is destroyed when this test ends.
        ProgramInfo::overrideUpdateServerUrl(test.server);
        prompts.expectOpenExternally(test.expected.toString());
        form->OnlineHilfe1->trigger();
    }
    ProgramInfo::overrideUpdateServerUrl({});
}

TEST_F(Commands, ARestoreFromTheBackupWindowReplacesTheOpenDatabaseAndReturnsToTheLogin)
{
    addListing(ListKinds::TransferList, QStringLiteral("Montag"));
    DatabaseBackup::write(dir.path(), DatabaseBackup::defaultPath(dir.path()));
    addListing(ListKinds::TransferList, QStringLiteral("Dienstag"));
    openWindow();
    // The fixture's connection is closed while the restore replaces the database file and reopened
    // afterwards, so the final count is read from the restored content.
    db->close();
    prompts.expectQuestion(QStringLiteral("Soll die Datensicherung vom *"), true)
        .expectMessage(QStringLiteral("Die Datensicherung *"));
    // Triggering Datensicherung1 blocks in the modal BackupWindow. This timer fires every 10 ms
    // inside that modal loop until the dialog is the active modal widget. It then stops itself,
    // makes workEnded close the dialog, and presses restore.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&poll] {
        auto *window = qobject_cast<BackupWindow *>(QApplication::activeModalWidget());
        if (!window)
            return;
        poll.stop();
        QObject::connect(window, &BackupWindow::workEnded, window, &QDialog::reject);
        window->RestoreBackup->click();
    });
    poll.start(10);
    form->Datensicherung1->trigger();
    prompts.verify();
    EXPECT_FALSE(form->isVisible());
    db->open();
    // The backup was written when only "Montag" existed, so the restore drops "Dienstag" and
    // leaves one listing.
    EXPECT_EQ(listingCount(ListKinds::TransferList), 1);
}

TEST_F(Commands, TheHeaderFollowsTheWindowsWidth)
{
    openWindow();
    // Leaves the maximised state so that the window takes the sizes requested below.
    form->setWindowState(Qt::WindowNoState);
    for (int width : {900, 1300}) {
        form->resize(width, 700);
        QCoreApplication::processEvents();
        // The header shape spans the panel minus its left offset on both sides. With a panel 900
        // wide and Shape1 at x 8, w is 884, and Image2 sits 20 pixels inside that right edge, with
        // Label7 a further 24 pixels to its left.
        const int w = form->Panel2->width() - 2 * form->Shape1->x();
        EXPECT_EQ(form->Shape1->width(), w);
        EXPECT_EQ(form->Image2->x(), w - form->Image2->width() - 20);
        EXPECT_EQ(form->Label7->x(), w - form->Image2->width() - form->Label7->width() - 44);
    }
}

TEST_F(Commands, ClosingTheMainWindowEndsTheProgram)
{
    openWindow();
    QTimer deadline;
    deadline.setSingleShot(true);
    // If quitting never ends the loop, the deadline leaves exec with 99 after ten seconds, so a
    // hang fails instead of blocking the run.
    QObject::connect(&deadline, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    deadline.start(10000);
    // Deferred until exec is running, because the quit command must end that loop with exit code
    // 0.
    QTimer::singleShot(0, form.get(), [this] { form->Beenden1->trigger(); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(Commands, TheWindowOpensMaximisedWithinTheFreeAreaOfItsScreen)
{
    // Builds the window itself instead of using openWindow, so the first showing can be observed.
    // The empty exchange-window runner keeps TForm5 from opening, and createWinId gives
    // windowHandle a window before show so the signal can be connected.
    form = std::make_unique<TForm1>();
    form->setExchangeWindowRunner([](TForm5 &) {});
    form->createWinId();
    // What the window system is given when the window first appears.
    Qt::WindowStates firstStates;
    QRect firstGeometry;
    QObject::connect(form->windowHandle(), &QWindow::visibleChanged, form.get(), [&](bool visible) {
        // Records only the first time the window becomes visible; the null geometry marks that
        // nothing has been captured yet.
        if (visible && firstGeometry.isNull()) {
            firstStates = form->windowHandle()->windowStates();
            firstGeometry = form->windowHandle()->geometry();
        }
    });
    form->SetUpAccount(QStringLiteral("verkaeufer"), QStringLiteral("geheim"), QStringLiteral("u77"), nullptr);
    loginContext().userID = userID;
    form->show();
    QCoreApplication::processEvents();
    const QRect available = form->screen()->availableGeometry();
    EXPECT_TRUE(firstStates.testFlag(Qt::WindowMaximized));
    EXPECT_TRUE(available.contains(firstGeometry)) << firstGeometry.width() << "x" << firstGeometry.height();
    EXPECT_TRUE(form->windowState().testFlag(Qt::WindowMaximized));
    EXPECT_TRUE(available.contains(form->frameGeometry()));
    // A window manager cannot maximise a window whose minimum size exceeds the screen.
    const QSize minimum = form->windowHandle()->minimumSize();
    EXPECT_LE(minimum.width(), available.width());
    EXPECT_LE(minimum.height(), available.height());
    // Nothing done later lets the lists ask for more than the screen again.
    form->LoadLists(true);
    QCoreApplication::processEvents();
    EXPECT_LE(form->windowHandle()->minimumSize().width(), available.width());
}

namespace {
// The first part below root with that name, searched depth first.
QAccessibleInterface *accessiblePart(QAccessibleInterface *root, const QString &name)
{
    // Depth first: a matching child wins before its later siblings are searched. Null children are
    // skipped, and a miss returns nullptr, which the callers turn into a failed ASSERT.
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface *part = root->child(i);
        if (!part)
            continue;
        if (part->text(QAccessible::Name) == name)
            return part;
        if (QAccessibleInterface *inner = accessiblePart(part, name))
            return inner;
    }
    return nullptr;
}
} // namespace

TEST_F(Commands, SideBarEntriesAreFoundAndPressedThroughTheAccessibilityInterface)
{
    addListing(ListKinds::Sold, QStringLiteral("Verkaufte Lampe"));
    openWindow();
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(form.get());
    ASSERT_NE(window, nullptr);
    QAccessibleInterface *group = accessiblePart(window, QStringLiteral("Meine Auktionen"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->role(), QAccessible::Grouping);
    EXPECT_EQ(group->childCount(), 6);

    QAccessibleInterface *sold = accessiblePart(window, QStringLiteral("Verkaufte Auktionen (1)"));
    ASSERT_NE(sold, nullptr);
    EXPECT_EQ(sold->role(), QAccessible::PushButton);
    EXPECT_EQ(sold->text(QAccessible::Description), QStringLiteral("Übersicht über verkaufte Auktionen"));
    EXPECT_EQ(sold->parent(), group);
    // Index 2 in the group matches side-bar item 2, the sold list that ItemClick(2) shows
    // elsewhere.
    EXPECT_EQ(group->indexOfChild(sold), 2);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(form->sideBar())->rect().contains(sold->rect()));
    ASSERT_NE(sold->actionInterface(), nullptr);
    EXPECT_EQ(sold->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    sold->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(form->visibleListKind(), ListKinds::Sold);

    // Without animation the collapse completes at once, so the group reports no children right
    // after the toggle.
    form->sideBar()->SetAnimate(false);
    group->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(group->state().collapsed);
    EXPECT_EQ(group->childCount(), 0);

    // Refilling the bar keeps the parts a reader holds, now showing the new entries.
    addListing(ListKinds::Sold, QStringLiteral("Zweite Lampe"));
    form->LoadLists(true);
    // The same interface pointer obtained before the reload is still valid and now carries the new
    // count.
    EXPECT_TRUE(sold->isValid());
    EXPECT_EQ(sold->text(QAccessible::Name), QStringLiteral("Verkaufte Auktionen (2)"));
    EXPECT_EQ(group->childCount(), 6);
}

TEST_F(Commands, TheTransferButtonIsPressedThroughTheAccessibilityInterface)
{
    openWindow();
    QAccessibleInterface *button = QAccessible::queryAccessibleInterface(form->ToolButton7);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->actionInterface(), nullptr);
    EXPECT_EQ(button->text(QAccessible::Name), QStringLiteral("Übertragung"));
    // The button owns TransferMenu, hence the popup state and the extra show-menu action next to
    // press.
    EXPECT_TRUE(button->state().hasPopup);
    EXPECT_EQ(button->actionInterface()->actionNames(),
        QStringList({QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::showMenuAction()}));
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // With no option file, a press sends the same full-run flags as a plain click.
    EXPECT_EQ(form->lastTransferRequest(), (TForm1::TransferFlags{true, true, true, false}));
}
