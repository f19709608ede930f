/*
 * Tests the backup dialog on a temporary program directory: writing a backup from the button,
 * restoring an earlier state, and restores that are refused or fail. The helpers put listings
 * straight into the database. OpenedWindow gives the window a release callback and a reopen
 * callback; they close and reopen a separate connection and count how often each runs. Each test
 * clicks a button and, where the work runs in the background, waits for workEnded. It then checks
 * the captured message texts, the rows of the backup list and the stored listings.
 */
#include "ui/dialogs/BackupWindow.h"
#include "exchange/TransferLock.h"
#include "store/Database.h"
#include "store/DatabaseBackup.h"
#include "store/PictureFolder.h"
#include "store/Statement.h"
#include "tests/support/RealBoxCloser.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempProgramDir.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Opens its own connection on each call and inserts one auktionen row with the given title and
// first-picture name, with artliste fixed at 3; an empty picture QString gives a listing without a
// picture, as for "Dienstag".
void addListing(const QString &programDir, const QString &title, const QString &picture)
{
    Database db(programDir);
    db.open();
    Statement::run(db, QStringLiteral("INSERT INTO auktionen (titel, pic1, artliste) VALUES (:t, :p, 3)"),
        {{QStringLiteral(":t"), title}, {QStringLiteral(":p"), picture}});
}

// Returns every title, sorted and joined by commas. With both listings present this is
// "Dienstag,Montag"; the sorted subquery fixes the order that the tests compare against.
QString titles(const QString &programDir)
{
    Database db(programDir);
    db.open();
    return Statement::scalar(db,
        QStringLiteral("SELECT group_concat(titel, ',') FROM (SELECT titel FROM auktionen "
                       "ORDER BY titel)"))
        .toString();
}

// A program directory with the listing "Montag" and its picture.
struct MondayState {
    TempProgramDir dir;

    MondayState()
    {
        // The picture folder has to exist before montag.jpg can be written into it.
        PictureFolder(dir.path()).ensureExists();
        // The content is plain text, not a JPEG; the tests only count pictures and check that the
        // file exists.
        dir.writeFile(QStringLiteral("pictures/montag.jpg"), "Bild vom Montag");
        addListing(dir.path(), QStringLiteral("Montag"), QStringLiteral("montag.jpg"));
    }
};

// Waits up to 30 s for workEnded, then checks that the window has left its busy state. Because
// ASSERT_TRUE sits in a void helper, a timeout only returns from this helper and the calling test
// goes on.
void waitForWork(BackupWindow &window, QSignalSpy &ended)
{
    ASSERT_TRUE(ended.wait(30000));
    EXPECT_FALSE(window.ProgressBar1->isVisible());
    EXPECT_TRUE(window.CloseWindow->isEnabled());
}

// The window as the main window opens it: its lists' connection is closed before a restore
// and opened again after one that did not happen.
struct OpenedWindow {
    // Declared before window, so it is built first and destroyed after the window; the callbacks
    // may use it for the window's whole lifetime.
    Database lists;
    BackupWindow window;
    int releases = 0;
    int reopens = 0;

    explicit OpenedWindow(const QString &programDir) : lists(programDir), window(programDir)
    {
        lists.open();
        // The counters tell the outcomes apart: a refused restore leaves releases at 0, a failed
        // one ends with reopens at 1, and a successful one gives releases 1 and reopens 0.
        window.setDatabaseRelease(
            [this] {
                ++releases;
                lists.close();
            },
            [this] {
                ++reopens;
                lists.open();
            });
        window.show();
    }
};

} // namespace

TEST(BackupWindow, BackupNowWritesACheckedBackupAndListsIt)
{
    MondayState state;
    OpenedWindow opened(state.dir.path());
    // A fresh program directory has no backups yet.
    EXPECT_EQ(opened.window.BackupList->topLevelItemCount(), 0);
    EXPECT_EQ(opened.window.windowTitle(), QStringLiteral("Datensicherung"));

    RealBoxCloser boxes;
    QSignalSpy ended(&opened.window, &BackupWindow::workEnded);
    opened.window.BackupNow->click();
    waitForWork(opened.window, ended);

    // Exactly one box, the success message, whose counts come from MondayState: one listing and
    // one picture.
    ASSERT_EQ(boxes.closedBoxes().size(), 1);
    EXPECT_TRUE(boxes.texts().first().contains(QStringLiteral("ist geschrieben (1 Auktionen, 1 Bilder)")))
        << boxes.texts().first().toStdString();
    ASSERT_EQ(opened.window.BackupList->topLevelItemCount(), 1);
    const QTreeWidgetItem *row = opened.window.BackupList->topLevelItem(0);
    // Column 2 holds the listing count, column 1 the size in KB, and column 3 the file name inside
    // Sicherungen.
    EXPECT_EQ(row->text(2), QStringLiteral("1"));
    EXPECT_TRUE(row->text(1).endsWith(QStringLiteral(" KB")));
    EXPECT_TRUE(QFile::exists(state.dir.file(QStringLiteral("Sicherungen/") + row->text(3))));
    EXPECT_EQ(opened.window.StatusText->text(), QStringLiteral("1 Datensicherung"));
    // Writing a backup never releases the lists' connection.
    EXPECT_EQ(opened.releases, 0);
}

TEST(BackupWindow, RestoreBringsBackTheChosenStateAndKeepsTheOneBefore)
{
    MondayState state;
    // The backup holds Montag with its picture; afterwards Dienstag is added and the picture
    // deleted, so the restore has to undo both.
    DatabaseBackup::write(state.dir.path(), DatabaseBackup::defaultPath(state.dir.path()));
    addListing(state.dir.path(), QStringLiteral("Dienstag"), QString());
    QFile::remove(state.dir.file(QStringLiteral("pictures/montag.jpg")));

    OpenedWindow opened(state.dir.path());
    ASSERT_EQ(opened.window.BackupList->topLevelItemCount(), 1);
    ScriptedPrompter prompts;
    // The confirmation is answered yes, then the result message follows; a trailing * matches any
    // rest of the text.
    prompts.expectQuestion(QStringLiteral("Soll die Datensicherung vom *"), true)
        .expectMessage(QStringLiteral("Die Datensicherung *"));
    QSignalSpy ended(&opened.window, &BackupWindow::workEnded);
    opened.window.RestoreBackup->click();
    waitForWork(opened.window, ended);
    prompts.verify();
    EXPECT_TRUE(prompts.prompts().at(0).text.contains(QStringLiteral("(1 Auktionen) wiederhergestellt werden?")));
    EXPECT_TRUE(prompts.prompts().at(1).text.contains(QStringLiteral("ist wiederhergestellt (1 Auktionen, 1 Bilder).")))
        << prompts.prompts().at(1).text.toStdString();

    EXPECT_TRUE(opened.window.restored());
    // Released once and never reopened, because the restore happened.
    EXPECT_EQ(opened.releases, 1);
    EXPECT_EQ(opened.reopens, 0);
    EXPECT_EQ(titles(state.dir.path()), QStringLiteral("Montag"));
    EXPECT_TRUE(QFile::exists(state.dir.file(QStringLiteral("pictures/montag.jpg"))));
    // The state before the restore is the newest backup now, with both listings.
    ASSERT_EQ(opened.window.BackupList->topLevelItemCount(), 2);
    // The new top row counts 2 listings, Montag and Dienstag, which is the state just before the
    // restore.
    EXPECT_EQ(opened.window.BackupList->topLevelItem(0)->text(2), QStringLiteral("2"));
}

TEST(BackupWindow, RestoreIsRefusedWhileATransferRunHoldsTheLockOrTheDatabaseStaysOpen)
{
    MondayState state;
    DatabaseBackup::write(state.dir.path(), DatabaseBackup::defaultPath(state.dir.path()));
    addListing(state.dir.path(), QStringLiteral("Dienstag"), QString());
    {
        SCOPED_TRACE("a transfer run holds the lock");
        TransferLock run(state.dir.path());
        // The lock must be held by this scope for the refusal to be tested.
        ASSERT_TRUE(run.acquire(0));
        OpenedWindow opened(state.dir.path());
        ScriptedPrompter prompts;
        prompts.expectQuestion(QStringLiteral("Soll die Datensicherung *"), true)
            .expectMessage(TransferLock::busyMessage());
        // No wait is needed: after the confirmation the window shows the busy message and stops,
        // without releasing the connection.
        opened.window.RestoreBackup->click();
        prompts.verify();
        EXPECT_EQ(opened.releases, 0);
        EXPECT_FALSE(opened.window.restored());
    }
    {
        SCOPED_TRACE("another connection stays open");
        // This second connection stays open for the whole scope, so the restore finds the database
        // in use.
        Database other(state.dir.path());
        other.open();
        OpenedWindow opened(state.dir.path());
        RealBoxCloser boxes;
        QSignalSpy ended(&opened.window, &BackupWindow::workEnded);
        opened.window.RestoreBackup->click();
        waitForWork(opened.window, ended);
        // The first box is the confirmation question, the second the failure report.
        ASSERT_EQ(boxes.closedBoxes().size(), 2);
        EXPECT_TRUE(boxes.texts().at(1).startsWith(
            QStringLiteral("Die Wiederherstellung ist fehlgeschlagen: Die Datenbank ist gerade geöffnet")))
            << boxes.texts().at(1).toStdString();
        // After the failure the connection was reopened exactly once, so the lists are usable
        // again.
        EXPECT_EQ(opened.reopens, 1);
        EXPECT_TRUE(opened.lists.isOpen());
        EXPECT_FALSE(opened.window.restored());
    }
    // Neither refused restore changed the data: both listings are still there.
    EXPECT_EQ(titles(state.dir.path()), QStringLiteral("Dienstag,Montag"));
}
