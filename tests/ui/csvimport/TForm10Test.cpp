/*
 * Tests the CSV import window: choosing a file fills the column list and the preview grid, the
 * seller assigns CSV columns or typed values to the target fields, and "Importieren" stores one
 * row per CSV line in auktionen on a worker that ends with importFinished. The fixture gives each
 * test a temporary program folder, a scripted prompter and a session for house 11 and user 3.
 * openWindow builds a fresh window on that session, replacing any earlier one. In the field list,
 * column 1 shows the source and SourceCodeColumn holds its code: a column position, -2 for a typed
 * value, or empty when nothing is assigned.
 */
#include "core/Prompter.h"
#include "ui/csvimport/TForm10.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempProgramDir.h"
#include "ui/widgets/WidgetPrompter.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Closing message of every finished import; findings are appended to it after a blank line.
const QString ImportComplete = QString::fromUtf8(
    "Die CSV-Daten wurden komplett eingelesen.\r\nAus Sicherheitsgründen müssen Sie nun alle Auktionen auf der "
    "Übertragungsliste prüfen und bearbeiten!");

class TForm10Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        // festpreis decides which price options are shown; the start test sets it to 0 and expects
        // RadioButton2 hidden.
        session.house.aukid = 11;
        session.house.festpreis = 1;
        session.userID = 3;
        session.ProgramDir = dir.path();
    }

    TForm10 &openWindow()
    {
        // Replacing the pointer destroys any earlier window, so the second window in a test starts
        // fresh except for what the program folder keeps.
        form = std::make_unique<TForm10>(session);
        // Short download timeouts so picture downloads that fail end quickly.
        form->setDownloadTimeouts(2000, 2000);
        form->show();
        return *form;
    }

    QString writeCsv(const QString &name, const QByteArray &content)
    {
        dir.writeFile(name, content);
        return dir.file(name);
    }

    // Chooses the file through "..." as a seller does.
    void loadFile(const QString &path)
    {
        // The next file dialog answers with this path.
        prompts.expectOpenFile(path);
        form->Button2->click();
    }

    void selectField(int row) { form->ListView4->setCurrentItem(form->ListView4->topLevelItem(row)); }
    void selectColumn(int position) { form->ListBox1->setCurrentRow(position); }
    // Needs both a field on the left and a column on the right selected, then "Zuweisen".
    void assignColumn(int row, int position)
    {
        selectField(row);
        selectColumn(position);
        form->Button3->click();
    }
    // Grid row 0 holds the header and column 0 is not a CSV column, so CSV data line n, column k
    // sits at row n, column k+1; cell(1, 1) is the first article's first column.
    QString cell(int row, int column) const { return form->StringGrid1->model()->index(row, column).data().toString(); }
    QString sourceText(int row) const { return form->ListView4->topLevelItem(row)->text(1); }
    QString sourceCode(int row) const { return form->ListView4->topLevelItem(row)->text(TForm10::SourceCodeColumn); }

    // Clicks "Importieren" and waits until the worker has ended.
    void importAndWait()
    {
        // The spy is set up before the click so a quick finish is not missed.
        QSignalSpy finished(form.get(), &TForm10::importFinished);
        form->Button1->click();
        // ASSERT in a helper only leaves the helper; the test goes on after a timeout and fails on
        // its later checks.
        ASSERT_TRUE(finished.wait(20000));
    }

    int storedRows()
    {
        Database db(dir.path());
        return Statement::scalar(db, QStringLiteral("SELECT COUNT(*) FROM `auktionen`")).toInt();
    }

    QStringList storedTitles()
    {
        Database db(dir.path());
        Statement query(db, QStringLiteral("SELECT `titel` FROM `auktionen` ORDER BY `id`"));
        query.exec();
        QStringList titles;
        while (query.next())
            titles.append(query.text(QStringLiteral("titel")));
        return titles;
    }

    // Declared first, so the window is destroyed before the temporary folder it uses.
    TempProgramDir dir;
    ScriptedPrompter prompts;
    AccountSession session;
    std::unique_ptr<TForm10> form;
};

} // namespace

// With festpreis 0 and no file, the window shows its default separators, an empty grid and 27
// target fields.
TEST_F(TForm10Test, StartsWithItsControlsAndTheDefaultTargetFields)
{
    session.house.festpreis = 0;
    TForm10 &window = openWindow();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("CSV Import"));
    EXPECT_EQ(window.Label1->text(), QStringLiteral("CSV - Datenimport"));
    EXPECT_EQ(window.GroupBox1->title(), QStringLiteral("Schritt 1:"));
    EXPECT_EQ(window.GroupBox2->title(), QStringLiteral("Schritt 2:"));
    EXPECT_EQ(window.GroupBox3->title(), QStringLiteral("Schritt 3:"));
    EXPECT_EQ(window.Edit2->text(), QStringLiteral(";"));
    EXPECT_EQ(window.Edit3->text(), QStringLiteral(","));
    EXPECT_EQ(window.Label5->buddy(), window.Edit2);
    EXPECT_EQ(window.Label2->buddy(), window.Edit1);
    EXPECT_EQ(window.Label9->buddy(), window.Edit3);
    EXPECT_EQ(window.Button3->text(), QStringLiteral("Zuweisen"));
    EXPECT_EQ(window.Button4->text(), QStringLiteral("Entfernen"));
    EXPECT_EQ(window.Button5->text(), QStringLiteral("Wert zuweisen"));
    EXPECT_EQ(window.Button1->text(), QStringLiteral("Importieren"));
    EXPECT_FALSE(window.Button6->isEnabled());
    EXPECT_EQ(window.StringGrid1->model()->columnCount(), 9);
    EXPECT_EQ(window.StringGrid1->model()->rowCount(), 6);
    EXPECT_EQ(window.ListBox1->count(), 0);
    EXPECT_TRUE(window.RadioButton1->isChecked());
    EXPECT_FALSE(window.RadioButton2->isVisible());
    EXPECT_TRUE(window.RadioButton3->isVisible());
    EXPECT_TRUE(window.RadioButton4->isVisible());
    EXPECT_FALSE(window.Label10->isVisible());
    ASSERT_EQ(window.ListView4->topLevelItemCount(), 27);
    EXPECT_EQ(window.ListView4->headerItem()->text(0), QStringLiteral("Feld"));
    EXPECT_EQ(window.ListView4->headerItem()->text(1), QStringLiteral("Datei"));
    EXPECT_EQ(window.ListView4->topLevelItem(8)->text(0), QStringLiteral("Anzahl"));
    // "Anzahl" starts with the typed value 1, hence code -2.
    EXPECT_EQ(sourceText(8), QStringLiteral("1"));
    EXPECT_EQ(sourceCode(8), QStringLiteral("-2"));
    EXPECT_EQ(window.ListView4->topLevelItem(24)->text(0), QStringLiteral("Versandanbieter"));
    EXPECT_EQ(sourceText(0), QString());
}

// Loads a file with quoted fields, assigns three columns and one typed value, cancels a second
// value and imports both lines.
TEST_F(TForm10Test, LoadsAFileAssignsColumnsAndValuesAndImports)
{
    openWindow();
    loadFile(writeCsv(QStringLiteral("artikel.csv"),
                      "Name;Preis;Text\nKüchenwaage;9,99;\"Digital; bis 5 kg\"\nTeekanne;\"1.234,50\";Porzellan\n"));
    EXPECT_EQ(form->Edit1->text(), dir.file(QStringLiteral("artikel.csv")));
    ASSERT_EQ(form->ListBox1->count(), 3);
    EXPECT_EQ(form->ListBox1->item(0)->text(), QStringLiteral("Name"));
    EXPECT_EQ(form->StringGrid1->model()->rowCount(), 3);
    EXPECT_EQ(cell(1, 1), QString::fromUtf8("Küchenwaage"));
    EXPECT_EQ(cell(1, 3), QStringLiteral("Digital; bis 5 kg"));
    EXPECT_EQ(form->Label11->text(), QStringLiteral("Zeichensatz der Datei: UTF-8; 2 Zeilen mit Artikeln"));

    // Field 0 takes column 0, field 3 column 1, field 1 column 2; the codes below are those
    // positions.
    assignColumn(0, 0);
    assignColumn(3, 1);
    assignColumn(1, 2);
    EXPECT_EQ(sourceText(0), QStringLiteral("Name"));
    EXPECT_EQ(sourceCode(0), QStringLiteral("0"));
    EXPECT_EQ(sourceCode(1), QStringLiteral("2"));
    selectField(7);
    prompts.expectInput(QStringLiteral("Bitte geben Sie hier Ihren Wert ein: "), QString::fromUtf8("München"));
    form->Button5->click();
    EXPECT_EQ(sourceText(7), QString::fromUtf8("München"));
    EXPECT_EQ(sourceCode(7), QStringLiteral("-2"));
    selectField(6);
    // A cancelled input leaves the field unassigned.
    prompts.expectInput(QStringLiteral("Bitte geben Sie hier Ihren Wert ein: "), std::nullopt);
    form->Button5->click();
    EXPECT_EQ(sourceText(6), QString());

    QSignalSpy steps(form->ProgressBar1, &QProgressBar::valueChanged);
    prompts.expectMessage(ImportComplete);
    importAndWait();
    EXPECT_EQ(storedTitles(), (QStringList{QString::fromUtf8("Küchenwaage"), QStringLiteral("Teekanne")}));
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_FALSE(form->isVisible());
    // The bar ends at 2, one step per imported line.
    EXPECT_EQ(form->ProgressBar1->value(), 2);
    EXPECT_GE(steps.count(), 1);
    prompts.verify();
}

// Removing the default of "Anzahl" makes the first data line fail the number check; the whole
// import stores nothing and the window stays usable.
TEST_F(TForm10Test, RemovedFieldIsUnassignedAndStopsTheImportWithTheWindowOpen)
{
    openWindow();
    loadFile(writeCsv(QStringLiteral("a.csv"), "Titel;Preis\nA;1\nB;2\n"));
    assignColumn(0, 0);
    selectField(8);
    form->Button4->click();
    EXPECT_EQ(sourceText(8), QString());
    EXPECT_EQ(sourceCode(8), QString());
    prompts.expectMessage(QString::fromUtf8("Zeile 2, Anzahl: Der Wert „“ ist keine Zahl.*"));
    importAndWait();
    EXPECT_EQ(storedRows(), 0);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->Button1->isEnabled());
    EXPECT_TRUE(form->GroupBox2->isEnabled());
    prompts.verify();
}

// Headers that match field names are assigned on load, the grid shows only the first lines, and
// characters the house cannot take are reported but still stored.
TEST_F(TForm10Test, HeadersNamedLikeFieldsAreAssignedAndFindingsAreShownAtTheEnd)
{
    openWindow();
    QByteArray csv = "Artikel;Titel;Preis\n";
    // Even rows hold the word as UTF-8 text and odd rows as single escaped bytes, so the file is
    // mostly UTF-8 with some lines in another encoding; row 250 gets a check mark.
    for (int i = 0; i < 300; ++i)
        csv += QByteArray(i % 2 == 0 ? "x;Größe "
                                     : "x;Gr\xF6\xDF"
                                       "e ")
            + QByteArray::number(i) + (i == 250 ? " ✓" : "") + ";1\n";
    loadFile(writeCsv(QStringLiteral("shop.csv"), csv));
    EXPECT_EQ(sourceText(0), QStringLiteral("Titel"));
    // "Titel" is CSV column 1, so field 0 gets code 1; "Preis" at column 2 goes to field 3.
    EXPECT_EQ(sourceCode(0), QStringLiteral("1"));
    EXPECT_EQ(sourceCode(3), QStringLiteral("2"));
    // The grid shows the first lines only; the label names what the file holds.
    EXPECT_EQ(form->StringGrid1->model()->rowCount(), 201);
    EXPECT_EQ(form->Label11->text(),
        QStringLiteral("Zeichensatz der Datei: UTF-8, einzelne Zeilen Windows-1252; 300 Zeilen mit Artikeln"));
    prompts.expectMessage(ImportComplete
        + QString::fromUtf8("\r\n\r\nDiese Zeichen kann das Auktionshaus nicht empfangen; bitte "
                            "ändern Sie sie vor der Übertragung:\r\nZeile 252, Titel: Zeichen ✓ "
                            "kann das Auktionshaus nicht empfangen."));
    importAndWait();
    EXPECT_EQ(storedRows(), 300);
    EXPECT_EQ(storedTitles().value(250), QString::fromUtf8("Größe 250 ✓"));
    prompts.verify();
}

// A new window on a file with the same column names but in another order picks up the last
// assignments by name: "Name" is now column 1 and "Betrag" column 0.
TEST_F(TForm10Test, TheNextFileWithTheSameColumnsStartsWithTheLastAssignments)
{
    openWindow();
    loadFile(writeCsv(QStringLiteral("montag.csv"), "Name;Betrag\nVase;1\n"));
    assignColumn(0, 0);
    assignColumn(3, 1);
    prompts.expectMessage(ImportComplete);
    importAndWait();

    openWindow();
    loadFile(writeCsv(QStringLiteral("dienstag.csv"), "Betrag;Name\n2;Krug\n"));
    EXPECT_EQ(sourceText(0), QStringLiteral("Name"));
    EXPECT_EQ(sourceCode(0), QStringLiteral("1"));
    EXPECT_EQ(sourceCode(3), QStringLiteral("0"));
    prompts.expectMessage(ImportComplete);
    importAndWait();
    EXPECT_EQ(storedTitles(), (QStringList{QStringLiteral("Vase"), QStringLiteral("Krug")}));
    prompts.verify();
}

// Within one window a new file keeps assignments by position: field 0 still shows the first file's
// header, but the import takes the third column of the second file.
TEST_F(TForm10Test, ASecondFileKeepsTheAssignmentsByPosition)
{
    openWindow();
    loadFile(writeCsv(QStringLiteral("erste.csv"), "A;B;Titel\n1;2;Erste\n"));
    assignColumn(0, 2);
    loadFile(writeCsv(QStringLiteral("zweite.csv"), "X;Y;Name;Z\n1;2;Zweite;4\n"));
    EXPECT_EQ(sourceText(0), QStringLiteral("Titel"));
    EXPECT_EQ(form->ListBox1->count(), 4);
    prompts.expectMessage(ImportComplete);
    importAndWait();
    EXPECT_EQ(storedTitles(), QStringList{QStringLiteral("Zweite")});
}

// A missing picture does not stop the row: both lines are stored, and the closing message names
// the line and field.
TEST_F(TForm10Test, PicturesThatCannotBeTakenAreNamedInTheClosingMessage)
{
    openWindow();
    loadFile(writeCsv(QStringLiteral("bilder.csv"), "Titel;Bild\nVase;fehlt.jpg\nTasse;\n"));
    assignColumn(ImportFields::Titel, 0);
    assignColumn(ImportFields::Bild1, 1);
    prompts.expectMessage(ImportComplete
        + QString::fromUtf8("\r\n\r\nIn 1 Zeile konnten Bilder nicht übernommen werden; diese Artikel "
                            "bleiben ungeprüft, bis Sie die Bilder im Editor neu wählen oder "
                            "entfernen:\r\nZeile 2, Bild1: fehlt.jpg: Die Datei wurde nicht gefunden."));
    importAndWait();
    EXPECT_EQ(storedTitles(), (QStringList{QStringLiteral("Vase"), QStringLiteral("Tasse")}));
    prompts.verify();
}

// With the default ";" a tab-separated file gives one column and a warning; typing "Tab" as
// separator then splits it into two.
TEST_F(TForm10Test, AWrongSeparatorIsReportedAndTabIsAccepted)
{
    openWindow();
    const QString path = writeCsv(QStringLiteral("tab.csv"), "Titel\tPreis\nA\t1\n");
    prompts.expectOpenFile(path).expectMessage(
        QStringLiteral("Sind Sie sich mit dem Trennzeichen sicher? Es wurde leider nicht gefunden!"));
    form->Button2->click();
    EXPECT_EQ(form->ListBox1->count(), 1);
    form->Edit2->setText(QStringLiteral("Tab"));
    loadFile(path);
    EXPECT_EQ(form->ListBox1->count(), 2);
    prompts.verify();
}

// Assigning with only a field selected shows the message and assigns nothing; a cancelled file
// dialog, answered with an empty path, keeps the loaded columns.
TEST_F(TForm10Test, AssigningNeedsBothSidesAndCancellingTheFileDialogChangesNothing)
{
    openWindow();
    loadFile(writeCsv(QStringLiteral("a.csv"), "Name;Preis\nA;1\n"));
    prompts.expectMessage(QString::fromUtf8("Sie müssen die Felder rechts und links auswählen!"));
    selectField(0);
    form->Button3->click();
    EXPECT_EQ(sourceText(0), QString());
    prompts.expectOpenFile(QString());
    form->Button2->click();
    EXPECT_EQ(form->ListBox1->count(), 2);
    prompts.verify();
}

// Importing with no file stores nothing yet still ends with the closing message and accepts the
// window.
TEST_F(TForm10Test, WithoutAFileTheImportStoresNothingAndCloses)
{
    openWindow();
    prompts.expectMessage(ImportComplete);
    importAndWait();
    EXPECT_EQ(storedRows(), 0);
    EXPECT_EQ(form->result(), QDialog::Accepted);
}

// Picture downloads that hang: field 10 takes the URL column, and "Abbrechen" must stop the import
// with nothing stored.
TEST_F(TForm10Test, AbbrechenStopsAStalledImportWithNothingStored)
{
    LocalHttpServer server;
    server.stall("/langsam.jpg");
    openWindow();
    const QByteArray url = server.url(QStringLiteral("/langsam.jpg")).toUtf8();
    loadFile(writeCsv(QStringLiteral("a.csv"), "Titel;Bild\nA;" + url + "\nB;" + url + "\n"));
    assignColumn(0, 0);
    assignColumn(10, 1);
    QSignalSpy finished(form.get(), &TForm10::importFinished);
    form->Button1->click();
    // Right after the click the import runs: the counter shows 0 of 2, "Importieren" is disabled
    // and only the abort button is usable.
    EXPECT_TRUE(form->isImporting());
    EXPECT_TRUE(form->Label10->isVisible());
    EXPECT_EQ(form->Label10->text(), QStringLiteral("0/2"));
    EXPECT_FALSE(form->Button1->isEnabled());
    ASSERT_TRUE(form->Button6->isEnabled());
    // The window still handles its events while the download hangs.
    const QDeadlineTimer deadline(10000);
    // Runs events until the server has seen a download request, at most 10 s, so the abort hits a
    // hanging download.
    while (server.requestCount() == 0 && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    prompts.expectMessage(QStringLiteral("Der Import wurde abgebrochen. Es wurde kein Artikel gespeichert."));
    form->Button6->click();
    ASSERT_TRUE(finished.wait(20000));
    // Released only after the worker has finished, so the abort did not depend on the download
    // ending.
    server.release();
    EXPECT_EQ(storedRows(), 0);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->Label10->isVisible());
    prompts.verify();
}

// With the real message boxes, the hint for a missing column selection must show and close without
// closing the window.
TEST_F(TForm10Test, TheRealMessageBoxClosesAndTheWindowStays)
{
    WidgetPrompter real;
    // Switched back to the scripted prompter below, before the checks.
    setPrompter(&real);
    openWindow();
    QString shownText;
    QTimer closer;
    // The message box runs modally inside the click, so a repeating timer is what can read and
    // accept it.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shownText = box->text();
            box->accept();
        }
    });
    closer.start(20);
    selectField(0);
    form->Button3->click();
    closer.stop();
    setPrompter(&prompts);
    EXPECT_EQ(shownText, QString::fromUtf8("Sie müssen die Felder rechts und links auswählen!"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(sourceText(0), QString());
}
