/*
 * Unit tests for the CSV import helpers. They cover text cleaning and number parsing, splitting a
 * CSV file into header and data rows with their file lines, separator and encoding detection, the
 * import target fields and how they get assigned, and recalling earlier assignments for the same
 * header set. Each test builds its input inline and checks results through public accessors only.
 */
#include "csvimport/CsvValues.h"
#include "csvimport/AssignmentMemory.h"
#include "csvimport/CsvTable.h"
#include "csvimport/ImportFields.h"

#include "tests/support/TempProgramDir.h"

#include <gtest/gtest.h>

using namespace CsvValues;

TEST(CsvValues, CleanTextKeepsQuotesAndDropsLineBreakCodes)
{
    EXPECT_EQ(CleanText(QStringLiteral("\"Zitat\" bleibt")), QStringLiteral("\"Zitat\" bleibt"));
    // Only the lowercase codes %0d%0a are removed here, while the uppercase %0D%0A stays in the
    // text.
    EXPECT_EQ(CleanText(QStringLiteral("eins%0d%0azwei%0D%0A")), QStringLiteral("einszwei%0D%0A"));
}

TEST(CsvValues, FilterDigitsKeepsDigitsAndAOneCharacterSeparator)
{
    EXPECT_EQ(FilterDigits(QStringLiteral("1.234,50 EUR"), true, QStringLiteral(",")), QStringLiteral("1234,50"));
    EXPECT_EQ(FilterDigits(QStringLiteral("1.234,50 EUR"), false, QStringLiteral(",")), QStringLiteral("123450"));
    // A separator longer than one character is not kept, so both ',' and '.' are dropped and the
    // result is "123450".
    EXPECT_EQ(FilterDigits(QStringLiteral("1.234,50"), true, QStringLiteral(",.")), QStringLiteral("123450"));
}

TEST(CsvValues, PricesFollowTheGivenDecimalSeparator)
{
    // This table fixes the price rules. With "," as separator, dots are grouping marks that need
    // three digits after them, so "1234.5" fails and "1.234" gives 1234. A separator of the wrong
    // kind, as in "12.50" with ",", yields nullopt. With an empty separator only plain digits
    // parse.
    const struct {
        const char *text;
        const char *separator;
        std::optional<double> expected;
    } cases[] = {
        {"1.234,50", ",", 1234.5},
        {"12,5 EUR", ",", 12.5},
        {"1,234.50", ".", 1234.5},
        {"12.50", ".", 12.5},
        {"7", ".", 7.0},
        {"1.234.50", ".", std::nullopt},
        {"EUR", ",", std::nullopt},
        {"", ",", std::nullopt},
        {"12.50", ",", std::nullopt},
        {"12,50", ".", std::nullopt},
        {"1.234,50", ".", std::nullopt},
        {"1,5.0", ".", std::nullopt},
        {"1.234", ",", 1234.0},
        {"12.345.678,9", ",", 12345678.9},
        {"1234.5", ",", std::nullopt},
        {"1.234,50", "", std::nullopt},
        {"12", "", 12.0},
    };
    for (const auto &c : cases) {
        // Tags any failure with the case's text and separator, so a failing row of the table can
        // be told apart.
        SCOPED_TRACE(std::string(c.text) + " with " + c.separator);
        EXPECT_EQ(price(QString::fromUtf8(c.text), QString::fromUtf8(c.separator)), c.expected);
    }
}

TEST(CsvValues, WholeNumbersAreTheDigitsOfTheText)
{
    EXPECT_EQ(wholeNumber(QStringLiteral("7 Tage")), 7);
    EXPECT_EQ(wholeNumber(QStringLiteral("keine")), std::nullopt);
    // A digit run too large for the result gives nullopt.
    EXPECT_EQ(wholeNumber(QStringLiteral("99999999999999")), std::nullopt);
}

// The first character is the separator, "Tab" in either case maps to a tab character, and an empty
// text gives '\0'.
TEST(CsvTable, SeparatorTextOfTheWizard)
{
    EXPECT_EQ(CsvTable::separatorFromText(QStringLiteral(";")), ';');
    EXPECT_EQ(CsvTable::separatorFromText(QStringLiteral("\t")), '\t');
    EXPECT_EQ(CsvTable::separatorFromText(QStringLiteral("Tab")), '\t');
    EXPECT_EQ(CsvTable::separatorFromText(QStringLiteral("tab")), '\t');
    EXPECT_EQ(CsvTable::separatorFromText(QStringLiteral("|x")), '|');
    EXPECT_EQ(CsvTable::separatorFromText(QString()), '\0');
}

TEST(CsvTable, HeaderThenDataLinesWithTheirFileLines)
{
    const CsvTable table = CsvTable::parse("Titel;Preis\n\"Zwei\nZeilen\";3\n\nEins;4\n", ';');
    EXPECT_EQ(table.headers(), (QStringList{"Titel", "Preis"}));
    ASSERT_EQ(table.rowCount(), 2);
    ASSERT_EQ(table.preview().size(), 2u);
    EXPECT_EQ(table.preview()[0].fileLine, 2);
    EXPECT_EQ(table.preview()[0].fields, (QStringList{"Zwei\nZeilen", "3"}));
    EXPECT_EQ(table.preview()[1].fileLine, 5);
    CsvTable::Rows rows = table.rows();
    CsvTable::Line line;
    QList<qint64> fileLines;
    while (rows.next(line))
        fileLines.append(line.fileLine);
    EXPECT_EQ(fileLines, (QList<qint64>{2, 5}));
    // Once exhausted, next keeps returning false.
    EXPECT_FALSE(rows.next(line));
    EXPECT_TRUE(table.separatorFound());
    // separatorFound is false when the given ';' never appears in the file.
    EXPECT_FALSE(CsvTable::parse("Titel,Preis\nx,1\n", ';').separatorFound());
}

TEST(ImportFields, DefaultsDependOnTheShippingMode)
{
    // The constructor argument is the shipping mode. Mode 4 renames Versandart and changes its
    // default text, as checked below.
    const ImportFields normal(0);
    ASSERT_EQ(normal.count(), 27);
    EXPECT_EQ(normal.field(ImportFields::Titel).name, QStringLiteral("Titel"));
    EXPECT_TRUE(normal.isUnassigned(ImportFields::Titel));
    EXPECT_EQ(normal.field(ImportFields::Anzahl).sourceText, QStringLiteral("1"));
    EXPECT_EQ(normal.field(ImportFields::Anzahl).sourceCode, QStringLiteral("-2"));
    EXPECT_EQ(normal.field(ImportFields::Zahlungsweise).sourceText, QStringLiteral("Siehe Beschreibung"));
    EXPECT_EQ(normal.field(ImportFields::KaeuferTraegtVersand).name, QString::fromUtf8("Käufer trägt versand?"));
    EXPECT_EQ(normal.field(ImportFields::Versandart).name, QStringLiteral("Versandanbieter"));
    EXPECT_EQ(normal.field(ImportFields::Versandart).sourceText, QStringLiteral("DHL"));
    const ImportFields pickup(4);
    EXPECT_EQ(pickup.field(ImportFields::Versandart).name, QStringLiteral("Versandart (Text)"));
    EXPECT_EQ(pickup.field(ImportFields::Versandart).sourceText, QStringLiteral("Kein Versand, nur Abholung"));
}

TEST(ImportFields, ColumnsFixedValuesAndRemoval)
{
    ImportFields fields(0);
    const QStringList line{"a", "b", "c"};
    fields.assignColumn(ImportFields::Titel, 2, QStringLiteral("Name"));
    EXPECT_EQ(fields.field(ImportFields::Titel).sourceCode, QStringLiteral("2"));
    EXPECT_EQ(fields.GetSourceValue(ImportFields::Titel, line), QStringLiteral("c"));
    // A column beyond the end of the line gives an empty string instead of failing.
    EXPECT_EQ(fields.GetSourceValue(ImportFields::Titel, QStringList{"a"}), QString());
    fields.assignValue(ImportFields::Titel, QStringLiteral("fest"));
    EXPECT_EQ(fields.GetSourceValue(ImportFields::Titel, line), QStringLiteral("fest"));
    // Assigning an empty value leaves the field unassigned.
    fields.assignValue(ImportFields::Titel, QString());
    EXPECT_TRUE(fields.isUnassigned(ImportFields::Titel));
    EXPECT_EQ(fields.GetSourceValue(ImportFields::Titel, line), QString());
    fields.remove(ImportFields::Anzahl);
    EXPECT_TRUE(fields.isUnassigned(ImportFields::Anzahl));
    // remove also clears the default sourceCode that Anzahl had.
    EXPECT_EQ(fields.field(ImportFields::Anzahl).sourceCode, QString());
}

TEST(CsvTable, KeepsOnlyThePreviewLinesAndCountsTheRest)
{
    QByteArray csv = "Titel;Preis\n";
    for (int i = 0; i < 250; ++i)
        csv += "Artikel " + QByteArray::number(i) + ";" + QByteArray::number(i) + "\n";
    const CsvTable table = CsvTable::parse(csv, ';');
    EXPECT_EQ(table.rowCount(), 250);
    // Of the 250 data rows only the first PreviewRows are kept in the preview. The last one being
    // "Artikel 199" means it holds 200 rows.
    ASSERT_EQ(table.preview().size(), static_cast<size_t>(CsvTable::PreviewRows));
    EXPECT_EQ(table.preview().back().fields.first(), QStringLiteral("Artikel 199"));
    int rows = 0;
    CsvTable::Rows all = table.rows();
    CsvTable::Line line;
    // rows() walks all 250 data rows, not only the preview.
    while (all.next(line))
        ++rows;
    EXPECT_EQ(rows, 250);
}

TEST(CsvTable, TheEncodingFound)
{
    const struct {
        QByteArray content;
        CsvTable::Encoding encoding;
    } cases[] = {
        {"Titel\nVase\n", CsvTable::Encoding::Ascii},
        {"Titel\nGröße\n", CsvTable::Encoding::Utf8},
        {"Titel\nGr\xF6\xDF"
         "e\n",
            CsvTable::Encoding::Windows1252},
        {"Titel\nGröße\nGr\xF6\xDF"
         "e\n",
            CsvTable::Encoding::Utf8AndWindows1252},
        {QByteArray("\xFF\xFET\0i\0\n\0", 8), CsvTable::Encoding::Utf16},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CsvTable::parse(c.content, ';').encoding(), c.encoding) << c.content.toStdString();
}

TEST(ImportFields, HeadersNamedLikeTargetFieldsAreAssigned)
{
    ImportFields fields(0);
    // Matching ignores trailing spaces, so "Preis " matches Preis. "Artikel" matches no field.
    // Anzahl is listed as kept fixed, so its header at column 3 is not used.
    fields.assignByHeaders({"Artikel", "Titel", "Preis ", "Anzahl", "Bild2"}, {ImportFields::Anzahl});
    EXPECT_EQ(fields.columnPosition(ImportFields::Titel), 1);
    EXPECT_EQ(fields.columnPosition(ImportFields::Preis), 2);
    EXPECT_EQ(fields.columnPosition(ImportFields::Bild2), 4);
    EXPECT_TRUE(fields.hasFixedValue(ImportFields::Anzahl));
    // rowNamed finds a field by its display name and returns -1 when no field has that name.
    EXPECT_EQ(fields.rowNamed(QStringLiteral("PLZ Standort")), ImportFields::PlzStandort);
    EXPECT_EQ(fields.rowNamed(QStringLiteral("Gibt es nicht")), -1);
}

TEST(AssignmentMemory, OffersTheLastAssignmentsForTheSameColumnsInAnyOrder)
{
    TempProgramDir dir;
    const AssignmentMemory memory(dir.path());
    ImportFields used(0);
    used.assignColumn(ImportFields::Titel, 0, QStringLiteral("Name"));
    used.assignColumn(ImportFields::Preis, 2, QStringLiteral("Betrag"));
    used.assignValue(ImportFields::Standort, QString::fromUtf8("Köln"));
    used.remove(ImportFields::Anzahl);
    memory.remember({"Name", "Text", "Betrag"}, used);

    ImportFields offered(0);
    // The same headers in a different order still match, and positions follow the header names.
    // "Name" moves from 0 to 1 and "Betrag" from 2 to 0.
    ASSERT_TRUE(memory.recall({"Betrag", "Name", "Text"}, offered));
    EXPECT_EQ(offered.columnPosition(ImportFields::Titel), 1);
    EXPECT_EQ(offered.columnPosition(ImportFields::Preis), 0);
    EXPECT_EQ(offered.field(ImportFields::Standort).sourceText, QString::fromUtf8("Köln"));
    // The removal is remembered as well, while untouched fields keep their defaults.
    EXPECT_TRUE(offered.isUnassigned(ImportFields::Anzahl));
    EXPECT_EQ(offered.field(ImportFields::Zahlungsweise).sourceText, QStringLiteral("Siehe Beschreibung"));

    ImportFields other(0);
    // A different header set recalls nothing and leaves the fields as they were.
    EXPECT_FALSE(memory.recall({"Name", "Text"}, other));
    EXPECT_TRUE(other.isUnassigned(ImportFields::Titel));
}
