#include "store/DatabaseBackup.h"

#include "core/AppError.h"
#include "core/SystemErrorText.h"
#include "store/Database.h"
#include "store/DatabaseError.h"
#include "store/FileConnection.h"
#include "store/PictureFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cerrno>
#include <cstdio>

#include <unistd.h>

namespace {

void exec(QSqlQuery &query, const QString &sql)
{
    if (!query.exec(sql))
        throw DatabaseError::fromEngine(query.lastError());
}

QStringList pictureNames(QSqlDatabase &db)
{
    QSqlQuery query(db);
    exec(query,
        QStringLiteral("SELECT pic1 FROM auktionen WHERE pic1 <> '' UNION SELECT pic2 FROM auktionen WHERE pic2 <> '' "
                       "UNION SELECT pic3 FROM auktionen WHERE pic3 <> ''"));
    QStringList names;
    while (query.next()) {
        const QString name = query.value(0).toString();
        // Only plain file names of the picture folder; anything else is no picture of ours.
        if (!name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".."))
            names << name;
    }
    return names;
}

void reportOrStop(const WorkProgress &progress, int done, int total)
{
    if (progress && !progress(done, total, QStringLiteral("Datensicherung ...")))
        throw AppError(QStringLiteral("Die Datensicherung wurde abgebrochen."));
}

// Stores the pictures the copy's listings name; returns how many there were.
int archivePictures(QSqlDatabase &db, const QString &programDir, const WorkProgress &progress)
{
    QSqlQuery query(db);
    exec(query, QStringLiteral("CREATE TABLE sqlar(name TEXT PRIMARY KEY, mode INT, mtime INT, sz INT, data BLOB)"));
    const PictureFolder folder(programDir);
    int stored = 0;
    if (!db.transaction())
        throw DatabaseError::fromEngine(db.lastError());
    const QStringList names = pictureNames(db);
    query.prepare(QStringLiteral("INSERT INTO sqlar(name, mode, mtime, sz, data) VALUES (:n, 33188, :t, :s, :d)"));
    // Copying the database is the first step, the check after the pictures the last.
    const int total = static_cast<int>(names.size()) + 2;
    reportOrStop(progress, 1, total);
    for (int done = 0; done < names.size(); ++done) {
        reportOrStop(progress, done + 2, total);
        const QString &name = names.at(done);
        QFile file(folder.filePath(name));
        // A picture removed since the copy was taken has no file; its listing went with it.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        query.bindValue(QStringLiteral(":n"), QStringLiteral("pictures/") + name);
        query.bindValue(QStringLiteral(":t"), QFileInfo(file).lastModified().toSecsSinceEpoch());
        query.bindValue(QStringLiteral(":s"), bytes.size());
        query.bindValue(QStringLiteral(":d"), bytes);
        if (!query.exec())
            throw DatabaseError::fromEngine(query.lastError());
        ++stored;
    }
    if (!db.commit())
        throw DatabaseError::fromEngine(db.lastError());
    return stored;
}

void check(FileConnection &copy, int pictures)
{
    // The check reads every page of a file that has just been written: mapped, it reads them
    // from the page cache without a system call each.
    copy.scalar(QStringLiteral("PRAGMA mmap_size = 2147418112"));
    if (copy.scalar(QStringLiteral("PRAGMA integrity_check")).toString() != QLatin1String("ok"))
        throw AppError(QStringLiteral("Die neue Datensicherung ist fehlerhaft und wurde verworfen."));
    if (copy.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlar")).toInt() != pictures)
        throw AppError(QStringLiteral("In der neuen Datensicherung fehlen Bilder; sie wurde verworfen."));
}

void syncToDisk(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || ::fsync(file.handle()) != 0)
        throw AppError(QStringLiteral("Die Datensicherung %1 kann nicht geschrieben werden: %2")
                           .arg(path, SystemErrorText::of(errno)));
}

} // namespace

QString DatabaseBackup::defaultPath(const QString &programDir, const QString &suffix)
{
    const QString stem = programDir + QStringLiteral("Sicherungen/veltrano-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss")) + suffix;
    // Two backups in one second get names of their own.
    QString path = stem + QStringLiteral(".sqlite");
    for (int n = 2; QFile::exists(path); ++n)
        path = stem + QStringLiteral("-%1.sqlite").arg(n);
    return path;
}

QString DatabaseBackup::newest(const QString &programDir)
{
    const QDir folder(programDir + QStringLiteral("Sicherungen"));
    const QStringList backups = folder.entryList({QStringLiteral("*.sqlite")}, QDir::Files, QDir::Time);
    return backups.isEmpty() ? QString() : folder.filePath(backups.first());
}

DatabaseBackup::Summary DatabaseBackup::write(
    const QString &programDir, const QString &target, const WorkProgress &progress)
{
    const QFileInfo targetInfo(target);
    if (!QDir().mkpath(targetInfo.absolutePath()))
        throw AppError(QStringLiteral("Der Ordner %1 für die Datensicherung kann nicht angelegt werden.")
                           .arg(targetInfo.absolutePath()));
    const QString part = targetInfo.absoluteFilePath() + QStringLiteral(".teil");
    QFile::remove(part);
    Summary summary;
    summary.path = targetInfo.absoluteFilePath();
    try {
        reportOrStop(progress, 0, 1);
        {
            // A connection of its own that leaves the schema as it is: the backup taken
            // before an upgrade must hold the old state.
            Database::ensureCreated(programDir);
            FileConnection source(Database::filePath(programDir), false);
            QSqlQuery vacuum(source.db());
            vacuum.prepare(QStringLiteral("VACUUM INTO :file"));
            vacuum.bindValue(QStringLiteral(":file"), part);
            if (!vacuum.exec())
                throw DatabaseError::fromEngine(vacuum.lastError());
        }
        FileConnection copy(part, false);
        // The part file is thrown away if anything goes wrong, so it needs no journal and no
        // syncing on the way; it is synced once before it takes the backup's name.
        for (const char *pragma : {"PRAGMA journal_mode=OFF", "PRAGMA synchronous=OFF", "PRAGMA cache_size=-65536"})
            copy.scalar(QLatin1String(pragma));
        summary.pictures = archivePictures(copy.db(), programDir, progress);
        summary.listings = copy.scalar(QStringLiteral("SELECT COUNT(*) FROM auktionen")).toInt();
        check(copy, summary.pictures);
        syncToDisk(part);
    } catch (...) {
        QFile::remove(part);
        throw;
    }
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(summary.path).constData()) != 0) {
        const int error = errno;
        QFile::remove(part);
        throw AppError(QStringLiteral("Die Datensicherung %1 kann nicht geschrieben werden: %2")
                           .arg(summary.path, SystemErrorText::of(error)));
    }
    return summary;
}
