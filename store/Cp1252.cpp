/*
 * Converts between Qt strings and Windows-1252 bytes. byteOf maps one code point, and encode,
 * toWireHtml and unencodable all rely on it, while decode reads the same table in the other
 * direction. Code points below 0x80 and from 0xA0 to 0xFF map to the byte of equal value. The 32
 * bytes in between come from HighTable, which is searched linearly.
 */
#include "store/Cp1252.h"

#include <QList>

#include <array>

namespace Cp1252 {

namespace {
// Code points of the bytes 0x80 to 0x9F; the undefined ones keep their C1 value.
constexpr std::array<char16_t, 32> HighTable = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};

} // namespace

int byteOf(char32_t unicode)
{
    // In these two ranges the code point and the byte are the same number. Any other code point
    // can only be encoded if it appears in the table.
    if (unicode < 0x80 || (unicode >= 0xA0 && unicode <= 0xFF))
        return static_cast<int>(unicode);
    // A match at index i gives byte 0x80 + i, so a match at index 3 returns 0x83.
    for (size_t i = 0; i < HighTable.size(); ++i) {
        if (HighTable[i] == unicode)
            return static_cast<int>(0x80 + i);
    }
    return -1;
}

QByteArray encode(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar ch : text) {
        const int byte = byteOf(ch.unicode());
        bytes.append(byte < 0 ? '?' : static_cast<char>(byte));
    }
    return bytes;
}

QString toWireHtml(const QString &html)
{
    QString wire;
    wire.reserve(html.size());
    for (qsizetype i = 0; i < html.size(); ++i) {
        const QChar ch = html.at(i);
        if (byteOf(ch.unicode()) >= 0) {
            wire.append(ch);
            continue;
        }
        char32_t codePoint = ch.unicode();
        // A complete surrogate pair is joined into one code point so the reference names the real
        // character. For example, U+1F600 is written as "&#128512;", which is the decimal value,
        // not hex.
        if (ch.isHighSurrogate() && i + 1 < html.size() && html.at(i + 1).isLowSurrogate())
            codePoint = QChar::surrogateToUcs4(ch, html.at(++i));
        else if (ch.isSurrogate())
            codePoint = QChar::ReplacementCharacter; // half a pair names no character
        wire += QStringLiteral("&#") + QString::number(codePoint) + QLatin1Char(';');
    }
    return wire;
}

QString decode(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    // Each byte yields exactly one QChar, so the text is as long as the input. A byte from 0x80 to
    // 0x9F is looked up at index byte − 0x80.
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        if (value >= 0x80 && value < 0xA0)
            text.append(QChar(HighTable[value - 0x80]));
        else
            text.append(QChar(value));
    }
    return text;
}

QString unencodable(const QString &text)
{
    QString found;
    // Working on UCS-4 reports a supplementary character once as a whole, not as two halves. The
    // contains check keeps only the first occurrence of each character.
    for (const char32_t c : text.toUcs4()) {
        const QString character = QString::fromUcs4(&c, 1);
        if (byteOf(c) < 0 && !found.contains(character))
            found += character;
    }
    return found;
}

} // namespace Cp1252
