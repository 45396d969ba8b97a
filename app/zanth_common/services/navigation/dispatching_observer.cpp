/*
 * Mirrors the navigation stack as a list of shared route objects, bottom first, and answers
 * questions about it by name, arguments or room. Changes to the list emit routesChanged; a call
 * that finds nothing to change emits nothing. The last two routes are also kept as a pair for
 * animation, refreshed at other moments than the list itself. The overloads that take a name, or
 * nothing, build or pick a route and pass it to the pointer overloads.
 */
#include "dispatching_observer.h"

namespace zanth {

// QVariantMap is sorted by key, so equal arguments give equal text whatever the order of
// insertion, for example "{roomId: 5}". Values go through toString, so the number 5 and the string
// "5" look the same, and a nested map becomes empty text.
QString argumentsText(const QVariantMap& arguments) {
    QStringList entries;
    for (auto it = arguments.cbegin(); it != arguments.cend(); ++it)
        entries << it.key() + QStringLiteral(": ") + it.value().toString();
    return QLatin1Char('{') + entries.join(QStringLiteral(", ")) + QLatin1Char('}');
}

namespace {

QVariantMap roomArguments(const QString& roomId) {
    return {{QStringLiteral("roomId"), roomId}};
}

} // namespace

void DispatchingObserver::didPush(const ObservedRoutePtr& route, const ObservedRoutePtr& previous) {
    if (!route)
        return;
    // Routes are found by pointer, not by name, so two pages of the same name stay apart. With A,
    // B listed, pushing C over A gives A, C, B; an unknown or null previous puts C at the end.
    const qsizetype at = previous ? m_routes.indexOf(previous) : -1;
    if (at >= 0)
        m_routes.insert(at + 1, route);
    else
        m_routes.append(route);
    updateAnimatedRoutes();
    Q_EMIT routesChanged();
}

void DispatchingObserver::didPop(const ObservedRoutePtr& route, const ObservedRoutePtr& previous) {
    Q_UNUSED(previous);
    removeRoute(route);
}

void DispatchingObserver::didRemove(const ObservedRoutePtr& route, const ObservedRoutePtr& previous) {
    Q_UNUSED(previous);
    removeRoute(route);
}

// The pair is refreshed while the route is still listed: the menu's bar animation needs the page
// being popped and the one it uncovers.
void DispatchingObserver::removeRoute(const ObservedRoutePtr& route) {
    const qsizetype at = m_routes.indexOf(route);
    if (at < 0)
        return;
    // With A, B listed, popping B leaves the pair at B and A although the list is now just A.
    // Refreshed after removeAt, the pair would have lost B.
    updateAnimatedRoutes();
    m_routes.removeAt(at);
    Q_EMIT routesChanged();
}

// Swaps in place at any depth, so the routes above keep their positions. An unlisted old route or
// a null new one changes nothing.
void DispatchingObserver::didReplace(const ObservedRoutePtr& newRoute, const ObservedRoutePtr& oldRoute) {
    const qsizetype at = m_routes.indexOf(oldRoute);
    if (at < 0 || !newRoute)
        return;
    m_routes[at] = newRoute;
    updateAnimatedRoutes();
    Q_EMIT routesChanged();
}

QStringList DispatchingObserver::routes() const {
    QStringList names;
    for (const auto& route : m_routes)
        names << route->name;
    return names;
}

std::optional<QString> DispatchingObserver::lastRouteName() const {
    if (m_routes.isEmpty())
        return std::nullopt;
    return m_routes.constLast()->name;
}

bool DispatchingObserver::isLastPage(const QString& name, const QVariantMap& arguments) const {
    if (m_routes.isEmpty())
        return false;
    const auto& top = m_routes.constLast();
    // Arguments are compared as text, with the limits of argumentsText.
    return top->name == name && argumentsText(top->arguments) == argumentsText(arguments);
}

bool DispatchingObserver::isLastRoomPage(const QString& roomId) const {
    return isLastPage(QStringLiteral("room_page"), roomArguments(roomId));
}

bool DispatchingObserver::containsRouteByName(const QString& name) const {
    for (const auto& route : m_routes)
        if (route->name == name)
            return true;
    return false;
}

// The arguments must match as a whole: a route that carries roomId and one more entry does not
// count as that room.
bool DispatchingObserver::containsNamedRoom(const QString& name, const QString& roomId) const {
    const QString wanted = argumentsText(roomArguments(roomId));
    for (const auto& route : m_routes)
        if (route->name == name && !route->arguments.isEmpty() && argumentsText(route->arguments) == wanted)
            return true;
    return false;
}

bool DispatchingObserver::containsRoomWithId(const QString& roomId) const {
    return containsNamedRoom(QStringLiteral("room_page"), roomId);
}

bool DispatchingObserver::containsRoomDetailsWithId(const QString& roomId) const {
    return containsNamedRoom(QStringLiteral("room_details_page"), roomId);
}

// With a single route the second of the pair is null; with none, both are.
void DispatchingObserver::updateAnimatedRoutes() {
    m_lastAnimated = m_routes.isEmpty() ? nullptr : m_routes.constLast();
    m_preLastAnimated = m_routes.size() >= 2 ? m_routes.at(m_routes.size() - 2) : nullptr;
}

// The animated pair is left as it was.
void DispatchingObserver::clear() {
    if (m_routes.isEmpty())
        return;
    m_routes.clear();
    Q_EMIT routesChanged();
}

// With a handler set, the list is not touched here; the handler takes over the pop.
void DispatchingObserver::pop() {
    if (m_pop)
        m_pop();
    else
        didPop();
}

void DispatchingObserver::didPush(const QString& name) {
    auto route = std::make_shared<ObservedRoute>();
    route->name = name;
    didPush(route, lastRoute());
}

void DispatchingObserver::didPop() {
    if (!m_routes.isEmpty())
        didPop(m_routes.constLast(), nullptr);
}

// The pointer overload ignores an old route it cannot find, so on an empty list the replacement
// becomes a push.
void DispatchingObserver::didReplace(const QString& name) {
    auto route = std::make_shared<ObservedRoute>();
    route->name = name;
    if (m_routes.isEmpty())
        didPush(route, nullptr);
    else
        didReplace(route, m_routes.constLast());
}

} // namespace zanth
