/*
 * Table model over a snapshot of a CsvTable: its headers, preview lines and column count are
 * replaced or cleared between beginResetModel and endResetModel, so attached views read everything
 * again.
 */
#include "ui/csvimport/CsvPreviewModel.h"

#include <algorithm>

CsvPreviewModel::CsvPreviewModel(QObject *parent) : QAbstractTableModel(parent)
{
}

void CsvPreviewModel::setTable(const CsvTable &table)
{
    beginResetModel();
    m_headers = table.headers();
    m_lines = table.preview();
    m_fileColumns = table.columnCount();
    endResetModel();
}

void CsvPreviewModel::clear()
{
    beginResetModel();
    m_headers.clear();
    m_lines.clear();
    m_fileColumns = 0;
    endResetModel();
}

int CsvPreviewModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // Without headers the empty grid has MinimumRows rows; otherwise the header row plus one row
    // per preview line, so 5 lines give 6 rows.
    return m_headers.isEmpty() ? MinimumRows : 1 + static_cast<int>(m_lines.size());
}

int CsvPreviewModel::columnCount(const QModelIndex &parent) const
{
    // One extra column for the empty column 0, never fewer than 9: a 4-field file gives 9 columns,
    // a 12-field file 13.
    return parent.isValid() ? 0 : std::max(MinimumColumns, m_fileColumns + 1);
}

QVariant CsvPreviewModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.column() == 0 || m_headers.isEmpty())
        return {};
    const QStringList &fields = index.row() == 0 ? m_headers : m_lines[static_cast<size_t>(index.row() - 1)].fields;
    // value() gives an empty string for a column past the end of a short line.
    return fields.value(index.column() - 1);
}
