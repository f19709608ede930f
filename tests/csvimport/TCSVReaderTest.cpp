/*
 * Checks the CSV reader by feeding it bytes and comparing the fields of every line it yields.
 * readAll drives the reader in the order callers must use: ReadLine first, then Eof, then
 * FieldCount fields through GetField, then ReadLine again. The cases cover quoting, the four kinds
 * of line end, reading past the end, long lines, and choosing UTF-8, Windows-1252 or UTF-16 for
 * each line. They also check the system list separator, line numbers over a stream, and where an
 * unclosed quote opens.
 */
#include "core/AppError.h"
#include "csvimport/TCSVReader.h"

#include <QBuffer>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

using Lines = QList<QStringList>;

// Every line the reader yields until Eof, a line without fields as an empty list.
Lines readAll(const QByteArray &content, char separator = ';')
{
    TCSVReader reader(content, separator);
    Lines lines;
    // Eof turns true only after a ReadLine finds no more input, so a trailing line break still
    // yields one last empty line, and an empty file yields one empty line.
    for (reader.ReadLine(); !reader.Eof(); reader.ReadLine()) {
        QStringList fields;
        for (int i = 0; i < reader.FieldCount(); ++i)
            fields.append(reader.GetField(i));
        lines.append(fields);
    }
    return lines;
}

// The name goes into SCOPED_TRACE, so a failing expectation says which case it came from.
struct ReaderCase {
    const char *name;
    QByteArray content;
    Lines expected;
};

// The literals in this file are UTF-8 bytes; decoding them gives the QString that the reader's
// output is compared against.
QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

TEST(TCSVReader, SplitsLinesAndDecodesFields)
{
    // An opening quote is dropped, but a quote after the closing one stays as an ordinary byte:
    // "abc"def reads abc"def. A trailing separator adds an empty field, and a lone quote at the
    // end gives one empty field.
    const ReaderCase cases[] = {
        {"CR LF lines end with an empty line", "a;b;c\r\n1;\"x;y\";3\r\n", {{"a", "b", "c"}, {"1", "x;y", "3"}, {}}},
        {"without the final line break", "a;b;c\r\n1;\"x;y\";3", {{"a", "b", "c"}, {"1", "x;y", "3"}}},
        {"doubled quotes become one", "\"ab\"\"cd\"\"\"", {{"ab\"cd\""}}},
        {"text after the closing quote is kept whole", "\"abc\"def;\"Jacke\" XL", {{"abc\"def", "Jacke\" XL"}}},
        {"a title that begins with a quote", "\"\"\"Star Wars\"\" Figur\"", {{"\"Star Wars\" Figur"}}},
        {"a trailing separator gives an empty field", "a;", {{"a", ""}}},
        {"an empty line has no field", "a\r\n\r\nb", {{"a"}, {}, {"b"}}},
        {"a quoted line break stays in the field", "\"x\r\ny\";z\r\nq", {{"x\r\ny", "z"}, {"q"}}},
        {"a quote inside a field is an ordinary byte", "x\"y\"", {{"x\"y\""}}},
        {"an empty file", "", {{}}},
        {"LF alone ends a line", "a;b\nc;d\n", {{"a", "b"}, {"c", "d"}, {}}},
        {"CR alone ends a line", "a;b\rc;d", {{"a", "b"}, {"c", "d"}}},
        {"a last CR stays inside the buffer", "a\r", {{"a"}, {}}},
        {"mixed line ends", "a\r\nb\nc\rd", {{"a"}, {"b"}, {"c"}, {"d"}}},
        {"an unclosed quote runs to the end", "a;b\r\n\"open;x\r\ny", {{"a", "b"}, {"open;x\r\ny"}}},
        {"a lone quote at the end", "a\r\n\"", {{"a"}, {""}}},
        {"an empty quoted field", "\"\";x", {{"", "x"}}},
    };
    for (const ReaderCase &c : cases) {
        // Labels any failure in this iteration with the case name.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readAll(c.content), c.expected);
    }
}

TEST(TCSVReader, ReadingPastEofFails)
{
    TCSVReader reader(QByteArray("a;b"), ';');
    reader.ReadLine();
    EXPECT_FALSE(reader.Eof());
    EXPECT_EQ(reader.FieldCount(), 2);
    // The second ReadLine finds only the end, so Eof is true and the field count drops to 0.
    reader.ReadLine();
    EXPECT_TRUE(reader.Eof());
    EXPECT_EQ(reader.FieldCount(), 0);
    // A third ReadLine after Eof throws AppError instead of yielding another empty line.
    try {
        reader.ReadLine();
        FAIL() << "no error";
    } catch (const AppError &error) {
        EXPECT_EQ(error.text(), QStringLiteral("Try to read past eof"));
    }
    // Reset rewinds to the start, so the first line can be read again.
    reader.Reset();
    reader.ReadLine();
    EXPECT_EQ(reader.GetField(1), QStringLiteral("b"));
}

TEST(TCSVReader, FieldArrayGrowsBeyondItsFirstCapacity)
{
    QByteArray line;
    // 250 numbers, each followed by ';', give 251 fields; the last one is empty because of the
    // trailing separator.
    for (int i = 0; i < 250; ++i)
        line += QByteArray::number(i) + ';';
    TCSVReader reader(line, ';');
    reader.ReadLine();
    // ASSERT stops the test here, so GetField(250) is never asked of a shorter line.
    ASSERT_EQ(reader.FieldCount(), 251);
    EXPECT_EQ(reader.GetField(0), QStringLiteral("0"));
    EXPECT_EQ(reader.GetField(249), QStringLiteral("249"));
    EXPECT_EQ(reader.GetField(250), QString());
}

TEST(TCSVReader, ReadsUtf8WithOrWithoutByteOrderMarkAndOtherwiseWindows1252)
{
    // The fourth case shows that a byte-order mark alone does not force UTF-8: invalid UTF-8 after
    // it is still read as Windows-1252. The literal is split before "e" because e is a hex digit
    // and would extend \xDF.
    const struct {
        const char *name;
        QByteArray content;
        bool utf8;
    } cases[] = {
        {"UTF-8", "Größe;Preis", true},
        {"UTF-8 with byte-order mark", "\xEF\xBB\xBFGröße;Preis", true},
        {"Windows-1252", "Gr\xF6\xDF" "e;Preis", false},
        {"Windows-1252 after a byte-order mark", "\xEF\xBB\xBFGr\xF6\xDF" "e;Preis", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TCSVReader reader(c.content, ';');
        reader.ReadLine();
        // lineIsUtf8 reports the decision made for the line just read.
        EXPECT_EQ(reader.lineIsUtf8(), c.utf8);
        ASSERT_EQ(reader.FieldCount(), 2);
        EXPECT_EQ(reader.GetField(0), text("Größe"));
    }
    // Byte 0x80 is the euro sign in Windows-1252.
    TCSVReader euro(QByteArray("\x80 5"), ';');
    euro.ReadLine();
    EXPECT_EQ(euro.GetField(0), text("€ 5"));
}

TEST(TCSVReader, TabAndTheSystemListSeparator)
{
    // With a tab separator, ';' is an ordinary byte inside a field.
    EXPECT_EQ(readAll("a\tb;c", '\t'), (Lines{{"a", "b;c"}}));
    // The system's list separator, whatever the program's display locale is.
    const Lines expected
        = QLocale::system().decimalPoint() == QLatin1String(",") ? Lines{{"a", "b,c"}} : Lines{{"a;b", "c"}};
    // A copy of the current default locale, restored at the end so later tests see the same
    // default.
    const QLocale saved;
    for (const QLocale::Language display : {QLocale::German, QLocale::English}) {
        QLocale::setDefault(QLocale(display));
        // Separator '\0' asks for the system's list separator: ';' where the system decimal point
        // is a comma, ',' otherwise. Changing the default (display) locale must not change it.
        EXPECT_EQ(readAll("a;b,c", '\0'), expected) << QLocale::languageToString(display).toStdString();
    }
    QLocale::setDefault(saved);
}

TEST(TCSVReader, ReadsAStreamAndCountsLinesOfTheFile)
{
    QByteArray content("kopf\r\n\"zwei\nzeilen\";x\r\ndrei\n");
    QBuffer stream(&content);
    ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
    TCSVReader reader(stream, ';');
    QList<int> lineNumbers;
    for (reader.ReadLine(); !reader.Eof(); reader.ReadLine()) {
        if (reader.FieldCount() > 0)
            lineNumbers.append(reader.LineNumber());
    }
    EXPECT_EQ(lineNumbers, (QList<int>{1, 2, 4}));
}

TEST(TCSVReader, EachLineHasItsOwnEncoding)
{
    // One stray Windows-1252 byte leaves the UTF-8 lines around it alone.
    const QByteArray content = "Größe;Maß\r\nKaffee f\xFCr zwei;\x80 5\r\n\"Grün\nund Weiß\";x\r\n";
    EXPECT_EQ(readAll(content),
        (Lines{
            {text("Größe"), text("Maß")}, {text("Kaffee für zwei"), text("€ 5")}, {text("Grün\nund Weiß"), "x"}, {}}));
    TCSVReader reader(content, ';');
    // Reading to the end lets the counters cover every line. The trailing empty line counts as
    // neither, so the two counts are 2 and 1.
    for (reader.ReadLine(); !reader.Eof(); reader.ReadLine()) { }
    EXPECT_EQ(reader.utf8Lines(), 2);
    EXPECT_EQ(reader.windows1252Lines(), 1);
}

TEST(TCSVReader, Utf16WithByteOrderMark)
{
    const QString lines = text("Größe;Preis\r\n\"✓ Haken\";12,50\r\n");
    QByteArray little("\xFF\xFE");
    QByteArray big("\xFE\xFF");
    for (const QChar ch : lines) {
        // Each code unit is written as its low byte then its high byte after FF FE, and high then
        // low after FE FF.
        little.append(static_cast<char>(ch.unicode() & 0xFF)).append(static_cast<char>(ch.unicode() >> 8));
        big.append(static_cast<char>(ch.unicode() >> 8)).append(static_cast<char>(ch.unicode() & 0xFF));
    }
    for (const QByteArray &content : {little, big}) {
        EXPECT_EQ(readAll(content), (Lines{{text("Größe"), "Preis"}, {text("✓ Haken"), "12,50"}, {}}));
        // No ReadLine has run yet, so the byte-order mark is recognised when the reader is built.
        EXPECT_TRUE(TCSVReader(content, ';').isUtf16());
    }
}

TEST(TCSVReader, NamesTheLineWhereAnUnclosedQuoteOpens)
{
    const struct {
        QByteArray content;
        qint64 line;
    } cases[] = {
        {"a;b\r\nc;d\r\n", 0},
        {"a;b\r\n\"open;x\r\ny\r\nz", 2},
        {"a;\"zwei\nZeilen\"\nb;\"offen\nc;d\n", 3},
        {"a\r\n\"", 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.content.toStdString());
        TCSVReader reader(c.content, ';');
        for (reader.ReadLine(); !reader.Eof(); reader.ReadLine()) { }
        EXPECT_EQ(reader.unclosedQuoteLine(), c.line);
    }
}

TEST(TCSVReader, ReadsBytesItDoesNotOwn)
{
    const QByteArray content("a;b\r\nc;d");
    // The reader works on content's buffer, so content must stay alive and unchanged while the
    // reader is used.
    TCSVReader reader(content.constData(), content.size(), ';');
    reader.ReadLine();
    reader.ReadLine();
    EXPECT_EQ(reader.GetField(1), QStringLiteral("d"));
    EXPECT_EQ(reader.LineNumber(), 2);
}
