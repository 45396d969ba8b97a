#include "messenger_search_wiring.h"

#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/router/room_join_route.h"
#include "zanth_messenger/services/messenger_repository.h"
#include "zanth_messenger/stores/last_open_room_id_state.h"
#include "zanth_messenger/stores/messenger_virtual_assistant_state.h"

#include <QPointer>

namespace zanth {

namespace {

using messenger::LastOpenRoomIdState;
using messenger::MessengerState;
using messenger::MessengerVirtualAssistantState;

// The notice of a link that leads to no room; without a window there is nothing to show.
QCoro::Task<void> showInviteLinkIsExpiredOrWrong(ServiceRegistry* registry) {
    ZanthModals* modals = registry->find<ZanthModals>();
    KitContext* kit = registry->find<KitContext>();
    if (!modals || !kit)
        co_return;
    ZanthAlertDialog::Settings dialog;
    dialog.level = AlertLevel::attention;
    dialog.format = AlertFormat::singleButton;
    dialog.title = QStringLiteral("Ссылка неактуальна или некорректна");
    dialog.description = QStringLiteral("Невозможно присоединиться к каналу или группе");
    dialog.confirmText = QStringLiteral("Понятно");
    auto shown = std::make_shared<QPointer<QWidget>>();
    dialog.onConfirm = [kit, shown] { modalPop(*kit, *shown); };
    dialog.onClose = dialog.onConfirm;
    auto* content = new ZanthAlertDialog(*kit, dialog);
    *shown = content;
    auto showing = modals->showDialog(content);
    co_await std::move(showing);
}

} // namespace

void wireAssistantInto(MessengerState::Collaborators& collaborators, ServiceRegistry& registry) {
    collaborators.chatBotRoomId = [&registry]() -> std::optional<QString> {
        const auto* assistant = registry.find<MessengerVirtualAssistantState>();
        return assistant ? assistant->roomId() : std::nullopt;
    };
    collaborators.initializeAssistant = [&registry]() -> QCoro::Task<void> {
        auto* settings = registry.find<Settings>();
        auto* assistant = registry.find<MessengerVirtualAssistantState>();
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
        c.alias = [&registry] {
            auto* root = registry.find<MessengerState>();
            return root ? root->chatBotAllias() : QString();
        };
        c.roomIdChanged = [&registry] {
            if (registry.isReady<MessengerState>())
                registry.get<MessengerState>().recomputeRooms();
        };
        return std::make_shared<MessengerVirtualAssistantState>(std::move(c));
    });
}

void registerLastOpenRoom(ServiceRegistry& registry) {
    ZanthRouter& router = registry.get<ZanthRouter>();
    auto lastOpenRoom = std::make_shared<LastOpenRoomIdState>();
    spawn(lastOpenRoom.get(), lastOpenRoom->initialize(router), "LastOpenRoomIdState.initialize");
    registry.registerSingleton<LastOpenRoomIdState>(lastOpenRoom);
}

void installRoomJoin(ServiceRegistry& registry) {
    messenger::RoomJoinRouteHooks hooks;
    hooks.externalRoom = [&registry]() -> messenger::MessengerExternalRoomState* {
        auto* root = registry.find<MessengerState>();
        return root ? &root->externalRoomState() : nullptr;
    };
    hooks.showLinkIsExpiredOrWrong = [&registry] { return showInviteLinkIsExpiredOrWrong(&registry); };
    messenger::installRoomJoinRoute(registry.get<ZanthRouter>(), std::move(hooks));
}

} // namespace zanth
