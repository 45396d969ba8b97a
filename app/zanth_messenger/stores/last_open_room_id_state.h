#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QProperty>
#include <QString>

#include <optional>

namespace zanth {
class ZanthRouter;
}

namespace zanth::messenger {

// Which room's page is on top of the navigation stack, so that the desktop notifications can
// skip the room the user is looking at. Only pushed room pages count: a room page reached by
// replacing the location is the declared location, not a page on the stack.
class LastOpenRoomIdState : public QObject {
    Q_OBJECT
public:
    explicit LastOpenRoomIdState(QObject* parent = nullptr) : QObject(parent) {}

    // The room id as route paths write it (":" as "--"); none when no room page is on top.
    std::optional<QString> lastRoomId() const { return m_lastRoomId; }
    QBindable<std::optional<QString>> bindableLastRoomId() { return &m_lastRoomId; }

    // Follows every change of the router's pages from now on.
    QCoro::Task<void> initialize(ZanthRouter& router);
    void setLastRoomId(std::optional<QString> roomId) { m_lastRoomId = std::move(roomId); }

private:
    void updateLastRoomId();

    QPointer<ZanthRouter> m_router;
    QProperty<std::optional<QString>> m_lastRoomId;
};

} // namespace zanth::messenger
