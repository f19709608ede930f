/*
 * Splits delimited text into lines and fields without copying per line. ReadLine scans from the
 * cursor to the next line end outside quotes, records each field's byte range, and counts the file
 * lines that quoted fields span. GetField decodes a stored range only on request, removing quotes
 * and using the encoding chosen for that line. setUp runs once per constructor: it converts UTF-16
 * to UTF-8, skips a UTF-8 byte-order mark, picks the separator, and calls Reset, which every read
 * starts from.
 */
#include "csvimport/TCSVReader.h"

#include "core/AppError.h"
#include "store/Cp1252.h"

#include <QIODevice>
#include <QLocale>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>

namespace {

// The size is even, so no 2-byte UTF-16 unit is split between slices. Only one slice at a time
// exists as a temporary QString.
constexpr qint64 Utf16ChunkBytes = 4 * 1024 * 1024;

bool startsWith(const char *data, qint64 size, const char *prefix, qint64 prefixSize)
{
    return size >= prefixSize && std::equal(prefix, prefix + prefixSize, data);
}

// The content of a UTF-16 file after its byte-order mark, as UTF-8, converted piece by piece.
QByteArray utf16ToUtf8(const char *data, qint64 size, QStringDecoder::Encoding encoding)
{
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    QByteArray utf8;
    // For ASCII text, UTF-8 is exactly half the UTF-16 size.
    utf8.reserve(size / 2);
    for (qint64 offset = 0; offset < size; offset += Utf16ChunkBytes) {
        const qint64 length = std::min(Utf16ChunkBytes, size - offset);
        utf8.append(QString(decoder.decode(QByteArrayView(data + offset, length))).toUtf8());
    }
    return utf8;
}

qint64 countOf(const char *begin, const char *end, char byte)
{
    qint64 count = 0;
    // Each memchr hit is counted and the search resumes one byte past it.
    for (const char *p = begin; (p = static_cast<const char *>(std::memchr(p, byte, static_cast<size_t>(end - p))));
         ++p)
        ++count;
    return count;
}

// CR LF, LF and CR each end a line.
qint64 lineBreaksIn(const char *begin, const char *end)
{
    const qint64 feeds = countOf(begin, end, '\n');
    qint64 returns = 0;
    for (const char *p = begin; (p = static_cast<const char *>(std::memchr(p, '\r', static_cast<size_t>(end - p))));
         ++p) {
        // A CR directly followed by LF is left to the LF count, so CR LF counts once. For example,
        // "a\r\nb\rc\n" gives 2 feeds plus 1 lone CR, which is 3.
        if (p + 1 == end || p[1] != '\n')
            ++returns;
    }
    return feeds + returns;
}

bool isAscii(const char *bytes, qint64 length)
{
    qint64 i = 0;
    // Tests the high bit of eight bytes at once. memcpy avoids an unaligned 64-bit read.
    for (; i + 8 <= length; i += 8) {
        quint64 word;
        std::memcpy(&word, bytes + i, 8);
        if (word & Q_UINT64_C(0x8080808080808080))
            return false;
    }
    for (; i < length; ++i) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

TCSVReader::TCSVReader(QIODevice &stream, char separator) : m_owned(stream.readAll())
{
    m_data = m_owned.constData();
    m_size = m_owned.size();
    setUp(separator);
}

TCSVReader::TCSVReader(const QByteArray &content, char separator) : m_owned(content)
{
    m_data = m_owned.constData();
    m_size = m_owned.size();
    setUp(separator);
}

TCSVReader::TCSVReader(const char *data, qint64 size, char separator) : m_data(data), m_size(size)
{
    setUp(separator);
}

void TCSVReader::setUp(char separator)
{
    const bool littleEndian = startsWith(m_data, m_size, "\xFF\xFE", 2);
    const bool bigEndian = startsWith(m_data, m_size, "\xFE\xFF", 2);
    if (littleEndian || bigEndian) {
        // The mark's two bytes are skipped. From here on all parsing works on the UTF-8 copy held
        // in m_owned.
        m_owned = utf16ToUtf8(m_data + 2, m_size - 2, littleEndian ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        m_data = m_owned.constData();
        m_size = m_owned.size();
        m_utf16 = true;
    }
    // Reset starts every pass after this mark, so the mark never reaches the first field.
    m_contentStart = startsWith(m_data, m_size, "\xEF\xBB\xBF", 3) ? 3 : 0;
    m_separator = separator != '\0' ? separator : systemListSeparator();
    // storeField grows the vector by doubling, which needs a non-empty start.
    m_fields.resize(InitialFieldCapacity);
    Reset();
}

char TCSVReader::systemListSeparator()
{
    // The system's, not the program's German display locale.
    return QLocale::system().decimalPoint() == QLatin1String(",") ? ';' : ',';
}

bool TCSVReader::isValidUtf8(const char *bytes, qint64 length)
{
    const auto *b = reinterpret_cast<const unsigned char *>(bytes);
    qint64 i = 0;
    while (i < length) {
        const unsigned char lead = b[i];
        // Bytes below 0x80 are single-byte characters.
        if (lead < 0x80) {
            // Plain text goes eight bytes at a time.
            if (i + 8 <= length && isAscii(bytes + i, 8))
                i += 8;
            else
                ++i;
            continue;
        }
        int follow = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // C0 and C1 are rejected as leads because they could only start overlong two-byte forms.
        if (lead >= 0xC2 && lead <= 0xDF) {
            follow = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            follow = 2;
            // E0 needs A0 or higher to exclude overlong three-byte forms. ED stops at 9F to
            // exclude UTF-16 surrogates.
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            follow = 3;
            // F0 needs 90 or higher to exclude overlong four-byte forms. F4 stops at 8F to stay at
            // or below U+10FFFF. F5 and above, and stray continuation bytes, are rejected.
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        // A sequence cut off by the end of the range is invalid. For example, C3 A9 ("é") needs i
        // + 1 < length.
        if (i + follow >= length)
            return false;
        if (b[i + 1] < low || b[i + 1] > high)
            return false;
        for (int k = 2; k <= follow; ++k) {
            if (b[i + k] < 0x80 || b[i + k] > 0xBF)
                return false;
        }
        i += follow + 1;
    }
    return true;
}

void TCSVReader::Reset()
{
    m_cursor = m_contentStart;
    m_atEnd = false;
    m_eof = false;
    m_fieldCount = 0;
    m_lineNumber = 0;
    // Line numbers are 1-based and advance by the line breaks that skipQuoted finds, plus one per
    // line read.
    m_nextLineNumber = 1;
    m_lineUtf8 = true;
    m_unclosedQuoteLine = 0;
    m_utf8Lines = 0;
    m_windows1252Lines = 0;
}

bool TCSVReader::isLineEnd(qint64 position) const
{
    // Running past the content counts as a line end, so the scan stops there.
    return position >= m_size || m_data[position] == '\r' || m_data[position] == '\n';
}

qint64 TCSVReader::lineBreakLength(qint64 position) const
{
    return m_data[position] == '\r' && position + 1 < m_size && m_data[position + 1] == '\n' ? 2 : 1;
}

qint64 TCSVReader::skipQuoted(qint64 position, qint64 *closingQuote)
{
    // The line where the quote opened is remembered in case the quote never closes.
    const qint64 openedOn = m_nextLineNumber;
    qint64 p = position + 1;
    while (p < m_size) {
        const auto *quote
            = static_cast<const char *>(std::memchr(m_data + p, QuoteChar, static_cast<size_t>(m_size - p)));
        const qint64 stop = quote ? quote - m_data : m_size;
        // Line breaks inside the quoted text advance the file's line count but do not end the
        // record.
        m_nextLineNumber += lineBreaksIn(m_data + p, m_data + stop);
        if (!quote)
            break;
        // A doubled quote is text, not the end. For `"a""b",c`, the quote at 2 is followed by one
        // at 3, so the scan resumes at 4, and the quote at 5 closes the field; 6 is returned.
        if (stop + 1 < m_size && m_data[stop + 1] == QuoteChar) {
            p = stop + 2;
            continue;
        }
        *closingQuote = stop;
        return stop + 1;
    }
    *closingQuote = -1;
    // Only the first unclosed quote is kept. The field then runs to the end of the content.
    if (m_unclosedQuoteLine == 0)
        m_unclosedQuoteLine = openedOn;
    return m_size;
}

void TCSVReader::storeField(qint64 start, qint64 end, qint64 closingQuote)
{
    if (m_fieldCount == static_cast<int>(m_fields.size()))
        m_fields.resize(m_fields.size() * 2);
    m_fields[static_cast<size_t>(m_fieldCount++)] = {start, end - start, closingQuote};
}

void TCSVReader::ReadLine()
{
    m_fieldCount = 0;
    // After the last line, one more call sets Eof with no fields, and any call after that raises.
    // A file ending in a line break first yields one more call with zero fields, because the
    // cursor then sits at m_size.
    if (m_atEnd) {
        if (m_eof)
            throw AppError(QStringLiteral("Try to read past eof"));
        m_eof = true;
        return;
    }
    m_lineNumber = m_nextLineNumber;
    qint64 start = m_cursor;
    qint64 p = m_cursor;
    qint64 closingQuote = -1;
    if (p < m_size && m_data[p] == QuoteChar)
        p = skipQuoted(p, &closingQuote);
    // Separators and line breaks inside quotes were already skipped by skipQuoted. Text after a
    // closing quote is scanned on as part of the same field.
    while (!isLineEnd(p)) {
        if (m_data[p] != m_separator) {
            ++p;
            continue;
        }
        storeField(start, p, closingQuote);
        start = ++p;
        closingQuote = -1;
        if (p < m_size && m_data[p] == QuoteChar)
            p = skipQuoted(p, &closingQuote);
    }
    // An empty line yields no fields, while "a;" yields two: "a" and an empty one.
    if (p != m_cursor)
        storeField(start, p, closingQuote);
    const bool ascii = isAscii(m_data + m_cursor, p - m_cursor);
    // The encoding is chosen for the whole line, so all its fields decode the same way. Pure ASCII
    // lines are not counted in either tally.
    m_lineUtf8 = ascii || isValidUtf8(m_data + m_cursor, p - m_cursor);
    if (!ascii)
        ++(m_lineUtf8 ? m_utf8Lines : m_windows1252Lines);
    ++m_nextLineNumber;
    if (p >= m_size) {
        m_atEnd = true;
        m_cursor = m_size;
    } else {
        // The cursor moves past CR LF as a single break.
        m_cursor = p + lineBreakLength(p);
    }
}

QString TCSVReader::decode(const char *bytes, qint64 length) const
{
    if (m_lineUtf8)
        return QString::fromUtf8(bytes, length);
    // fromRawData wraps the bytes without copying them for the Windows-1252 decoder.
    return Cp1252::decode(QByteArray::fromRawData(bytes, length));
}

QString TCSVReader::GetField(int index) const
{
    const FieldView &field = m_fields[static_cast<size_t>(index)];
    const char *bytes = m_data + field.start;
    // An empty field returns a null QString.
    if (field.length == 0)
        return QString();
    if (bytes[0] != QuoteChar)
        return decode(bytes, field.length);
    // Without its opening and its closing quote; each doubled quote inside stands for one.
    // What follows the closing quote up to the separator is kept as it stands.
    const qint64 innerEnd = field.closingQuote < 0 ? field.length : field.closingQuote - field.start;
    // Text after a closing quote only exists when the quote was closed and did not end the field.
    const bool textAfter = field.closingQuote >= 0 && innerEnd + 1 < field.length;
    const char *inner = bytes + 1;
    const char *end = bytes + innerEnd;
    const auto *quote = static_cast<const char *>(std::memchr(inner, QuoteChar, static_cast<size_t>(end - inner)));
    // Fast path: no inner quotes and nothing after the quote, so the inner bytes decode directly.
    if (!quote && !textAfter)
        return decode(inner, end - inner);
    QByteArray text;
    text.reserve(field.length);
    while (quote) {
        // Up to and with the first quote of a pair; the second is left out.
        text.append(inner, quote - inner + 1);
        // For a field stored as `"a""b"`, the inner range is a""b. The first quote is appended and
        // its partner skipped, giving a"b.
        inner = quote + 1 < end && quote[1] == QuoteChar ? quote + 2 : quote + 1;
        quote = static_cast<const char *>(std::memchr(inner, QuoteChar, static_cast<size_t>(end - inner)));
    }
    text.append(inner, end - inner);
    if (textAfter)
        text.append(bytes + innerEnd, field.length - innerEnd);
    return decode(text.constData(), text.size());
}
