#pragma once

#include "store/PreparedListing.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Database;

// The one writer of prepared listings into table auktionen: the editor's save, the CSV
// import and Auktions-Check. Insert and update bind every column of PreparedListing.
class PreparedListings {
public:
    // Called after each stored row with the number stored so far; false cancels.
    using KeepGoing = std::function<bool(int stored)>;

    // Opens its own connection for each operation.
    explicit PreparedListings(QString programDir);
    // Works on a connection the caller keeps: it is opened when closed and left open, so a
    // run over many listings does not connect anew for each step.
    explicit PreparedListings(Database &db);
    ~PreparedListings();

    // The id the next inserted row will get.
    int nextId();
    // Stores all rows under their own ids in one transaction: all or nothing. Returns false
    // when keepGoing cancelled (nothing stored); raises DatabaseError (nothing stored) when a
    // row cannot be stored.
    bool insertAll(const std::vector<PreparedListing> &rows, const KeepGoing &keepGoing = {});
    // The same for rows made one at a time: next fills the row and answers false after the
    // last, so no more than one row is held at once.
    bool insertEach(const std::function<bool(PreparedListing &row)> &next, const KeepGoing &keepGoing = {});
    // Inserts the row, or updates the row with its id and auction house, in one transaction;
    // beforeCommit runs inside it, and its failure undoes the statement. An update keeps the
    // row's userID and artliste. Returns the id of the row written.
    // Updates all rows (each by its id and auction house) in one transaction: all or nothing.
    void updateAll(const std::vector<PreparedListing> &rows);
    int insert(const PreparedListing &row, const std::function<void()> &beforeCommit = {});
    int update(const PreparedListing &row, const std::function<void()> &beforeCommit = {});
    // The stored row with this id at the auction house, if there is one.
    std::optional<PreparedListing> load(int id, int aukID);
    // Moves the account's transfer-list rows among ids to the article master, in one
    // transaction; returns how many moved.
    int moveToArticleMaster(const QList<int> &ids, int userID, int aukID);
    // The picture names the row holds now; empty names where it has none or no such row.
    std::array<QString, 3> pictureNames(int id, int aukID);
    // The listings of the account imported from a CSV file and not yet checked, in id order.
    std::vector<int> importedIds(int userID, int aukID);
    // Whether any listing still names the picture.
    bool pictureInUse(const QString &name);

private:
    class Use;

    std::unique_ptr<Database> m_own;
    Database &m_db;
};
