#pragma once

#include "router_state.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <stdexcept>

class QWidget;

namespace zanth {

enum class NavigatorKind { root, workspace };
// none: a route that only redirects; sliding: the story viewer's page.
enum class PageType { none, material, popup, sliding };

struct PageFlags {
    bool maintainState = true;
    bool fullscreenDialog = false;
    bool noTransition = false;
    bool showMainMenu = false;
    bool withBackHandler = true;
};

// A location to go to instead, or none to stay.
using Redirect = std::function<std::optional<QString>(const RouterState& state)>;
// The screen of a page; the page wrapper is the router's.
using PageBuilder = std::function<QWidget*(const RouterState& state)>;
// Work a route does each time its page is built, whoever sets the screen and whether it has one yet.
using PagePreparation = std::function<void(const RouterState& state)>;

// One route as data. Paths are absolute for the routes directly under the router or the shell,
// relative below; segments beginning with ":" are parameters.
struct RouteDef {
    QString name;
    QString path;
    // The parent's index in the table; -1 for the routes directly under the router.
    int parent = -1;
    bool isShell = false;
    // Shown on the root navigator although it lives under the shell.
    bool rootNavigator = false;
    PageType page = PageType::material;
    PageFlags flags;
    // The key handed to the page-key decoration instead of the location's ("favorites-page").
    QString fixedPageKey;
    // The page keeps the location's key undecorated.
    bool rawPageKey = false;
    Redirect redirect;
    // None: a placeholder naming the route.
    PageBuilder builder;
    // Runs before the builder, and before the placeholder too.
    PagePreparation prepare;

    // Filled by the table.
    QString fullPath;
    QStringList segments;
    QList<int> children;
    NavigatorKind navigator = NavigatorKind::root;
};

class UnknownRouteError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The route tree kept as a table: declaration order is matching order.
class RouteTable {
public:
    struct Match {
        // Outermost first; the shell, when matched, comes first.
        QList<int> routes;
        // Per route, its part of the location (encoded).
        QStringList matchedLocations;
        // Decoded, segment by segment.
        QMap<QString, QString> pathParameters;
    };

    int add(RouteDef def);
    int size() const { return static_cast<int>(m_routes.size()); }
    const RouteDef& at(int index) const { return m_routes.at(index); }
    RouteDef& at(int index) { return m_routes[index]; }
    // -1 for an unknown name.
    int indexOf(const QString& name) const { return m_byName.value(name, -1); }
    QStringList names() const;
    // Sets the screen of a named route; throws UnknownRouteError for an unknown name.
    void setBuilder(const QString& name, PageBuilder builder);
    // Sets what the named route does before its page is built; throws UnknownRouteError likewise.
    void setPreparation(const QString& name, PagePreparation prepare);

    std::optional<Match> match(const QString& encodedPath) const;
    // The location of a named route; throws UnknownRouteError for an unknown name and
    // std::invalid_argument for a missing path parameter.
    QString namedLocation(const QString& name, const QMap<QString, QString>& pathParameters = {},
                          const QMap<QString, QString>& queryParameters = {}) const;

private:
    bool matchFrom(const QList<int>& candidates, const QStringList& segments, int position,
                   Match& match) const;
    bool matchRoute(int index, const QStringList& segments, int position, Match& match) const;

    QList<RouteDef> m_routes;
    QList<int> m_top;
    QMap<QString, int> m_byName;
};

} // namespace zanth
