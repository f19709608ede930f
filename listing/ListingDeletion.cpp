#include "listing/ListingDeletion.h"

#include "core/AccountSession.h"
#include "store/Database.h"
#include "store/ListKinds.h"
#include "store/Listings.h"
#include "store/PictureFolder.h"

bool ListingDeletion::remove(const AccountSession &session, int listKind, int listingId)
{
    Database db(session.ProgramDir);
    db.open();
    Listings listings(db, session);
    // The names are read first but the files go only once the row is gone, so a failed
    // delete never leaves a listing without its pictures.
    const QStringList pictures = ListKinds::isPrepared(listKind) ? listings.pictureNames(listingId) : QStringList();
    const bool deleted = listings.remove(listingId);
    db.close();
    PictureFolder(session.ProgramDir).removeQuietly(pictures);
    return deleted;
}
