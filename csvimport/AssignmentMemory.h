#pragma once

#include "csvimport/ImportFields.h"

#include <QString>
#include <QStringList>

// The wizard's last assignments for each set of header names, so that the next file of the
// same shop (the same columns, in any order) starts with them. Kept as JSON in the program's
// directory ("csv-zuordnungen.json"); column assignments are kept by header name.
class AssignmentMemory {
public:
    // programDir ends with "/".
    explicit AssignmentMemory(QString programDir);

    // Puts the remembered assignments for these headers into fields; false when there are none.
    bool recall(const QStringList &headers, ImportFields &fields) const;
    // Remembers the assignments of fields for these headers. Never raises: a memory that
    // cannot be written is only a convenience lost.
    void remember(const QStringList &headers, const ImportFields &fields) const;

    static QString fileName() { return QStringLiteral("csv-zuordnungen.json"); }

private:
    static QString keyOf(const QStringList &headers);
    QString path() const;

    QString m_programDir;
};
