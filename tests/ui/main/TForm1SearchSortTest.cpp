/*
 * Tests searching, sorting, paged multi-selection and deletion in the list panels of the main
 * window, driven by real mouse and key events. Searching and sorting are checked against the whole
 * stored list, not just the page of rows shown. Selections made with Ctrl and Shift must survive
 * paging, and deleting them asks a single question. Two small helpers read the titles of the shown
 * rows and click a row at its centre.
 */
#include "store/ListKinds.h"
#include "store/Statement.h"
#include "tests/ui/main/MainWindowFixture.h"
#include "ui/main/ListPanel.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

using SearchSort = MainWindowFixture;

QStringList titlesShown(QTreeWidget *list)
{
    QStringList titles;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        titles << list->topLevelItem(i)->text(0);
    return titles;
}

// A click on a row as the seller makes it, with Ctrl or Shift held or not.
void clickRow(QTreeWidget *list, int index, Qt::KeyboardModifiers modifiers)
{
    // The click goes to the centre of the row's visible rectangle, so the row must be on the
    // current page.
    const QRect rect = list->visualItemRect(list->topLevelItem(index));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, rect.center());
}

} // namespace

TEST_F(SearchSort, SearchAndSortCoverAllHundredThousandRowsOfAList)
{
    data->addListings(userID, ListKinds::Unsold, 100000);
    openWindow();
    // Item 1 of the side bar shows the unsold list, as in the case table further down.
    form->ItemClick(1);
    ListPanel *unsold = form->panel(ListKinds::Unsold);
    EXPECT_EQ(unsold->matchLabel()->text(), QStringLiteral("100.000 Artikel"));

    // Every 16th sample is a coffee grinder; typing without umlaut finds them on all pages.
    QTest::keyClicks(unsold->searchField(), QStringLiteral("KAFFEEMUHLE"));
    // 100,000 / 16 gives 6,250 matches. The page label's second figure is the match count divided
    // by the 200 rows of a page, rounded down: 6,250 / 200 gives 31, and 100,000 / 200 below gives
    // 500.
    EXPECT_EQ(unsold->matchLabel()->text(), QStringLiteral("6.250 von 100.000"));
    EXPECT_EQ(unsold->pageLabel()->text(), QStringLiteral("0/31"));
    EXPECT_EQ(rowCount(ListKinds::Unsold), 200);
    for (const QString &title : titlesShown(form->listView(ListKinds::Unsold)))
        EXPECT_TRUE(title.startsWith(QStringLiteral("Kaffeemühle"))) << title.toStdString();

    // Sorting by start price, then reversed: the first row is the dearest of the whole search.
    QHeaderView *header = form->listView(ListKinds::Unsold)->header();
    const auto clickHeader = [header](int column) {
        // The click lands 5 pixels into the section at mid-height, so it hits that column's
        // header.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    };
    // The first click sorts ascending and the second reverses it.
    clickHeader(3);
    clickHeader(3);
    EXPECT_EQ(form->listQuery(ListKinds::Unsold).sortColumn, 3);
    EXPECT_TRUE(form->listQuery(ListKinds::Unsold).descending);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    // The expected value comes straight from the database, so the sort must cover all matching
    // rows, not just the page.
    const double dearest = Statement::scalar(
        *db, QStringLiteral("SELECT MAX(startpreis) FROM auktionen WHERE artliste=2 AND titel LIKE 'Kaffeem%'"))
                               .toDouble();
    EXPECT_EQ(row(ListKinds::Unsold, 0)->text(3),
        QString::number(dearest, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')) + QStringLiteral(" EUR"));

    // Escape clears the search; the order stays.
    QTest::keyClick(unsold->searchField(), Qt::Key_Escape);
    EXPECT_TRUE(unsold->searchField()->text().isEmpty());
    EXPECT_EQ(unsold->matchLabel()->text(), QStringLiteral("100.000 Artikel"));
    EXPECT_EQ(unsold->pageLabel()->text(), QStringLiteral("0/500"));
    EXPECT_EQ(form->listQuery(ListKinds::Unsold).sortColumn, 3);
}

TEST_F(SearchSort, RowsSelectedWithCtrlAndShiftOnSeveralPagesAreDeletedAfterOneQuestion)
{
    data->addListings(userID, ListKinds::TransferList, 450);
    openWindow();
    form->ItemClick(3);
    QTreeWidget *list = form->listView(ListKinds::TransferList);
    ListPanel *transfer = form->panel(ListKinds::TransferList);

    clickRow(list, 0, Qt::NoModifier);
    // The Shift click extends the selection from row 0 through row 3, four rows. The Ctrl click on
    // row 10 then makes five.
    clickRow(list, 3, Qt::ShiftModifier); // rows 0 to 3
    clickRow(list, 10, Qt::ControlModifier);
    // Row 1 lies inside the Shift range, so after the deletion its title must be gone.
    const QString keptOnFirstPage = list->topLevelItem(1)->text(0);
    transfer->forwardButton()->click();
    // Two pages forward is the third page, rows 400 to 449, where the Ctrl click adds a sixth row.
    transfer->forwardButton()->click();
    clickRow(list, 5, Qt::ControlModifier);
    EXPECT_EQ(transfer->selectedListingIds().size(), 6);

    // Back on the first page its selection shows again.
    transfer->backButton()->click();
    transfer->backButton()->click();
    EXPECT_EQ(list->selectedItems().size(), 5);

    prompts.expectQuestion(QStringLiteral("6 Artikel löschen?"), true)
        .expectMessage(QStringLiteral("6 Artikel wurden gelöscht."));
    form->Artikelloeschen1->trigger();
    prompts.verify();
    // 450 minus the 6 selected rows across both pages.
    EXPECT_EQ(listingCount(ListKinds::TransferList), 444);
    EXPECT_FALSE(titlesShown(list).contains(keptOnFirstPage));
    EXPECT_TRUE(transfer->selectedListingIds().isEmpty());

    // A plain click starts a new selection on this page only.
    clickRow(list, 0, Qt::NoModifier);
    clickRow(list, 2, Qt::ControlModifier);
    transfer->forwardButton()->click();
    // The plain click on the next page drops the selection made on the page before, leaving one
    // row.
    clickRow(list, 1, Qt::NoModifier);
    EXPECT_EQ(transfer->selectedListingIds().size(), 1);
}

TEST_F(SearchSort, ManyRowsAnsweredNoStayAndRunningOnesCannotBeDeleted)
{
    for (const char *title : {"Eins", "Zwei", "Drei"}) {
        addListing(ListKinds::Unsold, QLatin1String(title));
        SampleData::Listing running;
        running.listKind = ListKinds::Running;
        running.titel = QLatin1String(title);
        // Ending two days ahead keeps these listings running.
        running.ende = SampleData::storedTime(QDateTime::currentDateTime().addDays(2));
        addListing(running);
    }
    openWindow();
    const struct {
        int item;
        int listKind;
        bool question;
    } cases[] = {{1, ListKinds::Unsold, true}, {0, ListKinds::Running, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.listKind);
        form->ItemClick(c.item);
        QTreeWidget *list = form->listView(c.listKind);
        clickRow(list, 0, Qt::NoModifier);
        clickRow(list, 2, Qt::ShiftModifier);
        if (c.question)
            prompts.expectQuestion(QStringLiteral("3 Artikel löschen?"), false);
        else
            prompts.expectMessage(QStringLiteral("Momentan können laufende Auktionen nicht gelöscht werden!"));
        form->Artikelloeschen1->trigger();
        prompts.verify();
        EXPECT_EQ(listingCount(c.listKind), 3);
    }
}
