/*
 * Registers the routing objects in the service registry, joins them by callbacks and builds the
 * view that shows the router's pages. The order follows what each step looks up: registerRedirects
 * comes before registerRouting, which provides the kit context for installScreenServices and the
 * router for registerWorkspace, registerDeepLinks and registerMainMenu. registerDeepLinks also
 * needs the workspace, and createRouterView needs the router, workspace and main menu. Callbacks
 * that hold the registry by reference look services up when they run, so the registry must outlive
 * them.
 */
#include "routing.h"

#include "app_dialogs.h"
#include "shell/left_column_messenger_wrap.h"
#include "shell/main_menu_tablet.h"
#include "zanth_common/router/deep_links.h"
#include "zanth_common/router/main_router.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/router_view.h"
#include "zanth_common/router/zanth_navigator.h"
#include "zanth_common/services/link_helpers.h"
#include "zanth_common/services/logout/logout.h"
#include "zanth_common/services/navigation/global_dispatching_observer.h"
#include "zanth_common/services/network/api_environment.h"
#include "zanth_common/services/network/image_request_headers.h"
#include "zanth_common/services/network/network_image_loader.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/stores/login_state.h"
#include "zanth_common/stores/main_menu_state.h"
#include "zanth_common/stores/voice_record_state.h"
#include "zanth_common/stores/workspace_state.h"
#include "zanth_common/stores/zanth_overlay_state.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_content_services.h"
#include "zanth_common/ui/kit/zanth_image_services.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/module/messenger_home_routes.h"
#include "zanth_messenger/stores/messenger_state.h"

#include <algorithm>
#include <climits>

namespace zanth {

// Gives true for confirm, false for cancel and nullopt when the dialog ends without an answer. The
// button callbacks keep kit's address, so kit must outlive the open dialog.
QCoro::Task<std::optional<bool>> askToStopRecording(ZanthModals& modals, KitContext& kit) {
    ZanthAlertDialog::Settings dialog;
    dialog.level = AlertLevel::info;
    dialog.format = AlertFormat::doubleButton;
    dialog.hideImage = true;
    dialog.maxWidth = 400;
    dialog.contentPadding = QMargins(24, 4, 24, 20);
    dialog.title = RecordingConfirmationTexts::title();
    dialog.description = RecordingConfirmationTexts::text();
    dialog.confirmText = RecordingConfirmationTexts::confirm();
    dialog.cancelText = RecordingConfirmationTexts::cancel();
    // The buttons close the dialog with their answer; the barrier closes it with none.
    auto shown = std::make_shared<QPointer<QWidget>>();
    KitContext* context = &kit;
    // The callbacks are set before the dialog exists, so they share a holder that is filled after
    // construction; a plain pointer copied here would stay null. The QPointer in it turns null if
    // the dialog is deleted first.
    dialog.onConfirm = [context, shown] { modalPop(*context, *shown, true); };
    dialog.onCancel = [context, shown] { modalPop(*context, *shown, false); };
    dialog.onClose = dialog.onCancel;
    auto* content = new ZanthAlertDialog(kit, dialog);
    *shown = content;
    auto showing = modals.showDialog(content);
    const QVariant result = co_await std::move(showing);
    // An invalid QVariant would read as false through toBool, so the type is tested first to keep
    // "no answer" apart from cancel.
    if (result.typeId() == QMetaType::Bool)
        co_return result.toBool();
    co_return std::nullopt;
}

namespace {

// Without the modal routines (no window yet) nothing can be asked: the navigation is dropped.
QCoro::Task<std::optional<bool>> askInRegistry(ServiceRegistry* registry) {
    ZanthModals* modals = registry->find<ZanthModals>();
    if (!modals)
        co_return std::nullopt;
    auto asking = askToStopRecording(*modals, registry->get<KitContext>());
    co_return co_await std::move(asking);
}

} // namespace

void registerRedirects(ServiceRegistry& registry) {
    Settings& settings = registry.get<Settings>();
    // The login and workspace states are passed as lookups: registerWorkspace needs the router,
    // which needs these redirects, so no workspace can be fetched yet. A null result means there
    // is none so far.
    auto redirects = std::make_shared<RedirectState>(redirectFactsFrom(
        settings, [&registry]() -> const LoginState* { return registry.find<LoginState>(); },
        [&registry]() -> const WorkspaceState* { return registry.find<WorkspaceState>(); }));
    registry.registerSingleton<RedirectState>(redirects);
}

void installScreenServices(ServiceRegistry& registry) {
    Settings& settings = registry.get<Settings>();
    // The pictures of every screen: the one loader, and the token only for the back end's origin.
    KitContext& kit = registry.get<KitContext>();
    // The headers are worked out from the live settings at each call, so a later change there
    // needs no new installation.
    new ZanthImageServices(kit, registry.get<NetworkImageLoader>(),
                           [&settings](const QString& url, const QMap<QString, QString>& extra) {
                               return networkImageHeaders(settings, url, extra);
                           });
    // Formatted content: relative pictures take the back end's address, "getFile" ones its storage.
    auto* content = new ZanthContentServices(kit);
    content->backendUrl = [&settings] { return api_environment::backendUrl(settings); };
    content->storageBaseUrl = [&settings] {
        return api_environment::backendUrl(settings) + QStringLiteral("/storage/api/v1");
    };
}

void registerRouting(ServiceRegistry& registry) {
    // The kit's context every page is drawn with comes with the router that builds the pages.
    registry.registerSingleton(std::make_shared<KitContext>());
    RedirectState& redirects = registry.get<RedirectState>();
    std::shared_ptr<ZanthRouter> router = buildMainRouter(redirects);
    // The callbacks tell in turn whether a recording runs, discard it, and ask the user. The voice
    // state is looked up each time; without one, the first answers false and the second does
    // nothing.
    router->setRecordingGuard({[&registry] {
                                   const auto* voice = registry.find<VoiceRecordState>();
                                   return voice && voice->isRecording();
                               },
                               [&registry] {
                                   if (auto* voice = registry.find<VoiceRecordState>())
                                       spawn(voice, voice->stop(true),
                                             "the recording thrown away before leaving");
                               },
                               [&registry] { return askInRegistry(&registry); }});
    registry.registerSingleton<ZanthRouter>(router);

    LogoutSteps& steps = registry.get<LogoutSteps>();
    steps.clearRouteStack = [&registry] { registry.get<DispatchingObserver>().clear(); };
    // The logout hooks hold plain pointers to the redirects and the router; the registry's shared
    // ownership keeps both alive.
    steps.requestSignIn = [state = &redirects] { state->doRedirect(); };
    steps.openRoute = [r = router.get()](const QString& name) { r->goNamed(name); };
}

void registerWorkspace(ServiceRegistry& registry) {
    auto workspace = std::make_shared<WorkspaceState>(appTabsFromIds(registry.get<Settings>().appTabs()));
    // The router is set before registration, so the redirects' lookup cannot find a workspace that
    // still lacks it.
    workspace->setRouter(&registry.get<ZanthRouter>());
    registry.registerSingleton<WorkspaceState>(workspace);
}

void registerDeepLinks(ServiceRegistry& registry) {
    ZanthRouter& router = registry.get<ZanthRouter>();
    const App app = registry.get<Settings>().app();
    WorkspaceState* workspace = &registry.get<WorkspaceState>();
    auto links = std::make_shared<DeepLinks>(router, registry.get<DispatchingObserver>(),
                                             DeepLinks::Hooks{[app] { return AppExt::webAddress(app); },
                                                              [workspace] { workspace->setInitialIndex(); }});
    // The links are built on the router, which calls back into them here. Both lambdas capture a
    // raw pointer under the same name, so the registry's shared_ptr has to keep the links alive.
    router.setPageKeyDecoration(
        [links = links.get()](const QString& key) { return links->pageKeyDeepLinks(key); });
    registry.registerSingleton<DeepLinks>(links);
    registry.get<helpers::LinkHelpers>().hooks().pushDeepLink = [links = links.get()](const QString& link) {
        links->pushLink(link);
    };
}

void registerMainMenu(ServiceRegistry& registry) {
    auto menu =
        std::make_shared<MainMenuState>(registry.get<ZanthRouter>(), registry.get<DispatchingObserver>());
    menu->initialize();
    registry.registerSingleton<MainMenuState>(menu);
}

namespace {

QCoro::Task<void> askToLogout(ServiceRegistry* registry, ZanthModals* modals) {
    // Signing out happens in the callback given to the dialog, not after the await, because the
    // result of the await is not read and would not tell what the user chose.
    auto asking = showLogoutDialog(*modals, registry->get<KitContext>(), [registry] {
        logout(registry->get<Settings>(), registry->get<LogoutSteps>(), true, true);
        registry->get<ZanthRouter>().goNamed(QStringLiteral("login_page"));
    });
    co_await std::move(asking);
}

} // namespace

void exitButtonOnPressed(ServiceRegistry& registry) {
    // Without the modal routines the question cannot be shown, and the press does nothing.
    if (ZanthModals* modals = registry.find<ZanthModals>())
        spawn(modals, askToLogout(&registry, modals), "the logout dialog");
}

RouterView* createRouterView(ServiceRegistry& registry, QWidget* parent) {
    ZanthRouter& router = registry.get<ZanthRouter>();
    KitContext& kit = registry.get<KitContext>();
    auto* view = new RouterView(router, kit, parent);
    view->setObservers(&registry.get<GlobalDispatchingObserver>(), &registry.get<DispatchingObserver>());
    BackContext back;
    // The overlay is looked up once, so it must be registered before this call to be known here;
    // the recording is asked about afresh at each call.
    back.overlay = registry.find<ZanthOverlayState>();
    back.isRecording = [&registry] {
        const auto* voice = registry.find<VoiceRecordState>();
        return voice && voice->isRecording();
    };
    back.rootObserver = &registry.get<GlobalDispatchingObserver>();
    back.workspaceObserver = &registry.get<DispatchingObserver>();
    back.router = &router;
    back.workspace = &registry.get<WorkspaceState>();
    view->setBackContext(back);
    view->setModals([&registry] { return registry.find<ZanthModals>(); });
    if (ZanthModals* modals = registry.find<ZanthModals>())
        view->settleBeneath(modals->host());
    MainMenuState* menu = &registry.get<MainMenuState>();
    view->setWorkspaceTransitionHook(
        [menu](const QString& key, bool uncovered) { menu->setAnimation(key, 1.0, true, uncovered); });
    // kit and router are references themselves, so capturing them by reference reaches the
    // registry's objects and stays valid after this function returns. A local pointer such as menu
    // has to be captured by value instead.
    view->setShellBuilder([&registry, &kit, &router](QWidget* navigator) -> QWidget* {
        LeftColumnMessengerWrap::Hooks hooks;
        hooks.openProfile = [&router] { nav::goToProfile(router); };
        hooks.logout = [&registry] { exitButtonOnPressed(registry); };
        hooks.messengerPage = [&registry] { return messenger::makeMessengerColumn(registry); };
        // No picture flies between pages inside the shell.
        if (auto* nested = qobject_cast<ZanthNavigator*>(navigator))
            nested->setHeroFlights(false);
        auto* shell = new LeftColumnMessengerWrap(kit, navigator, hooks);
        // The rail at the window's left edge, while the location is the workspace's.
        auto* frame = new AppWrapTablet(kit, router, registry.get<WorkspaceState>(),
                                        registry.get<MainMenuState>(), shell);
        MainMenuTablet* rail = frame->rail();
        // The badge is bound only if the messenger state exists when the shell is built. Its
        // 64-bit count is capped before the cast: with a 32-bit int, 3000000000 becomes 2147483647
        // instead of wrapping to a negative number.
        if (auto* messenger = registry.find<messenger::MessengerState>())
            bind(rail, messenger->bindableNotificationBadge(),
                 [rail](std::int64_t count) { rail->setChatCount(int(std::min<std::int64_t>(count, INT_MAX))); });
        return frame;
    });
    // This comes last, so that the observers, back context and shell builder are in place before
    // pages are shown. An empty location means a first start; otherwise the new view takes up the
    // running router's state.
    if (router.location().isEmpty())
        router.start();
    else
        view->sync();
    return view;
}

} // namespace zanth
