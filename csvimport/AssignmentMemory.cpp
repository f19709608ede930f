/*
 * Keeps one JSON entry per set of headers, keyed by the sorted header names. Each entry maps a
 * field name either to the header it was taken from or to its fixed value. recall applies the
 * entry for the given headers; remember merges a new entry into what the file holds.
 */
#include "csvimport/AssignmentMemory.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

const QString ColumnKey = QStringLiteral("spalte");
const QString ValueKey = QStringLiteral("wert");

// A missing file, or text that is not a JSON object, gives an empty object, which callers treat as
// no memory.
QJsonObject readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

AssignmentMemory::AssignmentMemory(QString programDir) : m_programDir(std::move(programDir))
{
}

QString AssignmentMemory::path() const
{
    return QDir(m_programDir).filePath(fileName());
}

QString AssignmentMemory::keyOf(const QStringList &headers)
{
    // Sorting makes column order irrelevant: Titel,Preis and Preis,Titel give the same key.
    QStringList sorted = headers;
    sorted.sort();
    return sorted.join(QLatin1Char('\n'));
}

bool AssignmentMemory::recall(const QStringList &headers, ImportFields &fields) const
{
    const QJsonValue entry = readAll(path()).value(keyOf(headers));
    if (!entry.isObject())
        return false;
    const QJsonObject assignments = entry.toObject();
    for (int row = 0; row < fields.count(); ++row) {
        const QJsonObject source = assignments.value(fields.field(row).name).toObject();
        // A remembered header that is absent from these headers gives position -1 and falls
        // through to the fixed value, if one is kept.
        const qsizetype position = headers.indexOf(source.value(ColumnKey).toString());
        if (source.contains(ColumnKey) && position >= 0)
            fields.assignColumn(row, static_cast<int>(position), headers.at(position));
        else if (source.contains(ValueKey))
            fields.assignValue(row, source.value(ValueKey).toString());
        else
            fields.remove(row);
    }
    return true;
}

void AssignmentMemory::remember(const QStringList &headers, const ImportFields &fields) const
{
    if (headers.isEmpty())
        return;
    QJsonObject assignments;
    for (int row = 0; row < fields.count(); ++row) {
        QJsonObject source;
        const int position = fields.columnPosition(row);
        // A field with neither a column nor a fixed value is stored as an empty object, and recall
        // answers that with remove.
        if (position >= 0 && position < headers.size())
            source.insert(ColumnKey, headers.at(position));
        else if (fields.hasFixedValue(row))
            source.insert(ValueKey, fields.field(row).sourceText);
        assignments.insert(fields.field(row).name, source);
    }
    // The file is read first so that entries for other header sets survive. QSaveFile replaces the
    // file only when commit succeeds, and a failure is ignored.
    QJsonObject all = readAll(path());
    all.insert(keyOf(headers), assignments);
    QSaveFile file(path());
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(all).toJson());
        file.commit();
    }
}
