/*
 * Turns the text of imported fields into clean text, digit strings, whole numbers and prices,
 * without keeping any state between calls. price first tries the plain form of digits with at most
 * one decimal separator. It then tries a stricter reading that drops signs, blanks and currency
 * and accepts the other mark only as a thousands separator. Anything that would have to be read
 * differently than written yields none.
 */
#include "csvimport/CsvValues.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace CsvValues {

namespace {

bool isDigit(QChar ch)
{
    return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
}

bool isDecimalMark(QChar ch)
{
    return ch == QLatin1Char(',') || ch == QLatin1Char('.');
}

// The integer part without its thousands separators: "1.234" -> "1234"; none when the
// separators do not stand between groups of three digits.
std::optional<QString> withoutGrouping(const QString &whole, QChar grouping)
{
    // Worked example: "12.345.678" splits into "12", "345", "678" and joins to "12345678". ".234"
    // fails on the empty first group, "1234.567" on the four-digit first group and "12.50" on the
    // two-digit group "50".
    if (!whole.contains(grouping))
        return whole;
    const QStringList groups = whole.split(grouping);
    if (groups.first().isEmpty() || groups.first().size() > 3)
        return std::nullopt;
    for (qsizetype i = 1; i < groups.size(); ++i) {
        if (groups.at(i).size() != 3)
            return std::nullopt;
    }
    return groups.join(QString());
}

} // namespace

QString CleanText(const QString &text)
{
    QString cleaned = text;
    // Only the lower-case form is removed, so "%0D%0A" stays.
    cleaned.remove(QStringLiteral("%0d%0a"), Qt::CaseSensitive);
    return cleaned;
}

QString FilterDigits(const QString &text, bool withSeparator, const QString &separator)
{
    const bool keepSeparator = withSeparator && separator.size() == 1;
    QString digits;
    digits.reserve(text.size());
    for (const QChar ch : text) {
        if (isDigit(ch) || (keepSeparator && ch == separator.at(0)))
            digits.append(ch);
    }
    return digits;
}

std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    // Only digits survive, so "-5" becomes 5 and "12 Stück" becomes 12. With no digits, or with
    // more digits than an int holds, toInt fails and the result is none.
    const int value = FilterDigits(text, false, QString()).toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<double> price(const QString &text, const QString &decimalSeparator)
{
    // When the separator is not exactly one character, decimal stays null and only pure digits fit
    // the fast path below.
    const QChar decimal = decimalSeparator.size() == 1 ? decimalSeparator.at(0) : QChar();
    // The common form first: digits with at most one decimal separator and nothing else.
    qsizetype separators = 0;
    if (!text.isEmpty()
        && std::all_of(text.cbegin(), text.cend(),
            [&](QChar ch) {
                // The count is a side effect of the predicate; all_of stops at the first foreign
                // character, but then the condition fails anyway. Example: "12,5" with "," counts
                // 1 and reads 12.5. A lone "," is excluded by the last test and falls through to
                // none.
                separators += ch == decimal ? 1 : 0;
                return isDigit(ch) || ch == decimal;
            })
        && separators <= 1 && text != decimal) {
        QString number = text;
        number.replace(decimal, QLatin1Char('.'));
        bool ok = false;
        const double value = number.toDouble(&ok);
        if (ok && std::isfinite(value))
            return value;
    }
    // Digits, the decimal separator and the marks that could be one; signs, blanks and
    // currency go.
    QString kept;
    QChar grouping;
    for (const QChar ch : text) {
        if (isDigit(ch) || ch == decimal) {
            kept.append(ch);
        } else if (isDecimalMark(ch)) {
            // Both ',' and '.' can become a grouping candidate only when decimal is null; mixing
            // them is rejected.
            if (!grouping.isNull() && grouping != ch)
                return std::nullopt;
            grouping = ch;
            kept.append(ch);
        }
    }
    if (!std::any_of(kept.cbegin(), kept.cend(), isDigit))
        return std::nullopt;
    // Worked example: "1.234,50 EUR" with "," keeps "1.234,50" with grouping '.', splits into
    // "1.234" and "50", ungroups to "1234" and reads 1234.5.
    const QStringList parts = decimal.isNull() ? QStringList{kept} : kept.split(decimal);
    // Two decimal separators, or a grouping mark after the decimal one ("1.5,000" with "."), give
    // none.
    if (parts.size() > 2 || (parts.size() == 2 && !grouping.isNull() && parts.at(1).contains(grouping)))
        return std::nullopt;
    const std::optional<QString> whole
        = grouping.isNull() ? std::optional<QString>(parts.at(0)) : withoutGrouping(parts.at(0), grouping);
    if (!whole)
        return std::nullopt;
    const QString number = parts.size() == 2 ? *whole + QLatin1Char('.') + parts.at(1) : *whole;
    bool ok = false;
    const double value = number.toDouble(&ok);
    // A result that is not finite is none as well.
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

QString otherDecimalSeparator(const QString &decimalSeparator)
{
    if (decimalSeparator == QLatin1String(","))
        return QStringLiteral(".");
    if (decimalSeparator == QLatin1String("."))
        return QStringLiteral(",");
    return QString();
}

} // namespace CsvValues
