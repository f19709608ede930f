#pragma once

#include "core/AccountSession.h"
#include "core/WorkProgress.h"

#include <QList>
#include <QString>
#include <QStringList>

// "Wiedereinstellen": copies unsold listings with their pictures into the transfer list as
// new listings, as "Artikel kopieren" and a save in the editor would, but for many at once.
// Each copy is checked with the editor's check: one that passes is ready to be sent
// (status 0); one with findings keeps its values and waits for the seller (status 3).
class Relisting {
public:
    struct Copy {
        int sourceId = 0;
        int newId = 0;
        QString title;
        QStringList findings;
    };
    struct Outcome {
        int total = 0;
        int ready = 0;
        // The copies with findings, in the order of the listings.
        QList<Copy> withFindings;
        bool stopped = false;
        int copied() const { return ready + static_cast<int>(withFindings.size()); }
    };

    explicit Relisting(AccountSession session);

    // Copies the listings of the unsold list with the given ids (every one when ids is
    // empty), all in one transaction: when the run is stopped or fails nothing is copied and
    // no copied picture stays behind. progress is asked before each listing.
    Outcome run(QList<int> ids, const WorkProgress &progress = {});
    // What the seller reads afterwards: how many are ready, and the findings of the others.
    static QString summary(const Outcome &outcome);

private:
    AccountSession m_session;
};
