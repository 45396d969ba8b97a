#pragma once

#include <QCoroTask>

#include <functional>
#include <memory>

namespace zanth {
class ZanthModals;
}

namespace zanth::messenger {

class MessengerState;
class Room;

// Declines an invitation: leaves the invited room. A failure shows the error dialog with the
// request id, unless the user has moved on to another screen (topRoute differs before and
// after); the leave's error is then cleared so a second try starts clean.
QCoro::Task<void> rejectRoomInvitation(MessengerState* state, ZanthModals* modals, std::shared_ptr<Room> room,
                                       std::function<const void*()> topRoute, bool refreshArchive = true);

} // namespace zanth::messenger
