/*
 * Keeps the auction-house server's data in an SQLite file plus picture files under a data
 * directory: schema creation, seeding from JSON, accounts, master-data sections with catalogue
 * numbers, listings in three lists, and pictures. Every public method goes through run(), which,
 * under one mutex, opens a fresh connection to server.sqlite, hands it to a lambda and closes and
 * removes it afterwards. The helpers ending in In take that open connection, so several steps can
 * share one Transaction. The constructor makes the folders, the schema when absent and the later
 * columns and indexes; applySeed then replaces all content in one transaction. Catalogue numbers
 * kept in meta, catalogue and sections let sectionsFor tell a client which master-data sections
 * changed since its number.
 */
#include "tools/auction-house-server/ServerStore.h"

#include "tools/auction-house-server/DemoSeed.h"
#include "tools/auction-house-server/ListingFields.h"
#include "tools/auction-house-server/ServerClock.h"
#include "tools/auction-house-server/Wire.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>
#include <cstdio>

namespace {

using Kind = ListingFields::Kind;

// How many catalogue numbers back a client's number may lie and still get only the changed
// sections; with current number 15, clients holding 6 to 15 qualify, while 5 gets every section.
constexpr int RecentCatalogues = 10;

// Every kind gets NOT NULL with a default, so an insert that leaves a column out still gives a
// complete row; the final return is reached only for a value outside the enum.
QString sqlType(Kind kind)
{
    switch (kind) {
    case Kind::Int:
    case Kind::Flag:
        return QStringLiteral("INTEGER NOT NULL DEFAULT 0");
    case Kind::Amount:
        return QStringLiteral("REAL NOT NULL DEFAULT 0");
    case Kind::Text:
    case Kind::Stamp:
        return QStringLiteral("TEXT NOT NULL DEFAULT ''");
    }
    return QStringLiteral("TEXT");
}

// Double-quotes an identifier so any field or section name can be used as a column or table name
// in the SQL text; the names come from the fixed field and section lists, not from requests.
QString quoted(const QString &name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// No column takes NULL: a null text is bound as an empty one.
QVariant bindable(const QVariant &value)
{
    // Qt binds a null QString as SQL NULL, which the NOT NULL text columns would refuse, so it is
    // swapped for an empty but non-null string.
    if (value.typeId() == QMetaType::QString && value.toString().isNull())
        return QString(QLatin1String(""));
    return value;
}

// Prepares, binds the values positionally in order and runs the statement; any failure throws
// ServerStore::Error carrying the driver message and the SQL, so callers never check results, and
// an open Transaction rolls back as the exception unwinds.
QSqlQuery exec(QSqlDatabase &db, const QString &sql, const QVariantList &binds = {})
{
    QSqlQuery query(db);
    if (!query.prepare(sql))
        throw ServerStore::Error(("SQL prepare failed: " + query.lastError().text() + " in " + sql).toStdString());
    for (const QVariant &value : binds)
        query.addBindValue(bindable(value));
    if (!query.exec())
        throw ServerStore::Error(("SQL failed: " + query.lastError().text() + " in " + sql).toStdString());
    return query;
}

// The first column of the first row, or a null QVariant when there is no row; callers use isNull()
// on it to mean "absent", which also covers an aggregate such as min() over no rows.
QVariant scalar(QSqlDatabase &db, const QString &sql, const QVariantList &binds = {})
{
    QSqlQuery query = exec(db, sql, binds);
    return query.next() ? query.value(0) : QVariant();
}

// Commits at the end of a unit of work; rolls back when it is left by an exception.
class Transaction {
public:
    // BEGIN is issued at once; when it fails nothing is open and the constructor throws, so no
    // destructor rollback runs.
    explicit Transaction(QSqlDatabase &db)
        : m_db(db)
    {
        if (!m_db.transaction())
            throw ServerStore::Error(("BEGIN failed: " + m_db.lastError().text()).toStdString());
    }
    // Any exit without commit(), including an exception from exec(), rolls the whole unit of work
    // back.
    ~Transaction()
    {
        if (!m_done)
            m_db.rollback();
    }
    // m_done is set only after COMMIT succeeds, so a failed COMMIT still leads to a rollback in
    // the destructor.
    void commit()
    {
        if (!m_db.commit())
            throw ServerStore::Error(("COMMIT failed: " + m_db.lastError().text()).toStdString());
        m_done = true;
    }

private:
    QSqlDatabase &m_db;
    bool m_done = false;
};

// The server's clock in wire form "yyyy-MM-dd HH:mm:ss"; this fixed-width text sorts in time
// order, which is why the SQL compares created, changed and ende as plain strings.
QString nowStamp()
{
    return Wire::formatStamp(ServerClock::now());
}

// "now", "now+3d", "now-2d5h", "now+90m", or an absolute "yyyy-MM-dd HH:mm:ss".
QDateTime seedStamp(const QString &text, const QDateTime &now)
{
    // The text must be "now" followed by zero or more terms; anything else goes to
    // Wire::parseStamp as an absolute stamp, and an invalid result is left to the caller to
    // reject.
    static const QRegularExpression relative(QStringLiteral("^now((?:\\s*[+-]?\\s*\\d+\\s*[dhms])*)$"));
    static const QRegularExpression term(QStringLiteral("([+-]?)\\s*(\\d+)\\s*([dhms])"));
    const QString t = text.trimmed();
    const QRegularExpressionMatch m = relative.match(t);
    if (!m.hasMatch())
        return Wire::parseStamp(t);
    QDateTime result = now;
    bool negative = false; // a term without a sign takes the one before it: "now-2d5h"
    auto it = term.globalMatch(m.captured(1));
    while (it.hasNext()) {
        const QRegularExpressionMatch part = it.next();
        // Worked trace of "now-2d5h": the term "-2d" sets negative and subtracts two days, "5h"
        // has no sign, keeps negative and subtracts five hours more.
        if (!part.captured(1).isEmpty())
            negative = part.captured(1) == QLatin1String("-");
        qint64 n = part.captured(2).toLongLong();
        if (negative)
            n = -n;
        // The regular expression allows only d, h, m or s here, so the final else means seconds.
        const QChar unit = part.captured(3).at(0);
        if (unit == QLatin1Char('d'))
            result = result.addDays(n);
        else if (unit == QLatin1Char('h'))
            result = result.addSecs(n * 3600);
        else if (unit == QLatin1Char('m'))
            result = result.addSecs(n * 60);
        else
            result = result.addSecs(n);
    }
    return result;
}

// Converts a JSON scalar into the text the tables store: whole numbers without a decimal point
// (12.0 gives "12", 12.5 gives "12.5"), booleans as "1" or "0", strings as they are; the 1e15
// bound keeps the cast to qint64 exact.
QString jsonText(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double d = value.toDouble();
        if (d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d);
    }
    if (value.isBool())
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return value.toString();
}

// A listing's values with every field present: defaults, then the given values.
QVariantMap completeListing(int list, const QVariantMap &given)
{
    // Every field first gets the zero of its kind, then the fixed defaults below override some of
    // them, and finally the given values override those.
    const QDateTime now = ServerClock::now();
    QVariantMap v;
    for (const ListingFields::Field &f : ListingFields::all()) {
        switch (f.kind) {
        case Kind::Int:
        case Kind::Flag:
            v[QLatin1String(f.name)] = 0;
            break;
        case Kind::Amount:
            v[QLatin1String(f.name)] = 0.0;
            break;
        case Kind::Text:
        case Kind::Stamp:
            v[QLatin1String(f.name)] = QString();
            break;
        }
    }
    // The id is left out so the AUTOINCREMENT column assigns it.
    v.remove(QStringLiteral("id"));
    v[QStringLiteral("waehrung")] = QStringLiteral("EUR");
    v[QStringLiteral("dauer")] = 7;
    v[QStringLiteral("auktionstyp")] = 1;
    v[QStringLiteral("anzahl")] = 1;
    v[QStringLiteral("startpreis")] = 1.0;
    v[QStringLiteral("land")] = QStringLiteral("Deutschland");
    v[QStringLiteral("zahlungsmethode")] = QStringLiteral("Überweisung");
    v[QStringLiteral("versandtrager")] = 1;
    v[QStringLiteral("versand_angabe")] = 1;
    v[QStringLiteral("versandkosten")] = 4.9;
    // "0" marks an empty picture slot; pictureNames skips any name shorter than three characters.
    for (const char *pic : {"pic1", "pic2", "pic3", "pic4", "pic5", "pic6"})
        v[QLatin1String(pic)] = QStringLiteral("0");
    // fsk, bilder and upload_path are columns of the listings table outside the ListingFields
    // list, so they get their defaults here.
    v[QStringLiteral("fsk")] = 0;
    v[QStringLiteral("bilder")] = 0;
    v[QStringLiteral("upload_path")] = QString();

    // A given id is ignored, and keys that are neither listing fields nor one of the extra columns
    // are dropped without error.
    for (auto it = given.cbegin(); it != given.cend(); ++it) {
        if (it.key() == QLatin1String("id"))
            continue;
        const bool textExtra = it.key() == QLatin1String("upload_path") || it.key() == QLatin1String("client_ref");
        if (!ListingFields::isField(it.key()) && it.key() != QLatin1String("fsk")
            && it.key() != QLatin1String("bilder") && !textExtra)
            continue;
        // The extra columns fsk and bilder are converted as integers; upload_path and client_ref
        // are kept as text below.
        const Kind kind = ListingFields::isField(it.key()) ? ListingFields::kindOf(it.key()) : Kind::Int;
        QVariant value = it.value();
        if (textExtra)
            value = it.value().toString();
        else if (value.typeId() == QMetaType::QString && kind != Kind::Text) {
            QVariant converted;
            if (kind == Kind::Stamp) {
                const QDateTime t = seedStamp(value.toString(), now);
                if (!t.isValid())
                    throw ServerStore::Error(("not a date: " + it.key() + "=" + value.toString()).toStdString());
                converted = Wire::formatStamp(t);
            } else if (!ListingFields::convert(kind, value.toString(), &converted)) {
                throw ServerStore::Error(("bad value: " + it.key() + "=" + value.toString()).toStdString());
            }
            value = converted;
        }
        v[it.key()] = value;
    }

    // The duration in days, clamped so a negative dauer counts as zero.
    const int days = std::max(0, v.value(QStringLiteral("dauer")).toInt());
    QString start = v.value(QStringLiteral("start")).toString();
    QString ende = v.value(QStringLiteral("ende")).toString();
    // Running list: start defaults to a day ago, or to ende minus dauer when ende is given; ende
    // defaults to start plus dauer. Example: dauer 7 and neither stamp given gives start now-1d
    // and ende now+6d.
    if (list == 0) {
        if (start.isEmpty())
            start = Wire::formatStamp(ende.isEmpty() ? now.addDays(-1) : Wire::parseStamp(ende).addDays(-days));
        if (ende.isEmpty())
            ende = Wire::formatStamp(Wire::parseStamp(start).addDays(days));
    } else {
        // Ended lists: ende defaults to a day ago, or to start plus dauer but no later than now;
        // start is ende minus dauer. Example: start now-10d and dauer 7 give ende now-3d.
        if (ende.isEmpty())
            ende = Wire::formatStamp(start.isEmpty() ? now.addDays(-1) : std::min(now, Wire::parseStamp(start).addDays(days)));
        if (start.isEmpty())
            start = Wire::formatStamp(Wire::parseStamp(ende).addDays(-days));
    }
    v[QStringLiteral("start")] = start;
    v[QStringLiteral("ende")] = ende;
    return v;
}

// The file name of a picture slot, for example listing 100001 slot 2 gives "100001_2.jpg".
QString pictureFile(int listingId, int slot)
{
    return QStringLiteral("%1_%2.jpg").arg(listingId).arg(slot);
}

} // namespace

// The master-data sections: each XML record name with its field columns in order. This order is
// used for table creation, seeding and the result of sectionsFor; each section is a table with a
// pos column plus these text columns.
const QList<ServerStore::Section> &ServerStore::sections()
{
    static const QList<Section> list = {
        {QStringLiteral("kategorien"), {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("pid")}},
        {QStringLiteral("einstelldauer_shop"), {QStringLiteral("tage"), QStringLiteral("bez")}},
        {QStringLiteral("einstelldauer"), {QStringLiteral("tage"), QStringLiteral("bez")}},
        {QStringLiteral("einstellgebuehr"), {QStringLiteral("id"), QStringLiteral("min"), QStringLiteral("max"), QStringLiteral("preis")}},
        {QStringLiteral("preise"), {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("preis")}},
        {QStringLiteral("zahlmethoden"), {QStringLiteral("id"), QStringLiteral("name")}},
        {QStringLiteral("laender"), {QStringLiteral("id"), QStringLiteral("name")}},
    };
    return list;
}

// Serialises every store access from the worker threads and gives each call its own connection,
// named by this pointer in hex and a counter, since a QSqlDatabase connection belongs to the
// thread that opened it. The mutex is not recursive, so work must never call another public method
// of the store; the helpers ending in In exist for that. Destruction runs closer, then db, then
// remover, so the connection is closed and released before removeDatabase. A locked file is waited
// on for up to 10 seconds.
template <class F> auto ServerStore::run(F &&work) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const QString name = QStringLiteral("auction-house-store-%1-%2")
                             .arg(quintptr(this), 0, 16)
                             .arg(++m_connections);
    struct Remover {
        QString name;
        ~Remover() { QSqlDatabase::removeDatabase(name); }
    } remover{name};
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(m_dbPath);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!db.open())
        throw Error(("cannot open " + m_dbPath + ": " + db.lastError().text()).toStdString());
    struct Closer {
        QSqlDatabase &db;
        ~Closer() { db.close(); }
    } closer{db};
    // A demo and test server: its data is not worth an fsync per request.
    exec(db, QStringLiteral("PRAGMA synchronous=OFF"));
    return work(db);
}

// Both paths are made absolute, so later relative-path changes of the process do not move the
// store.
ServerStore::ServerStore(const QString &dataDir)
    : m_dataDir(QDir(dataDir).absolutePath())
    , m_dbPath(QDir(dataDir).absoluteFilePath(QStringLiteral("server.sqlite")))
{
    // Only the data directory itself must be creatable; pictures and updates are created beside
    // the store below it.
    if (!QDir().mkpath(m_dataDir))
        throw Error(("cannot create data directory " + m_dataDir).toStdString());
    QDir(m_dataDir).mkpath(QStringLiteral("pictures"));
    QDir(m_dataDir).mkpath(QStringLiteral("updates"));
    run([this](QSqlDatabase &db) {
        const bool hasSchema = scalar(db, QStringLiteral(
            "SELECT count(*) FROM sqlite_master WHERE type='table' AND name='listings'")).toInt() > 0;
        // A store counts as existing when its listings table is there; m_created records that the
        // schema was made by this constructor.
        if (!hasSchema) {
            createSchema(db);
            m_created = true;
        }
        // Pages are read in id order: this index spares sorting the whole list for each page.
        exec(db, QStringLiteral("CREATE INDEX IF NOT EXISTS listings_page ON listings (account_id, list, id)"));
        // The client's reference of an upload; stores made before it knew none get the column.
        if (scalar(db, QStringLiteral("SELECT count(*) FROM pragma_table_info('listings') WHERE name='client_ref'")).toInt() == 0)
            exec(db, QStringLiteral("ALTER TABLE listings ADD COLUMN client_ref TEXT"));
        // This runs after the column check above: createSchema never declares client_ref, so a new
        // store also gets the column through the ALTER before this index needs it.
        exec(db, QStringLiteral("CREATE INDEX IF NOT EXISTS listings_client_ref ON listings (account_id, client_ref)"));
    });
}

ServerStore::~ServerStore() = default;

// The journal mode is set before the transaction because SQLite cannot switch to WAL inside one.
void ServerStore::createSchema(QSqlDatabase &db)
{
    exec(db, QStringLiteral("PRAGMA journal_mode=WAL"));
    // All tables come into being together or not at all.
    Transaction tx(db);
    exec(db, QStringLiteral("CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT)"));
    exec(db, QStringLiteral("CREATE TABLE houses (id INTEGER PRIMARY KEY, name TEXT, typ INTEGER NOT NULL DEFAULT 0)"));
    exec(db, QStringLiteral("CREATE TABLE catalogue (catno INTEGER PRIMARY KEY, created TEXT)"));
    exec(db, QStringLiteral("CREATE TABLE sections (element TEXT PRIMARY KEY, catno INTEGER NOT NULL)"));
    // Each section table keeps seed order through its pos key, which sectionRows and durations
    // sort by.
    for (const Section &s : sections()) {
        QStringList cols;
        for (const QString &f : s.fields)
            cols << quoted(f) + QStringLiteral(" TEXT NOT NULL DEFAULT ''");
        exec(db, QStringLiteral("CREATE TABLE %1 (pos INTEGER PRIMARY KEY, %2)").arg(quoted(s.element), cols.join(", ")));
    }
    // Speeds up the lookups by category id in categoryExists.
    exec(db, QStringLiteral("CREATE INDEX kategorien_id ON kategorien (id)"));
    exec(db, QStringLiteral("CREATE TABLE shop_kategorien (id TEXT PRIMARY KEY, name TEXT, pid TEXT)"));
    // usern is UNIQUE, which saveAccount and applySeed rely on to find an account by name.
    exec(db, QStringLiteral(
        "CREATE TABLE accounts (id INTEGER PRIMARY KEY AUTOINCREMENT, usern TEXT NOT NULL UNIQUE, "
        "password TEXT NOT NULL, uid TEXT NOT NULL DEFAULT '', blocked INTEGER NOT NULL DEFAULT 0, "
        "firma TEXT, name TEXT, adresse TEXT, plz TEXT, ort TEXT, land TEXT, telefon TEXT, email TEXT)"));
    // The listing columns follow ListingFields, minus id, which is declared as the AUTOINCREMENT
    // key instead.
    QStringList cols;
    for (const ListingFields::Field &f : ListingFields::all()) {
        if (QLatin1String(f.name) == QLatin1String("id"))
            continue;
        cols << quoted(QLatin1String(f.name)) + QLatin1Char(' ') + sqlType(f.kind);
    }
    exec(db, QStringLiteral(
        "CREATE TABLE listings (id INTEGER PRIMARY KEY AUTOINCREMENT, account_id INTEGER NOT NULL, "
        "list INTEGER NOT NULL, created TEXT NOT NULL, changed TEXT NOT NULL, "
        "fsk INTEGER NOT NULL DEFAULT 0, bilder INTEGER NOT NULL DEFAULT 0, upload_path TEXT, %1)")
             .arg(cols.join(", ")));
    // The changed column serves listingPage's changedAfter filter; the (list, ende) index serves
    // expireDue's search for running listings that are due.
    exec(db, QStringLiteral("CREATE INDEX listings_list ON listings (account_id, list, changed)"));
    exec(db, QStringLiteral("CREATE INDEX listings_running ON listings (list, ende)"));
    // Server ids of listings start at 100001.
    exec(db, QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES ('listings', 100000)"));
    tx.commit();
}

// A top-level value that is the string "demo", for example "accounts": "demo", is replaced by the
// same key of DemoSeed::build(); the rest of the seed is used as given.
void ServerStore::applySeed(const QJsonObject &givenSeed, const QString &baseDir)
{
    QJsonObject seed = givenSeed;
    bool wantsDemo = false;
    for (auto it = seed.begin(); it != seed.end(); ++it)
        wantsDemo = wantsDemo || (it.value().isString() && it.value().toString() == QLatin1String("demo"));
    if (wantsDemo) {
        const QJsonObject demo = DemoSeed::build();
        for (auto it = seed.begin(); it != seed.end(); ++it) {
            if (it.value().isString() && it.value().toString() == QLatin1String("demo"))
                it.value() = demo.value(it.key());
        }
    }

    struct PendingPictures {
        int listingId;
        QList<QByteArray> jpegs;
    };

    // Everything below runs in one transaction: every table's content is deleted and refilled, and
    // any failure, such as a listing of an unknown user, leaves the previous content.
    run([&](QSqlDatabase &db) {
        Transaction tx(db);
        const QString now = nowStamp();
        // A missing or non-positive catno becomes 1.
        int catno = seed.value(QStringLiteral("catno")).toInt(1);
        if (catno < 1)
            catno = 1;

        exec(db, QStringLiteral("DELETE FROM meta"));
        auto setMetaIn = [&db](const QString &key, const QString &value) {
            exec(db, QStringLiteral("INSERT OR REPLACE INTO meta (key, value) VALUES (?, ?)"), {key, value});
        };
        setMetaIn(QStringLiteral("catno"), QString::number(catno));
        // Without minimumStartPrice in the seed the stored minimum start price is "1,00".
        setMetaIn(QStringLiteral("minimum_start_price"),
                  jsonText(seed.value(QStringLiteral("minimumStartPrice"))).isEmpty()
                      ? QStringLiteral("1,00")
                      : jsonText(seed.value(QStringLiteral("minimumStartPrice"))));
        // A missing update object leaves version and file empty.
        const QJsonObject update = seed.value(QStringLiteral("update")).toObject();
        setMetaIn(QStringLiteral("current_version"), update.value(QStringLiteral("version")).toString());
        setMetaIn(QStringLiteral("update_file"), update.value(QStringLiteral("file")).toString());

        exec(db, QStringLiteral("DELETE FROM houses"));
        for (const QJsonValue &h : seed.value(QStringLiteral("houses")).toArray()) {
            const QJsonObject o = h.toObject();
            exec(db, QStringLiteral("INSERT INTO houses (id, name, typ) VALUES (?, ?, ?)"),
                 {o.value(QStringLiteral("id")).toInt(), o.value(QStringLiteral("name")).toString(),
                  o.value(QStringLiteral("typ")).toInt()});
        }

        exec(db, QStringLiteral("DELETE FROM catalogue"));
        // Only the seed's number is in the catalogue, and every section is marked with it, so a
        // client already holding that number is sent no section.
        exec(db, QStringLiteral("INSERT INTO catalogue (catno, created) VALUES (?, ?)"), {catno, now});
        exec(db, QStringLiteral("DELETE FROM sections"));
        for (const Section &s : sections()) {
            exec(db, QStringLiteral("DELETE FROM %1").arg(quoted(s.element)));
            QStringList cols, marks;
            for (const QString &f : s.fields) {
                cols << quoted(f);
                marks << QStringLiteral("?");
            }
            // Prepared once per section and run for each seed row; pos counts from 1 in array
            // order and each field is taken as text via jsonText.
            QSqlQuery insert(db);
            insert.prepare(QStringLiteral("INSERT INTO %1 (pos, %2) VALUES (?, %3)")
                               .arg(quoted(s.element), cols.join(", "), marks.join(", ")));
            int pos = 0;
            for (const QJsonValue &r : seed.value(s.element).toArray()) {
                const QJsonObject o = r.toObject();
                insert.addBindValue(++pos);
                for (const QString &f : s.fields)
                    insert.addBindValue(bindable(jsonText(o.value(f))));
                if (!insert.exec())
                    throw Error(("seed " + s.element + ": " + insert.lastError().text()).toStdString());
            }
            exec(db, QStringLiteral("INSERT INTO sections (element, catno) VALUES (?, ?)"), {s.element, catno});
        }

        exec(db, QStringLiteral("DELETE FROM shop_kategorien"));
        for (const QJsonValue &r : seed.value(QStringLiteral("shopKategorien")).toArray()) {
            const QJsonObject o = r.toObject();
            // A repeated shop category id keeps the last record.
            exec(db, QStringLiteral("INSERT OR REPLACE INTO shop_kategorien (id, name, pid) VALUES (?, ?, ?)"),
                 {jsonText(o.value(QStringLiteral("id"))), jsonText(o.value(QStringLiteral("name"))),
                  jsonText(o.value(QStringLiteral("pid")))});
        }

        // Listings go before accounts; since both tables use AUTOINCREMENT, the ids after a reseed
        // keep rising instead of starting over.
        exec(db, QStringLiteral("DELETE FROM listings"));
        exec(db, QStringLiteral("DELETE FROM accounts"));
        QHash<QString, int> accountIds;
        for (const QJsonValue &a : seed.value(QStringLiteral("accounts")).toArray()) {
            const QJsonObject o = a.toObject();
            const QString user = o.value(QStringLiteral("user")).toString();
            exec(db, QStringLiteral(
                "INSERT INTO accounts (usern, password, uid, blocked, firma, name, adresse, plz, ort, land, telefon, email) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {user, o.value(QStringLiteral("password")).toString(), jsonText(o.value(QStringLiteral("uid"))),
                  o.value(QStringLiteral("blocked")).toBool() ? 1 : 0,
                  o.value(QStringLiteral("firma")).toString(), o.value(QStringLiteral("name")).toString(),
                  o.value(QStringLiteral("adresse")).toString(), o.value(QStringLiteral("plz")).toString(),
                  o.value(QStringLiteral("ort")).toString(), o.value(QStringLiteral("land")).toString(),
                  o.value(QStringLiteral("telefon")).toString(), o.value(QStringLiteral("email")).toString()});
            // A seed account without a uid gets 1000 plus its row id, so row id 3 gets "1003".
            const int id = scalar(db, QStringLiteral("SELECT last_insert_rowid()")).toInt();
            exec(db, QStringLiteral("UPDATE accounts SET uid=? WHERE id=? AND uid=''"), {QString::number(1000 + id), id});
            accountIds[user] = id;
        }

        for (const QJsonValue &l : seed.value(QStringLiteral("listings")).toArray()) {
            const QJsonObject o = l.toObject();
            const QString user = o.value(QStringLiteral("user")).toString();
            // Listings may only refer to accounts of the same seed.
            if (!accountIds.contains(user))
                throw Error(("seed listing of unknown user " + user).toStdString());
            QVariantMap values;
            // Only listing fields and fsk are taken, as text, so completeListing converts them by
            // their kind just like relative stamps.
            for (auto it = o.begin(); it != o.end(); ++it) {
                if (ListingFields::isField(it.key()) || it.key() == QLatin1String("fsk"))
                    values[it.key()] = jsonText(it.value());
            }
            const int list = o.value(QStringLiteral("list")).toInt();
            const int id = insertListingIn(db, accountIds.value(user), list, values);
            QList<QByteArray> jpegs;
            const QJsonValue pics = o.value(QStringLiteral("pictures"));
            // A number asks for that many generated pictures (at most three); an array names
            // picture files relative to baseDir, and a missing one throws.
            if (pics.isDouble()) {
                for (int slot = 1; slot <= std::min(3, pics.toInt()); ++slot)
                    jpegs << DemoSeed::makePicture(id, slot);
            } else {
                for (const QJsonValue &p : pics.toArray()) {
                    QFile file(QDir(baseDir).absoluteFilePath(p.toString()));
                    if (!file.open(QIODevice::ReadOnly))
                        throw Error(("seed picture missing: " + file.fileName()).toStdString());
                    jpegs << file.readAll();
                }
            }
            // Only the first three pictures are stored.
            if (!jpegs.isEmpty())
                storePicturesIn(db, id, jpegs.mid(0, 3));
        }
        tx.commit();
    });
}

// The fallback is returned when the key has no row.
QString ServerStore::meta(const QString &key, const QString &fallback) const
{
    return run([&](QSqlDatabase &db) {
        const QVariant v = scalar(db, QStringLiteral("SELECT value FROM meta WHERE key=?"), {key});
        return v.isNull() ? fallback : v.toString();
    });
}

void ServerStore::setMeta(const QString &key, const QString &value)
{
    run([&](QSqlDatabase &db) {
        exec(db, QStringLiteral("INSERT OR REPLACE INTO meta (key, value) VALUES (?, ?)"), {key, value});
    });
}

// An unknown house gives 0.
int ServerStore::houseTyp(int aukId) const
{
    return run([&](QSqlDatabase &db) {
        return scalar(db, QStringLiteral("SELECT typ FROM houses WHERE id=?"), {aukId}).toInt();
    });
}

// nullopt when there is no account with that user name.
std::optional<ServerStore::Account> ServerStore::account(const QString &user) const
{
    return run([&](QSqlDatabase &db) -> std::optional<Account> {
        QSqlQuery q = exec(db, QStringLiteral(
            "SELECT id, usern, password, uid, blocked, firma, name, adresse, plz, ort, land, telefon, email "
            "FROM accounts WHERE usern=?"), {user});
        if (!q.next())
            return std::nullopt;
        Account a;
        a.id = q.value(0).toInt();
        a.user = q.value(1).toString();
        a.password = q.value(2).toString();
        a.uid = q.value(3).toString();
        a.blocked = q.value(4).toInt() != 0;
        a.firma = q.value(5).toString();
        a.name = q.value(6).toString();
        a.adresse = q.value(7).toString();
        a.plz = q.value(8).toString();
        a.ort = q.value(9).toString();
        a.land = q.value(10).toString();
        a.telefon = q.value(11).toString();
        a.email = q.value(12).toString();
        return a;
    });
}

// Inserts or updates by user name in one transaction. On update an empty uid keeps the stored one
// (the CASE), and any uid still empty afterwards becomes 1000 plus the row id; the stored uid is
// returned, so a new account with row id 7 and no uid returns "1007".
QString ServerStore::saveAccount(const Account &a)
{
    return run([&](QSqlDatabase &db) {
        Transaction tx(db);
        const QVariantList values = {a.password, a.uid, a.blocked ? 1 : 0, a.firma, a.name, a.adresse,
                                     a.plz, a.ort, a.land, a.telefon, a.email};
        const QVariant existing = scalar(db, QStringLiteral("SELECT id FROM accounts WHERE usern=?"), {a.user});
        int id = 0;
        if (existing.isNull()) {
            QVariantList binds = {a.user};
            binds += values;
            exec(db, QStringLiteral(
                "INSERT INTO accounts (usern, password, uid, blocked, firma, name, adresse, plz, ort, land, telefon, email) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"), binds);
            id = scalar(db, QStringLiteral("SELECT last_insert_rowid()")).toInt();
        } else {
            id = existing.toInt();
            exec(db, QStringLiteral(
                "UPDATE accounts SET password=?, uid=CASE WHEN ?='' THEN uid ELSE ? END, blocked=?, firma=?, name=?, "
                "adresse=?, plz=?, ort=?, land=?, telefon=?, email=? WHERE id=?"),
                 {a.password, a.uid, a.uid, a.blocked ? 1 : 0, a.firma, a.name, a.adresse, a.plz, a.ort, a.land,
                  a.telefon, a.email, id});
        }
        exec(db, QStringLiteral("UPDATE accounts SET uid=? WHERE id=? AND uid=''"), {QString::number(1000 + id), id});
        const QString uid = scalar(db, QStringLiteral("SELECT uid FROM accounts WHERE id=?"), {id}).toString();
        tx.commit();
        return uid;
    });
}

// False when no account has that user name.
bool ServerStore::setBlocked(const QString &user, bool blocked)
{
    return run([&](QSqlDatabase &db) {
        return exec(db, QStringLiteral("UPDATE accounts SET blocked=? WHERE usern=?"), {blocked ? 1 : 0, user})
                   .numRowsAffected() > 0;
    });
}

// Falls back to 1 when the store has no catno yet.
int ServerStore::catalogueNumber() const
{
    return meta(QStringLiteral("catno"), QStringLiteral("1")).toInt();
}

// A client's number counts only if it parses, is not above the current number, lies within the
// last RecentCatalogues and was recorded in the catalogue table; then only sections changed after
// it are listed, otherwise every section. Example: current 12, kategorien changed at 12, the rest
// at 5: client "11" gets only kategorien, while "2" or "abc" gets all seven.
QStringList ServerStore::sectionsFor(const QString &clientCatno) const
{
    return run([&](QSqlDatabase &db) {
        const int current = scalar(db, QStringLiteral("SELECT value FROM meta WHERE key='catno'")).toInt();
        bool ok = false;
        const int client = clientCatno.trimmed().toInt(&ok);
        const bool known = ok && client <= current && client > current - RecentCatalogues
            && scalar(db, QStringLiteral("SELECT count(*) FROM catalogue WHERE catno=?"), {client}).toInt() > 0;
        QStringList result;
        QSqlQuery q = exec(db, QStringLiteral("SELECT element, catno FROM sections"));
        QHash<QString, int> changed;
        while (q.next())
            changed[q.value(0).toString()] = q.value(1).toInt();
        for (const Section &s : sections()) {
            // A section without a row in sections counts as changed at 0, so a known client does
            // not get it.
            if (!known || changed.value(s.element) > client)
                result << s.element;
        }
        return result;
    });
}

// The element is checked against sections() before it goes into the SQL text; an unknown element
// gives an empty list. Rows come in pos order, values in field order.
QList<QStringList> ServerStore::sectionRows(const QString &element) const
{
    const Section *section = nullptr;
    for (const Section &s : sections()) {
        if (s.element == element)
            section = &s;
    }
    if (!section)
        return {};
    return run([&](QSqlDatabase &db) {
        QStringList cols;
        for (const QString &f : section->fields)
            cols << quoted(f);
        QSqlQuery q = exec(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY pos").arg(cols.join(", "), quoted(element)));
        QList<QStringList> rows;
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < cols.size(); ++i)
                row << q.value(i).toString();
            rows << row;
        }
        return rows;
    });
}

// Raises the catalogue number by one, records it with its time and marks the section with it, all
// in one transaction; the element is not checked, and an unknown one only adds a row that
// sectionsFor never reads.
int ServerStore::touchSection(const QString &element)
{
    return run([&](QSqlDatabase &db) {
        Transaction tx(db);
        const int next = scalar(db, QStringLiteral("SELECT value FROM meta WHERE key='catno'")).toInt() + 1;
        exec(db, QStringLiteral("INSERT OR REPLACE INTO meta (key, value) VALUES ('catno', ?)"), {QString::number(next)});
        exec(db, QStringLiteral("INSERT OR REPLACE INTO catalogue (catno, created) VALUES (?, ?)"), {next, nowStamp()});
        exec(db, QStringLiteral("INSERT OR REPLACE INTO sections (element, catno) VALUES (?, ?)"), {element, next});
        tx.commit();
        return next;
    });
}

// Appends the category after the highest pos; the insert and the catalogue bump are two separate
// store calls. Returns the new catalogue number.
int ServerStore::addCategory(const QString &id, const QString &name, const QString &parentId)
{
    run([&](QSqlDatabase &db) {
        exec(db, QStringLiteral("INSERT INTO kategorien (pos, id, name, pid) "
                                "VALUES ((SELECT coalesce(max(pos), 0) + 1 FROM kategorien), ?, ?, ?)"),
             {id, name, parentId});
    });
    return touchSection(QStringLiteral("kategorien"));
}

bool ServerStore::categoryExists(const QString &id) const
{
    return run([&](QSqlDatabase &db) {
        return scalar(db, QStringLiteral("SELECT count(*) FROM kategorien WHERE id=?"), {id}).toInt() > 0;
    });
}

bool ServerStore::shopCategoryExists(const QString &id) const
{
    return run([&](QSqlDatabase &db) {
        return scalar(db, QStringLiteral("SELECT count(*) FROM shop_kategorien WHERE id=?"), {id}).toInt() > 0;
    });
}

// The durations in days in table order, from the shop table when shop is true.
QList<int> ServerStore::durations(bool shop) const
{
    return run([&](QSqlDatabase &db) {
        QSqlQuery q = exec(db, QStringLiteral("SELECT tage FROM %1 ORDER BY pos")
                                   .arg(shop ? QStringLiteral("einstelldauer_shop") : QStringLiteral("einstelldauer")));
        QList<int> days;
        while (q.next())
            days << q.value(0).toInt();
        return days;
    });
}

// Rounds the price to cents first (9.999 gives 10.00), then takes the fee of the first band in
// table order whose bounds, both inclusive with a small tolerance, contain it. Bands with amounts
// that do not parse are skipped; false when no band matches, and *fee is then left unchanged.
bool ServerStore::feeFor(double price, double *fee) const
{
    const double cents = std::round(price * 100.0) / 100.0;
    for (const QStringList &band : sectionRows(QStringLiteral("einstellgebuehr"))) {
        double min = 0, max = 0, f = 0;
        if (!Wire::parseAmount(band.value(1), &min) || !Wire::parseAmount(band.value(2), &max)
            || !Wire::parseAmount(band.value(3), &f))
            continue;
        if (min <= cents + 1e-9 && cents <= max + 1e-9) {
            *fee = f;
            return true;
        }
    }
    return false;
}

// Completes the values with defaults and inserts every column by name, plus owner, list and
// created and changed set to now; returns the new server id.
int ServerStore::insertListingIn(QSqlDatabase &db, int accountId, int list, const QVariantMap &given)
{
    const QVariantMap v = completeListing(list, given);
    QStringList cols = {QStringLiteral("account_id"), QStringLiteral("list"), QStringLiteral("created"),
                        QStringLiteral("changed")};
    const QString now = nowStamp();
    QVariantList binds = {accountId, list, now, now};
    for (auto it = v.cbegin(); it != v.cend(); ++it) {
        cols << quoted(it.key());
        QVariant value = it.value();
        if (value.typeId() == QMetaType::QString && value.toString().isNull())
            value = QString(QLatin1String(""));
        binds << value;
    }
    QStringList marks;
    for (int i = 0; i < cols.size(); ++i)
        marks << QStringLiteral("?");
    exec(db, QStringLiteral("INSERT INTO listings (%1) VALUES (%2)").arg(cols.join(", "), marks.join(", ")), binds);
    return scalar(db, QStringLiteral("SELECT last_insert_rowid()")).toInt();
}

int ServerStore::insertListing(int accountId, int list, const QVariantMap &values)
{
    return run([&](QSqlDatabase &db) { return insertListingIn(db, accountId, list, values); });
}

std::optional<int> ServerStore::uploadedListing(int accountId, const QString &clientRef) const
{
    return run([&](QSqlDatabase &db) { return uploadedListingIn(db, accountId, clientRef); });
}

// An empty reference never matches; when several listings share a reference the lowest id is
// returned.
std::optional<int> ServerStore::uploadedListingIn(QSqlDatabase &db, int accountId, const QString &clientRef) const
{
    if (clientRef.isEmpty())
        return std::nullopt;
    const QVariant id = scalar(db, QStringLiteral("SELECT min(id) FROM listings WHERE account_id=? AND client_ref=?"),
                               {accountId, clientRef});
    return id.isNull() ? std::nullopt : std::optional<int>(id.toInt());
}

// Lookup and insert share one locked run, so a repeated upload with the same client reference
// returns the earlier id instead of adding a second listing. New uploads always go to the running
// list.
int ServerStore::insertUploadedListing(int accountId, const QVariantMap &values, const QString &clientRef)
{
    return run([&](QSqlDatabase &db) {
        if (const std::optional<int> earlier = uploadedListingIn(db, accountId, clientRef))
            return *earlier;
        QVariantMap v = values;
        v[QStringLiteral("client_ref")] = clientRef;
        return insertListingIn(db, accountId, 0, v);
    });
}

// All listings are inserted or none; ids come back in input order.
QList<int> ServerStore::insertListings(int accountId, int list, const QList<QVariantMap> &values)
{
    return run([&](QSqlDatabase &db) {
        Transaction tx(db);
        QList<int> ids;
        for (const QVariantMap &v : values)
            ids << insertListingIn(db, accountId, list, v);
        tx.commit();
        return ids;
    });
}

// total counts every matching listing, not only the page. page counts from 0, a negative page acts
// as 0, and the offset is computed in 64 bits: page 2 of 200 gives the 401st to 600th match by id.
// changedAfter keeps only strictly later changes; lastDays filters ended lists by ende and is
// ignored for the running list.
ServerStore::Page ServerStore::listingPage(int accountId, int list, const QDateTime &changedAfter, int lastDays,
                                           int page, int pageSize) const
{
    return run([&](QSqlDatabase &db) {
        QString where = QStringLiteral("account_id=? AND list=?");
        QVariantList binds = {accountId, list};
        if (changedAfter.isValid()) {
            where += QStringLiteral(" AND changed > ?");
            binds << Wire::formatStamp(changedAfter);
        }
        if (lastDays > 0 && list != 0) {
            where += QStringLiteral(" AND ende >= ?");
            binds << Wire::formatStamp(ServerClock::now().addDays(-lastDays));
        }
        Page result;
        result.total = scalar(db, QStringLiteral("SELECT count(*) FROM listings WHERE ") + where, binds).toInt();
        QStringList cols;
        for (const ListingFields::Field &f : ListingFields::all())
            cols << quoted(QLatin1String(f.name));
        QVariantList pageBinds = binds;
        pageBinds << pageSize << qint64(std::max(0, page)) * pageSize;
        // INDEXED BY makes SQLite use listings_page, and the statement fails if that index is
        // missing; the constructor always creates it.
        QSqlQuery q = exec(db, QStringLiteral("SELECT %1 FROM listings INDEXED BY listings_page WHERE %2 ORDER BY id LIMIT ? OFFSET ?")
                                   .arg(cols.join(", "), where), pageBinds);
        while (q.next()) {
            QVariantMap row;
            for (int i = 0; i < cols.size(); ++i)
                row[QLatin1String(ListingFields::all()[i].name)] = q.value(i);
            result.listings << row;
        }
        return result;
    });
}

// All columns, including account_id, list, created and changed, keyed by column name; nullopt when
// absent.
std::optional<QVariantMap> ServerStore::listing(int id) const
{
    return run([&](QSqlDatabase &db) -> std::optional<QVariantMap> {
        QSqlQuery q = exec(db, QStringLiteral("SELECT * FROM listings WHERE id=?"), {id});
        if (!q.next())
            return std::nullopt;
        QVariantMap row;
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i)
            row[rec.fieldName(i)] = q.value(i);
        return row;
    });
}

// 0 when the listing does not exist.
int ServerStore::listingOwner(int id) const
{
    return run([&](QSqlDatabase &db) {
        return scalar(db, QStringLiteral("SELECT account_id FROM listings WHERE id=?"), {id}).toInt();
    });
}

// -1 when the listing does not exist.
int ServerStore::listingList(int id) const
{
    return run([&](QSqlDatabase &db) {
        const QVariant v = scalar(db, QStringLiteral("SELECT list FROM listings WHERE id=?"), {id});
        return v.isNull() ? -1 : v.toInt();
    });
}

// Only running listings change. A sale first gets one bid at the buy-now price, or the start price
// when there is none, unless it already has bids. The move then sets posanzahl 1 for sold and 0
// for unsold and pulls a future end back to now; the result is whether that move hit a row.
bool ServerStore::endListing(int id, bool sold)
{
    return run([&](QSqlDatabase &db) {
        const QString now = nowStamp();
        if (sold) {
            // A sale without bids so far: one buyer took it at the buy-now or start price.
            exec(db, QStringLiteral(
                "UPDATE listings SET gebote=1, gebotspreis=CASE WHEN sofortkaufpreis > 0 THEN sofortkaufpreis "
                "ELSE startpreis END WHERE id=? AND list=0 AND gebote=0"), {id});
        }
        QSqlQuery q = exec(db, QStringLiteral(
            "UPDATE listings SET list=?, posanzahl=?, ende=CASE WHEN ende > ? THEN ? ELSE ende END, changed=? "
            "WHERE id=? AND list=0"), {sold ? 1 : 2, sold ? 1 : 0, now, now, now, id});
        return q.numRowsAffected() > 0;
    });
}

// Ends every running listing whose end has passed: sold when it has bids reaching minpreis,
// otherwise unsold. Example: 2 bids at 15 with minpreis 20 goes to list 2. Returns how many
// listings were ended.
int ServerStore::expireDue()
{
    return run([&](QSqlDatabase &db) {
        const QString now = nowStamp();
        return exec(db, QStringLiteral(
            "UPDATE listings SET list=CASE WHEN gebote > 0 AND gebotspreis >= minpreis THEN 1 ELSE 2 END, "
            "posanzahl=CASE WHEN gebote > 0 AND gebotspreis >= minpreis THEN 1 ELSE 0 END, changed=? "
            "WHERE list=0 AND ende < ?"), {now, now}).numRowsAffected();
    });
}

// A negative list returns every list. The inner join leaves out a listing whose account row is
// gone; results are in id order.
QList<ServerStore::ListingRef> ServerStore::listingRefs(int list) const
{
    return run([&](QSqlDatabase &db) {
        QSqlQuery q = exec(db, QStringLiteral(
            "SELECT l.id, l.list, a.usern, l.titel, l.ende FROM listings l JOIN accounts a ON a.id=l.account_id "
            "WHERE ?<0 OR l.list=? ORDER BY l.id"), {list, list});
        QList<ListingRef> refs;
        while (q.next())
            refs << ListingRef{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toString(),
                               q.value(4).toString()};
        return refs;
    });
}

// The first six hex digits of an MD5 over a fixed prefix and the id, so the folder is found again
// from the id alone.
QString ServerStore::pictureFolder(int listingId)
{
    return QString::fromLatin1(QCryptographicHash::hash("veltrano-picture:" + QByteArray::number(listingId),
                                                        QCryptographicHash::Md5)
                                   .toHex()
                                   .left(6));
}

// Stores at most three pictures into slots 1 to 3, filling the pic columns with the flat name,
// folder directly followed by file. Slots beyond the given pictures keep their earlier columns and
// files. changed is bumped so incremental downloads pick the listing up.
QStringList ServerStore::storePicturesIn(QSqlDatabase &db, int listingId, const QList<QByteArray> &jpegs)
{
    const QString folder = pictureFolder(listingId);
    const QString dir = m_dataDir + QStringLiteral("/pictures/") + folder;
    if (!QDir().mkpath(dir))
        throw Error(("cannot create " + dir).toStdString());
    QStringList names;
    for (int i = 0; i < jpegs.size() && i < 3; ++i) {
        const QString file = pictureFile(listingId, i + 1);
        // Written beside and renamed, so a download never sees half a file (no fsync: the
        // pictures of a demo server are not worth it).
        const QString target = dir + QLatin1Char('/') + file;
        QFile out(target + QStringLiteral(".part"));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(jpegs[i]) != jpegs[i].size())
            throw Error(("cannot write picture " + file).toStdString());
        out.close();
        // The rename puts the complete file in place at once; a failure throws and the transaction
        // rolls back the column updates already made.
        if (std::rename(QFile::encodeName(out.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
            throw Error(("cannot write picture " + file).toStdString());
        names << folder + file;
        exec(db, QStringLiteral("UPDATE listings SET %1=? WHERE id=?").arg(quoted(QStringLiteral("pic%1").arg(i + 1))),
             {folder + file, listingId});
    }
    exec(db, QStringLiteral("UPDATE listings SET changed=? WHERE id=?"), {nowStamp(), listingId});
    return names;
}

QStringList ServerStore::storePictures(int listingId, const QList<QByteArray> &jpegs)
{
    return run([&](QSqlDatabase &db) {
        Transaction tx(db);
        QStringList names = storePicturesIn(db, listingId, jpegs);
        tx.commit();
        return names;
    });
}

// Names shorter than three characters, such as the default "0", are skipped; slot order is kept,
// and a missing listing gives an empty list.
QStringList ServerStore::pictureNames(int listingId) const
{
    return run([&](QSqlDatabase &db) {
        QSqlQuery q = exec(db, QStringLiteral("SELECT pic1, pic2, pic3 FROM listings WHERE id=?"), {listingId});
        QStringList names;
        if (q.next()) {
            for (int i = 0; i < 3; ++i) {
                const QString name = q.value(i).toString();
                if (name.size() >= 3)
                    names << name;
            }
        }
        return names;
    });
}

// Accepts "abcdef/100001_1.jpg" as well as the flat "abcdef100001_1.jpg": six lowercase hex
// digits, then a file name of letters, digits, underscores and dashes ending in .jpg, so no
// separator or ".." gets into the path. Empty when it does not match or no such file exists.
QString ServerStore::picturePath(const QString &name) const
{
    static const QRegularExpression folderForm(QStringLiteral("^([0-9a-f]{6})/?([A-Za-z0-9_\\-]+\\.jpg)$"));
    const QRegularExpressionMatch m = folderForm.match(name);
    if (!m.hasMatch())
        return {};
    const QString path = m_dataDir + QStringLiteral("/pictures/") + m.captured(1) + QLatin1Char('/') + m.captured(2);
    return QFileInfo(path).isFile() ? path : QString();
}

// Rejects empty parts, "..", and slashes or backslashes in either part, so the path stays inside
// updates/<house>/; empty when it is not an existing file.
QString ServerStore::updateFilePath(const QString &house, const QString &file) const
{
    if (house.isEmpty() || file.isEmpty() || house.contains(QLatin1String("..")) || file.contains(QLatin1String(".."))
        || house.contains(QLatin1Char('/')) || file.contains(QLatin1Char('/')) || house.contains(QLatin1Char('\\'))
        || file.contains(QLatin1Char('\\')))
        return {};
    const QString path = m_dataDir + QStringLiteral("/updates/") + house + QLatin1Char('/') + file;
    return QFileInfo(path).isFile() ? path : QString();
}
