/*
 * Lists the backup folder's .sqlite files with their time and size, opening each one to count its
 * rows of auktionen; sizeText formats the sizes for the same window.
 */
#include "store/BackupCatalog.h"

#include "core/ProgramInfo.h"
#include "store/DatabaseError.h"
#include "store/FileConnection.h"

#include <QDir>
#include <QFileInfo>

namespace {

int listingsIn(const QString &path)
{
    try {
        FileConnection backup(path, true);
        return backup.scalar(QStringLiteral("SELECT COUNT(*) FROM auktionen")).toInt();
    } catch (const DatabaseError &) {
        // Only database errors turn into -1, and the file is still listed; other exceptions pass
        // on to the caller of list.
        return -1;
    }
}

// One decimal with a comma, whatever the process locale says.
QString oneDecimal(double value)
{
    return QString::number(value, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

QList<BackupCatalog::Entry> BackupCatalog::list(const QString &programDir)
{
    const QDir folder(ProgramInfo::withTrailingSeparator(programDir) + QStringLiteral("Sicherungen"));
    QList<Entry> entries;
    // QDir::Time sorts by modification time, newest first.
    for (const QFileInfo &file : folder.entryInfoList({QStringLiteral("*.sqlite")}, QDir::Files, QDir::Time)) {
        Entry entry;
        entry.path = file.absoluteFilePath();
        entry.written = file.lastModified();
        entry.bytes = file.size();
        entry.listings = listingsIn(entry.path);
        entries << entry;
    }
    return entries;
}

QString BackupCatalog::sizeText(qint64 bytes)
{
    constexpr double Kilo = 1024.0;
    // Below 1 MiB, sizes round up to whole KB with a floor of 1: 0 bytes gives "1 KB" and 1025
    // gives "2 KB". Larger sizes use one decimal, so 1572864 bytes gives "1,5 MB".
    if (bytes < Kilo * Kilo)
        return QStringLiteral("%1 KB").arg(qMax<qint64>(1, (bytes + 1023) / 1024));
    if (bytes < Kilo * Kilo * Kilo)
        return oneDecimal(bytes / (Kilo * Kilo)) + QStringLiteral(" MB");
    return oneDecimal(bytes / (Kilo * Kilo * Kilo)) + QStringLiteral(" GB");
}
