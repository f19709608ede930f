// Where F1 finds the handbook, against our own auction-house server on 127.0.0.1.

#include "exchange/HelpPage.h"
#include "tools/auction-house-server/AuctionHouseServer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

namespace {

void writeFile(const QString &path, const QByteArray &content)
{
    // Creates the missing parent folders first. On a failed open, ASSERT_TRUE only leaves this
    // helper, not the test.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

TEST(HelpPage, TheInstalledCopyLiesBesideTheProgramsPrefix)
{
    // Goes one level up from the program's folder and appends share/doc/veltrano/hilfe/hilfe.html;
    // a trailing slash gives the same result.
    EXPECT_EQ(HelpPage::installedCopy(QStringLiteral("/usr/bin")),
        QStringLiteral("/usr/share/doc/veltrano/hilfe/hilfe.html"));
    EXPECT_EQ(HelpPage::installedCopy(QStringLiteral("/work/build/bin/")),
        QStringLiteral("/work/build/share/doc/veltrano/hilfe/hilfe.html"));
    EXPECT_EQ(HelpPage::onlinePage(QStringLiteral("http://127.0.0.1:8411")),
        QStringLiteral("http://127.0.0.1:8411/hilfe.html"));
}

TEST(HelpPage, TheServersPageWinsAndTheLocalCopyStandsInWhenItIsMissing)
{
    QTemporaryDir folders;
    ASSERT_TRUE(folders.isValid());
    const QString helpDir = folders.filePath(QStringLiteral("served"));
    writeFile(helpDir + QStringLiteral("/hilfe.html"), "<html>online</html>");
    const QString localCopy = folders.filePath(QStringLiteral("share/doc/veltrano/hilfe/hilfe.html"));
    writeFile(localCopy, "<html>lokal</html>");
    const QString noLocalCopy = folders.filePath(QStringLiteral("nowhere/hilfe.html"));

    // Only this server is given the help folder; withoutHelp answers the page with 404.
    AuctionHouseServer withHelp(AuctionHouseServer::Options{});
    withHelp.setHelpDir(helpDir);
    withHelp.start();
    AuctionHouseServer withoutHelp(AuctionHouseServer::Options{});
    withoutHelp.start();
    // A port that refuses connections: one a server had a moment ago.
    QString refusing;
    {
        // The server is destroyed at the end of the block, so connections to its port are refused.
        AuctionHouseServer gone(AuctionHouseServer::Options{});
        gone.start();
        refusing = gone.baseUrl();
    }

    struct Case {
        const char *what;
        QString server;
        QString local;
        bool expectLocal;
    };
    const Case cases[] = {
        {"server with the page", withHelp.baseUrl(), localCopy, false},
        {"server answers 404", withoutHelp.baseUrl(), localCopy, true},
        {"no connection", refusing, localCopy, true},
        {"404 and no local copy", withoutHelp.baseUrl(), noLocalCopy, false},
    };
    // The server's page wins when it answers. The local copy is chosen on 404 or on a refused
    // connection, but only if it exists; otherwise the online URL is returned even though it
    // failed.
    for (const Case &test : cases) {
        const QString online = HelpPage::onlinePage(test.server);
        const QUrl chosen = HelpPage::choose(online, test.local);
        EXPECT_EQ(chosen, test.expectLocal ? QUrl::fromLocalFile(test.local) : QUrl(online)) << test.what;
    }
}
