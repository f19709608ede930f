/*
 * Reads the sales statistics of one user from table auktionen on the caller's Database. days
 * groups running, sold and unsold listings by list kind and end date. soldPerCategory sums the
 * sold listings of an inclusive date range by category, and categoryNames maps category ids to
 * names for one auction house.
 */
#include "store/SalesDays.h"

#include "store/Categories.h"
#include "store/Database.h"
#include "store/ListKinds.h"
#include "store/Statement.h"

namespace {

// The day is the first ten characters of the stored end ("yyyy-MM-dd HH:mm:ss"); rows
// without an end have no day and are left out.
const QString DaysStatement
    = QStringLiteral("SELECT `artliste`, substr(`ende`, 1, 10) AS tag, count(*), "
                     "sum(CASE WHEN `gebotspreis` > 0 THEN `gebotspreis` ELSE `sofortkaufpreis` END), "
                     "sum(`gebotspreis`), sum(`gebote`) FROM `auktionen` "
                     "WHERE `userID`=:user AND `artliste` IN (:running, :sold, :unsold) AND `ende` IS NOT NULL "
                     "GROUP BY `artliste`, tag");

// Stored ends compare as texts: "yyyy-MM-dd HH:mm:ss" sorts by time.
const QString CategoryStatement = QStringLiteral(
    "SELECT `kategorie`, count(*), sum(CASE WHEN `gebotspreis` > 0 THEN `gebotspreis` ELSE `sofortkaufpreis` END) "
    "FROM `auktionen` WHERE `userID`=:user AND `artliste`=:sold AND `ende` >= :from AND `ende` < :after "
    "GROUP BY `kategorie`");

const QString DayFormat = QStringLiteral("yyyy-MM-dd");

} // namespace

SalesDays::SalesDays(Database &db, int userID) : m_db(db), m_userID(userID)
{
}

std::vector<SalesDays::Day> SalesDays::days()
{
    Statement query(m_db, DaysStatement);
    query.bind(QStringLiteral(":user"), m_userID)
        .bind(QStringLiteral(":running"), ListKinds::Running)
        .bind(QStringLiteral(":sold"), ListKinds::Sold)
        .bind(QStringLiteral(":unsold"), ListKinds::Unsold)
        .exec();
    std::vector<Day> result;
    while (query.next()) {
        Day day;
        // Columns are read by position in SELECT order: list kind, day, count, amount, bid sum and
        // bid count.
        day.listKind = query.value(0).toInt();
        day.day = QDate::fromString(query.value(1).toString(), Qt::ISODate);
        // A row whose end text does not begin with a valid ISO date is dropped, not counted under
        // an invalid day.
        if (!day.day.isValid())
            continue;
        day.count = query.value(2).toInt();
        // amount takes the bid price where there was one and the buy-now price otherwise;
        // bidAmount sums bid prices only.
        day.amount = query.value(3).toDouble();
        day.bidAmount = query.value(4).toDouble();
        day.bids = query.value(5).toInt();
        result.push_back(day);
    }
    return result;
}

std::vector<SalesDays::Category> SalesDays::soldPerCategory(const QDate &from, const QDate &to)
{
    Statement query(m_db, CategoryStatement);
    // The upper bound is the day after to, compared with <, so every time on the last day counts;
    // a range ending on the 31st binds the 1st of the next month.
    query.bind(QStringLiteral(":user"), m_userID)
        .bind(QStringLiteral(":sold"), ListKinds::Sold)
        .bind(QStringLiteral(":from"), from.toString(DayFormat))
        .bind(QStringLiteral(":after"), to.addDays(1).toString(DayFormat))
        .exec();
    std::vector<Category> result;
    while (query.next())
        result.push_back({query.value(0).toString(), query.value(1).toInt(), query.value(2).toDouble()});
    return result;
}

std::map<QString, QString> SalesDays::categoryNames(int aukid)
{
    std::map<QString, QString> names;
    // If two nodes share an id, the last name seen is kept.
    for (const Categories::Node &node : Categories(m_db, Categories::Table::Categories, aukid).all())
        names[node.id] = node.name;
    return names;
}
