#pragma once

#include "zanth_messenger/models/room.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace zanth {
class DispatchingObserver;
class ZanthRouter;
} // namespace zanth

namespace zanth::messenger {

class MessengerState;

// The messenger's navigation routines: every feature opens a messenger screen through these.
namespace mnav {

// The employee's login from a Matrix id: the local part without "@", each "_" as "@".
QString fetchUserUpn(const QString& matrixUserId);

// Opens the employee's card of the user.
void goToMessengerContactPage(ZanthRouter& router, const QString& matrixUserId);
// Back to the first page of the workspace (a workspace section stops it); asks nothing.
void popUntilFirstRoute(ZanthRouter& router);
// Pops back to the room's open details page, or pushes it: never two of one room.
void goToRoomDetails(ZanthRouter& router, const DispatchingObserver& workspace, const QString& roomId);
// Loads the directory afresh and opens its page, unless that page is on top already.
void goToPublicChannelsPage(ZanthRouter& router, MessengerState& root);
// A channel shows its link (through showLink); a group with the right opens its invite links page;
// nothing without the right.
void goToGenerateRoomInviteLinks(ZanthRouter& router, const RoomPtr& room,
                                 const std::function<void(const QString& link, const RoomPtr& room)>& showLink);
// The assistant's room, or the alert that it cannot be opened yet.
void goToChatBotRoom(ZanthRouter& router, const DispatchingObserver& workspace, MessengerState& root,
                     const std::function<void(const QString& title)>& showAlert);

inline const QString kChatBotNotReadyTitle = QStringLiteral("Не удалось перейти в чат с виртуальным ассистентом");

} // namespace mnav
} // namespace zanth::messenger
