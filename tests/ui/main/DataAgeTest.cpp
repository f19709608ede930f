/*
 * Checks DataAge::describe against a fixed clock. A missing row, an empty stamp or 01.01.1991 each
 * give the not-yet-done text with never set and an empty hint. Any other stamp gives its age in
 * days, hours, minutes and seconds, with the stored stamp as the hint.
 */
#include "ui/main/DataAge.h"

#include <gtest/gtest.h>

TEST(DataAge, NoDownloadYetIsShownInRedAndAnyOtherStampAsItsAge)
{
    // From 09.12.2026 10:00:00 to this instant is 2 days, 2 h, 30 m and 15 s. 11.12.2026 12:30:10
    // lies 5 s before it.
    const QDateTime now(QDate(2026, 12, 11), QTime(12, 30, 15));
    const struct {
        std::optional<QString> stored;
        QString text;
        bool never;
    } cases[] = {
        {std::nullopt, QStringLiteral("Noch nicht erledigt!"), true},
        {QStringLiteral(""), QStringLiteral("Noch nicht erledigt!"), true},
        {QStringLiteral("01.01.1991"), QStringLiteral("Noch nicht erledigt!"), true},
        {QStringLiteral("11.12.2026 12:30:10"), QStringLiteral("0d 0h 0m 5s "), false},
        {QStringLiteral("09.12.2026 10:00:00"), QStringLiteral("2d 2h 30m 15s "), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.value_or(QStringLiteral("(keine Zeile)")).toStdString());
        const DataAge age = DataAge::describe(c.stored, now);
        EXPECT_EQ(age.text, c.text);
        EXPECT_EQ(age.never, c.never);
        // The stamp is dereferenced only in the cases that are not never, and all of those hold a
        // value. The 01.01.1991 case keeps an empty hint even though it stores a stamp.
        EXPECT_EQ(age.hint, c.never ? QString() : *c.stored);
    }
}
