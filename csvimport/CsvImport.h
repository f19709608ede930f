#pragma once

#include "core/AccountSession.h"
#include "core/WorkProgress.h"
#include "csvimport/CsvTable.h"
#include "csvimport/ImportFields.h"
#include "csvimport/ListingRowBuilder.h"
#include "csvimport/PicturePhase.h"

#include <QStringList>
#include <functional>

#include <QStringList>

class Database;

// One import of a loaded file into the account's transfer list: the values of every row
// are checked first, then the pictures are stored in parallel under the ids the rows will
// receive, then the rows are read from the file once more and stored one after another in
// one transaction. A failure or a cancel stores no row and removes the pictures this
// import wrote. No more than one row is held in memory at a time.
class CsvImport {
public:
    struct Options {
        // The shipping mode is the session's auction house's.
        ListingRowBuilder::Settings values;
        // Relative picture paths are taken from here: the CSV file's folder.
        QString csvFolder;
        int parallelDownloads;
        int connectTimeoutMs;
        int stallTimeoutMs;
        // Called with each finding as it is made (see Result::findings).
        std::function<void(const QString &finding)> finding;
        Options();
    };

    struct Result {
        int imported = 0;
        bool cancelled = false;
        // Characters the auction house cannot receive, one line per line of the file and
        // field ("Zeile 4, Titel: Zeichen ✓ ..."); the rows are imported all the same. The
        // first MaxFindingsKept of findingCount.
        QStringList findings;
        int findingCount = 0;
        // "Zeile L, BildK: <file>: <reason>" for each picture that could not be taken. Its
        // row keeps the picture's name without a file, so checking the row finds it.
        QStringList pictureFindings;
        int rowsWithPictureFindings = 0;
    };

    static constexpr int MaxFindingsKept = 200;

    // The closing words about the pictures that could not be taken; empty when all were.
    static QString pictureReport(const Result &result);

    CsvImport(const AccountSession &session, Database &db);

    // Raises AppError (the conversion's or the database's message, naming the line of the
    // file) when nothing was stored; also for a quote that is never closed.
    // progress counts rows (pictures and storing each count half of a row); when it answers
    // false the import stops, stores nothing and returns cancelled.
    Result run(
        const CsvTable &table, const ImportFields &fields, const Options &options, const WorkProgress &progress = {});

private:
    class ProgressReporter;
    // Converts every row without storing it: raises AppError at the first value that cannot
    // be converted. Returns the pictures to fetch and adds the findings to result.
    static std::vector<PicturePhase::Job> checkRows(const CsvTable &table, const ListingRowBuilder &builder,
        int firstId, const Options &options, Result &result, ProgressReporter &reporter);

    const AccountSession &m_session;
    Database &m_db;
};
