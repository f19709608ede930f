// The master data step against our auction-house server.

#include "core/LoginContext.h"
#include "exchange/HttpClient.h"
#include "exchange/MasterDataLoader.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "tests/exchange/run/RecordingProgress.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/ServerFixture.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

const QString MasterDataPath = QStringLiteral("/api/XMLDaten.php");
const QStringList Tables = {
    "categories", "shop_einstelldauer", "einstelldauer", "einstellgebuehr", "zusatz_preis", "zahlungsmethoden", "land"};

class MasterDataServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_db.open();
        m_client.setStallTimeout(1000);
    }

    // Runs the step with a loader of its own, as each transfer run has.
    bool load()
    {
        // Session, progress and loader are made fresh on every call, so no loader state survives
        // between runs; only the database and the fixture's server carry over.
        const AccountSession session = loginContext().session();
        RecordingProgress progress;
        MasterDataLoader loader(m_client, m_db, session, progress);
        loader.setUid(m_fixture.uid());
        loader.load();
        return loader.closeWindowAfterRun();
    }

    QStringList rows(const QString &table)
    {
        QSqlQuery query(m_db.connection());
        // Rows are filtered to ServerFixture::HouseId and ordered by SQLite's rowid, so the lists
        // compare in insertion order.
        query.prepare("SELECT * FROM `" + table + "` WHERE aukid=:h ORDER BY rowid");
        query.bindValue(":h", ServerFixture::HouseId);
        query.exec();
        QStringList result;
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < query.record().count(); ++i)
                values << query.value(i).toString();
            result << values.join('|');
        }
        return result;
    }

    QMap<QString, QStringList> allRows()
    {
        QMap<QString, QStringList> result;
        for (const QString &table : Tables)
            result.insert(table, rows(table));
        return result;
    }

    int storedCatalogueNumber()
    {
        // Read as a number so it can be compared with the server's own catalogue number.
        return Statement::scalar(m_db, "SELECT catno FROM auktionshaus WHERE id=:h", {{":h", ServerFixture::HouseId}})
            .toInt();
    }

    ScriptedPrompter m_prompts;
    ServerFixture m_fixture;
    Database m_db{m_fixture.dir().path()};
    HttpClient m_client{HttpClient::Kind::ExchangeWindow};
};

} // namespace

TEST_F(MasterDataServerTest, FirstRunStoresEverySectionAndTheCatalogueNumber)
{
    // A successful first run shows no prompt and does not ask to close the window, and every table
    // gets rows, including the fixture's test category and payment method.
    EXPECT_FALSE(load());
    for (const QString &table : Tables)
        EXPECT_FALSE(rows(table).isEmpty()) << table.toStdString();
    EXPECT_TRUE(rows("categories").contains("990001|Testkategorie|0|11"));
    EXPECT_TRUE(rows("zahlungsmethoden").join(' ').contains(QStringLiteral("|Überweisung|11")))
        << rows("zahlungsmethoden").join(' ').toStdString();
    EXPECT_EQ(storedCatalogueNumber(), m_fixture.server().catalogueNumber());
}

TEST_F(MasterDataServerTest, RunWithTheCurrentNumberKeepsEverySection)
{
    load();
    // A row that only the local database has; it survives a run only if the land section was not
    // rewritten.
    Statement::run(m_db, "INSERT INTO land VALUES (999, 'nur lokal', 11)");
    const QMap<QString, QStringList> before = allRows();
    // With the stored number equal to the server's, the second run leaves every table as it was.
    load();
    EXPECT_EQ(allRows(), before);
    EXPECT_EQ(storedCatalogueNumber(), m_fixture.server().catalogueNumber());
}

TEST_F(MasterDataServerTest, OnlyTheChangedSectionIsReplaced)
{
    load();
    Statement::run(m_db, "INSERT INTO land VALUES (999, 'nur lokal', 11)");
    const QStringList countries = rows("land");
    // Adding one category moves the server's master data on for that section only, so categories
    // gains the new row while land keeps its local-only row.
    m_fixture.server().addCategory("990002", QStringLiteral("Neue Kategorie"), "990001");
    load();
    EXPECT_TRUE(rows("categories").contains("990002|Neue Kategorie|990001|11"));
    EXPECT_EQ(rows("land"), countries);
    EXPECT_EQ(storedCatalogueNumber(), m_fixture.server().catalogueNumber());
}

TEST_F(MasterDataServerTest, SectionThatCouldNotBeStoredComesAgainNextRun)
{
    load();
    const int storedBefore = storedCatalogueNumber();
    // Replace land with one old row and mark laender as changed on the server, then make SQLite
    // drop every insert into land so that section cannot be stored.
    Statement::run(m_db, "DELETE FROM land WHERE aukid=11");
    Statement::run(m_db, "INSERT INTO land VALUES (999, 'alt', 11)");
    m_fixture.server().touchMasterData("laender");
    Statement::run(m_db, "CREATE TRIGGER full_disk BEFORE INSERT ON land BEGIN SELECT RAISE(IGNORE); END");
    m_prompts.expectMessage("FEHLER: Bei der Datenspeicherung");
    load();
    m_prompts.verify();
    EXPECT_EQ(rows("land"), QStringList({"999|alt|11"}));
    // The stored number stays behind the server's, so the next run asks for laender again.
    EXPECT_EQ(storedCatalogueNumber(), storedBefore);

    // Once inserts work again, that run replaces the old row and brings the stored number up to
    // the server's.
    Statement::run(m_db, "DROP TRIGGER full_disk");
    load();
    EXPECT_FALSE(rows("land").contains("999|alt|11"));
    EXPECT_FALSE(rows("land").isEmpty());
    EXPECT_EQ(storedCatalogueNumber(), m_fixture.server().catalogueNumber());
}

TEST_F(MasterDataServerTest, ReplyThatIsNotXmlChangesNothing)
{
    load();
    // Marking a section as changed means a good reply would alter the tables, so an unchanged
    // state shows that the faulty reply was rejected.
    m_fixture.server().touchMasterData("kategorien");
    const QMap<QString, QStringList> before = allRows();
    const int number = storedCatalogueNumber();
    // BrokenXml and Marker replies must both give the XML error, keep the window open (load
    // returns false) and change nothing.
    for (const auto fault : {AuctionHouseServer::Fault::BrokenXml, AuctionHouseServer::Fault::Marker}) {
        SCOPED_TRACE(AuctionHouseServer::faultName(fault).toStdString());
        m_fixture.server().setFault(MasterDataPath, fault);
        ScriptedPrompter &prompts = m_prompts;
        prompts.expectMessage("XML-Error bei der Datenübername!*");
        EXPECT_FALSE(load());
        prompts.verify();
        EXPECT_EQ(allRows(), before);
        EXPECT_EQ(storedCatalogueNumber(), number);
    }
}

TEST_F(MasterDataServerTest, DeadServerGivesTheNoConnectionMessageAndNoChange)
{
    load();
    m_fixture.server().touchMasterData("kategorien");
    const QMap<QString, QStringList> before = allRows();
    const int number = storedCatalogueNumber();
    // Refused, stalled and cut-off replies all give the no-connection message and ask for the
    // window to be closed.
    for (const auto fault : {AuctionHouseServer::Fault::Refuse, AuctionHouseServer::Fault::Stall,
             AuctionHouseServer::Fault::DropMidReply}) {
        SCOPED_TRACE(AuctionHouseServer::faultName(fault).toStdString());
        m_fixture.server().setFault(MasterDataPath, fault);
        ScriptedPrompter &prompts = m_prompts;
        prompts.expectMessage("Es besteht keine Verbindung zum Server! Bitte überprüfen Sie Ihre Internetverbindung! "
                              "Meldung:*");
        EXPECT_TRUE(load());
        prompts.verify();
        EXPECT_EQ(allRows(), before);
        EXPECT_EQ(storedCatalogueNumber(), number);
    }
}
