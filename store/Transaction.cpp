#include "store/Transaction.h"

#include "store/Database.h"
#include "store/DatabaseError.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// Run as statements rather than through QSqlDatabase::commit(), whose error drops the
// engine's result code (and with it the cause, such as a full disk).
bool execute(Database &db, const char *sql, QSqlError *error = nullptr)
{
    QSqlQuery query(db.connection());
    if (query.exec(QLatin1String(sql)))
        return true;
    if (error)
        *error = query.lastError();
    return false;
}

} // namespace

Transaction::Transaction(Database &db) : m_db(db)
{
    QSqlError error;
    if (!execute(m_db, "BEGIN", &error))
        throw DatabaseError::fromEngine(error);
}

Transaction::~Transaction()
{
    if (!m_done)
        execute(m_db, "ROLLBACK");
}

void Transaction::commit()
{
    QSqlError error;
    if (!execute(m_db, "COMMIT", &error))
        throw DatabaseError::fromEngine(error);
    m_done = true;
}
