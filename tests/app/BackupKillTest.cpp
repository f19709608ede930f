/*
 * Kills the program at random moments of a backup or a restore and checks what is left behind.
 * Each test fills a program directory with listings and picture files and records the database's
 * state as a hash. KilledChild first runs the program once to the end to measure it, then kills it
 * repeatedly; it is given a step that resets the files and a check of what each killed run left.
 * The backup test requires the source to be unchanged and the backup to be absent or whole. The
 * restore test requires the database to be exactly the old state or the restored one.
 */
#include "store/Database.h"
#include "store/DatabaseBackup.h"
#include "store/FileConnection.h"
#include "store/PictureFolder.h"
#include "store/Statement.h"
#include "tests/support/KilledChild.h"
#include "tests/support/TempProgramDir.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// killAtRandom must report at least this many kills for each test to pass.
constexpr int Kills = 12;
constexpr int Listings = 3000;
// With 3000 listings, every 3000 / 150 = 20th listing gets a picture. That is why a whole backup's
// sqlar table must hold exactly 150 rows.
constexpr int Pictures = 150;

// The program, placed in the program directory (a hard link, else a copy), so that it
// keeps its database there as an installed copy beside its files would.
QString placeProgram(const TempProgramDir &dir)
{
    const QString target = dir.file(QStringLiteral("veltrano"));
    // link fails when the temporary directory lies on a different file system from the program,
    // and a copy is made instead.
    if (::link(VELTRANO_PROGRAM, QFile::encodeName(target).constData()) != 0)
        QFile::copy(QStringLiteral(VELTRANO_PROGRAM), target);
    return target;
}

// count listings titled "<prefix> n", every twentieth with a picture of its own.
void addListings(const QString &programDir, const QString &prefix, int count)
{
    const PictureFolder folder(programDir);
    folder.ensureExists();
    Database db(programDir);
    db.open();
    // All inserts share one transaction, so thousands of rows are written with one commit rather
    // than one commit each.
    db.connection().transaction();
    for (int n = 0; n < count; ++n) {
        QString picture;
        // count / Pictures must be at least 1, so count may not be smaller than Pictures. Listings
        // / 2 = 1500 gives every tenth row a picture, which is again 150 in all.
        if (n % (count / Pictures) == 0) {
            picture = QStringLiteral("%1-%2.jpg").arg(prefix).arg(n);
            QFile file(folder.filePath(picture));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            QByteArray bytes(40000, '\0');
            // Each picture is 40000 bytes filled by a generator seeded with n, so the same index
            // always gives the same content and the state hash can be repeated.
            QRandomGenerator(n).fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
            file.write(bytes);
        }
        Statement::run(db,
            QStringLiteral("INSERT INTO auktionen (titel, beschreibung, pic1, artliste) VALUES (:t, :b, :p, 3)"),
            {{QStringLiteral(":t"), QStringLiteral("%1 %2").arg(prefix).arg(n)},
                {QStringLiteral(":b"), QString(500, QLatin1Char('x'))}, {QStringLiteral(":p"), picture}});
    }
    db.connection().commit();
}

// What a state is made of: its titles and, for each picture a listing names, the file's hash.
QString stateOf(FileConnection &db, const QString &pictureDir)
{
    QSqlQuery rows(db.db());
    EXPECT_TRUE(rows.exec(QStringLiteral("SELECT titel, pic1 FROM auktionen ORDER BY id")));
    QCryptographicHash state(QCryptographicHash::Sha1);
    while (rows.next()) {
        state.addData(rows.value(0).toString().toUtf8());
        const QString picture = rows.value(1).toString();
        if (picture.isEmpty())
            continue;
        QFile file(pictureDir + picture);
        // A file that cannot be opened is hashed as the word "missing", so a lost picture changes
        // the state instead of being passed over.
        state.addData(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing"));
    }
    return QString::fromLatin1(state.result().toHex());
}

QString databaseState(const QString &programDir)
{
    FileConnection db(Database::filePath(programDir), true);
    // integrity_check answers "ok" only for an undamaged database, so every state taken also
    // checks that the file is intact.
    EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    return stateOf(db, PictureFolder(programDir).filePath(QString()));
}

} // namespace

TEST(BackupKill, ABackupKilledAnywhereLeavesNoBackupOrAWholeOneAndTheDatabaseUntouched)
{
    TempProgramDir dir;
    const QString program = placeProgram(dir);
    addListings(dir.path(), QStringLiteral("Artikel"), Listings);
    // state is taken before any backup runs, and every check compares against it because a backup
    // must leave its source unchanged.
    const QString state = databaseState(dir.path());
    const QString target = dir.file(QStringLiteral("sicherung.sqlite"));

    KilledChild backup(program, {QStringLiteral("--backup"), target});
    // One uninterrupted run shows that the backup completes, and its measured duration is handed
    // to killAtRandom.
    const qint64 fullRun = backup.runToEnd();
    ASSERT_TRUE(QFile::exists(target));
    // A killed backup may leave no target at all. When a target exists it must be whole, with all
    // 3000 listings and all 150 pictures.
    const auto check = [&] {
        EXPECT_EQ(databaseState(dir.path()), state);
        if (!QFile::exists(target))
            return;
        FileConnection copy(target, true);
        EXPECT_EQ(copy.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        EXPECT_EQ(copy.scalar(QStringLiteral("SELECT COUNT(*) FROM auktionen")).toInt(), Listings);
        EXPECT_EQ(copy.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlar")).toInt(), Pictures);
    };
    // The target is removed before each run, so a file left by an earlier run cannot satisfy the
    // check.
    EXPECT_GE(backup.killAtRandom(
                  Kills, fullRun, [&] { QFile::remove(target); }, check),
        Kills);
}

TEST(BackupKill, ARestoreKilledAnywhereLeavesTheOldStateOrTheRestoredOneNeverAMix)
{
    TempProgramDir dir;
    const QString program = placeProgram(dir);
    addListings(dir.path(), QStringLiteral("Montag"), Listings);
    // monday is what the backup holds. The directory is then changed to a second state, tuesday,
    // with half as many listings and different pictures, so any mix of the two hashes as neither.
    const QString monday = databaseState(dir.path());
    const QString backupFile = DatabaseBackup::write(dir.path(), dir.file(QStringLiteral("montag.sqlite"))).path;
    {
        Database db(dir.path());
        db.open();
        // The rows are deleted here and the picture files in the loop below, which empties the
        // directory before the second state is added.
        Statement::run(db, QStringLiteral("DELETE FROM auktionen"));
    }
    for (const QString &name : QDir(PictureFolder(dir.path()).filePath(QString())).entryList(QDir::Files))
        QFile::remove(PictureFolder(dir.path()).filePath(name));
    addListings(dir.path(), QStringLiteral("Dienstag"), Listings / 2);
    const QString tuesday = databaseState(dir.path());
    // The database as it was before each restore, without its write-ahead log.
    const QString database = Database::filePath(dir.path());
    const QString saved = dir.file(QStringLiteral("dienstag.sqlite"));
    {
        FileConnection current(database, false);
        // Switching the journal mode to DELETE folds the write-ahead log into the main file, so
        // copying that single file captures the whole second state.
        current.scalar(QStringLiteral("PRAGMA journal_mode = DELETE"));
    }
    ASSERT_TRUE(QFile::copy(database, saved));

    KilledChild restore(program, {QStringLiteral("--restore"), backupFile});
    // Before each run, the database and its -wal and -shm files are replaced by the saved copy.
    // Every restore then starts from the same state, and no log left by a killed run carries over.
    const auto prepare = [&] {
        QFile::remove(database);
        QFile::remove(database + QStringLiteral("-wal"));
        QFile::remove(database + QStringLiteral("-shm"));
        ASSERT_TRUE(QFile::copy(saved, database));
    };
    prepare();
    // The full run must end in the backup's state, which each killed run may also reach.
    const qint64 fullRun = restore.runToEnd();
    ASSERT_EQ(databaseState(dir.path()), monday);

    const auto check = [&] {
        const QString now = databaseState(dir.path());
        // Only one of the two whole states passes. A mix of rows and pictures matches neither
        // hash.
        EXPECT_TRUE(now == tuesday || now == monday);
    };
    // Within the first half: later runs may be quicker than the measured one, which started cold.
    EXPECT_GE(restore.killAtRandom(Kills, fullRun / 2, prepare, check), Kills);
}
