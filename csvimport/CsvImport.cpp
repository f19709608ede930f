/*
 * Runs one import in passes that share the stop flag and a single ProgressReporter. checkRows
 * converts every row and collects picture jobs in row and slot order. PicturePhase then stores
 * those pictures. A second reading of the table builds each row again and hands it to
 * PreparedListings::insertEach. Both readings count rows the same way, and that row index is what
 * ties each job to its row. Pictures written are tracked by name and removed again on an exception
 * or a cancel.
 */
#include "csvimport/CsvImport.h"

#include "core/AppError.h"
#include "csvimport/PicturePhase.h"
#include "exchange/PictureDownloadPool.h"
#include "store/Database.h"
#include "store/PictureFolder.h"
#include "store/PictureNames.h"
#include "store/PreparedListings.h"

#include <QStringList>

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

// Rows checked between two questions whether to go on.
constexpr int CheckedRowsPerReport = 4096;

} // namespace

// Passes on each change of the rows that are through, at most a few hundred, so a large
// file does not flood the window; remembers when the answer was to stop.
class CsvImport::ProgressReporter {
public:
    ProgressReporter(const WorkProgress &progress, int total, std::atomic<bool> &stop)
        : m_progress(progress), m_total(total), m_stop(stop)
    {
    }

    // picturesDone and stored each count rows; together they make the rows that are through.
    // ask repeats an unchanged report, only to learn whether to go on. False: stop.
    bool report(int picturesDone, int stored, bool ask = false)
    {
        // The two counts sum to twice the rows that are through. While pictures load,
        // report(rowsDone, 0, true) gives rowsDone/2. While storing, report(total, stored) gives
        // (total + stored)/2, so with total 100 and 40 rows stored the count is 70.
        const int done = (picturesDone + stored) / 2;
        // Once stopped, nothing more is passed on. An unchanged count is passed on only when ask
        // is set.
        if (m_progress && !m_stop && (done != m_last || ask)) {
            m_last = done;
            if (!m_progress(done, m_total, QString()))
                m_stop = true;
        }
        return !m_stop;
    }

private:
    const WorkProgress &m_progress;
    int m_total;
    std::atomic<bool> &m_stop;
    int m_last = -1;
};

QString CsvImport::pictureReport(const Result &result)
{
    constexpr int Listed = 20;
    if (result.pictureFindings.isEmpty())
        return {};
    const int rows = result.rowsWithPictureFindings;
    QString report = (rows == 1 ? QStringLiteral("In 1 Zeile") : QStringLiteral("In %1 Zeilen").arg(rows))
        + QStringLiteral(" konnten Bilder nicht übernommen werden; diese Artikel bleiben ungeprüft, bis Sie die "
                         "Bilder im Editor neu wählen oder entfernen:");
    // With 25 findings, the first 20 are listed, followed by "... und 5 weitere".
    for (const QString &finding : result.pictureFindings.mid(0, Listed))
        report += QStringLiteral("\r\n") + finding;
    if (result.pictureFindings.size() > Listed)
        report += QStringLiteral("\r\n... und %1 weitere").arg(result.pictureFindings.size() - Listed);
    return report;
}

CsvImport::Options::Options()
    : parallelDownloads(PictureDownloadPool::DefaultParallel),
      connectTimeoutMs(PictureDownloadPool::DefaultConnectTimeoutMs),
      stallTimeoutMs(PictureDownloadPool::DefaultStallTimeoutMs)
{
}

namespace {

CsvImport::Result cancelled()
{
    CsvImport::Result result;
    result.cancelled = true;
    return result;
}

} // namespace

CsvImport::CsvImport(const AccountSession &session, Database &db) : m_session(session), m_db(db)
{
}

CsvImport::Result CsvImport::run(
    const CsvTable &table, const ImportFields &fields, const Options &options, const WorkProgress &progress)
{
    // Checked before anything else, so an unclosed quote stores no row and writes no picture.
    if (table.unclosedQuoteLine() > 0) {
        throw AppError(QStringLiteral("Zeile %1: Hier beginnt ein Anführungszeichen, das nicht wieder geschlossen "
                                      "wird.\r\nDer Import wurde abgebrochen, es wurde kein Artikel gespeichert.")
                           .arg(table.unclosedQuoteLine()));
    }
    const int total = table.rowCount();
    ListingRowBuilder::Settings values = options.values;
    // The shipping mode always comes from the session, whatever options.values holds.
    values.versandangabe = m_session.house.versandangabe;
    const ListingRowBuilder builder(fields, values);
    PreparedListings listings(m_db);
    // The rows take the ids that their pictures are named after.
    const int firstId = listings.nextId();
    // Set once the progress answers that the import is to stop; downloads under way end soon after.
    std::atomic<bool> stop(false);
    ProgressReporter reporter(progress, total, stop);
    Result result;
    const std::vector<PicturePhase::Job> jobs = checkRows(table, builder, firstId, options, result, reporter);
    // A stop during checking returns before the picture folder is touched.
    if (stop)
        return cancelled();

    const PictureFolder folder(m_session.ProgramDir);
    folder.ensureExists();
    PictureImport::removeLeftovers(folder.folderPath(), firstId);
    PictureImport pictures(folder.folderPath(), options.csvFolder, &stop);
    pictures.setTimeouts(options.connectTimeoutMs, options.stallTimeoutMs);
    std::vector<QString> reasons;
    // stored and reasons are indexed like jobs: stored[i] says whether job i's picture was
    // written, and reasons[i] says why it was not.
    const std::vector<bool> stored
        = PicturePhase(pictures, options.parallelDownloads)
              .run(
                  jobs, total, [&](int rowsDone) { reporter.report(rowsDone, 0, true); }, &reasons);
    QStringList written;
    // Flags are kept per row, not per job, so a row with failures in several slots counts once.
    std::vector<bool> rowHasFinding(static_cast<size_t>(total), false);
    for (size_t i = 0; i < jobs.size(); ++i) {
        if (stored[i]) {
            written.append(jobs[i].name);
            continue;
        }
        result.pictureFindings.append(QStringLiteral("Zeile %1, Bild%2: %3: %4")
                                          .arg(jobs[i].fileLine)
                                          .arg(jobs[i].slot)
                                          .arg(jobs[i].source.trimmed(), reasons[i]));
        rowHasFinding[static_cast<size_t>(jobs[i].row)] = true;
    }
    result.rowsWithPictureFindings = static_cast<int>(std::count(rowHasFinding.begin(), rowHasFinding.end(), true));
    try {
        CsvTable::Rows rows = table.rows();
        CsvTable::Line line;
        int index = 0;
        // job walks jobs alongside the rows; this relies on checkRows having pushed the jobs in
        // ascending row order.
        size_t job = 0;
        const auto nextRow = [&](PreparedListing &row) {
            if (!rows.next(line))
                return false;
            row = builder.build(line);
            row.id = firstId + index;
            row.userID = m_session.userID;
            row.aukID = m_session.house.aukid;
            // A picture that could not be taken keeps its name in the row, without a file.
            for (; job < jobs.size() && jobs[job].row == index; ++job)
                row.picture(jobs[job].slot) = jobs[job].name;
            ++index;
            return true;
        };
        // If stop was set during the picture phase, insertEach is never called and the code below
        // treats the run as cancelled.
        const bool complete
            = !stop && listings.insertEach(nextRow, [&](int storedRows) { return reporter.report(total, storedRows); });
        if (complete) {
            result.imported = index;
            return result;
        }
    } catch (...) {
        // The pictures are removed before the error is rethrown, so a failure leaves no files
        // behind for rows that were not stored.
        folder.removeQuietly(written);
        throw;
    }
    // Reached when storing did not complete.
    folder.removeQuietly(written);
    return cancelled();
}

std::vector<PicturePhase::Job> CsvImport::checkRows(const CsvTable &table, const ListingRowBuilder &builder,
    int firstId, const Options &options, Result &result, ProgressReporter &reporter)
{
    std::vector<PicturePhase::Job> jobs;
    // Columns outside this list reach checkRows as empty texts and are never decoded.
    const std::vector<bool> wanted = builder.columnsChecked(table.columnCount());
    CsvTable::Rows rows = table.rows();
    CsvTable::Line line;
    for (int row = 0; rows.next(line, &wanted); ++row) {
        // Asks at rows 0, 4096, 8192 and so on; report(0, 0, true) repeats a count of 0 only to
        // learn whether to stop.
        if (row % CheckedRowsPerReport == 0 && !reporter.report(0, 0, true))
            break;
        builder.check(line);
        const std::array<QString, 3> sources = builder.pictureSources(line);
        // Slots 1 to 3 map to sources[0..2]. A source of kind None gets no job and no picture
        // name.
        for (int slot = 1; slot <= 3; ++slot) {
            const QString &source = sources[static_cast<size_t>(slot - 1)];
            if (PictureImport::kindOf(source) != PictureImport::Source::None)
                jobs.push_back({row, slot, source, PictureNames::csvPictureName(firstId + row, slot), line.fileLine});
        }
        for (const QString &finding : builder.wireFindings(line)) {
            // findingCount counts every finding, but only the first MaxFindingsKept are kept;
            // options.finding still receives each one.
            if (result.findingCount++ < MaxFindingsKept)
                result.findings.append(finding);
            if (options.finding)
                options.finding(finding);
        }
    }
    return jobs;
}
