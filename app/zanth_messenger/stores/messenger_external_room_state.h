#pragma once

#include "zanth_common/utils/async/lifetime.h"

#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/timers.h"
#include "zanth_messenger/models/room.h"

#include <QCoroTask>
#include <QProperty>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace zanth {
class MessengerRepository;
}

namespace zanth::messenger {

// The room behind an invite link: the id to open, and for a room the user does not have its
// preview until the link expires (checked every second).
class MessengerExternalRoomState : public NetworkState {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kExpiryCheckPeriod{1};

    struct Collaborators {
        std::function<MessengerRepository*()> repository;
        // The root store's room of that id among the user's rooms, or null.
        std::function<RoomPtr(const QString& roomId)> knownRoom;
    };

    explicit MessengerExternalRoomState(Collaborators collaborators, QObject* parent = nullptr);
    ~MessengerExternalRoomState() override;

    std::shared_ptr<ExternalRoom> room() const { return m_room; }
    QBindable<std::shared_ptr<ExternalRoom>> bindableRoom() { return &m_room; }
    bool isExpiryCheckRunning() const { return m_expiryTimer != nullptr; }

    // Starts the expiry check once.
    QCoro::Task<void> initialize();
    // The room id to open, or none: an empty link, a link without a room, or a failure (a lost
    // connection goes to the event bus with this call as its retry, any other sets the error).
    QCoro::Task<std::optional<QString>> fetchByLink(QString link);
    QCoro::Task<void> dispose();

private:
    void startHandling();
    MessengerRepository* repository() const;

    Collaborators m_collaborators;
    TimerPtr m_expiryTimer;
    QProperty<std::shared_ptr<ExternalRoom>> m_room;

private:
    // The store's runs: an action that awaited past a dispose or the store's end stops there.
    Lifetime m_lifetime;
};

} // namespace zanth::messenger
