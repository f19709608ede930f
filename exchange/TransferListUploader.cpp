/*
 * Reads the ready rows of the transfer list and sends each to the auction house as a URL-encoded
 * form POST. When the reply is a server id, it uploads the row's pictures under that id and
 * removes the row. uploadReadyListings collects the ids first and calls uploadListing for each.
 * uploadListing checks the plain fields for characters Windows-1252 cannot carry, posts the fields
 * built by listingFields and logs the reply. It then sorts the reply into transport failure,
 * refusal marker, missing id or success; only a transport failure ends the run.
 */
#include "exchange/TransferListUploader.h"

#include "core/AccountSession.h"
#include "core/AuctionHouse.h"
#include "core/ErrorGuard.h"
#include "exchange/BoolToFlag.h"
#include "exchange/Credentials.h"
#include "exchange/ExchangeMessages.h"
#include "exchange/ExchangeProgress.h"
#include "exchange/PostForm.h"
#include "exchange/PostPictures.h"
#include "exchange/UrlEncode.h"
#include "store/Cp1252.h"
#include "store/Database.h"
#include "store/Listings.h"
#include "store/PictureFolder.h"
#include "store/PictureNames.h"
#include "store/StoredRow.h"
#include "store/UploadReferences.h"

#include <QRegularExpression>

#include <array>

namespace {

// Order matters: refusalMessage takes the first marker the reply contains, and a reply with
// "ERROR3" also contains "ERROR", so the numbered markers must come before the plain one;
// lower-case "error" is listed apart because the match is case-sensitive.
constexpr std::array<TransferListUploader::Marker, 9> Markers = {{
    {"ERROR1", "Fehler bei der Authentifizierung"},
    {"ERROR2", "Minimum des Einstellpreises ist unterschritten. Bitte prüfen Sie den Startpreis!"},
    {"ERROR3", "Auktion konnte nicht eingestellt werden!"},
    {"ERROR4", "User ID nicht auslesbar ! Benutzer falsch?"},
    {"ERROR5", "Es wurden keine Gebühren berechnet! Melden Sie dies bitte aus Fairness dem Admin"},
    {"ERROR6", "Benutzerdaten (User/Password)stimmen nicht überein!"},
    {"ERROR7",
        "Sie sind für das Einstellen von Auktionen gesperrt oder evtl. nicht freigeschaltet! Guthaben können "
        "auch unterschritten sein"},
    {"ERROR", "Undefinierter Übertragungsfehler!"},
    {"error", "Undefinierter Übertragungsfehler!"},
}};

const QString NoServerId = QStringLiteral("Der Server hat die Auktion \"%1\" ohne Auktionsnummer beantwortet. "
                                          "Sie bleibt in der Übertragungsliste und wird beim nächsten Mal erneut "
                                          "gesendet.");

QString encoded(const StoredRow &row, const char *column)
{
    return UrlEncode(row.text(QLatin1String(column)));
}

QString flag(const StoredRow &row, const char *column)
{
    return BoolToFlag(row.flag(QLatin1String(column)));
}

// The server answers a stored listing with its id, in a form of its own choosing; markup,
// a cut or garbled reply is none.
bool isServerId(const QString &reply)
{
    // Anchored at both ends: "48213" or "a_9-x" passes, while an empty reply, "<html>" or an id of
    // 41 characters does not.
    static const QRegularExpression id(QStringLiteral("^[A-Za-z0-9_-]{1,40}$"));
    return id.match(reply).hasMatch();
}

// A plain field with a character the wire cannot carry would arrive with "?" in its place;
// the listing is refused instead, naming the field and the characters. Empty when all fit.
QString unsendableField(const StoredRow &row)
{
    // The description is not among these; it is sent through Cp1252::toWireHtml instead. Only the
    // first field that fails is named.
    const struct {
        const char *column;
        const char *field;
    } fields[] = {{"titel", "Der Titel"}, {"artnr", "Die Artikelnummer"}, {"plz", "Die Postleitzahl"},
        {"ort", "Der Artikelstandort"}, {"land", "Das Land"}, {"zahlungsmethode", "Die Zahlungsmethode"},
        {"versandoption", "Die Versandart"}};
    for (const auto &field : fields) {
        const QString found = Cp1252::unencodable(row.text(QLatin1String(field.column)));
        if (!found.isEmpty())
            return QStringLiteral("Die Auktion \"%1\" wurde nicht übertragen: %2 enthält Zeichen, die das "
                                  "Auktionshaus nicht empfangen kann: %3. Sie bleibt in der Übertragungsliste.")
                .arg(row.text(QStringLiteral("titel")), QString::fromUtf8(field.field), found);
    }
    return {};
}

} // namespace

TransferListUploader::TransferListUploader(
    HttpClient &client, Database &db, const AccountSession &session, ExchangeProgress &progress)
    : m_client(client), m_db(db), m_session(session), m_progress(progress)
{
}

QString TransferListUploader::refusalMessage(const QString &reply)
{
    // The first marker in table order wins, not the first one found in the reply.
    for (const Marker &marker : Markers) {
        if (reply.contains(QLatin1String(marker.text), Qt::CaseSensitive))
            return QString::fromUtf8(marker.message);
    }
    return {};
}

QString TransferListUploader::listingUrl(const AuctionHouse &house)
{
    // Only the API server type uses the /api/ path.
    return house.url
        + (house.typ == AuctionHouse::TypApiServer ? QStringLiteral("/api/asend.php") : QStringLiteral("/asend.php"));
}

QStringList TransferListUploader::pictureFiles(const StoredRow &row, const QString &programDir)
{
    const PictureFolder folder(programDir);
    QStringList files;
    // Slots without a valid picture name are skipped, so with pictures in pic1 and pic3 the list
    // holds two paths and the later slot moves up.
    for (const char *column : {"pic1", "pic2", "pic3"}) {
        const QString name = row.text(QLatin1String(column));
        if (PictureNames::isPictureName(name))
            files.append(folder.filePath(name));
    }
    return files;
}

QStringList TransferListUploader::listingFields(
    const StoredRow &row, int pictureCount, const QString &reference, const Settings &settings)
{
    // Every text value is URL-encoded and yes/no columns go through BoolToFlag. bilder carries the
    // number of files actually found, not of slots, and client_ref carries the upload reference.
    QStringList fields = {
        QStringLiteral("titel=") + encoded(row, "titel"),
        QStringLiteral("description=") + UrlEncode(Cp1252::toWireHtml(row.text(QStringLiteral("beschreibung")))),
        QStringLiteral("category=") + encoded(row, "kategorie"),
        QStringLiteral("minimum_bid=") + encoded(row, "startpreis"),
        QStringLiteral("duration=") + encoded(row, "dauer"),
        QStringLiteral("location=") + encoded(row, "ort"),
        QStringLiteral("location_zip=") + encoded(row, "plz"),
        QStringLiteral("location_land=") + encoded(row, "land"),
        QStringLiteral("shipping=") + flag(row, "versandtrager"),
        QStringLiteral("payment=") + encoded(row, "zahlungsmethode"),
        QStringLiteral("international=") + flag(row, "versand_int"),
        QStringLiteral("menge=") + encoded(row, "anzahl"),
        QStringLiteral("fett=") + flag(row, "fett"),
        QStringLiteral("marker=") + flag(row, "marker"),
        QStringLiteral("topkat=") + flag(row, "topkat"),
        QStringLiteral("zustand=") + encoded(row, "zustand"),
        QStringLiteral("artnr=") + encoded(row, "artnr"),
        QStringLiteral("buynow=") + encoded(row, "sofortkaufpreis"),
        QStringLiteral("versand=") + encoded(row, "versandkosten"),
        QStringLiteral("versandoption=") + encoded(row, "versandoption"),
        QStringLiteral("versandkostenoption=") + encoded(row, "versandkostenoption"),
        QStringLiteral("auktyp=") + encoded(row, "auktionstyp"),
        QStringLiteral("wiedereinstellen=") + encoded(row, "wiederholung"),
        QStringLiteral("galerie=") + flag(row, "galerie"),
        QStringLiteral("fsk=") + flag(row, "fsk"),
        QStringLiteral("mwst=") + encoded(row, "mwst"),
        QStringLiteral("startseite=") + flag(row, "startseite"),
        QStringLiteral("minpreis=") + encoded(row, "minpreis"),
        QStringLiteral("bilder=") + QString::number(pictureCount),
        QStringLiteral("sprache=DE"),
        QStringLiteral("schluessel=1"),
        QStringLiteral("client_ref=") + UrlEncode(reference),
    };
    fields += Credentials(settings.userName, settings.password).formFields();
    return fields;
}

void TransferListUploader::UploadTransferList(const Settings &settings)
{
    m_progress.setStatus(QStringLiteral("Übertrage Auktionen ..."));
    try {
        uploadReadyListings(settings);
    } catch (...) {
        // One message that names the cause; the run goes on with its next step.
        reportError(ExchangeMessages::noConnection() + QStringLiteral(" Meldung:") + currentErrorText());
        // The flag is read through closeWindowAfterRun once the run is over.
        m_closeWindow = true;
    }
}

void TransferListUploader::uploadReadyListings(const Settings &settings)
{
    m_db.open();
    Listings listings(m_db, m_session);
    UploadReferences references(m_db);
    // The ids first: sent listings leave the table while the run goes on.
    QList<int> ids = listings.readyForUpload();
    // A master user id of 0 adds no house rows; otherwise they follow the account's own ids.
    if (m_masterUserId != 0)
        ids += listings.houseRowsReadyForUpload(m_masterUserId);
    for (const int id : ids) {
        const std::optional<StoredRow> row = listings.listing(id);
        // A row gone since the ids were read is skipped; only a failed POST stops the loop.
        if (row && !uploadListing(*row, references.of(id), settings))
            break;
    }
    m_db.close();
}

bool TransferListUploader::uploadListing(const StoredRow &row, const QString &reference, const Settings &settings)
{
    // An unsendable listing is reported and left in the list, and the run goes on with the next
    // one.
    const QString unsendable = unsendableField(row);
    if (!unsendable.isEmpty()) {
        reportError(unsendable);
        return true;
    }
    const QStringList files = pictureFiles(row, m_session.ProgramDir);
    const QString url = listingUrl(m_session.house);
    // The picture count is that of the files found, so the bilder value matches the later picture
    // upload.
    const PostReply reply
        = PostForm(m_client, url, listingFields(row, static_cast<int>(files.size()), reference, settings));
    // A failed POST is reported here, but its reply text is still logged before the run stops.
    if (!reply.ok)
        reportError(reply.error);
    const QString text = Cp1252::decode(reply.text);
    // The log line names the user only for houses that are not API servers.
    if (m_session.house.typ == AuctionHouse::TypApiServer)
        m_progress.appendRunLog(QStringLiteral("----> ") + url + QStringLiteral(">>>>") + text);
    else
        m_progress.appendRunLog(QStringLiteral("----> ") + url + QStringLiteral(" -- ") + settings.userName
            + QStringLiteral(" -- >>>>") + text);
    if (!reply.ok)
        return false;
    // A refusal leaves the listing in the list for the next run.
    const QString refusal = refusalMessage(text);
    if (!refusal.isEmpty()) {
        reportError(refusal);
        return true;
    }
    const QString serverId = text.trimmed();
    if (!isServerId(serverId)) {
        // Without a server id the listing cannot be found again: it stays for the next run.
        reportError(NoServerId.arg(row.text(QStringLiteral("titel"))));
        return true;
    }
    m_progress.appendRunLog(QStringLiteral("Beginne Bilderupload mit ID ") + serverId);
    if (!files.isEmpty())
        uploadPictures(files, serverId, row.integer(QStringLiteral("auktionstyp")), settings);
    // The row is removed by its own id column once a server id came back, whatever the outcome of
    // the picture upload, which uploadPictures only reports.
    Listings(m_db, m_session).removeSent(row.integer(QStringLiteral("id")));
    return true;
}

void TransferListUploader::uploadPictures(
    const QStringList &files, const QString &serverId, int auctionType, const Settings &settings)
{
    // The credentials travel in the query under the names benutzername and passwort, with the
    // server id and auction type URL-encoded.
    const QString url = m_session.house.url + QStringLiteral("/api/abild.php?auktionid=") + UrlEncode(serverId)
        + QStringLiteral("&schluessel=1&")
        + Credentials(settings.userName, settings.password)
              .query(QStringLiteral("benutzername"), QStringLiteral("passwort"))
        + QStringLiteral("&auktyp=") + UrlEncode(QString::number(auctionType));
    const PostReply reply = PostPictures(m_client, url, files);
    if (!reply.ok)
        reportError(reply.error);
    // The reply text is logged even when the upload failed.
    m_progress.appendRunLog(Cp1252::decode(reply.text));
}

void TransferListUploader::reportError(const QString &text)
{
    // Each message goes out with the Error kind.
    m_progress.report(ExchangeProgress::ReportKind::Error, text);
}
