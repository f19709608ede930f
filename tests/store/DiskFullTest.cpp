// A database that cannot grow (SQLite's page limit stands in for a full disk): every way
// the program writes listings fails with the German cause, leaves the file intact and
// stores nothing half; once there is room again the same write completes.

#include "store/Database.h"
#include "store/DatabaseError.h"
#include "store/PreparedListings.h"
#include "store/Statement.h"
#include "store/Transaction.h"
#include "tests/support/TempProgramDir.h"

#include <QSqlQuery>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Each row carries a 20000-character description, so a few rows need new pages beyond the limit.
PreparedListing bulkyListing(int n)
{
    PreparedListing row;
    row.aukID = 11;
    row.userID = 4;
    row.titel = QStringLiteral("Angebot %1").arg(n);
    // 'a' + n % 26 gives each row a letter from a to z.
    row.beschreibung = QString(20000, QLatin1Char('a' + n % 26));
    return row;
}

// Sets max_page_count to the current page count, so any write needing a new page fails, or to
// 1073741823 to lift the limit again.
void limitGrowth(Database &db, bool full)
{
    QSqlQuery query(db.connection());
    ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA page_count")));
    ASSERT_TRUE(query.next());
    const int pages = query.value(0).toInt();
    ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(full ? pages : 1073741823)));
}

int listingCount(Database &db)
{
    return Statement::scalar(db, QStringLiteral("SELECT COUNT(*) FROM auktionen")).toInt();
}

QString quickCheck(Database &db)
{
    return Statement::scalar(db, QStringLiteral("PRAGMA quick_check")).toString();
}

} // namespace

TEST(DiskFull, EveryWriteNamesTheCauseInGermanStoresNothingAndSucceedsOnceThereIsRoom)
{
    const struct {
        const char *what;
        std::function<void(Database &)> write;
    } writes[] = {
        {"saving one listing", [](Database &db) { PreparedListings(db).insert(bulkyListing(1)); }},
        {"an import of many listings",
            [](Database &db) {
                std::vector<PreparedListing> rows;
                for (int i = 0; i < 20; ++i)
                    rows.push_back(bulkyListing(i));
                // The twenty rows go in through one call, and after a failure none of them may
                // remain.
                PreparedListings(db).insertAll(rows);
            }},
        {"downloaded listings in one transaction",
            [](Database &db) {
                // When one of the twenty inserts fails, the throw leaves the unit uncommitted, so
                // all of them roll back.
                Transaction unit(db);
                for (int i = 0; i < 20; ++i)
                    Statement::run(db,
                        QStringLiteral("INSERT INTO auktionen (titel, beschreibung, artliste) VALUES "
                                       "(:t, :b, 0)"),
                        {{QStringLiteral(":t"), QStringLiteral("Geladen %1").arg(i)},
                            {QStringLiteral(":b"), QString(20000, QLatin1Char('b'))}});
                unit.commit();
            }},
    };
    for (const auto &write : writes) {
        SCOPED_TRACE(write.what);
        TempProgramDir dir;
        Database db(dir.path());
        db.open();
        limitGrowth(db, true);
        try {
            write.write(db);
            ADD_FAILURE() << "the write should have found the disk full";
        } catch (const DatabaseError &error) {
            EXPECT_TRUE(error.text().startsWith(QStringLiteral("Auf dem Datenträger ist kein Platz mehr")))
                << error.text().toStdString();
        }
        // Zero rows after each kind of write shows the failure undid all of it, even for twenty
        // rows.
        EXPECT_EQ(listingCount(db), 0) << "nothing half-written";
        EXPECT_EQ(quickCheck(db), QStringLiteral("ok"));

        limitGrowth(db, false);
        // The same write must succeed on the same connection, so the failure left it usable.
        write.write(db);
        EXPECT_GT(listingCount(db), 0);
        EXPECT_EQ(quickCheck(db), QStringLiteral("ok"));
    }
}
