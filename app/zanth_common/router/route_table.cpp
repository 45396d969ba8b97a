/*
 * Turns route declarations into a tree held in one flat list and answers two questions from it:
 * which routes a path runs through, and which location a name stands for. A parent has to be added
 * before its children, because add derives a child's full path and navigator from it. Matching
 * goes depth first in declaration order and takes the first branch that uses up the entire path.
 * Routes refer to each other by index, which stays valid while the list grows.
 */
#include "route_table.h"

namespace zanth {

int RouteTable::add(RouteDef def) {
    const int index = size();
    QString own = def.path;
    def.segments = own.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (def.parent >= 0) {
        // Valid only until the append at the end of this method, which may move the routes in
        // memory.
        RouteDef& parent = m_routes[def.parent];
        parent.children << index;
        const QString base = parent.isShell ? QString() : parent.fullPath;
        def.fullPath = def.isShell ? base
                       : own.startsWith(QLatin1Char('/'))
                           ? own
                           : (base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/')) + own;
        // A child lives on its parent's navigator; the shell's children on the workspace's.
        const NavigatorKind inherited = parent.isShell ? NavigatorKind::workspace : parent.navigator;
        // Reads the parent's resolved navigator, so whatever lies below a rootNavigator route
        // lands on the root navigator too.
        def.navigator = def.rootNavigator ? NavigatorKind::root : inherited;
    } else {
        m_top << index;
        def.fullPath = def.isShell ? QString() : own;
        def.navigator = NavigatorKind::root;
    }
    if (!def.name.isEmpty()) {
        if (m_byName.contains(def.name))
            throw std::invalid_argument("route declared twice: " + def.name.toStdString());
        m_byName.insert(def.name, index);
    }
    m_routes << std::move(def);
    return index;
}

QStringList RouteTable::names() const {
    QStringList names;
    for (const RouteDef& route : m_routes)
        if (!route.name.isEmpty())
            names << route.name;
    return names;
}

void RouteTable::setBuilder(const QString& name, PageBuilder builder) {
    const int index = indexOf(name);
    if (index < 0)
        throw UnknownRouteError("no route named " + name.toStdString());
    m_routes[index].builder = std::move(builder);
}

void RouteTable::setPreparation(const QString& name, PagePreparation prepare) {
    const int index = indexOf(name);
    if (index < 0)
        throw UnknownRouteError("no route named " + name.toStdString());
    m_routes[index].prepare = std::move(prepare);
}

std::optional<RouteTable::Match> RouteTable::match(const QString& encodedPath) const {
    // Split before decoding, so an encoded slash stays inside its segment: "a%2Fb" reaches a
    // parameter as "a/b".
    const QStringList segments = encodedPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    Match found;
    if (!matchFrom(m_top, segments, 0, found))
        return std::nullopt;
    return found;
}

bool RouteTable::matchFrom(const QList<int>& candidates, const QStringList& segments, int position,
                           Match& match) const {
    for (const int index : candidates)
        if (matchRoute(index, segments, position, match))
            return true;
    return false;
}

// Adds this route and its descendants to match, or leaves match as it was. For
// "/services/discounts/tag/x" the route ":id" first takes "tag" as its id, has no child for "x"
// and is undone; then "tag/:tag" matches without a stray id.
bool RouteTable::matchRoute(int index, const QStringList& segments, int position, Match& match) const {
    const RouteDef& route = m_routes.at(index);
    const Match before = match;
    if (route.isShell) {
        match.routes << index;
        // Keeps matchedLocations parallel to routes, although the shell uses up no segment.
        match.matchedLocations << QString();
        if (matchFrom(route.children, segments, position, match))
            return true;
        match = before;
        return false;
    }
    const int end = position + static_cast<int>(route.segments.size());
    if (end > segments.size())
        return false;
    for (int i = 0; i < route.segments.size(); ++i) {
        const QString& pattern = route.segments.at(i);
        const QString& actual = segments.at(position + i);
        if (pattern.startsWith(QLatin1Char(':')))
            match.pathParameters.insert(pattern.mid(1), QUrl::fromPercentEncoding(actual.toUtf8()));
        else if (pattern != actual) {
            match = before;
            return false;
        }
    }
    match.routes << index;
    match.matchedLocations << QLatin1Char('/') + segments.mid(0, end).join(QLatin1Char('/'));
    if (end == segments.size())
        return true;
    if (matchFrom(route.children, segments, end, match))
        return true;
    match = before;
    return false;
}

QString RouteTable::namedLocation(const QString& name, const QMap<QString, QString>& pathParameters,
                                  const QMap<QString, QString>& queryParameters) const {
    const int index = indexOf(name);
    if (index < 0)
        throw UnknownRouteError("no route named " + name.toStdString());
    // The full path includes the ancestors' parameters, so they must be passed too:
    // "room_details_page" needs roomId. Parameters the path doesn't mention are ignored.
    const QStringList segments = m_routes.at(index).fullPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QStringList filled;
    for (const QString& segment : segments) {
        if (!segment.startsWith(QLatin1Char(':'))) {
            filled << segment;
            continue;
        }
        const QString key = segment.mid(1);
        if (!pathParameters.contains(key))
            throw std::invalid_argument("missing path parameter " + key.toStdString() + " of " +
                                        name.toStdString());
        filled << encodeComponent(pathParameters.value(key));
    }
    return QLatin1Char('/') + filled.join(QLatin1Char('/')) + encodeQuery(queryParameters);
}

} // namespace zanth
