/*
 * Turns an invite link into a room: the route's redirect lands on the messenger at once, while a
 * spawned coroutine looks the link up and then goes to the room or shows the link dialog. The
 * hooks are copied into that coroutine, so they last through its waits.
 */
#include "room_join_route.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/timers.h"
#include "zanth_messenger/stores/messenger_external_room_state.h"

#include <QPointer>

namespace zanth::messenger {

QCoro::Task<std::optional<QString>> resolveRoomJoinLink(ZanthRouter& router, RoomJoinRouteHooks hooks,
                                                        QString link) {
    const QPointer<ZanthRouter> alive(&router);
    std::optional<QString> roomId;
    if (MessengerExternalRoomState* external = hooks.externalRoom ? hooks.externalRoom() : nullptr) {
        auto fetching = external->fetchByLink(link);
        roomId = co_await std::move(fetching);
        if (!alive)
            co_return std::nullopt;
    }
    // Reached when the lookup found nothing and also when there is no external room store to ask.
    if (!roomId) {
        auto pausing = timers::delay(kRoomJoinDialogDelay);
        co_await std::move(pausing);
        if (hooks.showLinkIsExpiredOrWrong) {
            auto showing = hooks.showLinkIsExpiredOrWrong();
            co_await std::move(showing);
        }
        co_return std::nullopt;
    }
    // A blank id ends quietly, without the dialog.
    if (!alive || roomId->trimmed().isEmpty())
        co_return std::nullopt;
    alive->goNamed(QStringLiteral("room_page"), {{QStringLiteral("roomId"), nav::roomIdEncode(*roomId)}});
    co_return roomId;
}

void installRoomJoinRoute(ZanthRouter& router, RoomJoinRouteHooks hooks) {
    const int index = router.routes().indexOf(QStringLiteral("room_join"));
    // The "room_join" route must already be in the table when this is called.
    if (index < 0)
        throw UnknownRouteError("room_join");
    ZanthRouter* target = &router;
    router.routes().at(index).redirect = [target, hooks](const RouterState& state) -> std::optional<QString> {
        const QString link = state.pathParameter(QStringLiteral("link"));
        // A redirect must answer immediately, so the lookup cannot be awaited here. An empty link
        // starts none.
        if (!link.isEmpty()) {
            spawn(
                target,
                [target, hooks, link]() -> QCoro::Task<void> {
                    auto resolving = resolveRoomJoinLink(*target, hooks, link);
                    co_await std::move(resolving);
                },
                "the invite link's room");
        }
        return QStringLiteral("/messenger");
    };
}

} // namespace zanth::messenger
