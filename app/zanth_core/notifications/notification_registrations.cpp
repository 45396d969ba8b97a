/*
 * Builds the notification services, connects them to the rest of the program through the service
 * registry, and starts them. registerNotificationManager() has to run before
 * initializeNotifications(), which fetches the manager and the push handlers with get(); the
 * desktop store is looked up with find() and may be absent. The hooks look up router, messenger
 * and settings at each call instead of keeping them, so a service registered later is still picked
 * up. They hold the registry by reference, so it has to outlive them.
 */
#include "notification_registrations.h"

#include "local_notification_desktop_state.h"
#include "local_notifications.h"
#include "notification_manager.h"
#include "push_client.h"
#include "push_handlers.h"

#include "zanth_common/router/route_table.h"
#include "zanth_common/router/start_redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/logout/logout.h"
#include "zanth_common/services/navigation/dispatching_observer.h"
#include "zanth_common/services/platform/desktop_notifier.h"
#include "zanth_common/services/platform/tray.h"
#include "zanth_common/services/platform/window_manager.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/desktop/disable_windows_local_notifications_state.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/services/messenger_repository.h"
#include "zanth_messenger/stores/last_open_room_id_state.h"
#include "zanth_messenger/stores/messenger_state.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcLocalNotifications)

namespace zanth {

namespace {

NotificationManager::Hooks managerHooks(ServiceRegistry& registry) {
    NotificationManager::Hooks hooks;
    // No router gives no location, and isHideMessengerPush() then lets the message be shown.
    hooks.routerUri = [&registry]() -> std::optional<QUrl> {
        const auto* router = registry.find<ZanthRouter>();
        return router ? std::optional<QUrl>(router->uri()) : std::nullopt;
    };
    hooks.isWorkspace = [&registry] {
        const auto* router = registry.find<ZanthRouter>();
        return router && isWorkspace(*router);
    };
    hooks.sendMessage = [&registry](const QString& roomId, const QString& text) {
        MessengerRepository* repository = registry.find<MessengerRepository>();
        if (!repository)
            return false;
        // The hook returns without waiting: true means only that sending was started, and a later
        // failure shows up in the log alone. Room id and text are copied because the caller's
        // references may be gone when the coroutine resumes; the repository is a plain pointer
        // that this coroutine does not keep alive.
        spawn(
            nullptr,
            [repository, roomId, text]() -> QCoro::Task<void> {
                auto sending = repository->sendMessage(SendMessageRequest(text, roomId));
                const auto result = co_await std::move(sending);
                if (!result.isSuccess())
                    qCWarning(lcLocalNotifications) << "a reply from a notification failed";
            },
            "the reply from a notification");
        return true;
    };
    hooks.isCalendarPushAvailable = [&registry] {
        const auto* settings = registry.find<Settings>();
        return settings && settings->isCalendarPushAvailable();
    };
    return hooks;
}

LocalNotificationDesktopState::Collaborators desktopCollaborators(ServiceRegistry& registry,
                                                                  std::shared_ptr<WindowManager> window) {
    LocalNotificationDesktopState::Collaborators c;
    // Fetched once and kept as a plain pointer, unlike the lookups in the lambdas below, so
    // LocalNotifications has to be registered before the desktop store is first built and has to
    // outlive it.
    c.notifications = &registry.get<LocalNotifications>();
    c.window = std::move(window);
    c.room = [&registry](const QString& roomId) -> std::optional<LocalNotificationDesktopState::RoomFacts> {
        const auto* messenger = registry.find<messenger::MessengerState>();
        // A missing messenger and an unknown room both end as none, so the caller has one case to
        // handle.
        const messenger::RoomPtr room = messenger ? messenger->getRoomById(roomId) : nullptr;
        if (!room)
            return std::nullopt;
        return LocalNotificationDesktopState::RoomFacts{room->title(), room->isMuted()};
    };
    c.isLogged = [&registry] {
        const auto* messenger = registry.find<messenger::MessengerState>();
        return messenger && messenger->isLogged();
    };
    c.lastRoomId = [&registry]() -> std::optional<QString> {
        // With no room stored, the result holds an empty string and is not itself empty.
        return registry.get<messenger::LastOpenRoomIdState>().lastRoomId().value_or(QString());
    };
    c.setLastRoomId = [&registry](const QString& encoded) {
        registry.get<messenger::LastOpenRoomIdState>().setLastRoomId(encoded);
    };
    c.notificationsDisabled = [&registry]() -> std::optional<bool> {
        return registry.get<DisableWindowsLocalNotificationsState>().enable();
    };
    c.topRouteName = [&registry]() -> std::optional<QString> {
        const auto* observer = registry.find<DispatchingObserver>();
        return observer ? observer->lastRouteName() : std::nullopt;
    };
    c.openRoom = [&registry](const QString& roomId) {
        auto* router = registry.find<ZanthRouter>();
        if (!router)
            return;
        // An unknown route name is reported by exception. Caught here, it costs the click its
        // effect but does not travel up into the code that handled the tap.
        try {
            router->goNamed(QStringLiteral("room_page"), {{QStringLiteral("roomId"), roomId}});
        } catch (const UnknownRouteError& e) {
            qCWarning(lcLocalNotifications) << "the room of a notification cannot be opened:" << e.what();
        }
    };
    return c;
}

} // namespace

// LogoutSteps must already be registered, because it is fetched during this call and not on first
// use.
void registerNotificationManager(ServiceRegistry& registry, engine::Engine* engine) {
    auto client =
        std::make_shared<LocalNotifications>(makePlatformDesktopNotifier(engine), makePlatformTray(engine),
                                             LocalNotificationDesktopState::kAppName);
    // The client is built right away because the shared hooks need an object to point at. They
    // refer to it weakly, so it is the registration below that keeps it alive.
    client->installScreenHooks();
    registry.registerSingleton<LocalNotifications>(client);
    registry.registerLazySingleton<PushClient>([] { return std::make_shared<SilentPushClient>(); });
    registry.registerLazySingleton<NotificationManager>([&registry] {
        // The push client belongs to the registry. The empty deleter makes a shared pointer that
        // does not own it; with the default one the client would be deleted a second time when the
        // manager goes. The client therefore has to outlive the manager.
        return std::make_shared<NotificationManager>(
            registry.get<LocalNotifications>(),
            std::shared_ptr<PushClient>(&registry.get<PushClient>(), [](PushClient*) {}),
            managerHooks(registry));
    });
    // The call service is not built yet: call pushes go nowhere (none arrive on this host).
    registry.registerLazySingleton<PushHandlers>([&registry] {
        // While no settings are registered, both hooks answer false: no pin code entered and no
        // calendar pushes.
        PushHandlers::Hooks hooks;
        hooks.isPinCodeEntered = [&registry] {
            const auto* settings = registry.find<Settings>();
            return settings && settings->isPinCodeEntered();
        };
        hooks.isCalendarPushAvailable = [&registry] {
            const auto* settings = registry.find<Settings>();
            return settings && settings->isCalendarPushAvailable();
        };
        return std::make_shared<PushHandlers>(registry.get<NotificationManager>(), registry.get<PushClient>(),
                                              hooks);
    });
    // A kept tap of the last user never opens for the next one.
    registry.get<LogoutSteps>().forgetNotificationTap = [&registry] {
        // The check avoids building a manager at logout only to clear it; one that was not built
        // yet holds no tap.
        if (registry.isReady<NotificationManager>())
            registry.get<NotificationManager>().setPendingPayload(nullptr);
    };
}

void registerLocalNotificationDesktop(ServiceRegistry& registry, engine::Engine* engine) {
    // Made once at registration and captured by value, so the window manager lives at least as
    // long as the factory that hands it to the store.
    std::shared_ptr<WindowManager> window = makePlatformWindowManager(engine);
    registry.registerLazySingleton<LocalNotificationDesktopState>([&registry, window] {
        return std::make_shared<LocalNotificationDesktopState>(desktopCollaborators(registry, window));
    });
}

QCoro::Task<void> initializeNotifications(ServiceRegistry& registry) {
    // The manager goes first because its initialize() waits for the notification server's
    // capabilities. Pushes and sync batches that arrive through the connections made below then
    // already know whether to offer a reply and escape the text.
    auto& manager = registry.get<NotificationManager>();
    auto managing = manager.initialize();
    co_await std::move(managing);
    registry.get<PushHandlers>().registerFirebaseListeners();
    auto* desktop = registry.find<LocalNotificationDesktopState>();
    if (!desktop)
        co_return;
    auto starting = desktop->initialize();
    co_await std::move(starting);
    // The subscriptions last as long as the store; made once.
    if (desktop->property("subscribed").toBool())
        co_return;
    auto* messenger = registry.find<messenger::MessengerState>();
    if (!messenger)
        co_return;
    // Marked only once the messenger has been found. A run that returned above for lack of one
    // leaves the mark unset, so a later run can still subscribe, while a run after this point
    // cannot connect twice and handle each batch twice.
    desktop->setProperty("subscribed", true);
    // Passing the store as the context object makes Qt drop the connection when the store is
    // destroyed, which keeps the captured plain pointer from being used afterwards. The same holds
    // for the connection below.
    QObject::connect(messenger, &messenger::MessengerState::initializationEvent, desktop,
                     [desktop](const messenger::MessengerStateInitializationEvent& event) {
                         desktop->onInitEvent(event);
                     });
    QObject::connect(
        &messenger->syncState(), &messenger::MessengerSyncState::syncEvents, desktop,
        [desktop](const messenger::MessengerSyncEvents& batch) { desktop->onSyncEvents(batch); });
}

} // namespace zanth
