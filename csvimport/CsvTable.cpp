/*
 * Keeps a CSV file's bytes in a shared Source and reads them with TCSVReader more than once. At
 * load, scan reads the whole file for the headers, a preview, the row and column counts, the
 * unclosed-quote line and the encoding. Each Rows object later streams the data rows again from
 * the same Source. Every reading skips lines with no fields and takes the first non-empty line as
 * the header, so row numbering agrees. Each reader keeps its own count of released pages.
 */
#include "csvimport/CsvTable.h"

#include "core/AppError.h"
#include "store/Cp1252.h"

#include <QFile>

#include <algorithm>

#include <sys/mman.h>

// The file's bytes: mapped when the system allows it, otherwise read.
class CsvTable::Source {
public:
    // A multiple of any page size.
    static constexpr qint64 ReleaseStep = 64 * 1024 * 1024;

    explicit Source(QByteArray content) : m_held(std::move(content)) { }

    explicit Source(const QString &path) : m_file(path)
    {
        if (!m_file.open(QIODevice::ReadOnly)) {
            throw AppError(
                QStringLiteral("Die Datei %1 kann nicht geöffnet werden: %2").arg(path, m_file.errorString()));
        }
        const qint64 size = m_file.size();
        // An empty file is not mapped. When mapping is skipped or fails, the whole file is read
        // into m_held instead.
        if (size > 0)
            m_mapped = m_file.map(0, size);
        if (m_mapped)
            m_mappedSize = size;
        else
            m_held = m_file.readAll();
    }

    const char *data() const { return m_mapped ? reinterpret_cast<const char *>(m_mapped) : m_held.constData(); }

    // Lets the system take back the mapped pages before position, which a reader has passed:
    // they stay in the file cache but no longer count to the program's memory.
    void releaseBefore(qint64 position, qint64 &released) const
    {
        // Releases only in whole steps. With position at 150 MiB and nothing released, end is 128
        // MiB and that range goes; the next release waits until position reaches 192 MiB.
        if (!m_mapped || position - released < ReleaseStep)
            return;
        const qint64 end = position / ReleaseStep * ReleaseStep;
        ::madvise(m_mapped + released, static_cast<size_t>(end - released), MADV_DONTNEED);
        released = end;
    }
    qint64 size() const { return m_mapped ? m_mappedSize : m_held.size(); }

private:
    QFile m_file;
    uchar *m_mapped = nullptr;
    qint64 m_mappedSize = 0;
    QByteArray m_held;
};

CsvTable CsvTable::load(const QString &path, char separator)
{
    CsvTable table;
    table.m_source = std::make_shared<const Source>(path);
    table.m_separator = separator;
    table.scan();
    return table;
}

CsvTable CsvTable::parse(const QByteArray &content, char separator)
{
    CsvTable table;
    table.m_source = std::make_shared<const Source>(content);
    table.m_separator = separator;
    table.scan();
    return table;
}

void CsvTable::scan()
{
    TCSVReader reader(m_source->data(), m_source->size(), m_separator);
    bool headerSeen = false;
    qint64 released = 0;
    for (reader.ReadLine(); !reader.Eof(); reader.ReadLine()) {
        m_source->releaseBefore(reader.position(), released);
        const int count = reader.FieldCount();
        if (count == 0)
            continue;
        // The widest line counts, the header included. The separator counts as found once any line
        // has more than one field.
        m_columnCount = std::max(m_columnCount, count);
        m_separatorFound = m_separatorFound || count > 1;
        // Past the first PreviewRows data rows, lines are only counted, not decoded.
        if (headerSeen && m_rowCount >= PreviewRows) {
            ++m_rowCount;
            continue;
        }
        QStringList fields;
        fields.reserve(count);
        for (int i = 0; i < count; ++i)
            fields.append(reader.GetField(i));
        if (!headerSeen) {
            m_headers = fields;
            headerSeen = true;
        } else {
            m_preview.push_back({reader.LineNumber(), fields});
            ++m_rowCount;
        }
    }
    m_unclosedQuoteLine = reader.unclosedQuoteLine();
    // UTF-16 takes precedence over the line counts. For example, 3 UTF-8 lines and 1 Windows-1252
    // line give Utf8AndWindows1252, and no line of either kind gives Ascii.
    if (reader.isUtf16())
        m_encoding = Encoding::Utf16;
    else if (reader.utf8Lines() > 0)
        m_encoding = reader.windows1252Lines() > 0 ? Encoding::Utf8AndWindows1252 : Encoding::Utf8;
    else
        m_encoding = reader.windows1252Lines() > 0 ? Encoding::Windows1252 : Encoding::Ascii;
}

QString CsvTable::encodingName(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Ascii:
        return QStringLiteral("ASCII (ohne Umlaute)");
    case Encoding::Utf8:
        return QStringLiteral("UTF-8");
    case Encoding::Windows1252:
        return QStringLiteral("Windows-1252");
    case Encoding::Utf8AndWindows1252:
        return QStringLiteral("UTF-8, einzelne Zeilen Windows-1252");
    case Encoding::Utf16:
        return QStringLiteral("UTF-16");
    }
    // Reached only for a value outside the enumerators.
    return QString();
}

CsvTable::Rows::Rows(const CsvTable &table)
    : m_source(table.m_source), m_reader(table.m_source ? table.m_source->data() : nullptr,
                                  table.m_source ? table.m_source->size() : 0, table.m_separator)
{
}

bool CsvTable::Rows::next(Line &line, const std::vector<bool> *wanted)
{
    if (m_reader.Eof())
        return false;
    for (m_reader.ReadLine(); !m_reader.Eof(); m_reader.ReadLine()) {
        if (m_source)
            m_source->releaseBefore(m_reader.position(), m_released);
        const int count = m_reader.FieldCount();
        if (count == 0)
            continue;
        if (!m_headerSeen) {
            m_headerSeen = true;
            continue;
        }
        line.fileLine = m_reader.LineNumber();
        line.fields.clear();
        line.fields.reserve(count);
        for (int i = 0; i < count; ++i) {
            // Without a wanted list every field is decoded. A column past the list's end, or
            // marked false, becomes an empty text but keeps its place, so indices still line up.
            const bool decode
                = !wanted || (static_cast<size_t>(i) < wanted->size() && (*wanted)[static_cast<size_t>(i)]);
            line.fields.append(decode ? m_reader.GetField(i) : QString());
        }
        return true;
    }
    return false;
}

char CsvTable::separatorFromText(const QString &text)
{
    // Empty text gives '\0', and "Tab" in any case gives a tab. Otherwise only the first character
    // counts, as its Windows-1252 byte, so ";" gives ';'; a character with no such byte gives
    // '\0'.
    if (text.isEmpty())
        return '\0';
    if (text.compare(QLatin1String("Tab"), Qt::CaseInsensitive) == 0)
        return '\t';
    const int byte = Cp1252::byteOf(text.at(0).unicode());
    return byte < 0 ? '\0' : static_cast<char>(byte);
}
