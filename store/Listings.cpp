/*
 * Reads and changes the `auktionen` rows of one user and auction house, both taken from the
 * session at construction. List reads put the list field names into a statement's ##FIELD## marker
 * and collect the values by position into FieldRows; searching and sorting come from ListQuery as
 * SQL. Downloaded pages pass through InsertRecords under a savepoint, optionally after deleting
 * earlier copies of the same server listings, while the upload and cleanup methods select or
 * delete by list kind, status, user and house.
 */
#include "store/Listings.h"

#include "core/AccountSession.h"
#include "core/AmountText.h"
#include "store/Database.h"
#include "store/DatabaseError.h"
#include "store/InsertRecords.h"
#include "store/ListKinds.h"
#include "store/ListQuery.h"
#include "store/ListingStatus.h"
#include "store/Savepoint.h"
#include "store/Statement.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// Example: id and titel give `id`,`titel`.
QString fieldList(const QStringList &fields)
{
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString &field : fields)
        quoted.append(QLatin1Char('`') + field + QLatin1Char('`'));
    return quoted.join(QLatin1Char(','));
}

// Only the first ##FIELD##, found regardless of case, is replaced; 9 is its length. A statement
// without it is returned as is.
QString withFieldList(QString statement, const QStringList &fields)
{
    const int at = statement.indexOf(QLatin1String("##FIELD##"), 0, Qt::CaseInsensitive);
    if (at >= 0)
        statement.replace(at, 9, fieldList(fields));
    return statement;
}

[[noreturn]] void fail(const QSqlQuery &query)
{
    throw DatabaseError::fromEngine(query.lastError());
}

// The fields of a listing record, in their order, with the type of their column.
const ColumnSpecs &typedFields()
{
    static const ColumnSpecs fields = {
        {"id", ColumnType::Amount},
        {"seite", ColumnType::WholeNumber},
        {"waehrung", ColumnType::Text},
        {"kategorie", ColumnType::WholeNumber},
        {"kategorie2", ColumnType::WholeNumber},
        {"shopkategorie", ColumnType::WholeNumber},
        {"dauer", ColumnType::WholeNumber},
        {"auktionstyp", ColumnType::WholeNumber},
        {"privatauktion", ColumnType::Flag},
        {"wiederholung", ColumnType::WholeNumber},
        {"anzahl", ColumnType::WholeNumber},
        {"posanzahl", ColumnType::WholeNumber},
        {"startpreis", ColumnType::Amount},
        {"sofortkaufpreis", ColumnType::Amount},
        {"minpreis", ColumnType::Amount},
        {"treuhand", ColumnType::Flag},
        {"zustand", ColumnType::WholeNumber},
        {"titel", ColumnType::Text},
        {"u_titel", ColumnType::Text},
        {"beschreibung", ColumnType::Text},
        {"plz", ColumnType::Text},
        {"ort", ColumnType::Text},
        {"region", ColumnType::Text},
        {"land", ColumnType::Text},
        {"start", ColumnType::DateTime},
        {"ende", ColumnType::DateTime},
        {"artnr", ColumnType::Text},
        {"zahlungsmethode", ColumnType::Text},
        {"zahlungshinweis", ColumnType::Text},
        {"versandtrager", ColumnType::Flag},
        {"versand_angabe", ColumnType::Flag},
        {"versand_versicherung", ColumnType::Amount},
        {"versand_rabatt", ColumnType::Flag},
        {"versand_int", ColumnType::Flag},
        {"versandkosten", ColumnType::Amount},
        {"versandoption", ColumnType::Text},
        {"versandkostenoption", ColumnType::Amount},
        {"fett", ColumnType::Flag},
        {"marker", ColumnType::Flag},
        {"topkat", ColumnType::Flag},
        {"galerie", ColumnType::Flag},
        {"galerie_url", ColumnType::Text},
        {"galerie_plus", ColumnType::Flag},
        {"startseite", ColumnType::Flag},
        {"zaehler", ColumnType::Flag},
        {"ruecknahme", ColumnType::Flag},
        {"pic_beschr", ColumnType::Text},
        {"sofort_neu", ColumnType::Flag},
        {"themeID", ColumnType::Flag},
        {"layoutID", ColumnType::Flag},
        {"status", ColumnType::WholeNumber},
        {"gebote", ColumnType::Flag},
        {"gebotspreis", ColumnType::Amount},
        {"mwst", ColumnType::Amount},
        {"enfsuche", ColumnType::Flag},
        {"zusatzangaben", ColumnType::Text},
        {"pic1", ColumnType::Text},
        {"pic2", ColumnType::Text},
        {"pic3", ColumnType::Text},
        {"pic4", ColumnType::Text},
        {"pic5", ColumnType::Text},
        {"pic6", ColumnType::Text},
    };
    return fields;
}

} // namespace

// selectFieldRows reads by position, so a list row's field index is the index of its name here;
// moving a name moves the column callers read.
const QStringList &Listings::listFields()
{
    static const QStringList fields{QStringLiteral("id"), QStringLiteral("titel"), QStringLiteral("startpreis"),
        QStringLiteral("gebotspreis"), QStringLiteral("anzahl"), QStringLiteral("sofortkaufpreis"),
        QStringLiteral("pic1"), QStringLiteral("status"), QStringLiteral("auktionstyp"), QStringLiteral("ende"),
        QStringLiteral("gebote"), QStringLiteral("dauer")};
    return fields;
}

Listings::Listings(Database &db, const AccountSession &session)
    : m_db(db), m_userID(session.userID), m_aukid(session.house.aukid)
{
}

// The placeholder names match those of remove and pictureNames.
QVariantMap Listings::listingKey(int listingId) const
{
    return {
        {QStringLiteral(":userID"), m_userID}, {QStringLiteral(":id"), listingId}, {QStringLiteral(":aukid"), m_aukid}};
}

QVariantMap Listings::account() const
{
    return {{QStringLiteral(":user"), m_userID}, {QStringLiteral(":house"), m_aukid}};
}

// Lets each statement on the three downloaded lists bind their kinds by name.
QVariantMap Listings::withDownloadedKinds(QVariantMap values)
{
    values.insert(QStringLiteral(":running"), ListKinds::Running);
    values.insert(QStringLiteral(":sold"), ListKinds::Sold);
    values.insert(QStringLiteral(":unsold"), ListKinds::Unsold);
    return values;
}

FieldRows Listings::selectFieldRows(const QString &statement, const QStringList &fields, const QVariantMap &values)
{
    // Read forward only and by column position: a list can hold a hundred thousand rows.
    QSqlQuery query(m_db.connection());
    query.setForwardOnly(true);
    if (!query.prepare(withFieldList(statement, fields)))
        fail(query);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        query.bindValue(it.key(), it.value());
    if (!query.exec())
        fail(query);
    // Each result row yields exactly one value per listed field, so the FieldRows field count is
    // the size of fields.
    const int fieldCount = static_cast<int>(fields.size());
    FieldRows rows(fieldCount);
    while (query.next()) {
        for (int field = 0; field < fieldCount; ++field)
            rows.append(query.value(field));
    }
    return rows;
}

// Counts across all houses of the user: only userID and artliste are filtered.
int Listings::count(int listKind)
{
    return Statement::scalar(m_db,
        QStringLiteral("SELECT count(*) as zahl FROM `auktionen` WHERE `userID`=:userID AND `artliste`=:artliste;"),
        {{QStringLiteral(":userID"), m_userID}, {QStringLiteral(":artliste"), listKind}})
        .toInt();
}

QString Listings::listStatement(int listKind)
{
    return listStatement(listKind, ListQuery());
}

QString Listings::listStatement(int listKind, const ListQuery &query)
{
    // The search table's rowid is matched against the listing id, so each search row must carry
    // the id of the listing it indexes.
    const QString matching = query.searching() ? QStringLiteral(" AND `id` IN (SELECT rowid FROM `auktionen_suche` "
                                                                "WHERE `auktionen_suche` MATCH :suche)")
                                               : QString();
    // Without search or sort on the running list this gives SELECT ##FIELD## FROM `auktionen`
    // WHERE `userID`=:userID AND `artliste`=:artliste ORDER BY `ende` ASC;
    return QStringLiteral("SELECT ##FIELD## FROM `auktionen` WHERE `userID`=:userID AND `artliste`=:artliste")
        + matching + QStringLiteral(" ORDER BY ") + query.orderBy(listKind) + QLatin1Char(';');
}

FieldRows Listings::listRows(int listKind)
{
    return listRows(listKind, ListQuery());
}

FieldRows Listings::listRows(int listKind, const ListQuery &query)
{
    QVariantMap values{{QStringLiteral(":userID"), m_userID}, {QStringLiteral(":artliste"), listKind}};
    // :suche is bound only when the statement has the MATCH clause, which listStatement adds on
    // the same searching() test.
    if (query.searching())
        values.insert(QStringLiteral(":suche"), query.matchExpression());
    return selectFieldRows(listStatement(listKind, query), listFields(), values);
}

FieldRows Listings::listingRow(int listingId)
{
    // Filters by user and id only, not list kind; the result has the list fields in the same
    // positions as listRows.
    return selectFieldRows(QStringLiteral("SELECT ##FIELD## FROM `auktionen` WHERE `userID`=:userID AND `id`=:id;"),
        listFields(), {{QStringLiteral(":userID"), m_userID}, {QStringLiteral(":id"), listingId}});
}

int Listings::newestListingId()
{
    // The highest id of the user over every list and house.
    return Statement::scalar(m_db, QStringLiteral("SELECT Max(id) as hid FROM `auktionen` WHERE `userID`=:userID;"),
        {{QStringLiteral(":userID"), m_userID}})
        .toInt();
}

bool Listings::remove(int listingId)
{
    // True when at least one row was deleted; an id of another user or house deletes nothing.
    return Statement::run(m_db,
               QStringLiteral("DELETE FROM `auktionen` where userID=:userID and id=:id AND aukID=:aukid"),
               listingKey(listingId))
        > 0;
}

QStringList Listings::pictureNames(int listingId)
{
    Statement query(m_db,
        QStringLiteral(
            "SELECT `pic1`, `pic2`, `pic3` FROM `auktionen` where userID=:userID and id=:id AND aukID=:aukid"));
    const QVariantMap key = listingKey(listingId);
    for (auto it = key.cbegin(); it != key.cend(); ++it)
        query.bind(it.key(), it.value());
    query.exec();
    QStringList names;
    while (query.next()) {
        // Three names per matching row, in the order pic1, pic2, pic3; pic4 to pic6 are not read.
        for (const char *column : {"pic1", "pic2", "pic3"})
            names.append(query.text(QLatin1String(column)));
    }
    return names;
}

void Listings::removeEndedRunning()
{
    // Ends compare as text with the local now, which orders correctly because stored times are
    // yyyy-MM-dd HH:mm:ss. Only the running list of this house is cleared.
    Statement::run(m_db,
        QStringLiteral("DELETE FROM `auktionen` WHERE `userID`=:user AND `ende` < datetime('now','localtime') "
                       "AND `artliste`=:running AND `aukID`=:house"),
        {{QStringLiteral(":user"), m_userID}, {QStringLiteral(":house"), m_aukid},
            {QStringLiteral(":running"), ListKinds::Running}});
}

QList<int> Listings::readyForUpload()
{
    // Transfer-list rows of this user and house with status Ready; Imported rows wait for
    // checking.
    Statement ready(m_db,
        QStringLiteral("SELECT id FROM `auktionen` WHERE `userID`=:user AND `status`=:ready AND "
                       "`artliste`=:transferList AND `aukID`=:house"));
    ready.bind(QStringLiteral(":user"), m_userID)
        .bind(QStringLiteral(":house"), m_aukid)
        .bind(QStringLiteral(":ready"), ListingStatus::Ready)
        .bind(QStringLiteral(":transferList"), ListKinds::TransferList)
        .exec();
    QList<int> ids;
    while (ready.next())
        ids.append(ready.integer(QStringLiteral("id")));
    return ids;
}

std::optional<StoredRow> Listings::listing(int listingId)
{
    // Selected by id alone, with every column; no user or house filter applies.
    Statement row(m_db, QStringLiteral("SELECT * FROM `auktionen` WHERE id=:id"));
    row.bind(QStringLiteral(":id"), listingId).exec();
    if (!row.next())
        return std::nullopt;
    return row.row();
}

// Multi-user rows belong to the given master user id, not this session's, and come in id order.
QList<int> Listings::houseRowsReadyForUpload(int masterUserId)
{
    Statement ready(m_db,
        QStringLiteral("SELECT id FROM `auktionen` WHERE `userID`=:master AND `status`=:ready AND "
                       "`artliste`=:houseRows AND `aukID`=:house ORDER BY id"));
    ready.bind(QStringLiteral(":master"), masterUserId)
        .bind(QStringLiteral(":house"), m_aukid)
        .bind(QStringLiteral(":ready"), ListingStatus::Ready)
        .bind(QStringLiteral(":houseRows"), ListKinds::MultiUser)
        .exec();
    QList<int> ids;
    while (ready.next())
        ids.append(ready.integer(QStringLiteral("id")));
    return ids;
}

void Listings::removeSent(int listingId)
{
    // Matches any user of this house, and a row whose status is no longer Ready is kept.
    Statement::run(m_db, QStringLiteral("DELETE FROM `auktionen` WHERE id=:id AND aukID=:house AND `status`=:ready"),
        {{QStringLiteral(":id"), listingId}, {QStringLiteral(":house"), m_aukid},
            {QStringLiteral(":ready"), ListingStatus::Ready}});
}

bool Listings::storeDownloadedPage(int list, const QList<QStringList> &records, bool replaceCopies)
{
    // The extras fill the three columns downloadedColumns appends, in the same order: list kind,
    // house, user.
    const QStringList extras = {QString::number(list), QString::number(m_aukid), QString::number(m_userID)};
    Savepoint unit(m_db);
    // The removal shares the savepoint with the insert and is kept only when that savepoint is
    // released.
    if (replaceCopies)
        removeEarlierCopies(records);
    // When the last row was not stored, the savepoint is left unreleased and false returned.
    if (!InsertRecords(m_db, QStringLiteral("auktionen"), extras, records, downloadedColumns()))
        return false;
    unit.release();
    return true;
}

void Listings::removeEarlierCopies(const QList<QStringList> &records)
{
    // The server sends a listing again whenever it changed (a bid, its sale): the new state
    // replaces the one stored before, in whichever downloaded list that was.
    Statement remove(m_db,
        QStringLiteral("DELETE FROM `auktionen` WHERE (artliste=:running OR artliste=:sold OR "
                       "artliste=:unsold) AND `userID`=:user AND `aukID`=:house AND `artID`=:id"));
    // The account and list kinds are bound once; only :id changes per record.
    const QVariantMap values = withDownloadedKinds(account());
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        remove.bind(it.key(), it.value());
    for (const QStringList &record : records) {
        // Record field 0 is the server id, parsed as an amount to match the typed artID; a record
        // whose id does not parse is skipped and its earlier copy stays.
        double serverId = 0;
        if (AmountText::parse(record.value(0), &serverId))
            remove.bind(QStringLiteral(":id"), serverId).exec();
    }
}

void Listings::removeDownloadedLists()
{
    // Prepared lists (transfer list, article master) and multi-user rows are kept.
    Statement::run(m_db,
        QStringLiteral("DELETE FROM `auktionen` where (artliste=:sold OR artliste=:unsold OR artliste=:running) "
                       "And `userID`=:user AND `aukID`=:house"),
        withDownloadedKinds(account()));
}

QList<QStringList> Listings::pictureNamesOfDownloadedListingsWithPictures()
{
    // Rows whose pic1 is the text 0 are left out.
    Statement rows(m_db,
        QStringLiteral("SELECT `pic1`,`pic2`,`pic3` FROM `auktionen` WHERE `userID`=:user AND "
                       "`aukID`=:house AND `pic1`<>'0' AND "
                       "(artliste=:running OR artliste=:sold OR artliste=:unsold)"));
    const QVariantMap values = withDownloadedKinds(account());
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        rows.bind(it.key(), it.value());
    rows.exec();
    QList<QStringList> names;
    while (rows.next())
        names.append(
            {rows.text(QStringLiteral("pic1")), rows.text(QStringLiteral("pic2")), rows.text(QStringLiteral("pic3"))});
    return names;
}

const QStringList &Listings::downloadedFieldNames()
{
    // The server's field names, id and seite, not the renamed columns.
    static const QStringList names = [] {
        QStringList result;
        for (const ColumnSpec &field : typedFields())
            result.append(field.name);
        return result;
    }();
    return names;
}

const ColumnSpecs &Listings::downloadedColumns()
{
    static const ColumnSpecs all = [] {
        ColumnSpecs result;
        for (ColumnSpec column : typedFields()) {
            // The server's id goes to artID and seite to seitenID, leaving the table's own id as
            // the local key that lists and deletions use.
            if (column.name == QLatin1String("id"))
                column.name = QStringLiteral("artID");
            else if (column.name == QLatin1String("seite"))
                column.name = QStringLiteral("seitenID");
            result.append(column);
        }
        // These three receive storeDownloadedPage's extras, by position after the record fields.
        result.append({QStringLiteral("artliste"), ColumnType::WholeNumber});
        result.append({QStringLiteral("aukID"), ColumnType::WholeNumber});
        result.append({QStringLiteral("userID"), ColumnType::WholeNumber});
        return result;
    }();
    return all;
}
