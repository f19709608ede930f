/*
 * Drives ListingDownloader against the scripted auction-house server of ServerFixture, or against
 * LocalHttpServer and RawReplyServer replies. It checks how the three lists (ShowAuktions 0, 1 and
 * 2) are fetched page by page, stored, and have their pictures handed to the picture pool.
 * Download bundles the client, database, progress recorder and picture pool for one LoadListings
 * call, and waits for the pool to go idle afterwards. Tests point loginContext().url at a fake
 * server and register the messages they expect the user to see with ScriptedPrompter. The user's
 * lastupdate stamp stays "01.01.1991" until a run gets all its pages.
 */
#include "RecordingProgress.h"

#include "core/LoginContext.h"
#include "exchange/HttpClient.h"
#include "exchange/ListingDownloader.h"
#include "exchange/PictureDownloadPool.h"
#include "store/Database.h"
#include "store/DbValues.h"
#include "store/PictureFolder.h"
#include "store/Statement.h"
#include "tests/support/JpegBytes.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/RawReplyServer.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/ServerFixture.h"
#include "tools/auction-house-server/ServerClock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <atomic>

namespace {

// The start of every connection failure message. Tests append " Meldung:" and the reason.
const QString NoConnection
    = QStringLiteral("Es besteht keine Verbindung zum Server! Bitte überprüfen Sie Ihre Internetverbindung!");

struct Download {
    // A short stall timeout, so that the Stall fault ends the step within the test instead of
    // waiting for the client's usual limit.
    explicit Download(ServerFixture &fixture) : fixture(fixture) { client.setStallTimeout(2000); }

    // reloadAll false asks only for changes since the stored stamp. The 60 arrives at the server
    // as the LastDate query value.
    void run(bool reloadAll = false)
    {
        const AccountSession session = loginContext().session();
        ListingDownloader downloader(client, db, session, progress, pictures);
        downloader.LoadListings({fixture.user(), fixture.password(), 60, reloadAll});
        // closeWindowAfterRun is read before the pictures finish. It depends only on how the
        // listings step ended.
        closes = downloader.closeWindowAfterRun();
        // Picture downloads go on after LoadListings returns. Waiting here lets tests check the
        // picture folder. A failing ASSERT ends only run(), not the calling test.
        ASSERT_TRUE(pictures.waitForIdle(20000));
    }

    // Reads the user's lastupdate. "01.01.1991" is the starting value the tests compare against.
    QString lastUpdate()
    {
        return Statement::scalar(
            db, QStringLiteral("SELECT lastupdate FROM user WHERE id=:id"), {{QStringLiteral(":id"), fixture.userID()}})
            .toString();
    }

    ServerFixture &fixture;
    HttpClient client{HttpClient::Kind::ExchangeWindow};
    // Opens the database in loginContext().ProgramDir, the same directory the tests pass to
    // PictureFolder.
    Database db{loginContext().ProgramDir};
    RecordingProgress progress;
    PictureDownloadPool pictures;
    bool closes = false;
};

// listingRecord(5) gives a record with id 5, the title "Artikel", pic1 "0" and a fixed end time.
// pic1 "0" means a listing without a first picture, whose pictures are not fetched.
QByteArray listingRecord(int id, const QByteArray &title = "Artikel", const QByteArray &pic1 = "0")
{
    return "<auktionen><id>" + QByteArray::number(id) + "</id><titel>" + title + "</titel><pic1>" + pic1
        + "</pic1><ende>2030-01-05 14:03:07</ende></auktionen>";
}

// page("2", r) announces max page 2 ahead of the records r.
QByteArray page(const QByteArray &max, const QByteArray &records)
{
    return "<auktionsdaten><pages><max>" + max + "</max></pages>" + records + "</auktionsdaten>";
}

// Counts the listing requests for one list, told apart by the ShowAuktions query value.
int requestsForList(const LocalHttpServer &server, const QByteArray &list)
{
    int count = 0;
    for (const LocalHttpServer::Request &request : server.requests())
        count += request.path == "/api/XMLAuctions.php" && request.queryValue("ShowAuktions") == list ? 1 : 0;
    return count;
}

} // namespace

// 450 running listings, one sold listing with pictures and one unsold listing: every page of each
// list must be fetched, stored and its pictures saved.
TEST(ListingDownloader, FetchesEveryPageOfTheThreeListsWithTheirPictures)
{
    ServerFixture fixture;
    ScriptedPrompter prompts;
    auto &server = fixture.server();
    server.addListings(fixture.user(), 0, QStringLiteral("Laufend"), 450);
    // The sold listing is expected to bring two pictures, which are checked below.
    const int sold = server.addListing(fixture.user(), 1, QStringLiteral("Verkauft"), {}, 2);
    server.addListing(fixture.user(), 2, QStringLiteral("Unverkauft"));
    // Resets the counts so that only the download's own requests count toward the expected 5.
    server.resetRequestCounts();

    Download download(fixture);
    download.run();

    // 450 running listings are pages 0 to 2; the other lists announce page 0 only.
    EXPECT_EQ(server.requestCount(QStringLiteral("/api/XMLAuctions.php")), 5);
    EXPECT_EQ(fixture.countListings(0), 450);
    EXPECT_EQ(fixture.countListings(1), 1);
    EXPECT_EQ(fixture.countListings(2), 1);
    // Every page arrived, so the stamp moves off its starting value.
    EXPECT_NE(download.lastUpdate(), QStringLiteral("01.01.1991"));
    EXPECT_TRUE(download.closes);
    EXPECT_EQ(download.progress.statuses.last(), QStringLiteral("Alle Vorgäng abgeschlossen!"));
    EXPECT_EQ(download.progress.progress1, 100);

    // Each picture the server handed out must be in the picture folder with exactly the server's
    // bytes.
    const QStringList names = server.receivedPictures(sold);
    ASSERT_EQ(names.size(), 2);
    for (const QString &name : names) {
        ASSERT_TRUE(PictureFolder(loginContext().ProgramDir).contains(name)) << name.toStdString();
        QFile file(PictureFolder(loginContext().ProgramDir).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), server.pictureBytes(name));
    }
    Statement row(download.db,
        QStringLiteral("SELECT titel, artliste, aukID, startpreis, ende FROM auktionen WHERE "
                       "artID=:id"));
    row.bind(QStringLiteral(":id"), sold).exec();
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.text(QStringLiteral("titel")), QStringLiteral("Verkauft"));
    // The stored row carries the house of the fixture as its aukID.
    EXPECT_EQ(row.integer(QStringLiteral("aukID")), ServerFixture::HouseId);
    EXPECT_TRUE(DbValues::parseDateTime(row.text(QStringLiteral("ende"))).isValid());
}

// A reply with no page count and no listings: each list still asks for pages 0 and 1, and the
// stamp stays.
TEST(ListingDownloader, NothingNewLeavesTheStampAndAnAbsentPageCountFetchesPageOne)
{
    ServerFixture fixture;
    ScriptedPrompter prompts;
    LocalHttpServer fake;
    // The same empty reply answers every list and page.
    fake.reply("/api/XMLAuctions.php", QByteArray("<?xml version=\"1.0\"?><daten></daten>"));
    loginContext().url = fake.baseUrl();
    Download download(fixture);
    download.run();
    // Without a page count each list asks for pages 0 and 1.
    EXPECT_EQ(fake.requestCount(), 6);
    EXPECT_EQ(download.lastUpdate(), QStringLiteral("01.01.1991"));
    // The first request is for list 0 and carries the login, the stamp and the 60 from
    // Download::run as query values.
    const LocalHttpServer::Request first = fake.requests().first();
    EXPECT_EQ(first.queryValue("user"), fixture.user().toUtf8());
    EXPECT_EQ(first.queryValue("pass"), fixture.password().toUtf8()) << "the password arrives intact";
    EXPECT_EQ(first.queryValue("LastUpdate"), QByteArray("01.01.1991"));
    EXPECT_EQ(first.queryValue("LastDate"), QByteArray("60"));
    EXPECT_EQ(first.queryValue("ShowAuktions"), QByteArray("0"));
}

// Page 1 of list 0 is cut off mid-record while broken is set. Pages 0 and 2 bring listings 10 and
// 12, and the other lists are empty.
TEST(ListingDownloader, ABrokenPageIsReportedAndComesAgainWithTheNextRun)
{
    ServerFixture fixture;
    LocalHttpServer fake;
    const auto record = [](int id) {
        return QByteArray("<auktionen><id>") + QByteArray::number(id) + "</id><titel>Seite " + QByteArray::number(id)
            + "</titel><startpreis>12.50</startpreis><ende>2030-01-05 14:03:07</ende><pic1>0</pic1></auktionen>";
    };
    // Switched by the test between runs and read by the reply handler on each request.
    std::atomic<bool> broken{true};
    fake.on("/api/XMLAuctions.php", [&](const LocalHttpServer::Request &request) {
        LocalHttpServer::Reply reply;
        // The page number, taken from the "no" query value.
        const QByteArray page = request.queryValue("no");
        // Lists 1 and 2 announce page 0 only and bring nothing. List 0 announces pages 0 to 2.
        if (request.queryValue("ShowAuktions") != "0")
            reply.body = "<daten><pages><max>0</max></pages></daten>";
        else if (page == "1" && broken)
            reply.body = "<daten><pages><max>2</max></pages><auktionen><id>2</id><titel>kaputt";
        else
            reply.body = "<daten><pages><max>2</max></pages>" + record(page.toInt() + 10) + "</daten>";
        return reply;
    });
    loginContext().url = fake.baseUrl();
    ScriptedPrompter prompts;
    // The page count is known from page 0, so only the listings of page 1 fail to parse.
    prompts.expectMessage(QStringLiteral("*"));
    {
        Download download(fixture);
        download.run();
        EXPECT_EQ(fixture.countListings(0), 2);
        // The startpreis "12.50" of listing 12, from page 2, is stored as the number 12.5.
        EXPECT_DOUBLE_EQ(
            Statement::scalar(download.db, QStringLiteral("SELECT startpreis FROM auktionen WHERE artID=12"))
                .toDouble(),
            12.5);
        // The stamp stays, so the next incremental run asks again for everything since the start.
        EXPECT_EQ(download.lastUpdate(), QStringLiteral("01.01.1991"))
            << "the missed page's listings are asked for again";
    }
    prompts.verify();

    // A full reload with a broken page keeps the lists as they were.
    prompts.expectMessage(QStringLiteral("*"));
    {
        Download reload(fixture);
        reload.run(true);
        EXPECT_EQ(fixture.countListings(0), 2);
    }
    prompts.verify();

    // From here on, page 1 is whole and brings listing 11.
    broken = false;
    Download next(fixture);
    next.run();
    EXPECT_EQ(fixture.countListings(0), 3) << "the others replaced their copies";
    // Listing 11 arrives once in the repaired run and must be stored as one row.
    EXPECT_EQ(Statement::scalar(next.db, QStringLiteral("SELECT COUNT(*) FROM auktionen WHERE artID=11")).toInt(), 1);
    EXPECT_NE(next.lastUpdate(), QStringLiteral("01.01.1991"));
}

// changesSince goes back one minute from the stamp. For example, 03:27:59 gives 03:26:59, and
// 00:00:30 on 01.01.2027 rolls back across the year to 23:59:30 on 31.12.2026. The starting stamp,
// which has no time, and a text that is not a date come back unchanged.
TEST(ListingDownloader, ChangesAreAskedForWithAnOverlapBeforeTheLastStamp)
{
    EXPECT_EQ(
        ListingDownloader::changesSince(QStringLiteral("13.12.2026 03:27:59")), QStringLiteral("13.12.2026 03:26:59"));
    EXPECT_EQ(
        ListingDownloader::changesSince(QStringLiteral("01.01.2027 00:00:30")), QStringLiteral("31.12.2026 23:59:30"));
    EXPECT_EQ(ListingDownloader::changesSince(QStringLiteral("01.01.1991")), QStringLiteral("01.01.1991"));
    EXPECT_EQ(ListingDownloader::changesSince(QStringLiteral("kein Datum")), QStringLiteral("kein Datum"));

    ServerFixture fixture;
    ScriptedPrompter prompts;
    auto &server = fixture.server();
    server.addListings(fixture.user(), 0, QStringLiteral("Vorher"), 2);
    {
        Download first(fixture);
        first.run();
    }
    ASSERT_EQ(fixture.countListings(0), 2);
    // The server's clock lags half a minute behind the seller's: what it stores now
    // carries a time before the stamp of the download that just ended.
    ServerClock::advance(-30);
    server.addListing(fixture.user(), 0, QStringLiteral("Danach"));
    Download next(fixture);
    next.run();
    ServerClock::reset();
    EXPECT_EQ(fixture.countListings(0), 3);
    // The overlap asks again for listings already stored, so the test also checks that none of
    // them is stored twice.
    EXPECT_EQ(Statement::scalar(next.db, QStringLiteral("SELECT COUNT(DISTINCT artID) FROM auktionen WHERE artliste=0"))
                  .toInt(),
        3);
}

// A full reload must replace the downloaded lists only after every page arrived. The prepared
// transfer listing must survive in either case.
TEST(ListingDownloader, FullReloadReplacesTheDownloadedListsOnlyWhenEverythingArrived)
{
    ServerFixture fixture;
    ScriptedPrompter prompts;
    auto &server = fixture.server();
    server.addListings(fixture.user(), 0, QStringLiteral("Neu"), 3);
    const int transferId = fixture.addTransferListing(QStringLiteral("Bleibt"));
    {
        Download first(fixture);
        first.run();
    }
    ASSERT_EQ(fixture.countListings(0), 3);

    // The sold list breaks off mid-reply: the old lists stay as they were.
    server.addListings(fixture.user(), 0, QStringLiteral("Noch neuer"), 2);
    // From now on, replies from the listings path break off partway.
    server.setFault(QStringLiteral("/api/XMLAuctions.php"), AuctionHouseServer::Fault::DropMidReply);
    prompts.expectMessage(NoConnection + QStringLiteral(" Meldung:*"));
    {
        Download broken(fixture);
        // A failed reload still asks to close the window and leaves the three old rows in place
        // instead of the five the server now has.
        broken.run(true);
        EXPECT_TRUE(broken.closes);
    }
    EXPECT_EQ(fixture.countListings(0), 3);

    server.clearFaults();
    Download reload(fixture);
    reload.run(true);
    EXPECT_EQ(fixture.countListings(0), 5) << "the reload asks for everything and replaces the old rows";
    // The prepared transfer row is not part of the downloaded lists and must stay as exactly one
    // row.
    EXPECT_EQ(Statement::scalar(reload.db, QStringLiteral("SELECT COUNT(*) FROM auktionen WHERE id=:id"),
                  {{QStringLiteral(":id"), transferId}})
                  .toInt(),
        1);
}

TEST(ListingDownloader, RefusedAndStalledServersEndTheStepWithTheConnectionMessage)
{
    // Each fault gets a fresh fixture, prompter and server, so the two cases do not share state.
    for (const auto fault : {AuctionHouseServer::Fault::Refuse, AuctionHouseServer::Fault::Stall}) {
        ServerFixture fixture;
        ScriptedPrompter prompts;
        fixture.server().addListing(fixture.user(), 0, QStringLiteral("Wartet"));
        fixture.server().setFault(QStringLiteral("/api/XMLAuctions.php"), fault);
        prompts.expectMessage(NoConnection + QStringLiteral(" Meldung:*"));
        Download download(fixture);
        download.run();
        EXPECT_TRUE(download.closes);
        // Nothing is stored and the stamp stays, so the next run asks for everything again.
        EXPECT_EQ(fixture.countListings(0), 0);
        EXPECT_EQ(download.lastUpdate(), QStringLiteral("01.01.1991"));
        prompts.verify();

        // The next run succeeds.
        fixture.server().clearFaults();
        // After the fault is cleared, the next run picks up the listing that the failed run
        // missed.
        Download next(fixture);
        next.run();
        EXPECT_EQ(fixture.countListings(0), 1);
    }
}

// Each kind of failed page must put its reason after " Meldung:" in the connection message.
TEST(ListingDownloader, AFailedPageNamesItsReasonAfterTheConnectionMessage)
{
    // After "<daten>" this server keeps sending "<a>x</a>" in chunks, so only the size cap can end
    // the reply.
    RawReplyServer endless(RawReplyServer::endless("text/xml", "<daten>", QByteArray("<a>x</a>").repeated(8192)));
    LocalHttpServer cut;
    cut.reply("/api/XMLAuctions.php",
        LocalHttpServer::Reply{200, page("0", listingRecord(1)).repeated(50), "text/xml", {}, 100});
    // This server answers with a redirect to the listings path itself, so the redirects never end.
    LocalHttpServer loop;
    loop.reply("/api/XMLAuctions.php",
        LocalHttpServer::Reply{302, {}, "text/html", {{"Location", "/api/XMLAuctions.php?no=0"}}, -1});
    const struct {
        const char *name;
        QString url;
        QString reason;
    } cases[] = {
        {"over the cap", endless.url({}),
            QStringLiteral("Die Verbindung zum Server wurde unterbrochen (die Antwort ist größer als 64 MB)")},
        {"cut short", cut.baseUrl(), QStringLiteral("Die Verbindung zum Server wurde unterbrochen.")},
        {"redirect loop", loop.baseUrl(), QStringLiteral("Zu viele Weiterleitungen.")},
    };
    // Each case uses a fresh fixture and its own server address.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ServerFixture fixture;
        loginContext().url = c.url;
        ScriptedPrompter prompts;
        prompts.expectMessage(NoConnection + QStringLiteral(" Meldung:") + c.reason);
        Download download(fixture);
        download.run();
        prompts.verify();
        EXPECT_TRUE(download.closes);
    }
}

// A prepared transfer listing with a locally stored picture, under house type 1. Its picture must
// not be requested, and no picture download may fail.
TEST(ListingDownloader, PicturesOfPreparedListingsAreNotAskedFor)
{
    ServerFixture fixture;
    fixture.setHouseTyp(1);
    fixture.writePicture(QStringLiteral("save_6_1.jpg"));
    fixture.addTransferListing(QStringLiteral("Vase"), QStringLiteral("save_6_1.jpg"));
    LocalHttpServer fake;
    fake.reply("/api/XMLAuctions.php", page("0", {}));
    loginContext().url = fake.baseUrl();
    ScriptedPrompter prompts;
    Download download(fixture);
    // Set up before run() so that it catches any failure the pool reports during the run.
    QSignalSpy failed(&download.pictures, &PictureDownloadPool::pictureFailed);
    download.run();
    prompts.verify();
    // The fake only answers the listings path, so any other request shows up as a wrong path.
    for (const LocalHttpServer::Request &request : fake.requests())
        EXPECT_EQ(request.path, QByteArray("/api/XMLAuctions.php"));
    EXPECT_EQ(failed.count(), 0);
}

// The cookie set by the first page of list 0 must be sent with every later request.
TEST(ListingDownloader, ACookieOfTheFirstPageGoesBackWithTheNextPages)
{
    ServerFixture fixture;
    LocalHttpServer fake;
    fake.on("/api/XMLAuctions.php", [](const LocalHttpServer::Request &request) {
        LocalHttpServer::Reply reply;
        // Only list 0, page 0 brings a listing and sets the cookie. All pages announce max page 2.
        const bool first = request.queryValue("ShowAuktions") == "0" && request.queryValue("no") == "0";
        reply.body = page("2", first ? listingRecord(1) : QByteArray());
        if (first)
            reply.headers.append(qMakePair(QByteArray("Set-Cookie"), QByteArray("sitzung=abc123; Path=/")));
        return reply;
    });
    loginContext().url = fake.baseUrl();
    ScriptedPrompter prompts;
    Download download(fixture);
    download.run();
    const QList<LocalHttpServer::Request> requests = fake.requests();
    ASSERT_GT(requests.size(), 1);
    // Starts at index 1 because request 0 is the first page, sent before the cookie was known.
    for (qsizetype i = 1; i < requests.size(); ++i)
        EXPECT_TRUE(requests.at(i).header("Cookie").contains("sitzung=abc123")) << requests.at(i).target.toStdString();
}

// Under house type 1, pic values are server paths. "ab12cd/eins.jpg" is fetched from
// /ab12cd/eins.jpg and saved as "ab12cdeins.jpg". Names with ".." must not produce a file outside
// the picture folder.
TEST(ListingDownloader, PictureNamesFollowTheHouseTypeAndNeverLeaveThePictureFolder)
{
    ServerFixture fixture;
    fixture.setHouseTyp(1);
    LocalHttpServer fake;
    fake.reply("/api/XMLAuctions.php",
        QByteArray("<daten><pages><max>0</max></pages>"
                   "<auktionen><id>1</id><titel>a</titel><pic1>ab12cd/eins.jpg</pic1><pic2>../boese.jpg</pic2>"
                   "<pic3>ab12cd/../../drei.jpg</pic3></auktionen>"
                   "<auktionen><id>2</id><titel>b</titel><pic1>0</pic1><pic2>ab12cd/zwei.jpg</pic2></auktionen>"
                   "</daten>"));
    fake.reply("/ab12cd/eins.jpg", jpegBytes(100, 'e'));
    fake.reply("/ab12cd/zwei.jpg", jpegBytes(100, 'z'));
    loginContext().url = fake.baseUrl();
    ScriptedPrompter prompts;
    Download download(fixture);
    download.run();
    EXPECT_TRUE(PictureFolder(loginContext().ProgramDir).contains(QStringLiteral("ab12cdeins.jpg")));
    EXPECT_FALSE(PictureFolder(loginContext().ProgramDir).contains(QStringLiteral("ab12cdzwei.jpg")))
        << "a listing without pic1 is skipped";
    // Neither a traversal in the name nor the stripping of the folder part may put a file beside
    // the program directory.
    EXPECT_FALSE(QFile::exists(fixture.dir().file(QStringLiteral("boese.jpg"))));
    EXPECT_FALSE(QFile::exists(fixture.dir().file(QStringLiteral("drei.jpg"))));
    int pictureRequests = 0;
    for (const auto &request : fake.requests())
        pictureRequests += request.path.endsWith(".jpg") ? 1 : 0;
    // Only eins.jpg is asked for. The ".." names are never requested, and zwei.jpg belongs to a
    // listing with pic1 "0".
    EXPECT_EQ(pictureRequests, 1);
    // A finished run leaves no .part files in the picture folder.
    EXPECT_TRUE(
        QDir(PictureFolder(loginContext().ProgramDir).folderPath()).entryList({QStringLiteral("*.part")}).isEmpty());
}

// Every page announces the highest int as max page, but an empty page ends the list.
TEST(ListingDownloader, AnAnnouncedEndlessListStopsAtTheFirstPageWithoutListings)
{
    ServerFixture fixture;
    ScriptedPrompter prompts;
    LocalHttpServer fake;
    fake.on("/api/XMLAuctions.php", [](const LocalHttpServer::Request &request) {
        LocalHttpServer::Reply reply;
        const bool first = request.queryValue("no") == "0" && request.queryValue("ShowAuktions") == "0";
        // Only list 0, page 0 has listings (ids 1 and 2). Every other page is empty.
        reply.body = page("2147483647", first ? listingRecord(1) + listingRecord(2) : QByteArray());
        return reply;
    });
    loginContext().url = fake.baseUrl();
    Download download(fixture);
    download.run();
    EXPECT_EQ(fixture.countListings(0), 2);
    // Page 1 is empty; page 2 may already have been on its way.
    EXPECT_LE(requestsForList(fake, "0"), 3);
    // Lists 1 and 2 bring nothing on page 0 and stop there.
    EXPECT_EQ(requestsForList(fake, "1"), 1);
    EXPECT_EQ(requestsForList(fake, "2"), 1);
    // Stopping at an empty page counts as a complete list, so the stamp moves on.
    EXPECT_NE(download.lastUpdate(), QStringLiteral("01.01.1991"));
}

// List 0 never runs out of listings, so only the page cap set below can end it.
TEST(ListingDownloader, NoListIsFetchedBeyondThePageLimit)
{
    ServerFixture fixture;
    ScriptedPrompter prompts;
    LocalHttpServer fake;
    // Every page brings a new listing and announces more pages than anyone has.
    fake.on("/api/XMLAuctions.php", [](const LocalHttpServer::Request &request) {
        LocalHttpServer::Reply reply;
        const bool running = request.queryValue("ShowAuktions") == "0";
        reply.body = page(
            running ? "2147483647" : "0", running ? listingRecord(request.queryValue("no").toInt() + 1) : QByteArray());
        return reply;
    });
    loginContext().url = fake.baseUrl();
    Download download(fixture);
    const AccountSession session = loginContext().session();
    // Built directly, rather than through Download::run, so that the page cap can be set before
    // LoadListings.
    ListingDownloader downloader(download.client, download.db, session, download.progress, download.pictures);
    downloader.setMaxPagesPerList(7);
    downloader.LoadListings({fixture.user(), fixture.password(), 60, false});
    EXPECT_EQ(requestsForList(fake, "0"), 7);
    // One listing per page gives seven listings from the seven pages allowed.
    EXPECT_EQ(fixture.countListings(0), 7);
    EXPECT_TRUE(downloader.closeWindowAfterRun());
}

// Page 0 has a title nested 60000 levels deep and page 1 has an element with 200000 attributes.
// Both must be handled within the time bound, and the pages around them must still be stored.
TEST(ListingDownloader, HostilePagesNeitherCrashNorHangTheDownload)
{
    ServerFixture fixture;
    LocalHttpServer fake;
    QByteArray crowded = "<auktionen";
    for (int i = 0; i < 200000; ++i)
        crowded += " a" + QByteArray::number(i) + "=\"1\"";
    crowded += "><id>3</id></auktionen>";
    const QByteArray deep = QByteArray("<b>").repeated(60000) + "tief" + QByteArray("</b>").repeated(60000);
    fake.on("/api/XMLAuctions.php", [&](const LocalHttpServer::Request &request) {
        LocalHttpServer::Reply reply;
        const QByteArray number = request.queryValue("no");
        if (request.queryValue("ShowAuktions") != "0")
            reply.body = page("0", {});
        else if (number == "0")
            reply.body = page("2", listingRecord(1, "Lampe " + deep));
        else if (number == "1")
            reply.body = page("2", crowded);
        else
            reply.body = page("2", listingRecord(2));
        return reply;
    });
    loginContext().url = fake.baseUrl();
    ScriptedPrompter prompts;
    prompts.expectMessage(QStringLiteral("XML-Error bei der Datenübername!*"));
    QElapsedTimer clock;
    clock.start();
    Download download(fixture);
    download.run();
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_EQ(fixture.countListings(0), 2) << "the pages around the refused one are stored";
    // The deep nesting collapses to its text in the stored title.
    EXPECT_EQ(Statement::scalar(download.db, QStringLiteral("SELECT titel FROM auktionen WHERE artID=1")).toString(),
        QStringLiteral("Lampe tief"));
    prompts.verify();
    // Only the refused page raises a message. The deep page is stored without one.
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts().first().text.contains(QStringLiteral("mehr als 256 Attribute")));
}

// A mismatched end tag in list 1's only page must produce exactly one XML error message.
TEST(ListingDownloader, ABrokenReplyIsReportedOnce)
{
    ServerFixture fixture;
    LocalHttpServer fake;
    fake.on("/api/XMLAuctions.php", [](const LocalHttpServer::Request &request) {
        LocalHttpServer::Reply reply;
        reply.body = request.queryValue("ShowAuktions") == "1" && request.queryValue("no") == "0"
            ? QByteArray("<auktionsdaten><pages><max>0</max></pages><auktionen><id>1</i>")
            : page("0", {});
        return reply;
    });
    loginContext().url = fake.baseUrl();
    ScriptedPrompter prompts;
    prompts.expectMessage(QStringLiteral("XML-Error bei der Datenübername!*"));
    Download download(fixture);
    download.run();
    prompts.verify();
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(
        prompts.prompts().first().text.contains(QStringLiteral("Start- und End-Tag passen nicht zusammen (Zeile 1")))
        << prompts.prompts().first().text.toStdString();
}

// Leftovers from an earlier run: a picture file holding text and a half-written .part file.
// Neither may count as a stored picture.
TEST(ListingDownloader, LeftoversOfAnEarlierRunDoNotCountAsPictures)
{
    ServerFixture fixture;
    ScriptedPrompter prompts;
    LocalHttpServer fake;
    const QByteArray jpeg = jpegBytes(500, 'j');
    // The listing's pic1 names "fehler.jpg", and in this test its bytes come from
    // /api/filedownload.php.
    fake.reply("/api/XMLAuctions.php", page("0", listingRecord(1, "Mit Bild", "fehler.jpg")));
    fake.reply("/api/filedownload.php", jpeg);
    loginContext().url = fake.baseUrl();
    PictureFolder folder{loginContext().ProgramDir};
    folder.ensureExists();
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // An error text an earlier version stored as the picture, and the half of a picture
    // whose download was killed.
    write(QStringLiteral("fehler.jpg"), "ERROR");
    write(QStringLiteral("anderes.jpg.part"), jpeg.left(100));
    Download download(fixture);
    download.run();
    QFile stored(folder.filePath(QStringLiteral("fehler.jpg")));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    // The file that did not start like a JPEG was fetched again and overwritten with the real
    // picture.
    EXPECT_EQ(stored.readAll(), jpeg);
    EXPECT_TRUE(QDir(folder.folderPath()).entryList({QStringLiteral("*.part")}).isEmpty());
}
