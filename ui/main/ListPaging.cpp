/*
 * Keeps, for each list kind, the full row count, the rows left by a search, the last page and the
 * current page. Page bounds come from the shown rows, not from the full count.
 */
#include "ui/main/ListPaging.h"

#include <algorithm>

void ListPaging::setCount(int listKind, int rows)
{
    m_counts[at(listKind)] = rows;
    setShownRows(listKind, rows);
}

void ListPaging::setShownRows(int listKind, int rows)
{
    m_shownRows[at(listKind)] = rows;
    // This is integer division: 450 rows give 2, so pages 0 to 2 can be reached.
    m_maxPages[at(listKind)] = rows / PageSize;
}

bool ListPaging::back()
{
    int &page = m_pages[at(m_shown)];
    if (page <= 0)
        return false;
    --page;
    return true;
}

bool ListPaging::forward()
{
    int &page = m_pages[at(m_shown)];
    if (page >= m_maxPages[at(m_shown)])
        return false;
    ++page;
    return true;
}

QString ListPaging::pageLabel(int listKind) const
{
    return QString::number(currentPage(listKind)) + QLatin1Char('/') + QString::number(maxPage(listKind));
}

int ListPaging::firstRow(int listKind, int cachedRows) const
{
    // Both ends are clamped to the cached rows, so a page past the end gives an empty range rather
    // than one outside the cache.
    return std::min(currentPage(listKind) * PageSize, cachedRows);
}

int ListPaging::endRow(int listKind, int cachedRows) const
{
    return std::min(currentPage(listKind) * PageSize + PageSize, cachedRows);
}
