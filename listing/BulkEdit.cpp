/*
 * Applies one Change to a list of prepared listings by rebuilding each changed row into a draft,
 * checking it the way the editor does, and collecting the rows that pass. Rows that fail the check
 * or throw an AppError are reported with their findings and left as stored. The collected rows are
 * written with one updateAll call only after the whole list has been walked, so a stop midway
 * writes nothing.
 */
#include "listing/BulkEdit.h"

#include "core/AppError.h"
#include "listing/ListingCheck.h"
#include "listing/ListingEditor.h"
#include "listing/ListingLoad.h"
#include "listing/ListingSave.h"
#include "store/Database.h"
#include "store/ListKinds.h"
#include "store/PreparedListings.h"

#include <cmath>

namespace {

// Each unset optional keeps the stored value, and each flag that is set is stored as 1 or 0.
void applyChange(const BulkEdit::Change &change, PreparedListing &row)
{
    row.startpreis = change.startPrice.applied(row.startpreis);
    row.sofortkaufpreis = change.buyNowPrice.applied(row.sofortkaufpreis);
    row.dauer = change.durationDays.value_or(row.dauer);
    row.anzahl = change.quantity.value_or(row.anzahl);
    row.versandkosten = change.shippingCost.value_or(row.versandkosten);
    row.zahlungsmethode = change.paymentText.value_or(row.zahlungsmethode);
    row.kategorie = change.categoryId.value_or(row.kategorie);
    const auto flag = [](const std::optional<bool> &wanted, int &value) {
        if (wanted)
            value = *wanted ? 1 : 0;
    };
    flag(change.bold, row.fett);
    flag(change.highlight, row.marker);
    flag(change.topCategory, row.topkat);
    flag(change.gallery, row.galerie);
    flag(change.frontPage, row.startseite);
}

// Listings of the article master list are rebuilt for that list; every other list kind is rebuilt
// as a transfer-list row.
ListingSave::Target targetOf(int listKind)
{
    return listKind == ListKinds::ArticleMaster ? ListingSave::ArticleMaster : ListingSave::TransferList;
}

} // namespace

double BulkEdit::Price::applied(double before) const
{
    switch (mode) {
    case Mode::Keep:
        return before;
    case Mode::Set:
        // Set rounds the new amount to cents: 12.345 becomes round(1234.5) / 100 = 12.35.
        return std::round(value * 100.0) / 100.0;
    case Mode::Percent:
        break;
    }
    // Percent scales and rounds in one step: 20.00 with -10 gives round(20 * 90) / 100 = 18.00.
    return std::round(before * (100.0 + value)) / 100.0;
}

BulkEdit::BulkEdit(AccountSession session) : m_session(std::move(session))
{
}

BulkEdit::Outcome BulkEdit::run(const QList<int> &ids, const Change &change, const WorkProgress &progress)
{
    Outcome outcome;
    outcome.total = static_cast<int>(ids.size());
    Database db(m_session.ProgramDir);
    db.open();
    PreparedListings store(db);
    ListingEditor editor(m_session, db);
    ListingDraft design;
    editor.setUp(design, false);
    std::vector<PreparedListing> changed;
    for (int index = 0; index < ids.size(); ++index) {
        if (progress && !progress(index, outcome.total, QString())) {
            outcome.stopped = true;
            // Returns before updateAll, so the rows already collected are dropped.
            return outcome;
        }
        std::optional<PreparedListing> stored = store.load(ids.at(index), m_session.house.aukid);
        // Missing ids, listings of another user and listings outside the prepared lists are
        // skipped without a failure, so changed plus failed can be less than total.
        if (!stored || stored->userID != m_session.userID || !ListKinds::isPrepared(stored->artliste))
            continue;
        PreparedListing row = *stored;
        applyChange(change, row);
        Failure failure{row.id, row.titel, {}};
        try {
            ListingLoad::Loaded loaded = ListingLoad(editor).draftOf(row, ListingLoad::Source::Saved, design);
            ListingValues values;
            const ListingCheck::Result result
                = ListingCheck(editor).check(loaded.draft, ListingCheck::Mode::Full, values);
            for (const ListingCheck::Finding &finding : result.findings)
                failure.findings.append(finding.message);
            if (failure.findings.isEmpty()) {
                // The rebuilt row keeps the stored id, owner, house and list, and its three
                // picture slots are taken from the stored row.
                PreparedListing checked = ListingSave(editor, loaded.draft, values).rowFor(targetOf(row.artliste));
                checked.id = row.id;
                checked.userID = row.userID;
                checked.aukID = row.aukID;
                checked.artliste = row.artliste;
                for (int slot = 1; slot <= 3; ++slot)
                    checked.picture(slot) = row.picture(slot);
                changed.push_back(std::move(checked));
                continue;
            }
        } catch (const AppError &error) {
            failure.findings.append(error.text());
        }
        outcome.failed.append(failure);
    }
    store.updateAll(changed);
    outcome.changed = static_cast<int>(changed.size());
    // The final report comes after the writes and passes total for both counts.
    if (progress)
        progress(outcome.total, outcome.total, QString());
    return outcome;
}

QString BulkEdit::summary(const Outcome &outcome)
{
    if (outcome.stopped)
        return QStringLiteral("Die Änderung wurde abgebrochen, kein Artikel wurde geändert.");
    QString text = QStringLiteral("%1 von %2 Artikeln wurden geändert.").arg(outcome.changed).arg(outcome.total);
    if (outcome.failed.isEmpty())
        return text;
    text += QStringLiteral("\n%1 Artikel behalten ihre bisherigen Werte:").arg(outcome.failed.size());
    // At most 20 failures are listed with their findings; 23 failures add "... und 3 weitere.".
    constexpr int Listed = 20;
    for (const Failure &failure : outcome.failed.mid(0, Listed))
        text += QStringLiteral("\n\n%1:\n%2").arg(failure.title, failure.findings.join(QLatin1Char('\n')));
    if (outcome.failed.size() > Listed)
        text += QStringLiteral("\n\n... und %1 weitere.").arg(outcome.failed.size() - Listed);
    return text;
}
