#include "listing/OptionPriceLabels.h"

#include "core/AmountText.h"

const QString OptionPriceLabels::FirstPictureText = QStringLiteral("kostenlos");

std::vector<OptionPriceLabels::Label> OptionPriceLabels::labelsFor(
    const std::vector<FeeTables::ExtraPrice> &prices, const QString &moneySymbol)
{
    std::vector<Label> labels;
    for (const FeeTables::ExtraPrice &row : prices) {
        double price = 0;
        if (row.id < Bold || row.id > FrontPage || !AmountText::parse(row.preis, &price))
            continue;
        // The extras of the first page keep a blank before the symbol; the pictures,
        // gallery and front page do not.
        const QString gap = row.id <= TopCategory ? QStringLiteral(" ") : QString();
        const QString text = price == 0
            ? QStringLiteral("(kostenlos)")
            : QLatin1Char('(') + AmountText::of(price) + gap + moneySymbol + QLatin1Char(')');
        labels.push_back({static_cast<Extra>(row.id), text});
    }
    return labels;
}
