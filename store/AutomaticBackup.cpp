/*
 * Takes the start-up backups. atStart first writes one before a schema upgrade when the database's
 * user_version is below Database::SchemaVersion, then writes a daily one when no daily backup
 * carries today's date, and only after that daily write does it thin out the folder. dailyBackups
 * is the shared view of the folder that both dailyDone and thinOut read, keyed by the moment in
 * each file name. Any exception along the way becomes a message instead of reaching the caller.
 */
#include "store/AutomaticBackup.h"

#include "core/ErrorGuard.h"
#include "core/ProgramInfo.h"
#include "store/BackupRetention.h"
#include "store/Database.h"
#include "store/DatabaseBackup.h"
#include "store/FileConnection.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString DailySuffix = QStringLiteral("-taeglich");

QString folderOwner(const QString &programDir)
{
    return ProgramInfo::withTrailingSeparator(programDir);
}

QString backupFolder(const QString &programDir)
{
    return folderOwner(programDir) + QStringLiteral("Sicherungen/");
}

// The daily backups of the folder by the moment their names give.
QMap<QDateTime, QString> dailyBackups(const QString &programDir)
{
    // Only names with -taeglich match, so the upgrade backup and other files neither count as
    // today's daily nor get removed by thinOut.
    static const QRegularExpression name(
        QStringLiteral("^veltrano-(\\d{4}-\\d{2}-\\d{2}-\\d{6})-taeglich(-\\d+)?\\.sqlite$"));
    QMap<QDateTime, QString> backups;
    const QDir folder(backupFolder(programDir));
    for (const QString &file : folder.entryList(QDir::Files)) {
        const QRegularExpressionMatch match = name.match(file);
        if (!match.hasMatch())
            continue;
        QDateTime taken = QDateTime::fromString(match.captured(1), QStringLiteral("yyyy-MM-dd-HHmmss"));
        // Two in one second: the numbered one is the later.
        taken = taken.addMSecs(match.captured(2).mid(1).toInt());
        // A name whose digits form no real moment is left out of the map.
        if (taken.isValid())
            backups.insert(taken, folder.filePath(file));
    }
    return backups;
}

} // namespace

bool AutomaticBackup::upgradeAhead(const QString &programDir)
{
    const QString path = Database::filePath(programDir);
    if (!QFile::exists(path))
        return false;
    FileConnection db(path, true);
    // Opened only when the file exists; user_version is SQLite's header field for the schema
    // stamp.
    return db.scalar(QStringLiteral("PRAGMA user_version")).toInt() < Database::SchemaVersion;
}

bool AutomaticBackup::dailyDone(const QString &programDir, const QDate &today)
{
    const QMap<QDateTime, QString> backups = dailyBackups(programDir);
    for (auto it = backups.keyBegin(); it != backups.keyEnd(); ++it) {
        if (it->date() == today)
            return true;
    }
    return false;
}

// Part files a backup killed midway left behind; one younger than an hour may still be
// being written by another run.
void removeLeftoverParts(const QString &programDir)
{
    const QDir folder(backupFolder(programDir));
    const QDateTime anHourAgo = QDateTime::currentDateTime().addSecs(-3600);
    for (const QFileInfo &part : folder.entryInfoList({QStringLiteral("*.sqlite.teil")}, QDir::Files)) {
        if (part.lastModified() < anHourAgo)
            QFile::remove(part.absoluteFilePath());
    }
}

void AutomaticBackup::thinOut(const QString &programDir, const QDate &today)
{
    removeLeftoverParts(programDir);
    const QMap<QDateTime, QString> backups = dailyBackups(programDir);
    // Retention sees only the moments; the map turns each dropped moment back into its file path.
    const QList<QDateTime> kept = BackupRetention::keep(backups.keys(), today);
    for (auto it = backups.cbegin(); it != backups.cend(); ++it) {
        if (!kept.contains(it.key()))
            QFile::remove(it.value());
    }
}

QString AutomaticBackup::atStart(const QString &programDir, const QDate &today, const WorkProgress &progress)
{
    try {
        // A program that has never run has nothing to back up yet; what is no file is left to
        // the database check.
        if (!QFileInfo(Database::filePath(programDir)).isFile())
            return {};
        if (upgradeAhead(programDir))
            DatabaseBackup::write(programDir,
                DatabaseBackup::defaultPath(folderOwner(programDir), QStringLiteral("-vor-Umstellung")), progress);
        if (!dailyDone(programDir, today)) {
            DatabaseBackup::write(
                programDir, DatabaseBackup::defaultPath(folderOwner(programDir), DailySuffix), progress);
            // Reached only after the daily write has returned, so when that write throws, the old
            // backups stay untouched.
            thinOut(programDir, today);
        }
        return {};
    } catch (...) {
        return QStringLiteral("Die automatische Datensicherung ist fehlgeschlagen: %1 Das Programm arbeitet ohne "
                              "sie weiter.")
            .arg(currentErrorText());
    }
}
