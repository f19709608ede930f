#pragma once

#include "core/WorkProgress.h"

#include <QDate>
#include <QString>

// The backups the program takes by itself into Sicherungen/: one before the schema of an
// older database is upgraded and one at the first start or transfer run of each day. Old
// daily backups are removed (see BackupRetention) only after the new one passed its checks.
class AutomaticBackup {
public:
    // Takes the backups that are due. A failure never stops the caller: the result is
    // the German sentence to show, empty when all went well.
    static QString atStart(const QString &programDir, const QDate &today, const WorkProgress &progress = {});

    static bool dailyDone(const QString &programDir, const QDate &today);
    // Removes the daily backups BackupRetention does not keep.
    static void thinOut(const QString &programDir, const QDate &today);

private:
    static bool upgradeAhead(const QString &programDir);
};
