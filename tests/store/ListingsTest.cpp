/*
 * Tests Listings on a fresh database per test: listing, counting, removal, the upload selection,
 * storing downloaded pages, search and sorting, each seen from one account (Seller) at one auction
 * house (House). Rows are written either straight into the auktionen table or, for prepared list
 * kinds, through PreparedListings. They are read back both through Listings and through the raw
 * titles helper, so a test can see what Listings changed outside its own filters. Rows of
 * OtherSeller and at OtherHouse are added alongside to prove that Listings leaves them out or
 * leaves them untouched.
 */
#include "store/Listings.h"
#include "core/AccountSession.h"
#include "core/LoginContext.h"
#include "store/Database.h"
#include "store/ListKinds.h"
#include "store/ListQuery.h"
#include "store/PreparedListings.h"
#include "store/Statement.h"
#include "tests/support/TempProgramDir.h"

#include <gtest/gtest.h>

namespace {

// User IDs, matched against the userID column.
constexpr int Seller = 1;
constexpr int OtherSeller = 2;
// House numbers, matched against the aukID column through the session's house.
constexpr int House = 11;
constexpr int OtherHouse = 12;

// Only userID and the house's aukid are set; the rest of the session keeps its default values.
AccountSession sessionOf(int userID, int aukid)
{
    AccountSession session;
    session.userID = userID;
    session.house.aukid = aukid;
    return session;
}

class ListingsTest : public ::testing::Test {
protected:
    // Each test opens the database before adding any rows.
    void SetUp() override { m_db.open(); }

    // Adds one listing and returns its id. By default the listing has no end time, status Ready
    // and first picture "0". The second and third pictures are always "b.jpg" and "0".
    int add(int userID, int aukid, int list, const QString &titel, const QString &ende = {},
        int status = ListingStatus::Ready, const QString &pic1 = QStringLiteral("0"))
    {
        // Prepared list kinds are stored through PreparedListings. The end time is not passed on
        // along that path.
        if (ListKinds::isPrepared(list))
            return addPrepared(userID, aukid, list, titel, status, pic1);
        // An empty end time is bound as a null QVariant, so the column holds NULL rather than an
        // empty text.
        Statement::run(m_db,
            QStringLiteral("INSERT INTO auktionen (userID, aukID, artliste, titel, ende, status, pic1, pic2, "
                           "pic3) VALUES (:u, :a, :l, :t, :e, :s, :p, 'b.jpg', '0')"),
            {{QStringLiteral(":u"), userID}, {QStringLiteral(":a"), aukid}, {QStringLiteral(":l"), list},
                {QStringLiteral(":t"), titel}, {QStringLiteral(":e"), ende.isEmpty() ? QVariant() : QVariant(ende)},
                {QStringLiteral(":s"), status}, {QStringLiteral(":p"), pic1}});
        // The highest id in the table is taken as the id of the row just inserted.
        return Statement::scalar(m_db, QStringLiteral("SELECT MAX(id) FROM auktionen")).toInt();
    }

    int addPrepared(int userID, int aukid, int list, const QString &titel, int status, const QString &pic1)
    {
        PreparedListing row;
        row.userID = userID;
        row.aukID = aukid;
        row.artliste = list;
        row.titel = titel;
        row.status = status;
        row.pic1 = pic1;
        row.pic2 = QStringLiteral("b.jpg");
        row.pic3 = QStringLiteral("0");
        return PreparedListings(m_db).insert(row);
    }

    // Reads titles in insertion order straight from the table. It filters by user and list but not
    // by house, so rows at OtherHouse are included.
    QStringList titles(int userID, int list)
    {
        QStringList result;
        Statement query(
            m_db, QStringLiteral("SELECT titel FROM auktionen WHERE userID=:u AND artliste=:l ORDER BY id"));
        query.bind(QStringLiteral(":u"), userID).bind(QStringLiteral(":l"), list).exec();
        while (query.next())
            result << query.text(QStringLiteral("titel"));
        return result;
    }

    // Members are built in declaration order: the database needs the temporary folder's path, and
    // Listings needs both the database and the session. Reordering these lines would build them
    // from members not yet constructed.
    TempProgramDir m_dir;
    Database m_db{m_dir.path()};
    AccountSession m_seller = sessionOf(Seller, House);
    Listings m_listings{m_db, m_seller};
};

} // namespace

TEST_F(ListingsTest, ListsAreTheAccountsInTheirOrderWithCounts)
{
    // Titles and end times are added out of order, so the expected lists show Listings sorting
    // them: the transfer list by title and the running list by end time.
    add(Seller, House, ListKinds::TransferList, QStringLiteral("Zebra"));
    add(Seller, House, ListKinds::TransferList, QStringLiteral("Apfel"));
    add(Seller, House, ListKinds::Running, QStringLiteral("später"), QStringLiteral("2099-02-01 10:00:00"));
    add(Seller, House, ListKinds::Running, QStringLiteral("früher"), QStringLiteral("2099-01-01 10:00:00"));
    // This row belongs to another seller at the same house and must not appear.
    add(OtherSeller, House, ListKinds::TransferList, QStringLiteral("Fremd"));

    const struct {
        int list;
        QStringList titles;
    } cases[] = {
        {ListKinds::TransferList, {QStringLiteral("Apfel"), QStringLiteral("Zebra")}},
        {ListKinds::Running, {QStringLiteral("früher"), QStringLiteral("später")}},
        {ListKinds::Sold, {}},
    };
    // Sold has no rows for this account, so its row list must be empty and its count 0.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.list);
        const FieldRows rows = m_listings.listRows(c.list);
        QStringList shown;
        for (int row = 0; row < rows.rowCount(); ++row)
            shown << rows.text(row, Listings::Titel);
        EXPECT_EQ(shown, c.titles);
        EXPECT_EQ(m_listings.count(c.list), c.titles.size());
    }
    // newestListingId must return the listing just added, here one in ArticleMaster.
    const int newest = add(Seller, House, ListKinds::ArticleMaster, QStringLiteral("Neu"));
    EXPECT_EQ(m_listings.newestListingId(), newest);
    // listingRow returns a single row, read at index 0.
    EXPECT_EQ(m_listings.listingRow(newest).text(0, Listings::Titel), QStringLiteral("Neu"));
}

TEST_F(ListingsTest, RemoveTouchesOnlyTheAccountsListingAtItsHouse)
{
    // The own listing gets status 0 and the first picture "a.jpg", so its picture names are
    // "a.jpg", "b.jpg" and "0".
    const int own
        = add(Seller, House, ListKinds::TransferList, QStringLiteral("Eigene"), {}, 0, QStringLiteral("a.jpg"));
    const int foreign = add(OtherSeller, House, ListKinds::TransferList, QStringLiteral("Fremde"));
    const int elsewhere = add(Seller, OtherHouse, ListKinds::TransferList, QStringLiteral("Anderes Haus"));

    // pictureNames gives the three picture columns of the account's own listing and nothing for
    // another account's listing.
    EXPECT_EQ(m_listings.pictureNames(own), QStringList({QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), "0"}));
    EXPECT_TRUE(m_listings.pictureNames(foreign).isEmpty());
    // remove refuses a listing of another seller or at another house. It returns true once for the
    // own listing and false when asked again.
    EXPECT_FALSE(m_listings.remove(foreign));
    EXPECT_FALSE(m_listings.remove(elsewhere));
    EXPECT_TRUE(m_listings.remove(own));
    EXPECT_FALSE(m_listings.remove(own));
    // The refused rows are still in the table.
    EXPECT_EQ(titles(OtherSeller, ListKinds::TransferList), QStringList{QStringLiteral("Fremde")});
    EXPECT_EQ(titles(Seller, ListKinds::TransferList), QStringList{QStringLiteral("Anderes Haus")});
}

TEST_F(ListingsTest, OnlyEndedRunningAuctionsOfTheAccountAtItsHouseGo)
{
    const QString past = QStringLiteral("2001-01-01 10:00:00");
    add(Seller, House, ListKinds::Running, QStringLiteral("vorbei"), past);
    add(Seller, House, ListKinds::Running, QStringLiteral("läuft"), QStringLiteral("2099-01-01 10:00:00"));
    add(Seller, House, ListKinds::Sold, QStringLiteral("verkauft"), past);
    add(Seller, OtherHouse, ListKinds::Running, QStringLiteral("anderes Haus"), past);
    add(OtherSeller, House, ListKinds::Running, QStringLiteral("fremd"), past);

    // Only "vorbei" qualifies, because it is running, belongs to this account and house, and ends
    // in the past. The future running row, the sold row with a past end, and the rows at the other
    // house or of the other seller all stay.
    m_listings.removeEndedRunning();
    EXPECT_EQ(
        titles(Seller, ListKinds::Running), QStringList({QStringLiteral("läuft"), QStringLiteral("anderes Haus")}));
    EXPECT_EQ(titles(Seller, ListKinds::Sold), QStringList{QStringLiteral("verkauft")});
    EXPECT_EQ(titles(OtherSeller, ListKinds::Running), QStringList{QStringLiteral("fremd")});
}

TEST_F(ListingsTest, UploadTakesReadyTransferListRowsAndRemovesOnlyUnsentOnes)
{
    // Of these four rows only "bereit" is ready, in the transfer list, of this account and at its
    // house. The Imported row, the ArticleMaster template and the other house's row are left out.
    const int ready = add(Seller, House, ListKinds::TransferList, QStringLiteral("bereit"));
    add(Seller, House, ListKinds::TransferList, QStringLiteral("gesperrt"), {}, ListingStatus::Imported);
    add(Seller, House, ListKinds::ArticleMaster, QStringLiteral("Vorlage"));
    add(Seller, OtherHouse, ListKinds::TransferList, QStringLiteral("anderes Haus"));

    EXPECT_EQ(m_listings.readyForUpload(), QList<int>{ready});
    // listing returns the whole stored row, or nothing for an id that does not exist.
    const std::optional<StoredRow> row = m_listings.listing(ready);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(QStringLiteral("titel")), QStringLiteral("bereit"));
    EXPECT_EQ(row->integer(QStringLiteral("artliste")), ListKinds::TransferList);
    EXPECT_FALSE(m_listings.listing(ready + 100));

    // After removeSent the row can no longer be read.
    m_listings.removeSent(ready);
    EXPECT_FALSE(m_listings.listing(ready));
}

TEST_F(ListingsTest, DownloadedPagesReplaceEarlierCopiesAndAFullReloadEmptiesOnlyDownloadedLists)
{
    // Builds one downloaded record. Index 0 carries the server's id, which ends up in artID, and
    // the title goes to the position of "titel" in downloadedFieldNames; every other field stays
    // empty.
    auto record = [](const QString &serverId, const QString &titel) {
        QStringList fields(Listings::downloadedFieldNames().size() + 1);
        fields[0] = serverId;
        fields[Listings::downloadedFieldNames().indexOf(QStringLiteral("titel"))] = titel;
        return fields;
    };
    // Server id 501 is stored first as running and then as sold. Only a single row remains, in
    // Sold, under the session's account, and the Running copy is gone.
    ASSERT_TRUE(m_listings.storeDownloadedPage(ListKinds::Running, {record("501", "läuft")}, true));
    ASSERT_TRUE(m_listings.storeDownloadedPage(ListKinds::Sold, {record("501", "verkauft")}, true));
    EXPECT_TRUE(titles(Seller, ListKinds::Running).isEmpty()) << "the sold state replaced the running copy";
    EXPECT_EQ(titles(Seller, ListKinds::Sold), QStringList{QStringLiteral("verkauft")});
    EXPECT_EQ(
        Statement::scalar(m_db, QStringLiteral("SELECT artID FROM auktionen WHERE titel='verkauft'")).toInt(), 501);

    add(Seller, House, ListKinds::TransferList, QStringLiteral("vorbereitet"));
    add(OtherSeller, House, ListKinds::Sold, QStringLiteral("fremd"));
    // removeDownloadedLists empties this account's Sold list. It keeps the prepared TransferList
    // row and another seller's sold row.
    m_listings.removeDownloadedLists();
    EXPECT_TRUE(titles(Seller, ListKinds::Sold).isEmpty());
    EXPECT_EQ(titles(Seller, ListKinds::TransferList), QStringList{QStringLiteral("vorbereitet")});
    EXPECT_EQ(titles(OtherSeller, ListKinds::Sold), QStringList{QStringLiteral("fremd")});
}

TEST_F(ListingsTest, PicturesOfDownloadedListingsWithAFirstPicture)
{
    // Only "mit" qualifies: a Sold listing of this account whose first picture is not "0". "ohne"
    // keeps the default "0". Rows of another seller or in prepared lists are left out even when
    // they have pictures. Each result holds all three picture names of its row.
    add(Seller, House, ListKinds::Sold, QStringLiteral("mit"), {}, 0, QStringLiteral("x.jpg"));
    add(Seller, House, ListKinds::Sold, QStringLiteral("ohne"));
    add(OtherSeller, House, ListKinds::Sold, QStringLiteral("fremd"), {}, 0, QStringLiteral("y.jpg"));
    add(Seller, House, ListKinds::TransferList, QStringLiteral("vorbereitet"), {}, 0, QStringLiteral("save_6_1.jpg"));
    add(Seller, House, ListKinds::ArticleMaster, QStringLiteral("Vorlage"), {}, 0, QStringLiteral("save_7_1.jpg"));
    EXPECT_EQ(m_listings.pictureNamesOfDownloadedListingsWithPictures(),
        QList<QStringList>{QStringList({QStringLiteral("x.jpg"), QStringLiteral("b.jpg"), "0"})});
}

namespace {

// Collects the Titel column in the order Listings returned the rows.
QStringList titlesOf(const FieldRows &rows)
{
    QStringList shown;
    for (int row = 0; row < rows.rowCount(); ++row)
        shown << rows.text(row, Listings::Titel);
    return shown;
}

} // namespace

TEST_F(ListingsTest, SearchFindsWordStartsOfTitleAndArticleNumberWithoutCaseOrUmlauts)
{
    const int moebel = add(Seller, House, ListKinds::TransferList, QStringLiteral("Alte Möbel aus Eiche"));
    add(Seller, House, ListKinds::TransferList, QStringLiteral("Gartenstuhl"));
    add(Seller, House, ListKinds::TransferList, QStringLiteral("Straßenkarte"));
    add(Seller, House, ListKinds::ArticleMaster, QStringLiteral("Möbelgriff"));
    add(OtherSeller, House, ListKinds::TransferList, QStringLiteral("Möbel eines anderen"));
    // The article number is set by raw SQL because add has no parameter for it.
    Statement::run(m_db, QStringLiteral("UPDATE auktionen SET artnr='GS-4711' WHERE titel='Gartenstuhl'"));

    const struct {
        QString search;
        QStringList titles;
    } cases[] = {
        {QStringLiteral("mobel"), {QStringLiteral("Alte Möbel aus Eiche")}},
        {QStringLiteral("MÖB"), {QStringLiteral("Alte Möbel aus Eiche")}},
        {QStringLiteral("eiche alt"), {QStringLiteral("Alte Möbel aus Eiche")}},
        {QStringLiteral("4711"), {QStringLiteral("Gartenstuhl")}},
        {QStringLiteral("gs-47"), {QStringLiteral("Gartenstuhl")}},
        {QStringLiteral("straßen"), {QStringLiteral("Straßenkarte")}},
        {QStringLiteral("\"*"), {QStringLiteral("Alte Möbel aus Eiche"), QStringLiteral("Gartenstuhl"),
                                    QStringLiteral("Straßenkarte")}},
        {QStringLiteral("tisch"), {}},
    };
    // "mobel" and "MÖB" find "Möbel" regardless of umlauts and case. "eiche alt" needs both word
    // starts, in any order. "4711" finds the part after the hyphen in GS-4711. "straßen" matches
    // ß. A search of only a quote and an asterisk raises no error and keeps all three rows.
    // "Möbelgriff" lies in ArticleMaster and the last row belongs to another seller, so neither
    // ever appears.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.search.toStdString());
        ListQuery query;
        query.search = c.search;
        EXPECT_EQ(titlesOf(m_listings.listRows(ListKinds::TransferList, query)), c.titles);
    }

    // The search follows changes and deletions.
    Statement::run(m_db, QStringLiteral("UPDATE auktionen SET titel='Tisch' WHERE id=:id"), {{":id", moebel}});
    ListQuery query;
    query.search = QStringLiteral("tisch");
    EXPECT_EQ(titlesOf(m_listings.listRows(ListKinds::TransferList, query)), QStringList{QStringLiteral("Tisch")});
    // remove also takes the row out of the search results.
    m_listings.remove(moebel);
    EXPECT_TRUE(titlesOf(m_listings.listRows(ListKinds::TransferList, query)).isEmpty());
}

TEST_F(ListingsTest, SortByAColumnOrdersTheWholeListByItsKindAndAgainReverses)
{
    const struct {
        QString titel;
        double startpreis;
        QString ende;
    } rows[] = {
        {QStringLiteral("Zange"), 9.5, QStringLiteral("2099-01-02 10:00:00")},
        {QStringLiteral("Äpfel"), 10.0, QStringLiteral("2099-01-01 09:00:00")},
        {QStringLiteral("apfelsaft"), 100.0, QStringLiteral("2099-01-10 09:00:00")},
        {QStringLiteral("Öl"), 2.0, QStringLiteral("2098-12-31 23:59:59")},
    };
    // Each row gets its start price by raw SQL after it is inserted.
    for (const auto &row : rows) {
        const int id = add(Seller, House, ListKinds::Running, row.titel, row.ende);
        Statement::run(m_db, QStringLiteral("UPDATE auktionen SET startpreis=:p WHERE id=:id"),
            {{QStringLiteral(":p"), row.startpreis}, {QStringLiteral(":id"), id}});
    }
    const QString zange = QStringLiteral("Zange"), aepfel = QStringLiteral("Äpfel"),
                  saft = QStringLiteral("apfelsaft"), oel = QStringLiteral("Öl");
    // Column 0 orders by title, column 3 by start price as a number, and column 5 by end time. A
    // second sortBy on the same column reverses the order. By end time, Öl (2098-12-31) comes
    // first, then Äpfel, Zange and finally apfelsaft (2099-01-10).
    const struct {
        int column;
        int clicks;
        QStringList titles;
    } cases[] = {
        {0, 1, {aepfel, saft, oel, zange}}, // German: Ä as A, case ignored
        {0, 2, {zange, oel, saft, aepfel}},
        {3, 1, {oel, zange, aepfel, saft}}, // 9,5 before 10 before 100
        {5, 1, {oel, aepfel, zange, saft}},
        {5, 2, {saft, zange, aepfel, oel}},
    };
    for (const auto &c : cases) {
        // The trace label joins column and clicks; for example, 52 means column 5 clicked twice.
        SCOPED_TRACE(c.column * 10 + c.clicks);
        ListQuery query;
        // Each case starts from a fresh ListQuery and clicks its column the given number of times.
        for (int click = 0; click < c.clicks; ++click)
            query.sortBy(c.column);
        EXPECT_EQ(titlesOf(m_listings.listRows(ListKinds::Running, query)), c.titles);
    }
}
