#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>

// Which automatic backups stay: the newest of each of the last 7 days and the newest of
// each of the last 8 calendar weeks (Monday to Sunday, the current one counted). Backups
// dated after today (a clock set back) are kept, since their age is unknown.
class BackupRetention {
public:
    static QList<QDateTime> keep(const QList<QDateTime> &backups, const QDate &today);

    static constexpr int DailyKept = 7;
    static constexpr int WeeksKept = 8;
};
