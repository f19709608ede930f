/*
 * Tests DatabaseRestore::restore, which puts a backup made by DatabaseBackup::write back into a
 * program directory. The listings return, and pictures from the archive are written back into the
 * pictures folder. The state before the restore is saved under a Sicherungen folder and can itself
 * be restored. A file that is no valid backup, or a database open through another Database, makes
 * restore throw AppError and leaves the rows as they were.
 */
#include "store/DatabaseRestore.h"

#include "core/AppError.h"
#include "store/Database.h"
#include "store/DatabaseBackup.h"
#include "store/PictureFolder.h"
#include "store/Statement.h"
#include "tests/support/TempProgramDir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Opens a Database of its own for each call and drops it on return, so no connection from these
// helpers is still open when restore runs.
void addListing(const QString &programDir, const QString &title, const QString &picture)
{
    Database db(programDir);
    db.open();
    Statement::run(db, QStringLiteral("INSERT INTO auktionen (titel, pic1, artliste) VALUES (:t, :p, 3)"),
        {{QStringLiteral(":t"), title}, {QStringLiteral(":p"), picture}});
}

QString titles(const QString &programDir)
{
    Database db(programDir);
    db.open();
    // The sorted titles joined by commas give one comparable string, such as 'Dienstag,Montag'.
    return Statement::scalar(db,
        QStringLiteral("SELECT group_concat(titel, ',') FROM (SELECT titel FROM auktionen "
                       "ORDER BY titel)"))
        .toString();
}

// A program directory with one listing and its picture, and a backup of it.
struct BackedUp {
    TempProgramDir dir;
    QString backup;

    BackedUp()
    {
        PictureFolder(dir.path()).ensureExists();
        dir.writeFile(QStringLiteral("pictures/gesichert.jpg"), "Bild vom Montag");
        addListing(dir.path(), QStringLiteral("Montag"), QStringLiteral("gesichert.jpg"));
        backup = DatabaseBackup::write(dir.path(), dir.file(QStringLiteral("montag.sqlite"))).path;
    }
};

} // namespace

TEST(DatabaseRestore, BringsBackRowsAndPicturesAndKeepsTheStateBeforeAsABackup)
{
    BackedUp state;
    // Removing the picture and adding a second listing makes the state differ from the backup in
    // both rows and files.
    QFile::remove(state.dir.file(QStringLiteral("pictures/gesichert.jpg")));
    addListing(state.dir.path(), QStringLiteral("Dienstag"), QString());

    const DatabaseRestore::Summary summary = DatabaseRestore::restore(state.dir.path(), state.backup);
    EXPECT_EQ(summary.listings, 1);
    EXPECT_EQ(summary.pictures, 1);
    EXPECT_EQ(titles(state.dir.path()), QStringLiteral("Montag"));
    QFile picture(state.dir.file(QStringLiteral("pictures/gesichert.jpg")));
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    EXPECT_EQ(picture.readAll(), QByteArray("Bild vom Montag"));
    // No file named database.sqlite.wiederherstellung may remain once restore succeeds.
    EXPECT_FALSE(QFile::exists(state.dir.file(QStringLiteral("database.sqlite.wiederherstellung"))));

    ASSERT_TRUE(summary.previousState.contains(QStringLiteral("/Sicherungen/"))) << summary.previousState.toStdString();
    // Restoring the saved previous state brings back both listings, which shows it was taken
    // before the rows were replaced.
    DatabaseRestore::restore(state.dir.path(), summary.previousState);
    EXPECT_EQ(titles(state.dir.path()), QStringLiteral("Dienstag,Montag")) << "the state before is kept";
}

TEST(DatabaseRestore, RefusesAndChangesNothingForADamagedFileOrADatabaseInUse)
{
    BackedUp state;
    addListing(state.dir.path(), QStringLiteral("Dienstag"), QString());
    // 8192 bytes of 'k' carry no SQLite header, so the file cannot pass as a backup.
    state.dir.writeFile(QStringLiteral("kaputt.sqlite"), QByteArray(8192, 'k'));
    try {
        DatabaseRestore::restore(state.dir.path(), state.dir.file(QStringLiteral("kaputt.sqlite")));
        ADD_FAILURE() << "a damaged file is no backup";
    } catch (const AppError &error) {
        EXPECT_TRUE(error.text().contains(QStringLiteral("es wurde nichts geändert"))) << error.text().toStdString();
    }
    EXPECT_EQ(titles(state.dir.path()), QStringLiteral("Dienstag,Montag"));

    // A Database left open on the same directory makes restore refuse until it is closed.
    Database window(state.dir.path());
    window.open();
    try {
        DatabaseRestore::restore(state.dir.path(), state.backup);
        ADD_FAILURE() << "the database is open elsewhere";
    } catch (const AppError &error) {
        EXPECT_TRUE(error.text().startsWith(QStringLiteral("Die Datenbank ist gerade geöffnet")))
            << error.text().toStdString();
    }
    window.close();
    EXPECT_EQ(titles(state.dir.path()), QStringLiteral("Dienstag,Montag"));
}
