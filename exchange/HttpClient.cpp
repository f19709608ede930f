/*
 * Runs each HttpClient request synchronously through a Transfer. A Transfer owns one libcurl easy
 * handle and is attached to the client's share handle, so cookies, DNS entries and connections
 * carry over from one request to the next. The client only holds settings (content type,
 * time-outs, redirects, protocols, progress hook); each Transfer picks them up through
 * curlOptions() when it is built. The public calls build a Transfer, optionally give it a body or
 * parts, and then run it. Callbacks cannot throw, so they only record flags or exceptions during
 * curl_easy_perform; perform then turns these into one HttpError with a German text.
 */
#include "exchange/HttpClient.h"

#include "exchange/HttpError.h"
#include "exchange/RedirectGuard.h"
#include "exchange/WireUrl.h"
#include "store/Cp1252.h"

#include <QSaveFile>
#include <curl/curl.h>

#include <algorithm>
#include <exception>
#include <mutex>

namespace {

// The seller reads German; libcurl's own English text stays only where its detail (the
// host name, the certificate problem) helps to find the cause.
QString transportErrorText(CURLcode code, const char *detail)
{
    // libcurl fills the error buffer only when it has a detail; the buffer was emptied before the
    // transfer, so an empty one falls back to the generic text for the code.
    const QString curlText = QString::fromLocal8Bit(*detail ? detail : curl_easy_strerror(code));
    switch (code) {
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("Verbindung zum Server nicht möglich: Der Server nimmt keine Verbindung an.");
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return QStringLiteral("Der Servername ist unbekannt (%1).").arg(curlText);
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("Zeitüberschreitung: Der Server antwortet nicht.");
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
        return QStringLiteral("Die Verbindung zum Server wurde unterbrochen.");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("Die sichere Verbindung zum Server ist gescheitert: Sein Zertifikat ist "
                              "nicht gültig (%1).")
            .arg(curlText);
    case CURLE_TOO_MANY_REDIRECTS:
        return QStringLiteral("Zu viele Weiterleitungen.");
    default:
        return QStringLiteral("Fehler bei der Verbindung zum Server (%1).").arg(curlText);
    }
}

// Keeps the head pointer that curl_slist_append returns each time, and frees the whole list when
// the Transfer goes away.
struct CurlList {
    curl_slist *list = nullptr;
    ~CurlList() { curl_slist_free_all(list); }
    void append(const QByteArray &line) { list = curl_slist_append(list, line.constData()); }
};

} // namespace

// One request on its own easy handle; cookies, DNS entries and open connections come from
// the client's share.
class HttpClient::Transfer {
public:
    // wireUrl's result is kept as a member so that the redirect guard and CURLOPT_URL both work
    // from the same bytes.
    Transfer(HttpClient &client, const QString &url, const QByteArray &contentType)
        : m_client(client), m_url(wireUrl(url)), m_contentType(contentType)
    {
        m_curl = curl_easy_init();
        if (!m_curl)
            throw HttpError(QStringLiteral("Der HTTP-Client kann nicht gestartet werden."));
        // Emptied before libcurl gets the buffer, so transportErrorText can tell whether libcurl
        // wrote a detail.
        m_error[0] = '\0';
        configure();
    }
    // m_headers is a member, so it is freed only after this body has run, that is after the handle
    // that points to it is gone.
    ~Transfer()
    {
        curl_easy_cleanup(m_curl);
        if (m_mime)
            curl_mime_free(m_mime);
    }
    Transfer(const Transfer &) = delete;
    Transfer &operator=(const Transfer &) = delete;

    // libcurl does not copy CURLOPT_POSTFIELDS, so the body is kept in m_body until perform ends.
    // The size is given explicitly, so bytes after a zero byte are still sent.
    void setBody(const QByteArray &body)
    {
        sendOnce();
        m_body = body;
        curl_easy_setopt(m_curl, CURLOPT_POST, 1L);
        curl_easy_setopt(m_curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_body.size()));
        curl_easy_setopt(m_curl, CURLOPT_POSTFIELDS, m_body.constData());
    }

    // curl_mime_data copies each part's bytes, so the parts list need not outlive the call; m_mime
    // itself is freed in the destructor.
    void setParts(const QList<FilePart> &parts)
    {
        sendOnce();
        m_mime = curl_mime_init(m_curl);
        for (const FilePart &part : parts) {
            curl_mimepart *mimePart = curl_mime_addpart(m_mime);
            curl_mime_name(mimePart, part.fieldName.constData());
            curl_mime_filename(mimePart, part.fileName.constData());
            curl_mime_type(mimePart, part.contentType.constData());
            curl_mime_data(mimePart, part.data.constData(), static_cast<size_t>(part.data.size()));
        }
        curl_easy_setopt(m_curl, CURLOPT_MIMEPOST, m_mime);
    }

    // With m_file unset, collect appends the reply to m_reply.
    QByteArray run()
    {
        curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &Transfer::collect);
        perform();
        return m_reply;
    }

    // m_file must be set before perform so that collect writes to the file; committing it is left
    // to the caller.
    void runInto(QSaveFile &file)
    {
        m_file = &file;
        curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &Transfer::collect);
        perform();
    }

private:
    // A POST goes out at most once. On a kept connection that turns out to be dead libcurl
    // sends the request again on a new one, and a listing would be created twice; a
    // connection of its own, closed afterwards, leaves nothing to send again.
    void sendOnce()
    {
        curl_easy_setopt(m_curl, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(m_curl, CURLOPT_FORBID_REUSE, 1L);
    }

    void configure()
    {
        curl_easy_setopt(m_curl, CURLOPT_URL, m_url.constData());
        curl_easy_setopt(m_curl, CURLOPT_SHARE, m_client.m_share);
        // An empty cookie file name switches the cookie engine on without reading any file;
        // through the share, the cookies reach the client's later requests.
        curl_easy_setopt(m_curl, CURLOPT_COOKIEFILE, "");
        curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, m_error);
        m_client.curlOptions().applyTo(m_curl);
        m_redirects.applyTo(m_curl, m_url);
        configureHeaders();
        configureCallbacks();
    }

    void configureHeaders()
    {
        // Both headers go out with every request, including a GET.
        m_headers.append("Accept: " + m_client.m_accept);
        m_headers.append("Content-Type: " + m_contentType);
        // No "Expect: 100-continue" round trip before larger bodies.
        m_headers.append("Expect:");
        curl_easy_setopt(m_curl, CURLOPT_HTTPHEADER, m_headers.list);
    }

    void configureCallbacks()
    {
        curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(m_curl, CURLOPT_HEADERFUNCTION, &Transfer::header);
        curl_easy_setopt(m_curl, CURLOPT_HEADERDATA, this);
        // Without this the transfer-info callback is never called, and neither the progress hook
        // nor its cancellation would work.
        curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(m_curl, CURLOPT_XFERINFOFUNCTION, &Transfer::progress);
        curl_easy_setopt(m_curl, CURLOPT_XFERINFODATA, this);
    }

    // The flags are checked before the return code. An aborting callback makes libcurl return only
    // a generic abort or write error, and the recorded cause is the text the seller should see.
    void perform()
    {
        const CURLcode code = curl_easy_perform(m_curl);
        if (m_hookFailure)
            std::rethrow_exception(m_hookFailure);
        if (m_tooLarge)
            throw HttpError(tooLargeText());
        if (m_writeFailed)
            throw HttpError(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(m_file->fileName()));
        if (m_redirects.refused())
            throw HttpError(m_redirects.refusalText());
        if (code != CURLE_OK)
            throw HttpError(transportErrorText(code, m_error));
        // Stays 0 when no response arrived. Any status outside 200–299 fails, including a 304.
        long status = 0;
        curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &status);
        if (status < 200 || status > 299)
            throw HttpError(statusText(status));
    }

    QString statusText(long status) const
    {
        // The server's own line is preferred, for example "HTTP/1.1 404 Not Found"; the bare
        // number is used only when no status line was seen.
        if (!m_statusLine.isEmpty())
            return QString::fromLatin1(m_statusLine);
        return QStringLiteral("HTTP-Fehler %1").arg(status);
    }

    static QString tooLargeText()
    {
        // With 64 MiB as the limit, this reads "größer als 64 MB".
        return QStringLiteral("Die Verbindung zum Server wurde unterbrochen (die Antwort ist größer als %1 MB)")
            .arg(MaxReplyBytes / (1024 * 1024));
    }

    // Returning less than it was given ends the transfer; nothing may be thrown here.
    static size_t collect(char *data, size_t size, size_t count, void *self)
    {
        auto *transfer = static_cast<Transfer *>(self);
        // The chunk is counted before the check, so a chunk that pushes the total past
        // MaxReplyBytes is refused whole. A reply of exactly 64 MiB still passes. Returning 0
        // makes libcurl end the transfer.
        const qint64 length = static_cast<qint64>(size * count);
        transfer->m_received += length;
        if (transfer->m_received > MaxReplyBytes) {
            transfer->m_tooLarge = true;
            return 0;
        }
        if (!transfer->m_file) {
            transfer->m_reply.append(data, length);
            return size * count;
        }
        if (transfer->m_file->write(data, length) != length) {
            transfer->m_writeFailed = true;
            return 0;
        }
        return size * count;
    }

    static size_t header(char *data, size_t size, size_t count, void *self)
    {
        // trimmed() drops the CR LF. Each new status line overwrites the previous one, so after a
        // followed redirect the final response's line remains.
        const QByteArray line = QByteArray(data, static_cast<qsizetype>(size * count)).trimmed();
        if (line.startsWith("HTTP/"))
            static_cast<Transfer *>(self)->m_statusLine = line;
        return size * count;
    }

    static int progress(void *self, curl_off_t received, curl_off_t expected, curl_off_t, curl_off_t)
    {
        auto *transfer = static_cast<Transfer *>(self);
        if (!transfer->m_client.m_progressHook)
            return 0;
        // An exception must not travel through libcurl: end the transfer and rethrow after.
        try {
            transfer->m_client.m_progressHook(received, expected);
            return 0;
        } catch (...) {
            transfer->m_hookFailure = std::current_exception();
            // A nonzero return tells libcurl to abort the transfer; perform rethrows the stored
            // exception afterwards.
            return 1;
        }
    }

    HttpClient &m_client;
    QByteArray m_url;
    QByteArray m_contentType;
    CURL *m_curl = nullptr;
    curl_mime *m_mime = nullptr;
    CurlList m_headers;
    QByteArray m_body;
    QByteArray m_reply;
    QByteArray m_statusLine;
    QSaveFile *m_file = nullptr;
    RedirectGuard m_redirects;
    bool m_writeFailed = false;
    qint64 m_received = 0;
    bool m_tooLarge = false;
    std::exception_ptr m_hookFailure;
    char m_error[CURL_ERROR_SIZE];
};

HttpClient::HttpClient(Kind kind) : m_accept("text/html, */*"), m_contentType("text/html")
{
    initTransport();
    // The kind only selects the User-Agent; everything else starts the same.
    m_userAgent = kind == Kind::ExchangeWindow ? CurlOptions::exchangeUserAgent()
                                               : QByteArray("Mozilla/3.0 (compatible; Indy Library)");
    // Cookies, DNS entries and connections are pooled in the share that every Transfer of this
    // client attaches to.
    m_share = curl_share_init();
    curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
}

HttpClient::~HttpClient()
{
    curl_share_cleanup(m_share);
}

void HttpClient::setContentType(const QByteArray &contentType)
{
    m_contentType = contentType;
}

void HttpClient::setFollowRedirects(bool follow)
{
    m_followRedirects = follow;
}

void HttpClient::setConnectTimeout(int milliseconds)
{
    m_connectTimeoutMs = milliseconds;
}

void HttpClient::setStallTimeout(int milliseconds)
{
    m_stallTimeoutMs = milliseconds;
}

void HttpClient::setTotalTimeout(int milliseconds)
{
    m_totalTimeoutMs = milliseconds;
}

CurlOptions HttpClient::curlOptions() const
{
    // Built anew for each Transfer, so a setter affects only requests started after it.
    CurlOptions options = CurlOptions::withTimeouts(m_connectTimeoutMs, m_stallTimeoutMs, m_totalTimeoutMs);
    options.userAgent = m_userAgent;
    options.followRedirects = m_followRedirects;
    options.protocols = m_protocols;
    return options;
}

void HttpClient::setProgressHook(ProgressHook hook)
{
    m_progressHook = std::move(hook);
}

void HttpClient::setAllowedProtocols(const QByteArray &protocols)
{
    m_protocols = protocols;
}

QByteArray HttpClient::get(const QString &url)
{
    Transfer transfer(*this, url, m_contentType);
    return transfer.run();
}

QByteArray HttpClient::post(const QString &url, const QByteArray &body)
{
    Transfer transfer(*this, url, m_contentType);
    transfer.setBody(body);
    return transfer.run();
}

QByteArray HttpClient::postMultipart(const QString &url, const QList<FilePart> &parts)
{
    // libcurl adds the boundary to this type.
    Transfer transfer(*this, url, "multipart/form-data");
    transfer.setParts(parts);
    return transfer.run();
}

void HttpClient::download(const QString &url, const QString &filePath)
{
    // QSaveFile writes to a temporary file. If runInto throws, the file is dropped without commit
    // and an existing file at filePath keeps its content.
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly))
        throw HttpError(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(filePath));
    Transfer transfer(*this, url, m_contentType);
    transfer.runInto(file);
    // commit renames the temporary file into place; a failure here is reported like a write
    // failure.
    if (!file.commit())
        throw HttpError(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(filePath));
}

void HttpClient::initTransport()
{
    static std::once_flag once;
    // call_once runs curl_global_init exactly once per process, even when several threads make
    // their first call at the same time.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
