#include "start_redirects.h"

#include "redirect_state.h"
#include "route_extras.h"
#include "zanth_router.h"

#include <QTimer>

namespace zanth {

const QStringList& allowedRouterPaths() {
    static const QStringList paths = {QStringLiteral("/home"),     QStringLiteral("/home"),
                                      QStringLiteral("/home"),     QStringLiteral("/messenger"),
                                      QStringLiteral("/services"), QStringLiteral("/calendar"),
                                      QStringLiteral("/contacts")};
    return paths;
}

const QStringList& workspaceRoutesNames() {
    static const QStringList names = {QStringLiteral("home_page"),     QStringLiteral("messenger_page"),
                                      QStringLiteral("services_page"), QStringLiteral("contacts_tab_page"),
                                      QStringLiteral("on_boarding"),   QStringLiteral("dazez_calendar")};
    return names;
}

QString getHomeNameByVersion() {
    return QStringLiteral("messenger_page");
}

bool isWorkspace(const ZanthRouter& router) {
    const QString path = router.uri().path();
    for (const QString& prefix : allowedRouterPaths())
        if (path.startsWith(prefix))
            return true;
    return false;
}

QString nextStart(const RouteTable& routes, const QString& routeName, const RouterState& state) {
    bool remember = false;
    for (const QString& prefix : allowedRouterPaths())
        if (state.path.startsWith(prefix) && state.location != prefix)
            remember = true;
    const QString target = routes.namedLocation(routeName);
    return remember ? target + QStringLiteral("?next=") + encodeComponent(state.location) : target;
}

std::optional<QString> nextTransfer(const QString& location, const RouterState& state) {
    QString result = location;
    if (state.hasQueryParameter(QStringLiteral("next")))
        result += QStringLiteral("?next=") + encodeComponent(state.queryParameter(QStringLiteral("next")));
    if (result == state.location)
        return std::nullopt;
    return result;
}

std::optional<QString> nextTransferName(const RouteTable& routes, const QString& routeName,
                                        const RouterState& state) {
    return nextTransfer(routes.namedLocation(routeName), state);
}

std::optional<QString> redirectForWorkspace(const RouteTable& routes, const RedirectState& facts,
                                            const RouterState& state) {
    if (!facts.isPinCode() || !facts.isUserData())
        return nextStart(routes, QStringLiteral("login_page"), state);
    if (!facts.isUserAuthorized())
        return nextStart(routes, QStringLiteral("auth_page"), state);
    if (!facts.isWorkspaceInitialized())
        return nextStart(routes, QStringLiteral("splash"), state);
    return std::nullopt;
}

bool isSafeNext(const QString& next) {
    if (!next.startsWith(QLatin1Char('/')) || next.startsWith(QStringLiteral("//")) ||
        next.contains(QLatin1Char('\\')))
        return false;
    QString path;
    QString query;
    splitLocation(next, &path, &query);
    // A scheme or host can only come before the first "/", and the text starts with one; what
    // decodes to one is refused as well.
    const QString decoded = QUrl::fromPercentEncoding(path.toUtf8());
    if (decoded.startsWith(QStringLiteral("//")))
        return false;
    for (const QString& segment : decoded.split(QLatin1Char('/')))
        if (segment == QLatin1String(".."))
            return false;
    // Whole segments: "/messengerX" is another route than "/messenger".
    for (const QString& prefix : allowedRouterPaths())
        if (path == prefix || (path.startsWith(prefix) && path.at(prefix.size()) == QLatin1Char('/')))
            return true;
    return false;
}

namespace {

bool isExactlyTrue(const QVariant& extra) {
    return extra.typeId() == QMetaType::Bool && extra.toBool();
}

// The extra is of this type itself, not something that converts to it.
template <typename T> bool holds(const QVariant& extra) {
    return extra.metaType() == QMetaType::fromType<T>();
}

QString parentLocation(const RouterState& state) {
    const qsizetype slash = state.matchedLocation.lastIndexOf(QLatin1Char('/'));
    return slash > 0 ? state.matchedLocation.left(slash) : QStringLiteral("/");
}

void setRedirect(RouteTable& routes, const QString& name, Redirect redirect) {
    const int index = routes.indexOf(name);
    if (index < 0)
        throw UnknownRouteError("no route named " + name.toStdString());
    routes.at(index).redirect = std::move(redirect);
}

} // namespace

void attachStartRedirects(RouteTable& routes, const RedirectState& facts) {
    const RouteTable* table = &routes;
    const RedirectState* f = &facts;
    setRedirect(routes, QStringLiteral("root"),
                [](const RouterState&) -> std::optional<QString> { return QStringLiteral("/messenger"); });
    for (const char* name : {"home_page", "messenger_page", "services_page", "contacts_tab_page",
                             "on_boarding", "app_update_story_page"})
        setRedirect(routes, QString::fromLatin1(name),
                    [table, f](const RouterState& state) { return redirectForWorkspace(*table, *f, state); });
    setRedirect(routes, QStringLiteral("splash"), [f](const RouterState& state) -> std::optional<QString> {
        if (f->isPinCode() && f->isUserData())
            return f->isUserAuthorized() ? std::nullopt : std::optional<QString>(QStringLiteral("/auth"));
        return QStringLiteral("/login?next=") + encodeComponent(state.location);
    });
    setRedirect(routes, QStringLiteral("auth_page"), [f](const RouterState& state) -> std::optional<QString> {
        if (f->isPinCode() && f->isUserData())
            return std::nullopt;
        return nextTransfer(QStringLiteral("/login"), state);
    });
    setRedirect(routes, QStringLiteral("login_page"),
                [table, f](const RouterState& state) -> std::optional<QString> {
                    if (f->isUserData() && f->isAccessTokenValid() &&
                        state.path == table->namedLocation(QStringLiteral("login_page")))
                        return nextTransferName(*table, QStringLiteral("sms_check"), state);
                    return std::nullopt;
                });
    setRedirect(routes, QStringLiteral("sms_check"),
                [table, f](const RouterState& state) -> std::optional<QString> {
                    if (f->isAuth2Factor())
                        return std::nullopt;
                    return nextTransferName(*table, QStringLiteral("set_pin_page"), state);
                });
    setRedirect(routes, QStringLiteral("set_pin_page"),
                [table, f](const RouterState& state) -> std::optional<QString> {
                    if (!f->isPinCode())
                        return std::nullopt;
                    return nextTransferName(*table, QStringLiteral("splash"), state);
                });
    setRedirect(routes, QStringLiteral("backend_settings_page"),
                [table](const RouterState& state) -> std::optional<QString> {
                    if (isExactlyTrue(state.extra))
                        return std::nullopt;
                    return nextTransferName(*table, QStringLiteral("backend_auth_page"), state);
                });
    setRedirect(routes, QStringLiteral("set_new_pin"),
                [](const RouterState& state) -> std::optional<QString> {
                    if (isExactlyTrue(state.extra))
                        return std::nullopt;
                    return parentLocation(state) + QStringLiteral("/edit-pin");
                });
    setRedirect(routes, QStringLiteral("log_detail_page"),
                [](const RouterState& state) -> std::optional<QString> {
                    const bool endsHere = state.path == state.matchedLocation;
                    if (endsHere && !holds<RequestResponseLog>(state.extra) &&
                        !holds<PrettyJsonPageInit>(state.extra))
                        return parentLocation(state);
                    return std::nullopt;
                });
    setRedirect(routes, QStringLiteral("pretty_json_page"),
                [](const RouterState& state) -> std::optional<QString> {
                    if (holds<PrettyJsonPageInit>(state.extra))
                        return std::nullopt;
                    return parentLocation(state);
                });
    setRedirect(routes, QStringLiteral("no_connect"),
                [table](const RouterState& state) -> std::optional<QString> {
                    if (holds<WithCallbackException>(state.extra))
                        return std::nullopt;
                    return table->namedLocation(QStringLiteral("home_page"));
                });
}

void nextEnd(ZanthRouter& router, const NextEndHooks& hooks) {
    const QMap<QString, QString> query = parseQuery(router.uri().query(QUrl::FullyEncoded));
    if (query.contains(QStringLiteral("next"))) {
        const QString next = query.value(QStringLiteral("next"));
        if (next == QLatin1String("/splash"))
            router.go(QStringLiteral("/messenger"));
        else if (isSafeNext(next))
            router.go(next);
        else
            router.goNamed(getHomeNameByVersion());
    } else {
        router.goNamed(getHomeNameByVersion());
    }
    if (hooks.setInitialIndex)
        hooks.setInitialIndex();
    if (hooks.afterStartUp)
        QTimer::singleShot(0, &router, hooks.afterStartUp);
}

} // namespace zanth
