/*
 * Checks that XmlRecordParser turns a whole reply into rows for the element names and columns it
 * is given, and that it refuses broken or oversized markup with a German reason. Each test parses
 * one reply in the constructor and then reads failed(), errorMessage() and records(). The helpers
 * build deep nesting and long attribute lists, and parse() asks for "auktionen" records with the
 * columns of IdAndTitle. The expected rows show that the columns come back in the order of the
 * column list, not the order in the reply.
 */
#include "exchange/XmlRecordParser.h"
#include "exchange/MarkupLimits.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

// The columns asked for in most tests. Each expected row lists id first, then titel, then one more
// entry that is empty here.
const QStringList IdAndTitle = {QStringLiteral("id"), QStringLiteral("titel")};

// nested(2, "x") gives "<b><b>x</b></b>", which is depth opening tags, the core, then depth
// closing tags.
QByteArray nested(int depth, const QByteArray &core)
{
    return QByteArray("<b>").repeated(depth) + core + QByteArray("</b>").repeated(depth);
}

// withAttributes(2) gives `<auktionen a0="1" a1="1">`. The names are distinct, so the only thing
// that can be wrong with the tag is how many attributes it has. The tag is left open, and the
// caller closes it.
QByteArray withAttributes(int count)
{
    QByteArray tag = "<auktionen";
    for (int i = 0; i < count; ++i)
        tag += " a" + QByteArray::number(i) + "=\"1\"";
    return tag + ">";
}

// Maps the element name "auktionen" to its columns. Records under any other name are not
// collected.
XmlRecordParser parse(const QByteArray &reply)
{
    return XmlRecordParser(reply, {{QStringLiteral("auktionen"), IdAndTitle}});
}

} // namespace

TEST(XmlRecordParser, DeeplyNestedFieldTextIsReadWithoutExhaustingTheStack)
{
    // Sixty thousand levels overflowed the stack when each level was a call of its own.
    const QByteArray reply = "<daten><auktionen><id>7</id><titel>Lampe " + nested(60000, "innen")
        + " aus</titel>"
          "</auktionen><auktionen><id>8</id></auktionen></daten>";
    // The text of all 60000 <b> levels joins into the field without the tags, which gives "Lampe
    // innen aus".
    const XmlRecordParser parser = parse(reply);
    ASSERT_FALSE(parser.failed()) << parser.errorMessage().toStdString();
    const array_Datenfelder rows = parser.records(QStringLiteral("auktionen"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], QStringList({"7", "Lampe innen aus", ""}));
    // The second record has no titel. Its id must still be read after the deep field, which shows
    // that parsing went on past the nesting.
    EXPECT_EQ(rows[1].value(0), QStringLiteral("8")) << "the record after the nested field is read as well";
}

TEST(XmlRecordParser, NestedFieldTextKeepsEntitiesAndCharacterData)
{
    // &amp; and &lt;/&gt; are decoded, the <i> tags are dropped but their text is kept, and the
    // CDATA is taken literally. That gives "A & B<c> <D>". The titel comes before the id in the
    // reply, but the row still follows the column order.
    const QByteArray reply = "<daten><auktionen><titel>A &amp; <i>B<![CDATA[<c>]]></i> &lt;D&gt;</titel>"
                             "<id>1</id></auktionen></daten>";
    const XmlRecordParser parser = parse(reply);
    ASSERT_FALSE(parser.failed());
    EXPECT_EQ(parser.records(QStringLiteral("auktionen")).value(0), QStringList({"1", "A & B<c> <D>", ""}));
}

TEST(XmlRecordParser, AnElementWithTooManyAttributesIsRefusedAtOnce)
{
    struct Case {
        int attributes;
        bool refused;
    };
    // The cases are no attributes, exactly the limit, one over it, and a count far beyond it. Only
    // the last two must fail.
    for (const Case &c : {Case{0, false}, Case{MarkupLimits::MaxAttributesPerElement, false},
             Case{MarkupLimits::MaxAttributesPerElement + 1, true}, Case{200000, true}}) {
        const QByteArray reply = "<daten>\n" + withAttributes(c.attributes) + "<id>1</id></auktionen></daten>";
        QElapsedTimer clock;
        clock.start();
        const XmlRecordParser parser = parse(reply);
        // The time bound makes the refusal come promptly, even for 200000 attributes.
        EXPECT_LT(clock.elapsed(), 2000) << c.attributes;
        EXPECT_EQ(parser.failed(), c.refused) << c.attributes;
        if (c.refused) {
            EXPECT_TRUE(parser.records(QStringLiteral("auktionen")).isEmpty());
            // The expected text ties MaxAttributesPerElement to 256. A refused parse also yields
            // no records.
            EXPECT_TRUE(parser.errorMessage().contains(QStringLiteral("mehr als 256 Attribute (Zeile 2)")))
                << parser.errorMessage().toStdString();
        }
    }
}

TEST(XmlRecordParser, ARecordWithMoreFieldsThanAnyServerSendsIsRefused)
{
    // Builds a record with one id field followed by extraFields empty <x/> fields.
    const auto reply = [](int extraFields) {
        return "<daten><auktionen><id>1</id>" + QByteArray("<x/>").repeated(extraFields) + "</auktionen></daten>";
    };
    // id plus MaxFieldsPerRecord - 1 extras is exactly MaxFieldsPerRecord fields and is accepted.
    // One more extra field is refused, as "mehr als 10000 Felder".
    EXPECT_FALSE(parse(reply(XmlRecordParser::MaxFieldsPerRecord - 1)).failed());
    const XmlRecordParser refused = parse(reply(XmlRecordParser::MaxFieldsPerRecord));
    EXPECT_TRUE(refused.failed());
    EXPECT_TRUE(refused.records(QStringLiteral("auktionen")).isEmpty());
    EXPECT_TRUE(refused.errorMessage().contains(QStringLiteral("mehr als 10000 Felder")));
}

TEST(XmlRecordParser, ReasonsAreGivenInGermanWithLineAndColumn)
{
    const struct {
        QByteArray reply;
        const char *reason;
    } cases[] = {
        {"<daten>\n<a>1</b>\n</daten>", "Start- und End-Tag passen nicht zusammen (Zeile 2, Spalte"},
        {"<daten><a>1</a>", "Unerwartetes Ende des Dokuments (Zeile 1, Spalte"},
        {"<daten><a>1\x01</a></daten>", "Ungültiges Zeichen (Zeile 1, Spalte"},
        {"<daten></daten><mehr/>", "Das Dokument ist kein wohlgeformtes XML (Zeile 1, Spalte"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reply.toStdString());
        // Asks for element "a" with column "x". Every case must fail anyway, before any record
        // matters.
        const XmlRecordParser parser(c.reply, {{QStringLiteral("a"), {QStringLiteral("x")}}});
        ASSERT_TRUE(parser.failed());
        const QString message = parser.errorMessage();
        // The message starts with a fixed German heading. section(..., 2) skips the first two
        // "\r\n"-separated parts, so the reason with its line and column must follow the second
        // "\r\n".
        EXPECT_TRUE(message.startsWith(
            QStringLiteral("XML-Error bei der Datenübername!\r\nBitte geben Sie diesen Fehler weiter: ")))
            << message.toStdString();
        EXPECT_TRUE(message.section(QStringLiteral("\r\n"), 2).startsWith(QString::fromUtf8(c.reason)))
            << message.toStdString();
    }
}
