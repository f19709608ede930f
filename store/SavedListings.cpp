/*
 * Reads and writes the editor's listing rows in table auktionen, each addressed by its id together
 * with the auction house id. Every public method first builds a Use, which makes sure a connection
 * is open for that call, and then runs its SQL through Statement. Insert and update share
 * bindValues, so both bind the same placeholders from a Row and add only their own keys; both run
 * the write and the caller's beforeCommit inside one Transaction. load reads exactly the columns
 * of LoadSql back into a Row.
 */
#include "store/SavedListings.h"

#include "store/Statement.h"
#include "store/Transaction.h"
#include "store/UnitOfWork.h"

namespace {

// userID and artliste are not in the SET list, so an update never changes the account or list a
// row belongs to; the WHERE on both id and aukID leaves a row of another auction house with the
// same id untouched.
const QString UpdateSql = QStringLiteral(
    "UPDATE `auktionen` SET titel=:title, beschreibung=:desc, pic1=:pict_url, kategorie=:category,"
    "startpreis=:minimum_bid, dauer=:duration, ort=:location, plz=:location_zip,"
    "versandtrager=:shipping, zahlungsmethode=:payment, versand_int=:international, fett=:fett,"
    "marker=:marker, topkat=:topkat, zustand=:zustand, artnr=:artnr, sofortkaufpreis=:buynow, pic2=:pict_url2,"
    "pic3=:pict_url3, versandkosten=:versand, versandkostenoption=:versandkostenoption, versandoption=:versandoption,"
    "anzahl=:quantity, galerie=:galerie, startseite=:startseite, minpreis=:minpreis, "
    "auktionstyp=:auction_type, wiederholung=:reserve_price, status=:closed, land=:location_land, fsk=:fsk, mwst=:mwst "
    "WHERE id=:id AND aukID=:aukid;");

// The id column is not listed, so the engine assigns it; insert reads it back with
// last_insert_rowid().
const QString InsertSql = QStringLiteral(
    "INSERT INTO `auktionen` (`userID`,`artliste`,`titel`,`beschreibung`, `pic1`,`kategorie`,`startpreis`,`dauer`,`ort`, `plz`,"
    "`versandtrager`,`zahlungsmethode`,`versand_int`, `fett`,`marker`, `topkat`,`zustand`,`artnr`,`sofortkaufpreis`,`pic2`,"
    "`pic3`, `versandkosten`,`versandkostenoption`, `versandoption`,`anzahl`,`galerie`,`startseite`,`minpreis`,`auktionstyp`,"
    "`wiederholung`,`status`,`land`, `aukID`, fsk, mwst)"
    "VALUES (:user, :artliste, :title, :desc, :pict_url, :category, :minimum_bid, :duration, :location, :location_zip,"
    ":shipping, :payment, :international, :fett, :marker, :topkat, :zustand, :artnr, :buynow, :pict_url2,"
    ":pict_url3, :versand, :versandkostenoption, :versandoption, :quantity, :galerie, :startseite, :minpreis, :auction_type,"
    " :reserve_price, :closed, :location_land, :aukid, :fsk, :mwst);");

// The columns of a Row only: the table has many more the editor does not use.
const QString LoadSql = QStringLiteral(
    "SELECT userID, artliste, titel, beschreibung, pic1, pic2, pic3, kategorie, startpreis, dauer, ort, plz, "
    "versandtrager, zahlungsmethode, versand_int, fett, marker, topkat, zustand, artnr, sofortkaufpreis, "
    "versandkosten, versandkostenoption, versandoption, anzahl, galerie, startseite, minpreis, auktionstyp, "
    "wiederholung, land, aukID, fsk, mwst FROM auktionen WHERE id=:id AND aukID=:aukid");

// Binds every placeholder that InsertSql and UpdateSql have in common; each statement's own keys
// (:user, :artliste or :id) are bound by its caller afterwards.
void bindValues(Statement &statement, const SavedListings::Row &row)
{
    const std::pair<const char *, QVariant> values[] = {
        {":title", row.titel},
        {":desc", row.beschreibung},
        {":pict_url", row.pics[0]},
        {":pict_url2", row.pics[1]},
        {":pict_url3", row.pics[2]},
        {":category", row.kategorie},
        {":minimum_bid", row.startpreis},
        {":duration", row.dauer},
        {":location", row.ort},
        {":location_zip", row.plz},
        {":shipping", row.versandtrager},
        {":payment", row.zahlungsmethode},
        {":international", row.versand_int},
        {":fett", row.fett},
        {":marker", row.marker},
        {":topkat", row.topkat},
        {":zustand", row.zustand},
        {":artnr", row.artnr},
        {":buynow", row.sofortkaufpreis},
        {":versand", row.versandkosten},
        {":versandkostenoption", row.versandkostenoption},
        {":versandoption", row.versandoption},
        {":quantity", row.anzahl},
        {":galerie", row.galerie},
        {":startseite", row.startseite},
        {":minpreis", row.minpreis},
        {":auction_type", row.auktionstyp},
        {":reserve_price", row.wiederholung},
        {":closed", 0},
        {":location_land", row.land},
        {":aukid", row.aukID},
        {":fsk", row.fsk},
        {":mwst", row.mwst},
    };
    for (const auto &[name, value] : values)
        statement.bind(QString::fromLatin1(name), value);
}

} // namespace

// One operation's hold on the connection: an own connection is opened for it and closed
// after it; a borrowed one is opened when closed and stays open.
class SavedListings::Use {
public:
    // Only an own connection gets a UnitOfWork, held for the lifetime of this Use; a borrowed
    // connection is opened only if closed and is never closed here.
    explicit Use(SavedListings &listings)
    {
        if (listings.m_own)
            m_work.emplace(*listings.m_own);
        else if (!listings.m_db.isOpen())
            listings.m_db.open();
    }

private:
    // Stays empty for a borrowed connection.
    std::optional<UnitOfWork> m_work;
};

// m_own is declared before m_db, so it is initialised first and *m_own is valid when the reference
// binds to it.
SavedListings::SavedListings(QString programDir)
    : m_own(std::make_unique<Database>(std::move(programDir))), m_db(*m_own)
{
}

// m_own stays null; the caller's Database must outlive this object.
SavedListings::SavedListings(Database &db) : m_db(db) {}

int SavedListings::nextId()
{
    const Use use(*this);
    return m_db.nextListingId();
}

std::array<QString, 3> SavedListings::pictureNames(int id, const QString &aukID)
{
    const Use use(*this);
    Statement query(m_db, QStringLiteral("SELECT pic1, pic2, pic3 FROM auktionen WHERE id=:id AND aukID=:aukid"));
    query.bind(QStringLiteral(":id"), id).bind(QStringLiteral(":aukid"), aukID).exec();
    // With no such row the three names are default-constructed, so empty.
    if (!query.next())
        return {};
    return {query.text(QStringLiteral("pic1")), query.text(QStringLiteral("pic2")), query.text(QStringLiteral("pic3"))};
}

int SavedListings::insert(const Row &row, const std::function<void()> &beforeCommit)
{
    // The Use comes before the Transaction so the connection is open when the transaction starts,
    // and the Transaction is destroyed first.
    const Use use(*this);
    Transaction transaction(m_db);
    Statement statement(m_db, InsertSql);
    bindValues(statement, row);
    statement.bind(QStringLiteral(":user"), row.userID).bind(QStringLiteral(":artliste"), row.artliste).exec();
    // Read right after the insert and before beforeCommit, because any insert that beforeCommit
    // makes on this connection would change last_insert_rowid().
    const int id = Statement::scalar(m_db, QStringLiteral("SELECT last_insert_rowid()")).toInt();
    // A throw from exec or beforeCommit leaves before commit, so nothing of this call is committed
    // here.
    if (beforeCommit)
        beforeCommit();
    transaction.commit();
    return id;
}

int SavedListings::update(int id, const Row &row, const std::function<void()> &beforeCommit)
{
    const Use use(*this);
    Transaction transaction(m_db);
    Statement statement(m_db, UpdateSql);
    bindValues(statement, row);
    // The number of rows changed is not checked: an id and aukID that match no row still commit
    // and return the given id.
    statement.bind(QStringLiteral(":id"), id).exec();
    if (beforeCommit)
        beforeCommit();
    transaction.commit();
    return id;
}

bool SavedListings::pictureInUse(const QString &name)
{
    const Use use(*this);
    // The same name is bound three times, once per picture column, and every row of any account or
    // auction house counts; the pic1 to pic3 indexes that SchemaScript creates serve these
    // lookups.
    return Statement::scalar(m_db,
                             QStringLiteral("SELECT COUNT(*) FROM auktionen WHERE pic1=:a OR pic2=:b OR pic3=:c"),
                             {{QStringLiteral(":a"), name}, {QStringLiteral(":b"), name}, {QStringLiteral(":c"), name}})
               .toInt()
        > 0;
}

std::optional<SavedListings::Row> SavedListings::load(int id, const QString &aukID)
{
    const Use use(*this);
    Statement query(m_db, LoadSql);
    query.bind(QStringLiteral(":id"), id).bind(QStringLiteral(":aukid"), aukID).exec();
    if (!query.next())
        return std::nullopt;
    // Each helper reads a column by name through Statement, which throws for a column absent from
    // LoadSql and caches the column positions after the first lookup.
    const auto text = [&query](const char *column) { return query.text(QString::fromLatin1(column)); };
    const auto integer = [&query](const char *column) { return query.integer(QString::fromLatin1(column)); };
    const auto number = [&query](const char *column) { return query.number(QString::fromLatin1(column)); };
    // The defaults of Row (artliste 3, anzahl 1, auktionstyp 1) are all overwritten below by the
    // stored values.
    Row row;
    row.userID = integer("userID");
    row.artliste = integer("artliste");
    row.titel = text("titel");
    row.beschreibung = text("beschreibung");
    row.pics = {text("pic1"), text("pic2"), text("pic3")};
    row.kategorie = integer("kategorie");
    row.startpreis = number("startpreis");
    row.dauer = integer("dauer");
    row.ort = text("ort");
    row.plz = text("plz");
    row.versandtrager = integer("versandtrager");
    row.zahlungsmethode = text("zahlungsmethode");
    row.versand_int = integer("versand_int");
    row.fett = integer("fett");
    row.marker = integer("marker");
    row.topkat = integer("topkat");
    row.zustand = integer("zustand");
    row.artnr = text("artnr");
    row.sofortkaufpreis = number("sofortkaufpreis");
    row.versandkosten = number("versandkosten");
    row.versandkostenoption = number("versandkostenoption");
    row.versandoption = text("versandoption");
    row.anzahl = integer("anzahl");
    row.galerie = integer("galerie");
    row.startseite = integer("startseite");
    row.minpreis = number("minpreis");
    row.auktionstyp = integer("auktionstyp");
    row.wiederholung = integer("wiederholung");
    row.land = text("land");
    row.aukID = text("aukID");
    row.fsk = integer("fsk");
    row.mwst = integer("mwst");
    return row;
}

std::vector<int> SavedListings::importedIds(int userID, int aukid)
{
    const Use use(*this);
    Statement query(m_db, QStringLiteral("SELECT id FROM auktionen WHERE userID=:user AND status=3 AND aukID=:aukid "
                                         "ORDER BY id"));
    // The numeric aukid is bound as its decimal text, the same form in which load and pictureNames
    // receive aukID.
    query.bind(QStringLiteral(":user"), userID).bind(QStringLiteral(":aukid"), QString::number(aukid)).exec();
    std::vector<int> ids;
    while (query.next())
        ids.push_back(query.integer(QStringLiteral("id")));
    return ids;
}
