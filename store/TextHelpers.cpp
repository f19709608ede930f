/*
 * Turns server timestamps, end times, separated text and amounts into the texts the listing lists
 * show. FormatServerTimestamp strips a timestamp down to digits and rearranges them by position.
 * FormatRemainingTime formats now through the process locale and hands it to SplitTimeSpan, which
 * parses both ends and breaks their wall-clock difference into days, hours, minutes and seconds.
 * FormatPrice parses through AmountText and throws AppError when that fails.
 */
#include "store/TextHelpers.h"

#include "core/AmountText.h"
#include "core/AppError.h"
#include "core/ProcessLocale.h"

#include <cmath>

namespace TextHelpers {

// Keeps upper-case letters, digits and every other character, so "2010-01-05 14:03:07" becomes
// "20100105140307", 14 characters.
QString StripTimestamp(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == u' ' || c == u'-' || c == u'.' || c == u':' || (c >= u'a' && c <= u'z'))
            continue;
        result.append(ch);
    }
    return result;
}

// With the stripped "20100105140307", positions 6–7 give the day "05", 4–5 the month "01" and 0–3
// the year, then 8–9, 10–11 and 12–13 the time. A shorter input gives shorter or empty pieces from
// mid, and the separators are still added.
QString FormatServerTimestamp(const QString &timestamp)
{
    const QString s = StripTimestamp(timestamp);
    const auto piece = [&s](int from, int length) { return s.mid(from, length); };
    return piece(6, 2) + QLatin1Char('.') + piece(4, 2) + QLatin1Char('.') + piece(0, 4) + QLatin1Char(' ')
        + piece(8, 2) + QLatin1Char(':') + piece(10, 2) + QLatin1Char(':') + piece(12, 2);
}

bool SplitTimeSpan(const QString &date, const QString &time, const QString &end, TimeSpan *span)
{
    const QDateTime endAt = ProcessLocale::parseDateTime(end);
    const QDateTime startAt = ProcessLocale::parseDateTime(date + QLatin1Char(' ') + time);
    // If either text fails to parse, span is left as it was.
    if (!endAt.isValid() || !startAt.isValid())
        return false;
    // Wall-clock difference, as the calendar counts it, in whole milliseconds.
    const auto wallClock = [](const QDateTime &at) { return QDateTime(at.date(), at.time(), Qt::UTC); };
    const qint64 msecs = wallClock(startAt).msecsTo(wallClock(endAt));
    constexpr qint64 MsecsPerDay = 86400000;
    const qint64 fraction = msecs % MsecsPerDay; // keeps the sign of the difference
    // C++ division truncates toward zero, so a difference of -90 minutes gives 0 days, -1 hour
    // (-5400000 / 3600000) and -30 minutes (-90 % 60). Every non-zero part of a negative span is
    // therefore negative.
    span->days = static_cast<int>(msecs / MsecsPerDay);
    span->hours = static_cast<int>(fraction / 3600000);
    span->minutes = static_cast<int>((fraction / 60000) % 60);
    // Seconds are rounded rather than truncated and then reduced modulo 60. A fraction of 90600 ms
    // gives 91 % 60 = 31 seconds, while minutes come from the truncated 90600 / 60000 = 1.
    span->seconds = static_cast<int>(static_cast<qint64>(std::nearbyint(static_cast<double>(fraction) / 1000.0)) % 60);
    return true;
}

QString FormatRemainingTime(const QString &end, const QDateTime &now)
{
    TimeSpan span;
    // The result of SplitTimeSpan is ignored. When end does not parse, span keeps its zeros and
    // the text reads "0d 0h 0m 0s ". Now is formatted through the same locale that end is parsed
    // with, so both are read alike.
    SplitTimeSpan(ProcessLocale::formatDate(now.date()), ProcessLocale::formatTime(now.time()), end, &span);
    // Any negative part means the end has passed. An end exactly at now gives all zeros and still
    // counts as running.
    if (span.days < 0 || span.hours < 0 || span.minutes < 0 || span.seconds < 0)
        return QStringLiteral("beendet");
    return QStringLiteral("%1d %2h %3m %4s ").arg(span.days).arg(span.hours).arg(span.minutes).arg(span.seconds);
}

QString FormatRemainingTime(const QString &end)
{
    return FormatRemainingTime(end, QDateTime::currentDateTime());
}

QStringList SplitText(const QString &text, const QString &separator)
{
    // Empty parts are kept, so "a;;b" split at ";" gives three pieces and an empty text gives one
    // empty piece.
    return text.split(separator, Qt::KeepEmptyParts);
}

QString FormatPrice(const QString &amount, const QString &moneySymbol)
{
    double value = 0;
    // QString::number always writes '.', so replacing it below gives the comma whatever the
    // locale.
    if (!AmountText::parse(amount, &value))
        throw AppError(QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(amount));
    QString text = QString::number(value, 'f', 2);
    // A negative amount that rounds to zero, such as -0.001, would otherwise show as "-0,00".
    if (text == QLatin1String("-0.00"))
        text = QStringLiteral("0.00");
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text + QLatin1Char(' ') + moneySymbol;
}

} // namespace TextHelpers

