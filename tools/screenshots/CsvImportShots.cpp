/*
 * Saves a screenshot of the CSV import wizard with a sample file loaded and its columns assigned
 * to fields. saveAll writes the sample into the program directory, loads it in the wizard, and
 * makes each assignment by selecting a field row and a column and running the wizard's own button
 * handler before the window is grabbed.
 */
#include "tools/screenshots/CsvImportShots.h"

#include "core/LoginContext.h"
#include "ui/csvimport/TForm10.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Semicolon-separated sample with quoted values holding semicolons and commas, decimal commas, a
// price with a thousands dot, an empty picture column and a picture given as a web address.
const char SampleCsv[] =
    "Artikelname;Beschreibung;Preis;Kategorie;Laufzeit;PLZ;Ort;Bild\n"
    "Grüner Emaille-Teekessel;\"Gut erhalten; mit Deckel\";12,50;4711;7;50667;Köln;bilder/kessel.jpg\n"
    "Küchenwaage digital;Bis 5 kg, mit Batterie;9,99;4712;10;50667;Köln;bilder/waage.jpg\n"
    "Porzellan-Teekanne;\"Weiß, 1,2 Liter\";\"1.234,50\";4713;7;50667;Köln;https://bilder.example.org/kanne.jpg\n"
    "Leinen-Tischdecke;140 x 220 cm;19,90;4714;5;50667;Köln;\n"
    "Kupferpfanne 28 cm;Induktionsgeeignet;45,00;4715;7;50667;Köln;bilder/pfanne.jpg\n";

// Selects the field row in ListView4 and the column row in ListBox1, then runs Button3's click
// handler with both selected.
void assign(TForm10 &wizard, int field, int column)
{
    wizard.ListView4->setCurrentItem(wizard.ListView4->topLevelItem(field));
    wizard.ListBox1->setCurrentRow(column);
    wizard.Button3Click();
}

} // namespace

bool CsvImportShots::saveAll(const SaveFunction &save)
{
    const QString path = loginContext().ProgramDir + QStringLiteral("artikel.csv");
    QFile file(path);
    // When the sample cannot be written no screenshot is taken and the shot counts as failed.
    if (!file.open(QIODevice::WriteOnly) || file.write(SampleCsv) < 0)
        return false;
    file.close();
    TForm10 wizard(loginContext().session());
    wizard.show();
    wizard.Edit1->setText(path);
    wizard.CSV_Tableload();
    // Each pair is {field row, CSV column}; for example {2, 3} puts the fourth column, Kategorie,
    // on field row 2. Field rows 4, 8 and 9 stay unassigned.
    const int assignments[][2] = {{0, 0}, {1, 1}, {2, 3}, {3, 2}, {5, 4}, {6, 5}, {7, 6}, {10, 7}};
    for (const auto &pair : assignments)
        assign(wizard, pair[0], pair[1]);
    // Cleared so that no field row is highlighted in the shot.
    wizard.ListView4->clearSelection();
    return save(&wizard, QStringLiteral("csv-import"));
}
