#pragma once

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace zanth {
class ZanthRouter;
}

namespace zanth::messenger {

class MessengerExternalRoomState;

struct RoomJoinRouteHooks {
    // The invite-link store of the root store; null while there is none.
    std::function<MessengerExternalRoomState*()> externalRoom;
    // Tells that the link leads nowhere and waits until the dialog is closed.
    std::function<QCoro::Task<void>()> showLinkIsExpiredOrWrong;
};

// The pause before the dialog of a link that leads to no room.
inline constexpr std::chrono::milliseconds kRoomJoinDialogDelay{300};

// The redirect of the invite-link route "join/:link": it lands on the messenger at once and, for
// a link, resolves it there and then goes to the room's page; a link that leads to no room shows
// the dialog first and stays on the messenger.
void installRoomJoinRoute(ZanthRouter& router, RoomJoinRouteHooks hooks);

// The resolution of one link, awaited by the redirect's own work: the room id gone to, if any.
QCoro::Task<std::optional<QString>> resolveRoomJoinLink(ZanthRouter& router, RoomJoinRouteHooks hooks,
                                                        QString link);

} // namespace zanth::messenger
