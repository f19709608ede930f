#pragma once

#include <QByteArray>
#include <QString>

typedef void CURL;

// Keeps the redirects of one transfer within reach of the server first asked. A redirect is
// followed only to the same address and port, or to another address on port 80 or 443 that
// is not loopback, link-local or private: a listing's picture address or a compromised
// server must not make the program send requests into the seller's own machine or network.
// The first request of the transfer names the origin; every later one (a redirect) is
// checked before its connection is opened and again before its request goes out, so a
// kept connection cannot slip through. The guard must outlive the transfer it watches.
class RedirectGuard {
public:
    // Watches the transfer when url is an HTTP one; other protocols do not redirect.
    void applyTo(CURL *easy, const QByteArray &url);
    bool refused() const { return !m_refusedTarget.isEmpty(); }
    // The message for a refused redirect.
    QString refusalText() const;

    // Whether a redirect from origin to target (numeric address and port) may be followed.
    static bool allows(
        const QByteArray &originAddress, int originPort, const QByteArray &targetAddress, int targetPort);
    // Loopback, link-local, private and unspecified addresses (IPv4 and IPv6, numeric).
    static bool isInternal(const QByteArray &address);

    // For the transport's callbacks. A connection is admitted before it is opened, a
    // request before it is sent; the first request names the origin. False (and
    // remembered) when a later target may not be reached.
    bool admitConnection(const QByteArray &address, int port);
    bool admitRequest(const QByteArray &address, int port);

private:
    bool admit(const QByteArray &address, int port);

    QByteArray m_originAddress;
    int m_originPort = -1;
    QString m_refusedTarget;
};
