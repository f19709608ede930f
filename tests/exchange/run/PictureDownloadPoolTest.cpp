/*
 * Tests PictureDownloadPool against local HTTP servers. Each test enqueues URL and target-file
 * pairs, waits with waitForIdle, and then checks the files on disk, the pictureStored and
 * pictureFailed signals, and how many requests or bytes reached the servers. The cases cover
 * parallel fetching with a repeated target, failed replies that must leave an older file untouched
 * and no .part file, and a failure signal that must come before waitForIdle returns. They also
 * cover redirects to another port, prompt cancelling when the pool is destroyed, keeping only a
 * whole JPEG, size limits, and removal of leftover .part files.
 */
#include "exchange/PictureDownloadPool.h"
#include "tests/support/JpegBytes.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/RawReplyServer.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>

namespace {
// Gives an empty array when the file cannot be opened, so a missing file fails any comparison
// against a non-empty expected body.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QByteArray JpegStart("\xFF\xD8\xFF\xE0", 4);

// On a failed open, ASSERT_TRUE only returns from this helper; the calling test is marked failed
// but goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList filesIn(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
}
} // namespace

TEST(PictureDownloadPool, DownloadsInParallelAndReportsEachPicture)
{
    // Each of the 20 bodies is filled from its own letter, 'a' for p0 through 't' for p19, so a
    // picture written into another target's file shows up as a content mismatch.
    LocalHttpServer server;
    for (int i = 0; i < 20; ++i)
        server.reply(QByteArray("/p") + QByteArray::number(i) + ".jpg", jpegBytes(5000, char('a' + i)));
    QTemporaryDir dir;
    PictureDownloadPool pool(4);
    QSignalSpy stored(&pool, &PictureDownloadPool::pictureStored);
    for (int i = 0; i < 20; ++i)
        pool.enqueue(server.url(QStringLiteral("/p%1.jpg").arg(i)), dir.filePath(QStringLiteral("p%1.jpg").arg(i)));
    // The same target twice is fetched once.
    pool.enqueue(server.url(QStringLiteral("/p0.jpg")), dir.filePath(QStringLiteral("p0.jpg")));
    // waitForIdle gives false if the pool is still busy after the 20000 timeout, and the assertion
    // then ends the test.
    ASSERT_TRUE(pool.waitForIdle(20000));
    // qWaitFor processes events while it waits, so signals still queued for the spy can arrive;
    // the count must reach 20, not 21, because the repeated target is reported once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return stored.count() == 20; }, 5000));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(readAll(dir.filePath(QStringLiteral("p%1.jpg").arg(i))), jpegBytes(5000, char('a' + i)));
    // Up to 21 requests are tolerated: one per picture and at most one more.
    EXPECT_LE(server.requestCount(), 21);
}

TEST(PictureDownloadPool, BrokenDownloadsLeaveNoFileAndKeepAnOldOne)
{
    LocalHttpServer server;
    server.reply("/missing.jpg", LocalHttpServer::Reply{404, "nicht da", "text/html", {}, -1});
    server.reply("/cut.jpg", LocalHttpServer::Reply{200, jpegBytes(100000, 'x'), "image/jpeg", {}, 1000});
    QTemporaryDir dir;
    QFile old(dir.filePath(QStringLiteral("cut.jpg")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The older cut.jpg holding "alt" must still hold exactly those bytes after its replacement
    // fails.
    old.write("alt");
    old.close();
    PictureDownloadPool pool(2);
    QSignalSpy failed(&pool, &PictureDownloadPool::pictureFailed);
    pool.enqueue(server.url(QStringLiteral("/missing.jpg")), dir.filePath(QStringLiteral("missing.jpg")));
    pool.enqueue(server.url(QStringLiteral("/cut.jpg")), dir.filePath(QStringLiteral("cut.jpg")));
    // /x.jpg has no reply registered, and its target lies in a directory that does not exist.
    pool.enqueue(server.url(QStringLiteral("/x.jpg")), dir.filePath(QStringLiteral("no/such/dir/x.jpg")));
    ASSERT_TRUE(pool.waitForIdle(20000));
    // All three enqueued pictures must be reported as failed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return failed.count() == 3; }, 5000));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing.jpg"))));
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("cut.jpg"))), QByteArray("alt"));
    // No temporary .part file may remain beside the targets after a failure.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.part")}).size(), 0);
}

TEST(PictureDownloadPool, AFailureIsHeardBeforeThePoolGoesIdle)
{
    LocalHttpServer server;
    server.reply("/ok.jpg", jpegBytes(2000, 'o'));
    // Fails while the caller already waits for the pool.
    server.on("/late.jpg", [](const LocalHttpServer::Request &) {
        // The 20 ms sleep makes the 404 arrive while the test is already blocked in waitForIdle.
        QThread::msleep(20);
        return LocalHttpServer::Reply{404, "nicht da", "text/html", {}, -1};
    });
    // Twenty rounds with fresh pools give the order of the failure and the idle state repeated
    // chances to go wrong.
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        QTemporaryDir dir;
        PictureDownloadPool pool(2);
        std::atomic<int> failed{0};
        // The direct connection runs the counter in the emitting thread, hence the atomic; no
        // events are processed after waitForIdle, so the count is 1 only if the failure was
        // emitted before the pool reported idle.
        QObject::connect(
            &pool, &PictureDownloadPool::pictureFailed, &pool, [&failed] { ++failed; }, Qt::DirectConnection);
        pool.enqueue(server.url(QStringLiteral("/ok.jpg")), dir.filePath(QStringLiteral("ok.jpg")));
        pool.enqueue(server.url(QStringLiteral("/late.jpg")), dir.filePath(QStringLiteral("late.jpg")));
        ASSERT_TRUE(pool.waitForIdle(20000));
        EXPECT_EQ(failed.load(), 1);
    }
}

TEST(PictureDownloadPool, APictureRedirectedToAnotherPortIsNotFetched)
{
    LocalHttpServer server;
    LocalHttpServer elsewhere;
    elsewhere.reply("/intern.jpg", jpegBytes(2000, 'i'));
    server.reply("/moved.jpg", jpegBytes(2000, 'm'));
    // /same.jpg redirects within the same server and must be stored with /moved.jpg's bytes, while
    // /away.jpg redirects to the second server on another port.
    server.reply("/same.jpg",
        LocalHttpServer::Reply{302, {}, "text/html", {{"Location", server.url("/moved.jpg").toUtf8()}}, -1});
    server.reply("/away.jpg",
        LocalHttpServer::Reply{302, {}, "text/html", {{"Location", elsewhere.url("/intern.jpg").toUtf8()}}, -1});
    QTemporaryDir dir;
    PictureDownloadPool pool(2);
    pool.enqueue(server.url(QStringLiteral("/same.jpg")), dir.filePath(QStringLiteral("same.jpg")));
    pool.enqueue(server.url(QStringLiteral("/away.jpg")), dir.filePath(QStringLiteral("away.jpg")));
    ASSERT_TRUE(pool.waitForIdle(20000));
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("same.jpg"))), jpegBytes(2000, 'm'));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("away.jpg"))));
    // elsewhere receiving no request shows that the redirect was not followed at all, not merely
    // that its body was discarded.
    EXPECT_EQ(elsewhere.requestCount(), 0);
}

TEST(PictureDownloadPool, EndingTheProgramCancelsStalledDownloadsPromptly)
{
    LocalHttpServer server;
    // stall holds /slow.jpg requests open until release; each URL gets its own query, so the five
    // jobs are separate targets.
    server.stall("/slow.jpg");
    QTemporaryDir dir;
    QElapsedTimer clock;
    {
        PictureDownloadPool pool(2);
        for (int i = 0; i < 5; ++i)
            pool.enqueue(
                server.url(QStringLiteral("/slow.jpg?%1").arg(i)), dir.filePath(QStringLiteral("s%1.jpg").arg(i)));
        // Only two requests reach the server, matching the pool size of 2; the other three are
        // still queued when the pool goes out of scope.
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestCount() == 2; }, 5000));
        // The clock starts just before the block ends, so it measures the pool's destruction,
        // which must take under 2000 ms despite two stalled requests.
        clock.start();
    }
    EXPECT_LT(clock.elapsed(), 2000);
    // The server is released only after the pool is gone, so the downloads were cancelled rather
    // than finished, and no file may remain.
    server.release();
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(PictureDownloadPool, OnlyAWholeJpegIsKept)
{
    struct Case {
        const char *name;
        QByteArray body;
        bool kept;
    };
    // Each case pairs a body with whether its file should be kept: text, HTML, an empty body, two
    // bytes and the first three bytes of JpegStart fall short, while a whole JPEG followed by
    // extra text is kept byte for byte.
    const Case cases[] = {
        {"error.jpg", "ERROR", false},
        {"html.jpg", "<html><body>Datei nicht gefunden</body></html>", false},
        {"empty.jpg", "", false},
        {"two.jpg", QByteArray("\xFF\xD8", 2), false},
        {"start.jpg", JpegStart.left(3), false},
        {"real.jpg", jpegBytes(3000, 'r'), true},
        {"trailer.jpg", jpegBytes(3000, 't') + "Anhang", true},
        // Cut short by the server, which sent the length of what was left.
        {"half.jpg", jpegBytes(3000, 'h').left(1500), false},
        {"kaputt.jpg", jpegBytes(3000, 'k').left(1500) + "<kaputt", false},
    };
    LocalHttpServer server;
    QTemporaryDir dir;
    PictureDownloadPool pool(2);
    for (const Case &c : cases) {
        // The served path and the target file share the case's name, which lets the checking loop
        // find each file by name.
        server.reply(QByteArray("/") + c.name, c.body);
        pool.enqueue(server.url(QStringLiteral("/%1").arg(QLatin1String(c.name))), dir.filePath(QLatin1String(c.name)));
    }
    ASSERT_TRUE(pool.waitForIdle(20000));
    for (const Case &c : cases) {
        EXPECT_EQ(QFile::exists(dir.filePath(QLatin1String(c.name))), c.kept) << c.name;
        if (c.kept) {
            EXPECT_EQ(readAll(dir.filePath(QLatin1String(c.name))), c.body) << c.name;
        }
    }
    // Rejected bodies must not leave their .part files behind either.
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.part")}, QDir::Files).isEmpty());
}

TEST(PictureDownloadPool, AnEndlessOrHugePictureIsDroppedAtTheLimit)
{
    // Without end as fast as the pool reads, and a length announced beyond the limit.
    RawReplyServer endless(RawReplyServer::endless("image/jpeg", JpegStart, QByteArray(65536, 'e')));
    RawReplyServer huge([](RawReplyServer::Connection &connection) {
        // The announced length is 2 * 1024 * 1024 * 1024 = 2147483648 bytes, far beyond what is
        // ever sent before the connection ends.
        if (!connection.send(RawReplyServer::head("image/jpeg", qint64(2) * 1024 * 1024 * 1024)))
            return;
        const QByteArray chunk = jpegBytes(65536, 'h');
        // The loop ends only when send fails, that is, once the other side stops taking data.
        while (connection.send(chunk)) { }
    });
    QTemporaryDir dir;
    PictureDownloadPool pool(2);
    QSignalSpy failed(&pool, &PictureDownloadPool::pictureFailed);
    pool.enqueue(endless.url(QStringLiteral("/ohne-ende.jpg")), dir.filePath(QStringLiteral("a.jpg")));
    pool.enqueue(huge.url(QStringLiteral("/riesig.jpg")), dir.filePath(QStringLiteral("b.jpg")));
    // The 60000 wait is longer than in the other tests, leaving room for two streams read up to
    // the limit.
    ASSERT_TRUE(pool.waitForIdle(60000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return failed.count() == 2; }, 5000));
    EXPECT_TRUE(filesIn(dir).isEmpty()) << filesIn(dir).join(' ').toStdString();
    // Each server may have sent at most the picture limit plus 16 MiB (16777216 bytes), so neither
    // endless stream was read on past the limit.
    const qint64 bound = PictureDownloadPool::MaxPictureBytes + 16 * 1024 * 1024;
    EXPECT_LT(endless.bytesSent(), bound);
    EXPECT_LT(huge.bytesSent(), bound);
}

TEST(PictureDownloadPool, StalePartFilesAreRemovedButNotThoseBeingWritten)
{
    LocalHttpServer server;
    server.stall("/laedt.jpg");
    QTemporaryDir dir;
    // Two stale .part files, one of them a dot-file, and a finished picture are on disk before the
    // pool starts.
    writeFile(dir.filePath(QStringLiteral("alt.jpg.part")), "halb");
    writeFile(dir.filePath(QStringLiteral(".versteckt.jpg.part")), "halb");
    writeFile(dir.filePath(QStringLiteral("bild.jpg")), jpegBytes(100, 'b'));
    // With one worker and /laedt.jpg stalled, laedt.jpg.part exists while removeStalePartFiles
    // runs.
    PictureDownloadPool pool(1);
    pool.enqueue(server.url(QStringLiteral("/laedt.jpg")), dir.filePath(QStringLiteral("laedt.jpg")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestCount() == 1; }, 5000));

    pool.removeStalePartFiles(dir.path());
    // Both stale parts are gone, while the finished picture and the part of the running download
    // stay; QDir sorts by name by default, which gives this order.
    EXPECT_EQ(filesIn(dir), QStringList({QStringLiteral("bild.jpg"), QStringLiteral("laedt.jpg.part")}));
    server.release();
    // Releasing the stall lets the running download end before the pool is destroyed.
    ASSERT_TRUE(pool.waitForIdle(20000));
}
