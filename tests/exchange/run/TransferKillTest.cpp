/*
 * Kills a transfer_child process at random moments of a listing download or a master data import
 * and checks after each kill that the fixture's database and picture folder are still consistent.
 * Each test first runs the step to its end, which gives the run's duration and the complete result
 * to compare against. It then hands that duration, forgetDownloads and a check lambda to
 * KilledChild::killAtRandom. Finally it runs the step once more to its end, to show that the step
 * still completes from whatever state the kills left.
 */
#include "core/LoginContext.h"
#include "exchange/MasterDataLoader.h"
#include "store/Database.h"
#include "store/PictureFolder.h"
#include "store/Statement.h"
#include "tests/support/KilledChild.h"
#include "tests/support/LocalState.h"
#include "tests/support/ServerFixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using LocalState::brokenPictures;
using LocalState::integrity;
using LocalState::scalarInt;

constexpr int KillsPerStep = 20;

// A transfer step in a child process against the fixture's server.
KilledChild transferChild(ServerFixture &fixture, const QString &step)
{
    // The arguments follow the order transfer_child reads them: program directory, server URL,
    // user id, user, password and step.
    return KilledChild(QStringLiteral("transfer_child"),
                       {fixture.dir().path(), fixture.server().baseUrl(), QString::number(fixture.userID()),
                        fixture.user(), fixture.password(), step});
}

// Resets the user's lastupdate date and every house's catno and deletes every file in the picture
// folder, the state the next run of a step starts from.
void forgetDownloads()
{
    Database db{loginContext().ProgramDir};
    Statement::run(db, QStringLiteral("UPDATE user SET lastupdate='01.01.1991'"));
    Statement::run(db, QStringLiteral("UPDATE auktionshaus SET catno=''"));
    const QDir folder(PictureFolder(loginContext().ProgramDir).folderPath());
    for (const QString &name : folder.entryList(QDir::Files))
        QFile::remove(folder.filePath(name));
}

} // namespace

TEST(TransferKill, ListingDownloadKilledAnywhereLeavesAWholeDatabaseAndNoFalsePicture)
{
    ServerFixture fixture;
    auto &server = fixture.server();
    // These are 515 listings in lists 0 to 2, of which 15 carry two pictures each; the final check
    // counts 15 × 2 = 30 picture files.
    server.addListings(fixture.user(), 0, QStringLiteral("Laufend"), 500);
    for (int i = 0; i < 15; ++i)
        server.addListing(fixture.user(), i % 3, QStringLiteral("Mit Bildern %1").arg(i), {}, 2);
    // The listing waiting in the transfer list (artliste 3) must survive every kill untouched.
    const int transferId = fixture.addTransferListing(QStringLiteral("Wartet auf Versand"));
    // Slow pages and pictures widen the moments at which the step can be caught.
    server.setFault(QStringLiteral("/api/XMLAuctions.php"), AuctionHouseServer::Fault::Delay, QStringLiteral("100"));
    server.setFault(QStringLiteral("/api/filedownload.php"), AuctionHouseServer::Fault::Delay, QStringLiteral("30"));
    const int expected = 500 + 15;

    KilledChild transfer = transferChild(fixture, QStringLiteral("listings"));
    const qint64 fullRun = transfer.runToEnd();
    ASSERT_EQ(scalarInt(QStringLiteral("SELECT COUNT(*) FROM auktionen WHERE artliste IN (0,1,2)")), expected);

    const auto check = [&] {
        EXPECT_EQ(integrity(), QStringLiteral("ok"));
        EXPECT_EQ(scalarInt(QStringLiteral("SELECT COUNT(*) FROM auktionen WHERE id=%1 AND artliste=3").arg(transferId)), 1);
        // COUNT(*) minus COUNT(DISTINCT artID) is zero only when no artID appears twice.
        EXPECT_EQ(scalarInt(QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT artID) FROM auktionen WHERE artliste IN (0,1,2)")), 0)
            << "no listing twice";
        // A killed run may have stored fewer listings than the 515 of a full run, but not more.
        EXPECT_LE(scalarInt(QStringLiteral("SELECT COUNT(*) FROM auktionen WHERE artliste IN (0,1,2)")), expected);
        EXPECT_EQ(brokenPictures(), QStringList());
    };
    EXPECT_GE(transfer.killAtRandom(KillsPerStep, fullRun, forgetDownloads, check), KillsPerStep);

    forgetDownloads();
    transfer.runToEnd();
    check();
    EXPECT_EQ(scalarInt(QStringLiteral("SELECT COUNT(*) FROM auktionen WHERE artliste IN (0,1,2)")), expected);
    EXPECT_EQ(QDir(PictureFolder(loginContext().ProgramDir).folderPath()).entryList(QDir::Files).size(), 30)
        << "every picture, no leftover";
}

TEST(TransferKill, MasterDataImportKilledAnywhereKeepsEachSectionWhole)
{
    ServerFixture fixture;
    fixture.server().setFault(QStringLiteral("/api/XMLDaten.php"), AuctionHouseServer::Fault::Delay, QStringLiteral("20"));
    KilledChild transfer = transferChild(fixture, QStringLiteral("masterdata"));
    const qint64 fullRun = transfer.runToEnd();
    QMap<QString, int> full;
    for (const MasterDataLoader::Section &section : MasterDataLoader::sections())
        full[section.table] = scalarInt(QStringLiteral("SELECT COUNT(*) FROM `%1` WHERE aukid=11").arg(section.table));
    // A non-empty categories table keeps the per-section check from merely comparing zero with
    // zero.
    ASSERT_GT(full.value(QStringLiteral("categories")), 0);

    // The same master data comes again: a section holds either its old or its new rows,
    // which are the same number, never a part.
    const auto check = [&] {
        EXPECT_EQ(integrity(), QStringLiteral("ok"));
        for (auto it = full.cbegin(); it != full.cend(); ++it)
            EXPECT_EQ(scalarInt(QStringLiteral("SELECT COUNT(*) FROM `%1` WHERE aukid=11").arg(it.key())), it.value())
                << it.key().toStdString();
    };
    EXPECT_GE(transfer.killAtRandom(KillsPerStep, fullRun, forgetDownloads, check), KillsPerStep);
    forgetDownloads();
    transfer.runToEnd();
    check();
}
