/*
 * Picks the help page to show after F1. A short HTTP check decides whether the server has the
 * online page; if not, the installed copy is used when it exists. The online address is used in
 * every other case.
 */
#include "exchange/HelpPage.h"

#include "exchange/HttpClient.h"

#include <QDir>
#include <QFileInfo>

namespace HelpPage {

namespace {

// The seller waits for this check after pressing F1.
constexpr int ConnectTimeoutMs = 2000;
// Bounds the whole check, including redirects, at four seconds.
constexpr int TotalTimeoutMs = 4000;

bool serverHasPage(const QString &url)
{
    try {
        // A fresh client is used for each check, with its own time-outs.
        HttpClient client(HttpClient::Kind::AccountOrUpdateWindow);
        client.setConnectTimeout(ConnectTimeoutMs);
        client.setTotalTimeout(TotalTimeoutMs);
        client.setFollowRedirects(true);
        client.get(url);
        return true;
    } catch (...) {
        // 404, a refused connection, a time-out: all mean "not there".
        return false;
    }
}

} // namespace

QString onlinePage(const QString &serverUrl)
{
    return serverUrl + QStringLiteral("/hilfe.html");
}

QString installedCopy(const QString &executableDir)
{
    // cleanPath resolves the "..", so a program in "/usr/bin" gets a path under "/usr/share/doc".
    return QDir::cleanPath(executableDir + QStringLiteral("/../share/doc/veltrano/hilfe/hilfe.html"));
}

QUrl choose(const QString &onlinePage, const QString &localCopy)
{
    // The server check always runs first, even when a local copy exists. With no local file, the
    // online address is returned even if the server did not answer.
    if (serverHasPage(onlinePage) || !QFileInfo(localCopy).isFile())
        return QUrl(onlinePage);
    return QUrl::fromLocalFile(localCopy);
}

} // namespace HelpPage
