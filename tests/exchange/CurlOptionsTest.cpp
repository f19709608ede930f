/*
 * Runs the same transfer rules against two ways of fetching a file, HttpClient's download and
 * PictureDownloadPool, then checks how CurlOptions rounds the stall time. A Transport's fetch
 * reports only whether the file arrived, with a one-second stall time-out, so one parameterized
 * test body serves both ways. Each test downloads into the fixture's temporary folder, and the
 * failure cases check that no file at all is left there.
 */
#include "exchange/CurlOptions.h"
#include "exchange/HttpClient.h"
#include "exchange/HttpError.h"
#include "exchange/PictureDownloadPool.h"
#include "tests/support/JpegBytes.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/RawReplyServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

const QByteArray Jpeg = jpegBytes(2000, 'j');

// One way of fetching a file: the window's client or the picture pool. Both must follow
// the same rules.
struct Transport {
    const char *name;
    // True when the file arrived at target; the stall time-out is one second.
    std::function<bool(const QString &url, const QString &target)> fetch;
};

bool fetchWithClient(const QString &url, const QString &target)
{
    // Any HttpError from the download becomes false; other exceptions pass through.
    HttpClient client(HttpClient::Kind::ExchangeWindow);
    client.setFollowRedirects(true);
    client.setStallTimeout(1000);
    try {
        client.download(url, target);
        return true;
    } catch (const HttpError &) {
        return false;
    }
}

bool fetchWithPool(const QString &url, const QString &target)
{
    // One worker with time-outs of 5000 and 1000 ms. Success needs both the pool going idle within
    // 20 s and the target file existing.
    PictureDownloadPool pool(1);
    pool.setTimeouts(5000, 1000);
    pool.enqueue(url, target);
    return pool.waitForIdle(20000) && QFile::exists(target);
}

class SharedTransferSettings : public ::testing::TestWithParam<Transport> {
protected:
    QString target() const { return m_dir.filePath(QStringLiteral("bild.jpg")); }
    // Looks for any file, not just the target, so a leftover partial file also fails the check.
    bool noFileLeft() const { return QDir(m_dir.path()).entryList(QDir::Files).isEmpty(); }

    QTemporaryDir m_dir;
};

LocalHttpServer::Reply redirectTo(const QByteArray &location)
{
    LocalHttpServer::Reply reply;
    reply.status = 302;
    reply.headers = {{"Location", location}};
    return reply;
}

} // namespace

TEST_P(SharedTransferSettings, FollowsRedirectsOnlyToHttp)
{
    LocalHttpServer server;
    server.reply("/echt.jpg", Jpeg);
    // A listener that would answer whatever the program sent it.
    RawReplyServer listener([](RawReplyServer::Connection &) {});
    const QByteArray elsewhere = QStringLiteral("127.0.0.1:%1/x.jpg").arg(listener.port()).toLatin1();
    server.reply("/ftp.jpg", redirectTo("ftp://" + elsewhere));
    server.reply("/file.jpg", redirectTo("file:///etc/passwd"));
    server.reply("/gopher.jpg", redirectTo("gopher://" + elsewhere));
    // A redirect back to the same HTTP server, which both ways must follow.
    server.reply("/http.jpg", redirectTo(server.url(QStringLiteral("/echt.jpg")).toLatin1()));

    for (const char *path : {"/ftp.jpg", "/file.jpg", "/gopher.jpg"}) {
        // Every non-HTTP redirect target must make the fetch fail and leave no file.
        EXPECT_FALSE(GetParam().fetch(server.url(QString::fromLatin1(path)), target())) << path;
        EXPECT_TRUE(noFileLeft()) << path;
    }
    EXPECT_EQ(listener.connectionCount(), 0) << "no request went to another protocol";

    ASSERT_TRUE(GetParam().fetch(server.url(QStringLiteral("/http.jpg")), target()));
    QFile file(target());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), Jpeg);
}

TEST_P(SharedTransferSettings, ATricklingServerIsAStall)
{
    // Two bytes every half second: never silent, but far below the stall rate.
    RawReplyServer server(
        RawReplyServer::trickle(RawReplyServer::head("image/jpeg", 1000000), QByteArray("\xFF\xD8\xFF", 3), "xx", 500));
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(GetParam().fetch(server.url(QStringLiteral("/langsam.jpg")), target()));
    // Well under the ten seconds the announced length would take at this rate, so the stall rule
    // ended the transfer.
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_TRUE(noFileLeft());
}

TEST_P(SharedTransferSettings, RequestsCarryTheProgramsUserAgent)
{
    LocalHttpServer server;
    server.reply("/a.jpg", Jpeg);
    GetParam().fetch(server.url(QStringLiteral("/a.jpg")), target());
    EXPECT_EQ(server.lastRequest().header("User-Agent"), CurlOptions::exchangeUserAgent());
}

TEST_P(SharedTransferSettings, NamesWithBlanksAndUmlautsGoOutInWindows1252)
{
    LocalHttpServer server;
    server.reply("/api/filedownload.php", Jpeg);
    EXPECT_TRUE(GetParam().fetch(server.url(QStringLiteral("/api/filedownload.php?datei=mein Bild ä.jpg")), target()));
    // The blank goes out as %20 and ä as its single Windows-1252 byte %E4, not as UTF-8.
    EXPECT_EQ(server.lastRequest().target, QByteArray("/api/filedownload.php?datei=mein%20Bild%20%E4.jpg"));
}

INSTANTIATE_TEST_SUITE_P(ClientAndPictures, SharedTransferSettings,
    ::testing::Values(Transport{"client", fetchWithClient}, Transport{"pool", fetchWithPool}),
    [](const ::testing::TestParamInfo<Transport> &info) { return std::string(info.param.name); });

TEST(CurlOptions, StallTimeIsRoundedUpToWholeSecondsAndNeverZero)
{
    struct Case {
        int milliseconds;
        long seconds;
    };
    // Whole seconds rounded up, with 1 as the least value: 0 and 1000 give 1, 1001 gives 2, 30000
    // gives 30.
    for (const Case &c : {Case{0, 1}, Case{1, 1}, Case{999, 1}, Case{1000, 1}, Case{1001, 2}, Case{30000, 30}}) {
        CurlOptions options;
        options.stallTimeoutMs = c.milliseconds;
        EXPECT_EQ(options.stallSeconds(), c.seconds) << c.milliseconds;
    }
}
