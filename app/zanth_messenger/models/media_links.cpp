/*
 * Turns mxc URIs into addresses of the homeserver's media endpoints and hands a URI of another
 * scheme back unchanged. Both link builders test the scheme first, then have parseMxcLink split
 * the URI, and only the parts it returns reach the request path through mediaPath. The homeserver
 * address is read from messengerRoot() on each call, so no link state is kept here.
 */
#include "media_links.h"

#include "messenger_root.h"

#include <QUrlQuery>

#include <cmath>

namespace zanth::messenger {

namespace {

bool isMxc(const QUrl& uri) {
    return uri.scheme() == QLatin1String("mxc");
}

// Spelled out as ASCII ranges because QChar's own letter test also accepts letters of other
// scripts.
bool isAsciiLetterOrDigit(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

bool isMediaId(QStringView id) {
    if (id.isEmpty() || id.size() > 255)
        return false;
    for (const QChar c : id) {
        if (!isAsciiLetterOrDigit(c) && c != u'_' && c != u'-')
            return false;
    }
    return true;
}

// A DNS name of letters, digits, "-" and ".", or an IPv4 address (which reads as one).
bool isDnsName(QStringView host) {
    if (host.isEmpty() || host.size() > 255)
        return false;
    for (const QChar c : host) {
        if (!isAsciiLetterOrDigit(c) && c != u'-' && c != u'.')
            return false;
    }
    return true;
}

// The server name as one path segment: a port's ":" and an IPv6 literal's brackets encoded.
QString mediaPath(const MxcLink& link) {
    // With the port, "[::1]:8448" becomes "%5B%3A%3A1%5D%3A8448". The media id goes in as it is,
    // since isMediaId admits only characters that need no encoding.
    return QString::fromLatin1(QUrl::toPercentEncoding(link.serverName)) + QLatin1Char('/') + link.mediaId;
}

} // namespace

std::optional<MxcLink> parseMxcLink(const QUrl& uri) {
    if (!isMxc(uri) || !uri.isValid() || !uri.userInfo().isEmpty() || uri.hasQuery() || uri.hasFragment())
        return std::nullopt;
    // Read as sent: a decoded path would hide "%2F.." and the like.
    const QString path = uri.path(QUrl::FullyEncoded);
    // "/abc" leaves "abc", while "/" leaves an empty id and "/a/b" or "/a%2Fb" keeps a character
    // that isMediaId refuses.
    if (!path.startsWith(QLatin1Char('/')) || !isMediaId(QStringView(path).mid(1)))
        return std::nullopt;
    const QString host = uri.host(QUrl::FullyEncoded);
    QString serverName;
    if (host.contains(QLatin1Char(':'))) {
        // QUrl gives an IPv6 literal, which it has checked, without its brackets.
        for (const QChar c : host) {
            if (!isAsciiLetterOrDigit(c) && c != u':' && c != u'.')
                return std::nullopt;
        }
        serverName = QLatin1Char('[') + host + QLatin1Char(']');
    } else if (isDnsName(host)) {
        serverName = host;
    } else {
        return std::nullopt;
    }
    // QUrl reports -1 when the link names no port; an explicit port 0 is refused.
    if (uri.port() != -1) {
        if (uri.port() < 1 || uri.port() > 65535)
            return std::nullopt;
        serverName += QLatin1Char(':') + QString::number(uri.port());
    }
    return MxcLink{serverName, path.mid(1)};
}

QUrl getDownloadLink(const QUrl& uri) {
    if (!isMxc(uri))
        return uri;
    const std::optional<MxcLink> link = parseMxcLink(uri);
    if (!link)
        return {};
    return messengerRoot().baseMatrixUri().resolved(
        QUrl(QStringLiteral("_matrix/media/r0/download/") + mediaPath(*link)));
}

QUrl getThumbnail(const QUrl& uri, double width, double height, ThumbnailMethod method) {
    if (!isMxc(uri))
        return uri;
    const std::optional<MxcLink> link = parseMxcLink(uri);
    if (!link)
        return {};
    const QUrl base = messengerRoot().baseMatrixUri();
    QUrl out;
    out.setScheme(base.scheme());
    out.setHost(base.host());
    out.setPort(base.port());
    // setPath decodes nothing by default and would turn the "%3A" from mediaPath into "%253A";
    // TolerantMode keeps the existing escapes.
    out.setPath(QStringLiteral("/_matrix/media/r0/thumbnail/") + mediaPath(*link), QUrl::TolerantMode);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("width"), QString::number(std::llround(width)));
    query.addQueryItem(QStringLiteral("height"), QString::number(std::llround(height)));
    query.addQueryItem(QStringLiteral("method"),
                       method == ThumbnailMethod::scale ? QStringLiteral("scale") : QStringLiteral("crop"));
    query.addQueryItem(QStringLiteral("animated"), QStringLiteral("false"));
    out.setQuery(query);
    return out;
}

} // namespace zanth::messenger
