#pragma once

#include "csvimport/CsvTable.h"
#include "csvimport/ImportFields.h"
#include "store/PreparedListing.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// Turns one line of the file into the values of one imported listing, following the
// target fields. A value that cannot be converted raises AppError naming the line of
// the file, the target field and the value; nothing is ever read differently than written.
class ListingRowBuilder {
public:
    static constexpr int MaxTitleLength = 255;

    struct Settings {
        // AuctionType: 1 HighestBid, 2 FixedPrice, 3 HighestBidWithFixedPrice, 4 ShopArticle
        int auctionType = 1;
        // The decimal separator of prices in the file.
        QString decimalSeparator = QStringLiteral(",");
        int versandangabe = 0;
    };

    ListingRowBuilder(const ImportFields &fields, Settings settings);

    // The row's values from the file, marked as imported and not yet checked; the import
    // adds the owner, the id and the pictures once they are stored.
    PreparedListing build(const CsvTable::Line &line) const;
    // Converts what can fail, without the description: raises AppError like build().
    void check(const CsvTable::Line &line) const;
    // The cleaned sources of Bild1, Bild2 and Bild3.
    std::array<QString, 3> pictureSources(const CsvTable::Line &line) const;
    // One line per plain field holding characters the auction house cannot receive:
    // "Zeile 4, Titel: Zeichen ✓ ...". The row is imported all the same.
    QStringList wireFindings(const CsvTable::Line &line) const;
    // For each column of the file, whether check() and wireFindings() read it.
    std::vector<bool> columnsChecked(int columnCount) const;

private:
    void numbers(const CsvTable::Line &line, PreparedListing &row) const;
    QString text(int row, const CsvTable::Line &line) const;
    QString title(const CsvTable::Line &line) const;
    int whole(int row, const CsvTable::Line &line) const;
    int wholeOrZero(int row, const CsvTable::Line &line) const;
    double price(int row, const CsvTable::Line &line) const;
    double priceOrZero(int row, const CsvTable::Line &line) const;
    [[noreturn]] void fail(int row, const CsvTable::Line &line, const QString &problem) const;

    const ImportFields &m_fields;
    Settings m_settings;
};
