#include "logs_pages_routes.h"

#include "pages/auth/backend_settings_pages.h"
#include "zanth_common/pages/logs/log_detail_page.h"
#include "zanth_common/pages/logs/logs_page.h"
#include "zanth_common/pages/logs/pretty_json_page.h"
#include "zanth_common/pages/no_connection/no_connection.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/route_extras.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/logout/logout.h"
#include "zanth_common/services/navigation/global_dispatching_observer.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/deployment.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/dynamic_configs_state.h"
#include "zanth_common/stores/logs_state.h"
#include "zanth_common/stores/network/network_connection_state.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/utils/async/spawn.h"

#include <QApplication>
#include <QPointer>

namespace zanth {

namespace {

constexpr char32_t kInfoGlyph = 59754;

void pushRoute(ZanthRouter& router, const QString& name, const QVariant& extra = {}) {
    ZanthRouter* target = &router;
    spawn(
        target,
        [target, name, extra]() -> QCoro::Task<void> {
            auto pushing = target->pushNamed(name, {}, {}, extra);
            co_await std::move(pushing);
        },
        "logs pages: push");
}

LogsPagesContext logsPagesContext(ServiceRegistry& registry) {
    ZanthRouter& router = registry.get<ZanthRouter>();
    LogsPagesContext context;
    context.kit = &registry.get<KitContext>();
    context.logs = &registry.get<LogsState>();
    // The window registers its modal routines when it shows the router.
    context.showSnackBar = [&registry](const QString& text) {
        if (auto* modals = registry.find<ZanthModals>()) {
            ZanthModals::SnackBarOptions options;
            options.iconData = kInfoGlyph;
            modals->showZanthSnackBar(text, options);
        }
    };
    context.close = [&router] { router.pop(); };
    const GlobalDispatchingObserver* observer = &registry.get<GlobalDispatchingObserver>();
    context.isOnlyRootPage = [observer] { return observer->entries().size() <= 1; };
    context.goToLogin = [&router] { router.goNamed(QStringLiteral("login_page")); };
    context.openDetail = [&router](const RequestResponseLog& entry) {
        pushRoute(router, QStringLiteral("log_detail_page"), QVariant::fromValue(entry));
    };
    context.openJson = [&router](const PrettyJsonPageInit& init) {
        pushRoute(router, QStringLiteral("pretty_json_page"), QVariant::fromValue(init));
    };
    context.pushToken = [&registry] { return registry.get<Settings>().pushToken(); };
    return context;
}

// The play area: the window's size when the page opens.
QSizeF gameAreaSize() {
    const QWidget* window = QApplication::activeWindow();
    if (!window) {
        const auto tops = QApplication::topLevelWidgets();
        for (const QWidget* top : tops) {
            if (top->isVisible()) {
                window = top;
                break;
            }
        }
    }
    return window ? QSizeF(window->size()) : QSizeF(0, 0);
}

} // namespace

std::unique_ptr<BackendSettingsState> makeBackendSettingsState(ServiceRegistry& registry) {
    Settings& settings = registry.get<Settings>();
    DynamicConfigsState* configs = &registry.get<DynamicConfigsState>();
    LogsState* logs = &registry.get<LogsState>();
    BackendSettingsState::Hooks hooks;
    hooks.loadDynamicConfigs = [configs] {
        spawn(configs, configs->loadDynamicConfigs(), "back-end settings: configuration");
    };
    // No token, user, PIN or messenger cache of one stand reaches another.
    hooks.clearSession = [logs, &settings, &registry] {
        settings.clearUserData(true);
        logs->clear();
        if (const auto* steps = registry.find<LogoutSteps>()) {
            if (steps->clearMessengerCache)
                steps->clearMessengerCache();
            if (steps->clearUserFiles)
                steps->clearUserFiles();
        }
    };
    return std::make_unique<BackendSettingsState>(
        settings, Deployment::current().value({"backendSettingsPassword"}), std::move(hooks));
}

bool isLogsPageAllowed(ServiceRegistry& registry) {
    const Settings& settings = registry.get<Settings>();
    const bool locked =
        !settings.pinCode().isEmpty() && settings.user().has_value() && !settings.isUnlocked();
    return !locked;
}

HiddenLogsButton* attachHiddenLogsButton(ServiceRegistry& registry, QWidget* page) {
    HiddenLogsButton::Hooks hooks;
    hooks.isAllowed = [&registry] { return isLogsPageAllowed(registry); };
    ZanthRouter* router = &registry.get<ZanthRouter>();
    hooks.open = [router] { pushRoute(*router, QStringLiteral("logs_page")); };
    return new HiddenLogsButton(page, std::move(hooks));
}

void installLogsPages(RouteTable& routes, ServiceRegistry& registry) {
    // The log shows what was sent in the session: only once the session is unlocked.
    RouteDef& logsRoute = routes.at(routes.indexOf(QStringLiteral("logs_page")));
    logsRoute.redirect = [&registry, table = &routes](const RouterState&) -> std::optional<QString> {
        if (isLogsPageAllowed(registry))
            return std::nullopt;
        return table->namedLocation(QStringLiteral("auth_page"));
    };
    routes.setBuilder(QStringLiteral("logs_page"), [&registry](const RouterState&) -> QWidget* {
        return new LogsPage(logsPagesContext(registry));
    });
    routes.setBuilder(QStringLiteral("log_detail_page"), [&registry](const RouterState& state) -> QWidget* {
        return new LogDetailPage(logsPagesContext(registry), state.extra.value<RequestResponseLog>());
    });
    routes.setBuilder(QStringLiteral("pretty_json_page"), [&registry](const RouterState& state) -> QWidget* {
        return new PrettyJsonPage(logsPagesContext(registry), state.extra.value<PrettyJsonPageInit>());
    });

    routes.setBuilder(QStringLiteral("no_connect"), [&registry](const RouterState& state) -> QWidget* {
        const auto failure = state.extra.value<WithCallbackException>();
        // The route carries the failure's common part: its title tells a lost connection.
        const bool noInternet = failure.title == NoInternetConnectionException::make(nullptr, {}).title;
        Settings& settings = registry.get<Settings>();
        GameState::Hooks hooks;
        hooks.loadHighScore = [&settings] { return settings.highScoreGame(); };
        hooks.saveHighScore = [&settings](int score) { settings.setHighScoreGame(score); };
        auto game = GamePage::makeState(gameAreaSize(), std::move(hooks));
        auto* page = new NoConnection(registry.get<KitContext>(), failure, noInternet,
                                      &registry.get<NetworkConnectionState>(), std::move(game));
        // Back to where the user was; a page with nothing under it opens the home page.
        QPointer<ZanthRouter> router(&registry.get<ZanthRouter>());
        page->setOnLeave([router] {
            if (!router)
                return;
            if (router->canPop())
                router->pop();
            else
                router->goNamed(QStringLiteral("home_page"));
        });
        return page;
    });

    routes.setBuilder(QStringLiteral("backend_auth_page"), [&registry](const RouterState&) -> QWidget* {
        ZanthRouter* router = &registry.get<ZanthRouter>();
        BackendAuthPage::Hooks hooks;
        hooks.close = [router] { router->pop(); };
        hooks.openSettings = [router] {
            nav::goNamedNext(*router, QStringLiteral("backend_settings_page"), QVariant(true));
        };
        LogsState* logs = &registry.get<LogsState>();
        hooks.hideLogs = [logs] { logs->hideLogs(); };
        return new BackendAuthPage(registry.get<KitContext>(), makeBackendSettingsState(registry), hooks);
    });
    routes.setBuilder(QStringLiteral("backend_settings_page"), [&registry](const RouterState&) -> QWidget* {
        ZanthRouter* router = &registry.get<ZanthRouter>();
        BackendSettingsPage::Hooks hooks;
        // The chooser replaced the gate: without a page below, closing it is the sign-in page.
        hooks.close = [router] {
            if (router->canPop())
                router->pop();
            else
                router->goNamed(QStringLiteral("login_page"));
        };
        hooks.openLogs = [router] { pushRoute(*router, QStringLiteral("logs_page")); };
        return new BackendSettingsPage(registry.get<KitContext>(), makeBackendSettingsState(registry),
                                       registry.get<LogsState>(), hooks);
    });
}

void addLogsLogoutStep(LogoutSteps& steps, ServiceRegistry& registry) {
    // No request of one session stays readable in the next.
    steps.requestSignIn = [previous = steps.requestSignIn, &registry] {
        registry.get<LogsState>().clear();
        if (previous)
            previous();
    };
}

} // namespace zanth
