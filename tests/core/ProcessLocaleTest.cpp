/*
 * Checks ProcessLocale's fixed German date form "dd.MM.yyyy HH:mm:ss" in both directions. A date
 * without a time reads as midnight. Text that is not a date, or an impossible date such as 31
 * February, gives an invalid QDateTime.
 */
#include "core/ProcessLocale.h"

#include <gtest/gtest.h>

TEST(ProcessLocale, GermanDateTimeForms)
{
    const QDateTime t(QDate(2010, 1, 5), QTime(14, 3, 7));
    EXPECT_EQ(ProcessLocale::formatDateTime(t), QStringLiteral("05.01.2010 14:03:07"));
    EXPECT_EQ(ProcessLocale::parseDateTime(QStringLiteral("05.01.2010 14:03:07")), t);
    EXPECT_EQ(ProcessLocale::parseDateTime(QStringLiteral("01.01.1991")), QDateTime(QDate(1991, 1, 1), QTime(0, 0)));
    EXPECT_FALSE(ProcessLocale::parseDateTime(QStringLiteral("kein Datum")).isValid());
    EXPECT_FALSE(ProcessLocale::parseDateTime(QStringLiteral("31.02.2010 10:00:00")).isValid());
}
