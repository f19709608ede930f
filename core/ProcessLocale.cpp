/*
 * Formats and reads dates and times with fixed German patterns, independent of any QLocale.
 */
#include "core/ProcessLocale.h"

namespace ProcessLocale {

QString formatDate(const QDate &date)
{
    return date.toString(QLatin1String(ShortDateFormat));
}

QString formatTime(const QTime &time)
{
    return time.toString(QLatin1String(LongTimeFormat));
}

QString formatDateTime(const QDateTime &dateTime)
{
    return formatDate(dateTime.date()) + QLatin1Char(' ') + formatTime(dateTime.time());
}

QDateTime parseDateTime(const QString &text)
{
    const QString trimmed = text.trimmed();
    // The form with seconds is tried first; the single-letter patterns also accept a one-digit
    // day, month and hour.
    for (const char *format : {"d.M.yyyy H:mm:ss", "d.M.yyyy H:mm"}) {
        const QDateTime parsed = QDateTime::fromString(trimmed, QLatin1String(format));
        if (parsed.isValid())
            return parsed;
    }
    // A bare date becomes midnight; any other text gives a null QDateTime.
    const QDate date = QDate::fromString(trimmed, QLatin1String("d.M.yyyy"));
    if (date.isValid())
        return QDateTime(date, QTime(0, 0));
    return {};
}

} // namespace ProcessLocale
