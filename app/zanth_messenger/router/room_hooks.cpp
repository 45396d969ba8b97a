/*
 * Builds the hook that passes a scroll request to the named room's store. The root is fetched anew
 * at each call, and an empty getter or a null root ends the request quietly.
 */
#include "room_hooks.h"

#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/stores/messenger_state.h"

namespace zanth::messenger {

nav::RoomHooks roomStoreHooks(std::function<MessengerState*()> root) {
    nav::RoomHooks hooks;
    hooks.scrollToEventId = [root = std::move(root)](const QString& roomId, const QString& eventId) {
        MessengerState* state = root ? root() : nullptr;
        if (!state)
            return;
        RoomState* room = state->getRoomState(roomId);
        spawn(room, [room, eventId] { return room->scrollToEventId(eventId); }, "RoomState.scrollToEventId");
    };
    return hooks;
}

} // namespace zanth::messenger
