#include "media_links.h"

#include "messenger_root.h"

#include <QUrlQuery>

#include <cmath>

namespace zanth::messenger {

namespace {

bool isMxc(const QUrl& uri) {
    return uri.scheme() == QLatin1String("mxc");
}

QString mediaPath(const QUrl& uri) {
    return uri.host() + uri.path();
}

} // namespace

QUrl getDownloadLink(const QUrl& uri) {
    if (!isMxc(uri))
        return uri;
    return messengerRoot().baseMatrixUri().resolved(
        QUrl(QStringLiteral("_matrix/media/r0/download/") + mediaPath(uri)));
}

QUrl getThumbnail(const QUrl& uri, double width, double height, ThumbnailMethod method) {
    if (!isMxc(uri))
        return uri;
    const QUrl base = messengerRoot().baseMatrixUri();
    QUrl out;
    out.setScheme(base.scheme());
    out.setHost(base.host());
    out.setPort(base.port());
    out.setPath(QStringLiteral("/_matrix/media/r0/thumbnail/") + mediaPath(uri));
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
