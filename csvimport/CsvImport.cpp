#include "csvimport/CsvImport.h"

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

// Passes on each change of the rows that are through, at most a few hundred, so a large
// file does not flood the window; remembers when the answer was to stop.
class ProgressReporter {
public:
    ProgressReporter(const WorkProgress &progress, int total, std::atomic<bool> &stop)
        : m_progress(progress), m_total(total), m_stop(stop)
    {
    }

    // picturesDone and stored each count rows; together they make the rows that are through.
    // ask repeats an unchanged report, only to learn whether to go on. False: stop.
    bool report(int picturesDone, int stored, bool ask = false)
    {
        const int done = (picturesDone + stored) / 2;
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

std::vector<PicturePhase::Job> pictureJobs(const CsvTable &table, const ListingRowBuilder &builder, int firstId)
{
    std::vector<PicturePhase::Job> jobs;
    for (int row = 0; row < table.rowCount(); ++row) {
        const std::array<QString, 3> sources = builder.pictureSources(table.rows()[static_cast<size_t>(row)]);
        for (int slot = 1; slot <= 3; ++slot) {
            const QString &source = sources[static_cast<size_t>(slot - 1)];
            if (PictureImport::kindOf(source) != PictureImport::Source::None)
                jobs.push_back({row, slot, source, PictureNames::csvPictureName(firstId + row, slot)});
        }
    }
    return jobs;
}

} // namespace

QString CsvImport::pictureReport(const Result &result)
{
    constexpr int Listed = 20;
    if (result.pictureFindings.isEmpty())
        return {};
    const int rows = result.rowsWithPictureFindings;
    QString report = (rows == 1 ? QStringLiteral("In 1 Zeile") : QStringLiteral("In %1 Zeilen").arg(rows))
        + QStringLiteral(" konnten Bilder nicht übernommen werden; diese Artikel bleiben ungeprüft, bis Sie die "
                         "Bilder im Editor neu wählen oder entfernen:");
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

CsvImport::CsvImport(const AccountSession &session, Database &db) : m_session(session), m_db(db) {}

CsvImport::Result CsvImport::run(const CsvTable &table, const ImportFields &fields, const Options &options,
                                 const WorkProgress &progress)
{
    const int total = table.rowCount();
    ListingRowBuilder::Settings values = options.values;
    values.versandangabe = m_session.house.versandangabe;
    ListingRowBuilder builder(fields, values);
    PreparedListings listings(m_db);
    const int firstId = listings.nextId();
    // The rows take the ids that their pictures are named after.
    std::vector<PreparedListing> rows;
    rows.reserve(static_cast<size_t>(total));
    for (const CsvTable::Line &line : table.rows()) {
        PreparedListing row = builder.build(line);
        row.id = firstId + static_cast<int>(rows.size());
        row.userID = m_session.userID;
        row.aukID = m_session.house.aukid;
        rows.push_back(std::move(row));
    }
    const PictureFolder folder(m_session.ProgramDir);
    folder.ensureExists();
    PictureImport::removeLeftovers(folder.folderPath(), firstId);
    // Set once the progress answers that the import is to stop; downloads under way end soon after.
    std::atomic<bool> stop(false);
    PictureImport pictures(folder.folderPath(), options.csvFolder, &stop);
    pictures.setTimeouts(options.connectTimeoutMs, options.stallTimeoutMs);
    ProgressReporter reporter(progress, total, stop);
    const std::vector<PicturePhase::Job> jobs = pictureJobs(table, builder, firstId);
    std::vector<QString> reasons;
    const auto tick = [&](int rowsDone) { reporter.report(rowsDone, 0, true); };
    const std::vector<bool> stored = PicturePhase(pictures, options.parallelDownloads).run(jobs, total, tick, &reasons);

    QStringList written;
    Result result{total, false, {}, 0};
    std::vector<bool> rowHasFinding(static_cast<size_t>(total), false);
    for (size_t i = 0; i < jobs.size(); ++i) {
        // A picture that could not be taken keeps its name in the row, without a file.
        rows[static_cast<size_t>(jobs[i].row)].picture(jobs[i].slot) = jobs[i].name;
        if (stored[i]) {
            written.append(jobs[i].name);
            continue;
        }
        const CsvTable::Line &line = table.rows()[static_cast<size_t>(jobs[i].row)];
        result.pictureFindings.append(QStringLiteral("Zeile %1, Bild%2: %3: %4")
                                          .arg(line.fileLine)
                                          .arg(jobs[i].slot)
                                          .arg(jobs[i].source.trimmed(), reasons[i]));
        rowHasFinding[static_cast<size_t>(jobs[i].row)] = true;
    }
    result.rowsWithPictureFindings = static_cast<int>(std::count(rowHasFinding.begin(), rowHasFinding.end(), true));
    try {
        const bool complete = !stop && listings.insertAll(rows, [&](int storedRows) {
            return reporter.report(total, storedRows);
        });
        if (complete)
            return result;
    } catch (...) {
        folder.removeQuietly(written);
        throw;
    }
    folder.removeQuietly(written);
    return {0, true, {}, 0};
}
