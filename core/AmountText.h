#pragma once

#include <QString>

// The one text form of an amount wherever it leaves the program or comes back: on the
// wire, in the database, in files, and in the German texts the windows show. Always the
// decimal comma and no thousands separator, whatever the process's locale is.
namespace AmountText {

// Shortest text of the amount with at most 15 significant digits: 12.5 -> "12,5",
// 1234.5 -> "1234,5", 0.1 + 0.2 -> "0,3", -3.456 -> "-3,456", 0 -> "0". Never an exponent.
QString of(double amount);
// Reads "12,5" and "12.5" alike. No grouping: a second separator makes the text no number.
// False (amount untouched) when the text is not a number.
bool parse(const QString &text, double *amount);

} // namespace AmountText
