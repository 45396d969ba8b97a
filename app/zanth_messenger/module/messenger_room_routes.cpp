/*
 * Connects the chat and thread pages to the rest of the program. For the "room_page" route,
 * roomPageContext packs the stores and a set of callbacks into one context, through which the page
 * navigates, opens dialogs and joins the room. The thread page has no route: its handler builds a
 * smaller context with view-only rows and shows the page as a popup. The router, kit and messenger
 * state are held as plain pointers, so they must outlive the pages, while the modals are looked up
 * at each use and may be missing.
 */
#include "messenger_room_routes.h"

#include "messenger_message_rows.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/stores/logs_state.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/helpers.h"
#include "zanth_messenger/pages/room/room_page.h"
#include "zanth_messenger/pages/thread_page/thread_page.h"
#include "zanth_messenger/router/messenger_pages.h"
#include "zanth_messenger/router/redirects.h"
#include "zanth_messenger/stores/messenger_medias_state.h"
#include "zanth_messenger/stores/messenger_state.h"
#include "zanth_messenger/ui/actions/room_actions_handling.h"
#include "zanth_messenger/ui/timeline/message_timeline_rows.h"
#include "zanth_common/services/navigation/dispatching_observer.h"

#include <QPointer>

#include <memory>

namespace zanth::messenger {

// KitContext, MessengerState and ZanthRouter must be registered before this is called, since they
// are fetched with get; the route's builder checks the first two.
RoomPageContext roomPageContext(ServiceRegistry& registry) {
    RoomPageContext c;
    c.kit = &registry.get<KitContext>();
    c.messenger = &registry.get<MessengerState>();
    ZanthRouter* router = &registry.get<ZanthRouter>();
    c.close = [router] { router->pop(); };
    c.popUntilFirstRoute = [router] { nav::popUntilFirstRoute(*router); };
    c.openRoomDetails = [router](const QString& roomId) {
        router->goNamed(QStringLiteral("room_details_page"),
                        QMap<QString, QString>{{QStringLiteral("roomId"), nav::roomIdEncode(roomId)}});
    };
    c.openThread = [router](const QString& roomId, const QString& eventId) {
        mnav::goToThread(*router, roomId, eventId);
    };
    // Must follow the assignment of openThread: the function is copied into the rows here, and set
    // any later it would reach them empty.
    c.rows = std::make_shared<MessageTimelineRowFactory>(messageRowsContext(registry, c.openThread));
    c.logs = registry.find<LogsState>();
    c.openRoomSource = [router](const RoomPtr& room) {
        spawn(router, [router, room]() -> QCoro::Task<void> {
            auto opening = mnav::gotoRoomSourcePage(*router, room);
            co_await std::move(opening);
        }, "room page: source");
    };
    c.snackBar = [&registry](const QString& text, char32_t icon) {
        // Without modals the message is dropped silently.
        if (auto* modals = registry.find<ZanthModals>()) {
            ZanthModals::SnackBarOptions options;
            options.iconData = icon;
            modals->showZanthSnackBar(text, options);
        }
    };
    c.dialog = [&registry](ZanthAlertDialog::Settings settings) {
        auto* modals = registry.find<ZanthModals>();
        if (!modals) {
            // The settings carry the button as a raw pointer. No dialog will take it over on this
            // path, so it is freed here; deleting null does nothing.
            delete settings.copyButton;
            return;
        }
        spawn(
            modals,
            [modals, settings]() -> QCoro::Task<void> {
                // The settings were captured by value, because the caller's copy ends before the
                // dialog does.
                auto showing = modals->showAlertDialog(settings);
                co_await std::move(showing);
            },
            "RoomPage: dialog");
    };
    // A separate pointer for the capture, as c is a local that is gone once the context has been
    // returned.
    MessengerState* messenger = c.messenger;
    c.somethingIsPlaying = [messenger] { return messenger->mediasState().somethingIsPlaying(); };
    c.confirm = [&registry](MessengerDialogs::Confirmation confirmation) {
        MessengerDialogsContext dialogs;
        dialogs.kit = registry.find<KitContext>();
        dialogs.modals = registry.find<ZanthModals>();
        dialogs.root = registry.find<MessengerState>();
        return MessengerDialogs::confirm(dialogs, std::move(confirmation));
    };
    c.forward = [router](const QList<Event>& messages) {
        mnav::RoomSelectItems items;
        items.messages = messages;
        items.title = QStringLiteral("Переслать сообщение");
        mnav::goToRoomSelectPage(*router, items);
    };
    c.join = [&registry](RoomState& state) {
        RoomJoinContext join;
        join.kit = registry.find<KitContext>();
        join.modals = registry.find<ZanthModals>();
        join.actions = &registry.get<MessengerState>().actionsState();
        // A mere address for telling routes apart, not for use as an object. It is a function
        // because the user may move to another page while the join is running; without a workspace
        // it gives null.
        join.topRoute = [&registry]() -> const void* {
            auto* workspace = registry.find<DispatchingObserver>();
            return workspace ? static_cast<const void*>(workspace->lastRoute().get()) : nullptr;
        };
        // The page stays after a failure, so that the button can be pressed again.
        spawn(&state, [&state, join] { return handleRoomJoin(state, join); }, "RoomPage: join");
    };
    return c;
}

void installMessengerRoomRoutes(RouteTable& routes, ServiceRegistry& registry) {
    routes.setBuilder(QStringLiteral("room_page"), [&registry](const RouterState& state) -> QWidget* {
        // Checked first because roomPageContext fetches both with get.
        if (!registry.find<MessengerState>() || !registry.find<KitContext>())
            return nullptr;
        return new RoomPage(roomPageContext(registry),
                            helpers::roomIdDecode(state.pathParameter(QStringLiteral("roomId"))));
    });
    // The thread page: on the window's overlay, over the chat it was opened from.
    MessengerPages::instance().setRouteless(
        routeless::thread, [&registry](ZanthRouter&, const RoutelessPage& page) -> QCoro::Task<QVariant> {
            auto* modals = registry.find<ZanthModals>();
            if (!modals || !registry.find<MessengerState>() || !registry.find<KitContext>())
                co_return QVariant();
            ThreadPageContext c;
            c.kit = &registry.get<KitContext>();
            c.messenger = &registry.get<MessengerState>();
            // The post and the comments are message views; the post's own thread line is not drawn.
            MessageRowsContext rows = viewOnlyRowsContext(registry);
            // Set before the rows are moved into the factory on the next line; afterwards this
            // copy is spent.
            rows.threadRootId = page.eventId;
            c.rows = std::make_shared<MessageTimelineRowFactory>(std::move(rows));
            c.confirmDelete = [&registry] {
                MessengerDialogsContext dialogs;
                dialogs.kit = registry.find<KitContext>();
                dialogs.modals = registry.find<ZanthModals>();
                dialogs.root = registry.find<MessengerState>();
                return MessengerDialogs::deleteMessage(dialogs);
            };
            // Lets the close callback exist before the page: the context goes to the constructor
            // with the holder still empty, and the holder is filled right after.
            auto holder = std::make_shared<QPointer<ThreadPage>>();
            KitContext* kit = c.kit;
            c.close = [kit, holder] {
                // Null before the page is stored and again after it is deleted, so an early or
                // repeated close does nothing.
                if (*holder)
                    modalPop(*kit, holder->data());
            };
            auto* screen = new ThreadPage(c, page.roomId, page.eventId);
            *holder = screen;
            ZanthModals::PopupOptions options;
            options.heightFactor = 1.0;
            // Ends when the popup does, and its result becomes the handler's; the page id strings
            // were read before this wait.
            auto showing = modals->showPopup(screen, options);
            co_return co_await std::move(showing);
        });
}

} // namespace zanth::messenger
