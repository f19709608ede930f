/*
 * Moves or copies prepared listings, each call on a connection of its own. Moving is left to
 * PreparedListings. Copying loads each row, gives it a new id and the transfer list as its list
 * kind, and copies its picture files under the new id. Then it inserts all rows at once.
 */
#include "listing/ListingMove.h"

#include "listing/PictureCopies.h"
#include "store/Database.h"
#include "store/ListKinds.h"
#include "store/PictureNames.h"
#include "store/PreparedListings.h"

#include <QFile>

ListingMove::ListingMove(AccountSession session) : m_session(std::move(session))
{
}

int ListingMove::moveToArticleMaster(const QList<int> &ids)
{
    Database db(m_session.ProgramDir);
    db.open();
    return PreparedListings(db).moveToArticleMaster(ids, m_session.userID, m_session.house.aukid);
}

int ListingMove::copyToTransferList(const QList<int> &ids)
{
    Database db(m_session.ProgramDir);
    db.open();
    PreparedListings store(db);
    PictureCopies copies(m_session.ProgramDir, m_session.usern);
    std::vector<PreparedListing> rows;
    // nextId is taken once, and the ids count up from it, so three copies get, for example, 41, 42
    // and 43.
    int nextId = store.nextId();
    for (int id : ids) {
        std::optional<PreparedListing> row = store.load(id, m_session.house.aukid);
        // Ids not found for this house, rows of another user and rows outside the article master
        // are skipped and not counted.
        if (!row || row->userID != m_session.userID || row->artliste != ListKinds::ArticleMaster)
            continue;
        row->id = nextId++;
        row->artliste = ListKinds::TransferList;
        for (int slot = 1; slot <= 3; ++slot) {
            const QString source = row->picture(slot);
            // Cleared first, so the copy never names the source row's file; a slot is filled only
            // with a fresh copy.
            row->picture(slot).clear();
            // A picture file that is gone leaves its slot empty, as the editor's load does.
            if (PictureNames::isPictureName(source) && QFile::exists(copies.path(source)))
                row->picture(slot) = copies.copy(copies.path(source), slot, row->id);
        }
        rows.push_back(std::move(*row));
    }
    store.insertAll(rows);
    // Reached only when insertAll returns without throwing.
    copies.keep();
    return static_cast<int>(rows.size());
}
