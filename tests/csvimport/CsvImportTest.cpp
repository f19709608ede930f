/*
 * Runs CsvImport against a temporary program folder and its database, and checks how CSV files
 * from spreadsheets and shop systems become stored listings. The areas covered are encodings,
 * quoting, decimal marks, defaults and fixed values, refusal of a whole file with nothing stored,
 * cancellation and progress. Pictures from local files and web addresses are checked for naming,
 * scaling, reporting as findings and removal. The fixture opens the database in SetUp and writes
 * each CSV to artikel.csv before loading it, with ';' as separator. It collects the import's
 * findings, and rows() reads the stored listings back in id order.
 */
#include "csvimport/CsvImport.h"
#include "core/AppError.h"
#include "csvimport/PictureImport.h"
#include "store/Cp1252.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TempProgramDir.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QFileInfo>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <sys/resource.h>

namespace {

// Encodes a solid-colour image as JPEG in memory, for writing as a local picture or serving over
// HTTP.
QByteArray jpegBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(200, 120, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

class CsvImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // aukid 11 and userID 7 are the values the first test expects in every stored row.
        // versandangabe 0 matches the fields{0} member; the pickup test sets both to 4.
        session.house.aukid = 11;
        session.house.versandangabe = 0;
        session.userID = 7;
        session.ProgramDir = dir.path();
        db = std::make_unique<Database>(dir.path());
        db->open();
        // Short timeouts keep the tests with unreachable servers quick.
        options.connectTimeoutMs = 2000;
        options.stallTimeoutMs = 2000;
        // Relative picture names in a CSV are looked up here, so "foto.jpg" means the file written
        // into the program folder.
        options.csvFolder = QDir(dir.path()).absolutePath();
    }

    CsvImport::Result import(const QByteArray &csv, const WorkProgress &progress = {})
    {
        // Cleared on every call, so findingsSeen holds only this import's findings.
        findingsSeen.clear();
        options.finding = [this](const QString &finding) { findingsSeen.append(finding); };
        dir.writeFile(QStringLiteral("artikel.csv"), csv);
        const CsvTable table = CsvTable::load(dir.file(QStringLiteral("artikel.csv")), ';');
        // A fresh CsvImport each time; fields and options carry over between imports within one
        // test.
        return CsvImport(session, *db).run(table, fields, options, progress);
    }

    // The import's error text, or an empty text when it succeeded.
    QString importError(const QByteArray &csv)
    {
        try {
            import(csv);
        } catch (const AppError &error) {
            return error.text();
        }
        return QString();
    }

    QList<QVariantMap> rows()
    {
        Statement query(*db, QStringLiteral("SELECT * FROM `auktionen` ORDER BY `id`"));
        query.exec();
        QList<QVariantMap> result;
        while (query.next()) {
            QVariantMap row;
            // Values are read by column name into a map, so tests index a row by column.
            for (const char *column :
                 {"id", "userID", "aukID", "artliste", "status", "titel", "beschreibung", "kategorie", "auktionstyp",
                  "dauer", "anzahl", "startpreis", "sofortkaufpreis", "zustand", "artnr", "zahlungsmethode",
                  "versandtrager", "versandkosten", "versandkostenoption", "versandoption", "pic1", "pic2", "pic3",
                  "gebotspreis", "plz", "ort"})
                row.insert(QLatin1String(column), query.value(QLatin1String(column)));
            result.append(row);
        }
        return result;
    }

    // Stored pictures live in the "pictures" subfolder of the program folder.
    QString picture(const QString &name) const { return dir.file(QStringLiteral("pictures/") + name); }
    QStringList picturesOnDisk() const
    {
        return QDir(dir.file(QStringLiteral("pictures"))).entryList(QDir::Files, QDir::Name);
    }
    // The first argument is an ImportFields field, the second the zero-based CSV column it reads
    // from.
    void assign(int row, int position) { fields.assignColumn(row, position, QStringLiteral("Spalte")); }

    TempProgramDir dir;
    QStringList findingsSeen;
    AccountSession session;
    std::unique_ptr<Database> db;
    // ImportFields takes the same shipping setting as session.house.versandangabe.
    ImportFields fields{0};
    CsvImport::Options options;
};

} // namespace

TEST_F(CsvImportTest, ASpreadsheetFileWithQuotedLineBreaksKeepsItsUmlauts)
{
    // As a spreadsheet program writes it: UTF-8, line feeds, quotes only where needed.
    const QByteArray csv = "Titel;Beschreibung;Preis;Kategorie\n"
                           "Grüner Teekessel;\"Emaille; kaum benutzt\nmit Deckel\";12,50;4711\n"
                           "\"Größe \"\"XL\"\" Jacke\";Wolle;\"1.234,50\";\n";
    // The file has a quoted semicolon and line break in row 1's description. Row 2's title escapes
    // quotes by doubling them, its price is quoted with a grouping point, and its category field
    // is empty.
    assign(ImportFields::Titel, 0);
    assign(ImportFields::Beschreibung, 1);
    assign(ImportFields::Preis, 2);
    assign(ImportFields::KategorieNr, 3);
    EXPECT_EQ(import(csv).imported, 2);

    const QList<QVariantMap> stored = rows();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0]["titel"].toString(), QString::fromUtf8("Grüner Teekessel"));
    EXPECT_EQ(stored[0]["beschreibung"].toString(), QString::fromUtf8("Emaille; kaum benutzt\nmit Deckel"));
    EXPECT_DOUBLE_EQ(stored[0]["startpreis"].toDouble(), 12.5);
    EXPECT_EQ(stored[0]["kategorie"].toInt(), 4711);
    EXPECT_EQ(stored[1]["titel"].toString(), QString::fromUtf8("Größe \"XL\" Jacke"));
    EXPECT_DOUBLE_EQ(stored[1]["startpreis"].toDouble(), 1234.5);
    // An empty category field stores 0.
    EXPECT_EQ(stored[1]["kategorie"].toInt(), 0);
    for (const QVariantMap &row : stored) {
        EXPECT_EQ(row["userID"].toInt(), 7);
        EXPECT_EQ(row["aukID"].toInt(), 11);
        // Every imported row gets these values whatever the file holds; status 3 marks a row not
        // yet checked.
        EXPECT_EQ(row["artliste"].toInt(), 3);
        EXPECT_EQ(row["status"].toInt(), 3);
        EXPECT_EQ(row["auktionstyp"].toInt(), 1);
    }
}

// The faults files from spreadsheets and shop systems brought out, one small file each:
// the file is read as its writer meant it, or refused naming line and field with nothing stored.
TEST_F(CsvImportTest, NoValueIsChangedSilently)
{
    const struct {
        const char *name;
        QByteArray csv;
        const char *decimal;
        const char *title;
        double price;
        const char *error;
        const char *finding;
    } cases[] = {
        {"a title that begins with a quote keeps it", "Titel;Preis\n\"\"\"Star Wars\"\" Figur\";5\n", ",",
            "\"Star Wars\" Figur", 5, nullptr, nullptr},
        {"text after the closing quote keeps its last character", "Titel;Preis\n\"Jacke\" XL;5\n", ",", "Jacke\" XL", 5,
            nullptr, nullptr},
        {"an unclosed quote refuses the file naming its line", "Titel;Preis\nA;1\nB;2\n\"C;3\nD;4\nE;5\n", ",", nullptr,
            0, "Zeile 4: Hier beginnt ein Anführungszeichen, das nicht wieder geschlossen wird.", nullptr},
        {"a decimal point with the decimal comma is refused", "Titel;Preis\nA;1,00\nB;12.50\n", ",", nullptr, 0,
            "Zeile 3, Preis: Der Preis „12.50“ passt nicht zur Dezimaltrennung „,“. Ist die Datei mit der "
            "Dezimaltrennung „.“ geschrieben?",
            nullptr},
        {"a decimal comma with the decimal point is refused", "Titel;Preis\nA;12,50\n", ".", nullptr, 0,
            "Zeile 2, Preis: Der Preis „12,50“ passt nicht zur Dezimaltrennung „.“. Ist die Datei mit der "
            "Dezimaltrennung „,“ geschrieben?",
            nullptr},
        {"German thousands with the decimal point are refused", "Titel;Preis\nA;1.234,50\n", ".", nullptr, 0,
            "Zeile 2, Preis: Der Preis „1.234,50“ passt nicht zur Dezimaltrennung „.“.", nullptr},
        {"German thousands with the decimal comma", "Titel;Preis\nA;1.234,50 EUR\n", ",", "A", 1234.5, nullptr,
            nullptr},
        {"a stray Windows-1252 line leaves the UTF-8 umlauts alone", "Titel;Preis\nGröße M;1\nKaffee f\xFCr zwei;2\n",
            ",", "Größe M", 1, nullptr, nullptr},
        {"a character the auction house cannot receive is a finding", "Titel;Preis\nHaken ✓;3\n", ",", "Haken ✓", 3,
            nullptr, "Zeile 2, Titel: Zeichen ✓ kann das Auktionshaus nicht empfangen."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty table and fresh field assignments, so no case sees an
        // earlier one's rows.
        Statement::run(*db, QStringLiteral("DELETE FROM `auktionen`"));
        fields = ImportFields(0);
        // Prices in the file are checked against this mark. A price written with the other mark is
        // refused and the message suggests the other separator.
        options.values.decimalSeparator = QString::fromUtf8(c.decimal);
        assign(ImportFields::Titel, 0);
        assign(ImportFields::Preis, 1);
        const QString error = importError(c.csv);
        // A refused file names line and field, ends with the note that nothing was stored, and
        // leaves the table empty.
        if (c.error) {
            EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.error))) << qPrintable(error);
            EXPECT_TRUE(error.endsWith(QString::fromUtf8("es wurde kein Artikel gespeichert."))) << qPrintable(error);
            EXPECT_TRUE(rows().isEmpty());
            continue;
        }
        EXPECT_EQ(error, QString());
        const QList<QVariantMap> stored = rows();
        ASSERT_FALSE(stored.isEmpty());
        EXPECT_EQ(stored[0]["titel"].toString(), QString::fromUtf8(c.title));
        EXPECT_DOUBLE_EQ(stored[0]["startpreis"].toDouble(), c.price);
        EXPECT_EQ(stored[0]["status"].toInt(), 3);
        // Exactly the one expected finding, or none at all.
        EXPECT_EQ(findingsSeen, c.finding ? QStringList{QString::fromUtf8(c.finding)} : QStringList());
    }
}

TEST_F(CsvImportTest, ExportsOfTheSameSheetGiveTheSameListings)
{
    const QString sheet
        = QString::fromUtf8("Titel;Beschreibung;Preis;Standort\n"
                            "\"Größe \"\"XL\"\" Jacke\";\"Wolle; warm\nkaum getragen\";\"1.234,50\";Köln\n"
                            "Teekessel;Emaille €;12,50;Düsseldorf\n");
    // The UTF-16 export is built by hand as little-endian: the FF FE byte order mark, then each
    // character's low byte and high byte.
    QByteArray crlf = sheet.toUtf8();
    crlf.replace("\n", "\r\n");
    QByteArray utf16("\xFF\xFE");
    for (const QChar ch : QString::fromUtf8(crlf))
        utf16.append(static_cast<char>(ch.unicode() & 0xFF)).append(static_cast<char>(ch.unicode() >> 8));
    // The same sheet as UTF-8 with LF, Windows-1252 with CR LF, and UTF-16LE with CR LF must give
    // identical listings.
    const struct {
        const char *name;
        QByteArray csv;
    } exports[] = {
        {"spreadsheet: UTF-8 with LF", sheet.toUtf8()},
        {"office: Windows-1252 with CR LF", Cp1252::encode(QString::fromUtf8(crlf))},
        {"Unicode text: UTF-16 with CR LF", utf16},
    };
    assign(ImportFields::Titel, 0);
    assign(ImportFields::Beschreibung, 1);
    assign(ImportFields::Preis, 2);
    assign(ImportFields::Standort, 3);
    QList<QStringList> first;
    for (const auto &e : exports) {
        SCOPED_TRACE(e.name);
        Statement::run(*db, QStringLiteral("DELETE FROM `auktionen`"));
        EXPECT_EQ(import(e.csv).imported, 2);
        QList<QStringList> listings;
        for (const QVariantMap &row : rows()) {
            QString description = row["beschreibung"].toString();
            // The quoted line break inside a description stays CR LF in the CR LF exports, so it
            // is normalised before comparing.
            description.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            listings.append(
                {row["titel"].toString(), description, row["startpreis"].toString(), row["ort"].toString()});
        }
        ASSERT_EQ(listings.size(), 2);
        EXPECT_EQ(listings[0][0], QString::fromUtf8("Größe \"XL\" Jacke"));
        EXPECT_EQ(listings[0][1], QString::fromUtf8("Wolle; warm\nkaum getragen"));
        EXPECT_EQ(listings[1][1], QString::fromUtf8("Emaille €"));
        EXPECT_EQ(listings[1][3], QString::fromUtf8("Düsseldorf"));
        // The first export's listings are the reference the others must equal.
        if (first.isEmpty())
            first = listings;
        EXPECT_EQ(listings, first);
    }
}

TEST_F(CsvImportTest, UnassignedFieldsTakeTheirDefaults)
{
    assign(ImportFields::Titel, 0);
    import("Titel\nVase\n");
    const QVariantMap row = rows().value(0);
    // Fields with no column and no fixed value take these stored defaults. Note that anzahl,
    // zustand and versandtrager default to 1, not 0.
    EXPECT_EQ(row["kategorie"].toInt(), 0);
    EXPECT_EQ(row["dauer"].toInt(), 0);
    EXPECT_DOUBLE_EQ(row["startpreis"].toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(row["sofortkaufpreis"].toDouble(), 0.0);
    EXPECT_EQ(row["anzahl"].toInt(), 1);
    EXPECT_EQ(row["zustand"].toInt(), 1);
    EXPECT_EQ(row["versandtrager"].toInt(), 1);
    EXPECT_EQ(row["zahlungsmethode"].toString(), QStringLiteral("Siehe Beschreibung"));
    EXPECT_EQ(row["versandoption"].toString(), QStringLiteral("DHL"));
    EXPECT_EQ(row["artnr"].toString(), QStringLiteral("0"));
    EXPECT_EQ(row["pic1"].toString(), QString());
    EXPECT_DOUBLE_EQ(row["gebotspreis"].toDouble(), 0.0);
}

TEST_F(CsvImportTest, FixedValuesApplyToEveryRow)
{
    assign(ImportFields::Titel, 0);
    // assignValue gives one fixed value to every row instead of reading a column.
    fields.assignValue(ImportFields::Standort, QString::fromUtf8("Köln"));
    fields.assignValue(ImportFields::Anzahl, QStringLiteral("5"));
    // The auction type comes from the options, not from ImportFields.
    options.values.auctionType = 4;
    import("Titel\nA\nB\n");
    for (const QVariantMap &row : rows()) {
        EXPECT_EQ(row["ort"].toString(), QString::fromUtf8("Köln"));
        EXPECT_EQ(row["anzahl"].toInt(), 5);
        EXPECT_EQ(row["auktionstyp"].toInt(), 4);
    }
}

TEST_F(CsvImportTest, TitlesAreCutAt255Characters)
{
    assign(ImportFields::Titel, 0);
    const QByteArray title(300, 'x');
    import("Titel\n" + title + "\n");
    // 300 characters are cut to the first 255.
    EXPECT_EQ(rows().value(0)["titel"].toString(), QString(255, QLatin1Char('x')));
}

TEST_F(CsvImportTest, PricesWithADecimalPoint)
{
    assign(ImportFields::Titel, 0);
    assign(ImportFields::Preis, 1);
    assign(ImportFields::Sofortkaufpreis, 2);
    assign(ImportFields::Versandkosten, 3);
    // With the point as decimal mark, the comma in "1,234.50" is grouping and " EUR" after 4.90 is
    // dropped.
    options.values.decimalSeparator = QStringLiteral(".");
    import("Titel;Preis;Sofort;Versand\nA;\"1,234.50\";12.50;4.90 EUR\n");
    const QVariantMap row = rows().value(0);
    EXPECT_DOUBLE_EQ(row["startpreis"].toDouble(), 1234.5);
    EXPECT_DOUBLE_EQ(row["sofortkaufpreis"].toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(row["versandkosten"].toDouble(), 4.9);
    // versandkostenoption stays 0 unless the shipping setting is pickup only, as the next test
    // shows.
    EXPECT_DOUBLE_EQ(row["versandkostenoption"].toDouble(), 0.0);
}

TEST_F(CsvImportTest, PickupShippingStoresTheShippingCostAsSecondAmount)
{
    session.house.versandangabe = 4;
    // With shipping setting 4, the shipping cost goes to versandkostenoption and versandoption
    // names pickup.
    fields = ImportFields(4);
    assign(ImportFields::Titel, 0);
    assign(ImportFields::Versandkosten, 1);
    import("Titel;Versand\nA;5,95\n");
    const QVariantMap row = rows().value(0);
    EXPECT_DOUBLE_EQ(row["versandkostenoption"].toDouble(), 5.95);
    EXPECT_EQ(row["versandoption"].toString(), QStringLiteral("Kein Versand, nur Abholung"));
}

TEST_F(CsvImportTest, AValueThatCannotBeConvertedStoresNothingAndRemovesThePictures)
{
    dir.writeFile(QStringLiteral("foto.jpg"), jpegBytes(120, 90));
    assign(ImportFields::Titel, 0);
    assign(ImportFields::Bild1, 1);
    assign(ImportFields::Anzahl, 2);
    const QByteArray csv = "Titel;Bild;Anzahl\nA;foto.jpg;1\nB;foto.jpg;2\n";
    // The first file succeeds. Its pictures are named save_<id>_<slot>.jpg, here save_1_1 and
    // save_2_1.
    EXPECT_EQ(importError(csv), QString());
    ASSERT_EQ(rows().size(), 2);
    // A second file with a broken last row: nothing of it is stored, the first import stays.
    const QString error = importError("Titel;Bild;Anzahl\nC;foto.jpg;3\nD;foto.jpg;viele\n");
    // The row's message and the closing note are separated by CR LF.
    EXPECT_EQ(error,
        QString::fromUtf8("Zeile 3, Anzahl: Der Wert „viele“ ist keine Zahl.\r\nDer Import wurde "
                          "abgebrochen, es wurde kein Artikel gespeichert."));
    EXPECT_EQ(rows().size(), 2);
    EXPECT_EQ(picturesOnDisk(), (QStringList{"save_1_1.jpg", "save_2_1.jpg"}));
}

TEST_F(CsvImportTest, AFailingInsertRollsBackAndRemovesThePicturesOfThisImport)
{
    dir.writeFile(QStringLiteral("foto.jpg"), jpegBytes(120, 90));
    assign(ImportFields::Titel, 0);
    assign(ImportFields::Bild1, 1);
    // The database refuses the second row.
    Statement::run(*db, QStringLiteral("CREATE TRIGGER `grab` BEFORE INSERT ON `auktionen` WHEN NEW.`titel` = 'B' "
                                       "BEGIN SELECT RAISE(ABORT, 'voll'); END"));
    const QString error = importError("Titel;Bild\nA;foto.jpg\nB;foto.jpg\n");
    EXPECT_TRUE(error.contains(QStringLiteral("voll"))) << qPrintable(error);
    // A was inserted before B failed, yet no row remains: the import's inserts are rolled back
    // together, and A's picture is removed as well.
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_TRUE(picturesOnDisk().isEmpty());
}

TEST_F(CsvImportTest, AnEmptiedWholeNumberStopsTheImportAtTheFirstRow)
{
    assign(ImportFields::Titel, 0);
    fields.remove(ImportFields::Anzahl);
    const QString error = importError("Titel\nA\n");
    EXPECT_TRUE(error.startsWith(QString::fromUtf8("Zeile 2, Anzahl: Der Wert „“ ist keine Zahl.")))
        << qPrintable(error);
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(CsvImportTest, CancelledImportStoresNothing)
{
    assign(ImportFields::Titel, 0);
    QList<int> steps;
    // Cancels at the first step.
    const CsvImport::Result result = import("Titel\nA\nB\nC\n", [&steps](int done, int, const QString &) {
        steps.append(done);
        return false;
    });
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.imported, 0);
    EXPECT_FALSE(steps.isEmpty());
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(CsvImportTest, ProgressEndsWithEveryRow)
{
    QList<QPair<int, int>> steps;
    assign(ImportFields::Titel, 0);
    import("Titel\nA\nB\nC\nD\n", [&steps](int done, int total, const QString &) {
        steps.append({done, total});
        return true;
    });
    ASSERT_FALSE(steps.isEmpty());
    // The last step reports all 4 of 4 rows, and done rises strictly from one step to the next.
    EXPECT_EQ(steps.last(), qMakePair(4, 4));
    for (int i = 1; i < steps.size(); ++i)
        EXPECT_GT(steps[i].first, steps[i - 1].first);
}

TEST_F(CsvImportTest, PicturesCarryTheIdTheirRowReceives)
{
    // The id after a deleted listing is not the largest id plus one.
    Statement::run(*db, QStringLiteral("INSERT INTO `auktionen` (`titel`) VALUES ('alt')"));
    Statement::run(*db, QStringLiteral("INSERT INTO `auktionen` (`titel`) VALUES ('weg')"));
    // After 'weg' (id 2) is deleted the largest id is 1, yet the first imported row gets id 3. Its
    // picture must be named after 3, not 2.
    Statement::run(*db, QStringLiteral("DELETE FROM `auktionen` WHERE `titel` = 'weg'"));
    dir.writeFile(QStringLiteral("a.jpg"), jpegBytes(100, 800));
    dir.writeFile(QStringLiteral("b.jpg"), jpegBytes(200, 300));
    assign(ImportFields::Titel, 0);
    assign(ImportFields::Bild1, 1);
    assign(ImportFields::Bild3, 2);
    import("Titel;Bild;Bild3\nA;a.jpg;\nB;" + dir.file(QStringLiteral("b.jpg")).toUtf8() + ";a.jpg\n");
    const QList<QVariantMap> stored = rows();
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored[1]["id"].toInt(), 3);
    EXPECT_EQ(stored[1]["pic1"].toString(), QStringLiteral("save_3_1.jpg"));
    EXPECT_EQ(stored[1]["pic3"].toString(), QString());
    EXPECT_EQ(stored[2]["pic1"].toString(), QStringLiteral("save_4_1.jpg"));
    EXPECT_EQ(stored[2]["pic3"].toString(), QStringLiteral("save_4_3.jpg"));
    // 800 pixels high is scaled to 400, 300 pixels high keeps its size.
    EXPECT_EQ(QImageReader(picture(QStringLiteral("save_3_1.jpg"))).size(), QSize(50, 400));
    EXPECT_EQ(QImageReader(picture(QStringLiteral("save_4_1.jpg"))).size(), QSize(200, 300));
}

TEST_F(CsvImportTest, APictureThatCannotBeHadIsAFindingAndItsRowKeepsTheName)
{
    // Three bad local sources: text that is not an image, a JPEG cut in half, and a PNG under a
    // .jpg name.
    dir.writeFile(QStringLiteral("kein-bild.jpg"), "kein JPEG");
    const QByteArray whole = jpegBytes(640, 480);
    dir.writeFile(QStringLiteral("halb.jpg"), whole.left(whole.size() / 2));
    QImage png(300, 200, QImage::Format_RGB32);
    png.fill(Qt::darkGreen);
    ASSERT_TRUE(png.save(dir.file(QStringLiteral("eigentlich-png.jpg")), "PNG"));
    assign(ImportFields::Titel, 0);
    assign(ImportFields::Bild1, 1);
    assign(ImportFields::Bild2, 2);
    // "http//" lacks the colon, so it counts as a local file name and is not found.
    const CsvImport::Result result = import("Titel;Bild1;Bild2\nA;http//beispiel.de/bild.jpg;kein-bild.jpg\n"
                                            "B;eigentlich-png.jpg;halb.jpg\nC;eigentlich-png.jpg;\n");
    EXPECT_EQ(result.imported, 3);
    const QList<QVariantMap> stored = rows();
    ASSERT_EQ(stored.size(), 3);
    // Checking the row finds the picture missing, so the row stays unchecked (status 3).
    const struct {
        const char *pic1, *pic2;
    } expected[] = {{"save_1_1.jpg", "save_1_2.jpg"}, {"save_2_1.jpg", "save_2_2.jpg"}, {"save_3_1.jpg", ""}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(stored[i]["pic1"].toString(), QLatin1String(expected[i].pic1)) << i;
        EXPECT_EQ(stored[i]["pic2"].toString(), QLatin1String(expected[i].pic2)) << i;
        EXPECT_EQ(stored[i]["status"].toInt(), 3);
    }
    // Only the two PNG sources produce files, and they are stored re-encoded as JPEG.
    EXPECT_EQ(picturesOnDisk(), (QStringList{"save_2_1.jpg", "save_3_1.jpg"}));
    EXPECT_EQ(QImageReader(picture(QStringLiteral("save_2_1.jpg"))).format(), QByteArray("jpeg"));
    ASSERT_EQ(result.pictureFindings.size(), 3);
    EXPECT_EQ(result.pictureFindings[0],
        QStringLiteral("Zeile 2, Bild1: http//beispiel.de/bild.jpg: Die Datei wurde nicht gefunden."));
    EXPECT_TRUE(
        result.pictureFindings[1].startsWith(QStringLiteral("Zeile 2, Bild2: kein-bild.jpg: Die Datei ist kein Bild")))
        << result.pictureFindings[1].toStdString();
    EXPECT_TRUE(result.pictureFindings[2].startsWith(
        QStringLiteral("Zeile 3, Bild2: halb.jpg: Die Bilddaten sind unvollständig oder beschädigt")))
        << result.pictureFindings[2].toStdString();
    EXPECT_EQ(result.rowsWithPictureFindings, 2);
    const QString report = CsvImport::pictureReport(result);
    EXPECT_TRUE(report.startsWith(QStringLiteral("In 2 Zeilen konnten Bilder nicht übernommen werden")));
    EXPECT_TRUE(report.contains(result.pictureFindings[2]));
    // A result without findings gives an empty report.
    EXPECT_EQ(CsvImport::pictureReport(CsvImport::Result{}), QString());
}

TEST(PictureImport, OnlyWebAndFtpAddressesAreDownloaded)
{
    const struct {
        const char *source;
        PictureImport::Source kind;
    } cases[] = {
        {"http://example.org/a.jpg", PictureImport::Source::Address},
        {"HTTPS://example.org/a.jpg", PictureImport::Source::Address},
        {"Ftp://example.org/a.jpg", PictureImport::Source::Address},
        {"/home/ftp-bilder/http/a.jpg", PictureImport::Source::LocalFile},
        {"http//example.org/a.jpg", PictureImport::Source::LocalFile},
        {"bilder/a.jpg", PictureImport::Source::LocalFile},
        {"", PictureImport::Source::None},
        {"   ", PictureImport::Source::None},
    };
    // The scheme is matched case-insensitively and only at the start. "ftp" or "http" inside a
    // path, or "http" without "://", means a local file; blank text is no source at all.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(PictureImport::kindOf(QString::fromUtf8(c.source)), c.kind);
    }
}

TEST_F(CsvImportTest, LeftoversOfAKilledImportAreRemovedAndOtherPicturesStay)
{
    assign(ImportFields::Titel, 0);
    import("Titel\nErste\n");
    // A killed import left the pictures of rows it never stored (ids from 2 on) and a
    // temporary download; the others belong to a stored row, the editor or someone else.
    for (const char *name : {"save_2_1.jpg", "save_3_2.jpg", "save_2_3.jpg.download", "save_1_1.jpg",
                             "save1_2_kunde.jpg", "fremd.jpg"})
        dir.writeFile(QStringLiteral("pictures/") + QLatin1String(name), jpegBytes(8, 8));
    import("Titel\nZweite\n");
    // The import removes save_<id>_<slot> files and downloads whose id has no stored row. save_1_1
    // stays with row 1, and names of any other form are left alone.
    EXPECT_EQ(picturesOnDisk(), (QStringList{"fremd.jpg", "save1_2_kunde.jpg", "save_1_1.jpg"}));
}

TEST_F(CsvImportTest, LocalPathsContainingFtpAreFiles)
{
    QDir().mkpath(dir.file(QStringLiteral("ftp-ablage")));
    dir.writeFile(QStringLiteral("ftp-ablage/bild.jpg"), jpegBytes(30, 20));
    assign(ImportFields::Titel, 0);
    assign(ImportFields::Bild1, 1);
    import("Titel;Bild\nA;ftp-ablage/bild.jpg\n");
    // "ftp-ablage/..." begins with "ftp" but has no scheme, so it is read from the csv folder.
    EXPECT_EQ(rows().value(0)["pic1"].toString(), QStringLiteral("save_1_1.jpg"));
}

TEST_F(CsvImportTest, DownloadsFromTheWebAreScaledAndOnlyPicturesAreKept)
{
    LocalHttpServer server;
    LocalHttpServer::Reply photo;
    photo.body = jpegBytes(1200, 800);
    photo.contentType = "image/jpeg";
    server.reply("/bild.jpg", photo);
    server.reply("/seite.html", QByteArray("<html>kein Bild</html>"));
    LocalHttpServer::Reply missing;
    missing.status = 404;
    server.reply("/fehlt.jpg", missing);
    LocalHttpServer::Reply huge;
    // A body 1 KiB over the download limit.
    huge.body = QByteArray(static_cast<int>(PictureImport::MaxDownloadBytes + 1024), '\xFF');
    huge.contentType = "image/jpeg";
    server.reply("/riesig.jpg", huge);
    assign(ImportFields::Titel, 0);
    assign(ImportFields::Bild1, 1);
    // Four rows: a real JPEG, an HTML page, a 404 and an oversized body.
    const QByteArray csv = "Titel;Bild\nA;" + server.url(QStringLiteral("/bild.jpg")).toUtf8() + "\nB;"
        + server.url(QStringLiteral("/seite.html")).toUtf8() + "\nC;"
        + server.url(QStringLiteral("/fehlt.jpg")).toUtf8() + "\nD;"
        + server.url(QStringLiteral("/riesig.jpg")).toUtf8() + "\n";
    const CsvImport::Result result = import(csv);
    const QList<QVariantMap> stored = rows();
    ASSERT_EQ(stored.size(), 4);
    EXPECT_EQ(stored[0]["pic1"].toString(), QStringLiteral("save_1_1.jpg"));
    // 1200x800 scaled to a height of 400 gives 600x400.
    EXPECT_EQ(QImageReader(picture(QStringLiteral("save_1_1.jpg"))).size(), QSize(600, 400));
    // Rows B to D keep their slot names save_2_1 to save_4_1 though no file was kept for them.
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(stored[i]["pic1"].toString(), QStringLiteral("save_%1_1.jpg").arg(i + 1)) << i;
    EXPECT_EQ(picturesOnDisk(), QStringList{"save_1_1.jpg"});
    // The three findings come in row order: the HTML page, the 404, and the size limit.
    ASSERT_EQ(result.pictureFindings.size(), 3);
    EXPECT_TRUE(result.pictureFindings[0].endsWith(QStringLiteral("/seite.html: Der Server hat kein Bild geliefert.")))
        << result.pictureFindings[0].toStdString();
    EXPECT_TRUE(result.pictureFindings[2].endsWith(QStringLiteral(": Das Bild ist größer als 20 MB.")))
        << result.pictureFindings[2].toStdString();
}

TEST_F(CsvImportTest, ADeadServerIsAFinding)
{
    assign(ImportFields::Titel, 0);
    assign(ImportFields::Bild1, 1);
    const CsvImport::Result result
        = import("Titel;Bild\nA;http://127.0.0.1:" + QByteArray::number(LocalHttpServer::closedPort()) + "/a.jpg\n");
    // The row still names save_1_1.jpg though no file was written.
    EXPECT_EQ(rows().value(0)["pic1"].toString(), QStringLiteral("save_1_1.jpg"));
    EXPECT_TRUE(picturesOnDisk().isEmpty());
    ASSERT_EQ(result.pictureFindings.size(), 1);
    EXPECT_TRUE(result.pictureFindings[0].startsWith(QStringLiteral("Zeile 2, Bild1: http://127.0.0.1:")));
}

namespace {

// The peak resident memory of this process so far, in bytes.
qint64 peakMemory()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is taken as kibibytes, as Linux reports it, hence the factor 1024.
    return static_cast<qint64>(usage.ru_maxrss) * 1024;
}

} // namespace

// A file larger than 2 GiB and larger than the memory the import may take beyond it. It
// takes minutes and about 10 GB of disk, so it runs only with VELTRANO_CSV_HUGE_TEST=1.
TEST_F(CsvImportTest, ThreeGigabytesImportTheirRowCountInLittleMoreMemoryThanTheFile)
{
    if (qEnvironmentVariableIsEmpty("VELTRANO_CSV_HUGE_TEST"))
        GTEST_SKIP() << "VELTRANO_CSV_HUGE_TEST=1 runs it";
    // Each row is about 3021 bytes ("Artikel N;", 3000 x, ";12,50\n"), so one million rows exceed
    // the 3,000,000,000 bytes checked below.
    constexpr int Rows = 1000000;
    const QByteArray description(3000, 'x');
    {
        // The block closes the file, so all data is written before its size is read.
        QFile file(dir.file(QStringLiteral("riesig.csv")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Titel;Beschreibung;Preis\n");
        for (int row = 0; row < Rows; ++row)
            file.write("Artikel " + QByteArray::number(row) + ";" + description + ";12,50\n");
    }
    const qint64 fileSize = QFileInfo(dir.file(QStringLiteral("riesig.csv"))).size();
    ASSERT_GT(fileSize, Q_INT64_C(3000000000));
    assign(ImportFields::Titel, 0);
    assign(ImportFields::Beschreibung, 1);
    assign(ImportFields::Preis, 2);
    const CsvTable table = CsvTable::load(dir.file(QStringLiteral("riesig.csv")), ';');
    // rowCount counts data rows only, not the header.
    EXPECT_EQ(table.rowCount(), Rows);
    EXPECT_EQ(CsvImport(session, *db).run(table, fields, options).imported, Rows);
    EXPECT_EQ(Statement::scalar(*db, QStringLiteral("SELECT COUNT(*) FROM `auktionen`")).toInt(), Rows);
    // Peak memory may exceed the file size by at most 300 MiB.
    EXPECT_LT(peakMemory(), fileSize + 300 * 1024 * 1024);
}
