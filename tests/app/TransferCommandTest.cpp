/*
 * Runs the built program as a child process against the ServerFixture's test server and program
 * directory. It checks the exit code, standard output and error, the requests the server received
 * and the database afterwards. The transfer tests cover uploads and downloads, failures of the
 * server, disk and database, wrong calls, the transfer lock that keeps runs apart, and backup and
 * restore; the CSV tests cover the import command. The tests expect exit code 0 for success, 1 for
 * a failed run and 2 for a wrong call.
 */
#include "core/ProgramInfo.h"
#include "exchange/TransferLock.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "tests/support/DamagedDatabaseFiles.h"
#include "tests/support/ServerFixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// exitCode stays -1 when the child did not exit normally, for example when it crashed or was
// killed.
struct Finished {
    int exitCode = -1;
    QString out;
    QString err;
};

// The program, placed in the fixture's program directory (a hard link, else a copy), so
// that it keeps its database there as an installed copy beside its files would.
QString placeProgram(ServerFixture &fixture)
{
    const QString target = fixture.dir().file(QStringLiteral("veltrano"));
    // An existing target is reused, so all runs within one fixture share one placed program.
    if (!QFile::exists(target) && ::link(VELTRANO_PROGRAM, QFile::encodeName(target).constData()) != 0)
        QFile::copy(QStringLiteral(VELTRANO_PROGRAM), target);
    return target;
}

// locale, when given, is the run's LC_ALL.
void startProgram(QProcess &process, ServerFixture &fixture, const QStringList &arguments, const QString &locale = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The server address is passed through the environment, so the program talks to the fixture's
    // server.
    env.insert(QStringLiteral("VELTRANO_UPDATE_SERVER_URL"), fixture.server().baseUrl());
    if (!locale.isEmpty()) {
        // LANG and LC_NUMERIC are removed and LC_ALL is set, so only the given locale is in play.
        env.remove(QStringLiteral("LANG"));
        env.remove(QStringLiteral("LC_NUMERIC"));
        env.insert(QStringLiteral("LC_ALL"), locale);
    }
    process.setProcessEnvironment(env);
    process.start(placeProgram(fixture), arguments);
    ASSERT_TRUE(process.waitForStarted(20000));
}

Finished finish(QProcess &process)
{
    // A run gets up to three minutes before the check fails.
    EXPECT_TRUE(process.waitForFinished(180000));
    // A crash or kill is reported as -1 instead of an exit code.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromLocal8Bit(process.readAllStandardOutput()),
        QString::fromLocal8Bit(process.readAllStandardError())};
}

Finished runProgram(ServerFixture &fixture, const QStringList &arguments, const QString &locale = {})
{
    QProcess process;
    startProgram(process, fixture, arguments, locale);
    return finish(process);
}

// Gives the listing amounts in every amount column the upload sends.
void setAmounts(ServerFixture &fixture, int id)
{
    Database db(fixture.dir().path());
    db.open();
    // versandkostenoption is stored as the SQL sum 0.1 + 0.2, a binary floating-point value that
    // is not exactly 0.3. The upload must still send it as "0,3".
    Statement::run(db,
        QStringLiteral("UPDATE auktionen SET startpreis=12.5, sofortkaufpreis=1234.5, versandkosten=4.9, "
                       "versandkostenoption=0.1 + 0.2, minpreis=20 WHERE id=:id"),
        {{QStringLiteral(":id"), id}});
}

// A second house with id 57 and an account with the fixture's user name make the name alone
// ambiguous.
void addSecondAccountOfTheSameName(ServerFixture &fixture)
{
    Database db(fixture.dir().path());
    db.open();
    // The new house points at the fixture's server, like the first one.
    Statement::run(db, QStringLiteral("INSERT INTO auktionshaus (id, name, url) VALUES (57, 'Zweithaus', :url)"),
        {{QStringLiteral(":url"), fixture.server().baseUrl()}});
    Statement::run(db,
        QStringLiteral("INSERT INTO user (usern, password, uid, lastupdate, hauptid, aukid) "
                       "VALUES (:u, 'x', '1', '01.01.1991', 0, 57)"),
        {{QStringLiteral(":u"), fixture.user()}});
}

} // namespace

TEST(TransferCommand, UploadsTheTransferListAndDownloadsTheListingsSilently)
{
    ServerFixture fixture;
    fixture.addTransferListing(QStringLiteral("Nachts hochgeladen"));
    // The second argument is the list: one listing is already online in list 0 and one sold
    // listing is in list 1.
    fixture.server().addListing(fixture.user(), 0, QStringLiteral("Schon online"), {}, 1);
    fixture.server().addListing(fixture.user(), 1, QStringLiteral("Verkauft"));

    const Finished run = runProgram(fixture, {QStringLiteral("--transfer"), fixture.user()});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // A silent run writes nothing to standard output. Its status lines go to standard error, which
    // later tests read.
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    // After the run the transfer list (3) is empty, and the uploaded listing has joined the one
    // already in list 0.
    EXPECT_EQ(fixture.countListings(3), 0);
    EXPECT_EQ(fixture.countListings(0), 2);
    EXPECT_EQ(fixture.countListings(1), 1);
    EXPECT_EQ(fixture.server().requestCount(QStringLiteral("/asend.php")), 1);
    // The lock file must be gone once the run has ended.
    EXPECT_FALSE(QFile::exists(fixture.dir().file(TransferLock::fileName()))) << "the lock went with the run";
}

TEST(TransferCommand, AmountsGoOnTheWireWithTheDecimalCommaWhateverTheLocale)
{
    // Qt reads the locale's name from the environment, whether or not the system has it installed.
    for (const char *locale : {"C.UTF-8", "C", "en_US.UTF-8", "de_DE.UTF-8"}) {
        SCOPED_TRACE(locale);
        ServerFixture fixture;
        setAmounts(fixture, fixture.addTransferListing(QStringLiteral("Zwölf fünfzig")));

        const Finished run = runProgram(fixture, {QStringLiteral("--transfer"), fixture.user()}, QLatin1String(locale));
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QList<QByteArray> uploads = fixture.server().formBodies(QStringLiteral("/asend.php"));
        ASSERT_EQ(uploads.size(), 1);
        // A leading '&' lets every field be searched as "&name=value&". The trailing '&' requires
        // each field to be followed by another.
        const QByteArray body = QByteArray("&") + uploads.first();
        // %2C is the URL-encoded comma. 12.5 must go out as "12,5", and the whole number 20 with
        // no decimals at all.
        for (const char *field : {"&minimum_bid=12%2C5&", "&buynow=1234%2C5&", "&versand=4%2C9&",
                 "&versandkostenoption=0%2C3&", "&minpreis=20&"})
            EXPECT_TRUE(body.contains(field)) << field << " in " << body.toStdString();
        EXPECT_EQ(fixture.countListings(3), 0) << "the server took the listing";
    }
}

TEST(TransferCommand, NoUploadLeavesTheTransferList)
{
    ServerFixture fixture;
    fixture.addTransferListing(QStringLiteral("Bleibt liegen"));
    const Finished run = runProgram(fixture,
        {QStringLiteral("--transfer"), fixture.user(), QStringLiteral("--no-upload"), QStringLiteral("--reload-all")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(fixture.countListings(3), 1);
    EXPECT_EQ(fixture.server().requestCount(QStringLiteral("/asend.php")), 0);
    EXPECT_GT(fixture.server().requestCount(QStringLiteral("/api/XMLAuctions.php")), 0);
}

TEST(TransferCommand, ADeadServerEndsWithStatusOneAndAGermanMessage)
{
    ServerFixture fixture;
    fixture.addTransferListing(QStringLiteral("Wartet"));
    // With the server stopped, every request fails to connect.
    fixture.server().stop();
    const Finished run = runProgram(fixture, {QStringLiteral("--transfer"), fixture.user()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Verbindung zum Server nicht möglich"))) << run.err.toStdString();
    // The listing stays on the transfer list for a later run.
    EXPECT_EQ(fixture.countListings(3), 1);
}

TEST(TransferCommand, APictureFailingAfterTheRunEndsFailsTheRunAndIsNamed)
{
    ServerFixture fixture;
    const int serverId = fixture.server().addListing(fixture.user(), 0, QStringLiteral("Mit Bild"), {}, 1);
    const QString picture = fixture.server().receivedPictures(serverId).value(0);
    ASSERT_FALSE(picture.isEmpty());
    // The picture fails while the run already waits for the picture downloads.
    fixture.server().setFault(
        QStringLiteral("/api/filedownload.php"), AuctionHouseServer::Fault::Stall, QStringLiteral("200"));
    // When the stalled download fails relative to the rest of the run can vary. The run is
    // therefore repeated twenty times, and each round must fail and name the picture.
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const Finished run
            = runProgram(fixture, {QStringLiteral("--transfer"), fixture.user(), QStringLiteral("--reload-all")});
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("Das Bild „%1“ konnte nicht heruntergeladen werden.").arg(picture)))
            << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("1 Bilder konnten nicht heruntergeladen werden.")))
            << run.err.toStdString();
    }
}

TEST(TransferCommand, TheLastLineSaysWhetherTheRunSucceeded)
{
    ServerFixture fixture;
    const Finished good = runProgram(fixture, {QStringLiteral("--transfer"), fixture.user()});
    EXPECT_EQ(good.exitCode, 0) << good.err.toStdString();
    // The last line of standard error tells whether the run succeeded.
    EXPECT_EQ(good.err.trimmed().split(QLatin1Char('\n')).last(), QStringLiteral("Die Übertragung ist abgeschlossen."));

    // The same fixture then serves broken XML for the master data and marks the categories as
    // changed, so the next run must fetch them.
    fixture.server().setFault(QStringLiteral("/api/XMLDaten.php"), AuctionHouseServer::Fault::BrokenXml);
    fixture.server().touchMasterData(QStringLiteral("kategorien"));
    const Finished broken = runProgram(fixture, {QStringLiteral("--transfer"), fixture.user()});
    EXPECT_EQ(broken.exitCode, 1);
    const QStringList lines = broken.err.trimmed().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.last(), QStringLiteral("Die Übertragung ist mit Fehlern beendet.")) << broken.err.toStdString();
    // The XML error is reported once, with its line, and without the parser's English wording such
    // as "mismatch" or "Premature".
    EXPECT_EQ(broken.err.count(QStringLiteral("XML-Error bei der Datenübername!")), 1) << broken.err.toStdString();
    EXPECT_TRUE(broken.err.contains(QStringLiteral("(Zeile "))) << broken.err.toStdString();
    EXPECT_FALSE(broken.err.contains(QStringLiteral("mismatch"))) << broken.err.toStdString();
    EXPECT_FALSE(broken.err.contains(QStringLiteral("Premature"))) << broken.err.toStdString();
}

TEST(TransferCommand, ANewerVersionStopsTheRunWithStatusOne)
{
    ServerFixture fixture;
    // A server version far above the program's own must stop the run.
    fixture.server().setCurrentVersion(QStringLiteral("99.0"), QStringLiteral("neu.bin"));
    const Finished run = runProgram(fixture, {QStringLiteral("--transfer"), fixture.user()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Es besteht eine neue Version"))) << run.err.toStdString();
}

TEST(TransferCommand, WrongCallsAndUnknownAccountsEndWithStatusTwo)
{
    ServerFixture fixture;
    const struct {
        QStringList arguments;
        const char *message;
    } cases[] = {
        {{QStringLiteral("--transfer"), QStringLiteral("niemand")}, "Es ist kein Konto „niemand“ gespeichert."},
        {{QStringLiteral("--transfer")}, "Missing value after '--transfer'."},
        {{QStringLiteral("--bogus")}, "Unknown option 'bogus'."},
        {{QStringLiteral("--house"), QStringLiteral("11")}, "--house, --reload-all und --no-upload gelten nur"},
        {{QStringLiteral("--transfer"), fixture.user(), QStringLiteral("--house"), QStringLiteral("elf")},
            "--house erwartet die Nummer eines Auktionshauses"},
        {{QStringLiteral("--transfer"), fixture.user(), QStringLiteral("--house"), QStringLiteral("12")},
            "Es ist kein Konto „kunde.eins“ beim Auktionshaus 12 gespeichert."},
        {{QStringLiteral("--transfer"), fixture.user(), QStringLiteral("zuviel")}, "Unbekanntes Argument: zuviel"},
    };
    // Each case must end with 2 and the error text given for it.
    for (const auto &c : cases) {
        const Finished run = runProgram(fixture, c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
    }
    // No wrong call reached the server, not even the version check.
    EXPECT_EQ(fixture.server().requestCount(QStringLiteral("/veltrano/version_check.php")), 0);
}

TEST(TransferCommand, HelpAndVersionAnswerOnStandardOutput)
{
    ServerFixture fixture;
    // --version and --help answer on standard output with status 0.
    const Finished version = runProgram(fixture, {QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.contains(ProgramInfo::version())) << version.out.toStdString();
    const Finished help = runProgram(fixture, {QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    for (const char *option : {"--transfer", "--house", "--reload-all", "--no-upload"})
        EXPECT_TRUE(help.out.contains(QLatin1String(option))) << option;
}

TEST(TransferCommand, SeveralAccountsOfOneNameNeedTheHouse)
{
    ServerFixture fixture;
    addSecondAccountOfTheSameName(fixture);
    // With two accounts of one name, the error lists each candidate as "--house id (name)".
    const Finished ambiguous = runProgram(fixture, {QStringLiteral("--transfer"), fixture.user()});
    EXPECT_EQ(ambiguous.exitCode, 2);
    EXPECT_TRUE(ambiguous.err.contains(QStringLiteral("--house 11 (Morvelia)"))) << ambiguous.err.toStdString();
    EXPECT_TRUE(ambiguous.err.contains(QStringLiteral("--house 57 (Zweithaus)")));

    fixture.addTransferListing(QStringLiteral("Für Haus 11"));
    // Naming house 11 selects the fixture's own account, so the transfer listing goes out.
    const Finished chosen = runProgram(
        fixture, {QStringLiteral("--transfer"), fixture.user(), QStringLiteral("--house"), QStringLiteral("11")});
    EXPECT_EQ(chosen.exitCode, 0) << chosen.err.toStdString();
    EXPECT_EQ(fixture.countListings(3), 0);
}

TEST(TransferCommand, TwoRunsAtOnceNeitherDuplicateNorLoseAListing)
{
    ServerFixture fixture;
    for (int i = 1; i <= 3; ++i)
        fixture.addTransferListing(QStringLiteral("Angebot %1").arg(i));
    fixture.server().addListings(fixture.user(), 0, QStringLiteral("Online"), 5);
    QProcess first, second;
    // Both runs start before either is waited for, so they overlap in time.
    startProgram(first, fixture, {QStringLiteral("--transfer"), fixture.user()});
    startProgram(second, fixture, {QStringLiteral("--transfer"), fixture.user()});
    const Finished one = finish(first);
    const Finished two = finish(second);
    EXPECT_EQ(one.exitCode, 0) << one.err.toStdString();
    EXPECT_EQ(two.exitCode, 0) << two.err.toStdString();
    // Three transfer listings give three uploads in all, not three per run.
    EXPECT_EQ(fixture.server().requestCount(QStringLiteral("/asend.php")), 3) << "each listing went out once";
    EXPECT_EQ(fixture.countListings(3), 0);
    // 8 = 5 listings already online + 3 uploaded.
    EXPECT_EQ(fixture.countListings(0), 8);
    Database db(fixture.dir().path());
    db.open();
    // COUNT(*) minus COUNT(DISTINCT artID) is zero only when every row has an artID and none
    // repeats.
    EXPECT_EQ(
        Statement::scalar(db, QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT artID) FROM auktionen WHERE artliste=0"))
            .toInt(),
        0);
}

TEST(TransferCommand, ARunWaitsWhileTheProgramsExchangeWindowHoldsTheDatabase)
{
    ServerFixture fixture;
    fixture.addTransferListing(QStringLiteral("Wartet auf das Fenster"));
    // The test holds the lock in place of the program's exchange window, and acquire(0) must
    // succeed.
    auto windowRun = std::make_unique<TransferLock>(fixture.dir().path());
    ASSERT_TRUE(windowRun->acquire(0));

    QProcess process;
    startProgram(process, fixture, {QStringLiteral("--transfer"), fixture.user()});
    QString err;
    const QDeadlineTimer deadline(60000);
    // Standard error is read in 200 ms steps for up to a minute, until the waiting message
    // appears.
    while (!err.contains(QStringLiteral("warte auf ihr Ende")) && !deadline.hasExpired()) {
        process.waitForReadyRead(200);
        err += QString::fromLocal8Bit(process.readAllStandardError());
    }
    ASSERT_TRUE(err.contains(QStringLiteral("warte auf ihr Ende"))) << err.toStdString();
    // The version check has not reached the server, so the waiting run has started nothing else.
    EXPECT_EQ(fixture.server().requestCount(QStringLiteral("/veltrano/version_check.php")), 0)
        << "nothing ran meanwhile";
    EXPECT_EQ(process.state(), QProcess::Running);

    // Releasing the lock lets the waiting run go on and finish with status 0.
    windowRun.reset();
    const Finished run = finish(process);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(fixture.countListings(3), 0);
}

TEST(TransferCommand, AnEmptyLockFileLeftBehindBlocksNoRun)
{
    ServerFixture fixture;
    fixture.addTransferListing(QStringLiteral("Nach dem vollen Datenträger"));
    // An empty lock file, as a full disk can leave behind, must not count as held.
    fixture.dir().writeFile(TransferLock::fileName(), QByteArray());

    const Finished run = runProgram(fixture, {QStringLiteral("--transfer"), fixture.user()});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QStringLiteral("warte auf ihr Ende"))) << run.err.toStdString();
    EXPECT_EQ(fixture.countListings(3), 0);
}

TEST(TransferCommand, ADamagedDatabaseIsKeptAsideAndTheRunEndsWithStatusOne)
{
    for (const DamagedDatabaseFile &damaged : damagedDatabaseFiles()) {
        SCOPED_TRACE(damaged.what);
        ServerFixture fixture;
        // The fixture's -wal and -shm files are removed, so only the damaged bytes make up the
        // database.
        QFile::remove(fixture.dir().file(QStringLiteral("database.sqlite-wal")));
        QFile::remove(fixture.dir().file(QStringLiteral("database.sqlite-shm")));
        fixture.dir().writeFile(QStringLiteral("database.sqlite"), damaged.bytes);

        const Finished run = runProgram(fixture, {QStringLiteral("--transfer"), fixture.user()});
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        const QStringList kept
            = QDir(fixture.dir().path()).entryList({QStringLiteral("database-beschaedigt-*.sqlite")});
        ASSERT_EQ(kept.size(), 1);
        QFile keptFile(fixture.dir().file(kept.first()));
        ASSERT_TRUE(keptFile.open(QIODevice::ReadOnly));
        EXPECT_EQ(keptFile.readAll(), damaged.bytes);
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("Die Datenbank ")));
        EXPECT_TRUE(run.err.contains(QStringLiteral("ist beschädigt"))) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(fixture.dir().file(kept.first()))) << run.err.toStdString();
        // The run stops before it contacts the server.
        EXPECT_EQ(fixture.server().requestCount(QStringLiteral("/veltrano/version_check.php")), 0);
    }
}

TEST(TransferCommand, AnErrorNoStepHandlesEndsWithAGermanLineAndStatusOneNotAnAbort)
{
    ServerFixture fixture;
    for (const char *file : {"database.sqlite", "database.sqlite-wal", "database.sqlite-shm"})
        QFile::remove(fixture.dir().file(QLatin1String(file)));
    // A folder where the database belongs: no damaged file to set aside, just no database.
    ASSERT_TRUE(QDir(fixture.dir().path()).mkdir(QStringLiteral("database.sqlite")));

    const Finished run = runProgram(fixture, {QStringLiteral("--transfer"), fixture.user()});
    // A folder cannot be set aside like a damaged file, so the run ends with the general error
    // line and status 1.
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("Die Übertragung wurde wegen eines Fehlers abgebrochen: ")))
        << run.err.toStdString();
}

TEST(TransferCommand, AWriteFailureDuringTheRunIsNamedInGermanAndTheNextRunCompletes)
{
    const QString prlimit = QStandardPaths::findExecutable(QStringLiteral("prlimit"));
    // Without prlimit there is no way to give the run a file size limit, so the test is skipped.
    if (prlimit.isEmpty())
        GTEST_SKIP() << "no prlimit to give the run a file size limit";
    ServerFixture fixture;
    fixture.server().addListings(fixture.user(), 0, QString(3000, QLatin1Char('x')), 400);
    // The database's size before the run sets the limit 64 KiB above it.
    const qint64 databaseSize = QFileInfo(fixture.dir().file(QStringLiteral("database.sqlite"))).size();

    // No file of the run may grow more than a little: its writes fail as on a full disk
    // (the kernel reports a file too large, which SQLite calls a write fault). The signal
    // the kernel sends for the limit is ignored, as a full disk sends none.
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELTRANO_UPDATE_SERVER_URL"), fixture.server().baseUrl());
    process.setProcessEnvironment(env);
    // prlimit starts a shell that ignores SIGXFSZ and then execs the program with the same
    // arguments. Because exec keeps ignored signals ignored, a write beyond the limit fails
    // instead of killing the process.
    process.start(prlimit,
        {QStringLiteral("--fsize=%1").arg(databaseSize + 64 * 1024), QStringLiteral("/bin/sh"), QStringLiteral("-c"),
            QStringLiteral("trap '' XFSZ; exec \"$0\" \"$@\""), placeProgram(fixture), QStringLiteral("--transfer"),
            fixture.user()});
    ASSERT_TRUE(process.waitForStarted(20000));
    const Finished full = finish(process);
    EXPECT_EQ(full.exitCode, 1) << full.err.toStdString();
    EXPECT_TRUE(full.err.contains(QStringLiteral("Die letzte Änderung wurde nicht gespeichert.")))
        << full.err.toStdString();
    // The message must be German, with no English system text such as "disk".
    EXPECT_FALSE(full.err.contains(QStringLiteral("disk"))) << full.err.toStdString();
    {
        Database db(fixture.dir().path());
        db.open();
        // The failed run must leave a database that passes integrity_check.
        EXPECT_EQ(Statement::scalar(db, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }

    // Without the limit, the next run stores all 400 listings.
    const Finished next = runProgram(fixture, {QStringLiteral("--transfer"), fixture.user()});
    EXPECT_EQ(next.exitCode, 0) << next.err.toStdString();
    EXPECT_EQ(fixture.countListings(0), 400);
}

TEST(TransferCommand, BackupWritesTheFileGivenOrOneInTheBackupFolderAndNamesIt)
{
    ServerFixture fixture;
    fixture.addTransferListing(QStringLiteral("Gesichert"));
    const QString target = fixture.dir().file(QStringLiteral("meine Sicherung.sqlite"));
    const Finished given = runProgram(fixture, {QStringLiteral("--backup"), target});
    EXPECT_EQ(given.exitCode, 0) << given.err.toStdString();
    // The path of the written backup is the only text on standard error.
    EXPECT_EQ(given.err.trimmed(), target);
    EXPECT_TRUE(QFile::exists(target));

    // Without a file argument, the backup goes into the Sicherungen folder under a generated name
    // with a fixed prefix.
    const Finished automatic = runProgram(fixture, {QStringLiteral("--backup")});
    EXPECT_EQ(automatic.exitCode, 0) << automatic.err.toStdString();
    const QString path = automatic.err.trimmed();
    EXPECT_TRUE(path.startsWith(fixture.dir().file(QStringLiteral("Sicherungen/veltrano-")))) << path.toStdString();
    EXPECT_TRUE(QFile::exists(path));

    // Two file arguments are a wrong call and end with status 2.
    const Finished twoFiles = runProgram(fixture, {QStringLiteral("--backup"), target, target});
    EXPECT_EQ(twoFiles.exitCode, 2) << twoFiles.err.toStdString();
}

TEST(TransferCommand, RestoreReplacesTheDatabaseButNotWhileARunHoldsIt)
{
    ServerFixture fixture;
    fixture.addTransferListing(QStringLiteral("Gesichert"));
    const QString backup = fixture.dir().file(QStringLiteral("b.sqlite"));
    ASSERT_EQ(runProgram(fixture, {QStringLiteral("--backup"), backup}).exitCode, 0);
    fixture.addTransferListing(QStringLiteral("Danach"));

    {
        // While the test holds the transfer lock, the restore is refused with TransferLock's busy
        // message and status 1, and both transfer listings remain.
        TransferLock run(fixture.dir().path());
        ASSERT_TRUE(run.acquire(0));
        const Finished refused = runProgram(fixture, {QStringLiteral("--restore"), backup});
        EXPECT_EQ(refused.exitCode, 1) << refused.err.toStdString();
        EXPECT_EQ(refused.err.trimmed(), TransferLock::busyMessage());
        EXPECT_EQ(fixture.countListings(3), 2);
    }
    const Finished restored = runProgram(fixture, {QStringLiteral("--restore"), backup});
    EXPECT_EQ(restored.exitCode, 0) << restored.err.toStdString();
    EXPECT_TRUE(restored.err.startsWith(QStringLiteral("Die Datensicherung %1 ist wiederhergestellt").arg(backup)))
        << restored.err.toStdString();
    // After the restore, only the listing saved in the backup is left.
    EXPECT_EQ(fixture.countListings(3), 1);
}

namespace {

// The imported listings: title, price, place, status, list and pictures.
QStringList importedListings(ServerFixture &fixture)
{
    Database db(fixture.dir().path());
    Statement query(db,
        QStringLiteral("SELECT titel, startpreis, ort, status, artliste, userID, pic1 FROM auktionen "
                       "ORDER BY id"));
    query.exec();
    QStringList rows;
    while (query.next()) {
        QStringList values;
        // userID is not part of the returned text; instead each row's userID is checked against
        // the fixture's account.
        for (const char *column : {"titel", "startpreis", "ort", "status", "artliste", "pic1"})
            values.append(query.text(QLatin1String(column)));
        EXPECT_EQ(query.integer(QStringLiteral("userID")), fixture.userID());
        rows.append(values.join(QLatin1Char('|')));
    }
    return rows;
}

// Writes the CSV to export/artikel.csv, creating the folder first, and returns its path.
QString writeCsv(ServerFixture &fixture, const QByteArray &content)
{
    QDir().mkpath(fixture.dir().file(QStringLiteral("export")));
    fixture.dir().writeFile(QStringLiteral("export/artikel.csv"), content);
    return fixture.dir().file(QStringLiteral("export/artikel.csv"));
}

} // namespace

TEST(CsvImportCommand, ImportsLikeTheWizardWithoutAWindowWhateverTheLocale)
{
    // The empty name leaves the environment's locale unchanged.
    for (const char *locale : {"", "C.UTF-8"}) {
        SCOPED_TRACE(locale);
        ServerFixture fixture;
        QImage photo(300, 800, QImage::Format_RGB32);
        photo.fill(QColor(10, 120, 200));
        QDir().mkpath(fixture.dir().file(QStringLiteral("export/bilder")));
        ASSERT_TRUE(photo.save(fixture.dir().file(QStringLiteral("export/bilder/a.jpg")), "JPEG"));
        // The second title is written as raw single bytes rather than UTF-8, yet it must import as
        // the "Größe 42" checked below. The literal is split after \xDF because a following 'e'
        // would be read as part of the hex escape.
        const QString file = writeCsv(fixture,
            "Titel;Preis;Bild1;Name des Artikels\n"
            "Haken ✓;12,50;bilder/a.jpg;Vase\n"
            "Gr\xF6\xDF"
            "e 42;\"1.234,50\";;Krug\n");
        // --set fills Standort for every row. Even with --type 4, both rows end up with status 3
        // and list 3 below.
        const Finished run = runProgram(fixture,
            {QStringLiteral("--import-csv"), file, QStringLiteral("--user"), fixture.user(), QStringLiteral("--set"),
                QString::fromUtf8("Standort=Köln"), QStringLiteral("--type"), QStringLiteral("4")},
            QLatin1String(locale));
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        // Standard error gets only a warning about the ✓, which the house cannot receive, and the
        // count of imported rows. The row with the ✓ is still imported.
        EXPECT_EQ(run.err.trimmed().split(QLatin1Char('\n')),
            (QStringList{QString::fromUtf8("Zeile 2, Titel: Zeichen ✓ kann das Auktionshaus nicht empfangen."),
                QStringLiteral("2 Artikel importiert.")}));
        // The prices come back as 12,5 and 1234,5; in the quoted "1.234,50" the '.' is read as a
        // thousands separator. The picture is stored under a new name, and the second row has
        // none.
        EXPECT_EQ(importedListings(fixture),
            (QStringList{QString::fromUtf8("Haken ✓|12,5|Köln|3|3|save_1_1.jpg"),
                QString::fromUtf8("Größe 42|1234,5|Köln|3|3|")}));
        // The 300×800 photo is stored at 150×400.
        EXPECT_EQ(QImage(fixture.dir().file(QStringLiteral("pictures/save_1_1.jpg"))).size(), QSize(150, 400));
        EXPECT_FALSE(QFile::exists(fixture.dir().file(TransferLock::fileName()))) << "the lock went with the import";
    }
}

TEST(CsvImportCommand, AssignmentsAndTheOtherSeparators)
{
    ServerFixture fixture;
    // The file is tab-separated with '.' as decimal point. Its Titel column is ignored because
    // --assign maps the Titel field to the Name column.
    const QString file = writeCsv(fixture, "Name\tTitel\tBetrag\nVase\tnicht dies\t12.50\n");
    const Finished run = runProgram(fixture,
        {QStringLiteral("--import-csv"), file, QStringLiteral("--user"), fixture.user(), QStringLiteral("--separator"),
            QStringLiteral("Tab"), QStringLiteral("--decimal"), QStringLiteral("."), QStringLiteral("--assign"),
            QStringLiteral("Titel=Name"), QStringLiteral("--assign"), QStringLiteral("Preis=Betrag")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(importedListings(fixture), QStringList{QStringLiteral("Vase|12,5||3|3|")});
}

TEST(CsvImportCommand, ARefusedImportStoresNothingAndNamesLineAndField)
{
    const struct {
        QByteArray csv;
        const char *message;
    } cases[] = {
        {"Titel;Preis\nA;1,00\nB;12.50\n", "Zeile 3, Preis: Der Preis „12.50“ passt nicht zur Dezimaltrennung „,“."},
        {"Titel;Preis\nA;1\n\"B;2\nC;3\n", "Zeile 3: Hier beginnt ein Anführungszeichen"},
        {"Titel;Anzahl\nA;viele\n", "Zeile 2, Anzahl: Der Wert „viele“ ist keine Zahl."},
    };
    // Each broken file must end with status 1, name its line and field, and report that nothing
    // was stored. No listing may reach the transfer list.
    for (const auto &c : cases) {
        ServerFixture fixture;
        const Finished run = runProgram(fixture,
            {QStringLiteral("--import-csv"), writeCsv(fixture, c.csv), QStringLiteral("--user"), fixture.user()});
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.startsWith(QString::fromUtf8(c.message))) << run.err.toStdString();
        EXPECT_TRUE(run.err.trimmed().endsWith(QStringLiteral("es wurde kein Artikel gespeichert.")));
        EXPECT_EQ(fixture.countListings(3), 0);
    }
}

TEST(CsvImportCommand, WrongCallsEndWithStatusTwo)
{
    ServerFixture fixture;
    const QString file = writeCsv(fixture, "Titel;Preis\nA;1\n");
    // import is a valid call that several cases extend with one faulty option.
    const QStringList import{QStringLiteral("--import-csv"), file, QStringLiteral("--user"), fixture.user()};
    const struct {
        QStringList arguments;
        const char *message;
    } cases[] = {
        {{QStringLiteral("--import-csv"), file}, "--import-csv braucht --user BENUTZER."},
        {{QStringLiteral("--import-csv"), file, QStringLiteral("--user"), QStringLiteral("niemand")},
            "Es ist kein Konto „niemand“ gespeichert."},
        {{QStringLiteral("--import-csv"), fixture.dir().file(QStringLiteral("fehlt.csv")), QStringLiteral("--user"),
             fixture.user()},
            "Die Datei "},
        {import + QStringList{QStringLiteral("--assign"), QStringLiteral("Farbe=Titel")}, "Es gibt kein Feld „Farbe“."},
        {import + QStringList{QStringLiteral("--assign"), QStringLiteral("Titel=Name")},
            "Die Datei hat keine Spalte „Name“ (für das Feld „Titel“)."},
        {import + QStringList{QStringLiteral("--set"), QStringLiteral("Standort")}, "--set erwartet FELD=..."},
        {import + QStringList{QStringLiteral("--type"), QStringLiteral("5")}, "--type erwartet 1, 2, 3 oder 4."},
        {import + QStringList{QStringLiteral("--decimal"), QStringLiteral(",.")}, "--decimal erwartet ein Zeichen"},
        {import + QStringList{QStringLiteral("--separator"), QStringLiteral(";;")}, "--separator erwartet ein Zeichen"},
    };
    // Every case must end with 2 and an error starting with the text given, and must write nothing
    // to standard output.
    for (const auto &c : cases) {
        const Finished run = runProgram(fixture, c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(run.err.startsWith(QString::fromUtf8(c.message))) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
    // None of the calls stored a listing.
    EXPECT_EQ(fixture.countListings(3), 0);
}

// A master account's run works for each sub-account at its house; a house that refuses is
// named, the others still get their listings, and the status says a part failed.
TEST(TransferCommand, AMasterRunsEverySubAccountAndNamesTheHouseThatFailed)
{
    ServerFixture fixture;
    fixture.server().addAccount(QStringLiteral("karl"), QStringLiteral("pw-karl"), true);
    fixture.server().addAccount(QStringLiteral("mona"), QStringLiteral("pw-mona"));
    Database db(fixture.dir().path());
    db.open();
    // Houses 0 and 12 get the fixture's server as their address.
    Statement::run(db, QStringLiteral("UPDATE auktionshaus SET url=:url WHERE id IN (0, 12)"),
        {{QStringLiteral(":url"), fixture.server().baseUrl()}});
    Statement::run(db,
        QStringLiteral("INSERT INTO user (usern, password, uid, lastupdate, hauptid, aukid, name) "
                       "VALUES ('chef', 'chefpw', '', '01.01.1991', 0, 0, 'Chef')"));
    // MAX(id) is the id of the master row just inserted.
    const int master = Statement::scalar(db, QStringLiteral("SELECT MAX(id) FROM user")).toInt();
    QList<int> rows;
    // For houses 11 and 12, a sub-account with hauptid set to the master is added, mona at 11 and
    // karl at 12, each with one listing.
    for (const int house : {11, 12}) {
        Statement::run(db,
            QStringLiteral("INSERT INTO user (usern, password, uid, lastupdate, hauptid, aukid, name) "
                           "VALUES (:u, :p, '', '01.01.1991', :master, :house, :u)"),
            {{QStringLiteral(":u"), house == 11 ? QStringLiteral("mona") : QStringLiteral("karl")},
                {QStringLiteral(":p"), house == 11 ? QStringLiteral("pw-mona") : QStringLiteral("pw-karl")},
                {QStringLiteral(":master"), master}, {QStringLiteral(":house"), house}});
        const int row = fixture.addTransferListing(QStringLiteral("Für beide Häuser"));
        // Each listing is moved to the master's userID, its house and list 5.
        Statement::run(db, QStringLiteral("UPDATE auktionen SET userID=:master, aukID=:house, artliste=5 WHERE id=:id"),
            {{QStringLiteral(":master"), master}, {QStringLiteral(":house"), house}, {QStringLiteral(":id"), row}});
        rows << row;
    }
    // The database is closed while the child runs and reopened afterwards.
    db.close();

    const Finished run = runProgram(fixture, {QStringLiteral("--transfer"), QStringLiteral("chef")});
    // One house refused, so the run ends with status 1, and the error gives that house's reply and
    // the name of a house.
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("Karvento: Sie sind für das Einstellen"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("Auktionshaus: Morvelia"))) << run.err.toStdString();
    db.open();
    const auto listOf = [&db](int id) {
        return Statement::scalar(
            db, QStringLiteral("SELECT artliste FROM auktionen WHERE id=:id"), {{QStringLiteral(":id"), id}});
    };
    // The row for house 11 is no longer in any list, while the row for house 12 stays in list 5.
    // Only one upload reached the server.
    EXPECT_TRUE(listOf(rows[0]).isNull()) << "Morvelia's row went out";
    EXPECT_EQ(listOf(rows[1]).toInt(), 5) << "Karvento's row stays for the next run";
    EXPECT_EQ(fixture.server().formBodies(QStringLiteral("/asend.php")).size(), 1);
}
