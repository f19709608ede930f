/*
 * Checks ListRowFormatter's static text helpers, its sub-item layout for each list kind, and
 * ListPaging's page arithmetic. oneRow builds a single FieldRows row with fixed filler values
 * around the ones a case sets. A fixed now makes remaining times predictable, for example 1d 1h 1m
 * 1s for the end stamp used in the layout test.
 */
#include "ui/main/ListRowFormatter.h"
#include "core/AppError.h"
#include "store/ListKinds.h"
#include "store/Listings.h"
#include "store/TextHelpers.h"
#include "tests/support/TempProgramDir.h"
#include "ui/main/ListPaging.h"

#include <gtest/gtest.h>

namespace {

FieldRows oneRow(const QVariant &titel, const QVariant &startpreis, const QVariant &sofortkaufpreis,
    const QVariant &gebotspreis, const QVariant &pic1, const QVariant &status, const QVariant &auktionstyp,
    const QVariant &ende)
{
    // The twelve values below are appended in the field order the formatter reads. Row index 0 is
    // the only row, and every test passes that index.
    FieldRows rows(Listings::FieldCount);
    // 42 comes out as the last sub-item, and 2 as the first sub-item. 5 shows in the sold list
    // only, and 14 shows as 14 Tage in the transfer list and the article master.
    for (const QVariant &v : {QVariant(qlonglong(42)), titel, startpreis, gebotspreis, QVariant(qlonglong(2)),
             sofortkaufpreis, pic1, status, auktionstyp, ende, QVariant(qlonglong(5)), QVariant(qlonglong(14))})
        rows.append(v);
    return rows;
}

// The currency text follows each shown amount, as in 12,50 EUR.
const QString Euro = QStringLiteral("EUR");

class ListRowFormatterTest : public ::testing::Test {
protected:
    TempProgramDir dir;
};

} // namespace

TEST_F(ListRowFormatterTest, TypeTextsNameUnknownValuesOnlyWhereAsked)
{
    struct Case {
        const char *stored;
        const char *plain;
        const char *withValue;
    };
    // Codes 1 to 4 and 100 map to names. Any other text, even an empty one, gets the error text,
    // and the stored value is added after a colon only when the second argument is true.
    const Case cases[] = {
        {"1", "Höchstgebot", "Höchstgebot"},
        {"2", "Festpreis", "Festpreis"},
        {"3", "Höchstgebot/Festpreis", "Höchstgebot/Festpreis"},
        {"4", "Shop-Artikel", "Shop-Artikel"},
        {"100", "Auktions-Shop-Artikel", "Auktions-Shop-Artikel"},
        {"7", "ERROR bei der Bestimmung", "ERROR bei der Bestimmung: 7"},
        {"", "ERROR bei der Bestimmung", "ERROR bei der Bestimmung: "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(ListRowFormatter::typeText(QString::fromUtf8(c.stored), false), QString::fromUtf8(c.plain));
        EXPECT_EQ(ListRowFormatter::typeText(QString::fromUtf8(c.stored), true), QString::fromUtf8(c.withValue));
    }
}

TEST_F(ListRowFormatterTest, ZeroOrMissingAmountsMeanNoBuyNowPriceAndNoBid)
{
    struct Case {
        const char *amount;
        const char *buyNow;
        const char *bid;
    };
    // Any amount that reads as zero means none, whether it is written with a comma, with a point
    // or left empty. Other amounts are rounded to two places with a decimal comma, so 1234.567
    // becomes 1234,57.
    const Case cases[] = {
        {"0", "N/A", "kein Gebot"},
        {"", "N/A", "kein Gebot"},
        {"0,0", "N/A", "kein Gebot"},
        {"0.0000", "N/A", "kein Gebot"},
        {"12,5", "12,50 EUR", "12,50 EUR"},
        {"1234.567", "1234,57 EUR", "1234,57 EUR"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(ListRowFormatter::buyNowText(QString::fromUtf8(c.amount), Euro), QString::fromUtf8(c.buyNow));
        EXPECT_EQ(ListRowFormatter::highestBidText(QString::fromUtf8(c.amount), Euro), QString::fromUtf8(c.bid));
    }
    // Text that is no number throws AppError instead of showing N/A.
    EXPECT_THROW(ListRowFormatter::buyNowText(QStringLiteral("zwölf"), Euro), AppError);
}

TEST_F(ListRowFormatterTest, EndsAreShownTheGermanWayWhateverFormTheyAreStoredIn)
{
    // ISO stamps become dd.MM.yyyy HH:mm:ss, and a date alone gets midnight. A German stamp passes
    // through unchanged, and empty stays empty.
    EXPECT_EQ(ListRowFormatter::endText(QStringLiteral("2010-01-05 14:03:07")), QStringLiteral("05.01.2010 14:03:07"));
    EXPECT_EQ(ListRowFormatter::endText(QStringLiteral("2010-01-05")), QStringLiteral("05.01.2010 00:00:00"));
    EXPECT_EQ(ListRowFormatter::endText(QStringLiteral("05.01.2010 14:03:07")), QStringLiteral("05.01.2010 14:03:07"));
    EXPECT_EQ(ListRowFormatter::endText(QString()), QString());
}

TEST_F(ListRowFormatterTest, IconsFollowPictureAndUncheckedStatus)
{
    struct Case {
        const char *pic1;
        const char *status;
        bool statusCounts;
        int icon;
    };
    // In these cases abc counts as a picture name even without an extension, while ab and 0 do
    // not. Status 3 replaces the picture icon with the unchecked icon only when statusCounts is
    // true.
    const Case cases[] = {
        {"abc.jpg", "0", true, ListRowTexts::PictureIcon},
        {"abc", "0", false, ListRowTexts::PictureIcon},
        {"ab", "0", true, ListRowTexts::NoIcon},
        {"0", "0", true, ListRowTexts::NoIcon},
        {"abc.jpg", "3", true, ListRowTexts::UncheckedIcon},
        {"", "3", true, ListRowTexts::UncheckedIcon},
        {"abc.jpg", "3", false, ListRowTexts::PictureIcon},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.pic1) + "/" + c.status);
        EXPECT_EQ(ListRowFormatter::icon(QString::fromUtf8(c.pic1), QString::fromUtf8(c.status), c.statusCounts), c.icon);
    }
    // A status that is no number throws when statusCounts is true.
    EXPECT_THROW(ListRowFormatter::icon(QStringLiteral("abc.jpg"), QStringLiteral("x"), true), AppError);
}

TEST_F(ListRowFormatterTest, EachListLaysOutItsSubItemsWithTheIdLast)
{
    // From 2010-01-04 13:02:06 to the end 2010-01-05 14:03:07 is 1 day, 1 h, 1 m and 1 s.
    const QDateTime now(QDate(2010, 1, 4), QTime(13, 2, 6));
    const ListRowFormatter formatter(Euro, now);
    const FieldRows rows = oneRow(QStringLiteral("Uhr"), 12.5, 0.0, 20.0, QStringLiteral("pic.jpg"), qlonglong(0),
        qlonglong(3), QStringLiteral("2010-01-05 14:03:07"));

    // A running row shows the end the German way, the remaining time, the raw stored end and then
    // the id.
    const ListRowTexts running = formatter.pageRow(ListKinds::Running, rows, 0);
    EXPECT_EQ(running.caption, QStringLiteral("Uhr"));
    EXPECT_EQ(running.subItems,
        QStringList({"2", "Höchstgebot/Festpreis", "12,50 EUR", "N/A", "05.01.2010 14:03:07", "1d 1h 1m 1s ",
            "2010-01-05 14:03:07", "42"}));
    EXPECT_EQ(running.icon, ListRowTexts::PictureIcon);

    // The sold layout adds 5 and the bid 20,00 EUR after the start price.
    EXPECT_EQ(formatter.pageRow(ListKinds::Sold, rows, 0).subItems,
        QStringList({"2", "Höchstgebot/Festpreis", "12,50 EUR", "5", "20,00 EUR", "N/A", "05.01.2010 14:03:07",
            "1d 1h 1m 1s ", "2010-01-05 14:03:07", "42"}));
    EXPECT_EQ(formatter.pageRow(ListKinds::Unsold, rows, 0).subItems,
        QStringList({"2", "Höchstgebot/Festpreis", "12,50 EUR", "N/A", "05.01.2010 14:03:07", "1d 1h 1m 1s ",
            "2010-01-05 14:03:07", "42"}));
    // The transfer list and the article master show the duration 14 Tage where the other lists
    // show end columns.
    for (int kind : {ListKinds::TransferList, ListKinds::ArticleMaster}) {
        EXPECT_EQ(formatter.pageRow(kind, rows, 0).subItems,
            QStringList({"2", "Höchstgebot/Festpreis", "12,50 EUR", "N/A", "14 Tage", "42"}));
    }
    for (int kind = 0; kind < ListKinds::Count; ++kind) {
        SCOPED_TRACE(kind);
        // Every list's column count is its sub-items plus one for the caption.
        EXPECT_EQ(formatter.pageRow(kind, rows, 0).subItems.size() + 1, ListRowFormatter::columnCount(kind));
    }
}

TEST_F(ListRowFormatterTest, ARefreshedRowNamesAnUnknownTypeAndShowsTheUncheckedIcon)
{
    const FieldRows rows = oneRow(QStringLiteral("Uhr"), 1.0, 0.0, 0.0, QStringLiteral("pic.jpg"), qlonglong(3),
        qlonglong(9), QVariant());
    const ListRowTexts paged = ListRowFormatter(Euro).pageRow(ListKinds::TransferList, rows, 0);
    // Type 9 is unknown. The refreshed row names it after the error text, where the paged row does
    // not, and status 3 gives the unchecked icon.
    const ListRowTexts refreshed = ListRowFormatter(Euro).refreshedRow(ListKinds::TransferList, rows, 0);
    EXPECT_EQ(paged.subItems.at(1), QStringLiteral("ERROR bei der Bestimmung"));
    EXPECT_EQ(refreshed.subItems.at(1), QStringLiteral("ERROR bei der Bestimmung: 9"));
    EXPECT_EQ(refreshed.icon, ListRowTexts::UncheckedIcon);
}

TEST(ListPaging, PagesHoldTwoHundredRows)
{
    struct Case {
        int rows;
        int maxPage;
        std::vector<int> rowsPerPage;
    };
    // A page holds 200 rows and maxPage is rows / 200. So 200 rows already make an empty page 1,
    // and 450 rows make pages of 200, 200 and 50.
    const Case cases[] = {
        {0, 0, {0}},
        {199, 0, {199}},
        {200, 1, {200, 0}},
        {450, 2, {200, 200, 50}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rows);
        ListPaging paging;
        paging.setShownListKind(ListKinds::Sold);
        paging.setCount(ListKinds::Sold, c.rows);
        EXPECT_EQ(paging.maxPage(ListKinds::Sold), c.maxPage);
        for (size_t page = 0; page < c.rowsPerPage.size(); ++page) {
            // The label reads current/max and starts at 0.
            EXPECT_EQ(paging.pageLabel(ListKinds::Sold), QStringLiteral("%1/%2").arg(page).arg(c.maxPage));
            EXPECT_EQ(paging.endRow(ListKinds::Sold, c.rows) - paging.firstRow(ListKinds::Sold, c.rows),
                c.rowsPerPage[page]);
            // forward moves on while another page remains. It returns false on the last page and
            // stays there, which the currentPage check below confirms.
            EXPECT_EQ(paging.forward(), page + 1 < c.rowsPerPage.size());
        }
        EXPECT_EQ(paging.currentPage(ListKinds::Sold), c.maxPage);
        // back succeeds once for each page above 0 and fails at 0. Paging Sold leaves Running at
        // page 0, so each list keeps its own page.
        for (int page = c.maxPage; page > 0; --page)
            EXPECT_TRUE(paging.back());
        EXPECT_FALSE(paging.back());
        EXPECT_EQ(paging.currentPage(ListKinds::Running), 0);
    }
}

TEST(ListPaging, APageBeyondTheLastStaysUntilPagedBack)
{
    ListPaging paging;
    paging.setShownListKind(ListKinds::TransferList);
    paging.setCount(ListKinds::TransferList, 450);
    paging.forward();
    paging.forward();
    // Shrinking the count from 450 to 150 while on page 2 keeps page 2 over a max of 0, with no
    // rows shown. Forward then refuses, and back goes to page 1.
    paging.setCount(ListKinds::TransferList, 150);
    EXPECT_EQ(paging.pageLabel(ListKinds::TransferList), QStringLiteral("2/0"));
    EXPECT_EQ(paging.endRow(ListKinds::TransferList, 150) - paging.firstRow(ListKinds::TransferList, 150), 0);
    EXPECT_FALSE(paging.forward());
    EXPECT_TRUE(paging.back());
    EXPECT_EQ(paging.pageLabel(ListKinds::TransferList), QStringLiteral("1/0"));
}

TEST_F(ListRowFormatterTest, RemainingTimesMatchTheTextHelpersToTheSecond)
{
    // The 750 ms in now must not shift the result: the formatter has to count seconds as
    // FormatRemainingTime does.
    const QDateTime now(QDate(2024, 3, 30), QTime(22, 15, 40, 750));
    const ListRowFormatter formatter(Euro, now);
    // The offsets cover zero, ends in the past, one second either side of a day boundary, a full
    // day, and thirty days.
    for (qint64 offset : {0LL, 1LL, -1LL, 59LL, 3600LL, 90061LL, 86400LL * 30, 86399LL, -86400LL * 2, 7200LL + 5})
    {
        // The stored stamp drops the milliseconds. The expected text comes from
        // FormatRemainingTime on the German form of the same stamp.
        const QString stored = QDateTime(now.date(), now.time()).addSecs(offset).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        SCOPED_TRACE(stored.toStdString());
        const FieldRows rows = oneRow(QStringLiteral("x"), 1.0, 0.0, 0.0, QString(), qlonglong(0), qlonglong(1), stored);
        // Sub-item 5 of a running row is the remaining time.
        EXPECT_EQ(formatter.pageRow(ListKinds::Running, rows, 0).subItems.at(5),
            TextHelpers::FormatRemainingTime(ListRowFormatter::endText(stored), now));
    }
}
