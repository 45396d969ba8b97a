/*
 * Fills the callback structs through which the messenger's stores and routes reach the rest of the
 * program. The callbacks capture the registry by reference and look a service up when they are
 * called, so the order of registration matters little to them, but the registry must outlive
 * whatever holds them. The exceptions are the direct get calls for the router, which need it
 * registered beforehand. The root store and the virtual assistant refer to each other only through
 * such lookups, so neither has to exist while the other is being built.
 */
#include "messenger_search_wiring.h"

#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/ui/kit/copy_to_clipboard_button.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/router/messenger_routes.h"
#include "zanth_messenger/router/room_join_route.h"
#include "zanth_common/services/navigation/dispatching_observer.h"
#include "zanth_messenger/services/messenger_repository.h"
#include "zanth_messenger/stores/last_open_room_id_state.h"
#include "zanth_messenger/stores/messenger_virtual_assistant_state.h"
#include "zanth_messenger/ui/dialogs/messenger_dialogs.h"

#include <QPointer>

namespace zanth {

namespace {

using messenger::LastOpenRoomIdState;
using messenger::MessengerState;
using messenger::MessengerVirtualAssistantState;

// The notice of a link that leads to no room; without a window there is nothing to show.
QCoro::Task<void> showInviteLinkIsExpiredOrWrong(ServiceRegistry* registry) {
    messenger::MessengerDialogsContext context;
    context.modals = registry->find<ZanthModals>();
    context.kit = registry->find<KitContext>();
    auto showing = messenger::MessengerDialogs::inviteLinkIsExpiredOrWrong(context);
    co_await std::move(showing);
}

// The alert of a direct chat that could not be opened, with the request id to copy.
void showDirectChatError(ServiceRegistry* registry, const QString& text, const QString& requestId) {
    ZanthModals* modals = registry->find<ZanthModals>();
    KitContext* kit = registry->find<KitContext>();
    // The dialog and its copy button take the kit by reference and the modals do the showing, so
    // with either missing the error goes unshown.
    if (!modals || !kit)
        return;
    ZanthAlertDialog::Settings dialog;
    dialog.level = AlertLevel::error;
    dialog.format = AlertFormat::singleButton;
    dialog.description = text;
    // An empty request id is turned into nullopt, so the button is told that there is no id
    // instead of being given an empty text to copy.
    dialog.copyButton = new CopyToClipboardButton(
        *kit, requestId.isEmpty() ? std::nullopt : std::optional<QString>(requestId), QStringLiteral("x-request-id"));
    dialog.confirmText = QStringLiteral("Понятно");
    // The confirm handler is set before the dialog widget exists, so it captures a shared slot
    // that is filled after the widget is made. The QPointer in the slot turns null if the dialog
    // is destroyed first.
    auto shown = std::make_shared<QPointer<QWidget>>();
    dialog.onConfirm = [kit, shown] { modalPop(*kit, *shown); };
    dialog.onClose = dialog.onConfirm;
    auto* content = new ZanthAlertDialog(*kit, dialog);
    *shown = content;
    spawn(
        content,
        [modals = modals, content]() -> QCoro::Task<void> {
            auto showing = modals->showDialog(content);
            co_await std::move(showing);
        },
        "the direct chat's error");
}

} // namespace

void wireAssistantInto(MessengerState::Collaborators& collaborators, ServiceRegistry& registry) {
    collaborators.assistant = [&registry] { return registry.find<MessengerVirtualAssistantState>(); };
    // A missing assistant and an assistant without a room both come out as nullopt, so the root
    // store can't tell the two apart.
    collaborators.chatBotRoomId = [&registry]() -> std::optional<QString> {
        const auto* assistant = registry.find<MessengerVirtualAssistantState>();
        return assistant ? assistant->roomId() : std::nullopt;
    };
    collaborators.initializeAssistant = [&registry]() -> QCoro::Task<void> {
        auto* settings = registry.find<Settings>();
        auto* assistant = registry.find<MessengerVirtualAssistantState>();
        // Initialization is passed over without an error when the settings or the assistant are
        // missing, or when the app is another than App::zanth.
        if (!settings || settings->app() != App::zanth || !assistant)
            co_return;
        auto initializing = assistant->initialize();
        co_await std::move(initializing);
    };
}

void registerVirtualAssistant(ServiceRegistry& registry) {
    registry.registerLazySingleton<MessengerVirtualAssistantState>([&registry]() {
        MessengerVirtualAssistantState::Collaborators c;
        c.repository = [&registry] { return registry.find<MessengerRepository>(); };
        // Until there is a root store the alias is an empty string.
        c.alias = [&registry] {
            auto* root = registry.find<MessengerState>();
            return root ? root->chatBotAllias() : QString();
        };
        c.roomIdChanged = [&registry] {
            // Asks isReady before get, because get on a lazy singleton could otherwise be the call
            // that builds the root store. A change that comes before the root store is ready
            // triggers no recompute here.
            if (registry.isReady<MessengerState>())
                registry.get<MessengerState>().recomputeRooms();
        };
        return std::make_shared<MessengerVirtualAssistantState>(std::move(c));
    });
}

void registerLastOpenRoom(ServiceRegistry& registry) {
    ZanthRouter& router = registry.get<ZanthRouter>();
    auto lastOpenRoom = std::make_shared<LastOpenRoomIdState>();
    // The task starts before the store is registered. The registry then takes a share of the
    // store, which keeps it alive after the local pointer goes.
    spawn(lastOpenRoom.get(), lastOpenRoom->initialize(router), "LastOpenRoomIdState.initialize");
    registry.registerSingleton<LastOpenRoomIdState>(lastOpenRoom);
}

void installRoomJoin(ServiceRegistry& registry) {
    messenger::RoomJoinRouteHooks hooks;
    // The external room state is a part of the root store, so the pointer handed out is good for
    // as long as that store lives and must not be kept beyond it.
    hooks.externalRoom = [&registry]() -> messenger::MessengerExternalRoomState* {
        auto* root = registry.find<MessengerState>();
        return root ? &root->externalRoomState() : nullptr;
    };
    hooks.showLinkIsExpiredOrWrong = [&registry] { return showInviteLinkIsExpiredOrWrong(&registry); };
    messenger::installRoomJoinRoute(registry.get<ZanthRouter>(), std::move(hooks));

    messenger::MessengerRoutesHooks routes;
    routes.root = [&registry] { return registry.find<MessengerState>(); };
    routes.repository = [&registry] { return registry.find<MessengerRepository>(); };
    routes.workspace = [&registry]() -> const DispatchingObserver* { return registry.find<DispatchingObserver>(); };
    routes.showDirectChatError = [&registry](const QString& text, const QString& requestId) {
        showDirectChatError(&registry, text, requestId);
    };
    messenger::installMessengerRoutes(registry.get<ZanthRouter>(), std::move(routes));
}

} // namespace zanth
