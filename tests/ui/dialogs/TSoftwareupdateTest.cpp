/*
 * Tests the software-update window against a local ServerFixture. The cases are a current version,
 * a signed update handed to the default program before the program ends, updates with a bad or
 * missing signature, an unsafe file name, a stopped server, two downloads in a row, an update
 * folder that cannot be made, and real message boxes. openUpdateWindow performs one opening: it
 * counts program-end requests, starts Timer1, waits for checkFinished and records progress,
 * version label and visibility. The progress value left behind shows how far the check got: 100
 * when current, 75 at handover and 10 on refusal or connection failure.
 */
#include "core/AppError.h"
#include "core/LoginContext.h"
#include "core/ProgramInfo.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/ServerFixture.h"
#include "ui/dialogs/TSoftwareupdate.h"
#include "ui/widgets/WidgetPrompter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// The file name that the fixture server announces as the update.
const QString UpdateFile = QStringLiteral("veltrano-13200.bin");
const QString Current = QStringLiteral("Ihre Version ist auf dem aktuellen Stand!");
const QString Failed = QStringLiteral("Versionsaustausch fehlgeschlagen! Bitte prüfen Sie die Internetverbinung.");
// The trailing * matches any further text after the sentence.
const QString Unverified = QStringLiteral("Das Update konnte nicht als echt bestätigt werden*");

// What one opening of the window left behind.
struct Opening {
    // -1 marks a value that was never read from the window.
    int progress = -1;
    QString versionLabel;
    bool closed = false;
    int programEnds = 0;
};

// Opens the window as the main window does, with the timer on, and waits for its check.
Opening openUpdateWindow()
{
    Opening result;
    TSoftwareupdate window;
    // Counts requests to end the program, so the test can check whether the window asked for it.
    window.setProgramEnd([&result] { ++result.programEnds; });
    // The initial state before the check has run.
    EXPECT_EQ(window.ProgressBar1->value(), 15);
    EXPECT_EQ(window.Label3->text(), QStringLiteral("Version: "));
    EXPECT_EQ(window.Timer1->interval(), 1000);
    QSignalSpy finished(&window, &TSoftwareupdate::checkFinished);
    window.show();
    // Starting Timer1 drives the check; the wait for checkFinished lasts up to 20 s.
    window.Timer1->start();
    EXPECT_TRUE(finished.wait(20000));
    result.progress = window.ProgressBar1->value();
    result.versionLabel = window.Label3->text();
    result.closed = !window.isVisible();
    return result;
}

// Where a downloaded update lands inside the update folder.
QString localCopy(ServerFixture &fixture)
{
    return fixture.dir().file(QStringLiteral("update/") + UpdateFile);
}

} // namespace

TEST(TSoftwareupdate, ACurrentVersionIsReportedAndTheWindowCloses)
{
    ServerFixture fixture;
    ScriptedPrompter prompts;
    prompts.expectMessage(Current);
    const Opening opening = openUpdateWindow();
    prompts.verify();
    EXPECT_EQ(opening.progress, 100);
    EXPECT_EQ(opening.versionLabel, QStringLiteral("Version: ") + ProgramInfo::version());
    EXPECT_TRUE(opening.closed);
    EXPECT_EQ(opening.programEnds, 0);
    // The update folder exists even though nothing was downloaded.
    EXPECT_TRUE(QDir(fixture.dir().file(QStringLiteral("update"))).exists()) << "made when the window was created";
}

TEST(TSoftwareupdate, ASignedUpdateIsOpenedWithTheDefaultProgramAndTheProgramEnds)
{
    ServerFixture fixture;
    ScriptedPrompter prompts;
    fixture.server().setCurrentVersion(QStringLiteral("13.200"), UpdateFile);
    // The local copy has to be opened through its file URL.
    prompts.expectOpenExternally(QUrl::fromLocalFile(localCopy(fixture)).toString());
    const Opening opening = openUpdateWindow();
    prompts.verify();
    EXPECT_EQ(opening.progress, 75);
    EXPECT_TRUE(opening.closed);
    EXPECT_EQ(opening.programEnds, 1);
    QFile file(localCopy(fixture));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("Veltrano-Update 13.200"));
}

TEST(TSoftwareupdate, AnUpdateThatCannotBeVerifiedIsDeletedAndNotStarted)
{
    // Runs once for a bad and once for a missing signature, each with a fresh fixture and
    // prompter.
    for (const auto signature : {AuctionHouseServer::SignatureMode::Bad, AuctionHouseServer::SignatureMode::Missing}) {
        ServerFixture fixture;
        ScriptedPrompter prompts;
        fixture.server().setCurrentVersion(QStringLiteral("13.200"), UpdateFile);
        fixture.server().setUpdateSignature(signature);
        prompts.expectMessage(Unverified);
        const Opening opening = openUpdateWindow();
        prompts.verify(); // nothing was opened: the scripted prompter fails on any other prompt
        EXPECT_EQ(opening.progress, 10);
        EXPECT_TRUE(opening.closed);
        EXPECT_EQ(opening.programEnds, 0);
        EXPECT_FALSE(QFile::exists(localCopy(fixture)));
        // Besides the update file, no other file, hidden ones included, is left in the folder.
        EXPECT_TRUE(QDir(fixture.dir().file(QStringLiteral("update")))
                        .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)
                        .isEmpty());
    }
}

TEST(TSoftwareupdate, AFileNameThatClimbsOutOfTheUpdateFolderIsRefused)
{
    ServerFixture fixture;
    ScriptedPrompter prompts;
    // "../boese.sh" points outside the update folder; the last check makes sure nothing was
    // written next to it.
    fixture.server().setCurrentVersion(QStringLiteral("13.200"), QStringLiteral("../boese.sh"));
    prompts.expectMessage(QStringLiteral("Der Update-Server nennt einen unzulässigen Dateinamen (../boese.sh)*"));
    const Opening opening = openUpdateWindow();
    prompts.verify();
    EXPECT_EQ(opening.progress, 10);
    EXPECT_EQ(opening.programEnds, 0);
    EXPECT_FALSE(QFile::exists(fixture.dir().file(QStringLiteral("boese.sh"))));
}

TEST(TSoftwareupdate, ADeadServerShowsTheConnectionMessage)
{
    ServerFixture fixture;
    ScriptedPrompter prompts;
    fixture.server().stop();
    prompts.expectMessage(Failed);
    const Opening opening = openUpdateWindow();
    prompts.verify();
    EXPECT_EQ(opening.progress, 10);
    EXPECT_TRUE(opening.closed);
}

TEST(TSoftwareupdate, TwoChecksInARowReplaceTheLocalCopy)
{
    ServerFixture fixture;
    ScriptedPrompter prompts;
    fixture.server().setCurrentVersion(QStringLiteral("13.200"), UpdateFile);
    // An older copy with different content already exists, so each run has to overwrite it.
    QDir().mkpath(fixture.dir().file(QStringLiteral("update")));
    fixture.dir().writeFile(QStringLiteral("update/") + UpdateFile, QByteArrayLiteral("alte Fassung"));
    for (int run = 0; run < 2; ++run) {
        prompts.expectOpenExternally(QUrl::fromLocalFile(localCopy(fixture)).toString());
        EXPECT_EQ(openUpdateWindow().programEnds, 1);
        QFile file(localCopy(fixture));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().startsWith("Veltrano-Update 13.200")) << run;
    }
    prompts.verify();
    // The server counted one download per run, two in all.
    EXPECT_EQ(fixture.server().requestCount(QStringLiteral("/veltrano/Morvelia/") + UpdateFile), 2);
}

TEST(TSoftwareupdate, TheWindowDoesNotOpenWhenTheUpdateFolderCannotBeMade)
{
    ServerFixture fixture;
    // A plain file named "update" blocks making the folder. The constructor then throws an
    // AppError whose text is that path; ADD_FAILURE marks the case where the window gets built
    // anyway.
    fixture.dir().writeFile(QStringLiteral("update"), QByteArrayLiteral("keine Mappe"));
    try {
        TSoftwareupdate window;
        ADD_FAILURE() << "the window was made";
    } catch (const AppError &error) {
        EXPECT_EQ(error.text(), fixture.dir().file(QStringLiteral("update")));
    }
}

TEST(TSoftwareupdate, WithRealMessageBoxesTheProgramAndItsWindowsStay)
{
    ServerFixture fixture;
    WidgetPrompter real;
    // Installs real message boxes globally; the prompter is reset to nullptr before the test ends.
    setPrompter(&real);
    QWidget mainWindow;
    mainWindow.show();
    QStringList boxTexts;
    QTimer closer;
    // Every 50 ms, accepts whatever modal QMessageBox is active and records its text, so the loop
    // below never blocks.
    QObject::connect(&closer, &QTimer::timeout, [&boxTexts] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            boxTexts.append(box->text());
            box->accept();
        }
    });
    closer.start(50);
    for (const bool serverUp : {true, false}) {
        if (!serverUp)
            fixture.server().stop();
        const Opening opening = openUpdateWindow();
        EXPECT_TRUE(opening.closed);
        EXPECT_EQ(opening.programEnds, 0);
    }
    closer.stop();
    setPrompter(nullptr);
    // One box per opening: the current-version notice, then the connection failure.
    EXPECT_EQ(boxTexts, (QStringList{Current, Failed}));
    // The main window is still shown and still a top-level widget.
    EXPECT_TRUE(mainWindow.isVisible());
    EXPECT_TRUE(QApplication::topLevelWidgets().contains(&mainWindow));
}
