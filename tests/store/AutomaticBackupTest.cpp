/*
 * Tests AutomaticBackup::atStart, which returns an empty string on success or a German message on
 * failure. It writes backups into the Sicherungen folder of the program directory and thins out
 * old daily ones. The cases cover one daily backup per day, a backup of an old schema before it is
 * upgraded, and thinning that waits for a new backup. The thinning also spares backups made by
 * hand and recent unfinished files.
 */
#include "store/AutomaticBackup.h"

#include "store/Database.h"
#include "store/FileConnection.h"
#include "store/Statement.h"
#include "tests/support/TempProgramDir.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Names of the files in Sicherungen, sorted by name so lists compare in a fixed order.
QStringList backupsIn(const TempProgramDir &dir)
{
    return QDir(dir.file(QStringLiteral("Sicherungen"))).entryList(QDir::Files, QDir::Name);
}

// Creates the database file with one auction row, so a backup has data to check.
void createDatabase(const TempProgramDir &dir)
{
    Database db(dir.path());
    db.open();
    Statement::run(db, QStringLiteral("INSERT INTO auktionen (titel, artliste) VALUES ('Vase', 3)"), {});
}

} // namespace

TEST(AutomaticBackup, TakesOneDailyBackupPerDayAndNoneBeforeTheFirstDatabase)
{
    TempProgramDir dir;
    // With no database yet there is nothing to back up: the run reports success and writes no
    // file.
    EXPECT_EQ(AutomaticBackup::atStart(dir.path(), QDate::currentDate()), QString());
    EXPECT_TRUE(backupsIn(dir).isEmpty());

    createDatabase(dir);
    // The second run on the same day finds the daily backup done and adds none.
    EXPECT_EQ(AutomaticBackup::atStart(dir.path(), QDate::currentDate()), QString());
    EXPECT_EQ(AutomaticBackup::atStart(dir.path(), QDate::currentDate()), QString());
    const QStringList backups = backupsIn(dir);
    ASSERT_EQ(backups.size(), 1);
    EXPECT_TRUE(backups.first().endsWith(QStringLiteral("-taeglich.sqlite"))) << backups.first().toStdString();
    EXPECT_TRUE(AutomaticBackup::dailyDone(dir.path(), QDate::currentDate()));
}

TEST(AutomaticBackup, BacksUpTheOldSchemaBeforeItIsUpgraded)
{
    TempProgramDir dir;
    createDatabase(dir);
    {
        // Lowers user_version by one to look like the previous schema. The block closes the
        // connection before atStart opens the file.
        FileConnection db(Database::filePath(dir.path()), false);
        db.scalar(QStringLiteral("PRAGMA user_version = %1").arg(Database::SchemaVersion - 1));
    }
    EXPECT_EQ(AutomaticBackup::atStart(dir.path(), QDate::currentDate()), QString());
    const QStringList before = backupsIn(dir).filter(QStringLiteral("-vor-Umstellung"));
    ASSERT_EQ(before.size(), 1);
    FileConnection backup(dir.file(QStringLiteral("Sicherungen/") + before.first()), true);
    // The backup keeps the old version number and the row, so it was taken before the upgrade.
    EXPECT_EQ(backup.scalar(QStringLiteral("PRAGMA user_version")).toInt(), Database::SchemaVersion - 1);
    EXPECT_EQ(backup.scalar(QStringLiteral("SELECT COUNT(*) FROM auktionen")).toInt(), 1);
}

TEST(AutomaticBackup, RemovesOnlyDailyBackupsTheRetentionDropsAndOnlyAfterANewOneWasChecked)
{
    TempProgramDir dir;
    QDir().mkpath(dir.file(QStringLiteral("Sicherungen")));
    // Two old daily backups and one without the daily mark, which counts as a backup made by hand.
    const QStringList old = {QStringLiteral("veltrano-2020-01-01-080000-taeglich.sqlite"),
        QStringLiteral("veltrano-2020-01-01-090000-taeglich-2.sqlite"),
        QStringLiteral("veltrano-2020-01-01-080000.sqlite")};
    for (const QString &name : old)
        dir.writeFile(QStringLiteral("Sicherungen/") + name, "alt");
    // What a backup killed midway left, yesterday and just now.
    dir.writeFile(QStringLiteral("Sicherungen/veltrano-2020-01-02-080000-taeglich.sqlite.teil"), "halb");
    QFile leftover(dir.file(QStringLiteral("Sicherungen/veltrano-2020-01-02-080000-taeglich.sqlite.teil")));
    ASSERT_TRUE(leftover.open(QIODevice::ReadWrite));
    // Ages the first unfinished file by a day; the second stays fresh.
    ASSERT_TRUE(leftover.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    leftover.close();
    dir.writeFile(QStringLiteral("Sicherungen/veltrano-jetzt.sqlite.teil"), "wird geschrieben");
    // A database SQLite cannot read: the backup fails, the run goes on, nothing is removed.
    dir.writeFile(QStringLiteral("database.sqlite"), QByteArray(4096, '\x5a'));
    // The failure comes back as text and atStart returns normally.
    const QString failure = AutomaticBackup::atStart(dir.path(), QDate::currentDate());
    EXPECT_TRUE(failure.startsWith(QStringLiteral("Die automatische Datensicherung ist fehlgeschlagen")))
        << failure.toStdString();
    QStringList sorted = old;
    sorted << QStringLiteral("veltrano-2020-01-02-080000-taeglich.sqlite.teil")
           << QStringLiteral("veltrano-jetzt.sqlite.teil");
    sorted.sort();
    EXPECT_EQ(backupsIn(dir), sorted);

    QFile::remove(dir.file(QStringLiteral("database.sqlite")));
    createDatabase(dir);
    // With a readable database the daily backup succeeds, and only then are the 2020 daily backups
    // and the day-old unfinished file removed. What is left is the new daily backup, the fresh
    // unfinished file and the one made by hand.
    EXPECT_EQ(AutomaticBackup::atStart(dir.path(), QDate::currentDate()), QString());
    const QStringList after = backupsIn(dir);
    ASSERT_EQ(after.size(), 3) << after.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(after.contains(QStringLiteral("veltrano-jetzt.sqlite.teil")));
    // A backup made by hand is never thinned out.
    EXPECT_TRUE(after.contains(QStringLiteral("veltrano-2020-01-01-080000.sqlite")));
}
