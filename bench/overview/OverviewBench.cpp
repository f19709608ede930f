// The sales overview of an account with 100,000 sold and unsold listings (and some running
// ones): the page's figures as the page computes them (the per-day sums from the database,
// then weeks, months, sell-through, running auctions and top categories), one bare GROUP BY
// of the same figures for comparison, and the page shown in the main window, painted.
#include "bench/support/FastestTimeReporter.h"
#include "core/LoginContext.h"
#include "core/ProgramInfo.h"
#include "listing/GermanFigures.h"
#include "listing/SalesOverview.h"
#include "store/Database.h"
#include "store/ListKinds.h"
#include "store/SalesDays.h"
#include "tests/support/SampleData.h"
#include "ui/main/OverviewPage.h"
#include "ui/main/TForm1.h"

#include <QAction>
#include <QApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

// fillAccount puts half of these into the sold list and half into the unsold list.
constexpr int EndedCount = 100000;
constexpr int RunningCount = 2000;
// The one house number used for the account, the categories, the login context and the
// SalesOverview.
constexpr int House = 11;

// Members are destroyed in reverse order, so form goes before db, and db goes before dir deletes
// the folder.
struct Setup {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    std::unique_ptr<TForm1> form;
    int userID = 0;
};

Setup *setup = nullptr;

void fillAccount(Setup &s)
{
    resetLoginContext();
    LoginContext &context = loginContext();
    context.ProgramDir = ProgramInfo::withTrailingSeparator(s.dir.path());
    s.db = std::make_unique<Database>(context.ProgramDir);
    s.db->open();
    SampleData data(*s.db);
    s.userID = data.addAccount(QStringLiteral("verkaeufer"), QStringLiteral("geheim"), House);
    // Adds 23 categories, numbered 100 to 122, for the house.
    for (int category = 100; category < 123; ++category)
        data.addCategory(House, QString::number(category), QStringLiteral("Kategorie Nr. %1").arg(category));
    data.addListings(s.userID, ListKinds::Sold, EndedCount / 2);
    data.addListings(s.userID, ListKinds::Unsold, EndedCount / 2);
    data.addListings(s.userID, ListKinds::Running, RunningCount);
    context.aukid = House;
    context.MoneySymbol = QStringLiteral("EUR");
    context.name = QStringLiteral("Morvelia");
}

// Builds the day sums and the overview anew on every call and asks for the twelve months up to
// today, so every timing includes the database read.
SalesOverview::Figures pageFigures()
{
    SalesDays days(*setup->db, setup->userID);
    const SalesOverview overview(days, House);
    return overview.figures(SalesOverview::Period::TwelveMonths, QDate::currentDate());
}

void PageFigures(benchmark::State &state)
{
    for (auto _ : state) {
        const SalesOverview::Figures figures = pageFigures();
        // Passing revenue to DoNotOptimize keeps the computed figures from being discarded.
        benchmark::DoNotOptimize(figures.revenue);
    }
}

// The same sums in one statement: per list, month, week and category.
void BareGroupBy(benchmark::State &state)
{
    QSqlQuery query(setup->db->connection());
    query.setForwardOnly(true);
    for (auto _ : state) {
        // Groups lists 0, 1 and 2 by month (%Y-%m), week (%Y-%W) and category. A group's revenue
        // sums the bid price where it is above zero and the fixed price otherwise.
        query.prepare(QStringLiteral(
            "SELECT artliste, strftime('%Y-%m', ende) AS monat, strftime('%Y-%W', ende) AS woche, kategorie, "
            "count(*), sum(CASE WHEN gebotspreis > 0 THEN gebotspreis ELSE sofortkaufpreis END), sum(gebote) "
            "FROM auktionen WHERE userID=:user AND artliste IN (0, 1, 2) GROUP BY artliste, monat, woche, kategorie"));
        query.bindValue(QStringLiteral(":user"), setup->userID);
        query.exec();
        double revenue = 0;
        // Reads columns 5, 4 and 0 of every row so the whole result is fetched.
        while (query.next())
            revenue += query.value(5).toDouble() + query.value(4).toInt() + query.value(0).toInt();
        query.finish();
        benchmark::DoNotOptimize(revenue);
    }
}

// From the menu item to the painted page; a list is shown in between so each round
// opens the page anew.
void PageShown(benchmark::State &state)
{
    TForm1 &form = *setup->form;
    for (auto _ : state) {
        // Opens the page through its menu action, as a user would.
        form.Uebersicht1->trigger();
        // grab renders the page into a pixmap, so the painting falls inside the timing.
        const QPixmap painted = form.overviewPage()->grab();
        benchmark::DoNotOptimize(painted.cacheKey());
        // Untimed: showing the running list and processing events moves away from the page, so the
        // next trigger opens it again.
        state.PauseTiming();
        form.ItemClick(ListKinds::Running);
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

// Prints the page's figures in German number formats. When there are no top categories, both
// category fields print "-".
void printFigures(const SalesOverview::Figures &f)
{
    const QString eur = QStringLiteral("EUR");
    std::printf("Figures of the last 12 months: revenue %s, %s sold, %s unsold, rate %s, average %s\n",
        qPrintable(GermanFigures::money(f.revenue, eur)), qPrintable(GermanFigures::count(f.sold)),
        qPrintable(GermanFigures::count(f.unsold)), qPrintable(GermanFigures::percent(f.rate())),
        qPrintable(GermanFigures::money(f.average(), eur)));
    std::printf("  %zu weeks, %zu months, top category %s with %s; %d running, %s in bids\n", f.weeks.size(),
        f.months.size(), f.topCategories.empty() ? "-" : qPrintable(f.topCategories.front().name),
        f.topCategories.empty() ? "-" : qPrintable(GermanFigures::money(f.topCategories.front().revenue, eur)),
        f.running.total, qPrintable(GermanFigures::money(f.running.bidTotal, eur)));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Setup s;
    setup = &s;
    std::printf("Filling one account with %d sold and unsold and %d running listings...\n", EndedCount, RunningCount);
    fillAccount(s);
    s.form = std::make_unique<TForm1>();
    s.form->SetUpAccount(QStringLiteral("verkaeufer"), QStringLiteral("geheim"), QString(), nullptr);
    loginContext().userID = s.userID;
    // A fixed size of 1280 x 860 gives every painted page the same area.
    s.form->resize(1280, 860);
    s.form->show();
    QApplication::processEvents();
    // Printed once, before any timing, from the same code that PageFigures times.
    printFigures(pageFigures());

    benchmark::RegisterBenchmark("PageFigures", PageFigures)->Unit(benchmark::kMillisecond)->MinTime(2.0);
    benchmark::RegisterBenchmark("BareGroupBy", BareGroupBy)->Unit(benchmark::kMillisecond)->MinTime(2.0);
    benchmark::RegisterBenchmark("PageShown", PageShown)->Unit(benchmark::kMillisecond)->MinTime(2.0);
    benchmark::Initialize(&argc, argv);
    FastestTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double figures = reporter.fastest("PageFigures");
    const double bare = reporter.fastest("BareGroupBy");
    const double shown = reporter.fastest("PageShown");
    std::printf("\nPage figures:           %8.2f ms (CPU %.2f ms)\n", figures, reporter.fastestCpu("PageFigures"));
    std::printf("Bare GROUP BY:          %8.2f ms (CPU %.2f ms)\n", bare, reporter.fastestCpu("BareGroupBy"));
    // The ratio is printed only when the bare time is above zero.
    if (bare > 0)
        std::printf("Figures / bare GROUP BY: %7.2f (goal: at most 2)\n", figures / bare);
    // On a machine that others keep busy the CPU time shows the page's own work better.
    std::printf("Page shown and painted: %8.2f ms (CPU %.2f ms; goal: at most 200 ms)\n", shown,
        reporter.fastestCpu("PageShown"));
    s.form.reset();
    return 0;
}
