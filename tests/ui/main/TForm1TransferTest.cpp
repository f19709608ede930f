/*
 * Tests the main window's transfer button and its software update menu entry against a local test
 * server. The runner set on the form opens the exchange window and closes it again. The test
 * counts requests per server path to see which steps ran, depending on the load setting saved in
 * the option file. Each case builds its own server, prompter and form, so no state carries over
 * between them.
 */
#include "core/LoginContext.h"
#include "exchange/PictureDownloadPool.h"
#include "ui/exchange/TForm5.h"
#include "store/OptionFile.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/ServerFixture.h"
#include "tests/ui/main/ExchangeWindowRun.h"
#include "ui/main/TForm1.h"

#include <QAction>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The closing message of a transfer run, expected once per case.
const QString Finished = QStringLiteral("Die Übertragung ist nun abgeschlossen, Sie können nun das Fenster schließen!");

} // namespace

TEST(TForm1Transfer, TheToolButtonRunsTheStepsOfTheLoadSettingAndTheListsReload)
{
    const struct {
        bool load;
        int masterDataRequests;
        int listingRequests;
        int runningRows;
    } cases[] = {{true, 1, 3, 2}, {false, 1, 0, 0}};
    for (const auto &c : cases) {
        ServerFixture fixture;
        ScriptedPrompter prompts;
        OptionFile(loginContext().ProgramDir).save(c.load, QStringLiteral("60"));
        fixture.server().addListing(fixture.user(), 0, QStringLiteral("Schon online"));
        fixture.addTransferListing(QStringLiteral("Frisch hochgeladen"));
        // Counts start after the setup, so only requests made by the button click are compared.
        fixture.server().resetRequestCounts();

        TForm1 form;
        form.SetUpAccount(fixture.user(), fixture.password(), fixture.uid(), nullptr);
        loginContext().userID = fixture.userID();
        form.setExchangeWindowRunner(runExchangeWindowAndClose);
        form.show();
        // List 3 holds the one listing waiting for transfer, which the run sends and removes.
        ASSERT_EQ(form.listView(3)->topLevelItemCount(), 1);

        prompts.expectMessage(Finished);
        form.ToolButton7->click();
        EXPECT_EQ(fixture.server().requestCount(QStringLiteral("/asend.php")), 1);
        EXPECT_EQ(fixture.server().requestCount(QStringLiteral("/api/XMLDaten.php")), c.masterDataRequests);
        EXPECT_EQ(fixture.server().requestCount(QStringLiteral("/api/XMLAuctions.php")), c.listingRequests);
        // The lists show what the run left in the database.
        EXPECT_EQ(form.listView(3)->topLevelItemCount(), 0);
        EXPECT_EQ(form.listView(0)->topLevelItemCount(), c.runningRows);
    }
}

TEST(TForm1Transfer, SoftwareUpdateInTheOptionsMenuOpensTheUpdateWindowWithItsTimerOn)
{
    ServerFixture fixture;
    ScriptedPrompter prompts;
    TForm1 form;
    form.SetUpAccount(fixture.user(), fixture.password(), fixture.uid(), nullptr);
    form.show();
    ASSERT_EQ(form.SoftwareUpdate1->text(), QStringLiteral("Software-&Update"));
    prompts.expectMessage(QStringLiteral("Ihre Version ist auf dem aktuellen Stand!"));
    form.SoftwareUpdate1->trigger(); // returns when the window closed itself after its check
    prompts.verify();
    // Exactly one version check is requested, and the main window stays visible afterwards.
    EXPECT_EQ(fixture.server().requestCount(QStringLiteral("/veltrano/version_check.php")), 1);
    EXPECT_TRUE(form.isVisible());
}
