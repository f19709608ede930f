#pragma once

#include "core/WorkProgress.h"

#include <QString>

// A backup: one SQLite file holding a consistent copy of the database (taken with
// VACUUM INTO, also while other connections write) and, in an SQLite archive table
// ("sqlar", which `sqlite3 -A` lists and extracts), the picture files its listings name.
class DatabaseBackup {
public:
    struct Summary {
        QString path;
        int listings = 0;
        int pictures = 0;
    };

    // Writes the backup of programDir's database to target, which is replaced only after
    // the new copy passed its checks (integrity, picture count). Raises AppError, also when
    // progress asked to stop.
    static Summary write(const QString &programDir, const QString &target, const WorkProgress &progress = {});
    // Sicherungen/veltrano-DATE-TIME[suffix].sqlite in the program directory, a name no
    // file has yet.
    static QString defaultPath(const QString &programDir, const QString &suffix = {});
    // The most recently written backup in Sicherungen/; empty when there is none.
    static QString newest(const QString &programDir);
};
