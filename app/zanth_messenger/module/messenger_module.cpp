#include "zanth_messenger/module/messenger_wiring.h"
#include "zanth_messenger/messenger_module.h"

#include "messenger_folders_registration.h"
#include "messenger_home_routes.h"
#include "messenger_message_rows.h"
#include "messenger_room_routes.h"
#include "messenger_room_pages_routes.h"
#include "messenger_search_wiring.h"
#include "messenger_state_registration.h"
#include "zanth_messenger/pages/channel/channel_routes.h"

#include "zanth_common/models/notifications/notification_payload.h"
#include "zanth_common/router/notification_taps.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/logout/logout.h"
#include "zanth_common/services/network/image_cache.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/cache/messenger_storage.h"
#include "zanth_messenger/services/matrix_api_ext_wrapper.h"
#include "zanth_messenger/stores/last_open_room_id_state.h"
#include "zanth_messenger/stores/messenger_folders_state.h"
#include "zanth_messenger/stores/messenger_state.h"
#include "zanth_messenger/stores/messenger_virtual_assistant_state.h"

#include <vector>

namespace zanth::messenger {

std::vector<RegistryRow> MessengerModule::rows(const ModuleContext& context) const {
    return {
        {"LastOpenRoomIdState", registerLastOpenRoom},
        {"MessengerRepository", registerMessengerRepository},
        {"MatrixApiExtWrapper", [headers = context.appInfoHeaders](
                                    ServiceRegistry& registry) { registerMatrixClient(registry, headers); }},
        {"MessengerStorage", registerMessengerStorage},
        {"MessengerState",
         [engine = context.engine, headers = context.appInfoHeaders](ServiceRegistry& registry) {
             registerMessengerState(registry, engine,
                                    [&registry, headers] { registerMatrixClient(registry, headers); });
         }},
        {"MessengerVirtualAssistantState", registerVirtualAssistant},
        {"MessengerFoldersState", registerMessengerFolders},
    };
}

void MessengerModule::installRoutes(RouteTable& routes, ServiceRegistry& registry) const {
    // The chat screen's builder first: the room routes wrap it to prepare the room's store.
    installMessengerRoomRoutes(routes, registry);
    installMessengerGalleryOpener(registry);
    installRoomJoin(registry);
    installMessengerHomeRoutes(routes, registry);
    installMessengerRoomPagesRoutes(routes, registry);
    installChannelRoutes(routes, registry);
}

namespace {

// Every logout, whoever starts it and whether or not the app-wide stores go too: nothing the
// messenger kept of the user who leaves reaches the next one. The stores stop first, within this
// turn (the sync, the room stores and what awaits a reply of the old session), so that nothing
// of the session writes to the cache while it is removed; the cache (rooms, events, the sync
// token, the kept sends) is removed even when this run never opened it.
QCoro::Task<void> endMessengerSession(ServiceRegistry* registry) {
    std::vector<QCoro::Task<void>> ending;
    if (registry->isReady<MessengerState>())
        ending.push_back(registry->get<MessengerState>().dispose());
    if (registry->isReady<MessengerFoldersState>())
        ending.push_back(registry->get<MessengerFoldersState>().dispose());
    if (registry->isReady<MessengerVirtualAssistantState>())
        ending.push_back(registry->get<MessengerVirtualAssistantState>().dispose());
    if (auto* lastOpenRoom = registry->find<LastOpenRoomIdState>())
        lastOpenRoom->setLastRoomId(std::nullopt);
    // The pictures were fetched with the old token, the avatars of the old user's rooms among them.
    if (registry->isReady<CacheManagerWrapper>())
        registry->get<CacheManagerWrapper>().cacheManger().emptyCache();
    if (registry->isRegistered<MessengerStorage>())
        ending.push_back(registry->get<MessengerStorage>().removeCache());
    for (QCoro::Task<void>& task : ending) {
        auto awaiting = std::move(task);
        co_await std::move(awaiting);
    }
}

// Sent while the tokens are still stored; the stores of the session are gone already.
QCoro::Task<void> logOutOfTheHomeserver(ServiceRegistry* registry) {
    if (!registry->isReady<MessengerState>())
        co_return;
    auto loggingOut = registry->get<MessengerState>().logout();
    co_await std::move(loggingOut);
}

} // namespace

void MessengerModule::addLogoutSteps(LogoutSteps& steps, ServiceRegistry& registry) const {
    steps.clearMessengerCache = [&registry] {
        spawn(nullptr, endMessengerSession(&registry), "the messenger's session ended");
    };
    steps.messengerLogout = [&registry] { return logOutOfTheHomeserver(&registry); };
    steps.unregisterMessengerApi = [&registry] { registry.unregister<MatrixApiExtWrapper>(); };
}

void MessengerModule::addNotificationTaps(NotificationTaps& taps, ServiceRegistry& registry) const {
    taps.add(AppEntryType::messenger, [&registry](const NotificationPayload& tap) {
        ZanthRouter& router = registry.get<ZanthRouter>();
        if (tap.entryId && !tap.entryId->isEmpty())
            router.goNamed(QStringLiteral("room_page"), {{QStringLiteral("roomId"), nav::roomIdEncode(*tap.entryId)}});
        else
            router.goNamed(QStringLiteral("messenger_page"));
    });
}

} // namespace zanth::messenger
