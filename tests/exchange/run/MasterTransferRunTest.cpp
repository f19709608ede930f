/*
 * Tests MasterTransferRun for a master account whose article is saved once as a template (aukID 0)
 * and once for each sub-account's house. The transfer posts each house row under that house's
 * sub-account, and a house that fails does not stop the other. MasterWithTwoHouses writes users
 * and prepared rows straight into the fixture's database and registers the sub-accounts with the
 * fixture server. run() performs one transfer and waits for the picture pool. Tests then read the
 * form bodies the server received and the local rows, via listOf and runningAt.
 */
#include "RecordingProgress.h"

#include "core/LoginContext.h"
#include "exchange/ExchangeMessages.h"
#include "exchange/MasterTransferRun.h"
#include "exchange/PictureDownloadPool.h"
#include "store/Database.h"
#include "store/ListKinds.h"
#include "store/ListingStatus.h"
#include "store/PreparedListings.h"
#include "store/Statement.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/ServerFixture.h"

#include <gtest/gtest.h>

namespace {

// House ids, used as the aukid of the sub-accounts and of the house rows.
constexpr int Morvelia = 11;
constexpr int Karvento = 12;
const QString Article = QStringLiteral("Teekanne aus Porzellan");
// The message that ends every transfer, including one in which a house failed.
const QString Completed
    = QStringLiteral("Die Übertragung ist nun abgeschlossen, Sie können nun das Fenster schließen!");

// A master account with sub-accounts at Morvelia (typ 0, "/asend.php") and Karvento (typ
// 1, "/api/asend.php"), both houses served by the fixture's server, and one master article
// saved for both houses.
struct MasterWithTwoHouses {
    MasterWithTwoHouses()
    {
        Database db{fixture.dir().path()};
        db.open();
        // Points the house rows 0 and 12 at the fixture's server.
        Statement::run(db, QStringLiteral("UPDATE auktionshaus SET url=:url WHERE id IN (0, 12)"),
            {{QStringLiteral(":url"), fixture.server().baseUrl()}});
        master.ProgramDir = fixture.dir().path();
        master.house.aukid = 0;
        master.house.url = fixture.server().baseUrl();
        master.house.name = QStringLiteral("Morvelia");
        master.usern = QStringLiteral("meister");
        // The master has aukid 0 and hauptid 0. The sub-accounts below carry its id as their
        // hauptid.
        master.userID = addUser(db, master.usern, 0, 0, QStringLiteral("Meister"));
        // Sorted by seller name: Karvento's account runs first.
        karvento = addUser(db, QStringLiteral("karl"), Karvento, master.userID, QStringLiteral("A Karl"));
        morvelia = addUser(db, QStringLiteral("mona"), Morvelia, master.userID, QStringLiteral("B Mona"));
        // Server passwords follow the same "pw-" + name rule that addUser stores.
        for (const char *name : {"karl", "mona"})
            fixture.server().addAccount(QLatin1String(name), QStringLiteral("pw-") + QLatin1String(name));
        // One template row (aukID 0) and one row per house. All three belong to the master user.
        templateRow = addHouseRow(0);
        morveliaRow = addHouseRow(Morvelia);
        karventoRow = addHouseRow(Karvento);
    }

    int addUser(Database &db, const QString &usern, int aukid, int hauptid, const QString &name)
    {
        Statement::run(db,
            QStringLiteral("INSERT INTO user (usern, password, uid, lastupdate, hauptid, aukid, name) "
                           "VALUES (:u, :p, '', '01.01.1991', :master, :house, :name)"),
            {{QStringLiteral(":u"), usern}, {QStringLiteral(":p"), QStringLiteral("pw-") + usern},
                {QStringLiteral(":master"), hauptid}, {QStringLiteral(":house"), aukid},
                {QStringLiteral(":name"), name}});
        // Returns the id of the user just inserted, taken as the largest id in the table.
        return Statement::scalar(db, QStringLiteral("SELECT MAX(id) FROM user")).toInt();
    }

    // Every row has the same title and content and differs only in aukID. So runningAt tells the
    // houses apart by user and aukID alone.
    int addHouseRow(int aukid)
    {
        PreparedListing row;
        row.userID = master.userID;
        row.aukID = aukid;
        row.artliste = ListKinds::MultiUser;
        row.status = ListingStatus::Ready;
        row.titel = Article;
        row.beschreibung = QStringLiteral("<p>Kaum benutzt</p>");
        row.kategorie = ServerFixture::TestCategory;
        row.auktionstyp = 1;
        row.dauer = 7;
        row.anzahl = 1;
        row.startpreis = 12.5;
        row.plz = QStringLiteral("50667");
        row.ort = QStringLiteral("Köln");
        Database db{fixture.dir().path()};
        return PreparedListings(db).insert(row);
    }

    void run()
    {
        Database db{fixture.dir().path()};
        MasterTransferRun transfer(db, master, progress, pictures);
        transfer.run({master.usern, {}, {}, true, true, true, false});
        // Read before waiting for pictures, because it reflects only the transfer.
        failedHouses = transfer.failedHouses();
        pictures.waitForIdle(30000);
    }

    // The list kind of a local row; -1 when it is gone.
    int listOf(int id)
    {
        Database db{fixture.dir().path()};
        db.open();
        const QVariant list = Statement::scalar(
            db, QStringLiteral("SELECT artliste FROM auktionen WHERE id=:id"), {{QStringLiteral(":id"), id}});
        // A missing row and a null artliste both give -1.
        return list.isValid() && !list.isNull() ? list.toInt() : -1;
    }

    int runningAt(int userId, int aukid)
    {
        Database db{fixture.dir().path()};
        db.open();
        // Counts running listings (artliste 0) with the article's title for one user at one house.
        return Statement::scalar(db,
            QStringLiteral("SELECT COUNT(*) FROM auktionen WHERE userID=:u AND aukID=:h "
                           "AND artliste=0 AND titel=:t"),
            {{QStringLiteral(":u"), userId}, {QStringLiteral(":h"), aukid}, {QStringLiteral(":t"), Article}})
            .toInt();
    }

    // The listing posts a path received, each with the account it came from.
    QStringList postedBy(const QString &path)
    {
        QStringList accounts;
        for (const QByteArray &body : fixture.server().formBodies(path)) {
            // Form fields are split on '&'. mid(13) drops the 13 characters of "benutzername=" and
            // takes the value without URL decoding.
            for (const QByteArray &field : body.split('&')) {
                if (field.startsWith("benutzername="))
                    accounts << QString::fromLatin1(field.mid(13));
            }
        }
        return accounts;
    }

    ServerFixture fixture;
    AccountSession master;
    RecordingProgress progress;
    PictureDownloadPool pictures;
    int karvento = 0;
    int morvelia = 0;
    int templateRow = 0;
    int morveliaRow = 0;
    int karventoRow = 0;
    QStringList failedHouses;
};

} // namespace

TEST(MasterTransferRun, UploadsEachHousesRowAsItsSubAccountsListingAndKeepsTheTemplate)
{
    ScriptedPrompter prompts;
    MasterWithTwoHouses setup;
    prompts.expectMessage(Completed);
    setup.run();
    prompts.verify();

    // Karvento (type 1) receives its post at /api/asend.php from karl, and Morvelia (type 0) at
    // /asend.php from mona.
    EXPECT_EQ(setup.postedBy(QStringLiteral("/api/asend.php")), QStringList{QStringLiteral("karl")});
    EXPECT_EQ(setup.postedBy(QStringLiteral("/asend.php")), QStringList{QStringLiteral("mona")});
    // The server lists the article twice, once for each house.
    EXPECT_EQ(setup.fixture.server().listingTitles(0).values().count(Article), 2);
    EXPECT_EQ(setup.listOf(setup.templateRow), ListKinds::MultiUser) << "the master article stays the template";
    EXPECT_EQ(setup.listOf(setup.morveliaRow), -1);
    EXPECT_EQ(setup.listOf(setup.karventoRow), -1);
    // The same run's download brought each back as its sub-account's running listing.
    EXPECT_EQ(setup.runningAt(setup.morvelia, Morvelia), 1);
    EXPECT_EQ(setup.runningAt(setup.karvento, Karvento), 1);
    // The progress names Karvento first, because the sub-accounts run in order of seller name and
    // "A Karl" sorts before "B Mona".
    EXPECT_EQ(setup.progress.houses.mid(0, 2), (QStringList{QStringLiteral("Karvento"), QStringLiteral("Morvelia")}));
    EXPECT_TRUE(setup.failedHouses.isEmpty());

    // The next run has nothing left to send.
    setup.fixture.server().resetRequestCounts();
    prompts.expectMessage(Completed);
    setup.run();
    prompts.verify();
    EXPECT_EQ(setup.fixture.server().listingTitles(0).values().count(Article), 2);
}

// A house that refuses, or cannot be reached, is named; its row stays for the next run and
// the other house still gets its listing.
TEST(MasterTransferRun, OneHouseFailingDoesNotStopTheOther)
{
    // One case blocks karl's account at the server. The other makes Karvento's posting path refuse
    // connections. Both messages start with the house name.
    const struct {
        const char *name;
        std::function<void(AuctionHouseServer &)> fail;
        QString message;
    } cases[] = {
        {"refused", [](AuctionHouseServer &server) { server.setBlocked(QStringLiteral("karl"), true); },
            QStringLiteral("Karvento: Sie sind für das Einstellen von Auktionen gesperrt*")},
        {"no connection",
            [](AuctionHouseServer &server) {
                server.setFault(QStringLiteral("/api/asend.php"), AuctionHouseServer::Fault::Refuse);
            },
            QStringLiteral("Karvento: Fehler bei der Übertragung: *")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompter prompts;
        MasterWithTwoHouses setup;
        c.fail(setup.fixture.server());
        // The failure message must come first, and the completion message still follows it.
        prompts.expectMessage(c.message).expectMessage(Completed);
        setup.run();
        prompts.verify();

        // Only the failing house is reported. Its row keeps the MultiUser list kind, while
        // Morvelia's row is sent and removed.
        EXPECT_EQ(setup.failedHouses, QStringList{QStringLiteral("Karvento")});
        EXPECT_EQ(setup.listOf(setup.karventoRow), ListKinds::MultiUser) << "stays for the next run";
        EXPECT_EQ(setup.listOf(setup.morveliaRow), -1);
        EXPECT_EQ(setup.postedBy(QStringLiteral("/asend.php")), QStringList{QStringLiteral("mona")});
        EXPECT_EQ(setup.runningAt(setup.morvelia, Morvelia), 1);
        EXPECT_EQ(setup.listOf(setup.templateRow), ListKinds::MultiUser);
    }
}
