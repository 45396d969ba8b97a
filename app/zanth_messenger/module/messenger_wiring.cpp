/*
 * Gathers the program's services into the contexts that the messenger's dialogs and channel pages
 * work with. The dialogs' context is a snapshot: its pointers are looked up once, at the call, and
 * may be null. The channel hooks are lookups that run at each use and build a fresh dialogs'
 * context each time, so they see services registered or replaced later.
 */
#include "messenger_wiring.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/navigation/dispatching_observer.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_media/module/media_routes.h"
#include "zanth_media/pickers/zanth_media_dialogs.h"
#include "zanth_media/platform/file_picker.h"
#include "zanth_messenger/pages/channel/channel_routes.h"
#include "zanth_messenger/router/redirects.h"
#include "zanth_messenger/services/messenger_repository.h"
#include "zanth_messenger/stores/messenger_folders_state.h"
#include "zanth_messenger/stores/messenger_state.h"

namespace zanth::messenger {

MessengerDialogsContext messengerDialogsContext(ServiceRegistry& registry) {
    MessengerDialogsContext context;
    context.kit = registry.find<KitContext>();
    context.modals = registry.find<ZanthModals>();
    context.root = registry.find<MessengerState>();
    context.workspace = registry.find<DispatchingObserver>();
    context.folders = registry.find<MessengerFoldersState>();
    context.picker = registry.find<FilePicker>();
    // The navigation callbacks are set only when a router is found. Without one they stay empty,
    // so a dialog has to test them before a call. They hold the router as a plain pointer, which
    // must stay valid while the context is in use.
    if (ZanthRouter* router = registry.find<ZanthRouter>()) {
        context.popUntilFirstRoute = [router] { nav::popUntilFirstRoute(*router); };
        context.openUserCard = [router](const QString& userId) { mnav::goToMessengerContactPage(*router, userId); };
        context.shareAudios = [router](const QList<AudioMessage>& musics) { mnav::goToShareAudios(*router, musics); };
    }
    return context;
}

void installChannelRoutes(RouteTable& routes, ServiceRegistry& registry) {
    ChannelRoutesHooks hooks;
    hooks.router = [&registry] { return registry.find<ZanthRouter>(); };
    hooks.kit = [&registry] { return registry.find<KitContext>(); };
    hooks.root = [&registry] { return registry.find<MessengerState>(); };
    hooks.repository = [&registry] { return registry.find<MessengerRepository>(); };
    hooks.modals = [&registry] { return registry.find<ZanthModals>(); };
    hooks.workspace = [&registry]() -> const DispatchingObserver* { return registry.find<DispatchingObserver>(); };
    // The context is built anew at each call, so its pointers are as current as the registry.
    hooks.dialogs = [&registry]() -> std::optional<MessengerDialogsContext> { return messengerDialogsContext(registry); };
    hooks.cropImage = [&registry](bool fromCamera) {
        return ZanthMediaDialogs::goToCropImage(mediaDialogsContext(registry), fromCamera);
    };
    // This picks the overload that takes the hooks, not the function being defined, because the
    // second argument is a ChannelRoutesHooks.
    installChannelRoutes(routes, std::move(hooks));
}

} // namespace zanth::messenger
