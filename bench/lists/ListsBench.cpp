// Loading the main window's lists for an account with 100,000 listings: a recount (which
// reads every row into the row cache and renders the current pages), a page turn (which
// renders from the cache), and, for comparison, a bare query reading the same twelve
// columns of the same rows. Then the work on many listings, each against the bare
// statements that do the same to the same rows: a search keystroke, a sort by a header
// click, relisting 1,000 unsold listings with their pictures and a price change of
// 10,000 transfer-list listings, and the CSV export of all 100,000 rows.
#include "core/LoginContext.h"
#include "core/ProcessLocale.h"
#include "core/ProgramInfo.h"
#include "listing/BulkEdit.h"
#include "listing/ListCsvExport.h"
#include "listing/Relisting.h"
#include "store/Database.h"
#include "store/ListKinds.h"
#include "store/ListQuery.h"
#include "store/Listings.h"
#include "store/MasterDataLists.h"
#include "store/PictureFolder.h"
#include "store/PreparedListing.h"
#include "store/Statement.h"
#include "store/Transaction.h"
#include "tests/support/SampleData.h"
#include "ui/main/ListPanel.h"
#include "ui/main/TForm1.h"

#include "bench/support/FastestTimeReporter.h"
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

namespace {

// fillAccount spreads these rows evenly over ListKinds::Count lists, and the printouts assume five
// lists, which makes 20,000 per list.
constexpr int ListingCount = 100000;
// RelistCount and BulkCount cap how many ids idsOf takes from the unsold list and from the
// transfer list.
constexpr int RelistCount = 1000;
constexpr int BulkCount = 10000;
// These are the twelve columns read by the bare statements. readAll and BareSelectToFile read
// Listings::FieldCount values per row, so this list must have at least that many columns.
const QString Fields = QStringLiteral("`id`,`titel`,`startpreis`,`gebotspreis`,`anzahl`,`sofortkaufpreis`,`pic1`,"
                                      "`status`,`auktionstyp`,`ende`,`gebote`,`dauer`");

// Holds everything the benchmarks share for the whole run. Members are destroyed in reverse order,
// so form goes before db, and db goes before dir deletes the temporary folder.
struct Setup {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    std::unique_ptr<TForm1> form;
    int userID = 0;
    AccountSession session;
    QList<int> unsoldIds;
    QList<int> transferIds;
};

// main sets this pointer before any benchmark is registered, because the benchmark functions reach
// the shared state only through it.
Setup *setup = nullptr;

// Resets the global login context and points its program folder at the temporary directory. It
// then creates the database there and adds one account for house 11, with ListingCount /
// ListKinds::Count listings in each list. The context fields set at the end are in place before
// prepareManyListingWork copies the context into the session.
void fillAccount(Setup &s)
{
    resetLoginContext();
    LoginContext &context = loginContext();
    context.ProgramDir = ProgramInfo::withTrailingSeparator(s.dir.path());
    s.db = std::make_unique<Database>(context.ProgramDir);
    s.db->open();
    SampleData data(*s.db);
    s.userID = data.addAccount(QStringLiteral("verkaeufer"), QStringLiteral("geheim"), 11);
    for (int kind = 0; kind < ListKinds::Count; ++kind)
        data.addListings(s.userID, kind, ListingCount / ListKinds::Count);
    context.aukid = 11;
    context.MoneySymbol = QStringLiteral("EUR");
    context.name = QStringLiteral("Morvelia");
}

// Returns up to count ids of one list, in the order listRows gives them, and fewer when the list
// is shorter. It reads through s.session, so the session must already be filled.
QList<int> idsOf(Setup &s, int listKind, int count)
{
    const FieldRows rows = Listings(*s.db, s.session).listRows(listKind);
    QList<int> ids;
    for (int row = 0; row < rows.rowCount() && ids.size() < count; ++row)
        ids.append(rows.value(row, Listings::Id).toInt());
    return ids;
}

// What the editor's check asks of the auction house and the listings, so the prepared
// listings pass it, and a picture file for every unsold listing that names one.
void prepareManyListingWork(Setup &s)
{
    Database &db = *s.db;
    // Adds category 101, which the UPDATE below assigns to every listing.
    Statement::run(db,
        QStringLiteral("INSERT INTO categories (cat_id, cat_name, parent_id, aukid) "
                       "VALUES ('101', 'Biedermeier', '0', 11)"));
    // Adds four durations (7, 14, 21 and 28 days) for house 11, each labelled like "7 Tage".
    for (int days : {7, 14, 21, 28}) {
        Statement::run(db, QStringLiteral("INSERT INTO einstelldauer (tage, bez, aukid) VALUES (:t, :b, 11)"),
            {{QStringLiteral(":t"), days}, {QStringLiteral(":b"), QStringLiteral("%1 Tage").arg(days)}});
    }
    Statement::run(db, QStringLiteral("INSERT INTO zahlungsmethoden (id, bez, aukid) VALUES (1, 'Überweisung', 11)"));
    // There is no WHERE, so every listing in the database gets the same category, description,
    // place, condition, payment and type, and any id picked later carries them.
    Statement::run(db,
        QStringLiteral("UPDATE auktionen SET kategorie=101, beschreibung='<p>Gut erhalten</p>', "
                       "plz='50667', ort='Köln', zustand=2, zahlungsmethode='Überweisung|', "
                       "auktionstyp=1, sofortkaufpreis=0"));
    // Opens a second connection to the same folder, used only to read the auction house into the
    // session.
    Database reader(loginContext().ProgramDir);
    s.session = loginContext().session();
    s.session.userID = s.userID;
    s.session.usern = QStringLiteral("verkaeufer");
    s.session.house = *MasterDataLists(reader, 11).auctionHouse();
    // This must follow the session lines above, since idsOf lists rows through the session.
    s.unsoldIds = idsOf(s, ListKinds::Unsold, RelistCount);
    s.transferIds = idsOf(s, ListKinds::TransferList, BulkCount);
    const PictureFolder folder(loginContext().ProgramDir);
    folder.ensureExists();
    // Each picture is 40 KiB of one repeated byte. One file is written for each row of list 2 that
    // names a pic1, and a file that fails to open is skipped.
    const QByteArray picture(40 * 1024, 'j');
    Statement names(db, QStringLiteral("SELECT pic1 FROM auktionen WHERE artliste=2 AND pic1 <> ''"));
    names.exec();
    while (names.next()) {
        QFile file(folder.filePath(names.text(QStringLiteral("pic1"))));
        if (file.open(QIODevice::WriteOnly))
            file.write(picture);
    }
}

// Removes the listings stored after the one with id last, and their picture files.
void removeCopiesAfter(Setup &s, int last)
{
    // Selects rows with id > last. This relies on rows inserted since newestId returned last
    // carrying higher ids.
    const PictureFolder folder(loginContext().ProgramDir);
    Statement copies(*s.db, QStringLiteral("SELECT pic1, pic2, pic3 FROM auktionen WHERE id > :last"));
    copies.bind(QStringLiteral(":last"), last).exec();
    while (copies.next()) {
        for (const char *column : {"pic1", "pic2", "pic3"}) {
            const QString name = copies.text(QLatin1String(column));
            // Names of two characters or fewer are treated as no picture and skipped.
            if (name.size() > 2)
                QFile::remove(folder.filePath(name));
        }
    }
    // The rows are deleted only after their files are gone, because the file names are read from
    // these rows.
    Statement::run(*s.db, QStringLiteral("DELETE FROM auktionen WHERE id > :last"), {{QStringLiteral(":last"), last}});
}

int newestId(Setup &s)
{
    // MAX(id) of an empty table is NULL, which toInt turns into 0.
    return Statement::scalar(*s.db, QStringLiteral("SELECT MAX(id) FROM auktionen")).toInt();
}

// Reads the first FieldCount values of every row. DoNotOptimize on each value and on the count
// keeps the compiler from dropping the reads.
void readAll(QSqlQuery &query)
{
    qint64 cells = 0;
    while (query.next()) {
        for (int field = 0; field < Listings::FieldCount; ++field) {
            const QVariant value = query.value(field);
            benchmark::DoNotOptimize(value);
            ++cells;
        }
    }
    benchmark::DoNotOptimize(cells);
}

void openWindow(Setup &s)
{
    // Creates the main window and logs it into the sample account, then sets the context's userID.
    // A single processEvents call lets the shown window handle its pending events before timing
    // starts.
    s.form = std::make_unique<TForm1>();
    s.form->SetUpAccount(QStringLiteral("verkaeufer"), QStringLiteral("geheim"), QString(), nullptr);
    loginContext().userID = s.userID;
    s.form->show();
    QApplication::processEvents();
}

void LoadListsWithRecount(benchmark::State &state)
{
    // Each iteration reloads every list with a recount.
    for (auto _ : state)
        setup->form->LoadLists(true);
    // Multiplies list 0's count by five. This equals the total only because fillAccount puts the
    // same number of rows into each of the five lists.
    state.counters["rows"] = setup->form->paging().count(0) * 5.0;
}

void PageTurn(benchmark::State &state)
{
    // Alternates forward and back so each iteration turns exactly one page and the view never runs
    // past the end.
    bool forward = true;
    for (auto _ : state) {
        if (forward)
            setup->form->List_for();
        else
            setup->form->List_back();
        forward = !forward;
    }
}

void BareQuery(benchmark::State &state)
{
    // Reads the twelve columns of every list with the window's own statement:
    // Listings::listStatement with its ##FIELD## placeholder replaced, bound to the same user and
    // list.
    QSqlQuery query(setup->db->connection());
    const QString fields = QStringLiteral("`id`,`titel`,`startpreis`,`gebotspreis`,`anzahl`,`sofortkaufpreis`,`pic1`,"
                                          "`status`,`auktionstyp`,`ende`,`gebote`,`dauer`");
    for (auto _ : state) {
        qint64 cells = 0;
        for (int kind = 0; kind < ListKinds::Count; ++kind) {
            QString statement = Listings::listStatement(kind);
            statement.replace(QStringLiteral("##FIELD##"), fields);
            // Forward-only mode is set before prepare and exec, so the driver need not keep rows
            // that have already been read.
            query.setForwardOnly(true);
            query.prepare(statement);
            query.bindValue(QStringLiteral(":userID"), setup->userID);
            query.bindValue(QStringLiteral(":artliste"), kind);
            query.exec();
            while (query.next()) {
                for (int field = 0; field < Listings::FieldCount; ++field) {
                    const QVariant value = query.value(field);
                    benchmark::DoNotOptimize(value);
                    ++cells;
                }
            }
            // finish releases the result, so the next prepare starts from an inactive query.
            query.finish();
        }
        benchmark::DoNotOptimize(cells);
    }
}

// One keystroke in the transfer list's search field: the list is searched and its first
// page shown. Two texts take turns so that every keystroke changes the search.
void SearchKeystroke(benchmark::State &state)
{
    // Uses the search field of the transfer list's panel in the already opened window.
    QLineEdit *field = setup->form->panel(ListKinds::TransferList)->searchField();
    bool longer = false;
    for (auto _ : state) {
        field->setText(longer ? QStringLiteral("kaffeemu") : QStringLiteral("kaffeem"));
        longer = !longer;
    }
    // Taken after the loop, so the counter reports the rows shown for the last text searched.
    state.counters["rows"] = setup->form->paging().shownRows(ListKinds::TransferList);
    // Clearing the field undoes the filter before the later benchmarks run on the same window.
    field->clear();
}

void BareSearchQuery(benchmark::State &state)
{
    // Searches only the shorter text. ListQuery::matchExpression turns it into the MATCH argument
    // for the auktionen_suche full-text table, whose rowids select the listings of list 3, ordered
    // by title.
    ListQuery query;
    query.search = QStringLiteral("kaffeem");
    QSqlQuery sql(setup->db->connection());
    for (auto _ : state) {
        sql.setForwardOnly(true);
        sql.prepare(QStringLiteral("SELECT ") + Fields
            + QStringLiteral(" FROM `auktionen` WHERE `userID`=:userID AND `artliste`=3 AND `id` IN "
                             "(SELECT rowid FROM `auktionen_suche` WHERE `auktionen_suche` MATCH :suche) "
                             "ORDER BY `titel` ASC"));
        sql.bindValue(QStringLiteral(":userID"), setup->userID);
        sql.bindValue(QStringLiteral(":suche"), query.matchExpression());
        sql.exec();
        readAll(sql);
        sql.finish();
    }
}

// A click on the header "Startpreis" of the sold list: the whole list is sorted anew (the
// clicks take turns between rising and falling).
void SortClick(benchmark::State &state)
{
    QHeaderView *header = setup->form->listView(ListKinds::Sold)->header();
    // Emits the header's sectionClicked signal for section 3 directly, with no mouse event.
    for (auto _ : state)
        emit header->sectionClicked(3);
}

void BareOrderBy(benchmark::State &state)
{
    QSqlQuery sql(setup->db->connection());
    // Alternates ASC and DESC in the same way the repeated clicks toggle the sort direction.
    bool descending = false;
    for (auto _ : state) {
        sql.setForwardOnly(true);
        sql.prepare(QStringLiteral("SELECT ") + Fields
            + QStringLiteral(" FROM `auktionen` WHERE `userID`=:userID AND `artliste`=1 ORDER BY `startpreis` ")
            + (descending ? QStringLiteral("DESC") : QStringLiteral("ASC")));
        sql.bindValue(QStringLiteral(":userID"), setup->userID);
        sql.exec();
        readAll(sql);
        sql.finish();
        descending = !descending;
    }
}

void Relist(benchmark::State &state)
{
    // last is read once before the loop, so each round's copies can be found by id > last and
    // removed while timing is paused. This leaves the table as it was for the next round.
    const int last = newestId(*setup);
    int ready = 0;
    for (auto _ : state) {
        const Relisting::Outcome outcome = Relisting(setup->session).run(setup->unsoldIds);
        ready = outcome.ready;
        state.PauseTiming();
        removeCopiesAfter(*setup, last);
        state.ResumeTiming();
    }
    // Reports the ready count of the last round.
    state.counters["ready"] = ready;
}

// The same rows copied by one INSERT ... SELECT and the same picture files copied.
void BareRelist(benchmark::State &state)
{
    // Builds the column list from PreparedListing::columns() in backquotes, and inlines the ids
    // into the IN list as plain numbers.
    QStringList columns;
    for (const PreparedListing::Column &column : PreparedListing::columns())
        columns.append(QLatin1Char('`') + QLatin1String(column.name) + QLatin1Char('`'));
    const QString columnList = columns.join(QLatin1Char(','));
    QStringList ids;
    for (int id : setup->unsoldIds)
        ids.append(QString::number(id));
    const PictureFolder folder(loginContext().ProgramDir);
    const int last = newestId(*setup);
    for (auto _ : state) {
        {
            // The inner block ends the transaction before the picture copies start.
            Transaction transaction(*setup->db);
            Statement::run(*setup->db,
                QStringLiteral("INSERT INTO auktionen (%1) SELECT %1 FROM auktionen WHERE id IN (%2)")
                    .arg(columnList, ids.join(QLatin1Char(','))));
            transaction.commit();
        }
        Statement pictures(*setup->db, QStringLiteral("SELECT id, pic1 FROM auktionen WHERE id > :last"));
        pictures.bind(QStringLiteral(":last"), last).exec();
        while (pictures.next()) {
            const QString name = pictures.text(QStringLiteral("pic1"));
            if (name.size() > 2)
                QFile::copy(folder.filePath(name),
                    folder.filePath(QStringLiteral("kopie_%1.jpg").arg(pictures.text(QStringLiteral("id")))));
        }
        // The cleanup is untimed. Files are removed first, found by id, and then the rows are
        // deleted.
        state.PauseTiming();
        Statement copies(*setup->db, QStringLiteral("SELECT id FROM auktionen WHERE id > :last"));
        copies.bind(QStringLiteral(":last"), last).exec();
        while (copies.next())
            QFile::remove(folder.filePath(QStringLiteral("kopie_%1.jpg").arg(copies.text(QStringLiteral("id")))));
        Statement::run(
            *setup->db, QStringLiteral("DELETE FROM auktionen WHERE id > :last"), {{QStringLiteral(":last"), last}});
        state.ResumeTiming();
    }
}

void BulkPriceChange(benchmark::State &state)
{
    BulkEdit::Change change;
    bool up = true;
    int changed = 0;
    for (auto _ : state) {
        // Alternates +10 and -10 percent on the start price, so every round changes every price.
        change.startPrice = {BulkEdit::Price::Mode::Percent, up ? 10.0 : -10.0};
        // changed keeps the last round's count for the counter.
        changed = BulkEdit(setup->session).run(setup->transferIds, change).changed;
        up = !up;
    }
    state.counters["changed"] = changed;
}

// One UPDATE per listing in one transaction.
void BareUpdateLoop(benchmark::State &state)
{
    bool up = true;
    for (auto _ : state) {
        Transaction transaction(*setup->db);
        // The statement is prepared once per round and then bound and run once for each
        // transfer-list id.
        Statement update(*setup->db,
            QStringLiteral("UPDATE auktionen SET startpreis=round(startpreis*:f, 2) WHERE id=:id AND aukID=11"));
        // The factors 1.1 and 1/1.1 undo each other, apart from the rounding to two places.
        update.bind(QStringLiteral(":f"), up ? 1.1 : 1 / 1.1);
        for (int id : setup->transferIds)
            update.bind(QStringLiteral(":id"), id).exec();
        transaction.commit();
        up = !up;
    }
}

// Real time and, for a machine that others keep busy, the CPU time of the window thread.
// The five lists read and written as CSV files.
void ExportCsv(benchmark::State &state)
{
    const QString path = loginContext().ProgramDir + QStringLiteral("export.csv");
    for (auto _ : state) {
        // A fresh Listings object is built each round, so its row reads fall inside the timing.
        Listings listings(*setup->db, setup->session);
        for (int kind = 0; kind < ListKinds::Count; ++kind)
            ListCsvExport::write(path, kind, listings.listRows(kind));
    }
}

// The same rows selected and written field by field, separated by ";".
void BareSelectToFile(benchmark::State &state)
{
    const QString path = loginContext().ProgramDir + QStringLiteral("bare.csv");
    QSqlQuery sql(setup->db->connection());
    for (auto _ : state) {
        for (int kind = 0; kind < ListKinds::Count; ++kind) {
            // WriteOnly truncates the file, so after a round it holds only the last list, just as
            // every list in ExportCsv goes to one path.
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            sql.setForwardOnly(true);
            sql.prepare(QStringLiteral("SELECT ") + Fields
                + QStringLiteral(" FROM `auktionen` WHERE `userID`=:userID AND `artliste`=:kind"));
            sql.bindValue(QStringLiteral(":userID"), setup->userID);
            sql.bindValue(QStringLiteral(":kind"), kind);
            sql.exec();
            // Each list is built in memory as ";"-separated fields with CRLF line ends and written
            // with a single call.
            QByteArray out;
            while (sql.next()) {
                for (int field = 0; field < Listings::FieldCount; ++field) {
                    out += sql.value(field).toString().toUtf8();
                    out += ';';
                }
                out += "\r\n";
            }
            file.write(out);
            sql.finish();
        }
    }
}

void printRatio(
    const FastestTimeReporter &reporter, const char *what, const char *measured, const char *bare, double goal)
{
    // Prints one line, with the ratio set to 0 when the bare time is not above zero. For example,
    // 30 ms against a bare 12 ms gives a ratio of 2.50, shown against the goal of 2.0.
    const auto line = [&](const char *kind, double m, double b) {
        std::printf("%-24s %-4s %9.2f ms, bare %9.2f ms, ratio %5.2f (goal: at most %.1f)\n", what, kind, m, b,
            b > 0 ? m / b : 0.0, goal);
    };
    line("real", reporter.fastest(measured), reporter.fastest(bare));
    line("cpu", reporter.fastestCpu(measured), reporter.fastestCpu(bare));
}

} // namespace

int main(int argc, char **argv)
{
    // Uses the offscreen platform unless a platform is already set, so the window can be created
    // and painted without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Setup lives on main's stack, after the QApplication, and the global pointer gives the
    // benchmark functions access to it.
    Setup s;
    setup = &s;
    std::printf("Filling one account with %d listings over the five lists...\n", ListingCount);
    fillAccount(s);
    prepareManyListingWork(s);
    openWindow(s);

    // Quick benchmarks run for a minimum time. The ones from Relist onward get a fixed, small
    // iteration count because each of their rounds writes many rows or files.
    benchmark::RegisterBenchmark("LoadListsWithRecount", LoadListsWithRecount)->Unit(benchmark::kMillisecond)->MinTime(2.0);
    benchmark::RegisterBenchmark("PageTurn", PageTurn)->Unit(benchmark::kMillisecond)->MinTime(2.0);
    benchmark::RegisterBenchmark("BareQuery", BareQuery)->Unit(benchmark::kMillisecond)->MinTime(2.0);
    benchmark::RegisterBenchmark("SearchKeystroke", SearchKeystroke)->Unit(benchmark::kMillisecond)->MinTime(1.0);
    benchmark::RegisterBenchmark("BareSearchQuery", BareSearchQuery)->Unit(benchmark::kMillisecond)->MinTime(1.0);
    benchmark::RegisterBenchmark("SortClick", SortClick)->Unit(benchmark::kMillisecond)->MinTime(1.0);
    benchmark::RegisterBenchmark("BareOrderBy", BareOrderBy)->Unit(benchmark::kMillisecond)->MinTime(1.0);
    benchmark::RegisterBenchmark("Relist", Relist)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("BareRelist", BareRelist)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("BulkPriceChange", BulkPriceChange)->Unit(benchmark::kMillisecond)->Iterations(2);
    benchmark::RegisterBenchmark("BareUpdateLoop", BareUpdateLoop)->Unit(benchmark::kMillisecond)->Iterations(4);
    benchmark::RegisterBenchmark("ExportCsv", ExportCsv)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("BareSelectToFile", BareSelectToFile)->Unit(benchmark::kMillisecond)->Iterations(3);
    // Called after registration so command-line benchmark flags apply to the registered
    // benchmarks.
    benchmark::Initialize(&argc, argv);
    FastestTimeReporter reporter;
    // The reporter keeps each benchmark's fastest real and CPU time for the summary below.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double recount = reporter.fastest("LoadListsWithRecount");
    const double page = reporter.fastest("PageTurn");
    const double bare = reporter.fastest("BareQuery");
    std::printf("\nLoadLists with recount: %8.2f ms\n", recount);
    std::printf("LoadLists page turn:    %8.2f ms (goal: at most 20 ms)\n", page);
    std::printf("Bare query:             %8.2f ms\n", bare);
    // The recount ratio is printed only when the bare time is above zero.
    if (bare > 0)
        std::printf("Recount / bare query:   %8.2f (goal: at most 3)\n", recount / bare);
    const double keystroke = reporter.fastest("SearchKeystroke");
    std::printf("\nOn %d listings (%d in each list); relist %d, bulk change %d:\n", ListingCount,
        ListingCount / ListKinds::Count, RelistCount, BulkCount);
    printRatio(reporter, "Search keystroke:", "SearchKeystroke", "BareSearchQuery", 2.0);
    std::printf("%-24s real %9.2f ms, cpu %9.2f ms (goal: under 30 ms)\n", "Search keystroke alone:", keystroke,
        reporter.fastestCpu("SearchKeystroke"));
    printRatio(reporter, "Sort by header click:", "SortClick", "BareOrderBy", 2.0);
    printRatio(reporter, "Relist with pictures:", "Relist", "BareRelist", 2.0);
    printRatio(reporter, "Bulk price change:", "BulkPriceChange", "BareUpdateLoop", 2.0);
    printRatio(reporter, "CSV export of all rows:", "ExportCsv", "BareSelectToFile", 1.5);
    // The window is destroyed here, before the rest of Setup and before the QApplication.
    s.form.reset();
    return 0;
}
