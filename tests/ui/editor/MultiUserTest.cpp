// The listing editor of a multi-user master account: the master article and one row per
// auction house, saved on each switch through the list at the right edge.

#include "tests/ui/editor/EditorFixture.h"

#include "core/LoginContext.h"
#include "listing/MultiUserArticle.h"
#include "store/Statement.h"
#include "tests/support/RealBoxCloser.h"
#include "ui/editor/description/DescriptionEditor.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// The id of the master row inserted in SetUp; the stored rows are looked up by this user id.
constexpr int MasterId = 2;
// The aukid of the second sub-account inserted in SetUp, the third entry of the list.
constexpr int OtherHouse = 12;

class MultiUserTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // One master account with aukid 0 and hauptid 0, plus two sub-accounts whose hauptid 2
        // points at it, for auction houses 11 and 12.
        Statement::run(*db,
            QStringLiteral("INSERT INTO user (id, usern, password, uid, name, plz, ort, aukid, hauptid) "
                           "VALUES (2, 'meister', 'geheim', 'm1', 'A', '80331', 'München', 0, 0), "
                           "(3, 'meister', 'geheim', 's11', 'B', '', '', 11, 2), "
                           "(4, 'meister', 'geheim', 's12', 'C', '', '', 12, 2)"));
    }

    // Opens the editor as the master account with aukid 0; the window is kept in the fixture's
    // `editor` member, so the returned reference stays valid for the test.
    TForm8 &openMaster()
    {
        AccountSession master = session();
        // The default house replaces the fixture's house, so the session carries no auction house
        // before aukid is set to 0.
        master.house = AuctionHouse();
        master.house.aukid = 0;
        master.userID = MasterId;
        master.usern = QStringLiteral("meister");
        master.uid = QStringLiteral("m1");
        editor = std::make_unique<TForm8>(master);
        // Set before show, so the window opens as a new listing.
        editor->NewListing = true;
        editor->show();
        return *editor;
    }

    // What the master article needs: a title and a description.
    static void fillMaster(TForm8 &form, const QString &title)
    {
        control<QLineEdit>(form, "Edit1")->setText(title);
        control<DescriptionEditor>(form, "Description")->loadDescription(QStringLiteral("<p>Gut erhalten</p>"));
    }

    // QComboBox::setCurrentIndex does not emit activated, which Qt only sends on a user's choice,
    // so the signal is sent by hand to run the handlers that fill the dependent lists.
    static void pick(QComboBox *list, int index)
    {
        list->setCurrentIndex(index);
        emit list->activated(index);
    }

    // Fills what an auction house needs: a category, a duration, a condition, a payment.
    void fillHouseFields(TForm8 &form, const QString &price)
    {
        pick(control<QComboBox>(form, "ComboBox2"), 0);
        pick(control<QComboBox>(form, "ComboBox3"), 1);
        pick(control<QComboBox>(form, "ComboBox4"), 1);
        // Set without activated, because no other list is filled from these choices here.
        control<QComboBox>(form, "ComboBox1")->setCurrentIndex(1);
        control<QComboBox>(form, "Zustand")->setCurrentIndex(0);
        // Selects the second payment entry of the list.
        control<QListWidget>(form, "ListBox7")->item(1)->setSelected(true);
        control<QLineEdit>(form, "Edit4")->setText(price);
    }

    // Clicks the row, answers the question and expects the messages that follow.
    void switchTo(TForm8 &form, int row, bool save, const QStringList &messages = {})
    {
        // The question and messages are registered before the click, because the click raises them
        // while it runs; the question is registered first, then the messages in the order given.
        prompts.expectQuestion(MultiUserArticle::SaveQuestion, save);
        for (const QString &message : messages)
            prompts.expectMessage(message);
        form.ListView1Click(row);
    }

    // One stored row of the multi-user list, as read by multiUserRows; aukID is read as text.
    struct StoredRow {
        int id;
        QString aukID;
        int dauer;
        QString titel;
        double startpreis;
        QString kategorie;
    };

    std::vector<StoredRow> multiUserRows()
    {
        // List 5 holds the multi-user rows of the master account; ordering by id puts the master
        // article, saved first, at index 0.
        Statement query(*db,
            QStringLiteral("SELECT id, aukID, dauer, titel, startpreis, kategorie FROM auktionen "
                           "WHERE artliste=5 AND userID=:user ORDER BY id"));
        query.bind(QStringLiteral(":user"), MasterId).exec();
        std::vector<StoredRow> rows;
        while (query.next()) {
            rows.push_back({query.value(0).toInt(), query.value(1).toString(), query.value(2).toInt(),
                query.value(3).toString(), query.value(4).toDouble(), query.value(5).toString()});
        }
        return rows;
    }
};

TEST_F(MultiUserTest, MasterArticleListsItsAuctionHousesAndHidesTheAuctionFields)
{
    TForm8 &form = openMaster();
    ASSERT_TRUE(form.ListView1->isVisible());
    // One entry for the master article plus one per sub-account; column 1 stays empty while
    // nothing is saved.
    ASSERT_EQ(form.ListView1->topLevelItemCount(), 3);
    EXPECT_EQ(form.ListView1->topLevelItem(0)->text(0), QStringLiteral("Stammartikel"));
    EXPECT_EQ(form.ListView1->topLevelItem(0)->text(1), QString());
    EXPECT_EQ(form.ListView1->topLevelItem(1)->text(1), QStringLiteral("11"));
    EXPECT_EQ(form.ListView1->topLevelItem(2)->text(1), QStringLiteral("12"));
    EXPECT_FALSE(form.PageControl1->isTabVisible(form.PageControl1->indexOf(form.TabSheet5)));
    EXPECT_FALSE(form.PageControl1->isTabVisible(form.PageControl1->indexOf(form.TabSheet2)));
    EXPECT_FALSE(control<QGroupBox>(form, "GroupBox2")->isVisible());
    EXPECT_EQ(control<QLabel>(form, "Label8")->text(), QStringLiteral("Preis"));
    EXPECT_TRUE(control<QLineEdit>(form, "Edit1")->isEnabled());
}

TEST_F(MultiUserTest, EachEntryKeepsItsOwnRowAndLaterSavesUpdateIt)
{
    TForm8 &form = openMaster();
    fillMaster(form, QStringLiteral("Taschenuhr"));
    // Switching with "save" writes the master article first, then shows house 11, where the title
    // is taken from the master and cannot be edited.
    switchTo(form, 1, true);
    ASSERT_EQ(form.editor().editorAukId(), 11);
    EXPECT_FALSE(control<QLineEdit>(form, "Edit1")->isEnabled());
    EXPECT_EQ(control<QLabel>(form, "Label8")->text(), QStringLiteral("Startpreis"));
    EXPECT_TRUE(form.PageControl1->isTabVisible(form.PageControl1->indexOf(form.TabSheet5)));
    // The duration list is refilled with the durations of house 11.
    EXPECT_EQ(control<QComboBox>(form, "ComboBox1")->count(), 3) << "the durations of the auction house";
    fillHouseFields(form, QStringLiteral("12,50"));

    // Switching back saves the house row; the title changed next is written to the master row on
    // the following switch.
    switchTo(form, 0, true);
    EXPECT_EQ(form.editor().editorAukId(), 0);
    EXPECT_TRUE(control<QLineEdit>(form, "Edit1")->isEnabled());
    control<QLineEdit>(form, "Edit1")->setText(QStringLiteral("Goldene Taschenuhr"));
    switchTo(form, 1, true);
    // The house row is loaded again from its stored row: 12,50 comes back as 12,5.
    EXPECT_EQ(control<QLineEdit>(form, "Edit4")->text(), QStringLiteral("12,5"))
        << "the auction house's own row is shown again";
    EXPECT_EQ(control<QLabel>(form, "Label3")->text(), QStringLiteral("101"));
    control<QLineEdit>(form, "Edit4")->setText(QStringLiteral("15"));
    switchTo(form, 0, true);

    const std::vector<StoredRow> rows = multiUserRows();
    // Still two rows after four saves, so each later save updated its row instead of adding one.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].aukID, QStringLiteral("0"));
    EXPECT_EQ(rows[0].dauer, 0) << "the master article has no duration";
    EXPECT_EQ(rows[0].titel, QStringLiteral("Goldene Taschenuhr"));
    EXPECT_EQ(rows[1].aukID, QStringLiteral("11"));
    EXPECT_EQ(rows[1].dauer, 7) << "the days of the duration chosen at the auction house";
    // The house row takes the master's changed title.
    EXPECT_EQ(rows[1].titel, QStringLiteral("Goldene Taschenuhr"));
    EXPECT_DOUBLE_EQ(rows[1].startpreis, 15.0);
    EXPECT_EQ(rows[1].kategorie, QStringLiteral("101"));
    // After its save, the master entry shows its row id in column 1; only the visited house gets
    // an icon.
    EXPECT_EQ(form.ListView1->topLevelItem(0)->text(1), QString::number(rows[0].id));
    EXPECT_FALSE(form.ListView1->topLevelItem(1)->icon(0).isNull()) << "marked as saved";
    EXPECT_TRUE(form.ListView1->topLevelItem(2)->icon(0).isNull());
    EXPECT_EQ(form.savedListKind(), 5);
}

TEST_F(MultiUserTest, TheAuctionHouseLayoutLeavesTheDescriptionInTheMemo)
{
    TForm8 &form = openMaster();
    fillMaster(form, QStringLiteral("Taschenuhr"));
    switchTo(form, 1, true);
    ASSERT_EQ(form.editor().editorAukId(), 11);
    // Taken in the house layout; moving between the two tabs must leave this state unchanged.
    const int state = control<DescriptionEditor>(form, "Description")->DescriptionState();
    form.PageControl1->setCurrentWidget(form.TabSheet1);
    form.PageControl1->setCurrentWidget(form.TabSheet7);
    EXPECT_EQ(control<DescriptionEditor>(form, "Description")->DescriptionState(), state)
        << "no exchange between memo and editing view";
    EXPECT_EQ(control<DescriptionEditor>(form, "Description")->description(), QStringLiteral("<p>Gut erhalten</p>"));
}

// Both layouts read back every field they were shown, the fields they hide included.
TEST_F(MultiUserTest, BothLayoutsReadBackWhatTheyShow)
{
    TForm8 &form = openMaster();
    // Starts from what the window reads, so only the fields set below differ from the window's own
    // state.
    ListingDraft master = form.draft();
    master.title = QStringLiteral("Goldene Taschenuhr");
    master.description = QStringLiteral("<p>Gut erhalten</p>");
    master.ownArticleNo = QStringLiteral("U-17");
    master.startPrice = QStringLiteral("9,50");
    master.pictures[0] = writeJpeg(QStringLiteral("uhr.jpg"), 640, 480);
    form.showDraft(master);
    EXPECT_EQ(differences(master, form.draft()), QStringList());

    // The house layout is checked with fields that the master layout hides.
    switchTo(form, 1, true);
    ASSERT_EQ(form.editor().editorAukId(), 11);
    ListingDraft house = form.draft();
    house.categoryId = QStringLiteral("101");
    house.durationIndex = 2;
    house.conditionIndex = 3;
    house.paymentPositions = {0, 2};
    house.bold = true;
    house.gallery = true;
    house.buyerPays = true;
    house.costsGiven = true;
    house.shippingMethod = QStringLiteral("DPD");
    house.shippingCost = QStringLiteral("5,90");
    house.pictures[1] = writeJpeg(QStringLiteral("uhr2.jpg"), 640, 480);
    form.showDraft(house);
    EXPECT_EQ(differences(house, form.draft()), QStringList());
}

TEST_F(MultiUserTest, FailedCheckWritesNothingAndStays)
{
    TForm8 &form = openMaster();
    fillMaster(form, QStringLiteral("Taschenuhr"));
    // Switching to house 12 saves the master article, which gives the one row checked below.
    switchTo(form, 2, true);
    ASSERT_EQ(form.editor().editorAukId(), OtherHouse);
    ASSERT_EQ(multiUserRows().size(), 1u);

    // House 12 has none of its fields filled, so its check fails: the editor stays on house 12 and
    // adds no row.
    switchTo(form, 0, true, {MultiUserArticle::SwitchFailed + QStringLiteral("\n*")});
    EXPECT_EQ(form.editor().editorAukId(), OtherHouse) << "no category, duration, condition or payment";
    EXPECT_EQ(multiUserRows().size(), 1u);
}

TEST_F(MultiUserTest, MasterWithoutTitleIsNotSaved)
{
    TForm8 &form = openMaster();
    // Without a title the master article fails its check, so the editor stays on the master and
    // nothing is stored.
    switchTo(form, 1, true, {MultiUserArticle::SwitchFailed + QStringLiteral("\n*")});
    EXPECT_EQ(form.editor().editorAukId(), 0);
    EXPECT_TRUE(multiUserRows().empty());
}

TEST_F(MultiUserTest, LeavingAnUnsavedMasterArticleIsRefused)
{
    TForm8 &form = openMaster();
    fillMaster(form, QStringLiteral("Taschenuhr"));
    // Answering no to the save question refuses the switch with two messages, and nothing is
    // stored.
    switchTo(form, 1, false, {MultiUserArticle::MasterFirst, MultiUserArticle::SwitchFailed});
    EXPECT_EQ(form.editor().editorAukId(), 0);
    EXPECT_TRUE(multiUserRows().empty());
}

TEST_F(MultiUserTest, ClickBesideTheEntriesSwitchesNowhere)
{
    TForm8 &form = openMaster();
    fillMaster(form, QStringLiteral("Taschenuhr"));
    // Row -1 is no entry: the master article is still saved first, and then the switch fails.
    switchTo(form, -1, true, {MultiUserArticle::SwitchFailed});
    EXPECT_EQ(form.editor().editorAukId(), 0);
    EXPECT_EQ(multiUserRows().size(), 1u) << "the master article was saved before the switch failed";
}

TEST_F(MultiUserTest, RealBoxesOfTheSwitchCloseAndTheEditorStays)
{
    TForm8 &form = openMaster();
    {
        // Real message boxes are shown and closed while the closer lives; it records their texts
        // in the order they appeared.
        RealBoxCloser closer(false);
        form.ListView1Click(1);
        EXPECT_EQ(closer.texts(),
            QStringList(
                {MultiUserArticle::SaveQuestion, MultiUserArticle::MasterFirst, MultiUserArticle::SwitchFailed}));
        EXPECT_EQ(closer.closedBoxes().first().title, QStringLiteral("MessageBox"));
    }
    // The closer's scope has ended, so the fixture's prompts is installed as prompter again for
    // the rest of the test.
    setPrompter(&prompts);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.editor().editorAukId(), 0);
}

TEST_F(MultiUserTest, AnOrdinaryAccountHasNoAuctionHouseList)
{
    // openEditor opens the fixture's ordinary account, which has no sub-accounts.
    TForm8 &form = openEditor();
    EXPECT_FALSE(form.ListView1->isVisible());
    EXPECT_EQ(form.multiUser(), nullptr);
}

} // namespace
