/*
 * Writes and reads PreparedListing rows in table auktionen. The INSERT, UPDATE and SELECT texts
 * are generated from PreparedListing::columns(), so every statement names the same columns in one
 * order. Most operations first take a Use, which opens a UnitOfWork on an owned Database or opens
 * a borrowed one if it is closed. They then run their statements, mostly inside a Transaction that
 * is committed only as the last step, so an early return or exception leaves it uncommitted.
 */
#include "store/PreparedListings.h"

#include "store/Database.h"
#include "store/ListKinds.h"
#include "store/Statement.h"
#include "store/Transaction.h"
#include "store/UnitOfWork.h"

#include <QStringList>

namespace {

using Column = PreparedListing::Column;

// Example: "titel" gives ":titel", the named placeholder that bindRow binds.
QString placeholder(const char *column)
{
    return QLatin1Char(':') + QString::fromLatin1(column);
}

QString insertSql()
{
    // id leads the list, so the positional binding in bindInsert puts it at index 0.
    QStringList names{QStringLiteral("`id`")};
    QStringList values{QStringLiteral(":id")};
    for (const Column &column : PreparedListing::columns()) {
        names.append(QLatin1Char('`') + QString::fromLatin1(column.name) + QLatin1Char('`'));
        values.append(placeholder(column.name));
    }
    return QStringLiteral("INSERT INTO `auktionen` (%1) VALUES (%2)")
        .arg(names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
}

QString updateSql()
{
    QStringList assignments;
    for (const Column &column : PreparedListing::columns()) {
        // Columns marked keptOnUpdate are left out of SET; aukID still gets a placeholder through
        // the WHERE clause.
        if (!column.keptOnUpdate)
            assignments.append(
                QStringLiteral("`%1`=%2").arg(QString::fromLatin1(column.name), placeholder(column.name)));
    }
    return QStringLiteral("UPDATE `auktionen` SET %1 WHERE `id`=:id AND `aukID`=:aukID")
        .arg(assignments.join(QStringLiteral(", ")));
}

QString selectSql()
{
    QStringList names{QStringLiteral("`id`")};
    for (const Column &column : PreparedListing::columns())
        names.append(QLatin1Char('`') + QString::fromLatin1(column.name) + QLatin1Char('`'));
    return QStringLiteral("SELECT %1 FROM `auktionen` WHERE `id`=:id AND `aukID`=:aukID")
        .arg(names.join(QStringLiteral(", ")));
}

// An empty text is stored as an empty text, not as NULL.
QVariant stored(const QString &value)
{
    return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value);
}

// int and double values are wrapped unchanged.
template <typename T> QVariant stored(const T &value)
{
    return QVariant(value);
}

enum class Statements { Insert, Update };

// Binds the values of insertSql() by their positions: the id first, then the columns in order.
void bindInsert(Statement &statement, const PreparedListing &row)
{
    // Position 0 matches the leading `id` of insertSql, and the rest follow columns() order, so
    // this loop and insertSql must stay in step.
    statement.bind(0, row.id == 0 ? QVariant() : QVariant(row.id));
    int position = 1;
    for (const Column &column : PreparedListing::columns())
        statement.bind(position++, std::visit([&row](auto member) { return stored(row.*member); }, column.member));
}

// Binds the values the statement writes, and the id.
void bindRow(Statement &statement, const PreparedListing &row, Statements kind)
{
    for (const Column &column : PreparedListing::columns()) {
        // updateSql has no placeholder for these columns; the caller binds :aukID separately.
        if (kind == Statements::Update && column.keptOnUpdate)
            continue;
        statement.bind(
            placeholder(column.name), std::visit([&row](auto member) { return stored(row.*member); }, column.member));
    }
    // A row not yet stored gets the next id from the database.
    statement.bind(QStringLiteral(":id"), row.id == 0 ? QVariant() : QVariant(row.id));
}

// Reads one column by name into its member, choosing integer, number or text by the type of the
// member pointer.
struct ReadColumn {
    const Statement &query;
    const QString name;
    PreparedListing &row;
    void operator()(int PreparedListing::*member) const { row.*member = query.integer(name); }
    void operator()(double PreparedListing::*member) const { row.*member = query.number(name); }
    void operator()(QString PreparedListing::*member) const { row.*member = query.text(name); }
};

PreparedListing readRow(const Statement &query)
{
    PreparedListing row;
    // id is read separately because columns() leaves it out.
    row.id = query.integer(QStringLiteral("id"));
    for (const Column &column : PreparedListing::columns())
        std::visit(ReadColumn{query, QString::fromLatin1(column.name), row}, column.member);
    return row;
}

} // namespace

// One operation's hold on the connection: an own connection is opened for it and closed
// after it; a borrowed one is opened when closed and stays open.
class PreparedListings::Use {
public:
    // m_own decides the case. On the borrowed branch m_work stays empty, so nothing is undone when
    // the Use ends.
    explicit Use(PreparedListings &listings)
    {
        if (listings.m_own)
            m_work.emplace(*listings.m_own);
        else if (!listings.m_db.isOpen())
            listings.m_db.open();
    }

private:
    std::optional<UnitOfWork> m_work;
};

// m_own is declared before m_db, so it already holds the Database when m_db binds to it.
PreparedListings::PreparedListings(QString programDir)
    : m_own(std::make_unique<Database>(std::move(programDir))), m_db(*m_own)
{
}

PreparedListings::PreparedListings(Database &db) : m_db(db)
{
}

PreparedListings::~PreparedListings() = default;

int PreparedListings::nextId()
{
    const Use use(*this);
    return m_db.nextListingId();
}

bool PreparedListings::insertAll(const std::vector<PreparedListing> &rows, const KeepGoing &keepGoing)
{
    // next indexes rows. The callback copies each row into the buffer of insertEach and answers
    // false once all rows are handed out.
    size_t next = 0;
    return insertEach(
        [&rows, &next](PreparedListing &row) {
            if (next == rows.size())
                return false;
            row = rows[next++];
            return true;
        },
        keepGoing);
}

bool PreparedListings::insertEach(const std::function<bool(PreparedListing &row)> &next, const KeepGoing &keepGoing)
{
    const Use use(*this);
    Transaction transaction(m_db);
    Statement insert(m_db, insertSql());
    // One row object is reused, so any field that next does not set keeps the previous row's
    // value.
    PreparedListing row;
    // stored counts the rows executed so far, so after the third insert keepGoing sees 3.
    for (int stored = 1; next(row); ++stored) {
        bindInsert(insert, row);
        insert.exec();
        // This returns before commit, so none of the rows inserted in this run are committed.
        if (keepGoing && !keepGoing(stored))
            return false;
    }
    transaction.commit();
    return true;
}

void PreparedListings::updateAll(const std::vector<PreparedListing> &rows)
{
    const Use use(*this);
    Transaction transaction(m_db);
    Statement statement(m_db, updateSql());
    for (const PreparedListing &row : rows) {
        bindRow(statement, row, Statements::Update);
        // aukID is bound here because bindRow skips it, but the WHERE clause needs it.
        statement.bind(QStringLiteral(":aukID"), row.aukID).exec();
    }
    transaction.commit();
}

int PreparedListings::insert(const PreparedListing &row, const std::function<void()> &beforeCommit)
{
    const Use use(*this);
    Transaction transaction(m_db);
    Statement statement(m_db, insertSql());
    bindRow(statement, row, Statements::Insert);
    statement.exec();
    // Read on the same connection before the commit, so it is the rowid of this insert.
    const int id = Statement::scalar(m_db, QStringLiteral("SELECT last_insert_rowid()")).toInt();
    // beforeCommit runs once the row exists and its id is known; if it throws, the commit is never
    // reached.
    if (beforeCommit)
        beforeCommit();
    transaction.commit();
    return id;
}

int PreparedListings::update(const PreparedListing &row, const std::function<void()> &beforeCommit)
{
    const Use use(*this);
    Transaction transaction(m_db);
    Statement statement(m_db, updateSql());
    bindRow(statement, row, Statements::Update);
    statement.bind(QStringLiteral(":aukID"), row.aukID).exec();
    if (beforeCommit)
        beforeCommit();
    transaction.commit();
    // The id passed in is returned even when no row matched id and aukID and nothing changed.
    return row.id;
}

std::optional<PreparedListing> PreparedListings::load(int id, int aukID)
{
    const Use use(*this);
    Statement query(m_db, selectSql());
    query.bind(QStringLiteral(":id"), id).bind(QStringLiteral(":aukID"), aukID).exec();
    // When no row has this id and house, the result is an empty optional rather than an error.
    if (!query.next())
        return std::nullopt;
    return readRow(query);
}

std::array<QString, 3> PreparedListings::pictureNames(int id, int aukID)
{
    const Use use(*this);
    Statement query(m_db, QStringLiteral("SELECT pic1, pic2, pic3 FROM auktionen WHERE id=:id AND aukID=:aukid"));
    query.bind(QStringLiteral(":id"), id).bind(QStringLiteral(":aukid"), aukID).exec();
    // An empty array holds three null QStrings.
    if (!query.next())
        return {};
    return {query.text(QStringLiteral("pic1")), query.text(QStringLiteral("pic2")), query.text(QStringLiteral("pic3"))};
}

std::vector<int> PreparedListings::importedIds(int userID, int aukID)
{
    const Use use(*this);
    Statement query(m_db,
        QStringLiteral("SELECT id FROM auktionen WHERE userID=:user AND status=:imported "
                       "AND aukID=:aukid ORDER BY id"));
    // Rows whose status is no longer Imported are left out.
    query.bind(QStringLiteral(":user"), userID)
        .bind(QStringLiteral(":imported"), ListingStatus::Imported)
        .bind(QStringLiteral(":aukid"), aukID)
        .exec();
    std::vector<int> ids;
    while (query.next())
        ids.push_back(query.integer(QStringLiteral("id")));
    return ids;
}

bool PreparedListings::pictureInUse(const QString &name)
{
    const Use use(*this);
    // The same name is bound three times, once per placeholder. Any count above 0 means some slot
    // of some row, in any list, account or house, names the picture.
    return Statement::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM auktionen WHERE pic1=:a OR pic2=:b OR pic3=:c"),
               {{QStringLiteral(":a"), name}, {QStringLiteral(":b"), name}, {QStringLiteral(":c"), name}})
               .toInt()
        > 0;
}

int PreparedListings::moveToArticleMaster(const QList<int> &ids, int userID, int aukID)
{
    // The statement is prepared once with fixed bindings; only :id changes inside the loop.
    Transaction transaction(m_db);
    Statement move(m_db,
        QStringLiteral("UPDATE `auktionen` SET `artliste`=:master WHERE `id`=:id AND `userID`=:user "
                       "AND `aukID`=:house AND `artliste`=:transfer"));
    // The artliste condition makes a row already in the article master match nothing. Example: for
    // ids {4, 5, 4}, where only 4 is on the transfer list, moved becomes 1 + 0 + 0 = 1.
    move.bind(QStringLiteral(":master"), ListKinds::ArticleMaster)
        .bind(QStringLiteral(":transfer"), ListKinds::TransferList)
        .bind(QStringLiteral(":user"), userID)
        .bind(QStringLiteral(":house"), aukID);
    int moved = 0;
    for (int id : ids)
        moved += move.bind(QStringLiteral(":id"), id).exec().rowsAffected();
    transaction.commit();
    return moved;
}
