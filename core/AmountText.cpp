#include "core/AmountText.h"

#include <QLocale>

namespace AmountText {

namespace {

constexpr int SignificantDigits = 15;
constexpr int MostDecimals = 10;

// Fixed-point text of a value too large or too small for the general form.
QString fixedText(double amount)
{
    QString text = QString::number(amount, 'f', MostDecimals);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

} // namespace

QString of(double amount)
{
    if (amount == 0) // also -0
        return QStringLiteral("0");
    // QString::number always writes the C form, with a point.
    QString text = QString::number(amount, 'g', SignificantDigits);
    if (text.contains(QLatin1Char('e')))
        text = fixedText(amount);
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

bool parse(const QString &text, double *amount)
{
    QString normalized = text.trimmed();
    normalized.replace(QLatin1Char(','), QLatin1Char('.'));
    if (normalized.isEmpty() || normalized.count(QLatin1Char('.')) > 1)
        return false;
    bool ok = false;
    const double parsed = QLocale::c().toDouble(normalized, &ok);
    if (ok && amount)
        *amount = parsed;
    return ok;
}

} // namespace AmountText
