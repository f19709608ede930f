/*
 * Checks that OptionPriceLabels::labelsFor turns price rows into one label per kind of extra, in
 * the order of the kinds, and writes each amount German style with the currency it is given.
 */
#include "listing/OptionPriceLabels.h"
#include "tests/support/TempProgramDir.h"

#include <gtest/gtest.h>

TEST(OptionPriceLabels, PricesAreWrittenByKindOfExtra)
{
    TempProgramDir dir;
    const std::vector<FeeTables::ExtraPrice> prices = {
        {1, {}, QStringLiteral("0")},
        {2, {}, QStringLiteral("1,50")},
        {3, {}, QStringLiteral("2")},
        {4, {}, QStringLiteral("0,30")},
        {5, {}, QStringLiteral("0")},
        {6, {}, QStringLiteral("0.75")},
        {7, {}, QStringLiteral("teuer")},
        {9, {}, QStringLiteral("1")},
        {0, {}, QStringLiteral("1")},
        {8, {}, QStringLiteral("1")},
    };
    const std::vector<OptionPriceLabels::Label> labels = OptionPriceLabels::labelsFor(prices, QStringLiteral("EUR"));
    // Ten rows go in but only six labels come out, one for each of the ids 1 to 6; the rows with
    // ids 7, 9, 0 and 8 yield none.
    ASSERT_EQ(labels.size(), 6u);
    // Zero reads as "(kostenlos)". "1,50" and "0.75" both parse, and trailing zeros drop. Here
    // only the amounts below one lack the space before the currency.
    const std::pair<OptionPriceLabels::Extra, const char *> expected[] = {
        {OptionPriceLabels::Bold, "(kostenlos)"},
        {OptionPriceLabels::Highlight, "(1,5 EUR)"},
        {OptionPriceLabels::TopCategory, "(2 EUR)"},
        {OptionPriceLabels::SecondPicture, "(0,3EUR)"},
        {OptionPriceLabels::ThirdPicture, "(kostenlos)"},
        {OptionPriceLabels::Gallery, "(0,75EUR)"},
    };
    for (size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(labels[i].extra, expected[i].first) << i;
        EXPECT_EQ(labels[i].text, QString::fromUtf8(expected[i].second)) << i;
    }
}
