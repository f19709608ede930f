/*
 * Checks the database file at program start and, if it is damaged, renames it aside under a
 * timestamped name together with its journal files. isDamaged treats a missing file as fine and an
 * empty file as damaged. Otherwise it opens a throwaway connection and runs quick_check. Only
 * SQLite's corrupt and not-a-database codes count as damage, so a locked or busy file is left
 * where it is. message turns the Result into German text for the user.
 */
#include "store/DatabaseCheck.h"

#include "core/SystemErrorText.h"
#include "store/Database.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cerrno>
#include <cstdio>

namespace {

// SQLite's result codes for a file that is no database or a damaged one.
constexpr int SqliteCorrupt = 11;
constexpr int SqliteNotADatabase = 26;

bool isDamageCode(const QSqlError &error)
{
    // Extended result codes keep the primary code in the low byte: 267 & 0xff gives 11, which is
    // corrupt. A non-numeric native code reads as 0 and never counts as damage.
    const int code = error.nativeErrorCode().toInt() & 0xff;
    return code == SqliteCorrupt || code == SqliteNotADatabase;
}

// Runs SQLite's quick check on the file; only damage counts, not a file busy elsewhere.
bool quickCheckFindsDamage(const QString &path)
{
    static QAtomicInt counter;
    // A unique connection name per call, so concurrent checks do not collide in Qt's connection
    // registry.
    const QString name = QStringLiteral("veltrano-check-%1").arg(counter.fetchAndAddRelaxed(1));
    bool damaged = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        db.setDatabaseName(path);
        if (!db.open()) {
            damaged = isDamageCode(db.lastError());
        } else {
            QSqlQuery query(db);
            if (!query.exec(QStringLiteral("PRAGMA quick_check")))
                damaged = isDamageCode(query.lastError());
            else
                damaged = !query.next() || query.value(0).toString() != QLatin1String("ok");
        }
        db.close();
    }
    // The QSqlDatabase went out of scope with the block, so the name can be removed without the
    // connection still being in use.
    QSqlDatabase::removeDatabase(name);
    return damaged;
}

bool renameWithoutReplacing(const QString &from, const QString &to)
{
    // std::rename silently replaces an existing target on POSIX. Reporting EEXIST here makes
    // setAside move on to the next numbered name instead of overwriting an earlier damaged file.
    if (QFile::exists(to)) {
        errno = EEXIST;
        return false;
    }
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

DatabaseCheck::Result DatabaseCheck::atStart(const QString &programDir)
{
    const QString path = Database::filePath(programDir);
    if (!isDamaged(path))
        return {};
    return setAside(path);
}

bool DatabaseCheck::isDamaged(const QString &path)
{
    const QFileInfo file(path);
    if (!file.exists())
        return false;
    return file.size() == 0 || quickCheckFindsDamage(path);
}

DatabaseCheck::Result DatabaseCheck::setAside(const QString &path)
{
    Result result;
    result.damaged = true;
    const QFileInfo file(path);
    const QString stem = file.absolutePath() + QStringLiteral("/database-beschaedigt-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // Tries stem.sqlite, then stem-2.sqlite and so on up to stem-999.sqlite.
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const QString target
            = stem + (attempt == 1 ? QString() : QStringLiteral("-%1").arg(attempt)) + QStringLiteral(".sqlite");
        if (renameWithoutReplacing(path, target)) {
            result.keptAs = target;
            break;
        }
        // Any failure other than a taken name ends the attempts at once, with keptAs empty.
        if (errno != EEXIST) {
            result.moveFailure = SystemErrorText::of(errno);
            return result;
        }
    }
    // Reached only when all 999 names were already taken.
    if (result.keptAs.isEmpty()) {
        result.moveFailure = SystemErrorText::of(EEXIST);
        return result;
    }
    // The journals belong to the damaged file; left in place, SQLite would apply them to
    // the new database.
    for (const char *journal : {"-wal", "-shm", "-journal"}) {
        const QString suffix = QLatin1String(journal);
        // Failures to move a journal are not reported; the main file has already been set aside at
        // this point.
        if (QFile::exists(path + suffix))
            renameWithoutReplacing(path + suffix, result.keptAs + suffix);
    }
    return result;
}

QString DatabaseCheck::message(const QString &programDir, const Result &result)
{
    const QString what = QStringLiteral("Die Datenbank %1 ist beschädigt und kann nicht gelesen werden.")
                             .arg(Database::filePath(programDir));
    // An empty keptAs means the file is still in place, so the text gives the reason instead of a
    // new location.
    if (result.keptAs.isEmpty())
        return what + QStringLiteral(" Sie konnte nicht beiseitegelegt werden: %1").arg(result.moveFailure);
    return what
        + QStringLiteral(" Sie wurde unverändert als %1 aufbewahrt; das Programm beginnt mit einer leeren Datenbank.")
              .arg(result.keptAs);
}
