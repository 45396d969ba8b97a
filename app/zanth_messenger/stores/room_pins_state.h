#pragma once

#include "zanth_common/utils/async/lifetime.h"
#include "zanth_messenger/models/event.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QStringList>

namespace zanth::messenger {

class RoomState;

// Pinned messages, deletion and saving to the saved-messages room, for the open room. The pinned
// list and the store's error are the room store's own.
class RoomPinsState : public QObject {
    Q_OBJECT
public:
    explicit RoomPinsState(RoomState& room);

    QStringList pinnedEventIds() const;
    QList<Event> sortedPinnedEvent() const;
    bool hasPinnedMessage() const;
    bool canDeleteSelectedEvents() const;

    QCoro::Task<void> fetchPinnedEvents();
    QCoro::Task<void> pinEvent(Event event);
    QCoro::Task<void> unpinEvent(Event event);
    QCoro::Task<void> updatePinnedByCurrent(Event event, bool isPinned = true);
    QCoro::Task<void> deleteEvent(Event event);
    QCoro::Task<void> deleteSelectedMessages();
    QCoro::Task<void> saveToFavorites(Event event);

private:
    // Redacts the events at once; only those the server let go leave the timeline, and a retry
    // from the no-connection form carries the ones that stayed.
    QCoro::Task<void> deleteEvents(QList<Event> events);
    void postNoConnection(std::function<QCoro::Task<void>()> retry, const char* label);

    RoomState& m_room;
    Lifetime m_lifetime;
};

} // namespace zanth::messenger
