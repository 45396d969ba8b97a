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
#include "zanth_common/services/service_registry.h"
#include "zanth_messenger/services/matrix_api_ext_wrapper.h"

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

void MessengerModule::addLogoutSteps(LogoutSteps& steps, ServiceRegistry& registry) const {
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
