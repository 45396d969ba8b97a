#include "store_startup.h"

#include "logs_pages_routes.h"
#include "notifications/notification_manager.h"
#include "pages/splash/splash.h"

#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/models/notifications/notification_payload.h"
#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/router/feature_module.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/start_redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/crash_reports/crash_reporter.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/logout/logout.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/platform/vpn_probe.h"
#include "zanth_common/services/repositories/statistics_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/stores/dynamic_configs_state.h"
#include "zanth_common/stores/global_time_state.h"
#include "zanth_common/stores/home/home_sources.h"
#include "zanth_common/stores/settings/user_service_settings_state.h"
#include "zanth_common/stores/workspace_state.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/completer.h"
#include "zanth_common/utils/timers.h"
#include "zanth_messenger/stores/messenger_archived_state.h"
#include "zanth_messenger/stores/messenger_folders_state.h"
#include "zanth_messenger/stores/messenger_state.h"
#include "zanth_messenger/stores/messenger_sync_state.h"
#include "zanth_messenger/stores/messenger_virtual_assistant_state.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QPointer>

#include <memory>

Q_LOGGING_CATEGORY(lcStores, "lumo.stores")

namespace zanth {

namespace {

struct Together {
    int left = 0;
    bool failed = false;
    Completer done;
};

QCoro::Task<void> runOne(StoreStart start, std::shared_ptr<Together> together) {
    try {
        auto running = start.run();
        co_await std::move(running);
    } catch (const std::exception& e) {
        together->failed = true;
        const QString text = start.name + QStringLiteral(": ") + QString::fromUtf8(e.what());
        qCWarning(lcStores).noquote() << "a store's start-up failed:" << text;
        CrashReporter::instance().captureException(text);
    } catch (...) {
        together->failed = true;
        CrashReporter::instance().captureException(start.name + QStringLiteral(": an unknown error"));
    }
    if (--together->left == 0)
        together->done.complete();
}

// A registered store's coroutine member, or an empty start.
template <typename T>
StoreStart storeStart(ServiceRegistry& registry, const QString& name,
                      std::function<QCoro::Task<void>(T&)> run) {
    if (!registry.isRegistered<T>())
        return {name, {}};
    return {name, [&registry, run] { return run(registry.get<T>()); }};
}

QCoro::Task<void> doneAtOnce() {
    co_return;
}

} // namespace

QCoro::Task<bool> whenAllStores(std::vector<StoreStart> starts) {
    auto together = std::make_shared<Together>();
    std::vector<StoreStart> registered;
    for (StoreStart& start : starts) {
        if (start.run)
            registered.push_back(std::move(start));
    }
    if (registered.empty())
        co_return true;
    together->left = int(registered.size());
    // All are started before any is waited for.
    for (StoreStart& start : registered)
        spawn(nullptr, runOne(std::move(start), together), "a store's start-up");
    if (together->left > 0) {
        auto waiting = together->done.wait();
        co_await waiting;
    }
    co_return !together->failed;
}

std::vector<QString> otherStateNames(App flavour) {
    std::vector<QString> names = {QStringLiteral("UserState"), QStringLiteral("ContactsState"),
                                  QStringLiteral("InstructionsState"), QStringLiteral("NewsItemState")};
    if (flavour == App::zanth)
        names.push_back(QStringLiteral("TasksState"));
    names.insert(names.end(), {QStringLiteral("IntroState"), QStringLiteral("PlacesState"),
                               QStringLiteral("CalendarNoticeSettingsState")});
    if (flavour == App::zanth)
        names.insert(names.end(), {QStringLiteral("DmsState"), QStringLiteral("DazezNotesState")});
    names.push_back(QStringLiteral("DiscountsState"));
    return names;
}

QCoro::Task<void> initializeMainStates(ServiceRegistry& registry) {
    QElapsedTimer stopwatch;
    stopwatch.start();
    // Started again after a logout stopped them; a running one keeps its one timer.
    registry.get<GlobalTimeState>().initialize();
    if (registry.get<Settings>().app() == App::zanth) {
        auto* configs = &registry.get<DynamicConfigsState>();
        spawn(configs, configs->initialize(), "DynamicConfigsState::initialize");
    }
    // The employee's server-side settings beside the notification manager, before the workspace:
    // the workspace and the home page read what they apply. The manager itself was started with
    // the root screen; its step here has nothing left to do.
    std::vector<StoreStart> first;
    first.push_back({QStringLiteral("NotificationManager"), [&stopwatch]() -> QCoro::Task<void> {
                         qCInfo(lcStores).noquote()
                             << "..... NotificationManager инициализирован за" << stopwatch.elapsed() << "мс";
                         co_return;
                     }});
    first.push_back(storeStart<UserServiceSettingsState>(
        registry, QStringLiteral("UserServiceSettingsState"),
        [&stopwatch](UserServiceSettingsState& s) -> QCoro::Task<void> {
            auto initializing = s.initialize();
            co_await std::move(initializing);
            qCInfo(lcStores).noquote() << "..... UserServiceSettingsState инициализирован за"
                                       << stopwatch.elapsed() << "мс";
        }));
    auto settingUp = whenAllStores(std::move(first));
    co_await std::move(settingUp);
    stopwatch.restart();
    registry.get<WorkspaceState>().initialize();
    qCInfo(lcStores).noquote() << "..... WorkspaceState инициализирован за" << stopwatch.restart() << "мс";
    if (const auto* steps = registry.find<StartUpSteps>()) {
        for (const StartUpSteps::Start& start : steps->afterWorkspace) {
            if (start.run)
                spawn(nullptr, start.run(), "a module's start-up");
        }
    }
    auto* messenger = &registry.get<messenger::MessengerState>();
    QPointer<messenger::MessengerState> alive = messenger;
    auto connecting = messenger->connect();
    co_await std::move(connecting);
    qCInfo(lcStores).noquote() << ".....Коннект к матриксу произошёл за" << stopwatch.elapsed() << "мс";
    if (!alive || !alive->isLogged())
        co_return;
    // The root store's own initialize sees the connection made above and so leaves the sync, the
    // folders, the assistant and the archive alone: they are started here, side by side with it.
    spawn(alive, alive->initialize(), "MessengerState::initialize");
    messenger::MessengerSyncState* sync = &alive->syncState();
    spawn(sync, sync->initialize(), "MessengerSyncState::initialize");
    if (registry.get<Settings>().app() == App::zanth) {
        if (auto* assistant = registry.find<messenger::MessengerVirtualAssistantState>())
            spawn(assistant, assistant->initialize(), "MessengerVirtualAssistantState::initialize");
    }
    if (auto* folders = registry.find<messenger::MessengerFoldersState>())
        spawn(folders, folders->initialize(), "MessengerFoldersState::initialize");
    messenger::MessengerArchivedState* archive = &alive->archivedState();
    spawn(archive, archive->initialize(), "MessengerArchivedState::initialize");
}

QCoro::Task<void> initializeOtherStates(ServiceRegistry& registry) {
    QElapsedTimer stopwatch;
    stopwatch.start();
    Settings& settings = registry.get<Settings>();
    std::vector<StoreStart> starts;
    const auto* steps = registry.find<StartUpSteps>();
    // Stores of the list that are not built yet have no start.
    for (const QString& name : otherStateNames(settings.app())) {
        if (name == QLatin1String("NewsItemState")) {
            starts.push_back({name, &doneAtOnce});
            continue;
        }
        std::function<QCoro::Task<void>()> run;
        if (steps) {
            if (const auto given = steps->otherStates.find(name); given != steps->otherStates.end())
                run = given->second;
        }
        starts.push_back({name, std::move(run)});
    }
    auto starting = whenAllStores(std::move(starts));
    const bool ok = co_await std::move(starting);
    if (!ok)
        co_return;
    settings.setOtherStatesInitialized(true);
    qCInfo(lcStores).noquote() << "..... Other States инициализированы за" << stopwatch.elapsed() << "мс";
}

QCoro::Task<void> disposeStates(ServiceRegistry& registry) {
    std::vector<StoreStart> ends;
    ends.push_back(
        storeStart<messenger::MessengerState>(registry, QStringLiteral("MessengerState"),
                                              [](messenger::MessengerState& s) { return s.dispose(); }));
    ends.push_back(storeStart<messenger::MessengerFoldersState>(
        registry, QStringLiteral("MessengerFoldersState"),
        [](messenger::MessengerFoldersState& s) { return s.dispose(); }));
    ends.push_back(storeStart<messenger::MessengerVirtualAssistantState>(
        registry, QStringLiteral("MessengerVirtualAssistantState"),
        [](messenger::MessengerVirtualAssistantState& s) { return s.dispose(); }));
    ends.push_back(storeStart<GlobalTimeState>(registry, QStringLiteral("GlobalTimeState"),
                                               [](GlobalTimeState& s) -> QCoro::Task<void> {
                                                   s.dispose();
                                                   co_return;
                                               }));
    ends.push_back(storeStart<DynamicConfigsState>(registry, QStringLiteral("DynamicConfigsState"),
                                                   [](DynamicConfigsState& s) { return s.dispose(); }));
    if (const auto* steps = registry.find<LogoutSteps>()) {
        for (const auto& [name, end] : steps->disposeStoreEnds)
            ends.push_back({name, end});
    }
    auto ending = whenAllStores(std::move(ends));
    co_await std::move(ending);
    if (auto* settings = registry.find<Settings>())
        settings->setOtherStatesInitialized(false);
}

namespace {

QCoro::Task<void> showWelcomeLater(ServiceRegistry* registry) {
    auto waiting = timers::delay(kWelcomeNotificationDelay);
    co_await std::move(waiting);
    auto* settings = registry->find<Settings>();
    if (!settings || !settings->showWelcomeNotification())
        co_return;
    settings->setShowWelcomeNotification(false);
    if (!registry->isRegistered<NotificationManager>())
        co_return;
    auto payload = std::make_shared<NotificationPayload>();
    payload->entry = AppEntryType::messenger;
    if (auto* assistant = registry->find<messenger::MessengerVirtualAssistantState>())
        payload->entryId = assistant->roomId();
    Notification welcome;
    welcome.title = QStringLiteral("Добро пожаловать в команду!");
    welcome.body = QStringLiteral("Я ваш виртуальный помощник. Давайте знакомиться!");
    welcome.payload = std::move(payload);
    auto showing = registry->get<NotificationManager>().showNotification(std::move(welcome));
    co_await std::move(showing);
}

QCoro::Task<void> fireHeldTapLater(ServiceRegistry* registry) {
    auto waiting = timers::delay(kHeldTapDelay);
    co_await std::move(waiting);
    if (registry->isReady<NotificationManager>())
        registry->get<NotificationManager>().firePendingTap();
}

} // namespace

QCoro::Task<void> afterStartUpEnd(ServiceRegistry& registry) {
    ServiceRegistry* reg = &registry;
    std::vector<StoreStart> waits;
    if (const auto* settings = registry.find<Settings>(); settings && settings->app() == App::zanth &&
                                                          settings->showWelcomeNotification() &&
                                                          !settings->isUserCorvane())
        waits.push_back(
            {QStringLiteral("the welcome notification"), [reg] { return showWelcomeLater(reg); }});
    if (registry.isReady<NotificationManager>() && registry.get<NotificationManager>().hasPendingTap())
        waits.push_back(
            {QStringLiteral("the held notification tap"), [reg] { return fireHeldTapLater(reg); }});
    auto waiting = whenAllStores(std::move(waits));
    co_await std::move(waiting);
}

namespace {

// A page the user opened over the splash (the request log, from its hidden corner) stays until it
// is closed: the start-up's end waits for it instead of taking it away, and is dropped when the
// router went somewhere else meanwhile.
void whenNothingOverTheSplash(ZanthRouter& router, std::function<void()> proceed) {
    if (router.pushed().isEmpty()) {
        proceed();
        return;
    }
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(&router, &ZanthRouter::pagesChanged, &router,
                                   [&router, connection, proceed = std::move(proceed)] {
                                       if (!router.pushed().isEmpty())
                                           return;
                                       const std::function<void()> next = proceed;
                                       QObject::disconnect(*connection);
                                       if (router.declared().location.startsWith(QLatin1String("/splash")))
                                           next();
                                   });
}

} // namespace

namespace {

bool hasPage(ZanthRouter& router, const QString& name) {
    const int index = router.routes().indexOf(name);
    return index >= 0 && bool(router.routes().at(index).builder);
}

NextEndHooks startUpHooks(ServiceRegistry* reg) {
    NextEndHooks hooks;
    hooks.setInitialIndex = [reg] {
        if (auto* workspace = reg->find<WorkspaceState>())
            workspace->setInitialIndex();
    };
    hooks.afterStartUp = [reg] {
        if (auto* r = reg->find<ZanthRouter>())
            spawn(r, afterStartUpEnd(*reg), "the end of start-up");
    };
    return hooks;
}

void endStartUp(ServiceRegistry* reg) {
    auto* r = reg->find<ZanthRouter>();
    if (!r)
        return;
    whenNothingOverTheSplash(*r, [r, hooks = startUpHooks(reg)] { zanth::nextEnd(*r, hooks); });
}

// The story about this version when the content service has one, else straight on to the end.
QCoro::Task<void> goToAppUpdateStory(ServiceRegistry* reg) {
    bool hasStory = false;
    auto* r = reg->find<ZanthRouter>();
    if (r && hasPage(*r, QStringLiteral("app_update_story_page"))) {
        const auto* sources = reg->find<FeatureSources>();
        if (sources && sources->hasAppUpdateStory) {
            QPointer<ZanthRouter> router(r);
            auto asking = sources->hasAppUpdateStory();
            hasStory = co_await std::move(asking);
            if (!router)
                co_return;
        }
    }
    if (hasStory)
        whenNothingOverTheSplash(*r, [r] { nav::goNamedNext(*r, QStringLiteral("app_update_story_page")); });
    else
        endStartUp(reg);
}

QCoro::Task<void> showVpnWarning(ServiceRegistry* reg) {
    ZanthModals* modals = reg->find<ZanthModals>();
    if (!modals)
        co_return;
    auto showing = modals->showAlertDialog(Splash::vpnWarning());
    co_await std::move(showing);
}

} // namespace

SplashContext splashContext(ServiceRegistry& registry) {
    ServiceRegistry* reg = &registry;
    Settings& settings = registry.get<Settings>();
    SplashContext context;
    context.kit = &registry.get<KitContext>();
    context.isVesk = settings.app() == App::vesk;
    if (const std::optional<ZanthUser> user = settings.zanthUser())
        context.firstName = user->name;
    // The end-to-end flows that only pass the splash on their way to their own page wait out a
    // shorter minimum; those of the start-up keep the whole one.
    context.minimum = splashMinimumAsked(qgetenv("LUMO_SPLASH_MINIMUM_MS"));
    if (!context.isVesk) {
        if (auto* configs = registry.find<DynamicConfigsState>()) {
            context.configsLoaded = configs->bindableIsConfigsLoaded();
            context.reloadDynamicConfigs = [configs] {
                spawn(configs, configs->reloadDynamicConfigs(), "DynamicConfigsState::reloadDynamicConfigs");
            };
        }
    }
    // A registered probe (a test's) stands in for the system's interfaces.
    context.isVpnActive = [reg] {
        if (const auto* probe = reg->find<VpnProbe>())
            return probe->isVpnActive();
        return VpnProbe().isVpnActive();
    };
    context.showVpnWarning = [reg] { return showVpnWarning(reg); };
    context.loadUserErrors = [reg]() -> QCoro::Task<void> {
        if (auto* errors = reg->find<UserErrors>()) {
            auto loading = errors->loadUserErrors();
            co_await std::move(loading);
        }
    };
    context.initializeMainStates = [reg] { return initializeMainStates(*reg); };
    context.initializeOtherStates = [reg] {
        spawn(nullptr, initializeOtherStates(*reg), "initializeOtherStates");
    };
    context.sendUserEntryStatistic = [reg] {
        if (auto* statistic = reg->find<UserActionsStaticticState>())
            statistic->sendUserEntryStatistic();
    };
    context.pinCode = [reg] {
        const auto* s = reg->find<Settings>();
        return s ? s->pinCode() : QString();
    };
    context.showOnBoarding = [reg] {
        const auto* s = reg->find<Settings>();
        return s && s->showOnBoarding();
    };
    context.appUpdateStoryPending = [reg] {
        const auto* s = reg->find<Settings>();
        return s && s->isAppUpdateStoryPending();
    };
    // While a route has no page, the start-up goes on to its end instead of to a blank screen.
    context.goToOnBoarding = [reg] {
        auto* r = reg->find<ZanthRouter>();
        if (r && hasPage(*r, QStringLiteral("on_boarding")))
            whenNothingOverTheSplash(*r, [r] { nav::goToOnBoarding(*r); });
        else
            endStartUp(reg);
    };
    context.goToAppUpdateStory = [reg] { spawn(reg->find<ZanthRouter>(), goToAppUpdateStory(reg), "goToAppUpdateStory"); };
    context.nextEnd = [reg] { endStartUp(reg); };
    context.postUnauthorized = [] {
        EventBus::instance().post(UnauthorizedException{QStringLiteral("Ошибка авторизации\n")});
    };
    context.postFailure = [](const QString& message, const QString& error) {
        AppException failure;
        failure.message = message;
        failure.error = error;
        failure.show = true;
        EventBus::instance().post(failure);
    };
    context.attachHiddenLogs = [reg](QWidget* page) { attachHiddenLogsButton(*reg, page); };
    return context;
}

void registerStoreStartUp(ServiceRegistry& registry) {
    registry.get<LogoutSteps>().disposeStates = [&registry] {
        spawn(nullptr, disposeStates(registry), "disposeStates");
    };
    // The onboarding ends the start-up from its own page, the splash long gone.
    registry.registerSingleton(std::make_shared<StartUpEnd>(StartUpEnd{[reg = &registry] {
        if (auto* r = reg->find<ZanthRouter>())
            zanth::nextEnd(*r, startUpHooks(reg));
    }}));
    ZanthRouter& router = registry.get<ZanthRouter>();
    router.routes().setBuilder(QStringLiteral("splash"), [&registry](const RouterState&) -> QWidget* {
        return new Splash(splashContext(registry));
    });
}

} // namespace zanth
