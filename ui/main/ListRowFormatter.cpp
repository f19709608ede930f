/*
 * Turns cached listing rows (FieldRows) into the texts and icons that ListPanel shows for each
 * list kind, and supplies each kind's captions, widths and full column count. pageRow picks a row
 * builder by list kind. Each builder reads fields through Listings::Field, writes prices with the
 * formatter's money symbol, turns the stored end into its shown form and measures the remaining
 * time from the now captured at construction. refreshedRow uses the same builders but always works
 * out the icon from the status. Every row a formatter renders shares one now, so a later time
 * needs a new formatter.
 */
#include "ui/main/ListRowFormatter.h"

#include "core/AmountText.h"
#include "core/AppError.h"
#include "core/ProcessLocale.h"
#include "store/ListKinds.h"
#include "store/Listings.h"
#include "store/PictureNames.h"
#include "store/TextHelpers.h"

using F = Listings::Field;

namespace {

// Blank text, or text that AmountText::parse reads as exactly zero, counts as no amount. Text the
// parser rejects does not count, so it still goes to FormatPrice instead of showing "N/A" or "kein
// Gebot".
bool isNoAmount(const QString &amount)
{
    double value = 0;
    return amount.trimmed().isEmpty() || (AmountText::parse(amount, &value) && value == 0.0);
}

// Checks only the length and the two dashes ("2010-01-05"), not the digits, so both the
// 10-character date and the 19-character date-time pass.
bool isStoredForm(const QString &text)
{
    return text.size() >= 10 && text.at(4) == QLatin1Char('-') && text.at(7) == QLatin1Char('-');
}

// Both sides of every comparison are built as UTC from their plain fields, so a difference is pure
// wall-clock arithmetic with no daylight-saving shift between them.
QDateTime wallClock(const QDate &date, const QTime &time)
{
    return QDateTime(date, time, Qt::UTC);
}

// On a non-digit this sets *ok to false and returns 0, and it never sets *ok back to true, so
// several calls sharing one flag fail together if any one fails. The caller must keep from + count
// within the text.
int digits(const QString &text, int from, int count, bool *ok)
{
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9') {
            *ok = false;
            return 0;
        }
        value = value * 10 + (c - u'0');
    }
    return value;
}

// "yyyy-MM-dd HH:mm:ss" read digit by digit: a list renders hundreds of ends at a time.
QDateTime storedWallClock(const QString &stored)
{
    // Only the full 19-character form is accepted; a date-only end gives an invalid value, and
    // remainingTime then falls back to the shown end.
    if (stored.size() != 19 || !isStoredForm(stored))
        return {};
    bool ok = true;
    // The QDate and QTime are built even after a failed digit; the check below throws them away.
    // "2010-01-05 14:03:07" gives 2010, 1, 5 and 14, 3, 7.
    const QDate date(digits(stored, 0, 4, &ok), digits(stored, 5, 2, &ok), digits(stored, 8, 2, &ok));
    const QTime time(digits(stored, 11, 2, &ok), digits(stored, 14, 2, &ok), digits(stored, 17, 2, &ok));
    if (!ok || !date.isValid() || !time.isValid())
        return {};
    return wallClock(date, time);
}

} // namespace

// Milliseconds are dropped from the wall-clock now, so differences to stored ends, which are whole
// seconds, come out in whole seconds.
ListRowFormatter::ListRowFormatter(QString moneySymbol, const QDateTime &now)
    : m_moneySymbol(std::move(moneySymbol)), m_now(now),
      m_wallClockNow(wallClock(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second())))
{
}

// Only the visible columns have captions. Running has 7 of its 9 columns, so the stored end and
// the id stay hidden. Sold has 8 of 11, Unsold 6 of 9, and both also hide the remaining time. The
// prepared lists have 6 of 7 and hide only the id.
QStringList ListRowFormatter::columnCaptions(int listKind)
{
    const QString description = QStringLiteral("Auktionsbeschreibung");
    switch (listKind) {
    case ListKinds::Running:
        return {description, QStringLiteral("Anzahl"), QStringLiteral("Auktionstyp"), QStringLiteral("Startpreis"),
            QStringLiteral("Sofortkauf Preis"), QStringLiteral("Auktionsende"), QStringLiteral("vorr. Restdauer")};
    case ListKinds::Unsold:
        return {description, QStringLiteral("Anzahl"), QStringLiteral("Auktionstyp"), QStringLiteral("Startpreis"),
            QStringLiteral("Sofortkauf Preis"), QStringLiteral("Geendet")};
    case ListKinds::Sold:
        return {description, QStringLiteral("Anzahl"), QStringLiteral("Auktionstyp"), QStringLiteral("Startpreis"),
            QStringLiteral("Gebote"), QStringLiteral("höchst Gebot"), QStringLiteral("Sofortkauf Preis"),
            QStringLiteral("Geendet")};
    default:
        return {QStringLiteral("Titel"), QStringLiteral("Anzahl"), QStringLiteral("Auktionstyp"),
            QStringLiteral("Startpreis"), QStringLiteral("Sofortkauf Preis"), QStringLiteral("Laufzeit")};
    }
}

// One width for each caption of the same kind, in the same order.
QList<int> ListRowFormatter::columnWidths(int listKind)
{
    switch (listKind) {
    case ListKinds::Running: return {0, 0, 90, 80, 80, 130, 150};
    case ListKinds::Unsold: return {0, 0, 90, 80, 80, 130};
    case ListKinds::Sold: return {0, 0, 90, 80, 0, 80, 80, 130};
    default: return {0, 0, 90, 80, 80, 70};
    }
}

// Each count is the title plus the sub-items its row builder returns. soldRow gives 1 + 10 = 11,
// and preparedRow gives 1 + 6 = 7.
int ListRowFormatter::columnCount(int listKind)
{
    switch (listKind) {
    case ListKinds::Running: return 9;
    case ListKinds::Sold: return 11;
    case ListKinds::Unsold: return 9;
    default: return 7;
    }
}

// Only the five codes below have names. Any other code, including an empty one, gives the error
// text, with the raw code appended only when withUnknownValue is set (running rows and refreshed
// prepared rows).
QString ListRowFormatter::typeText(const QString &auktionstyp, bool withUnknownValue)
{
    if (auktionstyp == QLatin1String("1"))
        return QStringLiteral("Höchstgebot");
    if (auktionstyp == QLatin1String("2"))
        return QStringLiteral("Festpreis");
    if (auktionstyp == QLatin1String("3"))
        return QStringLiteral("Höchstgebot/Festpreis");
    if (auktionstyp == QLatin1String("4"))
        return QStringLiteral("Shop-Artikel");
    if (auktionstyp == QLatin1String("100"))
        return QStringLiteral("Auktions-Shop-Artikel");
    if (withUnknownValue)
        return QStringLiteral("ERROR bei der Bestimmung: ") + auktionstyp;
    return QStringLiteral("ERROR bei der Bestimmung");
}

QString ListRowFormatter::buyNowText(const QString &amount, const QString &moneySymbol)
{
    return isNoAmount(amount) ? QStringLiteral("N/A") : TextHelpers::FormatPrice(amount, moneySymbol);
}

QString ListRowFormatter::highestBidText(const QString &amount, const QString &moneySymbol)
{
    return isNoAmount(amount) ? QStringLiteral("kein Gebot") : TextHelpers::FormatPrice(amount, moneySymbol);
}

QString ListRowFormatter::price(const QString &amount) const
{
    return TextHelpers::FormatPrice(amount, m_moneySymbol);
}

// Empty stays empty. A stored date-only end gets midnight appended, so "2010-01-05" is formatted
// as "2010-01-05 00:00:00". Text that is in neither form is handed to FormatServerTimestamp
// unchanged.
QString ListRowFormatter::endText(const QString &stored)
{
    if (stored.isEmpty())
        return {};
    if (isStoredForm(stored)) {
        QString text = stored;
        if (text.size() == 10)
            text += QStringLiteral(" 00:00:00");
        return TextHelpers::FormatServerTimestamp(text);
    }
    // Already in the form the lists show.
    if (ProcessLocale::parseDateTime(stored).isValid())
        return stored;
    return TextHelpers::FormatServerTimestamp(stored);
}

// When statusCounts is set, the status must be an integer after trimming or AppError is raised,
// and a positive status gives the unchecked icon ahead of any picture. Otherwise a pic1 longer
// than two characters gives the picture icon. Running, sold and unsold pages pass false, so their
// status is never parsed.
int ListRowFormatter::icon(const QString &pic1, const QString &status, bool statusCounts)
{
    if (statusCounts) {
        bool ok = false;
        const int value = status.trimmed().toInt(&ok);
        if (!ok)
            throw AppError(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(status));
        if (value > 0)
            return ListRowTexts::UncheckedIcon;
    }
    return pic1.size() > 2 ? ListRowTexts::PictureIcon : ListRowTexts::NoIcon;
}

QString ListRowFormatter::remainingTime(const QString &stored, const QString &shownEnd) const
{
    const QDateTime end = storedWallClock(stored);
    if (!end.isValid())
        return TextHelpers::FormatRemainingTime(shownEnd, m_now);
    // The same days, hours, minutes and seconds as TextHelpers::FormatRemainingTime.
    constexpr qint64 MsecsPerDay = 86400000;
    // Example: now 2010-01-05 12:00:00 and end 2010-01-06 14:03:07 give 93,787,000 ms, which is 1
    // day with a fraction of 7,387,000. That is 2 h, 123 % 60 = 3 m and 7387 % 60 = 7 s, so "1d 2h
    // 3m 7s " with its trailing space.
    const qint64 msecs = m_wallClockNow.msecsTo(end);
    // An end at exactly now is not yet "beendet"; it shows "0d 0h 0m 0s ".
    if (msecs < 0)
        return QStringLiteral("beendet");
    const qint64 fraction = msecs % MsecsPerDay;
    return QString::number(msecs / MsecsPerDay) + QStringLiteral("d ") + QString::number(fraction / 3600000)
        + QStringLiteral("h ") + QString::number((fraction / 60000) % 60) + QStringLiteral("m ")
        + QString::number((fraction / 1000) % 60) + QStringLiteral("s ");
}

ListRowTexts ListRowFormatter::pageRow(int listKind, const FieldRows &rows, int row) const
{
    switch (listKind) {
    case ListKinds::Running: return runningRow(rows, row);
    case ListKinds::Sold: return soldRow(rows, row);
    case ListKinds::Unsold: return unsoldRow(rows, row);
    // Any kind not named above, the prepared lists included, is built as a prepared row without
    // the raw type code.
    default: return preparedRow(rows, row, false);
    }
}

ListRowTexts ListRowFormatter::refreshedRow(int listKind, const FieldRows &rows, int row) const
{
    // After the editor saves, the icon is always worked out with the status counting. So even a
    // running, sold or unsold row raises AppError for a non-integer status here, and a positive
    // status shows the unchecked icon.
    ListRowTexts texts = ListKinds::isPrepared(listKind) ? preparedRow(rows, row, true) : pageRow(listKind, rows, row);
    texts.icon = icon(rows.text(row, F::Pic1), rows.text(row, F::Status), true);
    return texts;
}

// The order of the sub-items must match the captions and columnCount: the stored end and the id
// trail as hidden columns, with the id last, where findRow looks for it.
ListRowTexts ListRowFormatter::runningRow(const FieldRows &rows, int row) const
{
    const QString stored = rows.text(row, F::Ende);
    const QString shown = endText(stored);
    return {rows.text(row, F::Titel),
        {rows.text(row, F::Anzahl), typeText(rows.text(row, F::Auktionstyp), true),
            price(rows.text(row, F::Startpreis)), buyNowText(rows.text(row, F::Sofortkaufpreis), m_moneySymbol), shown,
            remainingTime(stored, shown), stored, rows.text(row, F::Id)},
        icon(rows.text(row, F::Pic1), {}, false)};
}

ListRowTexts ListRowFormatter::soldRow(const FieldRows &rows, int row) const
{
    const QString stored = rows.text(row, F::Ende);
    const QString shown = endText(stored);
    // The bid count is shown as stored. The remaining time follows "Geendet" and so falls among
    // the hidden columns.
    return {rows.text(row, F::Titel),
        {rows.text(row, F::Anzahl), typeText(rows.text(row, F::Auktionstyp), false),
            price(rows.text(row, F::Startpreis)), rows.text(row, F::Gebote),
            highestBidText(rows.text(row, F::Gebotspreis), m_moneySymbol),
            buyNowText(rows.text(row, F::Sofortkaufpreis), m_moneySymbol), shown, remainingTime(stored, shown), stored,
            rows.text(row, F::Id)},
        icon(rows.text(row, F::Pic1), {}, false)};
}

ListRowTexts ListRowFormatter::unsoldRow(const FieldRows &rows, int row) const
{
    const QString stored = rows.text(row, F::Ende);
    const QString shown = endText(stored);
    return {rows.text(row, F::Titel),
        {rows.text(row, F::Anzahl), typeText(rows.text(row, F::Auktionstyp), false),
            price(rows.text(row, F::Startpreis)), buyNowText(rows.text(row, F::Sofortkaufpreis), m_moneySymbol), shown,
            remainingTime(stored, shown), stored, rows.text(row, F::Id)},
        icon(rows.text(row, F::Pic1), {}, false)};
}

ListRowTexts ListRowFormatter::preparedRow(const FieldRows &rows, int row, bool withUnknownType) const
{
    // The duration is shown as "<Dauer> Tage", and the id follows it as the only hidden column.
    return {rows.text(row, F::Titel),
        {rows.text(row, F::Anzahl), typeText(rows.text(row, F::Auktionstyp), withUnknownType),
            price(rows.text(row, F::Startpreis)), buyNowText(rows.text(row, F::Sofortkaufpreis), m_moneySymbol),
            rows.text(row, F::Dauer) + QStringLiteral(" Tage"), rows.text(row, F::Id)},
        icon(rows.text(row, F::Pic1), rows.text(row, F::Status), true)};
}
