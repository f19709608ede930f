/*
 * Decides which daily backups stay. A backup is kept if it is dated after today, or if it is the
 * newest of its day within the last DailyKept days, or the newest of its week within the last
 * WeeksKept weeks.
 */
#include "store/BackupRetention.h"

#include <QMap>

namespace {

// Julian day 0 is a Monday, so whole sevens of days are calendar weeks.
qint64 weekOf(const QDate &date)
{
    return date.toJulianDay() / 7;
}

// The newest backup of each key.
template <typename KeyOf> QMap<qint64, QDateTime> newestBy(const QList<QDateTime> &backups, KeyOf keyOf)
{
    QMap<qint64, QDateTime> newest;
    for (const QDateTime &backup : backups) {
        const qint64 key = keyOf(backup.date());
        if (!newest.contains(key) || newest.value(key) < backup)
            newest.insert(key, backup);
    }
    return newest;
}

} // namespace

QList<QDateTime> BackupRetention::keep(const QList<QDateTime> &backups, const QDate &today)
{
    const qint64 day = today.toJulianDay();
    const qint64 week = weekOf(today);
    const auto perDay = newestBy(backups, [](const QDate &d) { return d.toJulianDay(); });
    const auto perWeek = newestBy(backups, weekOf);
    QList<QDateTime> kept;
    for (const QDateTime &backup : backups) {
        const QDate date = backup.date();
        const bool future = date > today;
        // Today has distance 0; of two backups on the same day, only the later one can pass.
        const bool daily = day - date.toJulianDay() < DailyKept && perDay.value(date.toJulianDay()) == backup;
        // An older daily backup can thus survive as the last backup of its week.
        const bool weekly = week - weekOf(date) < WeeksKept && perWeek.value(weekOf(date)) == backup;
        if (future || daily || weekly)
            kept << backup;
    }
    return kept;
}
