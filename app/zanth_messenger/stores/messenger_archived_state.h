#pragma once

#include "zanth_messenger/models/room.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QProperty>

#include <functional>

namespace zanth::messenger {

// The rooms the user left, as far as the sync tells them: added or replaced by id. Loading the
// older ones from the server comes later.
class MessengerArchivedState : public QObject {
    Q_OBJECT
public:
    // Where handed rooms are cached; empty: nowhere.
    using RoomsSink = std::function<void(const QList<RoomPtr>&)>;

    explicit MessengerArchivedState(RoomsSink cache = {}, QObject* parent = nullptr)
        : QObject(parent), m_cache(std::move(cache)) {}

    QList<RoomPtr> rooms() const { return m_rooms; }
    QBindable<QList<RoomPtr>> bindableRooms() { return &m_rooms; }
    RoomPtr getRoomById(const QString& roomId) const {
        for (const RoomPtr& room : m_rooms.value()) {
            if (room->id() == roomId)
                return room;
        }
        return nullptr;
    }

    void handleRooms(const QList<RoomPtr>& incoming) {
        if (incoming.isEmpty())
            return;
        QList<RoomPtr> rooms = m_rooms.value();
        for (const RoomPtr& room : incoming) {
            auto found = std::find_if(rooms.begin(), rooms.end(),
                                      [&](const RoomPtr& r) { return r->id() == room->id(); });
            if (found != rooms.end())
                *found = room;
            else
                rooms.append(room);
        }
        m_rooms = rooms;
        if (m_cache)
            m_cache(incoming);
    }
    QCoro::Task<void> initialize() { co_return; }
    QCoro::Task<void> dispose() {
        m_rooms = QList<RoomPtr>();
        co_return;
    }

private:
    RoomsSink m_cache;
    QProperty<QList<RoomPtr>> m_rooms;
};

} // namespace zanth::messenger
