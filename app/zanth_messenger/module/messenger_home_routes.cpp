/*
 * Connects the messenger's pages to the registry's services and the router. messengerPageContext
 * gathers the stores and callbacks of the main page, which makeMessengerColumn builds, while
 * installMessengerHomeRoutes gives the route table a builder for each side page. Pages receive
 * plain callbacks, and most of these look their service up when called, so a missing one usually
 * turns the action into a no-op. The callbacks hold the registry by reference, and some hold the
 * router's address, so both must outlive the pages and the route table.
 */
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
#include "zanth_messenger/module/messenger_wiring.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/models/user.h"
#include "zanth_messenger/pages/archive/archive_page.h"
#include "zanth_messenger/pages/folders/available_folders_page.h"
#include "zanth_messenger/pages/folders/create_or_edit_folder_page.h"
#include "zanth_messenger/pages/public_channels/public_channels_page.h"
#include "zanth_messenger/pages/white_list/white_list_page.h"
#include "zanth_messenger/router/redirects.h"
#include "zanth_messenger/router/room_hooks.h"
#include "zanth_messenger/stores/room_state.h"
#include "zanth_messenger/pages/invitations/room_invitations_page.h"
#include "zanth_messenger/pages/main_page/messenger_page.h"
#include "zanth_messenger/stores/messenger_archived_state.h"
#include "zanth_messenger/stores/last_open_room_id_state.h"
#include "zanth_messenger/stores/messenger_actions_state.h"
#include "zanth_messenger/stores/messenger_folders_state.h"
#include "zanth_messenger/stores/messenger_state.h"
#include "zanth_messenger/ui/actions/messenger_actions.h"
#include "zanth_messenger/ui/dialogs/messenger_dialogs.h"

#include <QApplication>
#include <QPointer>

namespace zanth::messenger {

namespace {

MessengerDialogsContext homeDialogsContext(ServiceRegistry& registry) {
    return messengerDialogsContext(registry);
}

// The common way into a room for the column's callbacks and the public channels page. An event id
// asks for a place in the room, and without a workspace or a router nothing happens.
void homeOpenRoomAt(ServiceRegistry& registry, const QString& roomId, std::optional<QString> eventId,
                std::optional<QString> name) {
    auto* workspace = registry.find<DispatchingObserver>();
    auto* router = registry.find<ZanthRouter>();
    if (!workspace || !router)
        return;
    // The room already open scrolls to the message instead of opening again.
    const nav::RoomHooks hooks = roomStoreHooks([&registry] { return registry.find<MessengerState>(); });
    nav::goToRoomById(*router, *workspace, roomId, eventId, name, hooks);
}

// Turns a task with a result into one without, for callers that get their answer through a
// callback. The task is taken by value, so the coroutine's own frame keeps it alive until the push
// has ended.
QCoro::Task<void> homePushDropped(QCoro::Task<QVariant> pushing) {
    co_await std::move(pushing);
}

// Does nothing when there are no modals: the text is dropped, not queued.
void homeSnackBar(ServiceRegistry& registry, const QString& text, char32_t icon) {
    if (auto* modals = registry.find<ZanthModals>()) {
        ZanthModals::SnackBarOptions options;
        options.iconData = icon;
        modals->showZanthSnackBar(text, options);
    }
}

} // namespace

// Kit, messenger store and router are taken with get and must be available. Folders and the last
// open room are taken with find and may be missing, in which case folders is null and openRoomId
// keeps its default.
MessengerPageContext messengerPageContext(ServiceRegistry& registry) {
    MessengerPageContext c;
    c.kit = &registry.get<KitContext>();
    c.state = &registry.get<MessengerState>();
    c.folders = registry.find<MessengerFoldersState>();
    if (auto* lastOpen = registry.find<LastOpenRoomIdState>())
        c.openRoomId = lastOpen->bindableLastRoomId();
    // A factory rather than a value: the overlay and the window lock are looked up each time an
    // environment is made. The graphics setting is asked of the kit at each call of optimized, so
    // a change shows without a new environment; with no kit it reads as false.
    c.quickActionsEnvironment = [&registry] {
        ZanthQuickActionsWrapStateLocal::Environment environment;
        environment.overlay = registry.find<ZanthOverlayState>();
        environment.windowSizeLock = registry.find<WindowSizeLockState>();
        KitContext* kit = registry.find<KitContext>();
        environment.optimized = [kit] { return kit && kit->optimizedGraphics(); };
        return environment;
    };
    ZanthRouter* router = &registry.get<ZanthRouter>();
    // Without the current query: a room opened at a found message leaves its "ínitialEventId" in
    // the address, and the next page's address must not carry it on.
    auto pushNamed = [router](const char* name) {
        // Keeps only the pointer to the name, so callers must pass string literals or other text
        // that outlives the callback.
        return [router, name] { router->goNamed(QString::fromLatin1(name)); };
    };
    c.openRoom = [&registry](const QString& roomId) { homeOpenRoomAt(registry, roomId, std::nullopt, std::nullopt); };
    c.openRoomAtEvent = [&registry](const QString& roomId, const QString& eventId) {
        homeOpenRoomAt(registry, roomId, eventId, std::nullopt);
    };
    c.openPublicRoom = [&registry](const QString& roomId, const QString& name) {
        // An empty name is passed as none, so that the router sees "no name known" and not a room
        // whose name is blank.
        homeOpenRoomAt(registry, roomId, std::nullopt, name.isEmpty() ? std::nullopt : std::optional<QString>(name));
    };
    c.openRoomDetails = [router](const QString& roomId) {
        // The room id goes through roomIdEncode before it becomes a path parameter, so whoever
        // reads the parameter has to undo that.
        router->goNamed(QStringLiteral("room_details_page"),
                        QMap<QString, QString>{{QStringLiteral("roomId"), nav::roomIdEncode(roomId)}});
    };
    c.openInvitations = pushNamed("room_invitations_page");
    c.openArchive = pushNamed("archive_page");
    c.openAvailableFolders = pushNamed("available_folders");
    c.createGroup = pushNamed("contact_selection_create_group");
    c.sendMessage = pushNamed("contact_selection_send_message");
    c.createChannel = pushNamed("create_channel_entry");
    c.addToWhiteList = [&registry, router] {
        // The router doesn't know how to show messages, so the snack bar is handed along as a
        // callback that finds the modals when it is called.
        if (auto* state = registry.find<MessengerState>())
            mnav::goToAddContactsToWhiteList(*router, *state, [&registry](const QString& text, char32_t icon) {
                homeSnackBar(registry, text, icon);
            });
    };
    c.openWhiteList = pushNamed("white_list_page");
    c.openPublicChannels = [&registry, router] {
        if (auto* state = registry.find<MessengerState>())
            mnav::goToPublicChannelsPage(*router, *state);
    };
    c.createOrEditFolder = [router](std::optional<QString> name) {
        // The mode follows from whether a name is present, not from its text: none opens the
        // editor to create, "Work" opens it to edit that folder. An empty but present name would
        // still mean edit.
        mnav::goToCreateOrEditFolderPage(*router, name, name ? CreateFolderMode::edit : CreateFolderMode::create);
    };
    c.deleteFolder = [&registry](const QString& name) {
        auto* modals = registry.find<ZanthModals>();
        if (modals)
            spawn(modals, MessengerDialogs::deleteFolder(homeDialogsContext(registry), name), "MessengerPage: delete folder");
    };
    c.leaveRoom = [&registry](const RoomPtr& room) {
        MessengerDialogs::showLeaveRoomDialog(homeDialogsContext(registry), room);
    };
    c.inviteToRoom = [&registry, router](const RoomPtr& room) {
        if (!room)
            return;
        // Takes the focus away from whatever holds it, such as a text field, before the picker
        // opens.
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        // The id is copied out so that onSelect doesn't keep the room object alive while the
        // picker is open.
        const QString roomId = room->id();
        auto onSelect = [&registry, router, roomId](const QList<MatrixProfile>& selection) {
            // The invitation is started but not awaited, so the picker closes at once and doesn't
            // wait for the server. It closes as well when the store is gone and nothing could be
            // sent.
            if (auto* state = registry.find<MessengerState>())
                spawn(state, state->actionsState().inviteToRoom(roomId, selection), "MessengerPage: invite");
            router->pop();
        };
        // The push ends with a value nobody needs here, since the selection arrives through
        // onSelect; homePushDropped takes it off. The room's present participants go along as
        // profiles.
        spawn(router, homePushDropped(mnav::goToContactSelectionPage(*router, matrixUsersToProfiles(room->participants()),
                                                                 std::move(onSelect))),
              "MessengerPage: invite picker");
    };
    return c;
}

// Gives null while the store or the kit is missing, so the caller must be ready for no column.
// These checks come first because messengerPageContext takes both by reference. The page is made
// without a parent, and the caller has to give it one or delete it.
QWidget* makeMessengerColumn(ServiceRegistry& registry) {
    if (!registry.find<MessengerState>() || !registry.find<KitContext>())
        return nullptr;
    return new MessengerPage(messengerPageContext(registry));
}

// Only stores the builders; no page is made here. A builder looks its services up when it runs, so
// they need not exist yet at installation, but they must by the time the route is opened. A
// builder makes a new, parentless page at each run.
void installMessengerHomeRoutes(RouteTable& routes, ServiceRegistry& registry) {
    routes.setBuilder(QStringLiteral("messenger_page"), [&registry](const RouterState&) -> QWidget* {
        return new MessengerOnlyHomePage(registry.get<KitContext>());
    });
    // Shared by the archive and the invitations. It opens the room by id alone, without the event
    // id, name and room hooks that homeOpenRoomAt passes on.
    const auto openRoom = [&registry](const QString& roomId) {
        if (auto* workspace = registry.find<DispatchingObserver>())
            nav::goToRoomById(registry.get<ZanthRouter>(), *workspace, roomId);
    };
    // Copied into the pages below; the router is looked up at the press and not when the routes
    // are installed.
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
                              // Gives the identity of the route on top as a bare address, or null
                              // without a workspace. It is asked anew at each call, so two answers
                              // can be compared to see whether another route has come on top. The
                              // address is for comparing only, as nothing here keeps the route
                              // alive.
                              const auto topRoute = [&registry]() -> const void* {
                                  auto* workspace = registry.find<DispatchingObserver>();
                                  return workspace ? static_cast<const void*>(workspace->lastRoute().get()) : nullptr;
                              };
                              // Store and modals may be null here, and they are passed on as they
                              // are. The result is returned so that the page can follow how the
                              // refusal went.
                              return rejectRoomInvitation(registry.find<MessengerState>(), registry.find<ZanthModals>(),
                                                          std::move(room), topRoute);
                          };
                          return new RoomInvitationsPage(std::move(c));
                      });
    routes.setBuilder(QStringLiteral("white_list_page"), [&registry, back](const RouterState&) -> QWidget* {
        WhiteListPageContext c;
        c.kit = &registry.get<KitContext>();
        c.whiteList = &registry.get<MessengerState>().whiteListState();
        c.addContacts = [&registry] {
            if (auto* state = registry.find<MessengerState>())
                mnav::goToAddContactsToWhiteList(
                    registry.get<ZanthRouter>(), *state,
                    [&registry](const QString& text, char32_t icon) { homeSnackBar(registry, text, icon); }, false);
        };
        c.removeContact = [&registry](const MatrixProfile& profile) {
            MessengerDialogs::deleteContactFromWhiteList(homeDialogsContext(registry), profile);
        };
        c.back = back;
        return new WhiteListPage(std::move(c));
    });
    routes.setBuilder(QStringLiteral("public_channels"), [&registry, back](const RouterState&) -> QWidget* {
        PublicChannelsPageContext c;
        c.kit = &registry.get<KitContext>();
        c.channels = &registry.get<MessengerState>().publicChannelsState();
        // Reached by its address rather than by the menu: nothing asked for the directory yet.
        if (c.channels->rooms().isEmpty() && !c.channels->isLoading())
            spawn(c.channels, c.channels->refresh(), "PublicChannelsPage: first page");
        // Asked of the store at each call, so a room joined while the page is open counts at the
        // next question. Without a store no room counts as joined.
        c.isJoined = [&registry](const QString& roomId) {
            auto* state = registry.find<MessengerState>();
            return state && state->joinedRoomIds().contains(roomId);
        };
        c.openRoom = [&registry](const QString& roomId, const QString& name) {
            // The directory's name for the room goes along; an empty one becomes none, as in
            // openPublicRoom above.
            homeOpenRoomAt(registry, roomId, std::nullopt, name.isEmpty() ? std::nullopt : std::optional<QString>(name));
        };
        c.openDetails = [&registry](const QString& roomId) {
            if (auto* workspace = registry.find<DispatchingObserver>())
                mnav::goToRoomDetails(registry.get<ZanthRouter>(), *workspace, roomId);
        };
        c.back = back;
        return new PublicChannelsPage(std::move(c));
    });
    routes.setBuilder(QStringLiteral("available_folders"), [&registry, back](const RouterState&) -> QWidget* {
        AvailableFoldersPageContext c;
        c.kit = &registry.get<KitContext>();
        c.folders = &registry.get<MessengerFoldersState>();
        c.openEditor = [&registry](std::optional<QString> name, CreateFolderMode mode) {
            mnav::goToCreateOrEditFolderPage(registry.get<ZanthRouter>(), name, mode);
        };
        c.back = back;
        return new AvailableFoldersPage(std::move(c));
    });
    // Builds the one editor page behind both folder routes, which differ only in the mode and in
    // where the name comes from. Modals may be null; the stores and the kit may not.
    const auto folderEditor = [&registry, back](CreateFolderMode mode, QString name) -> QWidget* {
        CreateOrEditFolderPageContext c;
        c.kit = &registry.get<KitContext>();
        c.root = &registry.get<MessengerState>();
        c.folders = &registry.get<MessengerFoldersState>();
        c.modals = registry.find<ZanthModals>();
        c.mode = mode;
        c.folderName = std::move(name);
        c.back = back;
        // Leaves the whole stack of pages at once, whereas back removes only the top one.
        c.popUntilFirstRoute = [&registry] { nav::popUntilFirstRoute(registry.get<ZanthRouter>()); };
        return new CreateOrEditFolderPage(std::move(c));
    };
    routes.setBuilder(QStringLiteral("create_folder_page"), [folderEditor](const RouterState& state) -> QWidget* {
        // Here the name is an optional query parameter of the address, since a new folder needs
        // none to open the editor.
        return folderEditor(CreateFolderMode::create, state.queryParameter(QStringLiteral("name")));
    });
    routes.setBuilder(QStringLiteral("edit_folder_page"), [folderEditor](const RouterState& state) -> QWidget* {
        // Here the name is part of the path, because it says which folder is being edited.
        return folderEditor(CreateFolderMode::edit, state.pathParameter(QStringLiteral("name")));
    });
}

} // namespace zanth::messenger
