/*
 * Opens a named Qt SQLite connection per object, optionally read-only, and removes it from Qt's
 * registry on destruction.
 */
#include "store/FileConnection.h"

#include "store/DatabaseError.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>

FileConnection::FileConnection(const QString &path, bool readOnly)
{
    // The atomic counter gives each object a distinct connection name, even when threads create
    // them at once.
    static QAtomicInt counter;
    m_name = QStringLiteral("veltrano-file-%1").arg(counter.fetchAndAddRelaxed(1));
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_db.setDatabaseName(path);
    if (readOnly)
        m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!m_db.open())
        throw DatabaseError::fromEngine(m_db.lastError());
}

FileConnection::~FileConnection()
{
    m_db.close();
    // Releasing this handle first lets removeDatabase run with no live copy of the connection
    // left.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

QVariant FileConnection::scalar(const QString &sql)
{
    QSqlQuery query(m_db);
    if (!query.exec(sql))
        throw DatabaseError::fromEngine(query.lastError());
    return query.next() ? query.value(0) : QVariant();
}
