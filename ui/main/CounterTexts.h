#pragma once

#include <QString>
#include <vector>

class ListPaging;

// The side bar's entries and the status line, built from the row counts of the lists.
namespace CounterTexts {

struct Item {
    QString text;
    QString description;
    int icon;
    int number;
};

struct Group {
    QString caption;
    std::vector<Item> items;
};

// Numbers the side bar reports for its entries.
inline constexpr int OverviewItem = 5;
inline constexpr int NewListingItem = 7;
inline constexpr int CsvImportItem = 14;

std::vector<Group> sideBarGroups(const ListPaging &paging);
QString statusLine(const QString &usern, const ListPaging &paging);
// The count above a list: "12 von 3.000" while a search leaves part of it, "3.000 Artikel" otherwise.
QString matchText(int shown, int total, bool searching);
// A count with a point between thousands, as German texts write it.
QString groupedNumber(int number);
// What the status line shows before the lists are first loaded.
QString initialStatusLine();

} // namespace CounterTexts
