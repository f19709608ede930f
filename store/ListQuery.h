#pragma once

#include <QString>

// What a list shows of its rows: those matching the seller's search (title or article
// number, every word as the start of a word, without regard to case or umlauts) in the
// order of the column last clicked. Turned into SQL here, so the whole list is searched
// and sorted, not only the page shown.
struct ListQuery {
    QString search;
    // The list column to sort by; -1 for the list's own order.
    int sortColumn = -1;
    bool descending = false;

    bool searching() const { return !matchExpression().isEmpty(); }
    // A click on a column header: sorts by it, or reverses the order when it is sorted by it.
    void sortBy(int column);

    // The full-text expression for the search words; empty when there is nothing to search.
    QString matchExpression() const;
    // The ORDER BY clause (without the keywords) for a list of the given kind.
    QString orderBy(int listKind) const;
    // The key by which a text sorts: small letters, umlauts as their base vowel, ß as ss.
    static QString sortKeyExpression(const QString &column);
};
