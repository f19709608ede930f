/*
 * Fetches the auction house's general data in one request and stores it section by section. load()
 * builds the URL from the house address, the stored catalogue number and the session's uid, gets
 * the reply and hands it to importReply(). importReply() parses the reply once for every record
 * kind in sections() plus the catalogue record. Each section's records replace its table through
 * MasterData, and the catalogue number from the reply is stored only when every section was
 * stored. A connection failure is reported and marks the window to close; parse and storage
 * failures are only reported.
 */
#include "exchange/MasterDataLoader.h"

#include "core/AccountSession.h"
#include "exchange/ExchangeMessages.h"
#include "exchange/ExchangeProgress.h"
#include "exchange/HttpClient.h"
#include "exchange/HttpError.h"
#include "exchange/UrlEncode.h"
#include "exchange/XmlRecordParser.h"
#include "store/Database.h"
#include "store/InsertRecords.h"
#include "store/MasterData.h"

namespace {

// The record holding the catalogue number; it is parsed alongside the sections but stored by
// storeCatalogueNumber(), not as a section of its own.
const QString CatalogueRecord = QStringLiteral("catno");

// One record kind per section, with the field names the server sends, then the catalogue record,
// which is read only for its id field.
QList<XmlRecordParser::RecordKind> recordKinds()
{
    QList<XmlRecordParser::RecordKind> kinds;
    for (const MasterDataLoader::Section &section : MasterDataLoader::sections())
        kinds.append({section.recordName, section.fieldNames});
    kinds.append({CatalogueRecord, {QStringLiteral("id")}});
    return kinds;
}

} // namespace

// m_uid is copied from the session once, here, and goes into every request URL.
MasterDataLoader::MasterDataLoader(
    HttpClient &client, Database &db, const AccountSession &session, ExchangeProgress &progress)
    : m_client(client), m_db(db), m_session(session), m_progress(progress), m_uid(session.uid)
{
}

// Built once, on the first call. Each entry pairs a record name and its reply fields with a table
// and its columns; the column list has one column more, aukid, than the reply has fields. For
// example, kategorien sends id, name and pid and is stored as cat_id, cat_name, parent_id and
// aukid.
const QList<MasterDataLoader::Section> &MasterDataLoader::sections()
{
    constexpr ColumnType Text = ColumnType::Text;
    constexpr ColumnType Number = ColumnType::WholeNumber;
    static const QList<Section> all = {
        {"kategorien", {"id", "name", "pid"}, "categories",
            {{"cat_id", Text}, {"cat_name", Text}, {"parent_id", Text}, {"aukid", Number}}},
        {"einstelldauer_shop", {"tage", "bez"}, "shop_einstelldauer",
            {{"tage", Number}, {"bez", Text}, {"aukid", Number}}},
        {"einstelldauer", {"tage", "bez"}, "einstelldauer", {{"tage", Number}, {"bez", Text}, {"aukid", Number}}},
        {"einstellgebuehr", {"id", "min", "max", "preis"}, "einstellgebuehr",
            {{"id", Number}, {"min_val", Text}, {"max_val", Text}, {"fee", Text}, {"aukid", Number}}},
        {"preise", {"id", "name", "preis"}, "zusatz_preis",
            {{"id", Text}, {"bez", Text}, {"preis", Text}, {"aukid", Number}}},
        {"zahlmethoden", {"id", "name"}, "zahlungsmethoden", {{"id", Number}, {"bez", Text}, {"aukid", Number}}},
        {"laender", {"id", "name"}, "land", {{"id", Number}, {"land", Text}, {"aukid", Number}}},
    };
    return all;
}

// Read from the database on every call, for this house's aukid.
QString MasterDataLoader::storedCatalogueNumber() const
{
    return MasterData(m_db, m_session.house.aukid).catalogueNumber();
}

// The catalogue number and the uid are URL-encoded; the aukid goes in as a plain number.
QString MasterDataLoader::requestUrl() const
{
    return m_session.house.url + QStringLiteral("/api/XMLDaten.php?catno=") + UrlEncode(storedCatalogueNumber())
        + QStringLiteral("&aukID=") + QString::number(m_session.house.aukid) + QStringLiteral("&uid=")
        + UrlEncode(m_uid);
}

void MasterDataLoader::load()
{
    m_progress.setStatus(QStringLiteral("Lade die allgemeinen Auktionsdaten"));
    const QString url = requestUrl();
    QByteArray reply;
    // Only HttpError is caught here; any other exception passes out of load() to the caller.
    try {
        reply = m_client.get(url);
    } catch (const HttpError &error) {
        reportError(ExchangeMessages::noConnection() + QStringLiteral(" Meldung:") + error.text());
        m_closeWindow = true;
        return;
    }
    // The URL is logged only after a reply arrived.
    m_progress.appendRunLog(url);
    importReply(reply);
}

void MasterDataLoader::importReply(const QByteArray &reply)
{
    const QList<XmlRecordParser::RecordKind> kinds = recordKinds();
    const XmlRecordParser parser(reply, kinds);
    if (parser.failed()) {
        // One unreadable reply is one message, however many kinds of record it should hold.
        reportError(parser.errorMessage());
        return;
    }
    // Every section is tried even after one has failed, so one bad table does not keep the others
    // from being replaced; importSection() stands first in the && so it runs regardless of the
    // flag.
    bool allStored = true;
    for (const Section &section : sections())
        allStored = importSection(section, parser) && allStored;
    // A section that could not be stored still holds older data than the catalogue number
    // says; keeping the old number makes the server send that section again next time.
    if (allStored)
        storeCatalogueNumber(parser);
}

bool MasterDataLoader::importSection(const Section &section, const XmlRecordParser &parser)
{
    const array_Datenfelder records = parser.records(section.recordName);
    // A section missing from the reply leaves its table untouched and counts as stored.
    if (records.isEmpty())
        return true;
    if (replaceSection(section, records))
        return true;
    reportError(QStringLiteral("FEHLER: Bei der Datenspeicherung"));
    return false;
}

bool MasterDataLoader::replaceSection(const Section &section, const array_Datenfelder &records)
{
    return MasterData(m_db, m_session.house.aukid).replaceSection(section.table, records, section.columns);
}

// Only the first value of the first catalogue record is stored; a reply without one leaves the
// stored number as it was.
void MasterDataLoader::storeCatalogueNumber(const XmlRecordParser &parser)
{
    const array_Datenfelder numbers = parser.records(CatalogueRecord);
    if (numbers.isEmpty())
        return;
    MasterData(m_db, m_session.house.aukid).storeCatalogueNumber(numbers.first().value(0));
}

void MasterDataLoader::reportError(const QString &text)
{
    m_progress.report(ExchangeProgress::ReportKind::Error, text);
}
