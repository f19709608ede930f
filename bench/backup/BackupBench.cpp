// A backup (DatabaseBackup::write: VACUUM INTO, the pictures into the archive table, the
// checks) of 100,000 listings with 3,000 pictures against a bare VACUUM INTO of the same
// database plus a plain copy (std::filesystem::copy_file) of the same picture files.
//   backup_bench [benchmark flags]

#include "bench/support/FastestTimeReporter.h"
#include "store/Database.h"
#include "store/DatabaseBackup.h"
#include "store/PictureFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>

namespace {

// Of the 100,000 listings, the first 3,000 carry one picture each, 30 KB of random bytes, about 88
// MB of pictures in all.
constexpr int Listings = 100000;
constexpr int Pictures = 3000;
constexpr int PictureBytes = 30 * 1024;
// Each benchmark is registered this many times, and only its fastest run enters the comparison.
constexpr int Rounds = 3;

// One temporary folder serves the whole process: it is made on first use, removed when the program
// ends, and used as the program directory.
QTemporaryDir &workDir()
{
    static QTemporaryDir dir;
    return dir;
}

QString programDir()
{
    // The path carries a trailing slash, the form handed to Database, PictureFolder and
    // DatabaseBackup here.
    return workDir().path() + QLatin1Char('/');
}

QString pictureName(int n)
{
    return QStringLiteral("bild%1.jpg").arg(n);
}

// Any failed statement ends the program with its SQL error, so no figures are printed over a
// partial database.
void check(QSqlQuery &query, bool ok)
{
    if (!ok) {
        std::fprintf(stderr, "%s\n", query.lastError().text().toLocal8Bit().constData());
        std::exit(1);
    }
}

void writePictures()
{
    const PictureFolder folder(programDir());
    folder.ensureExists();
    // One buffer is reused for every picture. fillRange writes PictureBytes / 4 = 7,680 words,
    // exactly 30,720 bytes, so no byte stays uninitialised.
    QByteArray bytes(PictureBytes, Qt::Uninitialized);
    for (int n = 0; n < Pictures; ++n) {
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), PictureBytes / 4);
        QFile file(folder.filePath(pictureName(n)));
        // A failed open or a short write ends the program with status 1.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != PictureBytes)
            std::exit(1);
    }
}

void writeListings()
{
    Database db(programDir());
    QSqlDatabase &connection = db.connection();
    // All 100,000 inserts run inside one transaction that is committed at the end.
    connection.transaction();
    QSqlQuery query(connection);
    check(query, query.prepare(QStringLiteral("INSERT INTO auktionen (titel, pic1, artliste) VALUES (:t, :p, 3)")));
    for (int n = 0; n < Listings; ++n) {
        query.bindValue(QStringLiteral(":t"), QStringLiteral("Auktion Nummer %1 mit einem üblich langen Titel").arg(n));
        // Row n takes picture n for n below 3,000, so each picture file is referenced by exactly
        // one listing; later rows get a null string.
        query.bindValue(QStringLiteral(":p"), n < Pictures ? pictureName(n) : QString());
        check(query, query.exec());
    }
    connection.commit();
}

QString target()
{
    // The target lies inside "ziel", which main creates before the first backup.
    return workDir().filePath(QStringLiteral("ziel/sicherung.sqlite"));
}

void OurBackup(benchmark::State &state)
{
    for (auto _ : state) {
        // Removing the previous file first gives every iteration the same fresh target.
        QFile::remove(target());
        DatabaseBackup::write(programDir(), target());
    }
    QFile::remove(target());
}

void BareVacuumAndCopy(benchmark::State &state)
{
    const QString copyDir = workDir().filePath(QStringLiteral("kopie"));
    // One connection is opened outside the loop, so opening the database is not timed.
    Database db(programDir());
    for (auto _ : state) {
        // Clearing the copies and the target is left out of the measured time.
        // std::filesystem::copy_file fails on an existing destination by default, so the old
        // copies must be gone before each pass.
        state.PauseTiming();
        QDir(copyDir).removeRecursively();
        QFile::remove(target());
        state.ResumeTiming();
        // VACUUM INTO writes a compacted copy of the database to the bound file name, which must
        // not already exist.
        QSqlQuery vacuum(db.connection());
        vacuum.prepare(QStringLiteral("VACUUM INTO :file"));
        vacuum.bindValue(QStringLiteral(":file"), target());
        check(vacuum, vacuum.exec());
        // Creating the copy folder counts toward the bare time, just as the folder work inside
        // DatabaseBackup::write counts toward ours.
        QDir().mkpath(copyDir);
        const PictureFolder folder(programDir());
        for (int n = 0; n < Pictures; ++n)
            std::filesystem::copy_file(QFile::encodeName(folder.filePath(pictureName(n))).toStdString(),
                QFile::encodeName(copyDir + QLatin1Char('/') + pictureName(n)).toStdString());
    }
    QDir(copyDir).removeRecursively();
    QFile::remove(target());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The "ziel" folder is made before any backup writes into it.
    QDir().mkpath(workDir().filePath(QStringLiteral("ziel")));
    writePictures();
    writeListings();
    // What the timed backups hold, so that the figures compare the same work.
    const DatabaseBackup::Summary summary = DatabaseBackup::write(programDir(), target());
    // The untimed backup is deleted so that the first measured one starts without a target.
    QFile::remove(target());
    std::printf("A backup holds %d listings and %d pictures.\n", summary.listings, summary.pictures);
    // Registering in rounds interleaves the two benchmarks: OurBackup, then BareVacuumAndCopy,
    // three times over, each a single iteration.
    for (int round = 0; round < Rounds; ++round) {
        benchmark::RegisterBenchmark("OurBackup", OurBackup)->Unit(benchmark::kMillisecond)->Iterations(1);
        benchmark::RegisterBenchmark("BareVacuumAndCopy", BareVacuumAndCopy)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    benchmark::Initialize(&argc, argv);
    // The reporter prints the usual table and keeps the times by name, for the fastest values read
    // below.
    FastestTimeReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double ours = reporter.fastest("OurBackup");
    const double bare = reporter.fastest("BareVacuumAndCopy");
    std::printf(
        "\nFastest of %d rounds, %d listings, %d pictures of %d KB\n", Rounds, Listings, Pictures, PictureBytes / 1024);
    std::printf("%-34s %9.1f ms\n", "Backup (copy, archive, checks):", ours);
    std::printf("%-34s %9.1f ms\n", "VACUUM INTO + plain file copy:", bare);
    // A figure below 1 means our backup beat the bare copy; for example, 1,200 ms against 1,000 ms
    // prints 1.20.
    std::printf("%-34s %9.2f  (goal: at most 1.5)\n", "Backup / bare:", ours / bare);
    return 0;
}
