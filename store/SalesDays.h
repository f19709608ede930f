#pragma once

#include <QDate>
#include <QString>
#include <map>
#include <vector>

class Database;

// The downloaded listings of one account (running, sold, unsold) summed per list and day of
// their end, and the sold ones per category, on the caller's connection: what the sales
// overview is computed from. The database does the heavy grouping; the calendar (weeks,
// months) is left to the caller.
class SalesDays {
public:
    struct Day {
        int listKind = 0;
        // The day of the end as stored (the seller's wall-clock date).
        QDate day;
        int count = 0;
        // The sum of the selling prices: the highest bid, or the fixed price without a bid.
        double amount = 0.0;
        // The sum of the highest bids alone (what the running auctions stand at).
        double bidAmount = 0.0;
        int bids = 0;
    };

    SalesDays(Database &db, int userID);

    struct Category {
        QString id;
        int sold = 0;
        double amount = 0.0;
    };

    std::vector<Day> days();
    // The sold listings that ended from `from` to `to` (both days included), per category.
    std::vector<Category> soldPerCategory(const QDate &from, const QDate &to);
    // The names of the auction house's categories by id.
    std::map<QString, QString> categoryNames(int aukid);

private:
    Database &m_db;
    int m_userID;
};
