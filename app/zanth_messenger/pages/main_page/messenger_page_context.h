#pragma once

#include "zanth_common/ui/components/quick_actions/zanth_quick_actions_wrap_state_local.h"

#include <QBindable>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace zanth {
class KitContext;
}

namespace zanth::messenger {

class MessengerFoldersState;
class MessengerState;
class Room;

// The page in the shell's column, or shown alone under a fixed title (the host of a messenger
// tour's replay).
enum class MessengerPageMode { list, show };

// What the messenger's home column uses: the kit, the root and folder stores, and the ways out
// as functions (a test fills them by hand and records them).
struct MessengerPageContext {
    KitContext* kit = nullptr;
    MessengerState* state = nullptr;
    MessengerPageMode mode = MessengerPageMode::list;
    // The show mode's title.
    QString title;
    // Called once, as soon as the page's store exists.
    std::function<void()> onReady;
    MessengerFoldersState* folders = nullptr;
    // The open chat's room id as its route carries it; invalid: no highlight.
    QBindable<std::optional<QString>> openRoomId;
    std::function<ZanthQuickActionsWrapStateLocal::Environment()> quickActionsEnvironment;

    std::function<void(const QString& roomId)> openRoom;
    // A found message: its room, scrolled to it.
    std::function<void(const QString& roomId, const QString& eventId)> openRoomAtEvent;
    // A directory entry: the room under the name the directory gives it.
    std::function<void(const QString& roomId, const QString& name)> openPublicRoom;
    std::function<void(const QString& roomId)> openRoomDetails;
    std::function<void()> openInvitations;
    std::function<void()> openArchive;
    std::function<void()> openAvailableFolders;
    std::function<void()> createGroup;
    std::function<void()> sendMessage;
    std::function<void()> createChannel;
    std::function<void()> addToWhiteList;
    std::function<void()> openWhiteList;
    std::function<void()> openPublicChannels;
    // Create (no name) or edit (a name) a folder.
    std::function<void(std::optional<QString> name)> createOrEditFolder;
    std::function<void(const QString& name)> deleteFolder;
    std::function<void(const std::shared_ptr<Room>& room)> leaveRoom;
    std::function<void(const std::shared_ptr<Room>& room)> inviteToRoom;
};

} // namespace zanth::messenger
