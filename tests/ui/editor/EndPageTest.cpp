// The page "Ende" of the editor window: the check when it is chosen, the findings box, the
// summary with its fees and the rendered description.

#include "tests/ui/editor/EditorFixture.h"

#include "core/LoginContext.h"
#include "core/Prompter.h"
#include "store/Statement.h"
#include "ui/editor/description/DescriptionEditor.h"
#include "ui/editor/description/EditingView.h"
#include "ui/widgets/WidgetPrompter.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>

namespace {

// Adds two listing-fee bands and one extra price for house 11 on top of the fixture's data.
class EndPageTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // The fees are stored as text with decimal commas: 0,01 to 9,99 costs 0,10 and 10 to 49,99
        // costs 0,25. A start price of 12.5 falls in the second band, which gives "+ 0,25 EUR".
        Statement::run(*db,
            QStringLiteral("INSERT INTO einstellgebuehr (id, min_val, max_val, fee, aukid) "
                           "VALUES (1, '0,01', '9,99', '0,10', 11), (2, '10', '49,99', '0,25', 11)"));
        Statement::run(
            *db, QStringLiteral("INSERT INTO zusatz_preis (id, bez, preis, aukid) VALUES (1, 'Fett', '0,40', 11)"));
    }

    // setCurrentIndex() alone does not emit activated(), which Qt sends only for a user's choice.
    // Emitting it runs the handlers that a real click would run.
    static void pick(QComboBox *list, int index)
    {
        list->setCurrentIndex(index);
        emit list->activated(index);
    }

    QString labelText(const char *name) { return editor->findChild<QLabel *>(QString::fromLatin1(name))->text(); }

    // Fills a listing that passes the check. The start price "12.5" is written with a dot and is
    // shown as "12,5EUR".
    void fillListing(TForm8 &form)
    {
        ListingDraft draft = form.draft();
        draft.title = QStringLiteral("Biedermeier-Kommode");
        draft.description = QStringLiteral("<p>Gut <b>erhalten</b></p>");
        draft.startPrice = QStringLiteral("12.5");
        draft.durationIndex = 0;
        draft.conditionIndex = 1;
        draft.paymentPositions = {0, 2};
        form.showDraft(draft);
        // The levels are picked from the top down. With the fixture's tree, this ends on category
        // 101, which the summary and the stored row both expect.
        pick(control<QComboBox>(form, "ComboBox2"), 0);
        pick(control<QComboBox>(form, "ComboBox3"), 1);
        pick(control<QComboBox>(form, "ComboBox4"), 1);
    }
};

// An empty title and a start price of 0 produce all four findings in one message, each ending in
// "\r\n". Choosing the "Ende" page is then refused.
TEST_F(EndPageTest, EmptyListingShowsItsFindingsInOneBoxAndStaysOnAllgemein)
{
    TForm8 &form = openEditor();
    control<QLineEdit>(form, "Edit1")->clear();
    control<QLineEdit>(form, "Edit4")->setText(QStringLiteral("0"));
    // The expected message is set before the page change, because the check runs during
    // setCurrentWidget().
    prompts.expectMessage(QStringLiteral("Bitte wählen Sie eine Kategorie aus!\r\n"
                                         "Eine Zahlungsmethode ist pflicht!\r\n"
                                         "Sie benötigen einen Titel für die Auktion!\r\n"
                                         "Der Startpreis muss min 0,01 EUR betragen!\r\n"));
    form.PageControl1->setCurrentWidget(form.TabSheet5);
    EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheet7);
    EXPECT_FALSE(control<QPushButton>(form, "Button1")->isVisible());
}

TEST_F(EndPageTest, TextTypedOnTheDescriptionPageTheCheckBroughtToTheFrontIsKept)
{
    TForm8 &form = openEditor();
    fillListing(form);
    ListingDraft draft = form.draft();
    // With the description empty, the check brings the description page forward with its live
    // browser view.
    draft.description.clear();
    form.showDraft(draft);
    prompts.expectMessage(QStringLiteral("Die Artikelbeschreibung fehlt!\r\n"));
    form.PageControl1->setCurrentWidget(form.TabSheet5);
    ASSERT_EQ(form.PageControl1->currentWidget(), form.TabSheet1);
    EXPECT_EQ(control<DescriptionEditor>(form, "Description")->DescriptionState(), DescriptionEditor::ViewIsLive);

    bool typed = false;
    // Replaces the body inside the browser, as typing would. runJavaScript() is asynchronous, so
    // the callback only sets a flag.
    control<DescriptionEditor>(form, "Description")
        ->WebBrowser2->page()
        ->runJavaScript(QStringLiteral("document.body.innerHTML = '<p>Neu geschrieben</p>'; true"),
            QWebEngineScript::ApplicationWorld, [&typed](const QVariant &) { typed = true; });
    // qWaitFor() processes events until the script has run, for at most 20 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&typed] { return typed; }, 20000));
    // Leaving for the general page must take the text from the live view into the description.
    form.PageControl1->setCurrentWidget(form.TabSheet7);
    EXPECT_TRUE(control<DescriptionEditor>(form, "Description")
                    ->description()
                    .contains(QStringLiteral("<p>Neu geschrieben</p>")))
        << control<DescriptionEditor>(form, "Description")->description().toStdString();
    prompts.verify();
}

TEST_F(EndPageTest, ANewListingWhoseDescriptionWasNeverOpenedKeepsTheDesignText)
{
    TForm8 &form = openEditor();
    const QString designText = form.draft().description;
    // A new listing starts with this bare design text. The check accepts it as a description and
    // leaves it unchanged.
    EXPECT_EQ(designText, QStringLiteral("<HTML>\n</HTML>"));
    fillListing(form);
    ListingDraft draft = form.draft();
    draft.description = designText;
    form.showDraft(draft);
    form.PageControl1->setCurrentWidget(form.TabSheet5);
    EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheet5);
    EXPECT_TRUE(control<QPushButton>(form, "Button1")->isVisible());
    EXPECT_EQ(form.values().description, designText);
    prompts.verify();
}

TEST_F(EndPageTest, CheckedListingShowsSummaryFeesAndTheSaveButton)
{
    TForm8 &form = openEditor();
    fillListing(form);
    form.PageControl1->setCurrentWidget(form.TabSheet5);
    EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheet5);
    EXPECT_TRUE(control<QPushButton>(form, "Button1")->isVisible());
    // Label3 shows the chosen category 101, Label45 shows "N/A" with no buy-now price, and Label33
    // joins the two chosen payments with "\r\n".
    EXPECT_EQ(control<QLabel>(form, "Label3")->text(), QStringLiteral("101"));
    EXPECT_EQ(labelText("Label22"), QStringLiteral("Biedermeier-Kommode"));
    EXPECT_EQ(labelText("Label44"), QStringLiteral("12,5EUR"));
    EXPECT_EQ(labelText("Label45"), QStringLiteral("N/A"));
    EXPECT_EQ(labelText("Label47"), QStringLiteral("3 Tage"));
    EXPECT_EQ(labelText("Label33"), QStringLiteral("Überweisung\r\nBarzahlung"));
    EXPECT_EQ(labelText("Label49"), QStringLiteral("+ 0,25 EUR"));
    // The total equals the single fee band, because "Fett" is not chosen in fillListing().
    EXPECT_EQ(labelText("Label52"), QStringLiteral("Gesammt: 0,25 EUR"));
    EXPECT_TRUE(form.findChild<QLabel *>(QStringLiteral("Label52"))->isVisible());

    form.PageControl1->setCurrentWidget(form.TabSheet7);
    // The save button is shown only while the "Ende" page is current.
    EXPECT_FALSE(control<QPushButton>(form, "Button1")->isVisible());
}

TEST_F(EndPageTest, SaveButtonStoresIntoTheChosenListAndCloses)
{
    TForm8 &form = openEditor();
    fillListing(form);
    // Index 0 of ComboBox11 is the list that is stored as artliste 3.
    control<QComboBox>(form, "ComboBox11")->setCurrentIndex(0);
    form.PageControl1->setCurrentWidget(form.TabSheet5);
    ASSERT_TRUE(control<QPushButton>(form, "Button1")->isVisible());
    control<QPushButton>(form, "Button1")->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.savedListKind(), 3);
    Statement query(
        *db, QStringLiteral("SELECT titel, artliste, status, aukID, kategorie FROM auktionen WHERE id=:id"));
    query.bind(QStringLiteral(":id"), form.ListingId).exec();
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.text(QStringLiteral("titel")), QStringLiteral("Biedermeier-Kommode"));
    EXPECT_EQ(query.integer(QStringLiteral("artliste")), 3);
    EXPECT_EQ(query.integer(QStringLiteral("status")), 0);
    // aukID is compared as the text "11".
    EXPECT_EQ(query.text(QStringLiteral("aukID")), QStringLiteral("11"));
    EXPECT_EQ(query.integer(QStringLiteral("kategorie")), 101);
}

TEST_F(EndPageTest, Typ1ShowsNoFeeLabels)
{
    // With the house's typ set to 1, none of the four fee labels is shown.
    setHouse(QStringLiteral("typ"), 1);
    TForm8 &form = openEditor();
    fillListing(form);
    form.PageControl1->setCurrentWidget(form.TabSheet5);
    EXPECT_TRUE(control<QPushButton>(form, "Button1")->isVisible());
    for (const char *fee : {"Label49", "Label50", "Label51", "Label52"})
        EXPECT_FALSE(form.findChild<QLabel *>(QString::fromLatin1(fee))->isVisible()) << fee;
}

TEST_F(EndPageTest, FixedPriceCopiesItsPriceIntoTheStartPrice)
{
    TForm8 &form = openEditor();
    fillListing(form);
    control<QRadioButton>(form, "Auktionstyp_Festpreis")->setChecked(true);
    control<QLineEdit>(form, "sofortkauf")->setText(QStringLiteral("30,00"));
    form.PageControl1->setCurrentWidget(form.TabSheet5);
    // For a fixed price, the buy-now price is copied into the start price field before the check.
    // Label45 then shows it as "30 EUR".
    EXPECT_EQ(control<QLineEdit>(form, "Edit4")->text(), QStringLiteral("30,00"));
    EXPECT_EQ(labelText("Label45"), QStringLiteral("30 EUR"));
}

TEST_F(EndPageTest, ARealFindingsBoxClosesAndTheEditorStays)
{
    WidgetPrompter real;
    // The real prompter opens a modal box, so setCurrentWidget() blocks until the box is closed.
    setPrompter(&real);
    TForm8 &form = openEditor();
    control<DescriptionEditor>(form, "Description")->Beschreibung->clear();
    bool closed = false;
    QTimer closer;
    // Every 20 ms the timer looks for the modal box. It notes whether the box lists the missing
    // category, then accepts it so the check can go on.
    QObject::connect(&closer, &QTimer::timeout, [&closed] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            closed = box->text().contains(QStringLiteral("Bitte wählen Sie eine Kategorie aus!"));
            box->accept();
        }
    });
    closer.start(20);
    form.PageControl1->setCurrentWidget(form.TabSheet5);
    closer.stop();
    // The scripted prompter is put back so that TearDown verifies against it.
    setPrompter(&prompts);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(form.isVisible());
    // The last finding is the missing description.
    EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheet1);
}

// What a seller does to a prepared listing: save it, open it again, save it unchanged.
TEST_F(EndPageTest, ASavedListingOpenedAndSavedAgainStoresTheSameRow)
{
    // Reads every column of the stored row into a map. An unknown id gives an empty map.
    const auto storedRow = [this](int id) {
        QSqlQuery query(db->connection());
        query.prepare(QStringLiteral("SELECT * FROM auktionen WHERE id=?"));
        query.addBindValue(id);
        QVariantMap row;
        if (query.exec() && query.next()) {
            for (int i = 0; i < query.record().count(); ++i)
                row.insert(query.record().fieldName(i), query.value(i));
        }
        return row;
    };
    TForm8 &form = openEditor();
    fillListing(form);
    ListingDraft draft = form.draft();
    draft.buyerPays = true;
    draft.costsGiven = true;
    draft.shippingMethod = QStringLiteral("HERMES");
    // The shipping cost uses a decimal comma. The row stores "HERMES" and a carrier of 1.
    draft.shippingCost = QStringLiteral("4,9");
    draft.international = true;
    form.showDraft(draft);
    control<QComboBox>(form, "ComboBox11")->setCurrentIndex(0);
    form.PageControl1->setCurrentWidget(form.TabSheet5);
    form.Button1Click();
    const int id = form.ListingId;
    const QVariantMap first = storedRow(id);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(first.value(QStringLiteral("versandtrager")).toInt(), 1);
    EXPECT_EQ(first.value(QStringLiteral("versandoption")).toString(), QStringLiteral("HERMES"));

    // A fresh editor loads the saved row, as opening a prepared listing does. Label53 is shown for
    // it.
    editor = std::make_unique<TForm8>(session());
    editor->LoadListing(id, ListingLoad::Source::Saved, true);
    EXPECT_FALSE(control<QLabel>(*editor, "Label53")->isHidden())
        << "the warning that a new category replaces the stored one";
    // The target list is chosen again, because the loaded editor starts without that choice.
    control<QComboBox>(*editor, "ComboBox11")->setCurrentIndex(0);
    editor->show();
    editor->PageControl1->setCurrentWidget(editor->TabSheet5);
    editor->Button1Click();
    EXPECT_EQ(editor->ListingId, id);
    // Every column must come back the same, so a value lost or changed while loading and saving
    // again makes the maps differ.
    EXPECT_EQ(storedRow(id), first);
}

} // namespace
