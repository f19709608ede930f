#pragma once

#include "core/AccountSession.h"
#include "core/WorkProgress.h"
#include "csvimport/CsvTable.h"
#include "csvimport/ImportFields.h"
#include "csvimport/ListingRowBuilder.h"

#include <QStringList>

class Database;

// One import of a loaded file into the account's transfer list: the values of every row
// are converted first, then the pictures are stored in parallel under the ids the rows
// will receive, then all rows are stored in one transaction. A failure or a cancel
// stores no row and removes the pictures this import wrote.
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
        Options();
    };

    struct Result {
        int imported = 0;
        bool cancelled = false;
        // "Zeile L, BildK: <file>: <reason>" for each picture that could not be taken. Its
        // row keeps the picture's name without a file, so checking the row finds it.
        QStringList pictureFindings;
        int rowsWithPictureFindings = 0;
    };

    // The closing words about the pictures that could not be taken; empty when all were.
    static QString pictureReport(const Result &result);

    CsvImport(const AccountSession &session, Database &db);

    // Raises AppError (the conversion's or the database's message) when nothing was stored.
    // progress counts rows (pictures and storing each count half of a row); when it answers
    // false the import stops, stores nothing and returns cancelled.
    Result run(const CsvTable &table, const ImportFields &fields, const Options &options,
               const WorkProgress &progress = {});

private:
    const AccountSession &m_session;
    Database &m_db;
};
