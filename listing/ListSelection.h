#pragma once

#include <QList>
#include <set>

// The listings selected in one list, on every page: a list shows one page at a time, and
// what the seller selected on the others stays selected while Ctrl or Shift is held.
class ListSelection {
public:
    // The seller changed the selection on the page shown: pageIds are the listings of that
    // page, selected those of them selected now. Without keepOtherPages (a plain click) the
    // listings selected on other pages are no longer selected.
    void pageChanged(const QList<int> &pageIds, const QList<int> &selected, bool keepOtherPages);
    // Only the listings the list still holds stay selected.
    void retain(const std::set<int> &existing);
    void clear() { m_ids.clear(); }

    bool contains(int id) const { return m_ids.count(id) > 0; }
    int size() const { return static_cast<int>(m_ids.size()); }
    bool isEmpty() const { return m_ids.empty(); }
    // In ascending order.
    QList<int> ids() const;

private:
    std::set<int> m_ids;
};
