/*
 * Decides whether a link from outside may be opened, and turns it into a location for the router.
 * Both entry points reduce an accepted link to its path and query; pushLink adds a page on top or
 * returns to a room already open, while goLink replaces the location. After navigating they call a
 * hook that sets the initial index.
 */
#include "deep_links.h"

#include "redirects.h"
#include "start_redirects.h"
#include "zanth_common/services/navigation/dispatching_observer.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/helpers.h"
#include "zanth_router.h"

#include <QUrl>

namespace zanth {

DeepLinks::DeepLinks(ZanthRouter& router, const DispatchingObserver& workspace, Hooks hooks, QObject* parent)
    : QObject(parent), m_router(router), m_workspace(workspace), m_hooks(std::move(hooks)) {}

// The prefix test uses the encoded path, the same form that locationOf hands to the router.
bool DeepLinks::isAllowedLink(const std::optional<QString>& link) const {
    if (!link || link->trimmed().isEmpty())
        return false;
    const QUrl url(link->trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return false;
    // Only the path is opened, so a foreign host or a "javascript:" link would pass on its path
    // alone: anything with a scheme or a host must be the flavour's own address.
    if ((!url.scheme().isEmpty() || !url.host().isEmpty()) && !isInternalLink(*link))
        return false;
    const QString path = url.path(QUrl::FullyEncoded);
    bool allowed = false;
    for (const QString& prefix : allowedRouterPaths())
        allowed = allowed || path.startsWith(prefix);
    return allowed;
}

bool DeepLinks::isInternalLink(const QString& link) const {
    const QUrl own(m_hooks.webAddress ? m_hooks.webAddress().trimmed() : QString());
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    // Without the hook, or with an address that has no host, no link counts as the program's own,
    // so links with a scheme or host are refused.
    if (!own.isValid() || own.host().isEmpty() || !url.isValid())
        return false;
    // Makes an implied port equal to a written one: an https link without a port matches an own
    // address with port 443.
    const auto defaultPort = [](const QUrl& u) {
        return u.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 ? 80 : 443;
    };
    return url.scheme().compare(own.scheme(), Qt::CaseInsensitive) == 0 &&
           url.host().compare(own.host(), Qt::CaseInsensitive) == 0 &&
           url.port(defaultPort(url)) == own.port(defaultPort(own));
}

// Compares paths alone, so "/a?x=1" equals "/a?x=2". An invalid link counts as an empty path.
bool DeepLinks::linksEquals(const QString& a, const QString& b) {
    const QUrl first(a, QUrl::TolerantMode);
    const QUrl second(b, QUrl::TolerantMode);
    const QString pathA = first.isValid() ? first.path() : QString();
    const QString pathB = second.isValid() ? second.path() : QString();
    return pathA == pathB;
}

bool DeepLinks::equalsToCurrentLocation(const QString& link) const {
    return linksEquals(link, m_router.uri().toString());
}

// Drops scheme, host and fragment: "/a?b=1#c" becomes "/a?b=1".
QString DeepLinks::locationOf(const QString& link) {
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    QString location = url.path(QUrl::FullyEncoded);
    if (location.isEmpty())
        location = QStringLiteral("/");
    if (url.hasQuery())
        location += QLatin1Char('?') + url.query(QUrl::FullyEncoded);
    return location;
}

void DeepLinks::pushLink(const QString& link) {
    if (!isAllowedLink(link))
        return;
    const QString location = locationOf(link);
    QString path;
    QString query;
    splitLocation(location, &path, &query);
    // An empty room id leaves just the fixed part of the room route, which serves as the prefix.
    const QString roomPrefix =
        m_router.namedLocation(QStringLiteral("room_page"), {{QStringLiteral("roomId"), QString()}});
    if (path.startsWith(roomPrefix)) {
        // Percent encoding comes off first, as it wraps the encoded room id.
        const QString segment =
            QUrl::fromPercentEncoding(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1).toUtf8());
        const QString roomId = helpers::roomIdDecode(segment);
        if (m_workspace.containsRoomWithId(roomId)) {
            // The room is already in the workspace, so the pages above it are popped instead of
            // opening it twice. The initial index hook is not called on this path.
            nav::popUntilRoute(m_router, NavigatorKind::workspace, QStringLiteral("room_page"),
                               QVariantMap{{QStringLiteral("roomId"), roomId}});
            return;
        }
    }
    // A link to the current path pushes nothing, yet the hook below still runs.
    if (!equalsToCurrentLocation(location)) {
        // The push is called here; the spawned coroutine takes over its task and awaits it.
        auto pushing = m_router.push(location);
        spawn(
            this,
            [pushing = std::move(pushing)]() mutable -> QCoro::Task<void> { co_await std::move(pushing); },
            "DeepLinks::pushLink");
    }
    if (m_hooks.setInitialIndex)
        m_hooks.setInitialIndex();
}

void DeepLinks::goLink(const QString& link) {
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    const QString path = url.isValid() ? url.path() : QString();
    // A valid link with no path or just "/" means home, whose route name depends on the version,
    // so it is handled before the prefix check.
    if (url.isValid() && !link.trimmed().isEmpty() && (path.isEmpty() || path == QLatin1String("/"))) {
        m_router.goNamed(getHomeNameByVersion());
    } else if (isAllowedLink(link)) {
        m_router.go(locationOf(link));
    } else {
        // A refused link changes nothing, the initial index included.
        return;
    }
    if (m_hooks.setInitialIndex)
        m_hooks.setInitialIndex();
}

} // namespace zanth
