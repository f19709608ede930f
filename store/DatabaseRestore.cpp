/*
 * restore checks that the file is a backup, saves the current state as a backup of its own, and
 * builds the new database from the backup under a ".wiederherstellung" name beside the live file.
 * It then writes the pictures the folder lacks, switches the live database out of WAL and renames
 * the new file over it. Any failure before the rename removes the partial file. Up to that point
 * the live database has been changed only in its journal mode, which is switched as the last step
 * before the rename.
 */
#include "store/DatabaseRestore.h"

#include "core/AppError.h"
#include "core/SystemErrorText.h"
#include "store/Database.h"
#include "store/DatabaseBackup.h"
#include "store/DatabaseError.h"
#include "store/FileConnection.h"
#include "store/PictureFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtEndian>

#include <cerrno>
#include <cstdio>

namespace {

void refuseUnlessABackup(const QString &backupFile)
{
    const QString refusal = QStringLiteral("Die Datei %1 ist beschädigt oder keine Datensicherung dieses Programms; "
                                           "es wurde nichts geändert.")
                                .arg(backupFile);
    // A missing path, a directory or an empty file is refused before SQLite sees it; an empty file
    // would otherwise open as an empty database.
    if (!QFileInfo(backupFile).isFile() || QFileInfo(backupFile).size() == 0)
        throw AppError(refusal);
    try {
        FileConnection backup(backupFile, true);
        // Requires a clean integrity check and both tables, auktionen and sqlar, which is what the
        // count of 2 stands for.
        if (backup.scalar(QStringLiteral("PRAGMA integrity_check")).toString() != QLatin1String("ok")
            || backup
                    .scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                                           "('auktionen', 'sqlar')"))
                    .toInt()
                != 2)
            throw AppError(refusal);
    } catch (const DatabaseError &) {
        // Engine errors while opening or reading become the same refusal, so the caller sees a
        // single message.
        throw AppError(refusal);
    }
}

// The backup's database without its archive table, as a file beside the database.
void copyDatabase(const QString &backupFile, const QString &part)
{
    // VACUUM INTO refuses a target that exists and is not empty, so a leftover from an earlier
    // attempt is removed first.
    QFile::remove(part);
    {
        FileConnection backup(backupFile, true);
        QSqlQuery vacuum(backup.db());
        vacuum.prepare(QStringLiteral("VACUUM INTO :file"));
        vacuum.bindValue(QStringLiteral(":file"), part);
        if (!vacuum.exec())
            throw DatabaseError::fromEngine(vacuum.lastError());
    }
    FileConnection copy(part, false);
    // Dropping the table only frees pages inside the file; the following VACUUM rebuilds the file
    // without them.
    copy.scalar(QStringLiteral("DROP TABLE sqlar"));
    copy.scalar(QStringLiteral("VACUUM"));
}

// sqlite3 -A stores data compressed (zlib) when that makes it smaller.
QByteArray pictureBytes(const QByteArray &data, qint64 size)
{
    // A stored size equal to the data length means the entry was stored uncompressed.
    if (data.size() == size)
        return data;
    QByteArray framed(4, '\0');
    // qUncompress expects a 4-byte big-endian length before the zlib data. For a size of 5000 the
    // prefix is 00 00 13 88.
    qToBigEndian(static_cast<quint32>(size), framed.data());
    return qUncompress(framed + data);
}

// Writes the backup's pictures the folder does not have; returns how many it holds.
int addMissingPictures(const QString &backupFile, const QString &programDir)
{
    const PictureFolder folder(programDir);
    folder.ensureExists();
    FileConnection backup(backupFile, true);
    QSqlQuery query(backup.db());
    if (!query.exec(QStringLiteral("SELECT name, sz, data FROM sqlar WHERE name LIKE 'pictures/%'")))
        throw DatabaseError::fromEngine(query.lastError());
    int pictures = 0;
    while (query.next()) {
        // mid(9) removes the 9 characters of "pictures/".
        const QString name = query.value(0).toString().mid(9);
        if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".."))
            continue;
        // Counted before the presence check, so the result is the number of pictures in the
        // backup, not the number written.
        ++pictures;
        // A picture already in the folder is never overwritten.
        if (folder.contains(name))
            continue;
        // QSaveFile writes to a temporary file and renames it on commit, so a failed write leaves
        // no partial picture.
        QSaveFile file(folder.filePath(name));
        if (!file.open(QIODevice::WriteOnly)
            || file.write(pictureBytes(query.value(2).toByteArray(), query.value(1).toLongLong())) < 0
            || !file.commit())
            throw AppError(QStringLiteral("Das Bild %1 kann nicht zurückgeschrieben werden: %2")
                               .arg(folder.filePath(name), SystemErrorText::of(errno)));
    }
    return pictures;
}

// Leaves the write-ahead log, which would otherwise be applied to the restored file. Only
// possible while no other connection has the database open.
void takeDatabaseOutOfUse(const QString &path)
{
    if (!QFile::exists(path))
        return;
    const QString busy = QStringLiteral("Die Datenbank ist gerade geöffnet (im Programm oder von einer Übertragung). "
                                        "Bitte schließen Sie das Programm und versuchen Sie es erneut; es wurde nichts "
                                        "geändert.");
    try {
        FileConnection current(path, false);
        // A zero timeout makes a lock held by another connection fail immediately instead of
        // waiting.
        current.scalar(QStringLiteral("PRAGMA busy_timeout = 0"));
        if (current.scalar(QStringLiteral("PRAGMA journal_mode = DELETE"))
                .toString()
                .compare(QLatin1String("delete"), Qt::CaseInsensitive)
            != 0)
            throw AppError(busy);
    } catch (const DatabaseError &) {
        throw AppError(busy);
    }
}

} // namespace

DatabaseRestore::Summary DatabaseRestore::restore(const QString &programDir, const QString &backupFile)
{
    refuseUnlessABackup(backupFile);
    const QString path = Database::filePath(programDir);
    Summary summary;
    if (QFile::exists(path)) {
        // The backup of the current state is taken before anything else changes and only when a
        // database file exists.
        summary.previousState = DatabaseBackup::write(
            programDir, DatabaseBackup::defaultPath(programDir, QStringLiteral("-vor-Wiederherstellung")))
                                    .path;
    }
    const QString part = path + QStringLiteral(".wiederherstellung");
    try {
        copyDatabase(backupFile, part);
        summary.pictures = addMissingPictures(backupFile, programDir);
        // The listings are counted from the new file, opened read-only.
        summary.listings = FileConnection(part, true).scalar(QStringLiteral("SELECT COUNT(*) FROM auktionen")).toInt();
        // Runs last, so a bad backup or a failed picture write leaves the live database's journal
        // mode as it was.
        takeDatabaseOutOfUse(path);
    } catch (...) {
        QFile::remove(part);
        throw;
    }
    // The new file sits beside the database, and rename replaces the old file in a single step.
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) != 0) {
        const int error = errno;
        QFile::remove(part);
        throw AppError(
            QStringLiteral("Die Datenbank %1 kann nicht ersetzt werden: %2").arg(path, SystemErrorText::of(error)));
    }
    return summary;
}
