/*
 * Tests Database. Opening creates database.sqlite with the full schema and owner-only permissions
 * and seeds the auction-house data. Opening also upgrades a file marked with an earlier
 * user_version to Database::SchemaVersion while keeping its rows. Further tests cover binding of
 * quoted text through Statement, prediction of the next listing id, the text forms of amounts and
 * dates, and rollback of an uncommitted Transaction. The remaining tests cover writes seen across
 * connections and DatabaseError for a file that is not a database. Each test works inside its own
 * TempProgramDir.
 */
#include "store/Database.h"
#include "core/LoginContext.h"
#include "store/DatabaseError.h"
#include "store/PreparedListings.h"
#include "store/Statement.h"
#include "store/Transaction.h"
#include "tests/support/TempProgramDir.h"

#include "store/DbValues.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

QStringList columnsOf(Database &db, const QString &table)
{
    QStringList names;
    Statement info(db, QStringLiteral("SELECT name FROM pragma_table_info(:table)"));
    info.bind(QStringLiteral(":table"), table).exec();
    while (info.next())
        names << info.text(QStringLiteral("name"));
    return names;
}

// Stores one listing for user 1 and house 11 through PreparedListings and returns the new row's
// id.
int insertListing(Database &db, const QString &title)
{
    PreparedListing row;
    row.userID = 1;
    row.aukID = 11;
    row.titel = title;
    return PreparedListings(db).insert(row);
}

} // namespace

TEST(Database, IsCreatedWithEveryTableAndColumnWhenMissing)
{
    TempProgramDir dir;
    // loginContext().ProgramDir names the directory that dir provides, which is why the file
    // appears under dir.
    Database db{loginContext().ProgramDir};
    db.open();
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("database.sqlite"))));
    // It holds the account passwords: only the owner may read it.
    const auto permissions = QFileInfo(dir.file(QStringLiteral("database.sqlite"))).permissions();
    EXPECT_TRUE(permissions.testFlag(QFileDevice::ReadOwner) && permissions.testFlag(QFileDevice::WriteOwner));
    EXPECT_FALSE(permissions & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                                | QFileDevice::WriteOther));

    const struct {
        const char *table;
        const char *columns;
    } expected[] = {
        {"user", "id usern password uid lastupdate auktionshaus hauptid firma name adresse plz ort land telefon email aukid"},
        {"auktionshaus", "id name url MoneySymbol catno typ zusatzoptionen festpreis mehrfach_festpreis minpreis galerie "
                         "startseite versandangabe versandangabe_extra wiedereinstellen wiedereinstellen_anz auktions_shop "
                         "xml zust1 zust2 zust3 zust4 zust5 zust6 zust7 zust8 zust9 zust10"},
        {"categories", "cat_id cat_name parent_id aukid"},
        {"einstelldauer", "tage bez aukid"},
        {"shop_einstelldauer", "tage bez aukid"},
        {"einstellgebuehr", "id min_val max_val fee aukid"},
        {"zusatz_preis", "id bez preis aukid"},
        {"zahlungsmethoden", "id bez aukid"},
        {"land", "id land aukid"},
        {"auctions_shop_cat", "cat_id cat_name parent_id aukid"},
        {"auktionen", "id userID aukID artliste status titel beschreibung kategorie auktionstyp dauer anzahl startpreis "
                      "sofortkaufpreis minpreis zustand artnr plz ort land zahlungsmethode versandtrager versand_int "
                      "versandkosten versandkostenoption versandoption fett marker topkat galerie startseite wiederholung "
                      "fsk mwst pic1 pic2 pic3 gebotspreis gebote ende artID seitenID waehrung kategorie2 shopkategorie "
                      "privatauktion posanzahl treuhand u_titel region start zahlungshinweis versand_angabe "
                      "versand_versicherung versand_rabatt galerie_url galerie_plus zaehler ruecknahme pic_beschr "
                      "sofort_neu themeID layoutID enfsuche zusatzangaben pic4 pic5 pic6"},
    };
    // Comparing ordered lists checks names and their order, and it fails on any extra or missing
    // column.
    for (const auto &t : expected) {
        const QStringList want = QString::fromLatin1(t.columns).split(QLatin1Char(' '));
        EXPECT_EQ(columnsOf(db, QString::fromLatin1(t.table)), want) << t.table;
    }
    // A new database must carry the current schema version in user_version.
    EXPECT_EQ(Statement::scalar(db, QStringLiteral("PRAGMA user_version")).toInt(), Database::SchemaVersion);
}

TEST(Database, AnEarlierVersionIsUpgradedWhenOpenedAndKeepsItsRows)
{
    TempProgramDir dir;
    const QString pictureIndexes = QStringLiteral(
        "SELECT COUNT(*) FROM sqlite_master WHERE type='index' AND name IN ('auktionen_pic1', 'auktionen_pic2', "
        "'auktionen_pic3')");
    {
        Database earlier{loginContext().ProgramDir};
        earlier.open();
        EXPECT_EQ(Statement::scalar(earlier, pictureIndexes).toInt(), 3);
        // Dropping the picture indexes, the search triggers and the search table and setting
        // user_version to 1 makes a version-1 file, which the next open must bring up to date.
        for (const char *index : {"auktionen_pic1", "auktionen_pic2", "auktionen_pic3"})
            Statement::run(earlier, QStringLiteral("DROP INDEX ") + QLatin1String(index));
        for (const char *trigger : {"auktionen_suche_neu", "auktionen_suche_weg", "auktionen_suche_neu_gefasst"})
            Statement::run(earlier, QStringLiteral("DROP TRIGGER ") + QLatin1String(trigger));
        Statement::run(earlier, QStringLiteral("DROP TABLE auktionen_suche"));
        Statement::run(earlier, QStringLiteral("PRAGMA user_version = 1"));
        // The row is inserted after the search triggers are gone, so only the upgrade can put it
        // into auktionen_suche.
        insertListing(earlier, QStringLiteral("Vase"));
    }
    Database db{loginContext().ProgramDir};
    db.open();
    EXPECT_EQ(Statement::scalar(db, QStringLiteral("PRAGMA user_version")).toInt(), Database::SchemaVersion);
    EXPECT_EQ(Statement::scalar(db, pictureIndexes).toInt(), 3);
    EXPECT_EQ(Statement::scalar(db, QStringLiteral("SELECT titel FROM auktionen")).toString(), QStringLiteral("Vase"));
    // Rows stored before the search existed are found by it.
    EXPECT_EQ(Statement::scalar(db, QStringLiteral("SELECT COUNT(*) FROM auktionen_suche WHERE auktionen_suche "
                                                    "MATCH 'vas*'"))
                  .toInt(),
        1);
    // Opening a current database again changes nothing.
    db.open();
    // Opening a current file again must leave exactly the three indexes.
    EXPECT_EQ(Statement::scalar(db, pictureIndexes).toInt(), 3);
}

TEST(Database, DeliversTheAuctionHousesAndShopCategories)
{
    TempProgramDir dir;
    Database db{loginContext().ProgramDir};
    db.open();
    Statement house(db, QStringLiteral("SELECT * FROM auktionshaus WHERE id = 11"));
    house.exec();
    ASSERT_TRUE(house.next());
    EXPECT_EQ(house.text(QStringLiteral("name")), QStringLiteral("Morvelia"));
    EXPECT_TRUE(house.text(QStringLiteral("url")).startsWith(QLatin1String("http://")));
    EXPECT_FALSE(house.text(QStringLiteral("url")).endsWith(QLatin1Char('/')));
    EXPECT_EQ(house.text(QStringLiteral("MoneySymbol")), QStringLiteral("EUR"));
    EXPECT_EQ(house.integer(QStringLiteral("festpreis")), 1);
    EXPECT_EQ(house.integer(QStringLiteral("mehrfach_festpreis")), 2);
    EXPECT_FALSE(house.text(QStringLiteral("zust1")).isEmpty());

    EXPECT_GE(Statement::scalar(db, QStringLiteral("SELECT COUNT(DISTINCT typ) FROM auktionshaus")).toInt(), 3);
    EXPECT_GT(Statement::scalar(db, QStringLiteral("SELECT COUNT(*) FROM auctions_shop_cat WHERE aukid = 11")).toInt(), 10);
    // Exactly one top-level shop category (parent_id 0) has this name, so the seeding adds it only
    // once.
    EXPECT_EQ(Statement::scalar(db, QStringLiteral("SELECT COUNT(*) FROM auctions_shop_cat WHERE parent_id = 0 "
                                                   "AND cat_name = 'Spielzeug'")).toInt(), 1);
}

// The multi-user entry comes with a new database and with the upgrade of an older one, at
// the default house's address, and only once.
TEST(Database, DeliversTheMultiUserEntryNewAndByUpgrade)
{
    const QString entry = QStringLiteral("SELECT name || '|' || url FROM auktionshaus WHERE id = 0");
    const QString defaultUrl = QStringLiteral("SELECT url FROM auktionshaus WHERE id = 11");
    // The same checks run on a new file and on one marked one version back with the id 0 row
    // removed.
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "new");
        TempProgramDir dir;
        if (upgraded) {
            Database earlier{loginContext().ProgramDir};
            earlier.open();
            Statement::run(earlier, QStringLiteral("DELETE FROM auktionshaus WHERE id = 0"));
            // With user_version one below current, the next open treats the file as needing the
            // upgrade.
            Statement::run(earlier, QStringLiteral("PRAGMA user_version = %1").arg(Database::SchemaVersion - 1));
        }
        Database db{loginContext().ProgramDir};
        db.open();
        EXPECT_EQ(Statement::scalar(db, entry).toString(),
                  QStringLiteral("~ Multiuser ~|") + Statement::scalar(db, defaultUrl).toString());
        // Marking the file as older again and reopening must not add a second row with id 0.
        Statement::run(db, QStringLiteral("PRAGMA user_version = %1").arg(Database::SchemaVersion - 1));
        db.close();
        db.open();
        EXPECT_EQ(Statement::scalar(db, QStringLiteral("SELECT COUNT(*) FROM auktionshaus WHERE id = 0")).toInt(), 1);
    }
}

TEST(Database, TextsWithQuotesAreStoredAsTyped)
{
    TempProgramDir dir;
    Database db{loginContext().ProgramDir};
    db.open();
    const QString user = QStringLiteral("o'brien");
    // Values shaped like SQL are bound as parameters, so they must come back unchanged.
    const QString password = QStringLiteral("it's' OR '1'='1");
    const QString title = QStringLiteral("Kinder's \"Spiel\" -- ; DROP TABLE auktionen;");
    Statement::run(db, QStringLiteral("INSERT INTO user (usern, password, aukid, hauptid) VALUES (:u, :p, 11, 0)"),
                   {{QStringLiteral(":u"), user}, {QStringLiteral(":p"), password}});
    const int id = insertListing(db, title);

    Statement read(db, QStringLiteral("SELECT usern, password FROM user WHERE usern = :u AND aukid = 11"));
    read.bind(QStringLiteral(":u"), user).exec();
    ASSERT_TRUE(read.next());
    EXPECT_EQ(read.text(QStringLiteral("usern")), user);
    EXPECT_EQ(read.text(QStringLiteral("password")), password);
    EXPECT_EQ(Statement::scalar(db, QStringLiteral("SELECT titel FROM auktionen WHERE id = :id"), {{QStringLiteral(":id"), id}})
                  .toString(),
              title);
}

TEST(Database, PredictsTheNextListingIdExactly)
{
    TempProgramDir dir;
    Database db{loginContext().ProgramDir};
    db.open();
    // An empty table predicts id 1.
    EXPECT_EQ(db.nextListingId(), 1);
    const int predicted = db.nextListingId();
    EXPECT_EQ(insertListing(db, QStringLiteral("eins")), predicted);
    const int second = insertListing(db, QStringLiteral("zwei"));
    // Deleting the newest row does not free its id: the prediction must not reuse it.
    Statement::run(db, QStringLiteral("DELETE FROM auktionen WHERE id = :id"), {{QStringLiteral(":id"), second}});
    // After the newest row, say id 2, is deleted, the prediction is still 3; a guess from the
    // highest remaining id would give 2 again.
    const int next = db.nextListingId();
    EXPECT_EQ(next, second + 1);
    EXPECT_EQ(insertListing(db, QStringLiteral("drei")), next);
}

TEST(Database, AmountsAndDatesReadBackInTheirTextForms)
{
    TempProgramDir dir;
    Database db{loginContext().ProgramDir};
    db.open();
    // 12.5 is bound as a number and read back below both as text and as a number.
    Statement::run(db,
        QStringLiteral("INSERT INTO auktionen (userID, startpreis, sofortkaufpreis, ende) "
                       "VALUES (1, :p, 0, '2010-01-05 14:03:07')"),
        {{QStringLiteral(":p"), 12.5}});
    Statement read(db, QStringLiteral("SELECT startpreis, sofortkaufpreis, ende, gebote FROM auktionen"));
    read.exec();
    ASSERT_TRUE(read.next());
    // text() writes amounts with a decimal comma and without trailing zeros: 12.5 gives '12,5' and
    // 0 gives '0'.
    EXPECT_EQ(read.text(QStringLiteral("startpreis")), QStringLiteral("12,5"));
    EXPECT_EQ(read.text(QStringLiteral("sofortkaufpreis")), QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(read.number(QStringLiteral("startpreis")), 12.5);
    EXPECT_EQ(DbValues::parseDateTime(read.text(QStringLiteral("ende"))), QDateTime(QDate(2010, 1, 5), QTime(14, 3, 7)));
    // gebote is never set here, yet it reads as '0'.
    EXPECT_EQ(read.text(QStringLiteral("GEBOTE")), QStringLiteral("0")) << "column names are case-insensitive";
}

TEST(Database, FailedTransactionLeavesNothingAndEngineErrorsCarryTheirText)
{
    TempProgramDir dir;
    Database db{loginContext().ProgramDir};
    db.open();
    try {
        // The throw destroys the Transaction before commit, which must undo the first insert.
        Transaction unit(db);
        Statement::run(db, QStringLiteral("INSERT INTO auktionen (titel) VALUES ('verloren')"));
        Statement::run(db, QStringLiteral("INSERT INTO nosuchtable VALUES (1)"));
        unit.commit();
        FAIL() << "the statement should have failed";
    } catch (const DatabaseError &error) {
        EXPECT_TRUE(error.text().contains(QLatin1String("nosuchtable"))) << error.text().toStdString();
    }
    EXPECT_EQ(Statement::scalar(db, QStringLiteral("SELECT COUNT(*) FROM auktionen")).toInt(), 0);
}

TEST(Database, SeveralConnectionsSeeEachOthersWrites)
{
    TempProgramDir dir;
    Database lists{loginContext().ProgramDir};
    Database dialog{loginContext().ProgramDir};
    lists.open();
    dialog.open();
    insertListing(dialog, QStringLiteral("vom Dialog"));
    // The second connection sees the first one's committed insert without reopening.
    EXPECT_EQ(Statement::scalar(lists, QStringLiteral("SELECT COUNT(*) FROM auktionen")).toInt(), 1);
    dialog.close();
    dialog.open();
    EXPECT_EQ(Statement::scalar(dialog, QStringLiteral("SELECT COUNT(*) FROM auktionen")).toInt(), 1);
}

TEST(Database, UnopenableFileRaisesTheEngineError)
{
    TempProgramDir dir;
    // 4096 bytes of 'x' carry no SQLite header.
    dir.writeFile(QStringLiteral("database.sqlite"), QByteArray(4096, 'x'));
    Database db{loginContext().ProgramDir};
    // Either open or the first query may raise the error, and the block accepts both.
    EXPECT_THROW(
        {
            db.open();
            Statement::scalar(db, QStringLiteral("SELECT COUNT(*) FROM auktionen"));
        },
        DatabaseError);
}
