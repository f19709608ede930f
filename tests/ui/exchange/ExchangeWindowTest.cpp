/*
 * Drives the exchange window TForm5 through whole transfer runs against the local server of
 * ServerFixture, then checks request counts, received pictures and the rows of the local auktionen
 * table. runTransfer fills the window's settings from a Steps value, lets the run start without
 * timer delay, waits up to 30 seconds for runFinished and then for the shared picture download
 * pool to go idle, and reports whether the window closed itself. Prompts a run should raise are
 * queued on a ScriptedPrompter before the run, and several tests check them with verify
 * afterwards. The cases cover a listing's way from sending to sold, which steps run for which
 * settings, a newer version stopping a run, an unreachable update server, a run refused by another
 * run's lock and a master account working through a sub-account.
 */
#include "core/LoginContext.h"
#include "exchange/PictureDownloadPool.h"
#include "exchange/TransferLock.h"
#include "ui/exchange/TForm5.h"
#include "store/Database.h"
#include "store/OptionFile.h"
#include "store/PictureFolder.h"
#include "store/Statement.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/ServerFixture.h"

#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Closing message of a completed run; tests queue it before each run that should get that far.
const QString Finished = QStringLiteral("Die Übertragung ist nun abgeschlossen, Sie können nun das Fenster schließen!");

// The steps a run is asked for, passed into the window's settings in this order after user,
// password and uid.
struct Steps {
    bool fetchData;
    bool send;
    bool fetchListings;
    bool reloadAll;
};

// Runs one transfer in a real exchange window, as the main window does; true when the
// window closed by itself.
bool runTransfer(ServerFixture &fixture, Steps steps)
{
    TForm5 window;
    window.settings = {fixture.user(), fixture.password(), fixture.uid(), steps.fetchData, steps.send,
                       steps.fetchListings, steps.reloadAll};
    // A zero interval lets the timer that starts the run fire on the next pass of the event loop.
    window.Timer1->setInterval(0);
    QSignalSpy finished(&window, &TForm5::runFinished);
    window.show();
    // EXPECT rather than ASSERT, because gtest's fatal assertions work only in functions returning
    // void.
    EXPECT_TRUE(finished.wait(30000));
    // Visibility after the run tells whether the window closed itself.
    const bool closed = !window.isVisible();
    // Picture downloads may outlast the run, so the pool is drained before callers look at the
    // picture folder.
    EXPECT_TRUE(PictureDownloadPool::shared()->waitForIdle(20000));
    return closed;
}

// Counts local rows that carry the server's listing id in the given list.
int listingsOfServerId(Database &db, int serverId, int listKind)
{
    return Statement::scalar(db, QStringLiteral("SELECT COUNT(*) FROM auktionen WHERE artID=:id AND artliste=:list"),
                             {{QStringLiteral(":id"), serverId}, {QStringLiteral(":list"), listKind}})
        .toInt();
}

} // namespace

// The listing with two pictures waits in list 3; the first run sends it, uploads both pictures and
// fetches the master data, after which the listing sits in list 0.
TEST(ExchangeWindow, RoadOfOneListingFromTheTransferListToTheSoldList)
{
    ServerFixture fixture;
    ScriptedPrompter prompts;
    fixture.writePicture(QStringLiteral("save1_1_kunde.jpg"));
    fixture.writePicture(QStringLiteral("save2_1_kunde.jpg"));
    fixture.addTransferListing(QStringLiteral("Reise einer Auktion"), QStringLiteral("save1_1_kunde.jpg"),
                               QStringLiteral("save2_1_kunde.jpg"));

    prompts.expectMessage(Finished);
    EXPECT_TRUE(runTransfer(fixture, {true, true, true, false})) << "a run with listings closes by itself";
    prompts.verify();
    EXPECT_EQ(fixture.countListings(3), 0);
    ASSERT_EQ(fixture.countListings(0), 1);

    Database db{loginContext().ProgramDir};
    db.open();
    // The server id is read from the single list-0 row.
    const int serverId = Statement::scalar(db, QStringLiteral("SELECT artID FROM auktionen WHERE artliste=0")).toInt();
    const QStringList pictures = fixture.server().receivedPictures(serverId);
    ASSERT_EQ(pictures.size(), 2);
    for (const QString &name : pictures)
        EXPECT_TRUE(PictureFolder(loginContext().ProgramDir).contains(name)) << name.toStdString();
    EXPECT_GT(Statement::scalar(db, QStringLiteral("SELECT COUNT(*) FROM categories WHERE aukid=11")).toInt(), 2000)
        << "the run brought the master data";

    // The server ends the listing as sold and the account's last update is aged, so a second run
    // without sending moves the row from list 0 to list 1.
    ASSERT_TRUE(fixture.server().endListing(serverId, true));
    fixture.ageLastUpdate(60);
    prompts.expectMessage(Finished);
    EXPECT_TRUE(runTransfer(fixture, {true, false, true, false}));
    EXPECT_EQ(listingsOfServerId(db, serverId, 0), 0) << "the ended running auction was removed";
    EXPECT_EQ(listingsOfServerId(db, serverId, 1), 1);
}

// Runs that fetch listings close by themselves, the others stay open; with load 0 a transfer-only
// run still requests the master data once, where with load 1 it requests none.
TEST(ExchangeWindow, StepsFollowTheStartersSettingsAndTheLoadOption)
{
    const struct {
        Steps steps;
        bool load;
        int masterDataRequests, uploads, listingRequests;
        bool closes;
    } cases[] = {
        {{true, true, true, false}, true, 1, 1, 3, true},   // all tasks
        {{false, true, false, false}, true, 0, 1, 0, false}, // transfer list only
        {{false, true, false, false}, false, 1, 1, 0, false}, // ... with "load" 0 also the master data
        {{true, false, true, false}, true, 1, 0, 3, true},   // auction status
    };
    for (const auto &c : cases) {
        ServerFixture fixture;
        ScriptedPrompter prompts;
        OptionFile(loginContext().ProgramDir).save(c.load, QStringLiteral("30"));
        fixture.addTransferListing(QStringLiteral("Eine"));
        // Counts are reset after the fixture's set-up so only the run's own requests are counted.
        fixture.server().resetRequestCounts();
        prompts.expectMessage(Finished);
        EXPECT_EQ(runTransfer(fixture, c.steps), c.closes);
        auto &server = fixture.server();
        // The version check is made once in every case.
        EXPECT_EQ(server.requestCount(QStringLiteral("/veltrano/version_check.php")), 1);
        EXPECT_EQ(server.requestCount(QStringLiteral("/api/XMLDaten.php")), c.masterDataRequests);
        EXPECT_EQ(server.requestCount(QStringLiteral("/asend.php")), c.uploads);
        EXPECT_EQ(server.requestCount(QStringLiteral("/api/XMLAuctions.php")), c.listingRequests);
    }
}

// Two running rows, one ended long ago and one far ahead. A newer version on the server stops the
// run after its message: nothing is sent, both rows stay and the window closes. Without a newer
// version even a run with no steps removes the ended row and stays open.
TEST(ExchangeWindow, NewVersionStopsTheRunAndEndedAuctionsGoAtEveryRun)
{
    ServerFixture fixture;
    ScriptedPrompter prompts;
    {
        Database db{loginContext().ProgramDir};
        db.open();
        Statement::run(db, QStringLiteral("INSERT INTO auktionen (userID, aukID, artliste, titel, ende) VALUES "
                                          "(:u, 11, 0, 'vorbei', '2001-01-01 10:00:00'), "
                                          "(:u, 11, 0, 'läuft', '2099-01-01 10:00:00')"),
                       {{QStringLiteral(":u"), fixture.userID()}});
    }
    fixture.addTransferListing(QStringLiteral("Wartet"));
    fixture.server().setCurrentVersion(QStringLiteral("99.0"), QStringLiteral("update-99.exe"));
    prompts.expectMessage(
        QStringLiteral("Es besteht eine neue Version, bitte verwenden Sie das Menu Optionen => Softwareupdate"));
    EXPECT_TRUE(runTransfer(fixture, {true, true, true, false}));
    EXPECT_EQ(fixture.countListings(3), 1) << "nothing was sent";
    EXPECT_EQ(fixture.countListings(0), 2) << "the run stopped before the clean-up";
    prompts.verify();

    fixture.server().setCurrentVersion(QString(), QString());
    prompts.expectMessage(Finished);
    EXPECT_FALSE(runTransfer(fixture, {false, false, false, false}));
    EXPECT_EQ(fixture.countListings(0), 1);
}

// A refused version check raises an error; the window stays open and the status label keeps the
// text of the run's start.
TEST(ExchangeWindow, UnreachableUpdateServerEndsTheRunWithTheClientsError)
{
    ServerFixture fixture;
    ScriptedPrompter prompts;
    fixture.server().setFault(QStringLiteral("/veltrano/version_check.php"), AuctionHouseServer::Fault::Refuse);
    prompts.expectError(QStringLiteral("*"));
    TForm5 window;
    window.Timer1->setInterval(0);
    QSignalSpy finished(&window, &TForm5::runFinished);
    window.show();
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.StatusLabel->text(), QStringLiteral("Datenabgleich ... (Zeitintensiv!)"));
}

TEST(ExchangeWindow, WhileAnotherRunHoldsTheDatabaseTheWindowRefusesAndCloses)
{
    ServerFixture fixture;
    ScriptedPrompter prompts;
    fixture.addTransferListing(QStringLiteral("Wartet"));
    // A second lock on the fixture's folder, acquired first, makes the window show the busy
    // message and close without contacting the server, so the listing stays waiting.
    TransferLock otherRun(fixture.dir().path());
    ASSERT_TRUE(otherRun.acquire(0));
    prompts.expectMessage(TransferLock::busyMessage());
    EXPECT_TRUE(runTransfer(fixture, {true, true, true, false}));
    prompts.verify();
    EXPECT_EQ(fixture.server().requestCount(QStringLiteral("/veltrano/version_check.php")), 0);
    EXPECT_EQ(fixture.countListings(3), 1);
}

// A master account's run goes through its sub-accounts, the window naming the house it works
// for, and sends the row prepared for the house as the sub-account's listing.
TEST(ExchangeWindow, MasterRunWorksForEachSubAccountAtItsHouse)
{
    // Master chef at house 0 has the sub-account karl at house 12, and both houses point at the
    // fixture's server; the row prepared for house 12 sits in list 5 under the master.
    ServerFixture fixture;
    ScriptedPrompter prompts;
    fixture.server().addAccount(QStringLiteral("karl"), QStringLiteral("pw-karl"));
    Database db{loginContext().ProgramDir};
    db.open();
    Statement::run(db, QStringLiteral("UPDATE auktionshaus SET url=:url WHERE id IN (0, 12)"),
                   {{QStringLiteral(":url"), fixture.server().baseUrl()}});
    Statement::run(db, QStringLiteral("INSERT INTO user (usern, password, uid, lastupdate, hauptid, aukid, name) "
                                      "VALUES ('chef', 'chefpw', '', '01.01.1991', 0, 0, 'Chef')"));
    const int master = Statement::scalar(db, QStringLiteral("SELECT MAX(id) FROM user")).toInt();
    Statement::run(db, QStringLiteral("INSERT INTO user (usern, password, uid, lastupdate, hauptid, aukid, name) "
                                      "VALUES ('karl', 'pw-karl', '', '01.01.1991', :master, 12, 'Karl')"),
                   {{QStringLiteral(":master"), master}});
    const int houseRow = fixture.addTransferListing(QStringLiteral("Für Karvento vorbereitet"));
    Statement::run(db, QStringLiteral("UPDATE auktionen SET userID=:master, aukID=12, artliste=5 WHERE id=:id"),
                   {{QStringLiteral(":master"), master}, {QStringLiteral(":id"), houseRow}});
    db.close();
    // The login context is switched to the master, as after logging in as chef.
    LoginContext &context = loginContext();
    context.userID = master;
    context.aukid = 0;
    context.usern = QStringLiteral("chef");

    TForm5 window;
    window.settings = {QStringLiteral("chef"), QStringLiteral("chefpw"), {}, true, true, true, false};
    window.Timer1->setInterval(0);
    QSignalSpy finished(&window, &TForm5::runFinished);
    prompts.expectMessage(Finished);
    window.show();
    ASSERT_TRUE(finished.wait(30000));
    prompts.verify();
    EXPECT_TRUE(PictureDownloadPool::shared()->waitForIdle(20000));

    // The log names the sub-account's house, HouseLabel is hidden again after the run, and exactly
    // one form was posted to asend.
    EXPECT_TRUE(window.runLog().contains(QStringLiteral("Auktionshaus: Karvento")));
    EXPECT_TRUE(window.HouseLabel->isHidden()) << "the run is over";
    EXPECT_EQ(fixture.server().formBodies(QStringLiteral("/api/asend.php")).size(), 1);
    // The prepared row is gone, and a list-0 row for house 12 with its title stands in its place.
    db.open();
    EXPECT_EQ(Statement::scalar(db, QStringLiteral("SELECT COUNT(*) FROM auktionen WHERE id=:id"),
                                {{QStringLiteral(":id"), houseRow}})
                  .toInt(),
              0);
    EXPECT_EQ(Statement::scalar(db, QStringLiteral("SELECT COUNT(*) FROM auktionen WHERE artliste=0 AND aukID=12 AND "
                                                   "titel='Für Karvento vorbereitet'"))
                  .toInt(),
              1);
}
