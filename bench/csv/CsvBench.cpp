// The CSV import: a file of 100,000 rows (CSV_BENCH_ROWS=100000,1000000 for more) with 1 KB
// descriptions loaded and imported against a bare prepared-insert loop of the same rows,
// with the peak memory; the picture phase over many local camera pictures against ScaleJpegToHeight
// called one file after another; ScaleJpegToHeight on one picture against a bare
// libjpeg-turbo decode at 1/8 scale of the same file.
//   csv_bench [benchmark flags]; CSV_BENCH_PICTURES sets the number of pictures (1000),
//   CSV_BENCH_ROWS_ONLY=1 leaves out the pictures.

#include "bench/support/FastestTimeReporter.h"
#include "bench/support/SamplePhoto.h"
#include "csvimport/CsvImport.h"
#include "csvimport/PicturePhase.h"
#include "store/Database.h"
#include "store/JpegScaler.h"
#include "store/Statement.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

#include <jpeglib.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The single-picture benchmarks are registered this many times; the two picture-phase benchmarks
// are registered once.
constexpr int Rounds = 3;

// One temporary folder holds the CSV files, both program directories and all pictures, and it is
// removed when the program ends.
QTemporaryDir &workDir()
{
    static QTemporaryDir dir;
    return dir;
}

QString photoPath()
{
    return workDir().filePath(QStringLiteral("photo.jpg"));
}

int pictureCount()
{
    // The function returns 0 when the variable is unset or not a number, so unset, non-numeric,
    // zero or negative values all give 1,000.
    const int count = qEnvironmentVariableIntValue("CSV_BENCH_PICTURES");
    return count > 0 ? count : 1000;
}

// The row counts of the import section: CSV_BENCH_ROWS, comma-separated (100000 when unset).
QList<int> rowCounts()
{
    // Empty parts are skipped, so "100000,,1000000" gives two runs, 100,000 rows and then
    // 1,000,000. A part that is not a number becomes 0.
    const QString given = qEnvironmentVariable("CSV_BENCH_ROWS", QStringLiteral("100000"));
    QList<int> counts;
    for (const QString &count : given.split(QLatin1Char(','), Qt::SkipEmptyParts))
        counts.append(count.toInt());
    return counts;
}

double seconds(const QElapsedTimer &timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

qint64 peakMemory()
{
    // ru_maxrss is the peak resident size of the whole process, in kilobytes on Linux, so it is
    // multiplied by 1024 for bytes. It never falls, so every reading includes all that ran before
    // it.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<qint64>(usage.ru_maxrss) * 1024;
}

constexpr double MB = 1024.0 * 1024.0;

// A shop's export: title, a description of 1 KB with a line break and umlauts, price,
// category, duration, postcode and place.
QString writeFile(int rows)
{
    const QString path = workDir().filePath(QStringLiteral("artikel-%1.csv").arg(rows));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("Titel;Beschreibung;Preis;Kategorie-Nr;Laufzeit;PLZ Standort;Standort\n");
    QByteArray description = "\"Gut erhalten; mit Zubehör\nund Anleitung. ";
    while (description.size() < 1024)
        description += "Größe, Farbe und Maße stehen im Bild. ";
    // The opening quote plus 1,022 bytes of text after truncation, then the closing quote, make
    // the quoted field exactly 1,024 bytes. Inside the quotes sit a semicolon and a line break,
    // which the CSV reader must keep within the field.
    description.truncate(1023);
    description += '"';
    for (int i = 0; i < rows; ++i) {
        // Row 1234, for example, reads "Artikel Nummer 1234;…;234,34;4034;7;50667;Köln": price
        // 1234 % 500 and 1234 % 100 joined by a comma, category 4000 + 1234 % 50.
        file.write("Artikel Nummer " + QByteArray::number(i) + ";" + description + ";" + QByteArray::number(i % 500)
            + "," + QByteArray::number(i % 100) + ";" + QByteArray::number(4000 + i % 50) + ";7;50667;Köln\n");
    }
    return path;
}

AccountSession sessionIn(const QString &programDir)
{
    // The account and house set here are the same userID 1 and aukID 11 that bareInsertLoop binds,
    // so both sides write equal rows.
    AccountSession made;
    made.house.aukid = 11;
    made.userID = 1;
    made.ProgramDir = programDir;
    return made;
}

QString freshProgramDir(const QString &name)
{
    // Each side gets its own directory, so the two inserts never share a database.
    const QString path = workDir().filePath(name) + QLatin1Char('/');
    QDir().mkpath(path);
    return path;
}

// The same rows, already converted, through one prepared statement in one transaction.
double bareInsertLoop(const std::vector<PreparedListing> &rows, const QString &programDir)
{
    Database database(programDir);
    database.open();
    QSqlDatabase &db = database.connection();
    QElapsedTimer timer;
    // The timer covers only transaction, prepare, the inserts and the commit; opening the database
    // comes before it.
    timer.start();
    db.transaction();
    QSqlQuery insert(db);
    insert.prepare("INSERT INTO `auktionen` (`userID`,`titel`,`beschreibung`,`kategorie`,`startpreis`,"
                   "`auktionstyp`,`dauer`,`ort`,`plz`,`sofortkaufpreis`,`status`,`zustand`,`anzahl`,"
                   "`zahlungsmethode`,`versandoption`,`artliste`,`aukID`) "
                   "VALUES (?,?,?,?,?,?,?,?,?,?,3,?,?,?,?,3,?)");
    for (const PreparedListing &row : rows) {
        // The 15 values follow the placeholders in order; status and artliste are fixed in the SQL
        // text itself.
        const QVariantList values{1, row.titel, row.beschreibung, row.kategorie, row.startpreis, row.auktionstyp,
            row.dauer, row.ort, row.plz, row.sofortkaufpreis, row.zustand, row.anzahl, row.zahlungsmethode,
            row.versandoption, 11};
        for (int i = 0; i < values.size(); ++i)
            insert.bindValue(i, values.at(i));
        // A failed insert is printed and the loop goes on, so the timing still covers every row.
        if (!insert.exec())
            std::fprintf(stderr, "%s\n", qPrintable(insert.lastError().text()));
    }
    db.commit();
    return seconds(timer);
}

// Load and import of one file against the bare loop; the import runs first, so that the
// peak memory it reports is its own.
void importAgainstBareLoop(int rows)
{
    const QString path = writeFile(rows);
    const qint64 fileSize = QFileInfo(path).size();
    // The peak is read before the import as well, so the figures show how far the import raised
    // it.
    const qint64 before = peakMemory();
    const QString ours = freshProgramDir(QStringLiteral("ours-%1").arg(rows));
    const AccountSession session = sessionIn(ours);
    Database db(ours);
    db.open();
    QElapsedTimer timer;
    // The timer runs across both load and import; load is read in between, so "Load + import"
    // includes the load.
    timer.start();
    const CsvTable table = CsvTable::load(path, ';');
    const double load = seconds(timer);
    // Fields are assigned by the file's header names, the same mapping the bare loop's rows are
    // built from below.
    ImportFields fields(0);
    fields.assignByHeaders(table.headers());
    const CsvImport::Result result = CsvImport(session, db).run(table, fields, CsvImport::Options());
    const double loadAndImport = seconds(timer);
    const qint64 peak = peakMemory();
    db.close();

    // The rows for the bare loop are converted by ListingRowBuilder with the same fields outside
    // any timing, so the bare figure measures only the inserts.
    std::vector<PreparedListing> built;
    built.reserve(static_cast<size_t>(rows));
    const ListingRowBuilder builder(fields, ListingRowBuilder::Settings());
    CsvTable::Rows lines = table.rows();
    CsvTable::Line line;
    while (lines.next(line))
        built.push_back(builder.build(line));
    // The bare loop runs after the peak reading, so its own memory does not enter the import's
    // figure.
    const double bare = bareInsertLoop(built, freshProgramDir(QStringLiteral("bare-%1").arg(rows)));

    std::printf("\n%d rows with 1 KB descriptions, file %.0f MB, %d imported\n", rows, fileSize / MB, result.imported);
    std::printf("%-34s %9.2f s\n", "Load (one pass over the file):", load);
    std::printf("%-34s %9.2f s\n", "Load + import:", loadAndImport);
    std::printf("%-34s %9.2f s\n", "Bare prepared-insert loop:", bare);
    std::printf("%-34s %9.2f  (goal: at most 1.5)\n", "Load + import / bare loop:", loadAndImport / bare);
    // The goal adds 300 MB to the file size; a 110 MB file, for example, gives a limit of 410 MB.
    std::printf("%-34s %9.0f MB (before: %.0f MB; goal: under file + 300 MB = %.0f MB)\n", "Peak memory:", peak / MB,
        before / MB, (fileSize + 300 * MB) / MB);
    std::printf("%-34s %9.0f MB\n", "Peak beyond the file:", (peak - fileSize) / MB);
    std::fflush(stdout);
}

// The pictures are hard links to one camera picture: the same decoding work per file
// without a gigabyte of disk.
QStringList picturePaths()
{
    // The list is built once, on the first call, and reused by both picture benchmarks. The first
    // call must therefore come after main has written the photo.
    static const QStringList paths = [] {
        QStringList made;
        QDir().mkpath(workDir().filePath(QStringLiteral("camera")));
        for (int i = 0; i < pictureCount(); ++i) {
            const QString path = workDir().filePath(QStringLiteral("camera/p%1.jpg").arg(i));
            // When the hard link cannot be made, the function falls back to a real copy of the
            // photo.
            if (::link(QFile::encodeName(photoPath()).constData(), QFile::encodeName(path).constData()) != 0)
                QFile::copy(photoPath(), path);
            made.append(path);
        }
        return made;
    }();
    return paths;
}

void PicturePhaseParallel(benchmark::State &state)
{
    const QString target = workDir().filePath(QStringLiteral("scaled"));
    QDir().mkpath(target);
    std::vector<PicturePhase::Job> jobs;
    const QStringList paths = picturePaths();
    for (int i = 0; i < paths.size(); ++i)
        jobs.push_back({i, 1, paths.at(i), QStringLiteral("save_%1_1.jpg").arg(i)});
    const PictureImport pictures(target, workDir().path());
    for (auto _ : state)
        benchmark::DoNotOptimize(PicturePhase(pictures, 6).run(jobs, static_cast<int>(jobs.size()), {}));
    state.counters["pictures"] = static_cast<double>(jobs.size());
}

void PicturesOneAfterAnother(benchmark::State &state)
{
    const QString target = workDir().filePath(QStringLiteral("sequential"));
    QDir().mkpath(target);
    const QStringList paths = picturePaths();
    for (auto _ : state) {
        // ScaleJpegToHeight is called on each file in turn with height 400, the same pictures that
        // the parallel phase handles, written to a separate folder.
        for (int i = 0; i < paths.size(); ++i)
            JpegScaler::ScaleJpegToHeight(paths.at(i), target + QStringLiteral("/save_%1_1.jpg").arg(i), 400);
    }
    state.counters["pictures"] = paths.size();
}

void ScaleOnePicture(benchmark::State &state)
{
    const QString target = workDir().filePath(QStringLiteral("one.jpg"));
    // The same photo and target are used in every iteration, so each pass overwrites the previous
    // output.
    for (auto _ : state)
        JpegScaler::ScaleJpegToHeight(photoPath(), target, 400);
}

// The floor: libjpeg-turbo decoding the same file at 1/8 scale, nothing else.
void BareDecodeAtOneEighth(benchmark::State &state)
{
    // The file is read into memory once, outside the loop, so the timed part decodes from memory
    // with no file access.
    QFile file(photoPath());
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    std::vector<unsigned char> row;
    for (auto _ : state) {
        jpeg_decompress_struct info;
        jpeg_error_mgr errors;
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(bytes.constData()),
                     static_cast<unsigned long>(bytes.size()));
        jpeg_read_header(&info, TRUE);
        // The 1/8 scale is set after the header is read and before decompression starts, as
        // libjpeg requires.
        info.scale_num = 1;
        info.scale_denom = 8;
        jpeg_start_decompress(&info);
        // One row buffer of output_width × output_components bytes is reused for every scanline. A
        // 4000×3000 colour photo at 1/8 gives 500 × 3 = 1,500 bytes.
        row.resize(static_cast<size_t>(info.output_width) * static_cast<size_t>(info.output_components));
        while (info.output_scanline < info.output_height) {
            JSAMPROW rows[1] = {row.data()};
            jpeg_read_scanlines(&info, rows, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(row.data());
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Setting the offscreen platform when none is set lets QGuiApplication start without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::printf("CSV import: load + import against a bare prepared-insert loop of the same rows\n");
    // The import section runs and prints before the photo is written or any benchmark is
    // registered.
    for (const int rows : rowCounts())
        importAgainstBareLoop(rows);
    // Any value of CSV_BENCH_ROWS_ONLY, even an empty one, ends the program here, without photo or
    // picture benchmarks.
    if (qEnvironmentVariableIsSet("CSV_BENCH_ROWS_ONLY"))
        return 0;
    SamplePhoto::write(photoPath(), QSize(4000, 3000), 300, 7);

    for (int round = 0; round < Rounds; ++round) {
        benchmark::RegisterBenchmark("ScaleOnePicture", ScaleOnePicture)->Unit(benchmark::kMillisecond)->Iterations(5);
        benchmark::RegisterBenchmark("BareDecodeAtOneEighth", BareDecodeAtOneEighth)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    }
    // Registered once with one iteration, so their "fastest" figure is that single run.
    benchmark::RegisterBenchmark("PicturePhaseParallel", PicturePhaseParallel)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("PicturesOneAfterAnother", PicturesOneAfterAnother)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    FastestTimeReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // Each line prints the fastest real time and fastest CPU time of one benchmark name.
    const auto line = [&](const char *label, const char *name) {
        std::printf("%-34s %9.1f ms real  %9.1f ms CPU\n", label, reporter.fastest(name), reporter.fastestCpu(name));
    };
    // For example, 60 ms against a 30 ms floor prints 2.00 for the real time, and the CPU times
    // are divided the same way.
    const auto ratio = [&](const char *label, const char *name, const char *floor, const char *goal) {
        std::printf("%-34s %9.2f real  %9.2f CPU  (goal: %s)\n", label, reporter.fastest(name) / reporter.fastest(floor),
                    reporter.fastestCpu(name) / reporter.fastestCpu(floor), goal);
    };
    std::printf("\nFastest of %d rounds; the CPU time is the benchmark thread's, the fair measure of a\n"
                "single-threaded step while other programs keep the machine busy.\n",
        Rounds);
    std::printf("\n%d local 4000x3000 pictures, %d cores (only the real time counts here)\n", pictureCount(),
                QThread::idealThreadCount());
    line("Picture phase (parallel):", "PicturePhaseParallel");
    line("ScaleJpegToHeight one by one:", "PicturesOneAfterAnother");
    // The one-by-one time is divided by the parallel time, so 10 s against 5 s prints a speed-up
    // of 2.00.
    std::printf("%-34s %9.2f  (goal: at least 1.7 on 2 cores)\n", "Speed-up:",
                reporter.fastest("PicturesOneAfterAnother") / reporter.fastest("PicturePhaseParallel"));
    std::printf("\nOne 4000x3000 picture\n");
    line("ScaleJpegToHeight:", "ScaleOnePicture");
    line("Bare decode at 1/8:", "BareDecodeAtOneEighth");
    ratio("ScaleJpegToHeight / bare decode:", "ScaleOnePicture", "BareDecodeAtOneEighth", "at most 2");
    return 0;
}
