/*
 * Installs two libcurl callbacks on an easy handle so that every connection and every request of
 * an HTTP transfer is measured against the address and port of its first request. The socket
 * callback turns curl's target into numeric text and a port for admitConnection. The pre-request
 * callback passes curl's primary IP and port to admitRequest, which records them as the origin the
 * first time. Both paths end in admit, which stores a refused target for refusalText.
 */
#include "exchange/RedirectGuard.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <curl/curl.h>

#include <cstring>

namespace {

bool isInternalV4(const unsigned char *b)
{
    // Covers 0/8, 10/8, 127/8, 169.254/16, 172.16/12 (second byte 16 to 31: 20 & 0xF0 is 16, 32 &
    // 0xF0 is 32), 192.168/16 and 100.64/10 (second byte 64 to 127).
    return b[0] == 0 || b[0] == 10 || b[0] == 127 || (b[0] == 169 && b[1] == 254)
        || (b[0] == 172 && (b[1] & 0xF0) == 16) || (b[0] == 192 && b[1] == 168) || (b[0] == 100 && (b[1] & 0xC0) == 64);
}

bool isInternalV6(const unsigned char *b)
{
    static const unsigned char mappedPrefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    if (std::memcmp(b, mappedPrefix, sizeof mappedPrefix) == 0)
        return isInternalV4(b + 12);
    bool zeroUpTo15 = true;
    for (int i = 0; i < 15; ++i)
        zeroUpTo15 = zeroUpTo15 && b[i] == 0;
    // :: and ::1
    if (zeroUpTo15 && (b[15] == 0 || b[15] == 1))
        return true;
    // fc00::/7 unique local, fe80::/10 link-local
    return (b[0] & 0xFE) == 0xFC || (b[0] == 0xFE && (b[1] & 0xC0) == 0x80);
}

QByteArray numericAddress(const sockaddr *address)
{
    // Stays empty for a family other than IPv4 or IPv6, and isInternal then treats it as internal.
    char text[INET6_ADDRSTRLEN] = {};
    if (address->sa_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in *>(address)->sin_addr, text, sizeof text);
    else if (address->sa_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6 *>(address)->sin6_addr, text, sizeof text);
    return QByteArray(text);
}

int portOf(const sockaddr *address)
{
    if (address->sa_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in *>(address)->sin_port);
    if (address->sa_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6 *>(address)->sin6_port);
    // Other families have no port; -1 never equals 80 or 443.
    return -1;
}

int beforeRequest(void *self, char *primaryIp, char *, int primaryPort, int)
{
    // CURL_PREREQFUNC_ABORT makes curl drop the request before it is sent.
    return static_cast<RedirectGuard *>(self)->admitRequest(QByteArray(primaryIp), primaryPort) ? CURL_PREREQFUNC_OK
                                                                                                : CURL_PREREQFUNC_ABORT;
}

// Refuses a connection before it is made; the check before the request covers connections
// that are kept open and used again.
curl_socket_t openSocket(void *self, curlsocktype, curl_sockaddr *target)
{
    const auto *address = reinterpret_cast<const sockaddr *>(&target->addr);
    // CURL_SOCKET_BAD makes curl treat the connection as failed; otherwise a socket is opened with
    // the family, type and protocol curl asked for.
    if (!static_cast<RedirectGuard *>(self)->admitConnection(numericAddress(address), portOf(address)))
        return CURL_SOCKET_BAD;
    return ::socket(target->family, target->socktype, target->protocol);
}

} // namespace

void RedirectGuard::applyTo(CURL *easy, const QByteArray &url)
{
    // The scheme test ignores case; for any other URL no callback is installed and the guard never
    // names an origin.
    if (!url.toLower().startsWith("http://") && !url.toLower().startsWith("https://"))
        return;
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &beforeRequest);
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, this);
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, &openSocket);
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, this);
}

QString RedirectGuard::refusalText() const
{
    return QStringLiteral("Die Weiterleitung an %1 wurde nicht befolgt: Sie führt zu einem anderen Anschluss oder in "
                          "ein lokales Netz.")
        .arg(m_refusedTarget);
}

bool RedirectGuard::isInternal(const QByteArray &address)
{
    unsigned char bytes[16] = {};
    if (inet_pton(AF_INET, address.constData(), bytes) == 1)
        return isInternalV4(bytes);
    if (inet_pton(AF_INET6, address.constData(), bytes) == 1)
        return isInternalV6(bytes);
    // Not a numeric address: nothing known about it, so nothing allowed.
    return true;
}

bool RedirectGuard::allows(
    const QByteArray &originAddress, int originPort, const QByteArray &targetAddress, int targetPort)
{
    if (targetAddress == originAddress && targetPort == originPort)
        return true;
    return (targetPort == 80 || targetPort == 443) && !isInternal(targetAddress);
}

bool RedirectGuard::admitConnection(const QByteArray &address, int port)
{
    // The first request's own connection comes before any origin is known.
    if (m_originPort < 0)
        return true;
    return admit(address, port);
}

bool RedirectGuard::admitRequest(const QByteArray &address, int port)
{
    // The first request's primary address and port become the origin; every later request is
    // compared with it.
    if (m_originPort < 0) {
        m_originAddress = address;
        m_originPort = port;
        return true;
    }
    return admit(address, port);
}

bool RedirectGuard::admit(const QByteArray &address, int port)
{
    if (allows(m_originAddress, m_originPort, address, port))
        return true;
    m_refusedTarget = QString::fromLatin1(address.contains(':') ? '[' + address + ']' : address) + QLatin1Char(':')
        + QString::number(port);
    return false;
}
