/*
 * Sets the builders of the contact pickers, room details, members, invite links and group form in
 * the route table, and gives MessengerPages the handlers of the pages shown without a route. A
 * builder collects what its page needs from the registry and returns null when a required service
 * or its data is absent. A routeless handler is a coroutine: it checks the same way, builds the
 * page, passes it to showRoutelessPage and returns what that yields. Stores are mostly looked up
 * again when a callback runs, while the router and the kit are kept as plain pointers and have to
 * outlive the pages.
 */
#include "messenger_room_pages_routes.h"

#include "messenger_message_rows.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/routeless_page.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/navigation/dispatching_observer.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_media/module/media_routes.h"
#include "zanth_messenger//pages/contact_selection/contact_selection_page.h"
#include "zanth_messenger/pages/details/room_details_page.h"
#include "zanth_messenger/pages/members/room_members_page.h"
#include "zanth_messenger/pages/invite_links/room_invite_links_page.h"
#include "zanth_messenger/pages/polls/create_poll_page.h"
#include "zanth_messenger/pages/polls/poll_result_page.h"
#include "zanth_messenger/pages/room_picker/room_selection_page.h"
#include "zanth_messenger/pages/source/source_pages.h"
#include "zanth_messenger/stores/messenger_sync_state.h"
#include "zanth_messenger/router/messenger_pages.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_messenger/pages/group/group_create_and_update_page.h"
#include "zanth_messenger/router/messenger_routes.h"
#include "zanth_messenger/router/redirects.h"
#include "zanth_messenger/services/messenger_repository.h"
#include "zanth_messenger/stores/messenger_state.h"
#include "zanth_messenger/ui/dialogs/messenger_dialogs.h"

namespace zanth::messenger {

namespace {

// The hooks hold the registry by reference and no store, so the set can be built anew for one
// route and thrown away. A hook called after its store has left the registry gets null, not a
// dangling pointer.
MessengerRoutesHooks roomPagesHooks(ServiceRegistry& registry) {
    MessengerRoutesHooks hooks;
    hooks.root = [&registry] { return registry.find<MessengerState>(); };
    hooks.repository = [&registry] { return registry.find<MessengerRepository>(); };
    hooks.workspace = [&registry]() -> const DispatchingObserver* { return registry.find<DispatchingObserver>(); };
    hooks.showDirectChatError = [&registry](const QString& text, const QString& requestId) {
        // With no modals registered the error is not shown at all; the modals also serve as the
        // context of the spawned dialog.
        if (auto* modals = registry.find<ZanthModals>())
            spawn(modals, modals->showFailureDialog(text, requestId), "the direct chat's error");
    };
    return hooks;
}

// Shared by the two kinds of picker route. The caller must have checked that KitContext is
// registered, because it is fetched with get; MessengerState may be absent, and then directChat
// keeps its default. The page is made without a parent, so whoever receives it from the builder
// has to take it over.
QWidget* pickerPage(ServiceRegistry& registry, const ContactSelectionPageInitData& data) {
    ContactSelectionPageContext context;
    context.kit = &registry.get<KitContext>();
    context.repository = [&registry] { return registry.find<MessengerRepository>(); };
    if (auto* root = registry.find<MessengerState>())
        context.directChat = &root->directChatNetworkState();
    context.close = [&registry] { registry.get<ZanthRouter>().pop(); };
    return new ContactSelectionPage(std::move(context), data);
}

// Turns the path form of a room id back into the real one: "!abc--example.org" becomes
// "!abc:example.org". Each "--" in the parameter is replaced, not just the first, and an id
// without one comes back unchanged.
QString routeRoomId(const RouterState& state) {
    return state.pathParameter(QStringLiteral("roomId")).replace(QStringLiteral("--"), QStringLiteral(":"));
}

} // namespace

void installMessengerRoomPagesRoutes(RouteTable& routes, ServiceRegistry& registry) {
    // The five names share one builder, and the lambda does not capture the name. Whatever sets
    // these pickers apart therefore has to come out of the router state inside pickerInitDataFor.
    for (const char* name : {"contact_selection_send_message", "contact_selection_create_group",
                             "add_moderators_contact_selection_page", "invite_contact_selection_page",
                             "add_new_user_contact_selection_page"}) {
        routes.setBuilder(QString::fromLatin1(name), [&registry](const RouterState& state) -> QWidget* {
            if (!registry.find<MessengerState>() || !registry.find<KitContext>())
                return nullptr;
            // Empty when no picker can be made for this state; the route then gets a null page, as
            // it does when a store is missing.
            const std::optional<ContactSelectionPageInitData> data =
                pickerInitDataFor(registry.get<ZanthRouter>(), roomPagesHooks(registry), state);
            return data ? pickerPage(registry, *data) : nullptr;
        });
    }
    // The general picker: the opener passes the init data itself in extra, so nothing is derived
    // from the path. An extra of another type, or none, gives a null page. MessengerState is not
    // demanded here, since pickerPage copes without it.
    routes.setBuilder(QStringLiteral("contact_selection_page"), [&registry](const RouterState& state) -> QWidget* {
        if (!registry.find<KitContext>() || !state.extra.canConvert<ContactSelectionPageInitData>())
            return nullptr;
        return pickerPage(registry, state.extra.value<ContactSelectionPageInitData>());
    });
    routes.setBuilder(QStringLiteral("room_details_page"), [&registry](const RouterState& state) -> QWidget* {
        auto* root = registry.find<MessengerState>();
        if (!root || !registry.find<KitContext>())
            return nullptr;
        // Has to run before the page is constructed: the page is handed just the root and a room
        // id, so the room's state must be prepared under the root by then.
        initializeRoomStateByRouter(*root, state);
        RoomDetailsPageContext context;
        context.kit = &registry.get<KitContext>();
        context.root = root;
        // The modals and the workspace are passed as found and may be null; the kit and the router
        // are fetched with get and must be registered.
        context.modals = registry.find<ZanthModals>();
        context.router = &registry.get<ZanthRouter>();
        context.workspace = registry.find<DispatchingObserver>();
        context.attached = attachedContentsHooks(registry);
        return new RoomDetailsPage(context, routeRoomId(state));
    });
    // One builder body for two routes: the plain members route shows all, the moderators route
    // shows moderators, and the mode is fixed when the routes are installed.
    for (const auto& [name, mode] : {std::pair{"room_members_page", RoomMembersShowMode::all},
                                     std::pair{"room_members_moderators_page", RoomMembersShowMode::moderators}}) {
        // Copied to an ordinary variable for the capture below, because lambdas could not capture
        // a structured binding before C++20 and some compilers were late to allow it. The copy
        // also keeps the value after the loop's pair is gone.
        const RoomMembersShowMode shown = mode;
        routes.setBuilder(QString::fromLatin1(name), [&registry, shown](const RouterState& state) -> QWidget* {
            auto* root = registry.find<MessengerState>();
            if (!root || !registry.find<KitContext>())
                return nullptr;
            initializeRoomStateByRouter(*root, state);
            RoomMembersPageContext context;
            context.kit = &registry.get<KitContext>();
            context.root = root;
            context.modals = registry.find<ZanthModals>();
            context.router = &registry.get<ZanthRouter>();
            return new RoomMembersPage(context, routeRoomId(state), shown);
        });
    }
    // The request comes by reference, and the caller's object may be gone once the coroutine
    // suspends. So everything wanted from it is copied into the items and the page before the
    // co_await; keep new reads of it above that point.
    MessengerPages::instance().setRouteless(
        routeless::roomSelection, [&registry](ZanthRouter&, const RoutelessPage& request) -> QCoro::Task<QVariant> {
            auto* root = registry.find<MessengerState>();
            if (!root || !registry.find<KitContext>())
                co_return QVariant();
            RoomSelectionItems items;
            items.messages = request.messages;
            items.contact = request.contact;
            // A shared item travels as a variant: one of another type shares nothing.
            if (request.news.metaType() == QMetaType::fromType<CmsNews>())
                items.news = request.news.value<CmsNews>();
            if (request.story.metaType() == QMetaType::fromType<CmsStory>())
                items.story = request.story.value<CmsStory>();
            if (request.activity.metaType() == QMetaType::fromType<BaseCmsActivity>())
                items.activity = request.activity.value<BaseCmsActivity>();
            if (request.discount.metaType() == QMetaType::fromType<CmsDiscount>())
                items.discount = request.discount.value<CmsDiscount>();
            RoomSelectionPageContext context;
            context.kit = &registry.get<KitContext>();
            context.root = root;
            context.modals = registry.find<ZanthModals>();
            context.workspace = registry.find<DispatchingObserver>();
            // Breaks a circle: the page needs its close callback in the constructor, while the
            // callback needs the page. The callback shares this holder, which is filled once the
            // page exists. Being a QPointer, it turns null when the page is deleted, so a late
            // close never sees a dangling address.
            auto shown = std::make_shared<QPointer<QWidget>>();
            // Taken out first, since the context is moved into the page below and the callback
            // must not refer to it.
            KitContext* kit = context.kit;
            context.close = [kit, shown] { modalPop(*kit, *shown); };
            auto* page = new RoomSelectionPage(std::move(context),
                                               request.title.isEmpty() ? QStringLiteral("Выбрать чат") : request.title,
                                               std::move(items));
            *shown = page;
            // The task is kept in a local, which lives in the coroutine's frame until the page's
            // result arrives.
            auto showing = showRoutelessPage(registry.find<ZanthModals>(), registry.get<KitContext>(), page);
            co_return co_await std::move(showing);
        });
    MessengerPages::instance().setRouteless(
        routeless::pollResult, [&registry](ZanthRouter&, const RoutelessPage& request) -> QCoro::Task<QVariant> {
            // The poll is dereferenced below, so a request without one ends here with an empty
            // result and no page. The room is passed on unchecked.
            if (!request.poll || !registry.find<KitContext>())
                co_return QVariant();
            KitContext* kit = &registry.get<KitContext>();
            auto shown = std::make_shared<QPointer<QWidget>>();
            auto* page = new PollResultPage(
                *kit, *request.poll, request.room,
                [&registry] { return registry.find<MessengerRepository>(); },
                [kit, shown] { modalPop(*kit, *shown); });
            *shown = page;
            auto showing = showRoutelessPage(registry.find<ZanthModals>(), registry.get<KitContext>(), page);
            co_return co_await std::move(showing);
        });
    routes.setBuilder(QStringLiteral("room_invite_links_page"), [&registry](const RouterState& state) -> QWidget* {
        auto* root = registry.find<MessengerState>();
        if (!root || !registry.find<KitContext>())
            return nullptr;
        RoomInviteLinksPageContext context;
        context.kit = &registry.get<KitContext>();
        context.root = root;
        context.repository = [&registry] { return registry.find<MessengerRepository>(); };
        context.modals = registry.find<ZanthModals>();
        ZanthRouter* router = &registry.get<ZanthRouter>();
        // Runs when a link is to be shown, perhaps long after the page was built, so the services
        // are looked up afresh. Without modals nothing happens; the root and the workspace are
        // passed on even when null.
        context.showLink = [&registry, router](const QString& link, const RoomPtr& room) {
            auto* modals = registry.find<ZanthModals>();
            if (!modals)
                return;
            MessengerDialogsContext dialogs;
            dialogs.kit = &registry.get<KitContext>();
            dialogs.modals = modals;
            dialogs.root = registry.find<MessengerState>();
            dialogs.workspace = registry.find<DispatchingObserver>();
            // Captures the router alone, because the dialogs context is a local of this call and
            // the sheet outlasts it.
            dialogs.popUntilFirstRoute = [router] { nav::popUntilFirstRoute(*router); };
            spawn(modals, MessengerDialogs::showRoomLink(dialogs, link, room), "the invite link's sheet");
        };
        return new RoomInviteLinksPage(std::move(context), routeRoomId(state));
    });
    MessengerPages::instance().setRouteless(
        routeless::createPoll, [&registry](ZanthRouter&, const RoutelessPage& request) -> QCoro::Task<QVariant> {
            // A poll needs a room to go to, so a request without one opens nothing. MessengerState
            // is not checked: the page's root may be null.
            if (!request.room || !registry.find<KitContext>())
                co_return QVariant();
            CreatePollPageContext context;
            context.kit = &registry.get<KitContext>();
            context.modals = registry.find<ZanthModals>();
            context.root = registry.find<MessengerState>();
            auto shown = std::make_shared<QPointer<QWidget>>();
            KitContext* kit = context.kit;
            context.close = [kit, shown] { modalPop(*kit, *shown); };
            auto* page = new CreatePollPage(std::move(context), request.room, request.replyEvent,
                                            request.onBehalfOfChannel);
            *shown = page;
            // The one page in this function shown with an explicit false as the last argument; the
            // others take the default.
            auto showing = showRoutelessPage(registry.find<ZanthModals>(), registry.get<KitContext>(), page, false);
            co_return co_await std::move(showing);
        });
    MessengerPages::instance().setRouteless(
        routeless::roomSource, [&registry](ZanthRouter&, const RoutelessPage& request) -> QCoro::Task<QVariant> {
            if (!request.room || !registry.find<KitContext>())
                co_return QVariant();
            KitContext* kit = &registry.get<KitContext>();
            auto shown = std::make_shared<QPointer<QWidget>>();
            // The refresh callback keeps the id by value, so it depends neither on the request,
            // which may be gone by then, nor on the room object.
            const QString roomId = request.room->id();
            auto* page = new RoomSourcePage(
                *kit, request.room, [kit, shown] { modalPop(*kit, *shown); },
                [&registry, roomId] {
                    // The sync state belongs to the root, so the root is looked up on each
                    // refresh; after it has left the registry a refresh does nothing.
                    if (auto* root = registry.find<MessengerState>())
                        spawn(root, root->syncState().fetchRoom(roomId), "the room source's refresh");
                });
            *shown = page;
            auto showing = showRoutelessPage(registry.find<ZanthModals>(), registry.get<KitContext>(), page);
            co_return co_await std::move(showing);
        });
    MessengerPages::instance().setRouteless(
        routeless::eventSource, [&registry](ZanthRouter&, const RoutelessPage& request) -> QCoro::Task<QVariant> {
            // The event is dereferenced when the page is built, hence the check before anything is
            // allocated.
            if (!request.event || !registry.find<KitContext>())
                co_return QVariant();
            KitContext* kit = &registry.get<KitContext>();
            auto shown = std::make_shared<QPointer<QWidget>>();
            auto* page = new MessengerEventSourcePage(*kit, *request.event, [kit, shown] { modalPop(*kit, *shown); });
            *shown = page;
            auto showing = showRoutelessPage(registry.find<ZanthModals>(), registry.get<KitContext>(), page);
            co_return co_await std::move(showing);
        });
    routes.setBuilder(QStringLiteral("group_create_and_update_page"), [&registry](const RouterState& state) -> QWidget* {
        auto* root = registry.find<MessengerState>();
        if (!root || !registry.find<KitContext>())
            return nullptr;
        // Init data is optional here, unlike in contact_selection_page: without a matching extra
        // the form opens with default-constructed data instead of giving a null page.
        GroupCreateAndUpdatePageInitData data;
        if (state.extra.canConvert<GroupCreateAndUpdatePageInitData>())
            data = state.extra.value<GroupCreateAndUpdatePageInitData>();
        GroupPageContext context;
        context.kit = &registry.get<KitContext>();
        context.root = root;
        context.repository = [&registry] { return registry.find<MessengerRepository>(); };
        context.modals = registry.find<ZanthModals>();
        ZanthRouter* router = &registry.get<ZanthRouter>();
        context.close = [router] { router->pop(); };
        context.popToFirst = [router] { nav::popUntilFirstRoute(*router); };
        // The media dialogs' context is made when a picture is asked for, so it reflects the
        // registry at that moment. The caller receives the crop dialog's result directly.
        context.cropImage = [&registry](bool fromCamera) {
            return ZanthMediaDialogs::goToCropImage(mediaDialogsContext(registry), fromCamera);
        };
        // Going to a room needs the workspace observer as well as the router; with none registered
        // the call does nothing and the form stays where it is.
        context.openRoom = [&registry, router](const QString& roomId) {
            if (auto* workspace = registry.find<DispatchingObserver>())
                nav::goToRoomById(*router, *workspace, roomId);
        };
        return new GroupCreateAndUpdatePage(std::move(context), std::move(data));
    });
}

} // namespace zanth::messenger
