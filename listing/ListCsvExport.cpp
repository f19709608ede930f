/*
 * Turns a list, or any table, into a semicolon-separated file. columnsOf gives each list kind its
 * captions and the Column each one is filled from. header takes the captions, and content turns
 * each row into one field per column through cell. appendLine quotes the fields that need it,
 * joins them with ";" and ends each line with CRLF; content and table both begin with the UTF-8
 * byte-order mark. write and writeTable hand the bytes to writeBytes, which goes through
 * QSaveFile.
 */
#include "listing/ListCsvExport.h"

#include "core/AppError.h"
#include "store/ListKinds.h"
#include "store/Listings.h"
#include "store/TextHelpers.h"

#include <QDateTime>
#include <QSaveFile>

namespace ListCsvExport {

namespace {

enum class Column { Title, Quantity, Type, StartPrice, BuyNow, Bids, HighestBid, End, Remaining, Duration, Id };

struct Caption {
    const char *text;
    Column column;
};

// The running, sold and unsold lists head their first column "Auktionsbeschreibung" but fill it
// from the title; every other kind heads it "Titel". Every kind ends with ID, Ende and
// Höchstgebot, so the end and the highest bid can appear twice in one row.
QList<Caption> columnsOf(int listKind)
{
    const Caption title{"Titel", Column::Title};
    const Caption description{"Auktionsbeschreibung", Column::Title};
    const QList<Caption> common{
        {"Anzahl", Column::Quantity}, {"Auktionstyp", Column::Type}, {"Startpreis", Column::StartPrice}};
    QList<Caption> columns;
    switch (listKind) {
    case ListKinds::Running:
        columns = QList<Caption>{description} + common
            + QList<Caption>{{"Sofortkauf Preis", Column::BuyNow}, {"Auktionsende", Column::End},
                {"vorr. Restdauer", Column::Remaining}};
        break;
    case ListKinds::Sold:
        columns = QList<Caption>{description} + common
            + QList<Caption>{{"Gebote", Column::Bids}, {"höchst Gebot", Column::HighestBid},
                {"Sofortkauf Preis", Column::BuyNow}, {"Geendet", Column::End}};
        break;
    case ListKinds::Unsold:
        columns = QList<Caption>{description} + common
            + QList<Caption>{{"Sofortkauf Preis", Column::BuyNow}, {"Geendet", Column::End}};
        break;
    default:
        columns = QList<Caption>{title} + common
            + QList<Caption>{{"Sofortkauf Preis", Column::BuyNow}, {"Laufzeit", Column::Duration}};
        break;
    }
    return columns + QList<Caption>{{"ID", Column::Id}, {"Ende", Column::End}, {"Höchstgebot", Column::HighestBid}};
}

// An amount with two decimals and a decimal comma, whatever the process locale says.
QString amount(const QVariant &value)
{
    // QString::number with 'f' always writes "." whatever the locale, and it is then replaced.
    // 1234.5 becomes "1234,50" with no grouping, so it reads back as a plain number.
    return QString::number(value.toDouble(), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString typeText(int code)
{
    // Any code not listed is written as its number.
    switch (code) {
    case 1:
        return QStringLiteral("Höchstgebot");
    case 2:
        return QStringLiteral("Festpreis");
    case 3:
        return QStringLiteral("Höchstgebot/Festpreis");
    case 4:
        return QStringLiteral("Shop-Artikel");
    case 100:
        return QStringLiteral("Auktions-Shop-Artikel");
    default:
        return QString::number(code);
    }
}

// Stored as "yyyy-MM-dd HH:mm:ss"; written as spreadsheets read a German date. The parts
// are moved, not parsed: parsing a date for each of 100,000 rows costs more than the rest.
QString endText(const QString &stored)
{
    // Only the shape yyyy-MM-dd HH:mm:ss is rearranged into dd.MM.yyyy HH:mm:ss; any other text,
    // empty included, is written as stored.
    if (stored.size() != 19 || stored.at(4) != QLatin1Char('-') || stored.at(7) != QLatin1Char('-')
        || stored.at(10) != QLatin1Char(' '))
        return stored;
    return stored.mid(8, 2) + QLatin1Char('.') + stored.mid(5, 2) + QLatin1Char('.') + stored.left(4) + QLatin1Char(' ')
        + stored.mid(11);
}

QString cell(Column column, const FieldRows &rows, int row, const QDateTime &now)
{
    switch (column) {
    case Column::Title:
        return rows.text(row, Listings::Titel);
    case Column::Quantity:
        return QString::number(rows.value(row, Listings::Anzahl).toInt());
    case Column::Type:
        return typeText(rows.value(row, Listings::Auktionstyp).toInt());
    case Column::StartPrice:
        return amount(rows.value(row, Listings::Startpreis));
    case Column::BuyNow:
        return amount(rows.value(row, Listings::Sofortkaufpreis));
    case Column::Bids:
        return QString::number(rows.value(row, Listings::Gebote).toInt());
    case Column::HighestBid:
        return amount(rows.value(row, Listings::Gebotspreis));
    case Column::End:
        return endText(rows.text(row, Listings::Ende));
    case Column::Remaining:
        // As the list shows it at the moment of the export.
        return TextHelpers::FormatRemainingTime(rows.text(row, Listings::Ende), now);
    case Column::Duration:
        return QString::number(rows.value(row, Listings::Dauer).toInt());
    case Column::Id:
        // Column::Id leaves the switch and is filled by the id line below.
        break;
    }
    return QString::number(rows.value(row, Listings::Id).toInt());
}

QString quoted(const QString &field)
{
    // Only fields holding ";", a quote or a line break are quoted.
    if (!field.contains(QLatin1Char(';')) && !field.contains(QLatin1Char('"')) && !field.contains(QLatin1Char('\n'))
        && !field.contains(QLatin1Char('\r')))
        return field;
    QString escaped = field;
    // Inner quotes are doubled, so a"b is written as "a""b".
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

void appendLine(QByteArray &out, const QStringList &fields)
{
    QStringList quotedFields;
    for (const QString &field : fields)
        quotedFields.append(quoted(field));
    // The fields are joined as text and converted to UTF-8 once per line.
    out += quotedFields.join(QLatin1Char(';')).toUtf8();
    out += "\r\n";
}

} // namespace

QStringList header(int listKind)
{
    QStringList names;
    for (const Caption &caption : columnsOf(listKind))
        names.append(QString::fromUtf8(caption.text));
    return names;
}

QByteArray content(int listKind, const FieldRows &rows, const QDateTime &now)
{
    const QList<Caption> columns = columnsOf(listKind);
    // These are the bytes of the UTF-8 byte-order mark.
    QByteArray out("\xEF\xBB\xBF");
    // header comes from the same columnsOf as the cells, so each line has as many fields as the
    // header.
    appendLine(out, header(listKind));
    QStringList fields;
    for (int row = 0; row < rows.rowCount(); ++row) {
        // The list is reused across rows to save an allocation for each row.
        fields.clear();
        for (const Caption &caption : columns)
            fields.append(cell(caption.column, rows, row, now));
        appendLine(out, fields);
    }
    return out;
}

namespace {

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // QSaveFile replaces the file at path only when commit succeeds; on any failure the old file
    // stays, and the AppError names the path and QSaveFile's error text.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) < 0 || !file.commit())
        throw AppError(QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2").arg(path, file.errorString()));
}

} // namespace

void write(const QString &path, int listKind, const FieldRows &rows)
{
    // Remaining times are worked out as of the moment of writing.
    writeBytes(path, content(listKind, rows, QDateTime::currentDateTime()));
}

QByteArray table(const QStringList &header, const QList<QStringList> &rows)
{
    // Rows are written exactly as given, with no column mapping and no check against the header's
    // length.
    QByteArray out("\xEF\xBB\xBF");
    appendLine(out, header);
    for (const QStringList &row : rows)
        appendLine(out, row);
    return out;
}

void writeTable(const QString &path, const QStringList &header, const QList<QStringList> &rows)
{
    writeBytes(path, table(header, rows));
}

QString amountText(double value)
{
    // Gives other code the same amount form that the list export writes.
    return amount(value);
}

} // namespace ListCsvExport
