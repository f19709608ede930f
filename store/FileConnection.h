#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// A connection of its own to one SQLite file other than the program's database (a backup,
// a copy being written), closed and removed with this object.
class FileConnection {
public:
    FileConnection(const QString &path, bool readOnly);
    ~FileConnection();
    FileConnection(const FileConnection &) = delete;
    FileConnection &operator=(const FileConnection &) = delete;

    // The first value of sql's first row (null without rows); raises DatabaseError.
    QVariant scalar(const QString &sql);
    QSqlDatabase &db() { return m_db; }

private:
    QString m_name;
    QSqlDatabase m_db;
};
