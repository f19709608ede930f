#pragma once

#include <QString>

// Figures as the German texts of the windows show them, written out here rather than by
// the process locale: thousands grouped with ".", decimal comma.
namespace GermanFigures {

// 1234.5 -> "1.234,50 EUR"; rounded to cents, -0 reads as "0,00".
QString money(double amount, const QString &symbol);
// 1234.5 -> "1.234,50".
QString amount(double amount);
// 12345 -> "12.345".
QString count(qint64 count);
// 42.857 -> "42,9 %".
QString percent(double value);

} // namespace GermanFigures
