/*
 * Computes what a listing will cost at its auction house. calculate turns away typ-1 houses and
 * aukid 0, then reads the house's extra-price list and insertion-fee bands and works out three
 * partial fees from them. A partial fee that cannot be determined counts as 0 and adds its message
 * to problems, while the other fees still stand. A DatabaseError while reading the tables instead
 * yields a result marked failed, with all fees 0. linesOf formats any result into the summary's
 * four lines.
 */
#include "listing/FeeCalculator.h"

#include "core/AmountText.h"
#include "store/DatabaseError.h"

#include <utility>

const QString FeeCalculator::PicturesUnknown = QStringLiteral("Die Kosten für die Bilder konnten nicht ermittelt werden");
const QString FeeCalculator::ExtrasUnknown = QStringLiteral("Die Kosten für die Zusätze konnten nicht ermittelt werden");
const QString FeeCalculator::InsertionFeeUnknown =
    QStringLiteral("Die Einstellkosten für den Startpreis kontte nicht ermittelt werden");
const QString FeeCalculator::CalculationFailed = QStringLiteral("Preisberechnung fehlerhaft!");

namespace {

// Adds the price at a position of the list (the position names the extra) when chosen.
bool addPrice(const std::vector<FeeTables::ExtraPrice> &prices, size_t position, bool chosen, double *sum)
{
    // An extra that is not chosen costs nothing and cannot fail, even when the list lacks its
    // position.
    if (!chosen)
        return true;
    double price = 0;
    // A chosen extra fails when the list has no such position or its price text is no amount; the
    // sum is then left as it was.
    if (position >= prices.size() || !AmountText::parse(prices[position].preis, &price))
        return false;
    *sum += price;
    return true;
}

QString feeLine(double amount, const QString &moneySymbol)
{
    return QStringLiteral("+ ") + AmountText::of(amount) + QLatin1Char(' ') + moneySymbol;
}

} // namespace

FeeCalculator::FeeCalculator(FeeTables &tables) : m_tables(tables) {}

std::optional<FeeCalculator::Result> FeeCalculator::calculate(int auctionHouseTyp, int aukid, const Input &input)
{
    if (!feesApply(auctionHouseTyp) || aukid == 0)
        return std::nullopt;
    try {
        return calculateFrom(aukid, input);
    } catch (const DatabaseError &) {
        Result failed;
        failed.failed = true;
        return failed;
    }
}

FeeCalculator::Result FeeCalculator::calculateFrom(int aukid, const Input &input)
{
    // Both tables are read before any fee is computed, so a read error reaches calculate before
    // any partial result exists.
    const std::vector<FeeTables::ExtraPrice> prices = m_tables.extraPrices(aukid);
    const std::vector<FeeTables::FeeBand> bands = m_tables.insertionFeeBands(aukid);
    Result result;
    bool ok = true;
    // The same ok flag serves each partial fee, and each of the three calls sets it before the
    // check after it.
    result.pictureFee = pictureFee(prices, input, &ok);
    if (!ok)
        result.problems.append(PicturesUnknown);
    result.extrasFee = extrasFee(prices, input, &ok);
    if (!ok)
        result.problems.append(ExtrasUnknown);
    result.insertionFee = insertionFee(bands, input.startPrice, &ok);
    if (!ok)
        result.problems.append(InsertionFeeUnknown);
    return result;
}

double FeeCalculator::pictureFee(const std::vector<FeeTables::ExtraPrice> &prices, const Input &input, bool *ok)
{
    double fee = 0;
    *ok = addPrice(prices, 3, input.secondPicture, &fee) && addPrice(prices, 4, input.thirdPicture, &fee);
    return *ok ? fee : 0;
}

double FeeCalculator::extrasFee(const std::vector<FeeTables::ExtraPrice> &prices, const Input &input, bool *ok)
{
    // Price-list positions: bold 0, highlight 1, top category 2, gallery 5, front page 6. The
    // order of this array only decides which failure is met first.
    const std::pair<size_t, bool> chosen[] = {
        {0, input.bold}, {2, input.topCategory}, {1, input.highlight}, {5, input.gallery}, {6, input.frontPage},
    };
    double fee = 0;
    for (const auto &[position, isChosen] : chosen) {
        // One unreadable chosen extra makes the whole extras fee 0, not only its own part.
        if (!addPrice(prices, position, isChosen, &fee)) {
            *ok = false;
            return 0;
        }
    }
    *ok = true;
    return fee;
}

double FeeCalculator::insertionFee(const std::vector<FeeTables::FeeBand> &bands, double startPrice, bool *ok)
{
    *ok = false;
    for (const FeeTables::FeeBand &band : bands) {
        double min = 0;
        double max = 0;
        // An unreadable band bound ends the search with ok false, even when a later band would
        // match.
        if (!AmountText::parse(band.min_val, &min) || !AmountText::parse(band.max_val, &max))
            return 0;
        // The band holding the price, or the first band lying wholly above it.
        const bool matches = (min <= startPrice && max >= startPrice) || (min > startPrice && max > startPrice);
        if (!matches)
            continue;
        double fee = 0;
        *ok = AmountText::parse(band.fee, &fee);
        return *ok ? fee : 0;
    }
    return 0;
}

FeeCalculator::Lines FeeCalculator::linesOf(const Result &result, const QString &moneySymbol)
{
    // The total is result.total(), the sum of the three parts, so parts that count as 0 count as 0
    // in the total too.
    return {feeLine(result.insertionFee, moneySymbol), feeLine(result.pictureFee, moneySymbol),
        feeLine(result.extrasFee, moneySymbol),
        QStringLiteral("Gesammt: ") + AmountText::of(result.total()) + QLatin1Char(' ') + moneySymbol};
}
