// The listing editor on 20,000 categories: filling the first cascade level, filling a
// level under a wide parent and a search for a three-letter text, each against the bare
// indexed query of the same rows in the same run; and the time from "Neuer Artikel" until
// the editor is shown with all its lists filled, against the bare queries of those lists.
// Then "Auktions-Check" (AuctionCheckBench.cpp).
//   editor_bench [benchmark flags]

#include "core/AccountSession.h"
#include "core/LoginContext.h"
#include "listing/CategoryCascade.h"
#include "listing/CategorySearch.h"
#include "store/Database.h"
#include "store/MasterDataLists.h"
#include "store/Statement.h"
#include "store/Transaction.h"
#include "ui/editor/TForm8.h"

#include "bench/editor/AuctionCheckBench.h"
#include "bench/support/FastestTimeReporter.h"

#include <QApplication>
#include <QComboBox>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// Every master-data row inserted below carries this aukid, and every query, cascade, search and
// session in this file filters on it, so rows only count when both sides agree on it.
constexpr int House = 11;
// Categories get the ids 1 to this count, each one inserted row, so the search index and the
// search floor both see 20,000 names.
constexpr int CategoryCount = 20000;
// Categories 21 to WideChildren + 20 are children of category 1.
constexpr int WideChildren = 1000;
// Each benchmark is registered this many times under the same name; the summary reports only the
// fastest of those runs per name.
constexpr int Rounds = 5;
// Matched as a substring: the bare search wraps it as "%123%", so names such as "Kategorie Nr.
// 1123 für Sammler" or "Nr. 12300" count as hits too.
const QString SearchText = QStringLiteral("123");

// Created on the first call and removed when the program ends; it holds the database of this file
// and, below it, the auction-check folder.
QTemporaryDir &workDir()
{
    static QTemporaryDir dir;
    return dir;
}

// The temporary folder with a trailing slash, the form handed to Database,
// AccountSession::ProgramDir and loginContext here.
QString programDir()
{
    return workDir().path() + QLatin1Char('/');
}

// Points at the database opened in main from before registration until just before main returns;
// bareQuery and every benchmark read through it, and BareEditorLists swaps it briefly.
Database *benchDatabase = nullptr;

// Shapes the tree: 1 to 20 are top level (parent "0"), 21 to 1020 all hang under category 1, and
// the rest go under i / 20, e.g. 1021 under 51 and 20000 under 1000, so those parents get at most
// 20 children each.
QString parentOf(int i)
{
    if (i <= 20)
        return QStringLiteral("0");
    if (i <= WideChildren + 20)
        return QStringLiteral("1");
    return QString::number(i / 20);
}

// All inserts run in one transaction and one commit; besides the categories it adds durations of 1
// to 10 days to two tables and ten payment methods.
void fillMasterData(Database &db)
{
    Transaction transaction(db);
    // Prepared once and rebound for each of the 20,000 rows instead of being prepared per row.
    Statement insert(db, QStringLiteral("INSERT INTO categories (cat_id, cat_name, parent_id, aukid) "
                                        "VALUES (:id, :name, :parent, :house)"));
    for (int i = 1; i <= CategoryCount; ++i) {
        insert.bind(QStringLiteral(":id"), QString::number(i))
            .bind(QStringLiteral(":name"), QStringLiteral("Kategorie Nr. %1 für Sammler").arg(i))
            .bind(QStringLiteral(":parent"), parentOf(i))
            .bind(QStringLiteral(":house"), House)
            .exec();
    }
    for (int days = 1; days <= 10; ++days) {
        // Both duration tables get the same ten rows, one per day count.
        for (const char *table : {"einstelldauer", "shop_einstelldauer"}) {
            Statement::run(db, QStringLiteral("INSERT INTO %1 (tage, bez, aukid) VALUES (:t, :b, :h)").arg(QLatin1String(table)),
                           {{QStringLiteral(":t"), days}, {QStringLiteral(":b"), QStringLiteral("%1 Tage").arg(days)},
                            {QStringLiteral(":h"), House}});
        }
    }
    for (int i = 1; i <= 10; ++i) {
        Statement::run(db, QStringLiteral("INSERT INTO zahlungsmethoden (id, bez, aukid) VALUES (:i, :b, :h)"),
                       {{QStringLiteral(":i"), i}, {QStringLiteral(":b"), QStringLiteral("Zahlart %1").arg(i)},
                        {QStringLiteral(":h"), House}});
    }
    transaction.commit();
}

// The bare query: prepare, bind, run and read every row's columns.
int bareQuery(const QString &sql, const QVariantList &values, int columns)
{
    // Runs on whatever benchDatabase points at, so callers must have set it.
    QSqlQuery query(benchDatabase->connection());
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    query.exec();
    int rows = 0;
    while (query.next()) {
        for (int c = 0; c < columns; ++c)
            benchmark::DoNotOptimize(query.value(c).toString());
        ++rows;
    }
    // The row count goes into the "rows" counter, so a floor and its counterpart can be checked
    // for listing the same number of rows.
    return rows;
}

// Shared by the cascade floors and BareEditorLists; the parent id is bound as text ("0", "1"), the
// same form parentOf stores.
const QString ChildrenSql = QStringLiteral(
    "SELECT cat_id, cat_name FROM categories WHERE parent_id=? AND aukid=? ORDER BY cat_name ASC");

// The cascade is built outside the timed loop; each iteration refills level 0, whose 20 top-level
// entries end in the counter.
void CascadeFirstLevel(benchmark::State &state)
{
    CategoryCascade cascade(*benchDatabase, House);
    for (auto _ : state)
        cascade.fillFirstLevel();
    state.counters["rows"] = static_cast<double>(cascade.level(0).entries.size());
}

// Same rows as the cascade's first level: the 20 categories whose parent is "0".
void BareFirstLevel(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state)
        rows = bareQuery(ChildrenSql, {QStringLiteral("0"), House}, 2);
    state.counters["rows"] = rows;
}

// Found by id because the cascade decides the order of its entries; -1 when category 1 is not in
// level 0.
int indexOfCategoryOne(const CategoryCascade &cascade)
{
    const auto &entries = cascade.level(0).entries;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].id == QLatin1String("1"))
            return static_cast<int>(i);
    }
    return -1;
}

// Level 0 is filled once, untimed; each iteration picks category 1, so level 1 is refilled with
// its 1,000 children (ids 21 to 1020).
void CascadeWideLevel(benchmark::State &state)
{
    CategoryCascade cascade(*benchDatabase, House);
    cascade.fillFirstLevel();
    const int wide = indexOfCategoryOne(cascade);
    for (auto _ : state)
        cascade.pick(0, wide);
    state.counters["rows"] = static_cast<double>(cascade.level(1).entries.size());
}

// Parent "1" gives the 1,000 rows of the wide level.
void BareWideLevel(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state)
        rows = bareQuery(ChildrenSql, {QStringLiteral("1"), House}, 2);
    state.counters["rows"] = rows;
}

// Loaded with all categories on the first call and kept, so Search times only find; SearchLoad
// measures the loading on its own.
CategorySearch &loadedSearch()
{
    static CategorySearch search = [] {
        CategorySearch loaded;
        loaded.load(Categories(*benchDatabase, Categories::Table::Categories, House).all());
        return loaded;
    }();
    return search;
}

// A fresh index per iteration, each reading all 20,000 categories.
void SearchLoad(benchmark::State &state)
{
    for (auto _ : state) {
        CategorySearch search;
        search.load(Categories(*benchDatabase, Categories::Table::Categories, House).all());
    }
}

void Search(benchmark::State &state)
{
    CategorySearch &search = loadedSearch();
    size_t hits = 0;
    for (auto _ : state)
        hits = search.find(SearchText).size();
    state.counters["rows"] = static_cast<double>(hits);
}

// Reads three columns, including parent_id, to return as much per hit as the search.
void BareSearch(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state)
        rows = bareQuery(QStringLiteral("SELECT cat_id, cat_name, parent_id FROM categories WHERE aukid=? AND cat_name "
                                        "LIKE ? ORDER BY cat_name"),
                         {House, QStringLiteral("%") + SearchText + QStringLiteral("%")}, 3);
    state.counters["rows"] = rows;
}

// House data comes from the filled database; ProgramDir is the same temporary folder.
AccountSession benchSession()
{
    AccountSession session;
    session.house = *MasterDataLists(*benchDatabase, House).auctionHouse();
    session.usern = QStringLiteral("bench");
    session.uid = QStringLiteral("1");
    session.ProgramDir = programDir();
    return session;
}

// Times construction, show and one pass of events, then reads ComboBox2's count as the "lists
// filled" point; closing is paused so it is not counted.
void OpenEditor(benchmark::State &state)
{
    const AccountSession session = benchSession();
    for (auto _ : state) {
        TForm8 editor(session);
        editor.NewListing = true;
        editor.setWindowState(Qt::WindowNoState);
        editor.show();
        // Runs the events queued so far, so anything show posts is inside the timed part.
        QApplication::processEvents();
        benchmark::DoNotOptimize(editor.findChild<QComboBox *>(QStringLiteral("ComboBox2"))->count());
        state.PauseTiming();
        editor.close();
        state.ResumeTiming();
    }
}

// What the editor's lists need at the least: a connection and each list's query.
void BareEditorLists(benchmark::State &state)
{
    for (auto _ : state) {
        // A new connection per iteration, so opening the database counts toward the floor as it
        // does for the editor.
        Database db(programDir());
        db.open();
        // bareQuery reads benchDatabase, so it is pointed at this connection and restored
        // afterwards for the other benchmarks.
        Database *saved = benchDatabase;
        benchDatabase = &db;
        bareQuery(ChildrenSql, {QStringLiteral("0"), House}, 2);
        bareQuery(QStringLiteral("SELECT tage, bez FROM einstelldauer WHERE aukid=?"), {House}, 2);
        bareQuery(QStringLiteral("SELECT bez FROM zahlungsmethoden WHERE aukid=?"), {House}, 1);
        bareQuery(QStringLiteral("SELECT plz, ort FROM user WHERE uid=? AND aukid=?"), {QStringLiteral("1"), House}, 2);
        benchDatabase = saved;
    }
}

// Ratio is ours over floor, e.g. 3.0 ms against 1.5 ms prints 2.00; a floor of 0 prints 0 instead
// of dividing.
void printPair(const FastestTimeReporter &reporter, const char *title, const char *ours, const char *bare)
{
    const double a = reporter.fastest(ours);
    const double b = reporter.fastest(bare);
    std::printf("%-34s %8.3f ms   floor %8.3f ms   ratio %5.2f\n", title, a, b, b > 0 ? a / b : 0.0);
}

// The offscreen platform says this for every editor window; it tells nothing about the run.
QtMessageHandler defaultMessages = nullptr;

// Drops only messages containing "propagateSizeHints" and hands every other one to the handler
// that was installed before.
void withoutSizeHintNotes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!message.contains(QLatin1String("propagateSizeHints")))
        defaultMessages(type, context, message);
}

} // namespace

int main(int argc, char **argv)
{
    // Windows go to the offscreen platform unless the caller chose one, so the editor can be shown
    // without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The description views share their graphics contexts with the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // Installed right after the application exists, before any editor window is created.
    defaultMessages = qInstallMessageHandler(withoutSizeHintNotes);
    // Code reading the login context then finds the same folder as the bench database.
    loginContext().ProgramDir = programDir();
    // Lives until main ends; it is filled once before any benchmark is registered or run.
    Database db(programDir());
    benchDatabase = &db;
    db.open();
    fillMasterData(db);
    for (int round = 0; round < Rounds; ++round) {
        benchmark::RegisterBenchmark("CascadeFirstLevel", CascadeFirstLevel)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BareFirstLevel", BareFirstLevel)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("CascadeWideLevel", CascadeWideLevel)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BareWideLevel", BareWideLevel)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("Search", Search)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BareSearch", BareSearch)->Unit(benchmark::kMillisecond);
        // Editor opening is fixed at 5 iterations per round rather than left to the library.
        benchmark::RegisterBenchmark("OpenEditor", OpenEditor)->Unit(benchmark::kMillisecond)->Iterations(5);
        benchmark::RegisterBenchmark("BareEditorLists", BareEditorLists)->Unit(benchmark::kMillisecond)->Iterations(5);
    }
    // Registered once, with 3 iterations, since loading happens once per editor.
    benchmark::RegisterBenchmark("SearchLoad", SearchLoad)->Unit(benchmark::kMillisecond)->Iterations(3);
    // The auction check gets its own folder below the same temporary directory.
    AuctionCheckBench::registerRounds(workDir().path());
    // Parses and removes the benchmark flags from the command line; must follow registration.
    benchmark::Initialize(&argc, argv);
    // Prints the usual table and keeps the fastest time per name for the summaries below.
    FastestTimeReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\nListing editor on %d categories (%d under one parent); fastest of %d rounds\n", CategoryCount,
                WideChildren, Rounds);
    printPair(reporter, "First cascade level:", "CascadeFirstLevel", "BareFirstLevel");
    printPair(reporter, "Level under the wide parent:", "CascadeWideLevel", "BareWideLevel");
    printPair(reporter, "Search \"123\" (in memory):", "Search", "BareSearch");
    printPair(reporter, "Neuer Artikel until shown:", "OpenEditor", "BareEditorLists");
    std::printf("%-34s %8.3f ms   (once per editor, on the first search)\n", "Reading the search index:",
                reporter.fastest("SearchLoad"));
    std::printf("Goal: each cascade step and the search within 2 times the floor and under 16 ms.\n");
    AuctionCheckBench::printSummary(reporter);
    // Cleared before db is destroyed at the end of main.
    benchDatabase = nullptr;
    return 0;
}
