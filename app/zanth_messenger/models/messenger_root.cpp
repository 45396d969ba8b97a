/*
 * Gives the models one process-wide way to the store, with a stand-by object that answers while
 * none is installed. Readers therefore get a usable reference at any time and need no null check
 * on the root itself, only on what it returns.
 */
#include "messenger_root.h"

#include "messenger_log.h"

Q_LOGGING_CATEGORY(lcMessengerModels, "lumo.messenger.models")

namespace zanth::messenger {

namespace {

class EmptyRoot final : public MessengerRoot {
public:
    QString currentUserId() const override { return {}; }
    QString serverId() const override { return {}; }
    QString favoriteRoomId() const override { return {}; }
    std::shared_ptr<Room> getRoomById(const QString&) const override { return nullptr; }
    bool isArchivedRoom(const QString&) const override { return false; }
    QList<std::shared_ptr<Room>> joinedRooms() const override { return {}; }
    QList<std::shared_ptr<Room>> channels() const override { return {}; }
    std::optional<QString> virtualAssistantRoomId() const override { return std::nullopt; }
    std::optional<boost::json::object> globalAccountData(const QString&) const override {
        return std::nullopt;
    }
    std::shared_ptr<MessengerPresence> presence(const QString&) const override { return nullptr; }
    QSet<QString> onlineUserIds() const override { return {}; }
    bool isMuteChanging(const QString&) const override { return false; }
    int redactionTimeoutMs() const override { return kDefaultRedactionTimeoutMs; }
    QString webLinkBase() const override { return {}; }
    QUrl baseMatrixUri() const override { return {}; }
    QString appName() const override { return {}; }
};

// Returns the pointer by reference, so the getter and the setter share this one variable.
const MessengerRoot*& installed() {
    static const MessengerRoot* root = nullptr;
    return root;
}

} // namespace

const MessengerRoot& messengerRoot() {
    static const EmptyRoot empty;
    const MessengerRoot* root = installed();
    return root ? *root : empty;
}

// The pointer is not a bindable property: bindings that have already run are not run again by this
// call, so the root has to be installed before views are computed from it.
void setMessengerRoot(const MessengerRoot* root) {
    installed() = root;
}

} // namespace zanth::messenger
