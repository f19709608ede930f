/*
 * Builds the sales overview page: a header with the period chooser and the image and CSV buttons,
 * a box of key figures, a notice for no sales, and a grid of charts. load builds SalesDays from
 * the database and a SalesOverview over them, then showFigures works out m_figures for the chosen
 * period and rebuilds every label and chart from it. Each change in the combo box runs showFigures
 * again. The hover tooltips and the CSV export read the same m_figures, so they describe the
 * period on screen. Until load has run, showFigures returns at once and the labels stay empty.
 */
#include "ui/main/OverviewPage.h"

#include "core/ErrorGuard.h"
#include "core/Prompter.h"
#include "listing/GermanFigures.h"
#include "listing/ListCsvExport.h"
#include "listing/SalesFigureTable.h"
#include "store/SalesDays.h"
#include "ui/main/ShadowLabel.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// The category chart reuses the sold colour for its bars.
const QColor RevenueColour(70, 110, 160);
const QColor SoldColour(91, 140, 58);
const QColor UnsoldColour(196, 90, 74);

// The combo box lists the periods in this order, so an item's index is its position here;
// setPeriod and period convert through this array.
constexpr std::array<SalesOverview::Period, 4> Periods{SalesOverview::Period::FourWeeks,
    SalesOverview::Period::ThreeMonths, SalesOverview::Period::TwelveMonths, SalesOverview::Period::All};

// "1 Verkauf", otherwise the plural "Verkäufen", which fits after "aus" in the tooltips.
QString sales(int count)
{
    return GermanFigures::count(count) + (count == 1 ? QStringLiteral(" Verkauf") : QStringLiteral(" Verkäufen"));
}

QString dayText(const QDate &day)
{
    return day.toString(QStringLiteral("dd.MM.yyyy"));
}

// Animation is off, so charts rebuilt on each period change appear at once. The legend starts
// hidden, and sellThroughChart shows it again.
QChart *newChart(const QString &title)
{
    auto *chart = new QChart;
    chart->setTitle(title);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->hide();
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->setBackgroundRoundness(4);
    return chart;
}

// A value axis from 0 to a round figure above max, its ticks written as German numbers.
QCategoryAxis *valueAxis(double max)
{
    // Values below 4 count as 4, so rough is at least 0.8 and step at least 1, and the labels are
    // whole numbers. Example: max 1234 gives rough 246.8 and magnitude 100; step tries 100, 200
    // and 500 and stops at 500. That gives ceil(2.468) = 3 ticks, labels 0, 500, 1.000, 1.500 and
    // a range of 0 to 1500. An all-zero chart gets 0 to 4 with step 1.
    const double rough = std::max(max, 4.0) / 5.0;
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    double step = magnitude;
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        step = factor * magnitude;
        if (step >= rough)
            break;
    }
    // The small subtraction keeps an exact multiple such as 1500 / 500 from gaining an extra tick
    // through rounding error.
    const int ticks = static_cast<int>(std::ceil(std::max(max, 4.0) / step - 1e-9));
    auto *axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setTruncateLabels(false);
    axis->setStartValue(0);
    for (int tick = 0; tick <= ticks; ++tick)
        axis->append(GermanFigures::count(std::llround(tick * step)), tick * step);
    axis->setRange(0, ticks * step);
    return axis;
}

// The names of the bars under them; with too many bars for their names to be read, the
// chart's title names the first and the last instead.
QBarCategoryAxis *bucketAxis(const std::vector<SalesOverview::Bucket> &buckets, int mostNames, QChart *chart)
{
    auto *axis = new QBarCategoryAxis;
    QStringList names;
    for (const SalesOverview::Bucket &bucket : buckets)
        names.append(bucket.label);
    axis->append(names);
    axis->setTruncateLabels(false);
    QFont small = axis->labelsFont();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    axis->setLabelsFont(small);
    // With more bars than mostNames, the labels and grid lines are hidden and the range moves into
    // the title, as in "Umsatz pro Woche (€), KW 1 bis KW 20". From 9 bars up to mostNames, the
    // labels stand vertical.
    if (names.size() > mostNames) {
        axis->setLabelsVisible(false);
        axis->setGridLineVisible(false);
        chart->setTitle(chart->title() + QStringLiteral(", ") + names.first() + QStringLiteral(" bis ") + names.last());
    } else if (names.size() > 8) {
        axis->setLabelsAngle(-90);
    }
    return axis;
}

} // namespace

OverviewPage::OverviewPage(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("OverviewPanel"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    // The choosers are kept as callables that the button handlers call. These defaults ask the
    // prompter with a fixed title, file name and filter.
    m_chooseSavePath = [](QWidget *) {
        return prompter().chooseSaveFile(
            QStringLiteral("Als Bild speichern"), QStringLiteral("Uebersicht.png"), QStringLiteral("PNG-Bild (*.png)"));
    };
    m_chooseExportPath = [](QWidget *) {
        return prompter().chooseSaveFile(QStringLiteral("Zahlen exportieren"), QStringLiteral("Uebersicht.csv"),
            QStringLiteral("CSV-Datei (*.csv)"));
    };
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(buildHeader());
    column->addWidget(buildFigures());
    // Hidden until showFigures finds no sales in the period; the charts are still rebuilt beneath
    // it.
    EmptyLabel = new QLabel(SalesOverview::emptyText(), this);
    EmptyLabel->setObjectName(QStringLiteral("EmptyLabel"));
    EmptyLabel->setWordWrap(true);
    EmptyLabel->setAlignment(Qt::AlignCenter);
    EmptyLabel->setStyleSheet(QStringLiteral(
        "color: #5a5030; background: #fdf8e4; border: 1px solid #e0d5a8; border-radius: 6px; padding: 10px;"
        " font-weight: bold;"));
    EmptyLabel->hide();
    column->addWidget(EmptyLabel);
    auto *charts = new QGridLayout;
    charts->setContentsMargins(6, 0, 6, 6);
    charts->setSpacing(6);
    // Chart i goes to row i / 2 and column i % 2, so the two revenue charts share the top row.
    // Each view starts with an empty placeholder chart, which the first setChart deletes.
    for (int i = 0; i < ChartCount; ++i) {
        auto *view = new QChartView(newChart(QString()), this);
        view->setRenderHint(QPainter::Antialiasing);
        view->setMinimumSize(260, 180);
        m_views[static_cast<size_t>(i)] = view;
        charts->addWidget(view, i / 2, i % 2);
    }
    m_views[0]->setObjectName(QStringLiteral("MonthlyRevenueChart"));
    m_views[1]->setObjectName(QStringLiteral("WeeklyRevenueChart"));
    m_views[2]->setObjectName(QStringLiteral("SellThroughChart"));
    m_views[3]->setObjectName(QStringLiteral("CategoryChart"));
    // The stretch gives the charts all the spare height.
    column->addLayout(charts, 1);
}

QWidget *OverviewPage::buildHeader()
{
    auto *strip = new QFrame(this);
    strip->setObjectName(QStringLiteral("HeaderStrip"));
    strip->setStyleSheet(QStringLiteral("#HeaderStrip { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                        "stop:0 #6d8a45, stop:1 #4b6527); border-bottom: 1px solid #3a4f1d; }"));
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(8, 4, 6, 4);
    row->addWidget(
        new ShadowLabel(QStringLiteral("Meine Auktionen - Übersicht"), QColor(192, 192, 192), Qt::white, strip));
    row->addStretch(1);
    auto *periodCaption = new QLabel(QStringLiteral("&Zeitraum:"), strip);
    periodCaption->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    ComboBox1 = new QComboBox(strip);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    for (SalesOverview::Period period : Periods)
        ComboBox1->addItem(SalesOverview::periodName(period));
    // Index 2 is TwelveMonths in Periods. It is set before the signal is connected, so
    // construction does not run showFigures.
    ComboBox1->setCurrentIndex(2);
    periodCaption->setBuddy(ComboBox1);
    // Each period change rebuilds all figures and charts; before load, showFigures does nothing.
    connect(ComboBox1, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { showFigures(); });
    Button1 = new QPushButton(QStringLiteral("Als Bild speichern ..."), strip);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, [this] { runGuarded([this] { Button1Click(); }); });
    row->addWidget(periodCaption);
    row->addWidget(ComboBox1);
    row->addSpacing(12);
    row->addWidget(Button1);
    Button2 = new QPushButton(QStringLiteral("Zahlen exportieren ..."), strip);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAutoDefault(false);
    Button2->setToolTip(QStringLiteral("Die Zahlen hinter den Diagrammen als CSV-Datei"));
    connect(Button2, &QPushButton::clicked, this, [this] { runGuarded([this] { Button2Click(); }); });
    row->addWidget(Button2);
    return strip;
}

// The caption goes in row 0 and the value in row 1 of the given column. The returned value label
// is the one showKeyFigures updates.
QLabel *OverviewPage::addFigure(QGridLayout *grid, int column, const QString &caption, const char *name)
{
    auto *title = new QLabel(caption, this);
    title->setStyleSheet(QStringLiteral("color: #6b6b6b;"));
    auto *value = new QLabel(this);
    value->setObjectName(QLatin1String(name));
    value->setStyleSheet(QStringLiteral("font-size: 15pt; font-weight: bold; color: #2f3b1c;"));
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(title, 0, column);
    grid->addWidget(value, 1, column);
    return value;
}

QWidget *OverviewPage::buildFigures()
{
    auto *box = new QFrame(this);
    box->setObjectName(QStringLiteral("KeyFigures"));
    box->setStyleSheet(QStringLiteral("#KeyFigures { background: #faf7ee; border: 1px solid #e2ded2; "
                                      "border-radius: 6px; }"));
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(12, 8, 12, 8);
    grid->setHorizontalSpacing(28);
    RevenueLabel = addFigure(grid, 0, QStringLiteral("Umsatz"), "RevenueLabel");
    SoldLabel = addFigure(grid, 1, QStringLiteral("Verkauft"), "SoldLabel");
    UnsoldLabel = addFigure(grid, 2, QStringLiteral("Nicht verkauft"), "UnsoldLabel");
    RateLabel = addFigure(grid, 3, QStringLiteral("Verkaufsquote"), "RateLabel");
    AverageLabel = addFigure(grid, 4, QStringLiteral("Durchschnittspreis"), "AverageLabel");
    auto *runningTitle = new QLabel(QStringLiteral("Laufende Auktionen"), box);
    runningTitle->setStyleSheet(QStringLiteral("color: #6b6b6b;"));
    RunningLabel = new QLabel(box);
    RunningLabel->setObjectName(QStringLiteral("RunningLabel"));
    RunningLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    RunningLabel->setWordWrap(true);
    grid->addWidget(runningTitle, 0, 5);
    grid->addWidget(RunningLabel, 1, 5);
    // The running auctions column takes the remaining width, so its two-line text can wrap.
    grid->setColumnStretch(5, 1);
    auto *wrapper = new QWidget(this);
    auto *margins = new QVBoxLayout(wrapper);
    margins->setContentsMargins(6, 0, 6, 0);
    margins->addWidget(box);
    return wrapper;
}

void OverviewPage::load(Database &db, int userID, int aukid, const QString &moneySymbol, const QDate &today)
{
    // The overview is built from *m_days, so it is cleared before m_days is replaced and rebuilt
    // after, and the old overview never outlives the days it came from.
    m_overview.reset();
    m_days.emplace(db, userID);
    m_overview.emplace(*m_days, aukid);
    m_moneySymbol = moneySymbol;
    m_today = today;
    showFigures();
}

void OverviewPage::setPeriod(SalesOverview::Period period)
{
    const auto at = std::find(Periods.begin(), Periods.end(), period);
    // QComboBox signals only a real change, so choosing the period already shown does not rebuild
    // the charts.
    ComboBox1->setCurrentIndex(static_cast<int>(at - Periods.begin()));
}

SalesOverview::Period OverviewPage::period() const
{
    // The clamp maps an index of -1 (no current item) to the first period, so Periods is never
    // indexed out of range.
    return Periods[static_cast<size_t>(std::clamp(ComboBox1->currentIndex(), 0, 3))];
}

QString OverviewPage::money(double amount) const
{
    return GermanFigures::money(amount, m_moneySymbol);
}

void OverviewPage::showFigures()
{
    if (!m_overview)
        return;
    // The figures are worked out first, because every label, chart and tooltip below reads
    // m_figures.
    m_figures = m_overview->figures(period(), m_today);
    showKeyFigures();
    EmptyLabel->setVisible(!m_figures.hasSales);
    setChart(Chart::MonthlyRevenue,
        revenueChart(m_figures.months, QStringLiteral("Umsatz pro Monat"), Chart::MonthlyRevenue));
    setChart(
        Chart::WeeklyRevenue, revenueChart(m_figures.weeks, QStringLiteral("Umsatz pro Woche"), Chart::WeeklyRevenue));
    setChart(Chart::SellThrough, sellThroughChart());
    setChart(Chart::Categories, categoryChart());
}

void OverviewPage::showKeyFigures()
{
    RevenueLabel->setText(money(m_figures.revenue));
    SoldLabel->setText(GermanFigures::count(m_figures.sold));
    UnsoldLabel->setText(GermanFigures::count(m_figures.unsold));
    RateLabel->setText(GermanFigures::percent(m_figures.rate()));
    AverageLabel->setText(money(m_figures.average()));
    const SalesOverview::Running &running = m_figures.running;
    RunningLabel->setText(
        QStringLiteral("%1 laufend: heute endend %2, morgen %3, diese Woche %4\n%5 Gebote, Höchstgebote zusammen %6")
            .arg(GermanFigures::count(running.total), GermanFigures::count(running.endingToday),
                GermanFigures::count(running.endingTomorrow), GermanFigures::count(running.endingThisWeek),
                GermanFigures::count(running.bids), money(running.bidTotal)));
}

// QChartView::setChart takes the new chart and releases the old one without deleting it. So the
// old chart is deleted here, only after the view no longer shows it.
void OverviewPage::setChart(Chart which, QChart *content)
{
    QChartView *view = chartView(which);
    QChart *old = view->chart();
    view->setChart(content);
    delete old;
}

void OverviewPage::connectHover(QBarSet *set, Chart chart)
{
    // The text is built at hover time from the current m_figures; index is the bar's position
    // within its set.
    connect(set, &QBarSet::hovered, this, [this, chart](bool entered, int index) {
        if (entered)
            QToolTip::showText(QCursor::pos(), barText(chart, index), chartView(chart));
        else
            QToolTip::hideText();
    });
}

QChart *OverviewPage::revenueChart(const std::vector<SalesOverview::Bucket> &buckets, const QString &title, Chart which)
{
    QChart *chart = newChart(title + QStringLiteral(" (") + m_moneySymbol + QLatin1Char(')'));
    auto *set = new QBarSet(QStringLiteral("Umsatz"));
    set->setColor(RevenueColour);
    set->setBorderColor(RevenueColour.darker(120));
    double max = 0.0;
    for (const SalesOverview::Bucket &bucket : buckets) {
        // One bar for each bucket, in bucket order, so a bar's index matches its position in
        // buckets for barText.
        set->append(bucket.revenue);
        max = std::max(max, bucket.revenue);
    }
    connectHover(set, which);
    auto *series = new QBarSeries;
    series->setBarWidth(0.8);
    series->append(set);
    chart->addSeries(series);
    // Weekly charts hide their names above 16 bars, monthly ones above 24.
    QBarCategoryAxis *names = bucketAxis(buckets, which == Chart::WeeklyRevenue ? 16 : 24, chart);
    chart->addAxis(names, Qt::AlignBottom);
    series->attachAxis(names);
    QCategoryAxis *amounts = valueAxis(max);
    chart->addAxis(amounts, Qt::AlignLeft);
    series->attachAxis(amounts);
    return chart;
}

QChart *OverviewPage::sellThroughChart()
{
    QChart *chart = newChart(QStringLiteral("Verkauft und nicht verkauft pro Monat (Quote %1)")
                                 .arg(GermanFigures::percent(m_figures.rate())));
    auto *sold = new QBarSet(QStringLiteral("verkauft"));
    auto *unsold = new QBarSet(QStringLiteral("nicht verkauft"));
    sold->setColor(SoldColour);
    unsold->setColor(UnsoldColour);
    int max = 0;
    for (const SalesOverview::Bucket &month : m_figures.months) {
        sold->append(month.sold);
        unsold->append(month.unsold);
        // The bars are stacked, so each bar is as tall as sold plus unsold, and the axis must
        // reach the largest sum, not the largest single set.
        max = std::max(max, month.sold + month.unsold);
    }
    connectHover(sold, Chart::SellThrough);
    connectHover(unsold, Chart::SellThrough);
    auto *series = new QStackedBarSeries;
    series->setBarWidth(0.8);
    series->append(sold);
    series->append(unsold);
    chart->addSeries(series);
    QBarCategoryAxis *names = bucketAxis(m_figures.months, 24, chart);
    chart->addAxis(names, Qt::AlignBottom);
    series->attachAxis(names);
    QCategoryAxis *counts = valueAxis(max);
    chart->addAxis(counts, Qt::AlignLeft);
    series->attachAxis(counts);
    // Unlike the other charts this one has two sets, so the legend is shown to tell their colours
    // apart.
    chart->legend()->show();
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

QChart *OverviewPage::categoryChart()
{
    QChart *chart = newChart(QStringLiteral("Die 10 umsatzstärksten Kategorien (") + m_moneySymbol + QLatin1Char(')'));
    // Room for the last amount under the bars, which is centred on the right edge.
    chart->setMargins(QMargins(4, 4, 24, 4));
    auto *set = new QBarSet(QStringLiteral("Umsatz"));
    set->setColor(SoldColour);
    QStringList labels;
    double max = 0.0;
    // Horizontal bars are drawn from the bottom: the strongest category goes last.
    const std::vector<SalesOverview::Category> &top = m_figures.topCategories;
    for (auto it = top.rbegin(); it != top.rend(); ++it) {
        set->append(it->revenue);
        // Names longer than 28 characters are cut to 27 plus an ellipsis, so a 30-character name
        // is shown as 28 characters.
        labels.append(it->name.size() > 28 ? it->name.left(27) + QChar(0x2026) : it->name);
        max = std::max(max, it->revenue);
    }
    connectHover(set, Chart::Categories);
    auto *series = new QHorizontalBarSeries;
    series->setBarWidth(0.7);
    series->append(set);
    chart->addSeries(series);
    auto *names = new QBarCategoryAxis;
    names->append(labels);
    names->setTruncateLabels(false);
    chart->addAxis(names, Qt::AlignLeft);
    series->attachAxis(names);
    QCategoryAxis *amounts = valueAxis(max);
    chart->addAxis(amounts, Qt::AlignBottom);
    series->attachAxis(amounts);
    return chart;
}

QString OverviewPage::barText(Chart chart, int index) const
{
    const auto bucketAt = [index](const std::vector<SalesOverview::Bucket> &buckets) {
        // An index outside the buckets gives null, and barText then returns an empty tooltip.
        return index >= 0 && index < static_cast<int>(buckets.size()) ? &buckets[static_cast<size_t>(index)] : nullptr;
    };
    switch (chart) {
    case Chart::MonthlyRevenue:
        if (const SalesOverview::Bucket *month = bucketAt(m_figures.months))
            return month->label + QStringLiteral(": ") + money(month->revenue) + QStringLiteral(" aus ")
                + sales(month->sold);
        break;
    case Chart::WeeklyRevenue:
        if (const SalesOverview::Bucket *week = bucketAt(m_figures.weeks))
            return week->label + QStringLiteral(" (") + dayText(week->start) + QStringLiteral(" - ")
                + dayText(week->start.addDays(6)) + QStringLiteral("): ") + money(week->revenue)
                + QStringLiteral(" aus ") + sales(week->sold);
        break;
    case Chart::SellThrough:
        if (const SalesOverview::Bucket *month = bucketAt(m_figures.months))
            return month->label + QStringLiteral(": ") + GermanFigures::count(month->sold)
                + QStringLiteral(" verkauft, ") + GermanFigures::count(month->unsold)
                + QStringLiteral(" nicht verkauft, Verkaufsquote ") + GermanFigures::percent(month->rate());
        break;
    case Chart::Categories: {
        // The bars run bottom to top, the figures top to bottom.
        const int count = static_cast<int>(m_figures.topCategories.size());
        if (index >= 0 && index < count) {
            // With 10 categories, hovering bar 0, the bottom one, shows topCategories[9], the
            // weakest.
            const SalesOverview::Category &category = m_figures.topCategories[static_cast<size_t>(count - 1 - index)];
            return category.name + QStringLiteral(": ") + money(category.revenue) + QStringLiteral(" aus ")
                + sales(category.sold) + QStringLiteral(", Durchschnitt ") + money(category.average());
        }
        break;
    }
    }
    return QString();
}

bool OverviewPage::saveImage(const QString &path)
{
    // The grab renders the whole page, header and key figures included, not only the charts. It is
    // false when the PNG cannot be written.
    return grab().save(path, "PNG");
}

void OverviewPage::Button1Click()
{
    QString path = m_chooseSavePath(this);
    // An empty path means the dialog was cancelled, so nothing is saved.
    if (path.isEmpty())
        return;
    // The check ignores case, so "Bild.PNG" keeps its name while "Bild" becomes "Bild.png".
    if (!path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        path += QStringLiteral(".png");
    if (!saveImage(path))
        prompter().showError(QStringLiteral("Das Bild konnte nicht gespeichert werden:\n") + path);
}

void OverviewPage::Button2Click()
{
    QString path = m_chooseExportPath(this);
    if (path.isEmpty())
        return;
    if (!path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        path += QStringLiteral(".csv");
    // Exports the figures of the period on screen, the same m_figures the charts were drawn from.
    ListCsvExport::writeTable(path, SalesFigureTable::header(), SalesFigureTable::rows(m_figures));
}
