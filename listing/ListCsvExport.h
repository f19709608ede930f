#pragma once

#include "store/FieldRows.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// "Als CSV exportieren ...": a list as it is shown (searched and sorted) as a file that
// spreadsheet programs open directly: UTF-8 with byte-order mark, ";" between fields, a
// decimal comma, one header line; every column of the list and then the listing's id,
// its end and its highest bid. Amounts are plain numbers, so the CSV import reads the
// file back.
namespace ListCsvExport {

// The header line's fields for a list.
QStringList header(int listKind);
// The whole file for the rows (the fields of Listings::listFields); remaining times as of now.
QByteArray content(int listKind, const FieldRows &rows, const QDateTime &now = QDateTime::currentDateTime());
// Writes the file; raises AppError when it cannot be written.
void write(const QString &path, int listKind, const FieldRows &rows);

// Any other table in the same form, for figures shown elsewhere.
QByteArray table(const QStringList &header, const QList<QStringList> &rows);
void writeTable(const QString &path, const QStringList &header, const QList<QStringList> &rows);
// An amount as the export writes it: two decimals and a decimal comma.
QString amountText(double value);

} // namespace ListCsvExport
