#include "store/SalesDays.h"

#include "store/Categories.h"
#include "store/Database.h"
#include "store/ListKinds.h"
#include "store/Statement.h"

namespace {

// The day is the first ten characters of the stored end ("yyyy-MM-dd HH:mm:ss"); rows
// without an end have no day and are left out.
const QString DaysStatement
    = QStringLiteral("SELECT `artliste`, substr(`ende`, 1, 10) AS tag, `kategorie`, count(*), "
                     "sum(CASE WHEN `gebotspreis` > 0 THEN `gebotspreis` ELSE `sofortkaufpreis` END), "
                     "sum(`gebotspreis`), sum(`gebote`) FROM `auktionen` "
                     "WHERE `userID`=:user AND `artliste` IN (:running, :sold, :unsold) AND `ende` IS NOT NULL "
                     "GROUP BY `artliste`, tag, `kategorie`");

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
        day.listKind = query.value(0).toInt();
        day.day = QDate::fromString(query.value(1).toString(), Qt::ISODate);
        if (!day.day.isValid())
            continue;
        day.category = query.value(2).toString();
        day.count = query.value(3).toInt();
        day.amount = query.value(4).toDouble();
        day.bidAmount = query.value(5).toDouble();
        day.bids = query.value(6).toInt();
        result.push_back(day);
    }
    return result;
}

std::map<QString, QString> SalesDays::categoryNames(int aukid)
{
    std::map<QString, QString> names;
    for (const Categories::Node &node : Categories(m_db, Categories::Table::Categories, aukid).all())
        names[node.id] = node.name;
    return names;
}
