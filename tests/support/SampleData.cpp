/*
 * Fills a local database with accounts, listings and categories for tests. Accounts and categories
 * go in with one-off statements. Listings take one of two paths: prepared kinds go through
 * PreparedListings with only the columns the program itself writes, and every other kind goes
 * through a raw INSERT of all server columns. variedListing derives every field of a listing from
 * its number and now alone, and addListings feeds it the numbers 0 to count-1, so the same
 * arguments always give the same rows.
 */
#include "tests/support/SampleData.h"

#include "store/Database.h"
#include "store/DbValues.h"
#include "store/ListKinds.h"
#include "store/PreparedListings.h"
#include "store/Statement.h"
#include "store/Transaction.h"

#include <QStringList>
#include <array>

namespace {

// The named placeholders must match bindListing's bind calls one for one; addListings prepares the
// statement once and binds it again for each row.
const QString InsertListing = QStringLiteral(
    "INSERT INTO auktionen (userID, aukID, artliste, status, titel, auktionstyp, dauer, anzahl, startpreis, "
    "sofortkaufpreis, gebotspreis, gebote, pic1, pic2, pic3, ende, kategorie) VALUES (:userID, :aukID, :artliste, "
    ":status, "
    ":titel, :auktionstyp, :dauer, :anzahl, :startpreis, :sofortkaufpreis, :gebotspreis, :gebote, :pic1, :pic2, "
    ":pic3, :ende, :kategorie)");

void bindListing(Statement &insert, int userID, const SampleData::Listing &l)
{
    // An empty ende binds a null QVariant rather than an empty string, so listings without an end
    // store NULL.
    insert.bind(QStringLiteral(":userID"), userID)
        .bind(QStringLiteral(":aukID"), l.aukID)
        .bind(QStringLiteral(":artliste"), l.listKind)
        .bind(QStringLiteral(":status"), l.status)
        .bind(QStringLiteral(":titel"), l.titel)
        .bind(QStringLiteral(":auktionstyp"), l.auktionstyp)
        .bind(QStringLiteral(":dauer"), l.dauer)
        .bind(QStringLiteral(":anzahl"), l.anzahl)
        .bind(QStringLiteral(":startpreis"), l.startpreis)
        .bind(QStringLiteral(":sofortkaufpreis"), l.sofortkaufpreis)
        .bind(QStringLiteral(":gebotspreis"), l.gebotspreis)
        .bind(QStringLiteral(":gebote"), l.gebote)
        .bind(QStringLiteral(":pic1"), l.pic1)
        .bind(QStringLiteral(":pic2"), l.pic2)
        .bind(QStringLiteral(":pic3"), l.pic3)
        .bind(QStringLiteral(":ende"), l.ende.isEmpty() ? QVariant() : QVariant(l.ende))
        .bind(QStringLiteral(":kategorie"), l.kategorie);
}

// Prepared listings go in as the program writes them; downloaded ones as the download does,
// with the columns of a server record.
PreparedListing preparedRow(int userID, const SampleData::Listing &l)
{
    PreparedListing row;
    row.userID = userID;
    row.aukID = l.aukID;
    row.artliste = l.listKind;
    row.status = l.status.toInt();
    row.titel = l.titel;
    row.auktionstyp = l.auktionstyp.toInt();
    row.dauer = l.dauer;
    row.anzahl = l.anzahl;
    row.startpreis = l.startpreis.toDouble();
    row.sofortkaufpreis = l.sofortkaufpreis.toDouble();
    row.pic1 = l.pic1;
    row.pic2 = l.pic2;
    row.pic3 = l.pic3;
    return row;
}

// The item is number modulo 16 and its kind is number/3 modulo 8, so the pair repeats every 48
// numbers; the "Nr." suffix keeps the titles apart.
const std::array<const char *, 16> Things{"Taschenuhr", "Lederjacke", "Notebook", "Kaffeemühle", "Bilderrahmen",
    "Modelleisenbahn", "Wanderschuhe", "Briefmarkenalbum", "Tischlampe", "Gitarre", "Kochbuch", "Fahrradhelm",
    "Porzellanvase", "Schachspiel", "Armbanduhr", "Werkzeugkoffer"};
const std::array<const char *, 8> Kinds{
    "antik", "neuwertig", "gebraucht", "Sammlerstück", "original verpackt", "mit Zubehör", "Vintage", "wie neu"};

} // namespace

int SampleData::addAccount(const QString &usern, const QString &password, int aukid, const QString &uid, int hauptid,
    const QString &lastupdate)
{
    Statement::run(m_db,
        QStringLiteral("INSERT INTO user (usern, password, uid, lastupdate, hauptid, aukid) "
                       "VALUES (:usern, :password, :uid, :lastupdate, :hauptid, :aukid)"),
        {{QStringLiteral(":usern"), usern}, {QStringLiteral(":password"), password}, {QStringLiteral(":uid"), uid},
            {QStringLiteral(":lastupdate"), lastupdate}, {QStringLiteral(":hauptid"), hauptid},
            {QStringLiteral(":aukid"), aukid}});
    // The new id is read back as the highest id in the table.
    return Statement::scalar(m_db, QStringLiteral("SELECT MAX(id) FROM user")).toInt();
}

int SampleData::addListing(int userID, const Listing &listing)
{
    // Multi-user listings also take the prepared path here, so they get only the prepared columns.
    if (ListKinds::isPrepared(listing.listKind) || listing.listKind == ListKinds::MultiUser)
        return PreparedListings(m_db).insert(preparedRow(userID, listing));
    Statement insert(m_db, InsertListing);
    bindListing(insert, userID, listing);
    insert.exec();
    // As in addAccount, the id is the highest in the table after the insert.
    return Statement::scalar(m_db, QStringLiteral("SELECT MAX(id) FROM auktionen")).toInt();
}

void SampleData::addCategory(int aukid, const QString &id, const QString &name, const QString &parentId)
{
    Statement::run(m_db,
        QStringLiteral(
            "INSERT INTO categories (cat_id, cat_name, parent_id, aukid) VALUES (:id, :name, :parent, :aukid)"),
        {{QStringLiteral(":id"), id}, {QStringLiteral(":name"), name}, {QStringLiteral(":parent"), parentId},
            {QStringLiteral(":aukid"), aukid}});
}

QString SampleData::storedTime(const QDateTime &time)
{
    return DbValues::dateTimeText(time);
}

SampleData::Listing SampleData::variedListing(int listKind, int number, const QDateTime &now)
{
    Listing l;
    l.listKind = listKind;
    // For number 5 the title is "Modelleisenbahn neuwertig Nr. 0006": the number plus one, padded
    // to four digits.
    l.titel = QStringLiteral("%1 %2 Nr. %3")
                  .arg(QString::fromUtf8(Things[static_cast<size_t>(number) % Things.size()]),
                      QString::fromUtf8(Kinds[static_cast<size_t>(number / 3) % Kinds.size()]))
                  .arg(number + 1, 4, 10, QLatin1Char('0'));
    // The types cycle 1, 2, 3, 4, 100 by number, so number 5 gets type 1 again.
    static const std::array<int, 5> types{1, 2, 3, 4, 100};
    l.auktionstyp = types[static_cast<size_t>(number) % types.size()];
    // Start prices run from 1.00 to 200.95 in steps of 0.05. For number 5: 1 + 185/20 = 10.25, and
    // the buy-now price is 25.625. Every third number, starting at 0, has no buy-now price.
    l.startpreis = 1.0 + (number * 37 % 4000) / 20.0;
    l.sofortkaufpreis = (number % 3 == 0) ? 0.0 : l.startpreis.toDouble() * 2.5;
    // Only sold listings get bids. Number 5 has 6 bids, at 10.25 + 6 × 1.5 = 19.25.
    l.gebote = listKind == ListKinds::Sold ? 1 + number % 9 : 0;
    l.gebotspreis = listKind == ListKinds::Sold ? l.startpreis.toDouble() + l.gebote * 1.5 : 0.0;
    // Quantity runs 1 to 4, category 100 to 122 and duration 7, 14, 21 or 28 days; number 5 gets
    // 2, 105 and 14.
    l.anzahl = 1 + number % 4;
    l.kategorie = 100 + number % 23;
    l.dauer = 7 + (number % 4) * 7;
    // Numbers 3, 10, 17 and so on of the transfer list are marked imported; all the rest are
    // ready.
    l.status
        = (listKind == ListKinds::TransferList && number % 7 == 3) ? ListingStatus::Imported : ListingStatus::Ready;
    // The numbers 1, 4, 7 and so on have no picture.
    if (number % 3 != 1)
        l.pic1 = QStringLiteral("save1_%1_sample.jpg").arg(number);
    const bool ended = listKind == ListKinds::Sold || listKind == ListKinds::Unsold;
    // Ended lists end number+1 hours ago; the others end one day plus (number+1) × 10 minutes from
    // now. So number 5 ends either six hours ago or one day and one hour ahead.
    l.ende = storedTime(ended ? now.addSecs(-3600LL * (number + 1)) : now.addSecs(600LL * (number + 1) + 86400));
    return l;
}

void SampleData::addListings(int userID, int listKind, int count, const QDateTime &now)
{
    // Prepared kinds go in with one insertAll call over rows built in memory.
    if (ListKinds::isPrepared(listKind)) {
        std::vector<PreparedListing> rows;
        for (int number = 0; number < count; ++number)
            rows.push_back(preparedRow(userID, variedListing(listKind, number, now)));
        PreparedListings(m_db).insertAll(rows);
        return;
    }
    // A single transaction and a single prepared statement cover all rows, and the commit follows
    // the last row, so a large count does not mean one commit per row.
    Transaction transaction(m_db);
    Statement insert(m_db, InsertListing);
    for (int number = 0; number < count; ++number) {
        bindListing(insert, userID, variedListing(listKind, number, now));
        insert.exec();
    }
    transaction.commit();
}
