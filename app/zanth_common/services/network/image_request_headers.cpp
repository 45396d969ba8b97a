/*
 * Puts the session's token in first and the caller's headers over it; a single origin check
 * decides both whether the token is added and whether a caller's own "authorization" survives.
 */
#include "image_request_headers.h"

#include "api_client.h"
#include "api_environment.h"

namespace zanth {

HeaderList networkImageHeaders(const Settings& settings, const QString& url,
                               const QMap<QString, QString>& extraHeaders) {
    const QString backend = api_environment::backendUrl(settings);
    // With no back end configured nothing counts as own origin, so no "authorization" goes out at
    // all.
    const bool ownOrigin = !backend.isEmpty() && isSameOrigin(url, backend);
    const QString authorization = QStringLiteral("authorization");
    HeaderList list;
    if (ownOrigin)
        headers::set(list, authorization, QStringLiteral("Bearer ") + api_environment::accessToken(settings));
    for (auto it = extraHeaders.cbegin(); it != extraHeaders.cend(); ++it) {
        if (!ownOrigin && it.key().compare(authorization, Qt::CaseInsensitive) == 0)
            continue;
        headers::set(list, it.key(), it.value());
    }
    return list;
}

} // namespace zanth
