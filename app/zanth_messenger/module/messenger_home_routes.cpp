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
#include "zanth_messenger/pages/archive/archive_page.h"
#include "zanth_messenger/pages/invitations/room_invitations_page.h"
#include "zanth_messenger/pages/main_page/messenger_page.h"
#include "zanth_messenger/router/redirects.h"
#include "zanth_messenger/utils/messenger_actions.h"
#include "zanth_messenger/utils/messenger_dialogs.h"
#include "zanth_messenger/stores/messenger_archived_state.h"
#include "zanth_messenger/stores/last_open_room_id_state.h"
#include "zanth_messenger/stores/messenger_actions_state.h"
#include "zanth_messenger/stores/messenger_folders_state.h"
#include "zanth_messenger/stores/messenger_state.h"

#include <QPointer>

namespace zanth::messenger {

namespace {

// What the messenger's dialogs reach of the program.
MessengerDialogsContext homeDialogsContext(ServiceRegistry& registry) {
    MessengerDialogsContext context;
    context.kit = registry.find<KitContext>();
    context.modals = registry.find<ZanthModals>();
    context.root = registry.find<MessengerState>();
    context.workspace = registry.find<DispatchingObserver>();
    ZanthRouter* router = &registry.get<ZanthRouter>();
    context.popUntilFirstRoute = [router] { mnav::popUntilFirstRoute(*router); };
    return context;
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
        MessengerDialogsContext context = homeDialogsContext(registry);
        context.folders = registry.find<MessengerFoldersState>();
        if (ZanthModals* modals = context.modals)
            spawn(modals, MessengerDialogs::deleteFolder(std::move(context), name), "MessengerPage: delete folder");
    };
    c.leaveRoom = [&registry](const RoomPtr& room) {
        MessengerDialogs::showLeaveRoomDialog(homeDialogsContext(registry), room);
    };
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
    const auto openRoom = [&registry](const QString& roomId) {
        if (auto* workspace = registry.find<DispatchingObserver>())
            nav::goToRoomById(registry.get<ZanthRouter>(), *workspace, roomId);
    };
    const auto back = [&registry] { registry.get<ZanthRouter>().pop(); };
    routes.setBuilder(QStringLiteral("archive_page"), [&registry, openRoom, back](const RouterState&) -> QWidget* {
        ArchivePageContext c;
        c.kit = &registry.get<KitContext>();
        c.archive = &registry.get<MessengerState>().archivedState();
        c.openRoom = openRoom;
        c.back = back;
        return new ArchivePage(std::move(c));
    });
    routes.setBuilder(QStringLiteral("room_invitations_page"),
                      [&registry, openRoom, back](const RouterState&) -> QWidget* {
                          RoomInvitationsPageContext c;
                          c.kit = &registry.get<KitContext>();
                          c.state = &registry.get<MessengerState>();
                          c.openRoom = openRoom;
                          c.back = back;
                          c.decline = [&registry](std::shared_ptr<Room> room) {
                              const auto topRoute = [&registry]() -> const void* {
                                  auto* workspace = registry.find<DispatchingObserver>();
                                  return workspace ? static_cast<const void*>(workspace->lastRoute().get()) : nullptr;
                              };
                              return rejectRoomInvitation(registry.find<MessengerState>(), registry.find<ZanthModals>(),
                                                          std::move(room), topRoute);
                          };
                          return new RoomInvitationsPage(std::move(c));
                      });
}

} // namespace zanth::messenger
