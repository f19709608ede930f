/*
 * Drives the main window's list commands through MainWindowFixture: relisting unsold listings into
 * the transfer list, moving transfer listings to the article master and copying them back, bulk
 * editing through a scripted BulkEditDialog, CSV export through a stubbed save-file chooser, and
 * the Edit menu's entries per list. Each test seeds the fixture's database, opens the window,
 * picks a side-bar entry with ItemClick, selects rows in a list panel and triggers an action. It
 * then checks the auktionen table by list kind and the files in the picture folder.
 */
#include "ui/main/ListCommands.h"
#include "store/ListKinds.h"
#include "store/Statement.h"
#include "tests/support/RealBoxCloser.h"
#include "tests/ui/main/MainWindowFixture.h"
#include "ui/main/BulkEditDialog.h"
#include "ui/main/ListPanel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// dir, db, form, prompts, addListing, rowCount and openWindow all come from MainWindowFixture;
// this class only adds picture and column helpers.
class ListCommandsTest : public MainWindowFixture {
protected:
    // A listing with a picture file of its own in the picture folder.
    int withPicture(int listKind, const QString &title)
    {
        SampleData::Listing listing;
        listing.listKind = listKind;
        listing.titel = title;
        // The picture name is the lowercased title plus .jpg, so Vase gives vase.jpg. Titles that
        // differ only in case would share one file.
        listing.pic1 = title.toLower() + QStringLiteral(".jpg");
        listing.ende = QStringLiteral("2026-01-01 10:00:00");
        // The pictures folder must exist before the file below can be opened for writing.
        QDir().mkpath(dir.path() + QStringLiteral("pictures"));
        QFile file(picture(listing.pic1));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The content carries the title, so each copy can later be compared byte for byte with its
        // own original.
        file.write("Bild von " + title.toUtf8());
        // Returns the id addListing gives the new row, which the tests then pass to
        // selectListings.
        return addListing(listing);
    }

    QString picture(const QString &name) const { return dir.path() + QStringLiteral("pictures/") + name; }

    QStringList column(const QString &name, int listKind)
    {
        // The column name is spliced into the SQL text rather than bound, so only real column
        // names may be passed. ORDER BY id gives a fixed order to compare against expected lists.
        Statement query(*db, QStringLiteral("SELECT %1 FROM auktionen WHERE artliste=:l ORDER BY id").arg(name));
        query.bind(QStringLiteral(":l"), listKind).exec();
        QStringList values;
        while (query.next())
            values << query.text(name);
        return values;
    }

    // A toolbar shows a widget through the action that carries it. The button counts as shown only
    // when that action is visible, and a button not on ToolBar1 reads as hidden.
    bool toolButtonShown(QToolButton *button) const
    {
        for (QAction *action : form->ToolBar1->actions()) {
            if (form->ToolBar1->widgetForAction(action) == button)
                return action->isVisible();
        }
        return false;
    }
};

} // namespace

TEST_F(ListCommandsTest, RelistCopiesTheSelectedUnsoldWithTheirOwnPicturesAndTellsHowManyAreReady)
{
    const QList<int> ids{withPicture(ListKinds::Unsold, QStringLiteral("Vase")),
        withPicture(ListKinds::Unsold, QStringLiteral("Lampe")), withPicture(ListKinds::Unsold, QStringLiteral("Uhr")),
        withPicture(ListKinds::Unsold, QStringLiteral("Tisch"))};
    openWindow();
    ListCommands *commands = form->listCommands();
    // Before a list is chosen, the relist button is hidden. Side-bar entry 1 is the unsold list,
    // and choosing it brings the button and the list's context action.
    EXPECT_FALSE(toolButtonShown(commands->ToolButton11));
    form->ItemClick(1);
    EXPECT_TRUE(toolButtonShown(commands->ToolButton11));
    EXPECT_TRUE(form->listView(ListKinds::Unsold)->actions().contains(commands->Wiedereinstellen1));
    // Only the first three of the four listings are selected, so Tisch must not be copied.
    form->panel(ListKinds::Unsold)->selectListings(ids.mid(0, 3));

    {
        RealBoxCloser boxes;
        commands->ToolButton11->click();
        // Exactly one message box is expected for the whole relist. Its text tells how many were
        // copied and how many are ready.
        ASSERT_EQ(boxes.closedBoxes().size(), 1);
        // This account's auction house has no categories here: every copy waits for the seller.
        EXPECT_TRUE(boxes.texts().first().startsWith(
            QStringLiteral("3 Artikel wurden in die Übertragungsliste kopiert.\n0 davon sind bereit zur Übertragung.")))
            << boxes.texts().first().toStdString();
    }
    EXPECT_EQ(column(QStringLiteral("titel"), ListKinds::TransferList),
        (QStringList{QStringLiteral("Vase"), QStringLiteral("Lampe"), QStringLiteral("Uhr")}));
    // Every copy gets status 3, the status the formatter shows with the unchecked icon, which
    // agrees with none being ready.
    EXPECT_EQ(column(QStringLiteral("status"), ListKinds::TransferList), QStringList(3, QStringLiteral("3")));
    const QStringList copied = column(QStringLiteral("pic1"), ListKinds::TransferList);
    const QStringList originals = column(QStringLiteral("pic1"), ListKinds::Unsold);
    // Each copy must name a picture file of its own, different from its original's, yet with the
    // same bytes.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(copied.at(i), originals.at(i));
        QFile copy(picture(copied.at(i))), original(picture(originals.at(i)));
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), original.readAll());
    }
    // The panel's count for the transfer list must match the three rows now in the table.
    EXPECT_EQ(rowCount(ListKinds::TransferList), 3);
}

TEST_F(ListCommandsTest, TransferListingsMoveToTheArticleMasterAndComeBackAsCopies)
{
    const int vase = withPicture(ListKinds::TransferList, QStringLiteral("Vase"));
    const int lampe = withPicture(ListKinds::TransferList, QStringLiteral("Lampe"));
    withPicture(ListKinds::TransferList, QStringLiteral("Uhr"));
    openWindow();
    // Side-bar entry 3 is the transfer list and entry 4 the article master, as the Edit menu cases
    // below also show.
    form->ItemClick(3);
    form->panel(ListKinds::TransferList)->selectListings({vase, lampe});
    form->listCommands()->InArtikelstamm1->trigger();
    EXPECT_EQ(column(QStringLiteral("titel"), ListKinds::ArticleMaster),
        (QStringList{QStringLiteral("Vase"), QStringLiteral("Lampe")}));
    // Moving takes the two rows out of the transfer list, leaving only Uhr there.
    EXPECT_EQ(rowCount(ListKinds::TransferList), 1);
    EXPECT_EQ(rowCount(ListKinds::ArticleMaster), 2);

    form->ItemClick(4);
    form->panel(ListKinds::ArticleMaster)->selectListings({vase});
    // Copying back leaves both master rows in place and adds a new transfer row after Uhr.
    form->listCommands()->InUebertragungsliste1->trigger();
    EXPECT_EQ(column(QStringLiteral("titel"), ListKinds::TransferList),
        (QStringList{QStringLiteral("Uhr"), QStringLiteral("Vase")}));
    EXPECT_EQ(rowCount(ListKinds::ArticleMaster), 2);
    // last() is the copy because rows come in id order and the copy is listed after Uhr. Its
    // picture must be a new file, not vase.jpg.
    const QString copiedPicture = column(QStringLiteral("pic1"), ListKinds::TransferList).last();
    EXPECT_NE(copiedPicture, QStringLiteral("vase.jpg"));
    EXPECT_TRUE(QFile::exists(picture(copiedPicture)));
}

TEST_F(ListCommandsTest, BulkEditAppliesTheDialogsChangeToTheSelectionOrNothingOnCancel)
{
    // What the editor's check asks of the auction house and the listings.
    Statement::run(*db,
        QStringLiteral("INSERT INTO categories (cat_id, cat_name, parent_id, aukid) "
                       "VALUES ('101', 'Biedermeier', '0', 11)"));
    // The two durations for auction house 11 become the dialog's Duration entries, 7 Tage and 14
    // Tage, checked after the first run.
    for (int days : {7, 14})
        Statement::run(*db, QStringLiteral("INSERT INTO einstelldauer (tage, bez, aukid) VALUES (:t, 'Tage', 11)"),
            {{QStringLiteral(":t"), days}});
    Statement::run(*db, QStringLiteral("INSERT INTO zahlungsmethoden (id, bez, aukid) VALUES (1, 'Überweisung', 11)"));
    QList<int> ids;
    for (const char *title : {"Vase", "Lampe", "Uhr"})
        ids.append(addListing(ListKinds::TransferList, QLatin1String(title)));
    // The UPDATE has no WHERE, so all three listings get the same complete data, including start
    // price 10 and quantity left as it is.
    Statement::run(*db,
        QStringLiteral("UPDATE auktionen SET kategorie=101, beschreibung='<p>gut</p>', plz='50667', "
                       "ort='Köln', zustand=2, zahlungsmethode='Überweisung', startpreis=10, "
                       "sofortkaufpreis=0, dauer=7"));
    openWindow();
    form->ItemClick(3);
    // Only Vase and Lampe are selected; Uhr stays outside the selection as a control row.
    form->panel(ListKinds::TransferList)->selectListings(ids.mid(0, 2));
    EXPECT_TRUE(form->listView(ListKinds::TransferList)->actions().contains(form->listCommands()->MehrereBearbeiten1));

    QStringList offered;
    // The runner stands in for the modal dialog: it fills the dialog and returns whether it was
    // accepted. Returning false means cancel, so no row may change.
    form->listCommands()->setBulkEditRunner([&offered](BulkEditDialog &dialog) {
        for (int i = 0; i < dialog.Duration->count(); ++i)
            offered << dialog.Duration->itemText(i);
        // Mode index 2 with -12,5 is expected below to turn 10 into 8,75, which is 10 lowered by
        // 12,5 percent.
        dialog.StartPriceMode->setCurrentIndex(2);
        dialog.StartPriceValue->setText(QStringLiteral("-12,5"));
        dialog.QuantityChanged->setChecked(true);
        dialog.Quantity->setValue(4);
        return false;
    });
    form->listCommands()->MehrereBearbeiten1->trigger();
    EXPECT_EQ(offered, (QStringList{QStringLiteral("7 Tage"), QStringLiteral("14 Tage")}));
    // After the cancel, every anzahl is still 1.
    EXPECT_EQ(column(QStringLiteral("anzahl"), ListKinds::TransferList), QStringList(3, QStringLiteral("1")));

    form->listCommands()->setBulkEditRunner([](BulkEditDialog &dialog) {
        dialog.StartPriceMode->setCurrentIndex(2);
        dialog.StartPriceValue->setText(QStringLiteral("-12,5"));
        dialog.QuantityChanged->setChecked(true);
        dialog.Quantity->setValue(4);
        return true;
    });
    // The message counts changed listings out of selected ones: 2 of 2.
    prompts.expectMessage(QStringLiteral("2 von 2 Artikeln wurden geändert."));
    form->listCommands()->MehrereBearbeiten1->trigger();
    prompts.verify();
    EXPECT_EQ(column(QStringLiteral("anzahl"), ListKinds::TransferList),
        (QStringList{QStringLiteral("4"), QStringLiteral("4"), QStringLiteral("1")}));
    // startpreis is read back as text with a decimal comma; only the first row is checked.
    EXPECT_EQ(column(QStringLiteral("startpreis"), ListKinds::TransferList).first(), QStringLiteral("8,75"));
}

TEST_F(ListCommandsTest, TheBulkEditDialogFindsTheNewCategoryAsTheEditorDoes)
{
    BulkEditDialog::Offer offer;
    offer.listingCount = 2;
    // Stühle carries 10, the id of Möbel, as its third value, while Möbel and Bücher carry 0.
    offer.categories = {{QStringLiteral("10"), QStringLiteral("Möbel"), QStringLiteral("0")},
        {QStringLiteral("11"), QStringLiteral("Stühle"), QStringLiteral("10")},
        {QStringLiteral("20"), QStringLiteral("Bücher"), QStringLiteral("0")}};
    BulkEditDialog dialog(offer);
    dialog.show();
    // Typing stuh, without the umlaut and in lower case, must still find Stühle and nothing else.
    QTest::keyClicks(dialog.CategorySearchEdit, QStringLiteral("stuh"));
    ASSERT_FALSE(dialog.CategorySearchList->isHidden());
    ASSERT_EQ(dialog.CategorySearchList->count(), 1);
    EXPECT_TRUE(dialog.CategorySearchList->item(0)->text().contains(QStringLiteral("Stühle")));
    dialog.CategorySearchList->setCurrentRow(0);
    // The click reaches the dialog as the itemClicked signal, after the row has been made current.
    emit dialog.CategorySearchList->itemClicked(dialog.CategorySearchList->item(0));
    EXPECT_TRUE(dialog.CategoryChanged->isChecked());
    EXPECT_EQ(dialog.Category->text(), QStringLiteral("11"));
    EXPECT_TRUE(dialog.CategorySearchList->isHidden());
    // change() turns the Category text 11 into the numeric categoryId.
    EXPECT_EQ(dialog.change().categoryId, 11);
}

TEST_F(ListCommandsTest, TheBulkEditDialogRefusesAnAmountThatIsNoNumber)
{
    BulkEditDialog::Offer offer;
    offer.listingCount = 3;
    BulkEditDialog dialog(offer);
    // With mode index 1, a text that is no number must be refused on accept with an error naming
    // the field and the text. The dialog then stays rejected.
    dialog.StartPriceMode->setCurrentIndex(1);
    dialog.StartPriceValue->setText(QStringLiteral("zehn"));
    prompts.expectError(QStringLiteral("Startpreis: \"zehn\" ist kein gültiger Betrag."));
    dialog.accept();
    prompts.verify();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // A dialog built from an empty offer and left untouched reports Keep for the start price and
    // no bold or quantity change.
    const BulkEdit::Change untouched = [] {
        BulkEditDialog::Offer none;
        return BulkEditDialog(none).change();
    }();
    EXPECT_EQ(untouched.startPrice.mode, BulkEdit::Price::Mode::Keep);
    EXPECT_FALSE(untouched.bold.has_value());
    EXPECT_FALSE(untouched.quantity.has_value());
}

TEST_F(ListCommandsTest, TheCsvExportWritesTheListAsShownSearchedAndSorted)
{
    for (const char *title : {"Vase blau", "Lampe", "Vase rot"})
        addListing(ListKinds::ArticleMaster, QLatin1String(title));
    openWindow();
    form->ItemClick(4);
    EXPECT_TRUE(form->listView(ListKinds::ArticleMaster)->actions().contains(form->listCommands()->CsvExport1));
    // The search vase leaves two of the three rows. After the two clicks on column 0, the rows run
    // in descending title order, so Vase rot comes before Vase blau.
    form->panel(ListKinds::ArticleMaster)->searchField()->setText(QStringLiteral("vase"));
    form->listView(ListKinds::ArticleMaster)->header()->sectionClicked(0);
    form->listView(ListKinds::ArticleMaster)->header()->sectionClicked(0);
    const QString path = dir.file(QStringLiteral("liste.csv"));

    // A chooser that returns an empty path stands for cancel, and no file may be written.
    form->listCommands()->setSaveFileChooser([](const QString &) { return QString(); });
    form->listCommands()->CsvExport1->trigger();
    EXPECT_FALSE(QFile::exists(path));

    form->listCommands()->setSaveFileChooser([&path](const QString &suggested) {
        // The name suggested to the chooser must end in .csv.
        EXPECT_TRUE(suggested.endsWith(QStringLiteral(".csv")));
        return path;
    });
    form->listCommands()->CsvExport1->trigger();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Lines end in CRLF. With two rows found, three lines are expected, with the rows at 1 and 2
    // after a first header line.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("Vase rot;"))) << lines.at(1).toStdString();
    EXPECT_TRUE(lines.at(2).startsWith(QStringLiteral("Vase blau;"))) << lines.at(2).toStdString();
}

TEST_F(ListCommandsTest, TheEditMenuOffersTheCommandsOfTheListShown)
{
    openWindow();
    auto *edit = form->menuBar()->findChild<QMenu *>(QStringLiteral("Bearbeiten1"));
    ASSERT_NE(edit, nullptr);
    // Only visible entries whose parent is the list commands object are counted, leaving out the
    // menu's other items.
    const auto offered = [this, edit] {
        QStringList captions;
        for (QAction *action : edit->actions()) {
            if (action->isVisible() && action->parent() == form->listCommands())
                captions << action->text();
        }
        return captions;
    };
    // The side bar's entries, from its first.
    const struct {
        int entry;
        QStringList commands;
    } cases[] = {
        {0, {QStringLiteral("Als CSV exportieren ...")}},
        {1, {QStringLiteral("Wiedereinstellen"), QStringLiteral("Als CSV exportieren ...")}},
        {3,
            {QStringLiteral("Mehrere bearbeiten ..."), QStringLiteral("In Artikelstamm verschieben"),
                QStringLiteral("Als CSV exportieren ...")}},
        {4,
            {QStringLiteral("Mehrere bearbeiten ..."), QStringLiteral("In Übertragungsliste kopieren"),
                QStringLiteral("Als CSV exportieren ...")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry);
        form->ItemClick(c.entry);
        EXPECT_EQ(offered(), c.commands);
    }
    // With the overview shown, no list command is offered.
    form->Uebersicht1->trigger();
    EXPECT_EQ(offered(), QStringList());
}
