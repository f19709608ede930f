#pragma once

#include "csvimport/TCSVReader.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// One CSV file as the import wizard shows and imports it: the header line first, then the
// data lines. The file is mapped into memory, not copied; loading reads it through once
// for its shape (rows, columns, encoding, an unclosed quote) and keeps only the header and
// the first lines for the preview. The import then reads the rows from the file again.
class CsvTable {
public:
    struct Line {
        qint64 fileLine = 0;
        QStringList fields;
    };

    enum class Encoding { Ascii, Utf8, Windows1252, Utf8AndWindows1252, Utf16 };

    static constexpr int PreviewRows = 200;

    CsvTable() = default;

    // Reads the file with the given separator (0: the system's list separator). Raises
    // AppError with a German message when the file cannot be opened.
    static CsvTable load(const QString &path, char separator);
    static CsvTable parse(const QByteArray &content, char separator);
    // The separator the wizard's field stands for: its first character, a tab for a
    // typed tab or the word "Tab", and 0 (the system's list separator) when it is empty.
    static char separatorFromText(const QString &text);

    const QStringList &headers() const { return m_headers; }
    // The first data lines, at most PreviewRows.
    const std::vector<Line> &preview() const { return m_preview; }
    // Data lines: every line after the header that holds at least one field.
    int rowCount() const { return m_rowCount; }
    // The widest line, header included.
    int columnCount() const { return m_columnCount; }
    // False when no line was split into more than one field (the separator is probably wrong).
    bool separatorFound() const { return m_separatorFound; }
    // The line of the file where a quote opens that is never closed; 0 when there is none.
    qint64 unclosedQuoteLine() const { return m_unclosedQuoteLine; }
    Encoding encoding() const { return m_encoding; }
    // "UTF-8", "Windows-1252", ... as the wizard names it.
    static QString encodingName(Encoding encoding);

private:
    class Source;

public:
    // The data lines, read from the file one after another.
    class Rows {
    public:
        explicit Rows(const CsvTable &table);
        // The next data line; false after the last. With wanted, only the columns marked
        // there are decoded and the others are left empty.
        bool next(Line &line, const std::vector<bool> *wanted = nullptr);

    private:
        std::shared_ptr<const Source> m_source;
        TCSVReader m_reader;
        qint64 m_released = 0;
        bool m_headerSeen = false;
    };
    Rows rows() const { return Rows(*this); }

private:
    void scan();

    std::shared_ptr<const Source> m_source;
    char m_separator = ';';
    QStringList m_headers;
    std::vector<Line> m_preview;
    int m_rowCount = 0;
    int m_columnCount = 0;
    bool m_separatorFound = false;
    qint64 m_unclosedQuoteLine = 0;
    Encoding m_encoding = Encoding::Ascii;
};
