/*
 * Tests the account overview page of the main window against listings whose end dates are set
 * relative to today. The fixture's helpers add categories and listings, open the page, and read
 * back its chart data. Each test opens the page from the side bar or from the Bearbeiten menu,
 * then checks the figure labels, the charts and the period combo box. Other tests cover the reload
 * after a list refresh, the CSV export, the PNG save, bar tooltips and an account with nothing
 * sold.
 */
#include "core/LoginContext.h"
#include "store/ListKinds.h"
#include "tests/ui/main/MainWindowFixture.h"
#include "ui/main/OverviewPage.h"
#include "ui/widgets/TExBar.h"
#include "ui/widgets/TExGroup.h"
#include "ui/widgets/TExMenuItem.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolTip>

namespace {

// The overview is opened on a seller's downloaded lists, with ends relative to today.
class Overview : public MainWindowFixture {
protected:
    // Each listing ends at 12:00 on the day daysFromToday away, so negative values lie in the
    // past. A positive bid also records two bids and zero records none, which the running-bids
    // figure counts.
    void addEnding(int listKind, int daysFromToday, double bid, double fixedPrice = 0.0, int category = 0)
    {
        SampleData::Listing l;
        l.listKind = listKind;
        l.titel = QStringLiteral("Artikel");
        l.ende = QDate::currentDate().addDays(daysFromToday).toString(QStringLiteral("yyyy-MM-dd"))
            + QStringLiteral(" 12:00:00");
        l.gebotspreis = bid;
        l.gebote = bid > 0 ? 2 : 0;
        l.sofortkaufpreis = fixedPrice;
        l.kategorie = category;
        addListing(l);
    }

    void addCategory(const QString &id, const QString &name) { data->addCategory(11, id, name); }

    // Revenue is 1200.50 from the bid plus 34.00 from the fixed price of the second sale, giving
    // 1234.50 over two sales. One unsold listing makes the sell-through rate 2/3 = 66.7 % and the
    // average 617.25. The two running listings end today and tomorrow, and only the first has
    // bids: 2 bids, highest bids 15.00.
    void addSales()
    {
        addCategory(QStringLiteral("5"), QStringLiteral("Armbanduhren"));
        addCategory(QStringLiteral("6"), QStringLiteral("Kaffeemühlen"));
        addEnding(ListKinds::Sold, -1, 1200.5, 0.0, 5);
        addEnding(ListKinds::Sold, -2, 0.0, 34.0, 6);
        addEnding(ListKinds::Unsold, -1, 0.0, 50.0, 6);
        addEnding(ListKinds::Running, 0, 15.0);
        addEnding(ListKinds::Running, 1, 0.0, 99.0);
    }

    // Clicks the side bar's "Übersicht" entry as the mouse does.
    void clickSideBarEntry()
    {
        TExGroup *lists = form->sideBar()->Group(0);
        // The loop does not stop at the first match, so every item captioned "Übersicht" in the
        // first group is clicked.
        for (int i = 0; i < lists->ItemCount(); ++i) {
            if (lists->Item(i)->Caption() == QStringLiteral("Übersicht"))
                form->sideBar()->ClickItem(lists->Item(i));
        }
    }

    OverviewPage &page() { return *form->overviewPage(); }

    QBarSet *firstBarSet(OverviewPage::Chart chart)
    {
        // Returns null when the chart's first series is missing or is not a bar series, and also
        // when that series has no bar set.
        auto *series = qobject_cast<QAbstractBarSeries *>(page().chartView(chart)->chart()->series().value(0));
        return series ? series->barSets().value(0) : nullptr;
    }

    QStringList categoryNames()
    {
        // The category names sit on the vertical axis. An empty list comes back when the chart has
        // no vertical axis or that axis is not a category axis.
        const QList<QAbstractAxis *> axes
            = page().chartView(OverviewPage::Chart::Categories)->chart()->axes(Qt::Vertical);
        auto *names = axes.isEmpty() ? nullptr : qobject_cast<QBarCategoryAxis *>(axes.first());
        return names ? names->categories() : QStringList();
    }
};

TEST_F(Overview, TheSideBarEntryShowsTheAccountsFiguresInPlaceOfTheLists)
{
    addSales();
    openWindow();
    clickSideBarEntry();
    ASSERT_FALSE(page().isHidden());
    // -1 means no list is visible while the overview replaces them.
    EXPECT_EQ(form->visibleListKind(), -1);
    EXPECT_EQ(page().ComboBox1->currentText(), QStringLiteral("Letzte 12 Monate"));
    EXPECT_EQ(page().RevenueLabel->text(), QStringLiteral("1.234,50 EUR"));
    EXPECT_EQ(page().SoldLabel->text(), QStringLiteral("2"));
    EXPECT_EQ(page().UnsoldLabel->text(), QStringLiteral("1"));
    EXPECT_EQ(page().RateLabel->text(), QStringLiteral("66,7 %"));
    EXPECT_EQ(page().AverageLabel->text(), QStringLiteral("617,25 EUR"));
    EXPECT_TRUE(page().RunningLabel->text().startsWith(QStringLiteral("2 laufend: heute endend 1, morgen 1")))
        << page().RunningLabel->text().toStdString();
    EXPECT_TRUE(page().RunningLabel->text().endsWith(QStringLiteral("2 Gebote, Höchstgebote zusammen 15,00 EUR")));
    EXPECT_TRUE(page().EmptyLabel->isHidden());
    // The names run from the smaller revenue (34.00) to the larger (1200.50).
    EXPECT_EQ(categoryNames(), QStringList({QStringLiteral("Kaffeemühlen"), QStringLiteral("Armbanduhren")}));
    QBarSet *months = firstBarSet(OverviewPage::Chart::MonthlyRevenue);
    ASSERT_NE(months, nullptr);
    EXPECT_EQ(months->count(), 12);

    // A list again hides the overview.
    form->ItemClick(ListKinds::Running);
    EXPECT_TRUE(page().isHidden());
    EXPECT_EQ(form->visibleListKind(), ListKinds::Running);
}

TEST_F(Overview, TheMenuItemOpensItAndItFollowsThePeriodAndReloads)
{
    addSales();
    // A sale 200 days back falls inside the default twelve months and adds 100.00, giving 1334.50.
    addEnding(ListKinds::Sold, -200, 100.0, 0.0, 6);
    openWindow();
    ASSERT_NE(form->Uebersicht1, nullptr);
    EXPECT_EQ(form->Uebersicht1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_U));
    auto *menu = qobject_cast<QMenu *>(form->Uebersicht1->parent());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), QStringLiteral("&Bearbeiten"));
    form->Uebersicht1->trigger();
    ASSERT_FALSE(page().isHidden());
    EXPECT_EQ(page().RevenueLabel->text(), QStringLiteral("1.334,50 EUR"));

    // Index 0 is a period that leaves out the 200-day-old sale and is charted as 4 weekly bars.
    // Index 3 again includes that sale.
    page().ComboBox1->setCurrentIndex(0);
    EXPECT_EQ(page().RevenueLabel->text(), QStringLiteral("1.234,50 EUR"));
    EXPECT_EQ(firstBarSet(OverviewPage::Chart::WeeklyRevenue)->count(), 4);
    page().ComboBox1->setCurrentIndex(3);
    EXPECT_EQ(page().RevenueLabel->text(), QStringLiteral("1.334,50 EUR"));
    // Kaffeemühlen now totals 134.00, still below Armbanduhren, so Armbanduhren stays last.
    EXPECT_EQ(categoryNames().last(), QStringLiteral("Armbanduhren"));

    // A reload of the lists (after a transfer run, say) refreshes the figures shown.
    addEnding(ListKinds::Sold, -3, 1000.0);
    form->LoadLists(true);
    EXPECT_EQ(page().RevenueLabel->text(), QStringLiteral("2.334,50 EUR"));
    EXPECT_EQ(page().SoldLabel->text(), QStringLiteral("4"));
}

TEST_F(Overview, TheFiguresBehindTheChartsAreExportedAsTheListsAre)
{
    addSales();
    openWindow();
    form->Uebersicht1->trigger();
    // The chooser returns a path without an extension, and the export adds ".csv" to it.
    const QString chosen = dir.file(QStringLiteral("zahlen"));
    page().setExportPathChooser([&chosen](QWidget *) { return chosen; });
    page().Button2->click();
    QFile file(chosen + QStringLiteral(".csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file starts with a UTF-8 byte order mark, which is stripped before the CRLF lines are
    // split.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), QStringLiteral("Diagramm;Balken;Umsatz;Verkauft;Nicht verkauft;Durchschnittspreis"));
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^Umsatz pro Monat;"))).size(), 12);
    // In the export, unlike on the axis, Armbanduhren comes first. The unsold column is left empty
    // for category rows.
    EXPECT_EQ(lines.filter(QStringLiteral("Kategorien;")),
        QStringList({QStringLiteral("Kategorien;Armbanduhren;1200,50;1;;1200,50"),
            QStringLiteral("Kategorien;Kaffeemühlen;34,00;1;;34,00")}));
    // Summed over the 12 monthly rows, the counts equal the overall figures, so each sale in the
    // period lands in exactly one month.
    int sold = 0;
    int unsold = 0;
    for (const QString &line : lines.filter(QRegularExpression(QStringLiteral("^Umsatz pro Monat;")))) {
        sold += line.section(QLatin1Char(';'), 3, 3).toInt();
        unsold += line.section(QLatin1Char(';'), 4, 4).toInt();
    }
    EXPECT_EQ(sold, 2);
    EXPECT_EQ(unsold, 1);

    // The directory "fehlt" does not exist, so writing there must fail and be reported as an
    // error.
    const QString unwritable = dir.file(QStringLiteral("fehlt/zahlen.csv"));
    page().setExportPathChooser([&unwritable](QWidget *) { return unwritable; });
    prompts.expectError(QStringLiteral("Die Datei ") + unwritable + QStringLiteral(" kann nicht geschrieben werden*"));
    page().Button2->click();
}

TEST_F(Overview, HoveringABarShowsItsFigures)
{
    addSales();
    openWindow();
    form->Uebersicht1->trigger();
    QBarSet *categories = firstBarSet(OverviewPage::Chart::Categories);
    ASSERT_NE(categories, nullptr);
    ASSERT_EQ(categories->count(), 2);
    const QString expected = QStringLiteral("Armbanduhren: 1.200,50 EUR aus 1 Verkauf, Durchschnitt 1.200,50 EUR");
    // Bar 1 of the category chart is Armbanduhren, matching the axis order above.
    EXPECT_EQ(page().barText(OverviewPage::Chart::Categories, 1), expected);
    emit categories->hovered(true, 1);
    EXPECT_EQ(QToolTip::text(), expected);
    emit categories->hovered(false, 1);

    // Index 11 is the last of the twelve monthly bars, and the sell-through chart is read the same
    // way.
    const QString thisMonth = page().barText(OverviewPage::Chart::MonthlyRevenue, 11);
    EXPECT_TRUE(thisMonth.contains(QStringLiteral(" EUR aus "))) << thisMonth.toStdString();
    const QString sellThrough = page().barText(OverviewPage::Chart::SellThrough, 11);
    EXPECT_TRUE(sellThrough.contains(QStringLiteral("Verkaufsquote "))) << sellThrough.toStdString();
    EXPECT_TRUE(page().barText(OverviewPage::Chart::WeeklyRevenue, 0).startsWith(QStringLiteral("KW ")));
    // An index past the two category bars yields an empty text.
    EXPECT_EQ(page().barText(OverviewPage::Chart::Categories, 5), QString());
}

TEST_F(Overview, AnAccountWithoutSalesSaysSo)
{
    // The only listing is unsold, so revenue is 0 and the rate is 0 of 1.
    addEnding(ListKinds::Unsold, -1, 0.0, 20.0);
    openWindow();
    form->Uebersicht1->trigger();
    EXPECT_FALSE(page().EmptyLabel->isHidden());
    EXPECT_TRUE(page().EmptyLabel->text().contains(QStringLiteral("keine verkauften Artikel")));
    EXPECT_EQ(page().RevenueLabel->text(), QStringLiteral("0,00 EUR"));
    EXPECT_EQ(page().RateLabel->text(), QStringLiteral("0,0 %"));
    EXPECT_TRUE(categoryNames().isEmpty());
}

TEST_F(Overview, SaveAsPictureWritesThePageAsPng)
{
    addSales();
    openWindow();
    form->Uebersicht1->trigger();
    const QString chosen = dir.file(QStringLiteral("umsatz"));
    page().setSavePathChooser([&chosen](QWidget *) { return chosen; });
    page().Button1->click();
    const QImage saved(chosen + QStringLiteral(".png"));
    ASSERT_FALSE(saved.isNull());
    // The picture is the page's own grab, so both sizes must match.
    EXPECT_EQ(saved.size(), page().grab().size());

    // Cancelling the dialog writes nothing; an unwritable place is reported.
    page().setSavePathChooser([](QWidget *) { return QString(); });
    // An empty path counts as a cancel. No prompt is expected, so the click must neither write nor
    // report anything.
    page().Button1->click();
    page().setSavePathChooser([this](QWidget *) { return dir.file(QStringLiteral("fehlt/bild.png")); });
    prompts.expectError(
        QStringLiteral("Das Bild konnte nicht gespeichert werden:\n") + dir.file(QStringLiteral("fehlt/bild.png")));
    // The error message shows the path exactly as chosen, since it already ends in ".png".
    page().Button1->click();
}

} // namespace
