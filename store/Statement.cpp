/*
 * Wraps a QSqlQuery prepared on the Database's connection; every failure of prepare or exec goes
 * through fail(), which throws a DatabaseError built from the engine's last error. Access by name
 * goes through position(), which reads the column record once per run, and the typed readers
 * convert through StoredRow and FieldRows so that both classes read values alike. run and scalar
 * prepare, bind and execute a statement in one call.
 */
#include "store/Statement.h"

#include "core/ProcessLocale.h"
#include "store/Database.h"
#include "store/DatabaseError.h"
#include "store/FieldRows.h"
#include "store/StoredRow.h"

#include <QSqlError>
#include <QSqlRecord>

Statement::Statement(Database &db, const QString &sql) : m_query(db.connection()), m_sql(sql)
{
    if (!m_query.prepare(sql))
        fail();
}

Statement &Statement::bind(const QString &placeholder, const QVariant &value)
{
    m_query.bindValue(placeholder, value);
    return *this;
}

Statement &Statement::bind(int position, const QVariant &value)
{
    m_query.bindValue(position, value);
    return *this;
}

Statement &Statement::exec()
{
    // A new run may return other columns, so the cached record is read again on the next access by
    // name.
    m_columnsRead = false;
    if (!m_query.exec())
        fail();
    return *this;
}

bool Statement::next()
{
    return m_query.next();
}

int Statement::position(const QString &column) const
{
    if (!m_columnsRead) {
        m_columns = m_query.record();
        m_columnsRead = true;
    }
    // indexOf returns -1 for an unknown name, which is turned into a DatabaseError instead of an
    // invalid value.
    const int index = m_columns.indexOf(column);
    if (index < 0)
        throw DatabaseError(QStringLiteral("Das Feld %1 ist nicht vorhanden.").arg(column));
    return index;
}

QVariant Statement::value(const QString &column) const
{
    return m_query.value(position(column));
}

QVariant Statement::value(int position) const
{
    return m_query.value(position);
}

QString Statement::text(const QString &column) const
{
    return FieldRows::textOf(value(column));
}

StoredRow Statement::row() const
{
    return StoredRow(m_query.record());
}

int Statement::integer(const QString &column) const
{
    return StoredRow::integerOf(value(column));
}

double Statement::number(const QString &column) const
{
    return StoredRow::numberOf(value(column));
}

bool Statement::flag(const QString &column) const
{
    return integer(column) != 0;
}

int Statement::rowsAffected() const
{
    return m_query.numRowsAffected();
}

int Statement::run(Database &db, const QString &sql, const QVariantMap &values)
{
    Statement statement(db, sql);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        statement.bind(it.key(), it.value());
    return statement.exec().rowsAffected();
}

QVariant Statement::scalar(Database &db, const QString &sql, const QVariantMap &values)
{
    Statement statement(db, sql);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        statement.bind(it.key(), it.value());
    statement.exec();
    if (!statement.next())
        return {};
    // Reads position 0 directly, so the first column of any select list is returned without a name
    // lookup.
    return statement.m_query.value(0);
}

void Statement::fail() const
{
    throw DatabaseError::fromEngine(m_query.lastError());
}
