// The one row of a prepared listing: what goes in comes back, column for column.

#include "store/PreparedListings.h"
#include "store/Database.h"
#include "store/DatabaseError.h"
#include "store/Statement.h"
#include "tests/support/PreparedListingPrinter.h"
#include "tests/support/TempProgramDir.h"

#include <gtest/gtest.h>

namespace {

// Every column gets a value of its own, so that two columns swapped in a statement show.
PreparedListing distinctRow(int seed)
{
    // Each column, in columns() order, gets seed plus its position, so seed 0 gives 1, 2, 3 and so
    // on. Texts carry the column name, an umlaut and both quote characters, so a lost escape or
    // encoding shows.
    PreparedListing row;
    int n = seed;
    for (const PreparedListing::Column &column : PreparedListing::columns()) {
        ++n;
        // column.member is a variant of member pointers; the visitor picks the value by the
        // member's type, and doubles get 0.25 added so a lost fraction shows.
        std::visit(
            [&row, n, &column](auto member) {
                using Value = std::decay_t<decltype(row.*member)>;
                if constexpr (std::is_same_v<Value, QString>)
                    row.*member = QStringLiteral("%1 %2 ä'\"").arg(QString::fromLatin1(column.name)).arg(n);
                else if constexpr (std::is_same_v<Value, double>)
                    row.*member = n + 0.25;
                else
                    row.*member = n;
            },
            column.member);
    }
    return row;
}

// dir is declared before db, so the directory exists when the Database is built from its path and
// is torn down after it.
class PreparedListingsTest : public ::testing::Test {
protected:
    void SetUp() override { db.open(); }

    TempProgramDir dir;
    Database db{dir.path()};
};

TEST_F(PreparedListingsTest, EveryColumnComesBackAsInsertedAndAsUpdated)
{
    PreparedListings listings(db);
    PreparedListing row = distinctRow(0);
    row.id = listings.insert(row);
    // insert returns the new row's id, which must be positive.
    ASSERT_GT(row.id, 0);
    EXPECT_EQ(listings.load(row.id, row.aukID), row);

    // Seed 100 gives each column a value unlike the first row's; id and aukID are copied so that
    // update targets the same row.
    PreparedListing changed = distinctRow(100);
    changed.id = row.id;
    changed.aukID = row.aukID;
    EXPECT_EQ(listings.update(changed), row.id);
    // The row stays where it is: its owner and its list are not the editor's to change.
    PreparedListing expected = changed;
    expected.userID = row.userID;
    expected.artliste = row.artliste;
    EXPECT_EQ(listings.load(row.id, row.aukID), expected);
    // One row after insert and update shows that update changed the row instead of adding one.
    EXPECT_EQ(Statement::scalar(db, QStringLiteral("SELECT COUNT(*) FROM auktionen")).toInt(), 1);
    EXPECT_FALSE(listings.load(row.id, row.aukID + 1).has_value()) << "another auction house's row";
}

TEST_F(PreparedListingsTest, EmptyTextsAreStoredAsEmptyTextsNotNull)
{
    PreparedListing row;
    // A default row has empty texts; the query counts the row only if they were stored as '',
    // because NULL = '' is never true in SQL.
    const int id = PreparedListings(db).insert(row);
    EXPECT_EQ(Statement::scalar(db,
                  QStringLiteral("SELECT COUNT(*) FROM auktionen WHERE titel = '' AND land = '' "
                                 "AND pic3 = '' AND id = :id"),
                  {{QStringLiteral(":id"), id}})
                  .toInt(),
        1);
}

TEST_F(PreparedListingsTest, ABulkInsertKeepsItsIdsOrStoresNothing)
{
    PreparedListings listings(db);
    // Ids 10 past the next free one show that insertAll keeps the given ids instead of numbering
    // the rows itself.
    const int first = listings.nextId() + 10;
    std::vector<PreparedListing> rows{distinctRow(0), distinctRow(50), distinctRow(90)};
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].id = first + static_cast<int>(i);
        rows[i].aukID = 11;
        rows[i].userID = 4;
        rows[i].status = ListingStatus::Imported;
    }
    // The callback gets the number stored so far; once it returns false the import stops and no
    // row stays in the table.
    EXPECT_FALSE(listings.insertAll(rows, [](int stored) { return stored < 2; }));
    EXPECT_EQ(Statement::scalar(db, QStringLiteral("SELECT COUNT(*) FROM auktionen")).toInt(), 0);

    // A duplicate id makes the third insert fail; the table stays empty, so the two rows before it
    // were undone as well.
    rows[2].id = rows[0].id;
    EXPECT_THROW(listings.insertAll(rows), DatabaseError);
    EXPECT_EQ(Statement::scalar(db, QStringLiteral("SELECT COUNT(*) FROM auktionen")).toInt(), 0);

    rows[2].id = first + 2;
    EXPECT_TRUE(listings.insertAll(rows));
    // importedIds lists the Imported rows of user 4 in auction house 11, here in id order.
    EXPECT_EQ(listings.importedIds(4, 11), (std::vector<int>{first, first + 1, first + 2}));
    for (const PreparedListing &row : rows)
        EXPECT_EQ(listings.load(row.id, 11), row);
    EXPECT_EQ(listings.pictureNames(first + 1, 11), (std::array<QString, 3>{rows[1].pic1, rows[1].pic2, rows[1].pic3}));
    EXPECT_TRUE(listings.pictureInUse(rows[2].pic3));
    EXPECT_FALSE(listings.pictureInUse(QStringLiteral("nirgends.jpg")));
}

} // namespace
