#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace zanth {

// One page of a navigator as its observers see it. The navigator owns the page; the entry is
// shared so that the observer can compare by identity after the page is gone.
struct ObservedRoute {
    QString name;
    QVariantMap arguments;
    QString key;
    // The page type of the app's ordinary pages; popups and story pages are not.
    bool isMaterialPage = true;
    bool showMainMenu = false;
    bool noTransition = false;
};
using ObservedRoutePtr = std::shared_ptr<const ObservedRoute>;

// The text form route arguments are compared by: "{roomId: !a--b}".
QString argumentsText(const QVariantMap& arguments);

// A copy of one navigator's page stack, bottom first, that anything may ask which pages are
// open without reaching the navigator.
class DispatchingObserver : public QObject {
    Q_OBJECT
public:
    using Pop = std::function<void()>;

    explicit DispatchingObserver(QObject* parent = nullptr) : QObject(parent) {}

    // The navigator's notifications.
    void didPush(const ObservedRoutePtr& route, const ObservedRoutePtr& previous);
    void didPop(const ObservedRoutePtr& route, const ObservedRoutePtr& previous);
    void didRemove(const ObservedRoutePtr& route, const ObservedRoutePtr& previous);
    void didReplace(const ObservedRoutePtr& newRoute, const ObservedRoutePtr& oldRoute);

    const QList<ObservedRoutePtr>& entries() const { return m_routes; }
    // The names, bottom first.
    QStringList routes() const;
    ObservedRoutePtr lastRoute() const { return m_routes.isEmpty() ? nullptr : m_routes.constLast(); }
    std::optional<QString> lastRouteName() const;
    ObservedRoutePtr lastAnimatedRoute() const { return m_lastAnimated; }
    ObservedRoutePtr preLastAnimatedRoute() const { return m_preLastAnimated; }

    bool isLastPage(const QString& name, const QVariantMap& arguments) const;
    bool isLastRoomPage(const QString& roomId) const;
    bool containsRouteByName(const QString& name) const;
    bool containsRoomWithId(const QString& roomId) const;
    bool containsRoomDetailsWithId(const QString& roomId) const;
    void updateAnimatedRoutes();
    // Empties the stack; the animated pair stays as it was.
    void clear();

    // The observed navigator's pop; without a navigator the stack is only updated.
    void setNavigatorPop(Pop pop) { m_pop = std::move(pop); }
    void pop();

    // Shortcuts for stores and tests that only know names.
    void didPush(const QString& name);
    void didPop();
    void didReplace(const QString& name);

Q_SIGNALS:
    void routesChanged();

private:
    bool containsNamedRoom(const QString& name, const QString& roomId) const;
    void removeRoute(const ObservedRoutePtr& route);

    QList<ObservedRoutePtr> m_routes;
    ObservedRoutePtr m_lastAnimated;
    ObservedRoutePtr m_preLastAnimated;
    Pop m_pop;
};

} // namespace zanth
