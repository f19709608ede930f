// A CSV import in a process of its own, for the test that kills it midway:
//   csv_import_child PROGRAMDIR USERID CSVFILE
// The file's columns are title, first and second picture. Exit status 0 when the import
// stored its rows.
#include "core/AccountSession.h"
#include "core/AppError.h"
#include "csvimport/CsvImport.h"
#include "store/Database.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fputs("csv_import_child PROGRAMDIR USERID CSVFILE\n", stderr);
        return 2;
    }
    AccountSession session;
    session.ProgramDir = args.at(1);
    session.userID = args.at(2).toInt();
    session.house.aukid = 11;

    ImportFields fields(session.house.versandangabe);
    fields.assignColumn(ImportFields::Titel, 0, QStringLiteral("Titel"));
    fields.assignColumn(ImportFields::Bild1, 1, QStringLiteral("Bild1"));
    fields.assignColumn(ImportFields::Bild2, 2, QStringLiteral("Bild2"));
    CsvImport::Options options;
    options.csvFolder = QFileInfo(args.at(3)).absolutePath();
    try {
        Database db(session.ProgramDir);
        db.open();
        const CsvImport::Result result = CsvImport(session, db).run(CsvTable::load(args.at(3), ';'), fields, options);
        return result.imported > 0 ? 0 : 3;
    } catch (const AppError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.text()));
        return 1;
    }
}
