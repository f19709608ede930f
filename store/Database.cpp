/*
 * Each Database object owns one named Qt SQLite connection, and its name comes from a process-wide
 * counter so that any number of objects can coexist. open() first lets ensureCreated build a
 * missing file under a temporary name and rename it into place. It then opens the file with a busy
 * timeout, applies the WAL settings and lets SchemaScript upgrade the schema. connection() opens
 * lazily. The destructor drops its handle before unregistering the connection name.
 */
#include "store/Database.h"

#include "core/ProgramInfo.h"
#include "store/DatabaseError.h"
#include "store/SchemaScript.h"
#include "store/Statement.h"

#include <QAtomicInt>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

namespace {

QString nextConnectionName()
{
    static QAtomicInt counter;
    // fetchAndAddRelaxed returns the previous value, so names run veltrano-0, veltrano-1 and so
    // on. Because the increment is atomic, two threads never receive the same name.
    return QStringLiteral("veltrano-%1").arg(counter.fetchAndAddRelaxed(1));
}

void restrictToOwner(const QString &path)
{
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void applyConnectionSettings(QSqlDatabase &db)
{
    QSqlQuery query(db);
    for (const char *pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL"}) {
        if (!query.exec(QLatin1String(pragma)))
            throw DatabaseError::fromEngine(query.lastError());
    }
}

} // namespace

Database::Database(QString programDir) : m_programDir(std::move(programDir)), m_connectionName(nextConnectionName())
{
}

Database::~Database()
{
    close();
    // Releasing the member's handle first lets removeDatabase drop the connection instead of
    // finding it still referenced.
    m_db = QSqlDatabase();
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
}

QString Database::filePath(const QString &programDir)
{
    return ProgramInfo::withTrailingSeparator(programDir) + QStringLiteral("database.sqlite");
}

void Database::ensureCreated(const QString &programDir)
{
    const QString path = filePath(programDir);
    if (QFile::exists(path))
        return;
    // Built under a temporary name, so an interrupted creation leaves no half database.
    const QString building = path + QStringLiteral(".new");
    // Removes a leftover .new file from an earlier interrupted attempt, so the schema is built on
    // an empty file.
    QFile::remove(building);
    const QString name = nextConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(building);
        if (!db.open())
            throw DatabaseError::fromEngine(db.lastError());
        try {
            SchemaScript::create(db);
        } catch (...) {
            db.close();
            QFile::remove(building);
            throw;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    restrictToOwner(building);
    // QFile::rename does not overwrite an existing target, so a database file that appeared in the
    // meantime is kept, and the call raises an error instead.
    if (!QFile::rename(building, path)) {
        QFile::remove(building);
        throw DatabaseError(QStringLiteral("Die Datenbank %1 kann nicht angelegt werden.").arg(path));
    }
}

void Database::open()
{
    close();
    ensureCreated(m_programDir);
    // The Qt connection is registered once per object and reused on every reopen; only the file
    // name is set again.
    if (!m_db.isValid()) {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    }
    m_db.setDatabaseName(filePath(m_programDir));
    if (!m_db.open())
        throw DatabaseError::fromEngine(m_db.lastError());
    applyConnectionSettings(m_db);
    SchemaScript::upgrade(m_db);
}

void Database::close()
{
    if (m_db.isValid() && m_db.isOpen())
        m_db.close();
}

bool Database::isOpen() const
{
    return m_db.isValid() && m_db.isOpen();
}

QSqlDatabase &Database::connection()
{
    if (!isOpen())
        open();
    return m_db;
}

int Database::nextListingId()
{
    // AUTOINCREMENT never reuses an id: the next one follows the highest ever given,
    // which sqlite_sequence remembers even after that row was deleted.
    const QVariant sequence = Statement::scalar(*this,
        QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'auktionen'"));
    const QVariant largest = Statement::scalar(*this, QStringLiteral("SELECT MAX(id) FROM auktionen"));
    // With seq 40 and MAX(id) 37 (rows deleted), the result is 41. On a fresh table both queries
    // give null, which reads as 0, so the result is 1.
    return static_cast<int>(std::max(sequence.toLongLong(), largest.toLongLong()) + 1);
}
