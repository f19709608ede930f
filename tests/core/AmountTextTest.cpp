/*
 * Checks that AmountText writes amounts with a decimal comma and no digit grouping, and that it
 * reads a comma or a point alike but refuses grouped text. It also checks that an amount written
 * and then read back comes out as itself. The DefaultLocale guard switches the process-wide
 * default locale for one pass of a loop and puts the old one back on leaving scope. So every case
 * runs under each entry of Locales, and later tests see the default as it was.
 */
#include "core/AmountText.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The locales a seller's system may run with; none of them may change an amount's text.
const QLocale Locales[]
    = {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany),
        QLocale(QLocale::French, QLocale::Switzerland), QLocale(QLocale::Arabic, QLocale::Egypt)};

// Scope guard. m_before is default-constructed before the constructor body runs, so it holds the
// default locale in force before setDefault replaces it. The destructor then restores that locale.
class DefaultLocale {
public:
    explicit DefaultLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(m_before); }

private:
    QLocale m_before;
};

} // namespace

TEST(AmountText, TheDecimalCommaWithoutGroupingWhateverTheLocale)
{
    // -0.0 must print as "0" with no sign. 0.1 + 0.2 is 0.30000000000000004 in binary and must
    // still print as "0,3". 1e15 must come out in full digits, not in exponent form.
    const struct {
        double amount;
        const char *text;
    } cases[] = {
        {12.5, "12,5"},
        {1234.5, "1234,5"},
        {1234567.25, "1234567,25"},
        {0, "0"},
        {-0.0, "0"},
        {0.1 + 0.2, "0,3"},
        {19.99 * 3, "59,97"},
        {4.9, "4,9"},
        {12.0, "12"},
        {0.01, "0,01"},
        {-3.456, "-3,456"},
        {0.00001, "0,00001"},
        {1e15, "1000000000000000"},
    };
    // Locales form the outer loop and cases the inner one, so each failure message names both the
    // amount and the locale it ran under.
    for (const QLocale &locale : Locales) {
        // Lives for the whole inner loop and is destroyed at the end of each outer pass, restoring
        // the previous default before the next locale is set.
        const DefaultLocale scope(locale);
        for (const auto &c : cases)
            EXPECT_EQ(AmountText::of(c.amount), QLatin1String(c.text))
                << c.amount << " in " << locale.name().toStdString();
    }
}

TEST(AmountText, ReadsCommaAndPointAlikeAndRefusesGrouping)
{
    // A lone comma or point is the decimal mark, and surrounding spaces are accepted. A text
    // holding both marks ("1.234,50" or "1,234.50") counts as grouping and is refused, as is
    // trailing currency text.
    const struct {
        const char *text;
        bool ok;
        double amount;
    } cases[] = {
        {"12,5", true, 12.5},
        {"12.50", true, 12.5},
        {" 4,9 ", true, 4.9},
        {"-3,456", true, -3.456},
        {"0", true, 0},
        {"1234,5", true, 1234.5},
        {"1.234,50", false, 0},
        {"1,234.50", false, 0},
        {"", false, 0},
        {"abc", false, 0},
        {"12,5 EUR", false, 0},
    };
    for (const QLocale &locale : Locales) {
        const DefaultLocale scope(locale);
        for (const auto &c : cases) {
            // Seeded with NaN, which no accepted case produces, so isnan shows that a refused text
            // left the output untouched.
            double amount = std::numeric_limits<double>::quiet_NaN();
            EXPECT_EQ(AmountText::parse(QLatin1String(c.text), &amount), c.ok) << c.text;
            if (c.ok)
                EXPECT_DOUBLE_EQ(amount, c.amount) << c.text;
            else
                EXPECT_TRUE(std::isnan(amount)) << c.text << ": a refused text leaves the amount alone";
        }
    }
}

TEST(AmountText, AnAmountReadsBackAsItself)
{
    for (const double amount : {12.5, 0.1 + 0.2, 1234.56, -7.25, 99999.99, 0.005}) {
        double back = 0;
        ASSERT_TRUE(AmountText::parse(AmountText::of(amount), &back)) << amount;
        // Written text may round: 0.1 + 0.2 comes back as 0.3, which is 5.5e-17 away and well
        // inside the 1e-9 allowed here.
        EXPECT_NEAR(back, amount, 1e-9) << amount;
    }
}
