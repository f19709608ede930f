/*
 * Parses the program's arguments with QCommandLineParser and hands them to one of four windowless
 * jobs: restoring a backup, writing a backup, importing a CSV file, or an unattended transfer run.
 * run registers the options held in Parsed and checks them in that fixed order. It takes each of
 * the first three paths only when --transfer is absent, so --transfer together with any of them
 * leads to the transfer run. The option helpers turn parser values into the Options structs of the
 * import and transfer code; on a wrong call they print a message through writeLine and return no
 * value. Backup, import and transfer refuse a database that DatabaseCheck reports as damaged, and
 * run turns any exception from a job into a message and the step-failed status.
 */
#include "app/CommandLine.h"

#include "core/ErrorGuard.h"
#include "core/ProgramInfo.h"
#include "csvimport/UnattendedCsvImport.h"
#include "exchange/PictureDownloadPool.h"
#include "exchange/TransferLock.h"
#include "exchange/UnattendedTransfer.h"
#include "store/AutomaticBackup.h"
#include "store/DatabaseBackup.h"
#include "store/DatabaseCheck.h"
#include "store/DatabaseRestore.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QStandardPaths>

#include <optional>

#include <cstdio>

namespace CommandLine {

namespace {

// Every message of this file goes through here, and so do those of the import and transfer runs,
// which receive this function as their output callback. Each message goes to standard error in the
// local 8-bit encoding, and the stream is flushed after each line.
void writeLine(const QString &line)
{
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

// The option set is shared by run, which registers it with the parser, and by the helpers, which
// look values up through the same objects. Options built with a third argument (a value name) take
// a value. reload-all, no-upload and backup are plain flags, so the target file of --backup
// arrives as a positional argument, not as the option's value.
struct Parsed {
    QCommandLineOption transfer{QStringLiteral("transfer"),
        QStringLiteral("Übertragung ohne Fenster für das gespeicherte Konto BENUTZER."), QStringLiteral("BENUTZER")};
    QCommandLineOption house{QStringLiteral("house"),
        QStringLiteral("Auktionshaus (Nummer), wenn BENUTZER bei mehreren gespeichert ist."), QStringLiteral("ID")};
    QCommandLineOption reloadAll{
        QStringLiteral("reload-all"), QStringLiteral("Alle Auktionen neu laden statt nur der geänderten.")};
    QCommandLineOption noUpload{QStringLiteral("no-upload"), QStringLiteral("Die Übertragungsliste nicht senden.")};
    QCommandLineOption backup{QStringLiteral("backup"),
        QStringLiteral("Datensicherung von Datenbank und Bildern in DATEI (ohne DATEI: in den "
                       "Ordner Sicherungen).")};
    QCommandLineOption restore{QStringLiteral("restore"),
        QStringLiteral("Die Datensicherung DATEI wiederherstellen (der jetzige Stand wird vorher gesichert)."),
        QStringLiteral("DATEI")};
    QCommandLineOption importCsv{QStringLiteral("import-csv"),
        QStringLiteral("Die CSV-Datei DATEI ohne Fenster in die Übertragungsliste von --user importieren."),
        QStringLiteral("DATEI")};
    QCommandLineOption user{
        QStringLiteral("user"), QStringLiteral("Das gespeicherte Konto für --import-csv."), QStringLiteral("BENUTZER")};
    QCommandLineOption separator{QStringLiteral("separator"),
        QStringLiteral("Trennzeichen der CSV-Datei (Vorgabe „;“, „Tab“ für den Tabulator)."), QStringLiteral("C")};
    QCommandLineOption decimal{
        QStringLiteral("decimal"), QStringLiteral("Dezimaltrennung der Preise (Vorgabe „,“)."), QStringLiteral("C")};
    QCommandLineOption type{QStringLiteral("type"),
        QStringLiteral("1 Höchstpreis (Vorgabe), 2 Festpreis, 3 Höchst/Festpreis, 4 Shop-Artikel."),
        QStringLiteral("1|2|3|4")};
    QCommandLineOption assign{QStringLiteral("assign"),
        QStringLiteral("Dem Feld FELD die Spalte SPALTE der Datei zuordnen (mehrmals möglich)."),
        QStringLiteral("FELD=SPALTE")};
    QCommandLineOption set{QStringLiteral("set"),
        QStringLiteral("Dem Feld FELD den Wert WERT für alle Zeilen geben (mehrmals möglich)."),
        QStringLiteral("FELD=WERT")};
};

// --house ID into house when it is given; false (and a message) when ID is no number.
bool readHouse(const QCommandLineParser &parser, const Parsed &o, std::optional<int> &house)
{
    // An absent --house leaves house empty and counts as success.
    if (!parser.isSet(o.house))
        return true;
    bool ok = false;
    // toInt succeeds only for a whole number: "12" gives 12, while "12a" or an empty value fails
    // and is reported.
    const int id = parser.value(o.house).toInt(&ok);
    if (!ok) {
        writeLine(
            QStringLiteral("--house erwartet die Nummer eines Auktionshauses, nicht „%1“.").arg(parser.value(o.house)));
        return false;
    }
    // house is assigned only after the value parsed, so on failure the caller's optional stays as
    // it was.
    house = id;
    return true;
}

// FIELD=TEXT pairs of --assign or --set; none (and a message) when one lacks its "=".
std::optional<QList<QPair<QString, QString>>> pairs(const QStringList &values, const QString &option)
{
    QList<QPair<QString, QString>> result;
    for (const QString &value : values) {
        // indexOf finds the first "=", so "titel=a=b" gives the field "titel" and the text "a=b".
        const qsizetype equals = value.indexOf(QLatin1Char('='));
        // Both -1 (no "=") and 0 (an empty field name, as in "=Köln") are rejected, while "titel="
        // passes with an empty text. The whole list is refused at the first bad value.
        if (equals <= 0) {
            writeLine(QStringLiteral("--%1 erwartet FELD=..., nicht „%2“.").arg(option, value));
            return std::nullopt;
        }
        result.append({value.left(equals), value.mid(equals + 1)});
    }
    return result;
}

// The options of an import call; none (and a message) for a wrong call.
std::optional<UnattendedCsvImport::Options> importOptions(const QCommandLineParser &parser, const Parsed &o)
{
    // Only --backup takes a positional argument, so any argument left over here is an error.
    if (!parser.positionalArguments().isEmpty()) {
        writeLine(QStringLiteral("Unbekanntes Argument: %1").arg(parser.positionalArguments().join(QLatin1Char(' '))));
        return std::nullopt;
    }
    // A --user of only blanks counts as missing, and the trimmed name is what gets stored.
    if (!parser.isSet(o.user) || parser.value(o.user).trimmed().isEmpty()) {
        writeLine(QStringLiteral("--import-csv braucht --user BENUTZER."));
        return std::nullopt;
    }
    UnattendedCsvImport::Options options;
    options.file = parser.value(o.importCsv);
    options.user = parser.value(o.user).trimmed();
    if (!readHouse(parser, o, options.house))
        return std::nullopt;
    // Separator and decimal text are passed on as given; without the option, the defaults of
    // UnattendedCsvImport::Options stay in place.
    if (parser.isSet(o.separator))
        options.separator = parser.value(o.separator);
    if (parser.isSet(o.decimal))
        options.decimalSeparator = parser.value(o.decimal);
    // A --type that is not a number becomes 0 instead of being rejected here, and no range is
    // checked here either, so "7" passes on as 7.
    if (parser.isSet(o.type)) {
        bool ok = false;
        options.auctionType = parser.value(o.type).toInt(&ok);
        if (!ok)
            options.auctionType = 0;
    }
    // Both lists are parsed before the check, so a bad --assign and a bad --set each print their
    // own message.
    const auto assignments = pairs(parser.values(o.assign), QStringLiteral("assign"));
    const auto values = pairs(parser.values(o.set), QStringLiteral("set"));
    if (!assignments || !values)
        return std::nullopt;
    options.assignments = *assignments;
    options.values = *values;
    return options;
}

// The options of a transfer call; none (and a message) for a wrong call.
std::optional<UnattendedTransfer::Options> transferOptions(const QCommandLineParser &parser, const Parsed &o)
{
    // As for the import, the transfer takes no positional argument.
    if (!parser.positionalArguments().isEmpty()) {
        writeLine(QStringLiteral("Unbekanntes Argument: %1").arg(parser.positionalArguments().join(QLatin1Char(' '))));
        return std::nullopt;
    }
    // Every call that none of restore, backup or import-csv took ends up here. A call with only
    // --house, --reload-all or --no-upload, or with a blank --transfer value, therefore gets this
    // message and WrongCall.
    if (!parser.isSet(o.transfer) || parser.value(o.transfer).trimmed().isEmpty()) {
        writeLine(QStringLiteral("--house, --reload-all und --no-upload gelten nur zusammen mit --transfer BENUTZER."));
        return std::nullopt;
    }
    UnattendedTransfer::Options options;
    options.user = parser.value(o.transfer).trimmed();
    if (!readHouse(parser, o, options.house))
        return std::nullopt;
    // --no-upload is inverted into upload, which stays true unless the flag is given.
    options.reloadAll = parser.isSet(o.reloadAll);
    options.upload = !parser.isSet(o.noUpload);
    return options;
}

QString programDirectory()
{
    // ProgramInfo works out the folder that holds database and pictures from the executable's
    // folder and Qt's writable application-data location. Both Qt calls rely on the
    // QCoreApplication that run creates and names before any job starts.
    return ProgramInfo::resolveProgramDir(
        QCoreApplication::applicationDirPath(), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

// --backup [FILE]: the path of the new backup on standard error.
int backup(const QStringList &arguments)
{
    // No positional argument selects the default path and one names the target; more than one is a
    // wrong call.
    if (arguments.size() > 1) {
        writeLine(QStringLiteral("--backup erwartet höchstens eine DATEI."));
        return UnattendedTransfer::WrongCall;
    }
    const QString programDir = programDirectory();
    // The damage check comes first, so a damaged database is reported and no backup is written.
    const DatabaseCheck::Result check = DatabaseCheck::atStart(programDir);
    if (check.damaged) {
        writeLine(DatabaseCheck::message(programDir, check));
        return UnattendedTransfer::StepFailed;
    }
    const QString target = arguments.isEmpty() ? DatabaseBackup::defaultPath(programDir) : arguments.first();
    // The line printed is the path that write reports for the new backup, not the argument as
    // typed.
    writeLine(DatabaseBackup::write(programDir, target).path);
    return UnattendedTransfer::Success;
}

// --restore FILE: refused while a transfer run holds the database.
int restore(const QString &backupFile)
{
    const QString programDir = programDirectory();
    TransferLock lock(programDir);
    // When the lock cannot be taken, its own failure message is printed and nothing is restored.
    if (!lock.acquire(0)) {
        writeLine(lock.failureMessage());
        return UnattendedTransfer::StepFailed;
    }
    // The backup file is made absolute against the current directory before the restore, while the
    // messages below show it as typed.
    const DatabaseRestore::Summary summary
        = DatabaseRestore::restore(programDir, QFileInfo(backupFile).absoluteFilePath());
    writeLine(QStringLiteral("Die Datensicherung %1 ist wiederhergestellt (%2 Auktionen, %3 Bilder).")
                  .arg(backupFile)
                  .arg(summary.listings)
                  .arg(summary.pictures));
    // When previousState is empty, this second line is left out.
    if (!summary.previousState.isEmpty())
        writeLine(QStringLiteral("Der vorige Stand ist gesichert in %1.").arg(summary.previousState));
    return UnattendedTransfer::Success;
}

// The database is checked as for a backup, then the options go to UnattendedCsvImport, whose run
// result becomes the exit status.
int importCsv(const UnattendedCsvImport::Options &options)
{
    const QString programDir = programDirectory();
    const DatabaseCheck::Result check = DatabaseCheck::atStart(programDir);
    if (check.damaged) {
        writeLine(DatabaseCheck::message(programDir, check));
        return UnattendedTransfer::StepFailed;
    }
    return UnattendedCsvImport(programDir, writeLine).run(options);
}

// After the same damage check, an automatic backup is attempted and the unattended transfer runs
// with a picture pool that lives for the call.
int transfer(const UnattendedTransfer::Options &options)
{
    const QString programDir = programDirectory();
    const DatabaseCheck::Result check = DatabaseCheck::atStart(programDir);
    if (check.damaged) {
        writeLine(DatabaseCheck::message(programDir, check));
        return UnattendedTransfer::StepFailed;
    }
    // The automatic backup is keyed on today's date, and a failure is only reported; the transfer
    // runs anyway.
    const QString backupFailure = AutomaticBackup::atStart(programDir, QDate::currentDate());
    if (!backupFailure.isEmpty())
        writeLine(backupFailure);
    PictureDownloadPool pictures;
    // The pool is registered as shared for the length of the run. poolEnd is declared after
    // pictures and so is destroyed first, which clears the registration on every way out,
    // including an exception. The shared pointer therefore never outlives the pool.
    PictureDownloadPool::setShared(&pictures);
    struct SharedPoolEnd {
        ~SharedPoolEnd() { PictureDownloadPool::setShared(nullptr); }
    } poolEnd;
    UnattendedTransfer unattended(programDir, pictures, writeLine);
    return unattended.run(options);
}

} // namespace

// The QCoreApplication lives on the stack for the whole call. Its name and version feed --version,
// the help text and the application-data location used by programDirectory.
int run(int &argc, char **argv)
{
    QCoreApplication app(argc, argv);
    app.setApplicationName(QString::fromLatin1(ProgramInfo::ApplicationTitle));
    app.setApplicationVersion(ProgramInfo::version());

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Veltrano: Auktionen vorbereiten und mit dem Auktionshaus abgleichen. "
                       "Ohne Argumente startet das Programm mit seinen Fenstern."));
    // Help and version are handled before any job; QCommandLineParser's showHelp and showVersion
    // end the process, so neither falls through.
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const Parsed o;
    parser.addOptions({o.transfer, o.house, o.reloadAll, o.noUpload, o.backup, o.restore, o.importCsv, o.user,
        o.separator, o.decimal, o.type, o.assign, o.set});
    parser.addPositionalArgument(
        QStringLiteral("DATEI"), QStringLiteral("Zieldatei von --backup."), QStringLiteral("[DATEI]"));
    // parse is used instead of process, so an unknown option yields the parser's error text and
    // WrongCall rather than Qt ending the process itself.
    if (!parser.parse(app.arguments())) {
        writeLine(parser.errorText());
        return UnattendedTransfer::WrongCall;
    }
    if (parser.isSet(help))
        parser.showHelp(0);
    if (parser.isSet(version))
        parser.showVersion();
    // Jobs are tried in the order restore, backup, import, transfer, and the first one set wins:
    // --restore with --backup only restores.
    if (parser.isSet(o.restore) && !parser.isSet(o.transfer)) {
        try {
            // Any exception thrown during the restore becomes a message with currentErrorText and
            // the StepFailed status.
            return restore(parser.value(o.restore));
        } catch (...) {
            writeLine(QStringLiteral("Die Wiederherstellung ist fehlgeschlagen: %1").arg(currentErrorText()));
            return UnattendedTransfer::StepFailed;
        }
    }
    if (parser.isSet(o.backup) && !parser.isSet(o.transfer)) {
        try {
            return backup(parser.positionalArguments());
        } catch (...) {
            writeLine(QStringLiteral("Die Datensicherung ist fehlgeschlagen: %1").arg(currentErrorText()));
            return UnattendedTransfer::StepFailed;
        }
    }
    if (parser.isSet(o.importCsv) && !parser.isSet(o.transfer)) {
        // Wrong import options are reported before any work starts and give WrongCall; this
        // happens outside the try.
        const std::optional<UnattendedCsvImport::Options> options = importOptions(parser, o);
        if (!options)
            return UnattendedTransfer::WrongCall;
        try {
            return importCsv(*options);
        } catch (...) {
            writeLine(QStringLiteral("Der CSV-Import ist fehlgeschlagen, es wurde kein Artikel gespeichert: %1")
                          .arg(currentErrorText()));
            return UnattendedTransfer::StepFailed;
        }
    }
    // Everything else is treated as a transfer call, and transferOptions rejects it when
    // --transfer is missing.
    const std::optional<UnattendedTransfer::Options> options = transferOptions(parser, o);
    if (!options)
        return UnattendedTransfer::WrongCall;

    // The demo and the tests point the version check at their own server.
    const QString updateServer = qEnvironmentVariable("VELTRANO_UPDATE_SERVER_URL");
    // The override applies only to transfer runs, and only once the call has passed validation.
    if (!updateServer.isEmpty())
        ProgramInfo::overrideUpdateServerUrl(updateServer);
    try {
        // As with the other jobs, any exception during the transfer is turned into a message and
        // StepFailed.
        return transfer(*options);
    } catch (...) {
        writeLine(QStringLiteral("Die Übertragung wurde wegen eines Fehlers abgebrochen: %1").arg(currentErrorText()));
        return UnattendedTransfer::StepFailed;
    }
}

} // namespace CommandLine
