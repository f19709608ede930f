/*
 * Keeps one entry per article of a multi-user account, the master at index 0 and one per
 * sub-account's auction house, and checks, saves and reloads the open entry through the listing
 * editor. Each entry's rowId starts at 0 and takes the row id the save returns. To switch entries,
 * the caller saves the open one, calls open, builds an editor from sessionFor and asks draftFor
 * for the draft to show.
 */
#include "listing/MultiUserArticle.h"

#include "store/Accounts.h"
#include "listing/ListingEditor.h"
#include "listing/ListingLoad.h"
#include "listing/ListingSave.h"

const QString MultiUserArticle::MasterCaption = QStringLiteral("Stammartikel");
const QString MultiUserArticle::SaveQuestion = QStringLiteral("Daten speichern?");
const QString MultiUserArticle::SwitchFailed = QStringLiteral("Ein Fehler ist beim Multiuserwechsel aufgetreten!");
const QString MultiUserArticle::MasterFirst =
    QStringLiteral("Sie müssen leider den Stammartikel speichern, da sonst keine weitere Bearbeitung möglich ist!");

MultiUserArticle::MultiUserArticle(AccountSession master) : m_master(std::move(master))
{
    // The master must come first: masterOpen, masterSaved and the choice of check mode in saveOpen
    // all treat index 0 as the master.
    m_entries.push_back({MasterCaption, 0, 0});
    Accounts accounts(m_master.ProgramDir);
    for (const Accounts::SubAccount &sub : accounts.subAccounts(m_master.userID))
        m_entries.push_back({accounts.auctionHouseRow(sub.aukid).name, sub.aukid, 0});
}

AccountSession MultiUserArticle::sessionFor(int index) const
{
    // Index 0 has aukid 0 and keeps the master's own auction house; at() throws for an index
    // outside the list.
    AccountSession session = m_master;
    const int aukid = m_entries.at(static_cast<size_t>(index)).aukid;
    if (aukid != 0)
        session.house = Accounts(m_master.ProgramDir).auctionHouseRow(aukid);
    return session;
}

ListingCheck::Result MultiUserArticle::saveOpen(ListingEditor &editor, ListingDraft &draft)
{
    ListingValues values;
    // The master article is checked in Master mode, without the rules that need an auction house;
    // every other entry gets the full check.
    const ListingCheck::Result result =
        ListingCheck(editor).check(draft, masterOpen() ? ListingCheck::Mode::Master : ListingCheck::Mode::Full, values);
    if (!result.passed())
        return result;
    Entry &entry = m_entries[static_cast<size_t>(m_open)];
    // The returned id is written back, so the first save sets rowId and every later save of this
    // entry passes it on to update that row.
    entry.rowId = ListingSave(editor, draft, values).save(ListingSave::MultiUser, entry.saved(), entry.rowId);
    return result;
}

ListingDraft MultiUserArticle::draftFor(int index, ListingEditor &editor, const ListingDraft &current) const
{
    const Entry &entry = m_entries.at(static_cast<size_t>(index));
    if (!entry.saved())
        return current;
    std::optional<ListingLoad::Loaded> loaded = ListingLoad(editor).load(entry.rowId, ListingLoad::Source::Saved, current);
    if (!loaded)
        return current;
    // Only the general fields come from current, as the seller last typed them; everything else is
    // the entry's own saved row.
    ListingDraft draft = loaded->draft;
    draft.title = current.title;
    draft.ownArticleNo = current.ownArticleNo;
    draft.postcode = current.postcode;
    draft.town = current.town;
    draft.description = current.description;
    return draft;
}
