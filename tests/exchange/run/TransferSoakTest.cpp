/*
 * Soaks the exchange run under random server faults. A seeded Soak object adds transfer-list
 * listings and switches up to two faults onto random request paths. It then runs a whole exchange
 * that fetches data, sends the transfer list and fetches listings, and waits for the picture pool
 * to go idle. After each of up to thirty runs, expectNothingLostOrDoubled compares the server's
 * titles with the local auktionen table, and the first failure ends the loop. A last fault-free
 * run must leave every sendable listing on the server once, downloaded once into artliste 0, and
 * only the unsendable ones in artliste 3.
 */
#include "core/LoginContext.h"
#include "exchange/ExchangeRun.h"
#include "exchange/HttpClient.h"
#include "exchange/PictureDownloadPool.h"
#include "exchange/QuietProgress.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "tests/support/LocalState.h"
#include "tests/support/ServerFixture.h"

#include <QElapsedTimer>
#include <QMap>
#include <QRandomGenerator>
#include <QSet>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>

namespace {

using Fault = AuctionHouseServer::Fault;

// Number of faulty runs; the loop can stop earlier on a failure, and one fault-free run always
// follows.
constexpr int Runs = 30;
// Listings that stand on the server before the first run: two pages of the running list.
constexpr int RunningOnServer = 250;

// Every path a transfer run requests.
const std::array<const char *, 6> Paths = {"/veltrano/version_check.php", "/api/XMLDaten.php", "/asend.php",
                                           "/api/abild.php", "/api/XMLAuctions.php", "/api/filedownload.php"};
// Texts a Marker fault sends; randomFault picks one of the five at random.
const std::array<const char *, 5> Markers = {"ERROR", "ERROR3", "ERROR7", "error: kaputt", "<auktionsdaten><"};

// Keeps the text of every progress report so the last line can print how many there were; the
// report kind is ignored.
class ReportLog : public QuietProgress {
public:
    void report(ReportKind, const QString &text) override { reports.append(text); }
    QStringList reports;
};

// Takes the seed from VELTRANO_SOAK_SEED when it is set, otherwise draws one from 0 to 2^30 - 1;
// toInt gives 0 for a value that is not a number.
int seedOfThisRun()
{
    const QByteArray given = qgetenv("VELTRANO_SOAK_SEED");
    return given.isEmpty() ? static_cast<int>(QRandomGenerator::global()->bounded(1 << 30)) : given.toInt();
}

// Runs whole transfers against the fixture's server with random faults switched on, and
// adds transfer-list listings between the runs. It remembers every listing it added.
class Soak {
public:
    // The generator is seeded once here, so one seed replays the same sequence of listing counts,
    // pictures, faults and reload choices.
    Soak(ServerFixture &fixture, int seed) : m_fixture(fixture), m_random(static_cast<quint32>(seed))
    {
        // Short timeouts keep a stalled request from holding a run up; a Stall fault of 100 to
        // 1599 ms can outlast the 1000 ms stall limit.
        m_client.setConnectTimeout(2000);
        m_client.setStallTimeout(1000);
        m_pictures.setTimeouts(2000, 1000);
    }

    void addListings()
    {
        // bounded(4) gives 0 to 3 new listings per run.
        for (int i = m_random.bounded(4); i > 0; --i) {
            // m_added counts across all runs, so titles never repeat; the third listing overall is
            // "Soak 3".
            const QString title = QStringLiteral("Soak %1").arg(++m_added);
            QString picture;
            // About one listing in three gets a picture, written to the fixture before the listing
            // that names it is added.
            if (m_random.bounded(3) == 0) {
                picture = QStringLiteral("soak%1_1.jpg").arg(m_added);
                m_fixture.writePicture(picture);
            }
            m_fixture.addTransferListing(title, picture);
            // Every title added here is expected on the server once the fault-free run is over.
            m_sendable.insert(title);
        }
    }

    // A listing the server refuses, and one that is not ready: both stay local for ever.
    void addUnsendable()
    {
        // addTransferListing returns the local id, which the two UPDATEs below use to pick the
        // rows.
        const int refused = m_fixture.addTransferListing(QStringLiteral("Unbekannte Kategorie"));
        const int unchecked = m_fixture.addTransferListing(QStringLiteral("Nicht geprüft"));
        // Both rows are changed directly in the local database: the refused one gets category
        // 987654 and the unchecked one status 3.
        Database db{loginContext().ProgramDir};
        Statement::run(db, QStringLiteral("UPDATE auktionen SET kategorie=987654 WHERE id=:id"),
                       {{QStringLiteral(":id"), refused}});
        Statement::run(db, QStringLiteral("UPDATE auktionen SET status=3 WHERE id=:id"),
                       {{QStringLiteral(":id"), unchecked}});
        m_unsendable = {QStringLiteral("Unbekannte Kategorie"), QStringLiteral("Nicht geprüft")};
    }

    // Up to two paths fail, each in its own way; returns what was switched on.
    QString switchFaultsOn()
    {
        AuctionHouseServer &server = m_fixture.server();
        // Faults left from the previous run are cleared first, so a run sees only the faults
        // chosen here.
        server.clearFaults();
        QStringList chosen;
        // bounded(3) gives 0 to 2 faults, and the same path can be drawn twice.
        for (int i = m_random.bounded(3); i > 0; --i) {
            const QString path = QLatin1String(Paths[m_random.bounded(static_cast<int>(Paths.size()))]);
            const auto [fault, argument] = randomFault();
            server.setFault(path, fault, argument);
            // The joined text goes into the run's scoped trace, so a failure names the faults that
            // were on.
            chosen.append(path + QLatin1Char(' ') + AuctionHouseServer::faultName(fault) + QLatin1Char(' ') + argument);
        }
        return chosen.join(QStringLiteral(", "));
    }

    void run()
    {
        // Each run gets a new Database and ExchangeRun, while the client, picture pool and report
        // log are shared by every run.
        Database db{loginContext().ProgramDir};
        const AccountSession session = loginContext().session();
        ExchangeRun run(m_client, db, session, m_progress, m_pictures);
        ExchangeRun::Settings settings;
        settings.userName = m_fixture.user();
        settings.password = m_fixture.password();
        settings.uid = m_fixture.uid();
        settings.FetchData = true;
        settings.SendTransferList = true;
        settings.FetchListings = true;
        // About one run in five reloads everything.
        settings.ReloadAll = m_random.bounded(5) == 0;
        // Faulty runs are expected to fail; only the state they leave behind is checked
        // afterwards, not the outcome of the run.
        run.runReportingErrors(settings);
        // Queued picture downloads get 30 s to finish; a failed ASSERT returns only from this
        // method, and the caller's HasFailure check then ends the loop.
        ASSERT_TRUE(m_pictures.waitForIdle(30000));
    }

    const QSet<QString> &sendable() const { return m_sendable; }
    const QSet<QString> &unsendable() const { return m_unsendable; }
    QStringList reports() const { return m_progress.reports; }

private:
    std::pair<Fault, QString> randomFault()
    {
        // bounded(6) picks one of six faults with equal chance; the default branch is the Delay.
        switch (m_random.bounded(6)) {
        case 0:
            return {Fault::Refuse, {}};
        case 1:
            // The server gives up first, or the client's stall rule ends it.
            return {Fault::Stall, QString::number(100 + m_random.bounded(1500))};
        case 2:
            // Half the drops carry no argument, the other half a number from 0 to 63.
            return {Fault::DropMidReply, m_random.bounded(2) == 0 ? QString() : QString::number(m_random.bounded(64))};
        case 3:
            return {Fault::BrokenXml, {}};
        case 4:
            return {Fault::Marker, QLatin1String(Markers[m_random.bounded(static_cast<int>(Markers.size()))])};
        default:
            // A delay of 0 to 299.
            return {Fault::Delay, QString::number(m_random.bounded(300))};
        }
    }

    ServerFixture &m_fixture;
    QRandomGenerator m_random;
    // One client serves every run, so its timeouts are set once in the constructor.
    HttpClient m_client{HttpClient::Kind::ExchangeWindow};
    PictureDownloadPool m_pictures;
    ReportLog m_progress;
    // Counter that numbers the "Soak" titles.
    int m_added = 0;
    QSet<QString> m_sendable;
    QSet<QString> m_unsendable;
};

// Titles of one user's listings whose artliste is in lists; lists is pasted into the IN clause as
// text, so it must be comma-separated numbers such as "0,1,2".
QStringList localTitles(int userID, const QString &lists)
{
    Database db{loginContext().ProgramDir};
    Statement titles(db, QStringLiteral("SELECT titel FROM auktionen WHERE userID=:user AND artliste IN (%1)").arg(lists));
    titles.bind(QStringLiteral(":user"), userID).exec();
    QStringList result;
    while (titles.next())
        result.append(titles.text(QStringLiteral("titel")));
    return result;
}

// What must hold after every run, whatever failed in it.
void expectNothingLostOrDoubled(ServerFixture &fixture, const Soak &soak)
{
    // The checks count each title in this list, so a title present twice gives a count of 2.
    const QStringList onServer = fixture.server().listingTitles().values();
    const QStringList transferList = localTitles(fixture.userID(), QStringLiteral("3"));
    for (const QString &title : soak.sendable()) {
        EXPECT_LE(onServer.count(title), 1) << "twice on the server: " << title.toStdString();
        // After a faulty run a sendable title may still be local or already on the server, but it
        // must be in at least one of the two.
        EXPECT_TRUE(onServer.contains(title) || transferList.contains(title)) << "lost: " << title.toStdString();
        EXPECT_LE(transferList.count(title), 1) << title.toStdString();
    }
    for (const QString &title : soak.unsendable()) {
        EXPECT_FALSE(onServer.contains(title)) << title.toStdString();
        EXPECT_EQ(transferList.count(title), 1) << title.toStdString();
    }
    // Lists 0, 1 and 2 must hold each artID once: COUNT(*) - COUNT(DISTINCT artID) is 0 only
    // without repeats; five rows with four distinct ids would give 1.
    EXPECT_EQ(LocalState::scalarInt(
                  QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT artID) FROM auktionen WHERE artliste IN (0,1,2)")),
              0)
        << "a downloaded listing twice";
    // The local database must pass its integrity check and no stored picture may be broken,
    // whatever the run did.
    EXPECT_EQ(LocalState::integrity(), QStringLiteral("ok"));
    EXPECT_EQ(LocalState::brokenPictures(), QStringList());
}

} // namespace

TEST(TransferSoak, ThirtyFaultyRunsLoseNoListingAndSendNoneTwice)
{
    ServerFixture fixture;
    // 250 running listings under list 0 on the server before any run, so the final download must
    // give 250 plus every listing sent.
    fixture.server().addListings(fixture.user(), 0, QStringLiteral("Laufend"), RunningOnServer);
    const int seed = seedOfThisRun();
    // The seed is printed before anything can fail, so the line shows up even when the test
    // aborts.
    std::printf("soak seed %d (VELTRANO_SOAK_SEED=%d repeats it)\n", seed, seed);
    SCOPED_TRACE(testing::Message() << "VELTRANO_SOAK_SEED=" << seed);
    QElapsedTimer clock;
    clock.start();

    Soak soak(fixture, seed);
    // Added once before the loop, so both stay local through every run.
    soak.addUnsendable();
    for (int run = 1; run <= Runs; ++run) {
        soak.addListings();
        const QString faults = soak.switchFaultsOn();
        // Each iteration's trace names the run number and its faults, on top of the seed trace.
        SCOPED_TRACE(testing::Message() << "run " << run << ": " << faults.toStdString());
        soak.run();
        expectNothingLostOrDoubled(fixture, soak);
        // Stops at the first run with a failure, so later runs do not stack errors on an already
        // broken state.
        if (testing::Test::HasFailure())
            break;
    }

    // A last run without faults settles every listing whose reply was lost.
    fixture.server().clearFaults();
    // Settings are still random, so this run may or may not reload everything.
    soak.run();
    expectNothingLostOrDoubled(fixture, soak);
    const QStringList onServer = fixture.server().listingTitles().values();
    // With no faults left, each sendable title must now be on the server exactly once, not merely
    // at most once.
    for (const QString &title : soak.sendable())
        EXPECT_EQ(onServer.count(title), 1) << title.toStdString();
    QStringList transferList = localTitles(fixture.userID(), QStringLiteral("3"));
    // Both sides are sorted because neither the row order nor the set order is fixed.
    transferList.sort();
    QStringList unsendable(soak.unsendable().cbegin(), soak.unsendable().cend());
    unsendable.sort();
    EXPECT_EQ(transferList, unsendable) << "the transfer list holds exactly what was not sent";
    const QStringList running = localTitles(fixture.userID(), QStringLiteral("0"));
    // With 40 listings sent, list 0 must hold 250 + 40 = 290 rows.
    EXPECT_EQ(running.size(), RunningOnServer + soak.sendable().size()) << "every listing downloaded once";
    for (const QString &title : soak.sendable())
        EXPECT_EQ(running.count(title), 1) << title.toStdString();
    // Runs + 1 counts the final fault-free run.
    std::printf("soak: %d runs, %d listings sent, %d reports, %lld ms\n", Runs + 1,
                static_cast<int>(soak.sendable().size()), static_cast<int>(soak.reports().size()),
                static_cast<long long>(clock.elapsed()));
}
