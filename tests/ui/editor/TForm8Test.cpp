// The editor window driven offscreen: set-up by capabilities, type layouts, cascade,
// search, shipping, payment and pictures.

#include "tests/support/PictureSamples.h"
#include "tests/ui/editor/EditorFixture.h"
#include "ui/editor/PictureSlotView.h"

#include "core/LoginContext.h"
#include "listing/ListingCheck.h"
#include "listing/OptionPriceLabels.h"
#include "listing/PaymentChoice.h"
#include "store/Statement.h"
#include "ui/widgets/WidgetPrompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>

namespace {

// Collects the texts of all entries in list order, giving an empty list for an empty combo box, so
// a whole list can be compared in one expectation.
QStringList items(const QComboBox *list)
{
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result << list->itemText(i);
    return result;
}

// Finds the page's index in PageControl1 and asks whether its tab is shown; a hidden tab keeps its
// page in the control, so indexOf still finds it.
bool tabShown(const TForm8 &form, QWidget *page)
{
    return form.PageControl1->isTabVisible(form.PageControl1->indexOf(page));
}

// Picks an entry of a cascade list as the seller does.
void pick(QComboBox *list, int index)
{
    // setCurrentIndex alone never emits activated, which Qt raises only for a user's choice, so
    // the test emits it itself to reach the handlers a real pick would run.
    list->setCurrentIndex(index);
    emit list->activated(index);
}

// Empty subclass that only names the suite; openEditor, setHouse, control, controls, addCategory,
// dir and prompts come from EditorFixture.
class TForm8Test : public EditorFixture { };

// With the fixture's default house settings the editor opens maximised on TabSheet2, fills
// durations, top categories and conditions from the house, offers three payment methods and takes
// postcode and town from the account.
TEST_F(TForm8Test, OpensWithTheHousesListsAndTheAccountsLocation)
{
    TForm8 &form = openEditor();
    EXPECT_EQ(form.objectName(), QStringLiteral("TForm8"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Auktion einstellen"));
    EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(items(control<QComboBox>(form, "ComboBox1")), (QStringList{"3 Tage", "7 Tage", "10 Tage"}));
    EXPECT_EQ(items(control<QComboBox>(form, "ComboBox2")), (QStringList{"Antiquitäten & Kunst", "Briefmarken"}));
    EXPECT_EQ(items(control<QComboBox>(form, "Zustand")),
        (QStringList{"Neu", "Neuwertig", "Sehr gut", "Gut", "Gebraucht", "Defekt"}));
    EXPECT_EQ(control<QListWidget>(form, "ListBox7")->count(), 3);
    EXPECT_EQ(control<QLineEdit>(form, "Edit5")->text(), QStringLiteral("50667"));
    EXPECT_EQ(control<QLineEdit>(form, "Edit6")->text(), QStringLiteral("Köln"));
    EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheet2);
    EXPECT_TRUE(control<QLabel>(form, "Label5")->isHidden());
    EXPECT_TRUE(control<QLineEdit>(form, "Edit2")->isHidden());
    EXPECT_FALSE(control<QRadioButton>(form, "RadioButton5")->isHidden());
    // A newly opened editor has no list kind saved yet.
    EXPECT_FALSE(form.savedListKind().has_value());
}

TEST_F(TForm8Test, WithoutFixedPriceAndRelistingItOpensOnAllgemein)
{
    // With fixed price and relisting both switched off, TabSheet2's tab is hidden, the editor
    // starts on TabSheet7, and the fixed-price radio is hidden and disabled while the auction type
    // is already chosen.
    setHouse(QStringLiteral("festpreis"), 0);
    setHouse(QStringLiteral("wiedereinstellen"), 0);
    TForm8 &form = openEditor();
    EXPECT_FALSE(tabShown(form, form.TabSheet2));
    EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheet7);
    EXPECT_TRUE(control<QRadioButton>(form, "Auktionstyp_Festpreis")->isHidden());
    EXPECT_FALSE(control<QRadioButton>(form, "Auktionstyp_Festpreis")->isEnabled());
    EXPECT_TRUE(control<QRadioButton>(form, "Auktionstyp_auktion")->isChecked());
}

// A maximum of 1 gives the counts 0 and 1 with a yes/no wording; a maximum of -1 leaves the count
// list empty but shown, labelled "Mal".
TEST_F(TForm8Test, RelistingCountsFollowTheHousesMaximum)
{
    setHouse(QStringLiteral("wiedereinstellen"), 1);
    setHouse(QStringLiteral("wiedereinstellen_anz"), 1);
    {
        TForm8 &form = openEditor();
        EXPECT_EQ(items(control<QComboBox>(form, "ComboBox9")), (QStringList{"0", "1"}));
        EXPECT_EQ(control<QLabel>(form, "Label31")->text(),
            QStringLiteral("Soll der Artikel nach Ablauf wiedereingestellt werden?"));
        EXPECT_EQ(control<QLabel>(form, "Label62")->text(), QStringLiteral("0=nein bzw. 1=ja"));
        EXPECT_FALSE(control<QComboBox>(form, "ComboBox9")->isHidden());
    }
    setHouse(QStringLiteral("wiedereinstellen_anz"), -1);
    TForm8 &form = openEditor();
    EXPECT_EQ(control<QComboBox>(form, "ComboBox9")->count(), 0);
    EXPECT_FALSE(control<QComboBox>(form, "ComboBox9")->isHidden());
    EXPECT_EQ(control<QLabel>(form, "Label62")->text(), QStringLiteral("Mal"));
}

// Emptying the second condition removes that entry rather than leaving a blank one, so six
// conditions become five and "Sehr gut" moves from index 2 to index 1.
TEST_F(TForm8Test, ConditionsWithAGapCloseUp)
{
    setHouse(QStringLiteral("zust2"), QString());
    TForm8 &form = openEditor();
    EXPECT_EQ(control<QComboBox>(form, "Zustand")->count(), 5);
    EXPECT_EQ(control<QComboBox>(form, "Zustand")->itemText(1), QStringLiteral("Sehr gut"));
}

TEST_F(TForm8Test, TypOneHidesEveryPriceLabel)
{
    // Typ 1 hides the prices of the extras, the prices of the pictures and every fee label, while
    // Label72 stays shown.
    setHouse(QStringLiteral("typ"), 1);
    TForm8 &form = openEditor();
    for (QLabel *price : {control<QLabel>(form, "Label41"), control<QLabel>(form, "Label42"),
             control<QLabel>(form, "Label43"), control<QLabel>(form, "Label60"), control<QLabel>(form, "Label61")})
        EXPECT_TRUE(price->isHidden()) << price->objectName().toStdString();
    for (QLabel *price : controls<QLabel>(form, {"Label38", "Label39", "Label40"}))
        EXPECT_TRUE(price->isHidden()) << price->objectName().toStdString();
    for (QLabel *fee : controls<QLabel>(form, {"Label49", "Label50", "Label51", "Label52", "FeeNote"}))
        EXPECT_TRUE(fee->isHidden()) << fee->objectName().toStdString();
    EXPECT_FALSE(control<QLabel>(form, "Label72")->isHidden());
}

// The shop article radio swaps the durations for 30 and 90 days, and the fixed-price radio swaps
// them back; both lists have an index 1, so the chosen index survives each swap.
TEST_F(TForm8Test, ShopArticleUsesShopDurationsAndFixedPriceTheRegularOnes)
{
    TForm8 &form = openEditor();
    control<QComboBox>(form, "ComboBox1")->setCurrentIndex(1);
    control<QRadioButton>(form, "RadioButton9")->setChecked(true);
    EXPECT_EQ(items(control<QComboBox>(form, "ComboBox1")), (QStringList{"30 Tage", "90 Tage"}));
    EXPECT_EQ(control<QComboBox>(form, "ComboBox1")->currentIndex(), 1);
    control<QComboBox>(form, "ComboBox1")->setCurrentIndex(1);
    control<QRadioButton>(form, "Auktionstyp_Festpreis")->setChecked(true);
    EXPECT_EQ(items(control<QComboBox>(form, "ComboBox1")), (QStringList{"3 Tage", "7 Tage", "10 Tage"}));
    // Fixed price shows sofortkauf and hides Label8; going back to auction hides sofortkauf and
    // shows Edit4 and Edit10 instead.
    EXPECT_TRUE(control<QLabel>(form, "Label8")->isHidden());
    EXPECT_FALSE(control<QLineEdit>(form, "sofortkauf")->isHidden());
    control<QRadioButton>(form, "Auktionstyp_auktion")->setChecked(true);
    EXPECT_TRUE(control<QLineEdit>(form, "sofortkauf")->isHidden());
    EXPECT_FALSE(control<QLineEdit>(form, "Edit4")->isHidden());
    EXPECT_FALSE(control<QLineEdit>(form, "Edit10")->isHidden());
}

TEST_F(TForm8Test, LeavingTheAuctionShopResetsTheCascadeToTheCategoryTree)
{
    // Two shop categories for the house, root Laden with id 7 and its child Regal with id 70,
    // stored through auctions_shop_cat instead of the default category table.
    addCategory("7", "Laden", "0", QStringLiteral("auctions_shop_cat"));
    addCategory("70", "Regal", "7", QStringLiteral("auctions_shop_cat"));
    TForm8 &form = openEditor();
    pick(control<QComboBox>(form, "ComboBox2"), 0);
    // Antiquitäten & Kunst has two children in the fixture's regular tree.
    EXPECT_EQ(control<QComboBox>(form, "ComboBox3")->count(), 2);
    // RadioButton5 turns the top list into the shop tree, which holds only Laden, and clears the
    // level below.
    control<QRadioButton>(form, "RadioButton5")->setChecked(true);
    EXPECT_EQ(items(control<QComboBox>(form, "ComboBox2")), (QStringList{"Laden"}));
    EXPECT_EQ(control<QComboBox>(form, "ComboBox3")->count(), 0);
    pick(control<QComboBox>(form, "ComboBox2"), 0);
    pick(control<QComboBox>(form, "ComboBox3"), 0);
    // Regal has no children, so picking it makes 70 the listing's category id.
    EXPECT_EQ(control<QLabel>(form, "Label3")->text(), QStringLiteral("70"));
    // Back to auction, the regular top list returns, the second level is cleared and painted
    // silver, and the id label falls back to "0".
    control<QRadioButton>(form, "Auktionstyp_auktion")->setChecked(true);
    EXPECT_EQ(items(control<QComboBox>(form, "ComboBox2")), (QStringList{"Antiquitäten & Kunst", "Briefmarken"}));
    EXPECT_EQ(control<QComboBox>(form, "ComboBox3")->count(), 0);
    EXPECT_EQ(control<QComboBox>(form, "ComboBox3")->styleSheet(), QStringLiteral("QComboBox { background: silver; }"));
    EXPECT_EQ(control<QLabel>(form, "Label3")->text(), QStringLiteral("0"));
}

// Briefmarken is a leaf with id 2, so one pick sets id and path. Möbel, index 1 under Antiquitäten
// & Kunst, has children: the id empties, the next level turns white for choosing, and the path
// keeps the last leaf's text until Barock, id 100, is picked.
TEST_F(TForm8Test, CascadeChoosesLeavesAndEmptiesTheIdAboveThem)
{
    TForm8 &form = openEditor();
    pick(control<QComboBox>(form, "ComboBox2"), 1);
    EXPECT_EQ(control<QLabel>(form, "Label3")->text(), QStringLiteral("2"));
    EXPECT_EQ(control<QLabel>(form, "Label67")->text(), QStringLiteral("Briefmarken"));
    pick(control<QComboBox>(form, "ComboBox2"), 0);
    pick(control<QComboBox>(form, "ComboBox3"), 1);
    EXPECT_EQ(control<QLabel>(form, "Label3")->text(), QString());
    EXPECT_EQ(control<QLabel>(form, "Label67")->text(), QStringLiteral("Briefmarken"));
    EXPECT_EQ(control<QComboBox>(form, "ComboBox4")->styleSheet(), QStringLiteral("QComboBox { background: white; }"));
    pick(control<QComboBox>(form, "ComboBox4"), 0);
    EXPECT_EQ(control<QLabel>(form, "Label3")->text(), QStringLiteral("100"));
    EXPECT_EQ(control<QLabel>(form, "Label67")->text(), QStringLiteral("Antiquitäten & Kunst > Möbel > Barock"));
    // The chosen leaf id also reaches the draft.
    EXPECT_EQ(form.draft().categoryId, QStringLiteral("100"));
}

TEST_F(TForm8Test, ALeafWhosePathRunsInACircleIsNoCategory)
{
    // Id 3 is entered twice, once as a root and once under 31, which itself hangs under 3, so
    // climbing from Blatt can run 30, 3, 31, 3 and on without reaching a root.
    addCategory("3", "Kreis", "0");
    addCategory("30", "Blatt", "3");
    addCategory("3", "Kreis", "31");
    addCategory("31", "Zurück", "3");
    TForm8 &form = openEditor();
    // Kreis is the third top entry, after the two of the fixture's tree.
    pick(control<QComboBox>(form, "ComboBox2"), 2);
    // The expected message is queued before the pick that raises it; afterwards the path label
    // shows "NICHT VORHANDEN!" and the id "0".
    prompts.expectMessage(QStringLiteral("Die Kategorie-ID exsistiert leider nicht!"));
    pick(control<QComboBox>(form, "ComboBox3"), 0);
    EXPECT_EQ(control<QLabel>(form, "Label67")->text(), QStringLiteral("NICHT VORHANDEN!"));
    EXPECT_EQ(control<QLabel>(form, "Label3")->text(), QStringLiteral("0"));
}

TEST_F(TForm8Test, SearchFillsEveryLevelAndSetsALeaf)
{
    TForm8 &form = openEditor();
    // After "mo" the hit list stays hidden; one more letter gives exactly one hit, shown as the
    // full path.
    QTest::keyClicks(control<QLineEdit>(form, "CategorySearchEdit"), QStringLiteral("mo"));
    EXPECT_TRUE(control<QListWidget>(form, "CategorySearchList")->isHidden());
    QTest::keyClicks(control<QLineEdit>(form, "CategorySearchEdit"), QStringLiteral("b"));
    ASSERT_EQ(control<QListWidget>(form, "CategorySearchList")->count(), 1);
    EXPECT_EQ(control<QListWidget>(form, "CategorySearchList")->item(0)->text(),
        QStringLiteral("Antiquitäten & Kunst > Möbel"));
    control<QListWidget>(form, "CategorySearchList")->setCurrentRow(0);
    // The slot is called with row 0 directly instead of through a click on the item.
    form.TabSheet7->searchHitChosen(0);
    // Choosing a hit fills every level down to it and loads the children of Möbel into ComboBox4,
    // but leaves the id empty because Möbel is no leaf.
    EXPECT_EQ(control<QComboBox>(form, "ComboBox2")->currentText(), QStringLiteral("Antiquitäten & Kunst"));
    EXPECT_EQ(control<QComboBox>(form, "ComboBox3")->currentText(), QStringLiteral("Möbel"));
    EXPECT_EQ(control<QComboBox>(form, "ComboBox4")->count(), 2);
    EXPECT_EQ(control<QLabel>(form, "Label3")->text(), QString());
    control<QLineEdit>(form, "CategorySearchEdit")->clear();
    // Upper-case input still finds Barock, and choosing that leaf sets id 100 and the full path.
    QTest::keyClicks(control<QLineEdit>(form, "CategorySearchEdit"), QStringLiteral("BAROCK"));
    ASSERT_EQ(control<QListWidget>(form, "CategorySearchList")->count(), 1);
    form.TabSheet7->searchHitChosen(0);
    EXPECT_EQ(control<QComboBox>(form, "ComboBox4")->currentText(), QStringLiteral("Barock"));
    EXPECT_EQ(control<QLabel>(form, "Label3")->text(), QStringLiteral("100"));
    EXPECT_EQ(control<QLabel>(form, "Label67")->text(), QStringLiteral("Antiquitäten & Kunst > Möbel > Barock"));
}

// One shipping mode and what the editor shows once the buyer pays: the versand_k frame, the
// versicherung list and Edit8.
struct ShippingCase {
    int mode;
    bool details;
    bool insuranceList;
    bool secondRow;
};

// Parameterised fixture; each test below runs once for every ShippingCase of the instantiation
// further down.
class TForm8ShippingTest : public EditorFixture, public ::testing::WithParamInterface<ShippingCase> { };

TEST_P(TForm8ShippingTest, BuyerPaysShowsThePanelOfTheMode)
{
    const ShippingCase c = GetParam();
    setHouse(QStringLiteral("versandangabe"), c.mode);
    TForm8 &form = openEditor();
    // TabSheet3 is made current so isVisible reflects the frame itself; on a page that is not
    // shown, every child reports invisible.
    form.PageControl1->setCurrentWidget(form.TabSheet3);
    // RadioButton2 makes the buyer pay; RadioButton1 takes that back and hides the frame in every
    // mode.
    control<QRadioButton>(form, "RadioButton2")->click();
    EXPECT_EQ(control<QFrame>(form, "versand_k")->isVisible(), c.details);
    // isHidden reads the widget's own flag, unlike isVisible, which also depends on its parents.
    EXPECT_EQ(!control<QComboBox>(form, "versicherung")->isHidden(), c.insuranceList);
    EXPECT_EQ(!control<QLineEdit>(form, "Edit8")->isHidden(), c.secondRow);
    control<QRadioButton>(form, "RadioButton1")->click();
    EXPECT_FALSE(control<QFrame>(form, "versand_k")->isVisible());
}

// Shipping terms shown from a draft are read back unchanged, with the panels the terms
// call for, in every shipping mode.
TEST_P(TForm8ShippingTest, ShippingTermsComeBackAsShown)
{
    const ShippingCase c = GetParam();
    setHouse(QStringLiteral("versandangabe"), c.mode);
    TForm8 &form = openEditor();
    form.PageControl1->setCurrentWidget(form.TabSheet3);
    // In mode 4 the method is read from the versicherung list, as the mode-four test shows, so it
    // needs an entry of that list; the other modes use HERMES.
    const QString method = c.mode == 4 ? QStringLiteral("DHL Päckchen (Inland)") : QStringLiteral("HERMES");
    // All four combinations of who pays and whether costs are given are shown and read back in one
    // open editor.
    for (const bool buyerPays : {true, false}) {
        for (const bool costsGiven : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "buyer pays " << buyerPays << ", costs given " << costsGiven);
            ListingDraft shown = form.draft();
            shown.buyerPays = buyerPays;
            shown.costsGiven = costsGiven;
            shown.shippingMethod = method;
            // A comma decimal, as the seller types it, must come back as the same text.
            shown.shippingCost = QStringLiteral("4,9");
            form.showDraft(shown);
            const ListingDraft read = form.draft();
            EXPECT_EQ(read.buyerPays, buyerPays);
            EXPECT_EQ(read.costsGiven, costsGiven);
            EXPECT_EQ(read.shippingMethod, method);
            EXPECT_EQ(read.shippingCost, QStringLiteral("4,9"));
            // The details frame needs both a paying buyer and a mode with details; the cost frame
            // follows costsGiven alone.
            EXPECT_EQ(control<QFrame>(form, "versand_k")->isVisible(), buyerPays && c.details);
            EXPECT_EQ(!control<QFrame>(form, "versandkosten")->isHidden(), costsGiven);
        }
    }
}

// Mode 0 shows no details frame but the list and the second row; 1 the frame and the second row; 2
// and 3 only the frame; 4 all three.
INSTANTIATE_TEST_SUITE_P(Modes, TForm8ShippingTest,
    ::testing::Values(ShippingCase{0, false, true, true}, ShippingCase{1, true, false, true},
        ShippingCase{2, true, false, false}, ShippingCase{3, true, false, false}, ShippingCase{4, true, true, true}));

// In mode 4 the second row asks for shipping information: ComboBox12, Edit7 and Label18 hide, both
// lists hold 30 entries, and the method is read from versicherung, whose index 4 is "Post Bücher -
// Warensendung (Inland)".
TEST_F(TForm8Test, ModeFourOffersShippingInformationInTheSecondRow)
{
    setHouse(QStringLiteral("versandangabe"), 4);
    TForm8 &form = openEditor();
    control<QRadioButton>(form, "RadioButton2")->click();
    EXPECT_EQ(control<QLabel>(form, "Label17")->text(), QStringLiteral("Versandinformation"));
    EXPECT_TRUE(control<QComboBox>(form, "ComboBox12")->isHidden());
    EXPECT_TRUE(control<QLineEdit>(form, "Edit7")->isHidden());
    EXPECT_TRUE(control<QLabel>(form, "Label18")->isHidden());
    EXPECT_EQ(control<QComboBox>(form, "versicherung")->count(), 30);
    EXPECT_EQ(control<QComboBox>(form, "ComboBox12")->count(), 30);
    control<QComboBox>(form, "versicherung")->setCurrentIndex(4);
    EXPECT_EQ(form.draft().shippingMethod, QStringLiteral("Post Bücher - Warensendung (Inland)"));
}

// What a new listing starts with where the seller has chosen nothing yet.
TEST_F(TForm8Test, ANewListingHasTheFirstDurationButNoCountryAndNoShippingInformation)
{
    // House typ 2 with shipping mode 4, plus two countries for house 11.
    setHouse(QStringLiteral("typ"), 2);
    setHouse(QStringLiteral("versandangabe"), 4);
    Statement::run(
        *db, QStringLiteral("INSERT INTO land (id, land, aukid) VALUES (1, 'Deutschland', 11), (2, 'Österreich', 11)"));
    TForm8 &form = openEditor();
    // Two countries are offered but none is preselected, so index -1 reads back as an empty
    // country, while the duration starts on entry 0.
    ASSERT_EQ(control<QComboBox>(form, "ComboBox10")->count(), 2);
    const ListingDraft fresh = form.draft();
    EXPECT_EQ(control<QComboBox>(form, "ComboBox1")->currentIndex(), 0);
    EXPECT_EQ(fresh.durationIndex, 0);
    EXPECT_EQ(control<QComboBox>(form, "ComboBox10")->currentIndex(), -1);
    EXPECT_EQ(fresh.country, QString());
    // Once the buyer pays, the shipping list also starts with no entry, and the method reads
    // empty.
    control<QRadioButton>(form, "RadioButton2")->click();
    EXPECT_EQ(control<QComboBox>(form, "versicherung")->currentIndex(), -1);
    EXPECT_EQ(form.draft().shippingMethod, QString());
    ListingDraft checked = form.draft();
    ListingValues values;
    // A full check of the fresh draft names the missing country but no missing duration, since
    // index 0 counts as chosen.
    const QString findings = ListingCheck(form.editor()).check(checked, ListingCheck::Mode::Full, values).text();
    EXPECT_TRUE(findings.contains(QStringLiteral("Bitte wählen Sie ihr Land aus!"))) << findings.toStdString();
    EXPECT_FALSE(findings.contains(QStringLiteral("Sie haben keine Laufzeitbestimmt!"))) << findings.toStdString();
}

// The price beside each extra and picture is the auction house's, with its money symbol.
TEST_F(TForm8Test, ExtrasAndPicturesShowTheHousePrices)
{
    // Extras 1 to 3 put a space before the symbol, the pictures and the later entries do not; a
    // price of 0 shows "(kostenlos)" and trailing zeros go, so "0,50" shows as "(0,5 €)" and "12"
    // as "(12CHF)".
    const struct {
        const char *money;
        const char *prices; // ids 1 to 7
        std::array<const char *, 7> shown;
    } cases[] = {
        {"€",
            "(1,'Fett','0,50'),(2,'Highlight','0,75'),(3,'Top','1,50'),(4,'Bild2','0,15'),(5,'Bild3','0,15'),"
            "(6,'Galerie','0,25'),(7,'Startseite','9,95')",
            {"(0,5 €)", "(0,75 €)", "(1,5 €)", "(0,15€)", "(0,15€)", "(0,25€)", "(9,95€)"}},
        {"CHF",
            "(1,'Fett','0'),(2,'Highlight','1'),(3,'Top','2,2'),(4,'Bild2','0'),(5,'Bild3','0,3'),"
            "(6,'Galerie','0,1'),(7,'Startseite','12')",
            {"(kostenlos)", "(1 CHF)", "(2,2 CHF)", "(kostenlos)", "(0,3CHF)", "(0,1CHF)", "(12CHF)"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.money);
        setHouse(QStringLiteral("MoneySymbol"), QString::fromUtf8(c.money));
        // Emptying the table first lets the second case insert the same ids again.
        Statement::run(*db, QStringLiteral("DELETE FROM zusatz_preis"));
        // The SELECT over VALUES turns the literal tuples into rows, column1 to column3 giving id,
        // name and price, with house 11 added to each.
        Statement::run(*db,
            QStringLiteral("INSERT INTO zusatz_preis (id, bez, preis, aukid) SELECT column1, column2, "
                           "column3, 11 FROM (VALUES %1)")
                .arg(QString::fromLatin1(c.prices)));
        // A new editor per case, opened after the settings change, reads the new prices.
        TForm8 &form = openEditor();
        // The expected text is taken at extra - 1, which lines up only while Bold is 1 and the
        // values up to FrontPage run on without gaps.
        for (int extra = OptionPriceLabels::Bold; extra <= OptionPriceLabels::FrontPage; ++extra)
            EXPECT_EQ(form.optionPriceLabel(extra)->text(), QString::fromUtf8(c.shown[static_cast<size_t>(extra - 1)]))
                << extra;
        // SecondPicture resolves to Label39, one of the picture price labels hidden in the typ 1
        // test.
        EXPECT_EQ(form.optionPriceLabel(OptionPriceLabels::SecondPicture)->objectName(), QStringLiteral("Label39"));
        // Label19 and Label20 show the bare symbol.
        EXPECT_EQ(control<QLabel>(form, "Label19")->text(), QString::fromUtf8(c.money));
        EXPECT_EQ(control<QLabel>(form, "Label20")->text(), QString::fromUtf8(c.money));
    }
}

// The "-- Bitte wählen" entry is a prompt, not a method: while it is current the draft reads an
// empty method.
TEST_F(TForm8Test, NoChosenShippingMethodIsAnEmptyTextNotThePrompt)
{
    TForm8 &form = openEditor();
    EXPECT_EQ(control<QComboBox>(form, "ComboBox12")->currentText(), QStringLiteral("-- Bitte wählen"));
    EXPECT_EQ(form.draft().shippingMethod, QString());
    ListingDraft shown = form.draft();
    shown.buyerPays = true;
    // Brieftaube matches no entry, so showing it leaves the prompt current and the method still
    // reads empty.
    shown.shippingMethod = QStringLiteral("Brieftaube");
    form.showDraft(shown);
    EXPECT_EQ(form.draft().shippingMethod, QString()) << "no entry of the list has that text";
    EXPECT_EQ(control<QComboBox>(form, "ComboBox12")->currentText(), QStringLiteral("-- Bitte wählen"));
}

TEST_F(TForm8Test, ExtendedShippingShowsTheGridWhenCostsAreGiven)
{
    // Extended shipping 1 and 0 are run in turn, each with a fresh editor opened after the
    // setting.
    for (const int extra : {1, 0}) {
        setHouse(QStringLiteral("versandangabe_extra"), extra);
        TForm8 &form = openEditor();
        form.PageControl1->setCurrentWidget(form.TabSheet3);
        control<QRadioButton>(form, "RadioButton2")->click();
        // RadioButton4 marks the costs as given and shows versandkosten; only extended shipping
        // adds Label64 and the four edits, and RadioButton3 hides the frame again.
        control<QRadioButton>(form, "RadioButton4")->click();
        EXPECT_TRUE(control<QFrame>(form, "versandkosten")->isVisible());
        EXPECT_EQ(control<QLabel>(form, "Label64")->isVisible(), extra == 1);
        for (QLineEdit *edit : controls<QLineEdit>(form, {"Edit12", "Edit14", "Edit13", "Edit15"}))
            EXPECT_EQ(edit->isVisible(), extra == 1) << edit->objectName().toStdString();
        control<QRadioButton>(form, "RadioButton3")->click();
        EXPECT_FALSE(control<QFrame>(form, "versandkosten")->isVisible());
    }
}

// The check of the extended shipping details hides the insurance list; in the shipping-
// information mode that list holds the method, and choosing who pays shows it again.
TEST_F(TForm8Test, TheCheckOfExtendedShippingHidesTheInsuranceList)
{
    // Each case: shipping mode, extended shipping, whether costs are given, and whether the check
    // must hide the insurance list.
    const struct {
        int mode;
        int extended;
        bool costsGiven;
        bool hidden;
    } cases[] = {{1, 1, true, true}, {4, 1, true, true}, {1, 0, true, false}, {4, 0, true, false}, {4, 1, false, false},
        {0, 1, true, true}};
    // Examples: mode 1 never shows the list, so it stays hidden either way; mode 0 shows it and
    // the check with extended shipping and given costs hides it; mode 4 without extended shipping
    // keeps it.
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message()
            << "mode " << c.mode << ", extended " << c.extended << ", costs given " << c.costsGiven);
        setHouse(QStringLiteral("versandangabe"), c.mode);
        setHouse(QStringLiteral("versandangabe_extra"), c.extended);
        TForm8 &form = openEditor();
        ListingDraft shown = form.draft();
        shown.buyerPays = true;
        shown.costsGiven = c.costsGiven;
        form.showDraft(shown);
        // Hidden afterwards means hidden by the check or already hidden before it.
        const bool listedBefore = !control<QComboBox>(form, "versicherung")->isHidden();
        form.CheckListing(ListingCheck::Mode::Full, false);
        EXPECT_EQ(control<QComboBox>(form, "versicherung")->isHidden(), c.hidden || !listedBefore);
        // In mode 4 the list holds the method, so a click on RadioButton2 must bring it back.
        if (c.mode == 4 && c.hidden) {
            control<QRadioButton>(form, "RadioButton2")->click();
            EXPECT_FALSE(control<QComboBox>(form, "versicherung")->isHidden());
        }
    }
}

// Selecting rows 0 and 2 joins their names with a bare comma. Restoring "Nachnahme, Barzahlung",
// with a space after the comma, selects rows 1 and 2 and clears row 0, as the names run
// Überweisung, Nachnahme, Barzahlung.
TEST_F(TForm8Test, TwoPaymentMethodsAreJoinedAndRestored)
{
    TForm8 &form = openEditor();
    control<QListWidget>(form, "ListBox7")->item(0)->setSelected(true);
    control<QListWidget>(form, "ListBox7")->item(2)->setSelected(true);
    const QStringList names = form.editor().paymentMethods();
    EXPECT_EQ(PaymentChoice::join(names, form.draft().paymentPositions), QStringLiteral("Überweisung,Barzahlung"));
    ListingDraft restored = form.draft();
    restored.paymentPositions = PaymentChoice::restore(names, QStringLiteral("Nachnahme, Barzahlung"));
    form.showDraft(restored);
    EXPECT_FALSE(control<QListWidget>(form, "ListBox7")->item(0)->isSelected());
    EXPECT_TRUE(control<QListWidget>(form, "ListBox7")->item(1)->isSelected());
    EXPECT_TRUE(control<QListWidget>(form, "ListBox7")->item(2)->isSelected());
}

// Slots fill in order, so slot 2 before slot 1 only raises a message. With no last folder known,
// the dialog starts in the seller's picture folder, not in dir, where the picture was written.
TEST_F(TForm8Test, PictureSlotsFillInOrderThroughTheDialog)
{
    TForm8 &form = openEditor();
    const QString first = writeJpeg(QStringLiteral("eins.jpg"), 640, 480);
    const QString second = writeJpeg(QStringLiteral("zwei.jpg"), 640, 480);
    // Each expected message or dialog answer is queued before the click that raises it.
    prompts.expectMessage(QStringLiteral("Bitte wähle ersteinmal das 1. Bild aus"));
    form.TabSheet3->ImageClick(2);
    prompts.expectOpenFile(first);
    loginContext().LastPictureFolder.clear();
    form.TabSheet3->ImageClick(1);
    EXPECT_EQ(prompts.lastStartDir(), PresentationPage::sellersPictureFolder()) << "never the program's own folder";
    EXPECT_NE(prompts.lastStartDir(), dir.path());
    // Taking the picture hides Label36, fills Image1 and remembers the picture's folder as
    // LastPictureFolder.
    EXPECT_EQ(form.draft().pictures[0], first);
    EXPECT_TRUE(control<QLabel>(form, "Label36")->isHidden());
    EXPECT_FALSE(control<QLabel>(form, "Image1")->pixmap().isNull());
    EXPECT_EQ(loginContext().LastPictureFolder, dir.path());
    prompts.expectMessage(QStringLiteral("Bitte wähle ersteinmal das 1. bzw 2. Bild aus"));
    form.TabSheet3->ImageClick(3);
    prompts.expectOpenFile(second);
    // The second dialog starts in that remembered folder.
    form.TabSheet3->ImageClick(2);
    EXPECT_EQ(prompts.lastStartDir(), dir.path()) << "the folder of the last picture";
    prompts.expectMessage(QStringLiteral("Bitte lösche ersteinmal das 2. bzw 3. Bild!"));
    // Button2 empties the first slot only once the later ones are empty; Button3 empties the
    // second, after which Button2 succeeds and Label36 returns.
    control<QPushButton>(form, "Button2")->click();
    EXPECT_EQ(form.draft().pictures[0], first);
    control<QPushButton>(form, "Button3")->click();
    control<QPushButton>(form, "Button2")->click();
    EXPECT_EQ(form.draft().pictures[0], QString());
    EXPECT_FALSE(control<QLabel>(form, "Label36")->isHidden());
}

TEST_F(TForm8Test, ACancelledDialogAndANonPictureLeaveTheSlotEmpty)
{
    TForm8 &form = openEditor();
    // An empty answer is a cancelled dialog: no message and no picture.
    prompts.expectOpenFile(QString());
    form.TabSheet3->ImageClick(1);
    // A file named .jpg whose bytes are text is refused with a message naming the file.
    dir.writeFile(QStringLiteral("kaputt.jpg"), "kein Bild");
    prompts.expectOpenFile(dir.file(QStringLiteral("kaputt.jpg")));
    prompts.expectMessage(QStringLiteral("Das Bild ") + dir.file(QStringLiteral("kaputt.jpg"))
        + QStringLiteral(" kann nicht übernommen werden: *"));
    form.TabSheet3->ImageClick(1);
    EXPECT_EQ(form.draft().pictures[0], QString());
}

// The sample is a 600 by 800 picture in quadrants, red at the upright top left, written with
// orientation 6.
TEST_F(TForm8Test, APhonePortraitIsShownUprightAndTurnedByTheButtons)
{
    TForm8 &form = openEditor();
    const QString portrait = dir.file(QStringLiteral("hochkant.jpg"));
    ASSERT_TRUE(PictureSamples::writeFile(portrait, PictureSamples::orientedQuadrants(6, 600, 800)));
    PictureSlotView &view = *form.TabSheet3->slotView(1);
    // The turn buttons stay disabled until the slot holds a picture.
    EXPECT_FALSE(view.leftButton()->isEnabled());
    prompts.expectOpenFile(portrait);
    form.TabSheet3->ImageClick(1);
    const auto shown = [&form] { return control<QLabel>(form, "Image1")->pixmap().toImage(); };
    const auto shownSize = [&shown] { return shown().deviceIndependentSize().toSize(); };
    // Shown upright at 135 pixels high, the 3:4 picture is 135 × 600 / 800 = 101 wide; turned once
    // it lies 4:3, so 135 × 800 / 600 = 180.
    EXPECT_EQ(shownSize(), QSize(101, 135));
    EXPECT_EQ(QColor(shown().pixel(5, 5)).red() > 180, true) << "red top left, upright";
    EXPECT_TRUE(view.rightButton()->isEnabled());
    view.rightButton()->click();
    // Turns are counted per slot in quarters: one right gives 1, then two left give 1 - 2 = -1,
    // kept as 3.
    EXPECT_EQ(form.editor().pictures().turns(1), 1);
    EXPECT_EQ(shownSize(), QSize(180, 135));
    EXPECT_EQ(QColor(shown().pixel(shown().width() - 5, 5)).red() > 180, true) << "red top right, turned right";
    view.leftButton()->click();
    view.leftButton()->click();
    EXPECT_EQ(form.editor().pictures().turns(1), 3);
    EXPECT_EQ(QColor(shown().pixel(5, shown().height() - 5)).red() > 180, true) << "red bottom left, turned left";
    // Image1s also gets a pixmap.
    EXPECT_FALSE(control<QLabel>(form, "Image1s")->pixmap().isNull());
}

TEST_F(TForm8Test, PicturesAreTakenByContentAndDamagedOnesRefusedByName)
{
    TForm8 &form = openEditor();
    // The format is read from the bytes, so a PNG named .jpg is taken, while a JPEG cut to its
    // first half is refused with its name in the message.
    const QString png = dir.file(QStringLiteral("eigentlich-png.jpg"));
    ASSERT_TRUE(QImage(QSize(300, 200), QImage::Format_RGB32).save(png, "PNG"));
    form.TabSheet3->takePicture(1, png);
    EXPECT_EQ(form.draft().pictures[0], png);
    const QString cut = dir.file(QStringLiteral("abgeschnitten.jpg"));
    const QByteArray whole = PictureSamples::orientedQuadrants(1, 640, 480);
    ASSERT_TRUE(PictureSamples::writeFile(cut, whole.left(whole.size() / 2)));
    prompts.expectMessage(QStringLiteral("Das Bild ") + cut + QStringLiteral(" kann nicht übernommen werden: *"));
    form.TabSheet3->takePicture(2, cut);
    EXPECT_EQ(form.draft().pictures[1], QString());
}

// Drags a file over a picture box and drops it there; true when the box took the drag.
bool dropFile(QWidget *box, const QString &path)
{
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // The flag is cleared before sending so that only an accept by the box's own drag handler
    // counts.
    enter.setAccepted(false);
    QApplication::sendEvent(box, &enter);
    // A refused drag sends no drop; a taken drag returns true even if the drop then refuses the
    // file.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &drop);
    return true;
}

TEST_F(TForm8Test, ADroppedJpegIsTakenLikeAChosenOne)
{
    TForm8 &form = openEditor();
    const QString path = writeJpeg(QStringLiteral("gezogen.jpg"), 320, 240);
    prompts.expectMessage(QStringLiteral("Bitte wähle ersteinmal das 1. bzw 2. Bild aus"));
    // The drop on Bild3 is taken as a drag but refused by the order rule, so slot 3 stays empty;
    // Bild1 takes the same file, and a text file is refused already at the drag.
    EXPECT_TRUE(dropFile(control<QGroupBox>(form, "Bild3"), path));
    EXPECT_EQ(form.draft().pictures[2], QString());
    EXPECT_TRUE(dropFile(control<QGroupBox>(form, "Bild1"), path));
    EXPECT_EQ(form.draft().pictures[0], path);
    EXPECT_TRUE(control<QLabel>(form, "Label36")->isHidden());
    dir.writeFile(QStringLiteral("notiz.txt"), "Text");
    EXPECT_FALSE(dropFile(control<QGroupBox>(form, "Bild2"), dir.file(QStringLiteral("notiz.txt"))));
    EXPECT_EQ(form.draft().pictures[1], QString());
}

TEST_F(TForm8Test, AFailedTakeOverOfTheHousesDataSaysSoInItsOwnWords)
{
    // Dropping zahlungsmethoden makes the take-over of the house data fail: both messages come in
    // this order, the editor still opens, and verify checks that every queued prompt was used.
    Statement::run(*db, QStringLiteral("DROP TABLE zahlungsmethoden"));
    prompts.expectMessage(QStringLiteral("Fehler bei der Datenübernahme!"));
    prompts.expectMessage(QStringLiteral("Die Auktionsdaten wurden icht komplett geladen!"));
    TForm8 &form = openEditor();
    EXPECT_TRUE(form.isVisible());
    prompts.verify();
}

TEST_F(TForm8Test, ARealMessageBoxClosesAndTheEditorStays)
{
    // The real prompter shows a modal QMessageBox, so ImageClick returns only once that box is
    // closed.
    WidgetPrompter real;
    setPrompter(&real);
    TForm8 &form = openEditor();
    bool closed = false;
    // The timer fires inside the box's own event loop every 20 ms, accepts any open message box
    // and records whether its text was the order message.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&closed] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            closed = box->text() == QStringLiteral("Bitte wähle ersteinmal das 1. Bild aus");
            box->accept();
        }
    });
    closer.start(20);
    form.TabSheet3->ImageClick(2);
    closer.stop();
    // The scripted prompter is put back so the fixture goes on checking with it.
    setPrompter(&prompts);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(form.isVisible());
    // The editor stays open and the second slot empty.
    EXPECT_EQ(form.draft().pictures[1], QString());
}

} // namespace
