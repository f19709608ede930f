#include "store/BackupRetention.h"

#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Day 0 is a Monday; days are counted from it.
const QDate Start(2026, 1, 5);

struct RetentionCase {
    const char *name;
    QSet<int> skippedDays;
    int backupsPerDay;
    // A last run after the 40 days (40 and more), or -1 for none.
    int lateDay;
    QList<int> expectedDays;
};

// Runs the program on each day not skipped, thinning out after each run as the program
// does, and gives the days of the backups that remain.
QList<QDateTime> simulate(const RetentionCase &c)
{
    QList<QDateTime> backups;
    auto runOn = [&](int day) {
        const QDate date = Start.addDays(day);
        for (int run = 0; run < c.backupsPerDay; ++run)
            backups << QDateTime(date, QTime(8 + 10 * run, 0));
        backups = BackupRetention::keep(backups, date);
    };
    for (int day = 0; day < 40; ++day) {
        if (!c.skippedDays.contains(day))
            runOn(day);
    }
    if (c.lateDay >= 0)
        runOn(c.lateDay);
    return backups;
}

QSet<int> weekends()
{
    QSet<int> days;
    for (int day = 0; day < 40; ++day) {
        if (day % 7 >= 5)
            days << day;
    }
    return days;
}

} // namespace

TEST(BackupRetention, KeepsSevenDailyAndOnePerWeekOverFortyDays)
{
    const RetentionCase cases[] = {
        {"every day", {}, 1, -1, {6, 13, 20, 27, 33, 34, 35, 36, 37, 38, 39}},
        {"twice a day: the later one of a day stays", {}, 2, -1, {6, 13, 20, 27, 33, 34, 35, 36, 37, 38, 39}},
        {"weekdays only", weekends(), 1, -1, {4, 11, 18, 25, 32, 35, 36, 37, 38, 39}},
        {"a gap of nine days", {20, 21, 22, 23, 24, 25, 26, 27, 28}, 1, -1, {6, 13, 19, 33, 34, 35, 36, 37, 38, 39}},
        // Day 60 is in week 8: week 0 is older than eight weeks and goes.
        {"back after three weeks away", {}, 1, 60, {13, 20, 27, 34, 39, 60}},
    };
    for (const RetentionCase &c : cases) {
        SCOPED_TRACE(c.name);
        QList<int> days;
        for (const QDateTime &backup : simulate(c)) {
            days << int(Start.daysTo(backup.date()));
            if (c.backupsPerDay == 2) {
                EXPECT_EQ(backup.time(), QTime(18, 0));
            }
        }
        std::sort(days.begin(), days.end());
        EXPECT_EQ(days, c.expectedDays);
    }
}

TEST(BackupRetention, KeepsBackupsDatedAfterToday)
{
    const QDateTime ahead(Start.addDays(3), QTime(9, 0));
    const QDateTime old(Start.addDays(-100), QTime(9, 0));
    EXPECT_EQ(BackupRetention::keep({ahead, old}, Start), QList<QDateTime>{ahead});
}
