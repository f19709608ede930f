#include "store/SchemaScript.h"

#include "core/ProgramInfo.h"
#include "store/Database.h"
#include "store/DatabaseError.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <functional>
#include <iterator>

static void initStoreResources()
{
    Q_INIT_RESOURCE(store);
}

namespace SchemaScript {

namespace {

QString resourceText(const QString &path)
{
    initStoreResources();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DatabaseError(QStringLiteral("Die Programmressource %1 fehlt.").arg(path));
    return QString::fromUtf8(file.readAll());
}

void execute(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    if (query.exec(sql))
        return;
    const QString cause = DatabaseError::causeOf(query.lastError());
    throw DatabaseError(
        cause.isEmpty() ? query.lastError().databaseText() + QStringLiteral("\n") + sql.left(200) : cause);
}

// Runs the steps in one transaction: all of them take effect or none.
void inTransaction(QSqlDatabase &db, const std::function<void()> &steps)
{
    if (!db.transaction())
        throw DatabaseError::fromEngine(db.lastError());
    try {
        steps();
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit())
        throw DatabaseError::fromEngine(db.lastError());
}

// The delivered rows name the build's default server as "@DEFAULT_URL@".
QString withDefaultUrl(QString script)
{
    return script.replace(QLatin1String("@DEFAULT_URL@"), ProgramInfo::defaultServerUrl());
}

// What each version after the first adds to the one before: Upgrades[0] brings a
// database of version 1 to version 2, and so on.
const char *const Upgrades[] = {
    // A save removes an old picture file only when no listing names it any more.
    "CREATE INDEX IF NOT EXISTS `auktionen_pic1` ON `auktionen` (`pic1`);\n"
    "CREATE INDEX IF NOT EXISTS `auktionen_pic2` ON `auktionen` (`pic2`);\n"
    "CREATE INDEX IF NOT EXISTS `auktionen_pic3` ON `auktionen` (`pic3`);\n",
    // The database's own random key, under which its listings travel to the server.
    "CREATE TABLE IF NOT EXISTS `datenbank` (`schluessel` TEXT NOT NULL);\n"
    "INSERT INTO `datenbank` (`schluessel`) SELECT lower(hex(randomblob(16))) "
    "WHERE NOT EXISTS (SELECT 1 FROM `datenbank`);\n",
    // The lists' search: every word of title and article number, without case or accents,
    // kept in step with the listings by triggers.
    "CREATE VIRTUAL TABLE IF NOT EXISTS `auktionen_suche` USING fts5(`titel`, `artnr`, content='auktionen', "
    "content_rowid='id', tokenize='unicode61 remove_diacritics 2');\n"
    "CREATE TRIGGER IF NOT EXISTS `auktionen_suche_neu` AFTER INSERT ON `auktionen` BEGIN "
    "INSERT INTO `auktionen_suche` (rowid, `titel`, `artnr`) VALUES (new.`id`, new.`titel`, new.`artnr`); END;\n"
    "CREATE TRIGGER IF NOT EXISTS `auktionen_suche_weg` AFTER DELETE ON `auktionen` BEGIN "
    "INSERT INTO `auktionen_suche` (`auktionen_suche`, rowid, `titel`, `artnr`) "
    "VALUES ('delete', old.`id`, old.`titel`, old.`artnr`); END;\n"
    "CREATE TRIGGER IF NOT EXISTS `auktionen_suche_neu_gefasst` AFTER UPDATE OF `titel`, `artnr` ON `auktionen` "
    "BEGIN INSERT INTO `auktionen_suche` (`auktionen_suche`, rowid, `titel`, `artnr`) "
    "VALUES ('delete', old.`id`, old.`titel`, old.`artnr`); "
    "INSERT INTO `auktionen_suche` (rowid, `titel`, `artnr`) VALUES (new.`id`, new.`titel`, new.`artnr`); END;\n"
    "INSERT INTO `auktionen_suche` (`auktionen_suche`) VALUES ('rebuild');\n",
    // The multi-user entry, under which a seller registers a master account.
    "INSERT INTO `auktionshaus` (`id`, `name`, `url`, `MoneySymbol`, `catno`, `typ`, `zusatzoptionen`, "
    "`festpreis`, `mehrfach_festpreis`, `minpreis`, `galerie`, `startseite`, `versandangabe`, "
    "`versandangabe_extra`, `wiedereinstellen`, `wiedereinstellen_anz`, `auktions_shop`, `xml`, `zust1`, "
    "`zust2`, `zust3`, `zust4`, `zust5`, `zust6`, `zust7`, `zust8`, `zust9`, `zust10`) "
    "SELECT 0, '~ Multiuser ~', '@DEFAULT_URL@', 'EUR', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
    "'', '', '', '', '', '', '', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM `auktionshaus` WHERE `id` = 0);\n",
};
static_assert(std::size(Upgrades) == Database::SchemaVersion - 1, "one upgrade per version after the first");

// Brings a database of the given version up to the current one; the caller holds a transaction.
void applyUpgrades(QSqlDatabase &db, int version)
{
    for (int from = std::max(version, 1); from < Database::SchemaVersion; ++from) {
        for (const QString &sql : statements(withDefaultUrl(QString::fromLatin1(Upgrades[from - 1]))))
            execute(db, sql);
    }
    execute(db, QStringLiteral("PRAGMA user_version = %1").arg(Database::SchemaVersion));
}

int versionOf(QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        throw DatabaseError::fromEngine(query.lastError());
    return query.value(0).toInt();
}

} // namespace

QStringList statements(const QString &script)
{
    QStringList result;
    QString current;
    for (const QString &line : script.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1String("--")))
            continue;
        current += line + QLatin1Char('\n');
        if (trimmed.endsWith(QLatin1Char(';'))) {
            result << current.trimmed();
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        result << current.trimmed();
    return result;
}

void create(QSqlDatabase &db)
{
    const QString delivered = withDefaultUrl(resourceText(QStringLiteral(":/store/delivered.sql")));
    inTransaction(db, [&] {
        for (const QString &sql : statements(resourceText(QStringLiteral(":/store/schema.sql"))))
            execute(db, sql);
        for (const QString &sql : statements(delivered))
            execute(db, sql);
        applyUpgrades(db, 1);
    });
}

void upgrade(QSqlDatabase &db)
{
    const int version = versionOf(db);
    if (version >= Database::SchemaVersion)
        return;
    // Another connection may have upgraded meanwhile; every step may run twice.
    inTransaction(db, [&] { applyUpgrades(db, version); });
}

} // namespace SchemaScript
