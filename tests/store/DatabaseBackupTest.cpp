/*
 * Tests DatabaseBackup::write. It copies a program directory's database into one SQLite file and
 * stores the pictures that listings name in an sqlar table inside that file. BackupFile reads the
 * result through a separate read-only connection. Through it the tests check integrity, row counts
 * and archive contents. They also check that a copy taken while another thread commits holds only
 * whole transactions, and that a failed write leaves an existing target file and no '.teil' file
 * behind.
 */
#include "store/DatabaseBackup.h"

#include "core/AppError.h"
#include "store/Database.h"
#include "store/PictureFolder.h"
#include "store/Statement.h"
#include "store/Transaction.h"
#include "tests/support/TempProgramDir.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Inserts one listing whose pic1 names a file in the pictures folder, or names none when no
// picture is given.
void addListing(Database &db, const QString &title, const QString &picture = {})
{
    Statement::run(db, QStringLiteral("INSERT INTO auktionen (titel, pic1, artliste) VALUES (:t, :p, 3)"),
        {{QStringLiteral(":t"), title}, {QStringLiteral(":p"), picture}});
}

// The backup file opened read-only with its own connection.
class BackupFile {
public:
    // Uses its own named connection so the check shares no state with any Database, and the
    // read-only option keeps the backup unchanged while it is read.
    explicit BackupFile(const QString &path)
        : m_db(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("backup-under-test")))
    {
        m_db.setDatabaseName(path);
        m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        m_db.open();
    }
    ~BackupFile()
    {
        m_db.close();
        // The handle is released before removeDatabase, since Qt keeps a connection registered
        // while a QSqlDatabase still refers to it.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("backup-under-test"));
    }
    QVariant scalar(const QString &sql)
    {
        QSqlQuery query(m_db);
        query.exec(sql);
        // Returns the first column of the first row, or a null QVariant when the query yields no
        // row.
        return query.next() ? query.value(0) : QVariant();
    }

private:
    QSqlDatabase m_db;
};

} // namespace

TEST(DatabaseBackup, HoldsTheRowsAndExactlyThePicturesTheyNameAndPassesItsChecks)
{
    TempProgramDir dir;
    const PictureFolder pictures(dir.path());
    pictures.ensureExists();
    // verwaist.jpg is on disk but named by no listing, so it must stay out of the archive.
    for (const char *name : {"a.jpg", "b.jpg", "verwaist.jpg"})
        dir.writeFile(QStringLiteral("pictures/") + QLatin1String(name), QByteArray("JPEG ") + name);
    {
        Database db(dir.path());
        db.open();
        addListing(db, QStringLiteral("Mit Bild a"), QStringLiteral("a.jpg"));
        addListing(db, QStringLiteral("Mit Bild b"), QStringLiteral("b.jpg"));
        // fehlt.jpg is named but absent from disk, so the listing still counts toward 4 while the
        // picture count stays 2.
        addListing(db, QStringLiteral("Bild fehlt"), QStringLiteral("fehlt.jpg"));
        addListing(db, QStringLiteral("Ohne Bild"));
    }
    const QString target = dir.file(QStringLiteral("aussen/sicherung.sqlite"));
    const DatabaseBackup::Summary summary = DatabaseBackup::write(dir.path(), target);
    EXPECT_EQ(summary.path, target);
    EXPECT_EQ(summary.listings, 4);
    EXPECT_EQ(summary.pictures, 2);
    EXPECT_FALSE(QFile::exists(target + QStringLiteral(".teil")));

    BackupFile backup(target);
    EXPECT_EQ(backup.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(backup.scalar(QStringLiteral("SELECT COUNT(*) FROM auktionen")).toInt(), 4);
    EXPECT_EQ(
        backup.scalar(QStringLiteral("SELECT group_concat(name, ',') FROM (SELECT name FROM sqlar ORDER BY name)"))
            .toString(),
        QStringLiteral("pictures/a.jpg,pictures/b.jpg"));
    EXPECT_EQ(backup.scalar(QStringLiteral("SELECT data FROM sqlar WHERE name = 'pictures/b.jpg'")).toByteArray(),
        QByteArray("JPEG b.jpg"));
    EXPECT_EQ(backup.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlar WHERE sz != length(data)")).toInt(), 0)
        << "stored uncompressed, as sqlite3 -A expects when size and length agree";
}

TEST(DatabaseBackup, TakenWhileAnotherConnectionWritesItHoldsTheRowsOfOneMoment)
{
    TempProgramDir dir;
    Database::ensureCreated(dir.path());
    std::atomic<bool> done{false};
    std::atomic<int> units{0};
    // Each unit of work adds ten listings at once; a copy of one moment holds whole units.
    std::thread writer([&] {
        Database db(dir.path());
        db.open();
        // Writing continues until the backup is done and at least three units exist, so the copy
        // can land between any two commits.
        while (!done || units < 3) {
            Transaction unit(db);
            for (int i = 0; i < 10; ++i)
                addListing(db, QStringLiteral("Einheit %1").arg(units.load()));
            unit.commit();
            ++units;
        }
    });
    // Waiting for three committed units guarantees the copy has at least 30 listings.
    while (units < 3)
        std::this_thread::yield();
    const DatabaseBackup::Summary summary = DatabaseBackup::write(dir.path(), dir.file(QStringLiteral("s.sqlite")));
    done = true;
    writer.join();
    EXPECT_GE(summary.listings, 30);
    // A count not divisible by ten would mean the copy caught a unit part-way through its
    // transaction.
    EXPECT_EQ(summary.listings % 10, 0) << summary.listings;
    BackupFile backup(summary.path);
    EXPECT_EQ(backup.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

TEST(DatabaseBackup, AnExistingFileIsReplacedOnlyByACheckedBackup)
{
    TempProgramDir dir;
    // A database that cannot be copied: the write fails, and what was there stays.
    dir.writeFile(QStringLiteral("alt.sqlite"), "alte Sicherung");
    // A text file in place of the database cannot be copied, so write throws AppError while
    // alt.sqlite keeps its old contents.
    dir.writeFile(QStringLiteral("database.sqlite"), "kaputt");
    EXPECT_THROW(DatabaseBackup::write(dir.path(), dir.file(QStringLiteral("alt.sqlite"))), AppError);
    QFile old(dir.file(QStringLiteral("alt.sqlite")));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("alte Sicherung"));
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("alt.sqlite.teil"))));
}
