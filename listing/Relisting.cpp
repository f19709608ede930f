/*
 * For each requested listing, loads it from the prepared listings into one shared editor, checks
 * it and builds a new transfer-list row with a fresh id and its own picture copies. All rows are
 * inserted together at the end. Findings from loading and checking decide whether a copy counts as
 * ready or is reported with its findings, and summary turns the outcome into the seller's message.
 */
#include "listing/Relisting.h"

#include "core/AppError.h"
#include "listing/ListingCheck.h"
#include "listing/ListingEditor.h"
#include "listing/ListingLoad.h"
#include "listing/ListingSave.h"
#include "listing/PictureCopies.h"
#include "store/Database.h"
#include "store/ListKinds.h"
#include "store/Listings.h"
#include "store/PreparedListings.h"

namespace {

QList<int> unsoldIds(Database &db, const AccountSession &session)
{
    // The ids come from the Id column of every row of the account's unsold list.
    const FieldRows rows = Listings(db, session).listRows(ListKinds::Unsold);
    QList<int> ids;
    for (int row = 0; row < rows.rowCount(); ++row)
        ids.append(rows.value(row, Listings::Id).toInt());
    return ids;
}

// The checked row when the check passes; the stored values, waiting for the seller, when not.
PreparedListing copyOf(ListingEditor &editor, const PreparedListing &stored, Relisting::Copy &copy)
{
    ListingDraft design;
    ListingLoad::Loaded loaded = ListingLoad(editor).draftOf(stored, ListingLoad::Source::Downloaded, design);
    // Load problems come first among the findings, followed by the check's messages.
    copy.findings = loaded.problems;
    ListingValues values;
    try {
        const ListingCheck::Result result = ListingCheck(editor).check(loaded.draft, ListingCheck::Mode::Full, values);
        for (const ListingCheck::Finding &finding : result.findings)
            copy.findings.append(finding.message);
        if (copy.findings.isEmpty())
            return ListingSave(editor, loaded.draft, values).rowFor(ListingSave::TransferList);
    } catch (const AppError &error) {
        copy.findings.append(error.text());
    }
    // The stored row is kept as it is apart from owner, list and status, so the seller's values
    // stay for editing.
    PreparedListing row = stored;
    row.userID = editor.session().userID;
    row.artliste = ListKinds::TransferList;
    row.status = ListingStatus::Imported;
    return row;
}

} // namespace

Relisting::Relisting(AccountSession session) : m_session(std::move(session))
{
}

Relisting::Outcome Relisting::run(QList<int> ids, const WorkProgress &progress)
{
    Outcome outcome;
    Database db(m_session.ProgramDir);
    db.open();
    if (ids.isEmpty())
        ids = unsoldIds(db, m_session);
    outcome.total = static_cast<int>(ids.size());
    PreparedListings store(db);
    ListingEditor editor(m_session, db);
    ListingDraft design;
    editor.setUp(design, false);
    PictureCopies copies(m_session.ProgramDir, m_session.usern);
    std::vector<PreparedListing> rows;
    int nextId = store.nextId();
    for (int index = 0; index < ids.size(); ++index) {
        // Returning here skips insertAll and keep, so the destructor of copies deletes every
        // picture copied so far and no row is written.
        if (progress && !progress(index, outcome.total, QString())) {
            outcome.stopped = true;
            return outcome;
        }
        const std::optional<PreparedListing> stored = store.load(ids.at(index), m_session.house.aukid);
        // A listing that cannot be loaded for this auction house is skipped without using an id,
        // but it still counts in total.
        if (!stored)
            continue;
        // Ids are handed out in sequence from the store's next free id: with nextId 50 and three
        // loaded listings, the copies get 50, 51 and 52.
        Copy copy{ids.at(index), nextId++, stored->titel, {}};
        PreparedListing row = copyOf(editor, *stored, copy);
        row.id = copy.newId;
        for (int slot = 1; slot <= 3; ++slot) {
            // Each slot is cleared first, so a slot that is empty in the editor leaves none of the
            // source listing's picture names in the new row.
            row.picture(slot).clear();
            if (editor.pictures().occupied(slot))
                row.picture(slot) = copies.copy(editor.pictures().path(slot), slot, row.id);
        }
        rows.push_back(std::move(row));
        if (copy.findings.isEmpty())
            ++outcome.ready;
        else
            outcome.withFindings.append(copy);
    }
    store.insertAll(rows);
    // keep comes only after insertAll: if the insert throws, the copies are still deleted when
    // copies goes out of scope.
    copies.keep();
    if (progress)
        progress(outcome.total, outcome.total, QString());
    return outcome;
}

QString Relisting::summary(const Outcome &outcome)
{
    if (outcome.stopped)
        return QStringLiteral("Das Wiedereinstellen wurde abgebrochen, es wurde kein Artikel kopiert.");
    QString text = QStringLiteral("%1 Artikel wurden in die Übertragungsliste kopiert.\n%2 davon sind bereit zur "
                                  "Übertragung.")
                       .arg(outcome.copied())
                       .arg(outcome.ready);
    if (outcome.withFindings.isEmpty())
        return text;
    text += QStringLiteral("\n%1 Artikel müssen noch bearbeitet werden:").arg(outcome.withFindings.size());
    constexpr int Listed = 20;
    // At most 20 copies with findings are listed: with 25 of them, 20 are listed and the text ends
    // with "... und 5 weitere."
    for (const Copy &copy : outcome.withFindings.mid(0, Listed))
        text += QStringLiteral("\n\n%1:\n%2").arg(copy.title, copy.findings.join(QLatin1Char('\n')));
    if (outcome.withFindings.size() > Listed)
        text += QStringLiteral("\n\n... und %1 weitere.").arg(outcome.withFindings.size() - Listed);
    return text;
}
