#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// The backups in Sicherungen/ of the program directory, newest first, as the backup
// window lists them.
class BackupCatalog {
public:
    struct Entry {
        QString path;
        QDateTime written;
        qint64 bytes = 0;
        // -1 when the file cannot be read as a backup.
        int listings = -1;
    };

    static QList<Entry> list(const QString &programDir);
    // "12,4 MB", "830 KB"
    static QString sizeText(qint64 bytes);
};
