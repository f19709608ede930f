#pragma once

#include <QDateTime>
#include <QString>

// The program's date and time forms: always the German way (dd.MM.yyyy and HH:mm:ss),
// whatever the process's locale is. Amounts have theirs in AmountText.
namespace ProcessLocale {

inline constexpr const char *ShortDateFormat = "dd.MM.yyyy";
inline constexpr const char *LongTimeFormat = "HH:mm:ss";

QString formatDate(const QDate &date);
QString formatTime(const QTime &time);
// Short date, a blank and the long time.
QString formatDateTime(const QDateTime &dateTime);
// Reads "dd.MM.yyyy HH:mm:ss", "dd.MM.yyyy HH:mm" or a bare "dd.MM.yyyy" (midnight);
// an invalid QDateTime when the text is none of these.
QDateTime parseDateTime(const QString &text);

} // namespace ProcessLocale
