/*
 * Writes figures in German form. amount, money and percent pass through fixed, which rounds to
 * whole hundredths or tenths and groups the digits with grouped. count groups an integer directly.
 * The minus sign is always added apart from the digits.
 */
#include "listing/GermanFigures.h"

#include <cmath>

namespace GermanFigures {

namespace {

QString grouped(qint64 whole)
{
    // The sign is dropped and each caller adds its own. Dots are inserted from the right: 1234567
    // gives "1.234.567".
    QString digits = QString::number(whole < 0 ? -whole : whole);
    for (int at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char('.'));
    return digits;
}

// The value in units of 10^-decimals, rounded half away from zero.
QString fixed(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // llround rounds half away from zero, and -0.004 gives 0 units, so no minus sign is written.
    const qint64 units = std::llround(value * scale);
    const qint64 whole = units / static_cast<qint64>(scale);
    // 1234.5 with two decimals gives 123450 units: whole 1234, fraction 50, so "1.234,50". For
    // -0.5 the whole part is 0, so the sign comes from units instead.
    const qint64 fraction = (units < 0 ? -units : units) % static_cast<qint64>(scale);
    QString text = (units < 0 ? QStringLiteral("-") : QString()) + grouped(whole);
    if (decimals > 0)
        text += QLatin1Char(',') + QStringLiteral("%1").arg(fraction, decimals, 10, QLatin1Char('0'));
    return text;
}

} // namespace

QString amount(double value)
{
    return fixed(value, 2);
}

QString money(double value, const QString &symbol)
{
    return amount(value) + QLatin1Char(' ') + symbol;
}

QString count(qint64 value)
{
    // grouped drops the sign, so it is put back here.
    return (value < 0 ? QStringLiteral("-") : QString()) + grouped(value);
}

QString percent(double value)
{
    return fixed(value, 1) + QStringLiteral(" %");
}

} // namespace GermanFigures
