#pragma once

#include "core/AccountSession.h"
#include "core/WorkProgress.h"

#include <QString>
#include <QStringList>

// "Auktions-Check": checks every listing imported from a CSV file and saves those without
// findings into the transfer list, ready for the upload. Runs on the editor's logic, with
// no window per listing.
class AuctionCheck {
public:
    struct Outcome {
        int total = 0;
        int checked = 0;
        int saved = 0;
        int withFindings = 0;
        bool stopped = false;
        // What loading a listing found, such as a picture the CSV import could not take:
        // "Artikel <id> (<title>): <finding>".
        QStringList findings;
        // Listings kept back for characters the auction house cannot receive: the title and
        // the finding, one line each.
        QStringList unsendable;
    };

    explicit AuctionCheck(AccountSession session);

    // progress is asked before each listing with the count done so far and the total (no
    // text); false stops the run.
    Outcome run(const WorkProgress &progress = {});
    static QString closingMessage(const Outcome &outcome);

private:
    AccountSession m_session;
};
