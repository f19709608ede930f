#pragma once

#include "core/AccountSession.h"
#include "listing/ListingCheck.h"
#include "listing/ListingDraft.h"

#include <QString>
#include <vector>

class ListingEditor;

// The article of a multi-user master account: one master article and one row for each
// auction house the master has a sub-account at. Every entry keeps the id of the row it
// was saved to, so each later save of that entry updates the same row.
class MultiUserArticle {
public:
    struct Entry {
        QString caption;
        // 0 for the master article.
        int aukid = 0;
        // 0 while the entry has not been saved.
        int rowId = 0;

        bool saved() const { return rowId > 0; }
    };

    static const QString MasterCaption;
    static const QString SaveQuestion;
    static const QString SwitchFailed;
    static const QString MasterFirst;

    // Lists the master article and the auction houses of the master's sub-accounts.
    explicit MultiUserArticle(AccountSession master);

    const std::vector<Entry> &entries() const { return m_entries; }
    int openIndex() const { return m_open; }
    const Entry &openEntry() const { return m_entries[static_cast<size_t>(m_open)]; }
    bool masterOpen() const { return m_open == 0; }
    bool masterSaved() const { return m_entries.front().saved(); }
    bool isEntry(int index) const { return index >= 0 && index < static_cast<int>(m_entries.size()); }

    // The account session the editor works with for an entry: the master's account at
    // that entry's auction house.
    AccountSession sessionFor(int index) const;

    // Checks the draft of the open entry (the master article without the rules that need
    // an auction house) and saves it as that entry's row. When the check finds something,
    // nothing is written and the findings come back; a failing save raises AppError.
    ListingCheck::Result saveOpen(ListingEditor &editor, ListingDraft &draft);

    // The draft to show for an entry after a switch: a saved entry's own row, with the
    // general fields (title, article number, location, description) the master article
    // holds now; an entry not saved yet keeps the current draft. The editor is the one
    // made for that entry's session.
    ListingDraft draftFor(int index, ListingEditor &editor, const ListingDraft &current) const;

    void open(int index) { m_open = index; }

private:
    AccountSession m_master;
    std::vector<Entry> m_entries;
    int m_open = 0;
};
