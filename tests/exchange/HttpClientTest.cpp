/*
 * Exercises HttpClient against local test servers. The tests cover headers per window kind, bodies
 * returned byte for byte, and URL texts sent as Windows-1252. They also cover cookies kept only
 * for a client's life, redirects (off by default, a hop limit, host and port rules from
 * RedirectGuard, only HTTP and HTTPS), German error texts, the progress hook, all-or-nothing
 * downloads, POSTs not resent, the reply size limit and stall and total time-outs. errorOf turns a
 * thrown HttpError into its text, so most tests compare messages directly.
 */
#include "exchange/HttpClient.h"
#include "exchange/HttpError.h"
#include "exchange/RedirectGuard.h"
#include "tests/support/DroppingPostServer.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/RawReplyServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Reply = LocalHttpServer::Reply;

Reply redirectTo(const QByteArray &location)
{
    Reply reply;
    reply.status = 302;
    reply.headers = {{"Location", location}};
    return reply;
}

// Returns an empty string when the request succeeds. Exceptions other than HttpError are not
// caught and leave errorOf.
QString errorOf(const std::function<void()> &request)
{
    try {
        request();
    } catch (const HttpError &error) {
        return error.text();
    }
    return {};
}

// A window kind and the exact User-Agent it must send.
struct KindCase {
    HttpClient::Kind kind;
    const char *userAgent;
};

class HttpClientHeaders : public ::testing::TestWithParam<KindCase> { };

} // namespace

TEST_P(HttpClientHeaders, SendsTheHeadersOfItsWindowKind)
{
    LocalHttpServer server;
    HttpClient client(GetParam().kind);
    client.get(server.url("/api/test.php"));
    const LocalHttpServer::Request request = server.lastRequest();
    EXPECT_EQ(request.header("User-Agent"), QByteArray(GetParam().userAgent));
    // Both kinds send the same Accept and Content-Type headers and no Authorization.
    EXPECT_EQ(request.header("Accept"), QByteArray("text/html, */*"));
    EXPECT_EQ(request.header("Content-Type"), QByteArray("text/html"));
    EXPECT_FALSE(request.hasHeader("Authorization"));
}

INSTANTIATE_TEST_SUITE_P(WindowKinds, HttpClientHeaders,
    ::testing::Values(KindCase{HttpClient::Kind::ExchangeWindow, "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)"},
        KindCase{HttpClient::Kind::AccountOrUpdateWindow, "Mozilla/3.0 (compatible; Indy Library)"}));

TEST(HttpClient, GetReturnsTheBodyBytesUnchanged)
{
    LocalHttpServer server;
    // The length is given because the body holds a NUL byte, and the char* constructor alone would
    // stop there: 2 + 12 bytes = 14.
    const QByteArray body("M\xFC"
                          "ller\r\n\x80\x00 end",
        14);
    server.reply("/data", body);
    HttpClient client(HttpClient::Kind::ExchangeWindow);
    // An already encoded %20 goes out unchanged, not encoded a second time.
    EXPECT_EQ(client.get(server.url("/data?a=1&b=%20")), body);
    EXPECT_EQ(server.lastRequest().target, QByteArray("/data?a=1&b=%20"));
}

TEST(HttpClient, UrlTextsGoOutAsWindows1252)
{
    LocalHttpServer server;
    HttpClient client(HttpClient::Kind::ExchangeWindow);
    client.get(server.url(QStringLiteral("/api/filedownload.php?datei=Bild 1ä€.jpg&x=%26")));
    // ä and € go out as their Windows-1252 bytes %E4 and %80, while the encoded %26 is kept.
    EXPECT_EQ(server.lastRequest().target, QByteArray("/api/filedownload.php?datei=Bild%201%E4%80.jpg&x=%26"));
    EXPECT_EQ(server.lastRequest().queryValue("datei"), QByteArray("Bild 1\xE4\x80.jpg"));
}

TEST(HttpClient, ContentTypeSetByAPostStaysForLaterRequests)
{
    LocalHttpServer server;
    HttpClient client(HttpClient::Kind::ExchangeWindow);
    // Set once, the content type stays in force for the later GET.
    client.setContentType("application/x-www-form-urlencoded");
    client.get(server.url("/next"));
    EXPECT_EQ(server.lastRequest().header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
}

TEST(HttpClient, KeepsCookiesForItsLifeOnly)
{
    LocalHttpServer server;
    Reply login;
    login.headers = {{"Set-Cookie", "session=abc123; Path=/"}};
    server.reply("/login", login);
    {
        HttpClient client(HttpClient::Kind::ExchangeWindow);
        client.get(server.url("/login"));
        client.get(server.url("/api/next.php"));
        EXPECT_EQ(server.lastRequest().header("Cookie"), QByteArray("session=abc123"));
    }
    HttpClient nextRun(HttpClient::Kind::ExchangeWindow);
    nextRun.get(server.url("/api/next.php"));
    EXPECT_FALSE(server.lastRequest().hasHeader("Cookie"));
}

TEST(HttpClient, DoesNotFollowRedirectsUntilSwitchedOn)
{
    LocalHttpServer server;
    server.reply("/old", redirectTo("/new"));
    server.reply("/new", "arrived");
    HttpClient client(HttpClient::Kind::ExchangeWindow);
    // While following is off, a 302 is an error whose text holds the status, and only one request
    // reaches the server.
    EXPECT_TRUE(errorOf([&] { client.get(server.url("/old")); }).contains("302"));
    EXPECT_EQ(server.requestCount(), 1);

    client.setFollowRedirects(true);
    EXPECT_EQ(client.get(server.url("/old")), QByteArray("arrived"));
}

TEST(HttpClient, FollowsAtMostFifteenRedirects)
{
    LocalHttpServer server;
    // /hop0 to /hop19 each redirect to the next one, and /hop20 answers. From /hop5 that is 15
    // redirects and succeeds; from /hop4 the 16 redirects fail with "Zu viele".
    for (int hop = 0; hop < 20; ++hop)
        server.reply("/hop" + QByteArray::number(hop), redirectTo("/hop" + QByteArray::number(hop + 1)));
    server.reply("/hop20", "arrived");
    HttpClient client(HttpClient::Kind::ExchangeWindow);
    client.setFollowRedirects(true);
    EXPECT_EQ(client.get(server.url("/hop5")), QByteArray("arrived"));
    EXPECT_TRUE(errorOf([&] { client.get(server.url("/hop4")); }).startsWith(QStringLiteral("Zu viele")));
}

TEST(HttpClient, RedirectsStayOnTheHostAndPortTheyCameFrom)
{
    LocalHttpServer server;
    LocalHttpServer elsewhere;
    elsewhere.reply("/intern", "intern");
    server.reply("/same", redirectTo(server.url("/arrived").toUtf8()));
    server.reply("/arrived", "arrived");
    server.reply("/other-port", redirectTo(elsewhere.url("/intern").toUtf8()));
    HttpClient client(HttpClient::Kind::ExchangeWindow);
    client.setFollowRedirects(true);
    EXPECT_EQ(client.get(server.url("/same")), QByteArray("arrived"));
    // Same host, other port: the redirect is refused with a message naming host and port, and the
    // other server is never contacted.
    const QString refused = errorOf([&] { client.get(server.url("/other-port")); });
    EXPECT_EQ(refused,
        QStringLiteral("Die Weiterleitung an 127.0.0.1:%1 wurde nicht befolgt: Sie führt zu einem "
                       "anderen Anschluss oder in ein lokales Netz.")
            .arg(elsewhere.port()));
    EXPECT_EQ(elsewhere.requestCount(), 0);
}

TEST(HttpClient, RedirectTargetsOutsideTheOriginNeedAPublicAddressAndTheWebPorts)
{
    const struct {
        const char *target;
        int port;
        bool allowed;
    } cases[] = {
        {"93.184.216.34", 80, true},
        {"93.184.216.34", 443, true},
        {"93.184.216.34", 8080, false},
        {"127.0.0.1", 80, false},
        {"10.1.2.3", 443, false},
        {"172.20.0.1", 80, false},
        {"192.168.178.1", 80, false},
        {"169.254.169.254", 80, false},
        {"0.0.0.0", 80, false},
        {"::1", 80, false},
        {"fe80::1", 443, false},
        {"fd00::1", 80, false},
        {"::ffff:192.168.0.1", 80, false},
        {"2001:db8::1", 443, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(RedirectGuard::allows("198.51.100.7", 8080, c.target, c.port), c.allowed);
    }
    // The origin's own host and port are allowed, even on loopback and a non-web port.
    EXPECT_TRUE(RedirectGuard::allows("127.0.0.1", 8080, "127.0.0.1", 8080)) << "the origin itself";
}

TEST(HttpClient, SpeaksOnlyHttpAndHttps)
{
    LocalHttpServer server;
    server.reply("/to-file", redirectTo("file:///etc/hostname"));
    HttpClient client(HttpClient::Kind::ExchangeWindow);
    client.setFollowRedirects(true);
    // A file: URL fails whether asked for directly or reached through a redirect.
    EXPECT_FALSE(errorOf([&] { client.get(QStringLiteral("file:///etc/hostname")); }).isEmpty());
    EXPECT_FALSE(errorOf([&] { client.get(server.url("/to-file")); }).isEmpty());
    // A TLS handshake is attempted (and fails against this plain server).
    const QString tls = errorOf([&] { client.get(QStringLiteral("https://127.0.0.1:%1/").arg(server.port())); });
    EXPECT_FALSE(tls.isEmpty());
    // HTTPS is attempted and fails in the handshake, not as an unsupported protocol.
    EXPECT_FALSE(tls.contains(QStringLiteral("not supported"), Qt::CaseInsensitive)) << tls.toStdString();
}

TEST(HttpClient, ErrorStatusFailsWithTheStatusLine)
{
    LocalHttpServer server;
    Reply missing;
    missing.status = 404;
    missing.body = "not here";
    server.reply("/gone", missing);
    HttpClient client(HttpClient::Kind::ExchangeWindow);
    // The error text is exactly the reply's status line; the body is not part of it.
    EXPECT_EQ(errorOf([&] { client.get(server.url("/gone")); }), QStringLiteral("HTTP/1.1 404 Not Found"));
}

TEST(HttpClient, RefusedConnectionFailsAtOnceWithAText)
{
    HttpClient client(HttpClient::Kind::ExchangeWindow);
    // A port with no listener, so the connection is refused at once.
    const QString url = QStringLiteral("http://127.0.0.1:%1/api/XMLDaten.php").arg(LocalHttpServer::closedPort());
    const QString error = errorOf([&] { client.get(url); });
    EXPECT_TRUE(error.startsWith(QStringLiteral("Verbindung zum Server nicht möglich"))) << error.toStdString();
}

TEST(HttpClient, StalledServerEndsInATimeOutInsteadOfAHang)
{
    LocalHttpServer server;
    server.stall("/api/XMLDaten.php");
    HttpClient client(HttpClient::Kind::ExchangeWindow);
    client.setStallTimeout(1000);
    QElapsedTimer timer;
    timer.start();
    const QString error = errorOf([&] { client.get(server.url("/api/XMLDaten.php")); });
    // With a one-second stall limit the request ends in a time-out, well within the ten-second
    // bound.
    EXPECT_TRUE(error.startsWith(QStringLiteral("Zeitüberschreitung"))) << error.toStdString();
    EXPECT_LT(timer.elapsed(), 10000);
}

TEST(HttpClient, ReplyDroppedMidwayIsAnError)
{
    LocalHttpServer server;
    Reply broken;
    broken.body = QByteArray(1000, 'x');
    // The server sends 100 of the 1000 announced bytes and then drops the connection.
    broken.dropAfter = 100;
    server.reply("/broken", broken);
    HttpClient client(HttpClient::Kind::ExchangeWindow);
    EXPECT_FALSE(errorOf([&] { client.get(server.url("/broken")); }).isEmpty());
}

TEST(HttpClient, ProgressHookRunsWhileTheRequestWaits)
{
    LocalHttpServer server;
    server.stall("/slow");
    HttpClient client(HttpClient::Kind::ExchangeWindow);
    int calls = 0;
    // The server answers only once the hook has run while the client was waiting.
    client.setProgressHook([&](qint64, qint64) {
        if (++calls == 1)
            server.release();
    });
    client.get(server.url("/slow"));
    EXPECT_GE(calls, 1);
}

TEST(HttpClient, AnErrorInTheProgressHookEndsTheRequestAndReachesTheCaller)
{
    LocalHttpServer server;
    server.stall("/slow");
    HttpClient client(HttpClient::Kind::ExchangeWindow);
    client.setProgressHook([](qint64, qint64) { throw std::runtime_error("window gone"); });
    // The hook's exception ends the request and reaches the caller as std::runtime_error, not
    // wrapped in HttpError.
    EXPECT_THROW(client.get(server.url("/slow")), std::runtime_error);
}

TEST(HttpClient, DownloadWritesTheFileOnlyWhenComplete)
{
    LocalHttpServer server;
    QTemporaryDir dir;
    const QString target = dir.filePath("picture.jpg");
    server.reply("/pic", QByteArray("\xFF\xD8 jpeg bytes"));
    Reply broken;
    broken.body = QByteArray(5000, 'y');
    broken.dropAfter = 10;
    server.reply("/broken", broken);
    HttpClient client(HttpClient::Kind::ExchangeWindow);

    LocalHttpServer::Reply missing;
    missing.status = 404;
    missing.body = "<html>not found</html>";
    server.reply("/missing", missing);
    // Neither a dropped body nor a 404 page may leave a file behind.
    for (const char *path : {"/broken", "/missing"}) {
        EXPECT_FALSE(errorOf([&] { client.download(server.url(path), target); }).isEmpty());
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty()) << path << " leaves no file";
    }

    client.download(server.url("/pic"), target);
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\xFF\xD8 jpeg bytes"));

    // A failed download over an existing file leaves the old content in place.
    EXPECT_FALSE(errorOf([&] { client.download(server.url("/broken"), target); }).isEmpty());
    file.seek(0);
    EXPECT_EQ(file.readAll(), QByteArray("\xFF\xD8 jpeg bytes")) << "a broken download keeps the old file";
}

TEST(HttpClient, APostGoesOutOnceWhenTheServerDropsTheKeptConnection)
{
    DroppingPostServer server;
    HttpClient client(HttpClient::Kind::ExchangeWindow);
    // A GET first leaves a kept connection behind, as the version check does in a run.
    EXPECT_EQ(client.get(server.url(QStringLiteral("/veltrano/version_check.php"))), QByteArray("ok"));
    const struct {
        const char *name;
        std::function<void()> post;
    } posts[] = {
        {"form", [&] { client.post(server.url(QStringLiteral("/asend.php")), "titel=Lampe&"); }},
        {"multipart",
            [&] {
                client.postMultipart(server.url(QStringLiteral("/api/abild.php?auktionid=7")),
                    {{"bild1", "a.jpg", "image/jpeg", QByteArray(5000, 'j')}});
            }},
    };
    int expectedPosts = 0;
    for (const auto &post : posts) {
        SCOPED_TRACE(post.name);
        // Each POST fails with the interruption text, and the server's POST count rises by exactly
        // one, so the client did not resend it on a new connection.
        EXPECT_EQ(errorOf(post.post), QStringLiteral("Die Verbindung zum Server wurde unterbrochen."));
        EXPECT_EQ(server.postCount(), ++expectedPosts);
    }
    // Only the first GET was ever sent; no request was repeated as a GET either.
    EXPECT_EQ(server.getCount(), 1);
}

TEST(HttpClient, TransportFailuresReadInGerman)
{
    LocalHttpServer server;
    server.stall("/stalled");
    Reply broken;
    broken.body = QByteArray(1000, 'x');
    broken.dropAfter = 100;
    server.reply("/broken", broken);
    const struct {
        const char *name;
        QString url;
        QString text;
    } cases[] = {
        {"refused", QStringLiteral("http://127.0.0.1:%1/x").arg(LocalHttpServer::closedPort()),
            QStringLiteral("Verbindung zum Server nicht möglich: Der Server nimmt keine Verbindung an.")},
        {"stalled", server.url("/stalled"), QStringLiteral("Zeitüberschreitung: Der Server antwortet nicht.")},
        {"dropped", server.url("/broken"), QStringLiteral("Die Verbindung zum Server wurde unterbrochen.")},
    };
    for (const auto &failure : cases) {
        SCOPED_TRACE(failure.name);
        // A fresh client per case, so no connection or setting carries over from the case before.
        HttpClient client(HttpClient::Kind::ExchangeWindow);
        client.setStallTimeout(1000);
        EXPECT_EQ(errorOf([&] { client.get(failure.url); }), failure.text);
    }
}

TEST(HttpClient, AnEndlessReplyEndsAtTheLimitWithTheConnectionMessage)
{
    // The reply never ends. The client stops at MaxReplyBytes with an error naming 64 MB, and
    // bytesSent allows 32 MB of buffered slack.
    RawReplyServer server(RawReplyServer::endless("text/xml", "<daten>", QByteArray("<a>x</a>").repeated(8192)));
    HttpClient client(HttpClient::Kind::ExchangeWindow);
    const QString error = errorOf([&] { client.get(server.url(QStringLiteral("/api/XMLAuctions.php"))); });
    EXPECT_TRUE(error.startsWith(QStringLiteral("Die Verbindung zum Server wurde unterbrochen")))
        << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("64 MB"))) << error.toStdString();
    EXPECT_LT(server.bytesSent(), HttpClient::MaxReplyBytes + 32 * 1024 * 1024) << "the client stopped reading";
}

TEST(HttpClient, AReplyJustBelowTheLimitArrivesWhole)
{
    LocalHttpServer server;
    // A body of exactly MaxReplyBytes arrives whole, so only more than the limit is refused.
    const QByteArray body(HttpClient::MaxReplyBytes, 'z');
    server.reply("/gross", body);
    HttpClient client(HttpClient::Kind::ExchangeWindow);
    EXPECT_EQ(client.get(server.url(QStringLiteral("/gross"))).size(), body.size());
}

TEST(HttpClient, TricklingAndEndlessServersEndInATimeOut)
{
    struct Case {
        const char *what;
        int intervalMs;
        QByteArray chunk;
    };
    // Two bytes a second is a stall; four kilobytes every 100 ms is not, but the overall
    // limit ends it.
    for (const Case &c : {Case{"trickle", 500, "xx"}, Case{"steady", 100, QByteArray(4096, 'x')}}) {
        RawReplyServer server(
            RawReplyServer::trickle(RawReplyServer::head("text/xml", 100000000), "<daten>", c.chunk, c.intervalMs));
        HttpClient client(HttpClient::Kind::ExchangeWindow);
        client.setStallTimeout(1000);
        client.setTotalTimeout(2500);
        QElapsedTimer clock;
        clock.start();
        const QString error = errorOf([&] { client.get(server.url(QStringLiteral("/api/XMLAuctions.php"))); });
        EXPECT_TRUE(error.startsWith(QStringLiteral("Zeitüberschreitung"))) << c.what << ": " << error.toStdString();
        EXPECT_LT(clock.elapsed(), 10000) << c.what;
    }
}
