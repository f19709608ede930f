#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <vector>

class QIODevice;

// Reads a delimited text file and hands it out one line at a time. The bytes are either
// held by the reader or lent by the caller (a mapped file), never copied line by line;
// fields are kept as positions into them and decoded only when asked for. A line ends at
// CR LF, LF or CR. Each line is decoded on its own: UTF-8 when its bytes are valid UTF-8,
// otherwise Windows-1252. A file with a UTF-16 byte-order mark is read as UTF-16.
class TCSVReader {
public:
    // Reads the stream completely; the stream stays the caller's. A zero separator
    // selects the system's list separator.
    TCSVReader(QIODevice &stream, char separator);
    TCSVReader(const QByteArray &content, char separator);
    // Reads size bytes at data, which the caller keeps unchanged while the reader lives.
    TCSVReader(const char *data, qint64 size, char separator);

    // Back to the first line.
    void Reset();
    // Splits the next line into fields. Raises AppError once Eof is set.
    void ReadLine();
    int FieldCount() const { return m_fieldCount; }
    // The decoded text of field index (0 <= index < FieldCount()).
    QString GetField(int index) const;
    bool Eof() const { return m_eof; }
    // Where the next line begins, in bytes of the content.
    qint64 position() const { return m_cursor; }

    // The 1-based line of the file where the current line begins (a quoted field may
    // span several lines of the file).
    qint64 LineNumber() const { return m_lineNumber; }
    // The line of the file where a quote opened that is never closed; 0 while none was met.
    qint64 unclosedQuoteLine() const { return m_unclosedQuoteLine; }
    // Whether the current line was read as UTF-8 (plain ASCII counts as UTF-8).
    bool lineIsUtf8() const { return m_lineUtf8; }
    bool isUtf16() const { return m_utf16; }
    // Lines so far with bytes beyond ASCII, read as UTF-8 and as Windows-1252.
    qint64 utf8Lines() const { return m_utf8Lines; }
    qint64 windows1252Lines() const { return m_windows1252Lines; }
    char separator() const { return m_separator; }
    // The list separator of the user's locale: ";" where the decimal separator is the comma.
    static char systemListSeparator();
    // Whether the bytes are valid UTF-8 (no overlong forms, no surrogates).
    static bool isValidUtf8(const char *bytes, qint64 length);

private:
    struct FieldView {
        qint64 start = 0;
        qint64 length = 0;
        // For a field that starts with a quote: where its closing quote stands, or -1 when
        // it never came (the field then runs to the end of the content).
        qint64 closingQuote = -1;
    };

    void setUp(char separator);
    bool isLineEnd(qint64 position) const;
    qint64 lineBreakLength(qint64 position) const;
    // From an opening quote to the byte after its closing quote, or to the content's end.
    qint64 skipQuoted(qint64 position, qint64 *closingQuote);
    void storeField(qint64 start, qint64 end, qint64 closingQuote);
    QString decode(const char *bytes, qint64 length) const;

    static constexpr char QuoteChar = '"';
    static constexpr int InitialFieldCapacity = 100;

    // Holds the content when the reader owns it (read from a stream, or UTF-16 turned into UTF-8).
    QByteArray m_owned;
    const char *m_data = nullptr;
    qint64 m_size = 0;
    qint64 m_contentStart = 0;
    qint64 m_cursor = 0;
    char m_separator = ';';
    bool m_utf16 = false;
    bool m_lineUtf8 = true;
    bool m_atEnd = false;
    bool m_eof = false;
    std::vector<FieldView> m_fields;
    int m_fieldCount = 0;
    qint64 m_lineNumber = 0;
    qint64 m_nextLineNumber = 1;
    qint64 m_unclosedQuoteLine = 0;
    qint64 m_utf8Lines = 0;
    qint64 m_windows1252Lines = 0;
};
