/*
 * Runs the statements on tables user, auktionshaus and auktionen for the account windows, and
 * every public query method holds a UnitOfWork on m_db for the length of its call. Rows come back
 * as plain structs read by column name, so the order of a SELECT's columns does not matter.
 * addUser writes a row and then looks up its id through idOfUser, which opens no UnitOfWork of its
 * own and so runs inside addUser's. removeSubAccountListings is the one method here that groups
 * its statements in a Transaction.
 */
#include "store/Accounts.h"

#include "store/AuctionHouseRow.h"

#include "store/ListKinds.h"
#include "store/PictureNames.h"
#include "store/Statement.h"
#include "store/Transaction.h"
#include "store/UnitOfWork.h"

namespace {

// Reads the columns by name, which lets auctionHouses and auctionHouseNamed select them in
// different orders.
Accounts::AuctionHouse houseOf(const Statement &row)
{
    return {row.integer(QStringLiteral("id")), row.text(QStringLiteral("name")), row.text(QStringLiteral("url")),
            row.integer(QStringLiteral("typ"))};
}

} // namespace

Accounts::Accounts(QString programDir) : m_db(std::move(programDir)) {}

std::vector<Accounts::AuctionHouse> Accounts::auctionHouses()
{
    UnitOfWork work(m_db);
    Statement query(m_db, QStringLiteral("SELECT `id`, `name`, `url`, `typ` FROM `auktionshaus` ORDER BY `name` ASC"));
    query.exec();
    std::vector<AuctionHouse> houses;
    while (query.next())
        houses.push_back(houseOf(query));
    return houses;
}

std::optional<Accounts::AuctionHouse> Accounts::auctionHouseNamed(const QString &name)
{
    UnitOfWork work(m_db);
    Statement query(m_db, QStringLiteral("SELECT `url`, `id`, `name`, `typ` FROM `auktionshaus` WHERE name=:name"));
    query.bind(QStringLiteral(":name"), name).exec();
    // No row of that name gives no value; with several rows, only the first one the query returns
    // is used.
    if (!query.next())
        return std::nullopt;
    return houseOf(query);
}

bool Accounts::userExists(const QString &usern, int aukid)
{
    UnitOfWork work(m_db);
    Statement query(m_db, QStringLiteral("SELECT * FROM `user` WHERE usern=:usern AND `aukid`=:aukid"));
    query.bind(QStringLiteral(":usern"), usern).bind(QStringLiteral(":aukid"), aukid).exec();
    return query.next();
}

int Accounts::addUser(const NewUser &user)
{
    UnitOfWork work(m_db);
    const ServerData &server = user.server;
    // The auction house is stored twice: its name goes into auktionshaus and its id into aukid,
    // which the lookups here match on.
    Statement::run(m_db,
                   QStringLiteral("INSERT INTO `user` (`usern`, `password`, `uid`, `lastupdate`, `auktionshaus`, "
                                  "`hauptid`, `firma`, `name`, `adresse`, `plz`, `ort`, `land`, `telefon`, `email`, "
                                  "`aukid`) VALUES(:usern, :password, :uid, :lastupdate, :auktionshaus, :hauptid, "
                                  ":firma, :name, :adresse, :plz, :ort, :land, :telefon, :email, :aukid)"),
                   {{QStringLiteral(":usern"), user.usern},
                    {QStringLiteral(":password"), user.password},
                    {QStringLiteral(":uid"), server.uid},
                    {QStringLiteral(":lastupdate"), QString::fromLatin1(FirstLastUpdate)},
                    {QStringLiteral(":auktionshaus"), user.auctionHouseName},
                    {QStringLiteral(":hauptid"), user.hauptid},
                    {QStringLiteral(":firma"), server.firma},
                    {QStringLiteral(":name"), server.name},
                    {QStringLiteral(":adresse"), server.adresse},
                    {QStringLiteral(":plz"), server.plz},
                    {QStringLiteral(":ort"), server.ort},
                    {QStringLiteral(":land"), server.land},
                    {QStringLiteral(":telefon"), server.telefon},
                    {QStringLiteral(":email"), server.email},
                    {QStringLiteral(":aukid"), user.aukid}});
    // Reads the id back by usern and aukid rather than from the insert, while addUser's unit of
    // work is still open.
    return idOfUser(user.usern, user.aukid);
}

int Accounts::idOfUser(const QString &usern, int aukid)
{
    return Statement::scalar(m_db, QStringLiteral("SELECT `id` FROM `user` WHERE `usern`=:usern AND aukid=:aukid"),
                             {{QStringLiteral(":usern"), usern}, {QStringLiteral(":aukid"), aukid}})
        .toInt();
}

std::vector<Accounts::SubAccount> Accounts::subAccounts(int masterId)
{
    UnitOfWork work(m_db);
    Statement query(m_db, QStringLiteral("SELECT `usern`, `password`, `uid`, `aukid`, `id` FROM `user` "
                                         "WHERE `hauptid`=:master ORDER BY `name` ASC;"));
    query.bind(QStringLiteral(":master"), masterId).exec();
    std::vector<SubAccount> accounts;
    while (query.next()) {
        // The brace order follows the SubAccount fields (uid, password, usern, aukid, id), not the
        // SELECT's column order.
        accounts.push_back({query.text(QStringLiteral("uid")), query.text(QStringLiteral("password")),
                            query.text(QStringLiteral("usern")), query.integer(QStringLiteral("aukid")),
                            query.integer(QStringLiteral("id"))});
    }
    return accounts;
}

void Accounts::removeUser(const QString &usern, int aukid)
{
    UnitOfWork work(m_db);
    // There is no hauptid condition, so a sub-account row and an own-account row with that name at
    // that house are both deleted.
    Statement::run(m_db, QStringLiteral("DELETE FROM `user` WHERE usern=:usern AND aukid=:aukid"),
                   {{QStringLiteral(":usern"), usern}, {QStringLiteral(":aukid"), aukid}});
}

QStringList Accounts::removeSubAccountListings(int masterId, const SubAccount &subAccount)
{
    UnitOfWork work(m_db);
    // Matches the master's rows of list kind MultiUser at the sub-account's house, plus every row
    // the sub-account owns. The same clause and values drive both the picture SELECT and the
    // DELETE, so both cover the same rows.
    const QString rows = QStringLiteral("FROM `auktionen` WHERE (`userID`=:master AND `artliste`=:houseRows AND "
                                        "`aukID`=:house) OR `userID`=:sub");
    const QVariantMap values{{QStringLiteral(":master"), masterId},
        {QStringLiteral(":houseRows"), ListKinds::MultiUser}, {QStringLiteral(":house"), subAccount.aukid},
        {QStringLiteral(":sub"), subAccount.id}};
    QStringList pictures;
    Transaction transaction(m_db);
    {
        Statement named(m_db, QStringLiteral("SELECT `pic1`, `pic2`, `pic3` ") + rows);
        for (auto it = values.begin(); it != values.end(); ++it)
            named.bind(it.key(), it.value());
        named.exec();
        while (named.next()) {
            for (const char *column : {"pic1", "pic2", "pic3"}) {
                const QString name = named.text(QLatin1String(column));
                // Names that PictureNames rejects are skipped, and a picture named by several rows
                // or columns is collected only once.
                if (PictureNames::isPictureName(name) && !pictures.contains(name))
                    pictures << name;
            }
        }
    }
    // Pictures are counted only after the delete, so references from the removed rows no longer
    // count.
    Statement::run(m_db, QStringLiteral("DELETE ") + rows, values);
    QStringList unused;
    const QString users
        = QStringLiteral("SELECT COUNT(*) FROM `auktionen` WHERE `pic1`=:name OR `pic2`=:name OR `pic3`=:name");
    for (const QString &name : pictures) {
        // A count of zero means no remaining listing names the picture in any of its three
        // columns, so the picture goes into the result.
        if (Statement::scalar(m_db, users, {{QStringLiteral(":name"), name}}).toInt() == 0)
            unused << name;
    }
    // The commit comes after the counts, so the delete and the reference checks land together.
    transaction.commit();
    return unused;
}

std::vector<AccountEntry> Accounts::ownAccounts()
{
    UnitOfWork work(m_db);
    // hauptid 0 marks an account of its own; rows that have a master are left out.
    Statement query(m_db, QStringLiteral("SELECT `usern`, `password`, `uid`, `aukid`, `id` FROM `user` WHERE `hauptid`=0"));
    query.exec();
    std::vector<AccountEntry> accounts;
    while (query.next()) {
        accounts.push_back({query.text(QStringLiteral("uid")), query.text(QStringLiteral("password")),
                            query.text(QStringLiteral("usern")), query.integer(QStringLiteral("aukid")),
                            query.integer(QStringLiteral("id"))});
    }
    return accounts;
}

void Accounts::changePassword(int userId, const QString &newPassword)
{
    UnitOfWork work(m_db);
    // Keyed on the local id, so only that one row changes even when the name recurs at other
    // houses.
    Statement::run(m_db, QStringLiteral("UPDATE `user` SET `password`=:password WHERE id=:id;"),
                   {{QStringLiteral(":password"), newPassword}, {QStringLiteral(":id"), userId}});
}

::AuctionHouse Accounts::auctionHouseRow(int aukid)
{
    UnitOfWork work(m_db);
    Statement query(m_db, QStringLiteral("SELECT * FROM `auktionshaus` WHERE id=:id"));
    query.bind(QStringLiteral(":id"), aukid).exec();
    if (!query.next())
        return {};
    return auctionHouseFromRow(query);
}

std::optional<QString> Accounts::lastUpdate(const QString &usern, int aukid)
{
    UnitOfWork work(m_db);
    // Reads lastupdate from the full row by name. A row with an empty stamp still gives a value;
    // only a missing row gives none.
    Statement query(m_db, QStringLiteral("SELECT * FROM `user` WHERE usern=:usern AND aukid=:aukid"));
    query.bind(QStringLiteral(":usern"), usern).bind(QStringLiteral(":aukid"), aukid).exec();
    if (!query.next())
        return std::nullopt;
    return query.text(QStringLiteral("lastupdate"));
}

QString Accounts::lastUpdateOf(int userId)
{
    UnitOfWork work(m_db);
    return Statement::scalar(m_db, QStringLiteral("SELECT `lastupdate` FROM `user` where `id`=:id"),
                             {{QStringLiteral(":id"), userId}})
        .toString();
}

void Accounts::stampLastUpdate(const QString &usern, int aukid, const QString &stamp)
{
    UnitOfWork work(m_db);
    // Matches by name and house, so every row of that name at that house, sub-account rows
    // included, gets the same stamp.
    Statement::run(m_db, QStringLiteral("UPDATE `user` SET lastupdate=:stamp WHERE usern=:name AND aukid=:house"),
                   {{QStringLiteral(":stamp"), stamp}, {QStringLiteral(":name"), usern}, {QStringLiteral(":house"), aukid}});
}
