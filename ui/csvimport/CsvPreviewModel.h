#pragma once

#include "csvimport/CsvTable.h"

#include <QAbstractTableModel>

// The preview grid of the import wizard over a loaded file: row 0 the header line, then
// the first data lines the file's table keeps; the file's field i stands in column i + 1,
// column 0 stays empty. Before a file is loaded, an empty grid of the wizard's size.
class CsvPreviewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int MinimumColumns = 9;
    static constexpr int MinimumRows = 6;

    explicit CsvPreviewModel(QObject *parent = nullptr);

    void setTable(const CsvTable &table);
    void clear();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QStringList m_headers;
    std::vector<CsvTable::Line> m_lines;
    int m_fileColumns = 0;
};
