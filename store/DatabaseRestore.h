#pragma once

#include <QString>

// Puts a backup (see DatabaseBackup) back in place: first a backup of the current state,
// then the backup's pictures that are missing go into the picture folder, and the
// database file is replaced in one rename. A restore cut short leaves the old database
// (with at most some added pictures no listing names yet).
class DatabaseRestore {
public:
    struct Summary {
        // The backup of the state before the restore; empty when there was no database.
        QString previousState;
        int listings = 0;
        int pictures = 0;
    };

    // Raises AppError (nothing changed) for a damaged or foreign file, or while another
    // connection (the program's windows, a transfer run) has the database open.
    static Summary restore(const QString &programDir, const QString &backupFile);
};
