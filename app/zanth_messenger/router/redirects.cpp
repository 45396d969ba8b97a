#include "redirects.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/navigation/dispatching_observer.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/stores/messenger_state.h"

namespace zanth::messenger::mnav {

QString fetchUserUpn(const QString& matrixUserId) {
    QString local = matrixUserId.section(QLatin1Char(':'), 0, 0);
    if (local.startsWith(QLatin1Char('@')))
        local.remove(0, 1);
    return local.replace(QLatin1Char('_'), QLatin1Char('@'));
}

void goToMessengerContactPage(ZanthRouter& router, const QString& matrixUserId) {
    nav::goToUserDetailsPage(router, fetchUserUpn(matrixUserId), false);
}

void popUntilFirstRoute(ZanthRouter& router) {
    nav::popUntil(router, NavigatorKind::workspace,
                  [](const ObservedRoute& route, bool isFirst) { return nav::checkFirstRoute(route, isFirst); });
}

void goToRoomDetails(ZanthRouter& router, const DispatchingObserver& workspace, const QString& roomId) {
    const QString encoded = nav::roomIdEncode(roomId);
    if (workspace.containsRoomDetailsWithId(encoded) || workspace.containsRoomDetailsWithId(roomId)) {
        nav::popUntil(router, NavigatorKind::workspace, [encoded, roomId](const ObservedRoute& route, bool isFirst) {
            if (isFirst)
                return true;
            if (route.name != QLatin1String("room_details_page"))
                return false;
            const QString id = route.arguments.value(QStringLiteral("roomId")).toString();
            return id == encoded || id == roomId;
        });
        return;
    }
    auto pushing = router.pushNamed(QStringLiteral("room_details_page"), {{QStringLiteral("roomId"), encoded}});
    spawn(
        &router, [pushing = std::move(pushing)]() mutable -> QCoro::Task<void> { co_await std::move(pushing); },
        "mnav::goToRoomDetails");
}

void goToPublicChannelsPage(ZanthRouter& router, MessengerState& root) {
    if (router.isCurrentRoute(QStringLiteral("public_channels")))
        return;
    PublicChannelsState* channels = &root.publicChannelsState();
    spawn(channels, [channels] { return channels->initialize(); }, "PublicChannelsState.initialize");
    auto pushing = router.pushNamed(QStringLiteral("public_channels"));
    spawn(
        &router, [pushing = std::move(pushing)]() mutable -> QCoro::Task<void> { co_await std::move(pushing); },
        "mnav::goToPublicChannelsPage");
}

void goToGenerateRoomInviteLinks(ZanthRouter& router, const RoomPtr& room,
                                 const std::function<void(const QString& link, const RoomPtr& room)>& showLink) {
    if (!room || !room->canGenerateLink())
        return;
    if (room->isChannel()) {
        const QString link = room->link();
        if (!link.trimmed().isEmpty() && showLink)
            showLink(link, room);
        return;
    }
    if (!room->isGroup())
        return;
    auto pushing =
        router.pushNamed(QStringLiteral("room_invite_links_page"), {{QStringLiteral("roomId"), nav::roomIdEncode(room->id())}});
    spawn(
        &router, [pushing = std::move(pushing)]() mutable -> QCoro::Task<void> { co_await std::move(pushing); },
        "mnav::goToGenerateRoomInviteLinks");
}

void goToChatBotRoom(ZanthRouter& router, const DispatchingObserver& workspace, MessengerState& root,
                     const std::function<void(const QString& title)>& showAlert) {
    const std::optional<QString> roomId = root.chatBotRoomId();
    if (root.isChatBotReady() && roomId) {
        nav::goToRoomById(router, workspace, *roomId);
        return;
    }
    if (showAlert)
        showAlert(kChatBotNotReadyTitle);
}

} // namespace zanth::messenger::mnav
