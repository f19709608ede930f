#pragma once

struct AccountSession;

// Deletes a listing of the account and, for prepared listings, its picture files. Runs on
// a connection of its own. Asking the seller first is the window's business.
class ListingDeletion {
public:
    // Whether the listing was there and is gone now.
    static bool remove(const AccountSession &session, int listKind, int listingId);
};
