#include "messenger_home_routes.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/navigation/dispatching_observer.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/stores/desktop/window_size_lock_state.h"
#include "zanth_common/stores/zanth_overlay_state.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/models/user.h"
#include "zanth_messenger/pages/main_page/messenger_page.h"
#include "zanth_messenger/stores/last_open_room_id_state.h"
#include "zanth_messenger/stores/messenger_actions_state.h"
#include "zanth_messenger/stores/messenger_folders_state.h"
#include "zanth_messenger/stores/messenger_state.h"

#include <QPointer>

namespace zanth::messenger {

namespace {

QString leaveTitle(const Room& room) {
    if (room.isChannel())
        return QStringLiteral("Покинуть канал");
    return room.isDirectChat() ? QStringLiteral("Покинуть чат") : QStringLiteral("Покинуть группу");
}

QString leaveText(const Room& room) {
    QString text = QStringLiteral("Вы уверены что хотите покинуть ");
    if (room.isChannel())
        return text + QStringLiteral("канал?");
    if (room.isDirectChat()) {
        const std::optional<User> partner = room.directChatInterlocutor();
        const std::optional<QString> name = partner ? partner->displayName() : std::nullopt;
        return text + QStringLiteral("чат с ") + name.value_or(QStringLiteral("пользователем")) + QLatin1Char('?');
    }
    return text + QStringLiteral("группу?");
}

// Asks first; the row stays until the next sync takes the room away.
void confirmLeave(ServiceRegistry& registry, const RoomPtr& room) {
    auto* modals = registry.find<ZanthModals>();
    auto* state = registry.find<MessengerState>();
    if (!modals || !state || !room)
        return;
    ZanthAlertDialog::Settings dialog;
    dialog.title = leaveTitle(*room);
    dialog.level = AlertLevel::error;
    dialog.format = AlertFormat::doubleButton;
    dialog.description = leaveText(*room);
    dialog.confirmText = QStringLiteral("Покинуть");
    dialog.cancelText = QStringLiteral("Отмена");
    QPointer<MessengerState> store = state;
    dialog.onConfirm = [store, room] {
        if (store)
            spawn(store.data(), store->actionsState().leaveRoom(room), "MessengerPage: leave");
    };
    spawn(modals, [modals, dialog]() -> QCoro::Task<void> {
        auto showing = modals->showAlertDialog(dialog);
        co_await std::move(showing);
    }, "MessengerPage: leave dialog");
}

} // namespace

MessengerPageContext messengerPageContext(ServiceRegistry& registry) {
    MessengerPageContext c;
    c.kit = &registry.get<KitContext>();
    c.state = &registry.get<MessengerState>();
    c.folders = registry.find<MessengerFoldersState>();
    if (auto* lastOpen = registry.find<LastOpenRoomIdState>())
        c.openRoomId = lastOpen->bindableLastRoomId();
    c.quickActionsEnvironment = [&registry] {
        ZanthQuickActionsWrapStateLocal::Environment environment;
        environment.overlay = registry.find<ZanthOverlayState>();
        environment.windowSizeLock = registry.find<WindowSizeLockState>();
        KitContext* kit = registry.find<KitContext>();
        environment.optimized = [kit] { return kit && kit->optimizedGraphics(); };
        return environment;
    };
    ZanthRouter* router = &registry.get<ZanthRouter>();
    auto pushNamed = [router](const char* name) {
        return [router, name] { nav::goNamedNext(*router, QString::fromLatin1(name)); };
    };
    c.openRoom = [&registry, router](const QString& roomId) {
        if (auto* workspace = registry.find<DispatchingObserver>())
            nav::goToRoomById(*router, *workspace, roomId);
    };
    c.openRoomDetails = [router](const QString& roomId) {
        router->goNamed(QStringLiteral("room_details_page"),
                        QMap<QString, QString>{{QStringLiteral("roomId"), nav::roomIdEncode(roomId)}});
    };
    c.openInvitations = pushNamed("room_invitations_page");
    c.openArchive = pushNamed("archive_page");
    c.openAvailableFolders = pushNamed("available_folders");
    c.createGroup = pushNamed("contact_selection_create_group");
    c.sendMessage = pushNamed("contact_selection_send_message");
    c.createChannel = pushNamed("create_channel_entry");
    c.addToWhiteList = pushNamed("white_list_page");
    c.openWhiteList = pushNamed("white_list_page");
    c.openPublicChannels = pushNamed("public_channels");
    c.createOrEditFolder = [router](std::optional<QString> name) {
        if (name)
            router->goNamed(QStringLiteral("edit_folder_page"), QMap<QString, QString>{{QStringLiteral("name"), *name}});
        else
            nav::goNamedNext(*router, QStringLiteral("create_folder_page"));
    };
    c.deleteFolder = [&registry](const QString& name) {
        if (auto* folders = registry.find<MessengerFoldersState>())
            spawn(folders, folders->deleteFolder(name), "MessengerPage: delete folder");
    };
    c.leaveRoom = [&registry](const RoomPtr& room) { confirmLeave(registry, room); };
    return c;
}

QWidget* makeMessengerColumn(ServiceRegistry& registry) {
    if (!registry.find<MessengerState>() || !registry.find<KitContext>())
        return nullptr;
    return new MessengerPage(messengerPageContext(registry));
}

void installMessengerHomeRoutes(RouteTable& routes, ServiceRegistry& registry) {
    routes.setBuilder(QStringLiteral("messenger_page"), [&registry](const RouterState&) -> QWidget* {
        return new MessengerOnlyHomePage(registry.get<KitContext>());
    });
}

} // namespace zanth::messenger
