#pragma once

#include <QString>
#include <optional>

// The conversions of the import: text clean-up and the digits of numbers and prices.
namespace CsvValues {

// Removes every "%0d%0a"; nothing else changes (the reader has already decoded the quotes).
QString CleanText(const QString &text);
// Keeps the digits 0 to 9 and, when withSeparator is set, every character equal to the
// one-character separator text (a longer text matches nothing).
QString FilterDigits(const QString &text, bool withSeparator, const QString &separator);
// The digits of the text as a whole number; none when there are none or too many.
std::optional<int> wholeNumber(const QString &text);
// A price written with the given decimal separator: "1.234,50" or "12,5 EUR" with ",",
// "1,234.50" or "12.50" with ".". The other separator is accepted only between groups of
// three digits before the decimal separator; any other form ("12.50" with ",") is none,
// never a number read differently. None also when it holds no digits.
std::optional<double> price(const QString &text, const QString &decimalSeparator);
// The separator a price that does not fit is probably written with: "." for "," and the
// other way round; empty for any other separator.
QString otherDecimalSeparator(const QString &decimalSeparator);

} // namespace CsvValues
