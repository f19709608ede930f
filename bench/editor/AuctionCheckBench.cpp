// "Auktions-Check" over 1,000 listings imported from a CSV file (status 3, one picture
// each), against, in the same run, the floor (a bare loop that reads each row, sets its
// status and copies its picture file) and the editor's old way of one hidden editor
// window per listing, timed on 20 listings. Every round starts from the state right
// after the import.

#include "bench/editor/AuctionCheckBench.h"

#include "bench/support/FastestTimeReporter.h"
#include "bench/support/SamplePhoto.h"
#include "core/AccountSession.h"
#include "csvimport/CsvImport.h"
#include "listing/AuctionCheck.h"
#include "listing/ListingSave.h"
#include "store/Database.h"
#include "store/MasterDataLists.h"
#include "store/PictureFolder.h"
#include "store/PreparedListings.h"
#include "store/Statement.h"
#include "store/Transaction.h"
#include "ui/editor/TForm8.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace AuctionCheckBench {

namespace {

constexpr int House = 11;
constexpr int UserId = 1;
constexpr int Listings = 1000;
constexpr int WindowListings = 20;
constexpr int Rounds = 5;
constexpr int WindowRounds = 3;

// Below the benchmark program's folder; set before the first round.
QString benchFolder;

void fail(const char *what)
{
    std::fprintf(stderr, "editor_bench: %s\n", what);
    std::exit(1);
}

void fillMasterData(Database &db)
{
    Transaction transaction(db);
    for (int top = 1; top <= 20; ++top) {
        for (int child = 0; child <= 20; ++child) {
            const int id = child == 0 ? top : top * 100 + child;
            Statement::run(db,
                           QStringLiteral("INSERT INTO categories (cat_id, cat_name, parent_id, aukid) "
                                          "VALUES (:id, :name, :parent, :house)"),
                           {{QStringLiteral(":id"), QString::number(id)},
                            {QStringLiteral(":name"), QStringLiteral("Kategorie %1").arg(id)},
                            {QStringLiteral(":parent"), QString::number(child == 0 ? 0 : top)},
                            {QStringLiteral(":house"), House}});
        }
    }
    for (const int days : {3, 5, 7, 10}) {
        Statement::run(db, QStringLiteral("INSERT INTO einstelldauer (tage, bez, aukid) VALUES (:t, :b, :h)"),
                       {{QStringLiteral(":t"), days}, {QStringLiteral(":b"), QStringLiteral("%1 Tage").arg(days)},
                        {QStringLiteral(":h"), House}});
    }
    int id = 0;
    for (const char *name : {"Überweisung", "Nachnahme", "Barzahlung"}) {
        Statement::run(db, QStringLiteral("INSERT INTO zahlungsmethoden (id, bez, aukid) VALUES (:i, :b, :h)"),
                       {{QStringLiteral(":i"), ++id}, {QStringLiteral(":b"), QString::fromUtf8(name)},
                        {QStringLiteral(":h"), House}});
    }
    transaction.commit();
}

AccountSession sessionIn(const QString &programDir)
{
    static const AuctionHouse house = [&programDir] {
        Database db(programDir);
        return *MasterDataLists(db, House).auctionHouse();
    }();
    AccountSession s;
    s.house = house;
    s.userID = UserId;
    s.usern = QStringLiteral("bench");
    s.uid = QStringLiteral("1");
    s.ProgramDir = programDir;
    return s;
}

// The CSV file a seller exports from a spreadsheet: every row with a camera picture.
CsvTable csvFile(const QString &photo)
{
    QByteArray csv = "Titel;Beschreibung;Preis;Kategorie;Laufzeit;PLZ;Ort;Zahlungsweise;Bild1\n";
    for (int i = 0; i < Listings; ++i) {
        csv += "Artikel Nummer " + QByteArray::number(i) + " aus der Sammlung"
            + ";\"<p>Gut erhalten, <b>mit Zubehör</b> und Anleitung.</p><p>Versand als Paket; Abholung möglich.</p>\";"
            + QByteArray::number(1 + i % 500) + "," + QByteArray::number(i % 100) + ";"
            + QByteArray::number((1 + i % 20) * 100 + 1 + i % 20) + ";7;50667;Köln;Überweisung,Nachnahme;"
            + photo.toUtf8() + "\n";
    }
    return CsvTable::parse(csv, ';');
}

void importListings(const QString &dir)
{
    QDir().mkpath(dir);
    Database db(dir);
    db.open();
    fillMasterData(db);
    const QString photo = benchFolder + QStringLiteral("kamera.jpg");
    SamplePhoto::write(photo, QSize(1600, 1200), 60, 3);
    const CsvTable table = csvFile(photo);
    const AccountSession session = sessionIn(dir);
    ImportFields fields(session.house.versandangabe);
    const int rows[] = {ImportFields::Titel,       ImportFields::Beschreibung, ImportFields::Preis,
                        ImportFields::KategorieNr, ImportFields::Laufzeit,     ImportFields::PlzStandort,
                        ImportFields::Standort,    ImportFields::Zahlungsweise, ImportFields::Bild1};
    for (int i = 0; i < 9; ++i)
        fields.assignColumn(rows[i], i, table.headers().at(i));
    CsvImport::Options options;
    options.csvFolder = benchFolder;
    if (CsvImport(session, db).run(table, fields, options).imported != Listings)
        fail("the import stored too few rows");
    // The whole database in its file, so a copy of the file is a copy of the state.
    Statement::scalar(db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

// The program directory the CSV import fills, on first use; every round starts from a
// copy of it.
QString importDir()
{
    static const QString dir = [] {
        const QString made = benchFolder + QStringLiteral("imported/");
        importListings(made);
        return made;
    }();
    return dir;
}

// A second name for a picture file of the set-up; a copy where hard links are not possible.
void linkPicture(const QString &source, const QString &target)
{
    if (::link(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) != 0)
        QFile::copy(source, target);
}

// A new program directory in the state right after the import: a copy of the database
// and the imported pictures as hard links to the imported files (nothing writes a
// picture in place). Nothing is deleted between rounds, so no round pays for the
// clean-up of the one before.
QString freshProgramDir()
{
    static int rounds = 0;
    const QString dir = benchFolder + QStringLiteral("round-%1/").arg(++rounds);
    const PictureFolder imported(importDir());
    const PictureFolder folder(dir);
    folder.ensureExists();
    if (!QFile::copy(Database::filePath(importDir()), Database::filePath(dir)))
        fail("the database could not be copied");
    for (const QString &name : QDir(imported.folderPath()).entryList(QDir::Files))
        linkPicture(imported.filePath(name), folder.filePath(name));
    if (PreparedListings(dir).importedIds(UserId, House).size() != static_cast<size_t>(Listings))
        fail("the imported rows are missing");
    return dir;
}

// Every listing went through to the end, or the round measured something else.
void expectAllSaved(benchmark::State &state, int saved, int expected)
{
    if (saved != expected)
        state.SkipWithError("not every listing was saved");
}

void BareLoop(benchmark::State &state)
{
    const QString dir = freshProgramDir();
    int done = 0;
    for (auto _ : state) {
        Database db(dir);
        QSqlDatabase &connection = db.connection();
        QSqlQuery ids(connection);
        ids.prepare(QStringLiteral("SELECT id FROM auktionen WHERE userID=? AND status=3 AND aukID=? ORDER BY id"));
        ids.addBindValue(UserId);
        ids.addBindValue(House);
        ids.exec();
        QSqlQuery read(connection);
        read.prepare(QStringLiteral("SELECT * FROM auktionen WHERE id=?"));
        QSqlQuery update(connection);
        update.prepare(QStringLiteral("UPDATE auktionen SET status=0 WHERE id=?"));
        const PictureFolder folder(dir);
        while (ids.next()) {
            const int id = ids.value(0).toInt();
            read.addBindValue(id);
            read.exec();
            read.next();
            const int columns = read.record().count();
            for (int c = 0; c < columns; ++c)
                benchmark::DoNotOptimize(read.value(c));
            const QString picture = read.value(QStringLiteral("pic1")).toString();
            read.finish();
            update.addBindValue(id);
            update.exec();
            done += QFile::copy(folder.filePath(picture), folder.filePath(QStringLiteral("save1_%1_bench.jpg").arg(id)));
        }
    }
    expectAllSaved(state, done, Listings);
    state.counters["listings"] = Listings;
}

void AuctionCheckRun(benchmark::State &state)
{
    const AccountSession session = sessionIn(freshProgramDir());
    AuctionCheck::Outcome outcome;
    for (auto _ : state)
        outcome = AuctionCheck(session).run([](int, int, const QString &) { return true; });
    expectAllSaved(state, outcome.saved, Listings);
    state.counters["listings"] = outcome.checked;
}

// The old way: an editor window per listing, never shown, driven as the main window did.
void OneWindowPerListing(benchmark::State &state)
{
    const AccountSession session = sessionIn(freshProgramDir());
    std::vector<int> ids = PreparedListings(session.ProgramDir).importedIds(UserId, House);
    ids.resize(WindowListings);
    int saved = 0;
    for (auto _ : state) {
        for (const int id : ids) {
            auto editor = std::make_unique<TForm8>(session);
            editor->setSaveTarget(ListingSave::TransferList, true);
            editor->LoadListing(id, ListingLoad::Source::Saved, true);
            editor->FormCreate();
            if (editor->CheckListing(ListingCheck::Mode::Full, false)) {
                const ListingDraft checked = editor->draft();
                ListingSave(editor->editor(), checked, editor->values()).save(ListingSave::TransferList, true, id);
                ++saved;
            }
            editor.reset();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    expectAllSaved(state, saved, WindowListings);
    state.counters["listings"] = WindowListings;
}

double perListing(const FastestTimeReporter &reporter, const char *name, int listings)
{
    return reporter.fastest(name) / listings;
}

} // namespace

void registerRounds(const QString &folder)
{
    benchFolder = folder + QStringLiteral("/auction-check/");
    for (int round = 0; round < Rounds; ++round) {
        benchmark::RegisterBenchmark("BareLoop", BareLoop)->Unit(benchmark::kMillisecond)->Iterations(1);
        benchmark::RegisterBenchmark("AuctionCheck", AuctionCheckRun)->Unit(benchmark::kMillisecond)->Iterations(1);
        if (round < WindowRounds) {
            benchmark::RegisterBenchmark("OneWindowPerListing", OneWindowPerListing)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
        }
    }
}

void printSummary(const FastestTimeReporter &reporter)
{
    const double bare = perListing(reporter, "BareLoop", Listings);
    const double check = perListing(reporter, "AuctionCheck", Listings);
    const double window = perListing(reporter, "OneWindowPerListing", WindowListings);
    std::printf("\n\"Auktions-Check\" over %d imported listings with one picture each; fastest of %d rounds "
                "(%d for the windows, on %d listings)\n",
                Listings, Rounds, WindowRounds, WindowListings);
    std::printf("%-34s %8.3f ms per listing\n", "Bare loop (read, status, copy):", bare);
    std::printf("%-34s %8.3f ms per listing   %6.2f times the bare loop\n", "Auktions-Check:", check,
                bare > 0 ? check / bare : 0.0);
    std::printf("%-34s %8.3f ms per listing   %6.1f times Auktions-Check\n", "One editor window per listing:",
                window, check > 0 ? window / check : 0.0);
    std::printf("Goal: within 3 times the bare loop, and at least 50 times faster than one window per listing.\n");
}

} // namespace AuctionCheckBench
