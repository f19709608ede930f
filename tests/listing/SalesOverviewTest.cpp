/*
 * Tests SalesOverview, which reads one account's ended and running listings through SalesDays and
 * turns them into the figures of the sales page: totals, rate and average, weekly and monthly
 * bars, top categories and a summary of running auctions. A fixture opens a fresh database in a
 * temporary program directory and adds a seller and a neighbour at house 11. Each test then adds
 * listings with an end time, a bid and a fixed price. Every test asks for the figures of one
 * period up to a given day and checks what counts and which bar it lands in. The last test covers
 * the German number formatting the page uses.
 */
#include "listing/SalesOverview.h"
#include "listing/GermanFigures.h"
#include "store/Database.h"
#include "store/ListKinds.h"
#include "store/SalesDays.h"
#include "tests/support/SampleData.h"
#include "tests/support/TempProgramDir.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using Period = SalesOverview::Period;

// One seller at auction house 11 with the listings a test adds; figures are read back
// through the database as the page reads them.
class SalesOverviewTest : public ::testing::Test {
protected:
    // Each test gets its own directory and database, so listings never carry over between tests;
    // the database is opened before SampleData writes into it.
    void SetUp() override
    {
        db = std::make_unique<Database>(dir.path());
        db->open();
        data = std::make_unique<SampleData>(*db);
        userID = data->addAccount(QStringLiteral("verkaeufer"), QStringLiteral("geheim"), 11);
        // A second account at the same house, whose listings have to stay out of the seller's
        // figures.
        otherID = data->addAccount(QStringLiteral("nachbar"), QStringLiteral("geheim"), 11);
    }

    // Adds one listing for the seller, or for user when it is non-zero. A positive bid gives the
    // listing three bids, so bid counts in the running test come in threes.
    void add(int listKind, const QString &ende, double bid, double fixedPrice = 0.0, int category = 0, int user = 0)
    {
        SampleData::Listing l;
        l.listKind = listKind;
        l.titel = QStringLiteral("Artikel");
        l.ende = ende;
        l.gebotspreis = bid;
        l.gebote = bid > 0 ? 3 : 0;
        l.sofortkaufpreis = fixedPrice;
        l.kategorie = category;
        data->addListing(user ? user : userID, l);
    }

    void addCategory(const QString &id, const QString &name) { data->addCategory(11, id, name); }

    // Builds SalesDays for the seller only and a SalesOverview for house 11 on every call, so each
    // call reads the rows as they stand at that moment.
    SalesOverview::Figures figures(Period period, const QDate &today)
    {
        SalesDays days(*db, userID);
        return SalesOverview(days, 11).figures(period, today);
    }

    // Finds a bar by its label, such as "KW 1/26", and gives nullptr when the period has no bar of
    // that name.
    static const SalesOverview::Bucket *bucket(const std::vector<SalesOverview::Bucket> &buckets, const QString &label)
    {
        for (const SalesOverview::Bucket &b : buckets) {
            if (b.label == label)
                return &b;
        }
        return nullptr;
    }

    TempProgramDir dir;
    std::unique_ptr<Database> db;
    std::unique_ptr<SampleData> data;
    int userID = 0;
    int otherID = 0;
};

// A Sunday in week 50 of 2026; the tests that use it expect that week as the last bar.
const QDate Today(2026, 12, 13);

// Only the seller's Sold rows count as sales, and the Unsold one counts as unsold. The running
// one, the neighbour's sale and the transfer-list entry count nowhere. A positive bid wins over
// the fixed price (10, not 99), and the fixed price counts only when there is no bid (34).
TEST_F(SalesOverviewTest, RevenueTakesTheHighestBidOrTheFixedPriceAndCountsOnlyTheAccountsEndings)
{
    add(ListKinds::Sold, QStringLiteral("2026-12-01 10:00:00"), 1200.5);
    add(ListKinds::Sold, QStringLiteral("2026-12-02 10:00:00"), 0.0, 34.0);
    add(ListKinds::Sold, QStringLiteral("2026-11-15 10:00:00"), 10.0, 99.0);
    add(ListKinds::Unsold, QStringLiteral("2026-12-03 10:00:00"), 0.0, 50.0);
    add(ListKinds::Running, QStringLiteral("2026-12-20 10:00:00"), 70.0);
    add(ListKinds::Sold, QStringLiteral("2026-12-04 10:00:00"), 500.0, 0.0, 0, otherID);
    SampleData::Listing prepared;
    prepared.listKind = ListKinds::TransferList;
    prepared.startpreis = 300.0;
    data->addListing(userID, prepared);

    const SalesOverview::Figures f = figures(Period::TwelveMonths, Today);
    EXPECT_TRUE(f.hasSales);
    // 1200.5 + 34 + 10 = 1244.5.
    EXPECT_DOUBLE_EQ(f.revenue, 1200.5 + 34.0 + 10.0);
    EXPECT_EQ(f.sold, 3);
    EXPECT_EQ(f.unsold, 1);
    // The rate is sold over sold plus unsold: 3 of 4 gives 75 %.
    EXPECT_DOUBLE_EQ(f.rate(), 75.0);
    EXPECT_DOUBLE_EQ(f.average(), (1200.5 + 34.0 + 10.0) / 3);
    // Twelve months back from December 2026 give one bar per month, January to December, labelled
    // with German month names.
    ASSERT_EQ(f.months.size(), 12u);
    EXPECT_EQ(f.months.front().label, QStringLiteral("Jan 26"));
    EXPECT_EQ(f.months.back().label, QStringLiteral("Dez 26"));
    // December holds 1200.5 + 34 = 1234.5 with two sold against one unsold, so 2 of 3 gives 66.667
    // %. November, index 10, holds the 10.
    EXPECT_DOUBLE_EQ(f.months.back().revenue, 1234.5);
    EXPECT_EQ(f.months.back().sold, 2);
    EXPECT_EQ(f.months.back().unsold, 1);
    EXPECT_NEAR(f.months.back().rate(), 66.667, 0.001);
    EXPECT_DOUBLE_EQ(f.months[10].revenue, 10.0);
    // The same sum as the page shows it, with a point between thousands and a decimal comma.
    EXPECT_EQ(GermanFigures::money(f.months.back().revenue, QStringLiteral("EUR")), QStringLiteral("1.234,50 EUR"));
}

// Weeks are ISO weeks on calendar dates: the days around the year ends and the nights the
// clocks change fall into the week their date belongs to.
TEST_F(SalesOverviewTest, WeeksFollowIsoWeeksAcrossYearEndsAndSummerTime)
{
    struct Case {
        const char *ende;
        const char *week;
    };
    // Each end time sits on an edge: the seconds around a Monday, the days around New Year and the
    // two nights the clocks change. The bar each one must land in is given beside it.
    const Case cases[] = {
        {"2024-12-29 23:59:59", "KW 52/24"},
        {"2024-12-30 00:00:00", "KW 1/25"}, // Monday of week 1 of 2025, still in December
        {"2025-12-28 12:00:00", "KW 52/25"},
        {"2025-12-29 12:00:00", "KW 1/26"},
        {"2026-03-29 01:59:00", "KW 13/26"}, // the night the clocks go forward
        {"2026-03-29 03:00:00", "KW 13/26"},
        {"2026-03-30 00:30:00", "KW 14/26"},
        {"2026-10-25 02:30:00", "KW 43/26"}, // the hour that happens twice
        {"2026-10-26 00:00:00", "KW 44/26"},
        {"2026-12-31 18:00:00", "KW 53/26"}, // 2026 has 53 weeks
        {"2027-01-03 23:00:00", "KW 53/26"},
        {"2027-01-04 00:00:00", "KW 1/27"},
    };
    for (const Case &c : cases)
        add(ListKinds::Sold, QString::fromLatin1(c.ende), 10.0);

    // With Period::All the range starts on the earliest ending, 2024-12-29, not on the Monday of
    // its week.
    const SalesOverview::Figures f = figures(Period::All, QDate(2027, 1, 10));
    EXPECT_EQ(f.from, QDate(2024, 12, 29));
    for (const Case &c : cases) {
        // Several cases share a week, so the expected count is the number of cases with the same
        // label, for example 2 for KW 13/26 and 2 for KW 53/26.
        int expected = 0;
        for (const Case &other : cases)
            expected += QString::fromLatin1(other.week) == QString::fromLatin1(c.week) ? 1 : 0;
        const SalesOverview::Bucket *week = bucket(f.weeks, QString::fromLatin1(c.week));
        ASSERT_NE(week, nullptr) << c.week;
        EXPECT_EQ(week->sold, expected) << c.ende;
        // Every bar starts on a Monday, even the first, whose range begins on a Sunday.
        EXPECT_EQ(week->start.dayOfWeek(), 1) << c.week;
    }
    int sold = 0;
    // The bars lie exactly seven days apart, so weeks with no ending still appear as empty bars.
    // The bars sum to the number of cases, so no ending is lost or counted twice.
    for (size_t i = 0; i < f.weeks.size(); ++i) {
        sold += f.weeks[i].sold;
        if (i > 0) {
            EXPECT_EQ(f.weeks[i - 1].start.daysTo(f.weeks[i].start), 7) << f.weeks[i].label.toStdString();
        }
    }
    EXPECT_EQ(sold, static_cast<int>(std::size(cases)));
}

TEST_F(SalesOverviewTest, ThePeriodDecidesWhichEndingsCountAndWhichBarsThereAre)
{
    // The endings sit on both sides of each period's first moment, so each longer period takes in
    // one or two more of them.
    add(ListKinds::Sold, QStringLiteral("2026-11-16 00:00:00"), 1.0); // Monday three weeks back
    add(ListKinds::Sold, QStringLiteral("2026-11-15 23:59:59"), 2.0);
    add(ListKinds::Sold, QStringLiteral("2026-10-01 08:00:00"), 4.0);
    add(ListKinds::Unsold, QStringLiteral("2026-09-30 08:00:00"), 0.0);
    add(ListKinds::Sold, QStringLiteral("2025-12-31 08:00:00"), 8.0);
    add(ListKinds::Sold, QStringLiteral("2023-05-05 08:00:00"), 16.0);

    struct Case {
        Period period;
        QDate from;
        size_t weeks;
        size_t months;
        double revenue;
        int unsold;
    };
    // From Today, Sunday 2026-12-13, each period starts as follows. Four weeks start on the Monday
    // of week 47. Three months start on October 1st, in week 40, which gives weeks 40 to 50,
    // eleven in all. Twelve months start on January 1st, in week 1, which gives 50 weeks. All
    // starts on the earliest ending in May 2023, which gives 8 + 12 + 12 + 12 = 44 months. Revenue
    // grows from 1 to 1 + 2 + 4 = 7 and then, with 8 and 16 added, to 31. The unsold ending of
    // September 30th counts from twelve months on.
    const Case cases[] = {
        {Period::FourWeeks, QDate(2026, 11, 16), 4, 2, 1.0, 0},
        {Period::ThreeMonths, QDate(2026, 10, 1), 11, 3, 7.0, 0},
        {Period::TwelveMonths, QDate(2026, 1, 1), 50, 12, 7.0, 1},
        {Period::All, QDate(2023, 5, 5), 189, 44, 31.0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(SalesOverview::periodName(c.period).toStdString());
        const SalesOverview::Figures f = figures(c.period, Today);
        EXPECT_EQ(f.from, c.from);
        EXPECT_EQ(f.weeks.size(), c.weeks);
        EXPECT_EQ(f.months.size(), c.months);
        EXPECT_DOUBLE_EQ(f.revenue, c.revenue);
        EXPECT_EQ(f.unsold, c.unsold);
        // Whatever the period, the last week bar is the week of today.
        EXPECT_EQ(f.weeks.back().label, QStringLiteral("KW 50/26"));
    }
}

TEST_F(SalesOverviewTest, AnAccountWithoutSalesHasEmptyBarsAndSaysSo)
{
    // The seller has only an unsold listing; the sale belongs to the neighbour and must not show
    // up on the seller's page.
    add(ListKinds::Unsold, QStringLiteral("2026-12-01 10:00:00"), 0.0, 20.0);
    add(ListKinds::Sold, QStringLiteral("2026-12-01 10:00:00"), 20.0, 0.0, 0, otherID);
    const SalesOverview::Figures f = figures(Period::TwelveMonths, Today);
    EXPECT_FALSE(f.hasSales);
    EXPECT_EQ(f.sold, 0);
    EXPECT_EQ(f.unsold, 1);
    // With no sale, the average and the rate both give 0.
    EXPECT_DOUBLE_EQ(f.average(), 0.0);
    EXPECT_DOUBLE_EQ(f.rate(), 0.0);
    EXPECT_TRUE(f.topCategories.empty());
    // The twelve month bars are still there, each at zero.
    EXPECT_EQ(f.months.size(), 12u);
    for (const SalesOverview::Bucket &month : f.months)
        EXPECT_DOUBLE_EQ(month.revenue, 0.0);
    EXPECT_TRUE(SalesOverview::emptyText().contains(QStringLiteral("keine verkauften Artikel")));

    // A database with no listings at all still reports no sales, even for the All period, whose
    // start comes from the earliest ending.
    TempProgramDir emptyDir;
    Database empty(emptyDir.path());
    empty.open();
    SalesDays none(empty, 1);
    EXPECT_FALSE(SalesOverview(none, 11).figures(Period::All, Today).hasSales);
}

TEST_F(SalesOverviewTest, TopCategoriesAreTheTenWithTheMostRevenueWithTheirNamesAndAverages)
{
    // Category c gets c % 3 + 1 sales of c * 10 each, ending on December 1st to 3rd. Category 11
    // gets 3 x 110 = 330, category 10 gets 2 x 100 = 200 and category 12 only 1 x 120 = 120, so
    // the order follows revenue, not id.
    for (int c = 1; c <= 12; ++c) {
        addCategory(QString::number(c), QStringLiteral("Kategorie-Name %1").arg(c));
        for (int n = 0; n < c % 3 + 1; ++n)
            add(ListKinds::Sold, QStringLiteral("2026-12-0%1 10:00:00").arg(n + 1), c * 10.0, 0.0, c);
    }
    // A sale in category 777, which has no name row, earns the most; its name is built from the id
    // as "Kategorie 777".
    add(ListKinds::Sold, QStringLiteral("2026-12-05 10:00:00"), 5000.0, 0.0, 777);
    // An unsold listing with a large fixed price in category 1 adds nothing to any category's
    // revenue.
    add(ListKinds::Unsold, QStringLiteral("2026-12-05 10:00:00"), 0.0, 9000.0, 1);

    const SalesOverview::Figures f = figures(Period::FourWeeks, Today);
    // Thirteen categories have sales; only ten are kept.
    ASSERT_EQ(f.topCategories.size(), 10u);
    EXPECT_EQ(f.topCategories[0].name, QStringLiteral("Kategorie 777"));
    EXPECT_EQ(f.topCategories[1].name, QStringLiteral("Kategorie-Name 11")); // 3 x 110
    EXPECT_DOUBLE_EQ(f.topCategories[1].revenue, 330.0);
    EXPECT_EQ(f.topCategories[1].sold, 3);
    EXPECT_DOUBLE_EQ(f.topCategories[1].average(), 110.0);
    for (size_t i = 1; i < f.topCategories.size(); ++i)
        EXPECT_GE(f.topCategories[i - 1].revenue, f.topCategories[i].revenue);
}

TEST_F(SalesOverviewTest, RunningAuctionsCountByTheDayTheyEndAndSumTheirBids)
{
    // Today is a Sunday: this week ends today.
    const QDate sunday(2026, 12, 13);
    // Running listings count whatever the period. The neighbour's is left out, so the total is 3.
    add(ListKinds::Running, QStringLiteral("2026-12-13 23:00:00"), 15.0);
    add(ListKinds::Running, QStringLiteral("2026-12-14 01:00:00"), 0.0, 40.0);
    add(ListKinds::Running, QStringLiteral("2026-12-20 01:00:00"), 5.25);
    add(ListKinds::Running, QStringLiteral("2026-12-20 01:00:00"), 7.0, 0.0, 0, otherID);
    SalesOverview::Running r = figures(Period::All, sunday).running;
    // The week runs to Sunday and includes today, so on a Sunday the 23:00 ending counts both
    // today and this week. Monday's ending counts as tomorrow, and next Sunday's counts only in
    // the total.
    EXPECT_EQ(r.total, 3);
    EXPECT_EQ(r.endingToday, 1);
    EXPECT_EQ(r.endingTomorrow, 1);
    EXPECT_EQ(r.endingThisWeek, 1);
    // At three bids per positive bid, 15 and 5.25 give 6 bids, while the fixed-price listing has
    // none. The bid total is 15 + 5.25 = 20.25, with the fixed price of 40 left out.
    EXPECT_EQ(r.bids, 6);
    EXPECT_DOUBLE_EQ(r.bidTotal, 20.25);

    // On Tuesday 2026-12-08 the week runs to Sunday the 13th. So the 23:00 ending counts as this
    // week but not as today, and the Monday one falls in the next week.
    r = figures(Period::All, QDate(2026, 12, 8)).running;
    EXPECT_EQ(r.endingToday, 0);
    EXPECT_EQ(r.endingThisWeek, 1);
}

TEST(GermanFiguresTest, AmountsAreGroupedWithPointsAndHaveADecimalComma)
{
    struct Case {
        double amount;
        const char *text;
    };
    // Amounts round to cents, so -0.001 becomes 0,00 with no minus sign, and 999.995 rounds up
    // into the thousands and gains a grouping point. Percentages keep one decimal and a space
    // before the sign.
    const Case cases[] = {
        {0.0, "0,00 EUR"},
        {-0.001, "0,00 EUR"},
        {0.5, "0,50 EUR"},
        {999.995, "1.000,00 EUR"},
        {1234.5, "1.234,50 EUR"},
        {1234567.891, "1.234.567,89 EUR"},
        {-1234.5, "-1.234,50 EUR"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GermanFigures::money(c.amount, QStringLiteral("EUR")), QString::fromUtf8(c.text)) << c.amount;
    EXPECT_EQ(GermanFigures::count(1234567), QStringLiteral("1.234.567"));
    EXPECT_EQ(GermanFigures::count(999), QStringLiteral("999"));
    EXPECT_EQ(GermanFigures::percent(42.857), QStringLiteral("42,9 %"));
    EXPECT_EQ(GermanFigures::percent(100.0), QStringLiteral("100,0 %"));
}

} // namespace
