// The category search on the demo auction house's master data, loaded from our server as
// a transfer run loads it.

#include "core/LoginContext.h"
#include "exchange/HttpClient.h"
#include "exchange/MasterDataLoader.h"
#include "store/Database.h"
#include "tests/exchange/run/RecordingProgress.h"
#include "tests/support/FormControl.h"
#include "tests/support/ServerFixture.h"
#include "ui/editor/GeneralPage.h"
#include "ui/editor/PresentationPage.h"
#include "ui/editor/TForm8.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Before each test, loads the demo house's master data from the test server into the login
// context's program directory, then opens the editor on that session.
class DemoCategorySearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Database db{loginContext().ProgramDir};
        db.open();
        HttpClient client(HttpClient::Kind::ExchangeWindow);
        RecordingProgress progress;
        const AccountSession session = loginContext().session();
        MasterDataLoader loader(client, db, session, progress);
        // The loader fetches for the fixture's uid. setUid() comes before load() so the load uses
        // it.
        loader.setUid(fixture.uid());
        loader.load();
        // Any progress report fails the set-up and prints the text of the first one. A fatal
        // failure here leaves SetUp before the editor exists, and gtest then skips the test body.
        ASSERT_TRUE(progress.reports.isEmpty()) << progress.reports.value(0).second.toStdString();
        editor = std::make_unique<TForm8>(loginContext().session());
        editor->show();
    }

    // Returns the first hit whose path ends in " > " plus the name, or -1 if none does. Because of
    // the separator, a top-level name, which has no parent, never matches.
    int rowEndingWith(const QString &name) const
    {
        for (int row = 0; row < control<QListWidget>(*editor, "CategorySearchList")->count(); ++row) {
            if (control<QListWidget>(*editor, "CategorySearchList")
                    ->item(row)
                    ->text()
                    .endsWith(QStringLiteral(" > ") + name))
                return row;
        }
        return -1;
    }

    ServerFixture fixture;
    std::unique_ptr<TForm8> editor;
};

TEST_F(DemoCategorySearchTest, ArmbandFindsArmbanduhrenAndFillsEveryLevel)
{
    QTest::keyClicks(control<QLineEdit>(*editor, "CategorySearchEdit"), QStringLiteral("armband"));
    const int row = rowEndingWith(QStringLiteral("Armbanduhren"));
    ASSERT_GE(row, 0);
    const QStringList path
        = control<QListWidget>(*editor, "CategorySearchList")->item(row)->text().split(QStringLiteral(" > "));
    // The chosen row is handed to the general page directly instead of clicking the list.
    editor->TabSheet7->searchHitChosen(row);
    // Path part n belongs in ComboBox(n + 2). For example, a path of three parts is checked
    // against ComboBox2, ComboBox3 and ComboBox4.
    for (int level = 0; level < path.size(); ++level)
        EXPECT_EQ(
            control<QComboBox>(*editor, QStringLiteral("ComboBox%1").arg(level + 2))->currentText(), path.at(level))
            << level;
    // Six parts fill ComboBox2 to ComboBox7, so only a shorter path has a next combo box to look
    // at. A filled next box means the chosen category still has children.
    const bool hasChildren = path.size() < 6
        && control<QComboBox>(*editor, QStringLiteral("ComboBox%1").arg(path.size() + 2))->count() > 0;
    // Label3 stays empty exactly while a child level is still open to choose.
    EXPECT_EQ(control<QLabel>(*editor, "Label3")->text().isEmpty(), hasChildren);
}

TEST_F(DemoCategorySearchTest, ADeepLeafFoundBySearchBecomesTheCategory)
{
    QTest::keyClicks(control<QLineEdit>(*editor, "CategorySearchEdit"), QStringLiteral("skandinav"));
    ASSERT_GT(control<QListWidget>(*editor, "CategorySearchList")->count(), 0);
    int deepest = 0;
    int deepestRow = 0;
    for (int row = 0; row < control<QListWidget>(*editor, "CategorySearchList")->count(); ++row) {
        // Depth counts separators. For example, "A > B > C > D" has depth 3, and its last part
        // belongs in ComboBox5.
        const int depth = static_cast<int>(
            control<QListWidget>(*editor, "CategorySearchList")->item(row)->text().count(QStringLiteral(" > ")));
        if (depth > deepest) {
            deepest = depth;
            deepestRow = row;
        }
    }
    // At least three separators means the hit is at least four levels deep.
    ASSERT_GE(deepest, 3);
    const QString path = control<QListWidget>(*editor, "CategorySearchList")->item(deepestRow)->text();
    editor->TabSheet7->searchHitChosen(deepestRow);
    EXPECT_EQ(control<QComboBox>(*editor, QStringLiteral("ComboBox%1").arg(deepest + 2))->currentText(),
        path.split(QStringLiteral(" > ")).last());
    // A leaf at depth 5 already fills ComboBox7, so the box below is only checked for shallower
    // leaves. An empty next box shows that the leaf has no children.
    if (deepest < 5) {
        EXPECT_EQ(control<QComboBox>(*editor, QStringLiteral("ComboBox%1").arg(deepest + 1 + 2))->count(), 0);
    }
    // A chosen leaf gives Label3 a category number other than "0". Label67 shows the whole path as
    // it was listed.
    EXPECT_FALSE(control<QLabel>(*editor, "Label3")->text().isEmpty());
    EXPECT_NE(control<QLabel>(*editor, "Label3")->text(), QStringLiteral("0"));
    EXPECT_EQ(control<QLabel>(*editor, "Label67")->text(), path);
}

} // namespace
