#pragma once

#include <QString>
#include <QUrl>

// The handbook a seller opens with F1: the page on the update server when the server has
// it, otherwise the copy installed with the program (a server without the page, or no
// connection at all).
namespace HelpPage {

// The handbook's address on a server with this base URL.
QString onlinePage(const QString &serverUrl);
// The installed copy for a program in <prefix>/bin: <prefix>/share/doc/veltrano/hilfe/hilfe.html.
QString installedCopy(const QString &executableDir);
// onlinePage when the server answers it; otherwise localCopy when that file exists; otherwise
// onlinePage all the same, so the browser shows what is wrong.
QUrl choose(const QString &onlinePage, const QString &localCopy);

} // namespace HelpPage
