#pragma once

#include "zanth_messenger/models/room.h"

#include <QCoroTask>

#include <functional>

namespace zanth {
class KitContext;
class ZanthModals;
} // namespace zanth

namespace zanth::messenger {

class MessengerActionsState;
class RoomState;

// The screen that asked, as the observed navigation knows it: the same before and after a request
// when the user stayed.
using TopRoute = std::function<const void*()>;

inline const QString kJoinFailedText = QStringLiteral("Не удалось присоединиться к комнате");

// Joins the open room; a second call while it joins does nothing. A failure, while the user is
// still on the screen that asked, clears both joining errors and shows the error dialog, whose
// "Хорошо" also leaves that screen (goBack).
struct RoomJoinContext {
    KitContext* kit = nullptr;
    ZanthModals* modals = nullptr;
    // Keeps the per-room joining state beside the room's own.
    MessengerActionsState* actions = nullptr;
    TopRoute topRoute;
    std::function<void()> goBack;
};
QCoro::Task<void> handleRoomJoin(RoomState& roomState, RoomJoinContext context);

// Shows the room's link sheet and returns at once.
void handleRoomLink(std::function<void(const QString& link, const RoomPtr& room)> showLinkSheetOf, const QString& link,
                    const RoomPtr& room);

} // namespace zanth::messenger
