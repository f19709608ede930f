/*
 * Runs the Auktions-Check over every listing imported for the session's user at its auction house,
 * using one editor set up without a window. Each listing is loaded, and it is checked in full only
 * when loading reports no problems. A listing that passes is saved to the transfer list, and every
 * other one counts as having findings. closingMessage then turns the counts and the collected
 * lines into one text.
 */
#include "listing/AuctionCheck.h"

#include "listing/ListingCheck.h"
#include "listing/ListingEditor.h"
#include "listing/ListingLoad.h"
#include "listing/ListingSave.h"
#include "store/Database.h"
#include "store/PreparedListings.h"

#include <exception>

namespace {

// Joins the findings as lines, each after a newline, and lists at most 20: 25 findings give 20
// lines followed by "... und 5 weitere".
QString findingLines(const QStringList &findings)
{
    constexpr int Listed = 20;
    QString lines;
    for (const QString &finding : findings.mid(0, Listed))
        lines += QLatin1Char('\n') + finding;
    if (findings.size() > Listed)
        lines += QStringLiteral("\n... und %1 weitere").arg(findings.size() - Listed);
    return lines;
}

constexpr int UnsendableShown = 15;

// Empty when nothing was kept back. Otherwise it gives a heading and up to UnsendableShown lines,
// so 18 entries show 15 lines and "... und 3 weitere.".
QString unsendableLines(const QStringList &unsendable)
{
    if (unsendable.isEmpty())
        return QString();
    QString text = QStringLiteral("\n\nZeichen, die das Auktionshaus nicht empfangen kann:");
    for (const QString &line : unsendable.mid(0, UnsendableShown))
        text += QLatin1Char('\n') + line;
    if (unsendable.size() > UnsendableShown)
        text += QStringLiteral("\n... und %1 weitere.").arg(unsendable.size() - UnsendableShown);
    return text;
}

} // namespace

AuctionCheck::AuctionCheck(AccountSession session) : m_session(std::move(session))
{
}

AuctionCheck::Outcome AuctionCheck::run(const WorkProgress &progress)
{
    Outcome outcome;
    Database db(m_session.ProgramDir);
    const std::vector<int> ids = PreparedListings(db).importedIds(m_session.userID, m_session.house.aukid);
    outcome.total = static_cast<int>(ids.size());
    ListingEditor editor(m_session, db);
    ListingDraft design;
    editor.setUp(design, false);
    for (const int id : ids) {
        // Asked before each listing with the count done so far. A false answer stops the run and
        // also skips the final report after the loop.
        if (progress && !progress(outcome.checked, outcome.total, QString())) {
            outcome.stopped = true;
            break;
        }
        ++outcome.checked;
        try {
            std::optional<ListingLoad::Loaded> loaded
                = ListingLoad(editor).load(id, ListingLoad::Source::Saved, design);
            ListingValues values;
            if (loaded) {
                for (const QString &problem : loaded->problems)
                    outcome.findings.append(
                        QStringLiteral("Artikel %1 (%2): %3").arg(QString::number(id), loaded->draft.title, problem));
            }
            // A listing whose load reported problems is not checked at all; it falls through to
            // the count of listings with findings.
            if (loaded && loaded->problems.isEmpty()) {
                const ListingCheck::Result result
                    = ListingCheck(editor).check(loaded->draft, ListingCheck::Mode::Full, values);
                if (result.passed()) {
                    ListingSave(editor, loaded->draft, values).save(ListingSave::TransferList, true, id);
                    ++outcome.saved;
                    continue;
                }
                // Only unsendable findings are kept as text here; the other findings only count
                // the listing.
                for (const ListingCheck::Finding &finding : result.findings) {
                    if (finding.unsendable)
                        outcome.unsendable.append(QStringLiteral("„%1“: %2").arg(values.title, finding.message));
                }
            }
        } catch (const std::exception &) {
            // A listing that cannot be saved keeps its findings; the run goes on.
        }
        // Reached by every listing that was not saved: a failed load, load problems, a failed
        // check or a thrown exception.
        ++outcome.withFindings;
    }
    // The final call after a full run, where checked equals total, for example 40 of 40.
    if (progress && !outcome.stopped)
        progress(outcome.checked, outcome.total, QString());
    return outcome;
}

QString AuctionCheck::closingMessage(const Outcome &outcome)
{
    return (outcome.stopped ? QStringLiteral("Der Auktions-Check wurde abgebrochen.\n")
                            : QStringLiteral("Der Auktions-Check ist abgeschlossen.\n"))
        + QStringLiteral("Geprüft: %1 von %2 Artikeln\nGespeichert: %3\nMit Beanstandungen: %4")
              .arg(outcome.checked)
              .arg(outcome.total)
              .arg(outcome.saved)
              .arg(outcome.withFindings)
        + findingLines(outcome.findings) + unsendableLines(outcome.unsendable);
}
