/*
 * Keeps the selected ids in a std::set across pages, which is why ids returns them in ascending
 * order.
 */
#include "listing/ListSelection.h"

void ListSelection::pageChanged(const QList<int> &pageIds, const QList<int> &selected, bool keepOtherPages)
{
    if (!keepOtherPages)
        m_ids.clear();
    // The shown page's ids are removed first, so a listing deselected there goes while other
    // pages' selections stay.
    for (int id : pageIds)
        m_ids.erase(id);
    m_ids.insert(selected.cbegin(), selected.cend());
}

void ListSelection::retain(const std::set<int> &existing)
{
    for (auto it = m_ids.begin(); it != m_ids.end();)
        it = existing.count(*it) ? std::next(it) : m_ids.erase(it);
}

QList<int> ListSelection::ids() const
{
    return QList<int>(m_ids.cbegin(), m_ids.cend());
}
