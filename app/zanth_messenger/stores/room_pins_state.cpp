/*
 * Keeps the pinned events of a room and deletes or saves its messages. The pinned list lives in
 * RoomState; pinning and unpinning change it at once, then send the complete id list, and a failed
 * write reverses the change. Deleting waits for the server before it touches the history, then
 * unpins what was removed. When the connection is lost, deleting and saving post a retry that
 * repeats the same method.
 */
#include "room_pins_state.h"

#include "messenger_state.h"
#include "room_selection_state.h"
#include "room_state.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/utils/update_group.h"

namespace zanth::messenger {

RoomPinsState::RoomPinsState(RoomState& room) : QObject(&room), m_room(room) {}

QStringList RoomPinsState::pinnedEventIds() const {
    QStringList ids;
    for (const Event& event : m_room.m_pinnedEvents.value())
        ids << event.eventId();
    return ids;
}

QList<Event> RoomPinsState::sortedPinnedEvent() const {
    QList<Event> sorted = m_room.m_pinnedEvents.value();
    // Oldest first. The sort is stable, so equal times keep their pinned order: A at 300, B at 100
    // and C at 300 give B, A, C.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Event& a, const Event& b) {
        return a.originServerTsMs() < b.originServerTsMs();
    });
    return sorted;
}

bool RoomPinsState::hasPinnedMessage() const {
    return !m_room.m_pinnedEvents.value().isEmpty();
}

bool RoomPinsState::canDeleteSelectedEvents() const {
    const QList<Event> selected = m_room.m_selectedEvents.value();
    // all_of is true for an empty list, so with nothing selected the answer rests on the other
    // three conditions.
    const bool each = std::all_of(selected.cbegin(), selected.cend(),
                                  [this](const Event& e) { return m_room.canDeleteMessage(e); });
    return each && m_room.m_selectMode.value() && m_room.canCurUserSendMessages() && !m_room.isArchiveRoom();
}

// Posts a retry to the event bus. The guard is tested again when the retry is triggered, as this
// object may be gone by then. The closure keeps the bare label pointer, so callers must pass text
// that outlives it, such as a string literal.
void RoomPinsState::postNoConnection(std::function<QCoro::Task<void>()> retry, const char* label) {
    const auto guard = m_lifetime.guard();
    EventBus::instance().post(NoInternetConnectionException::make(guard, [this, guard, retry = std::move(retry), label] {
        if (guard.alive())
            spawn(this, retry, label);
    }));
}

QCoro::Task<void> RoomPinsState::fetchPinnedEvents() {
    const std::shared_ptr<Room> room = m_room.room();
    if (!room)
        co_return;
    // No pinned ids means an empty list, set without a request.
    if (room->pinnedEventIds().isEmpty()) {
        m_room.m_pinnedEvents = QList<Event>();
        co_return;
    }
    MessengerRepository* repo = m_room.repository();
    if (!repo)
        co_return;
    const auto guard = m_lifetime.guard();
    auto fetching = repo->fetchRoomPinnedEvents(m_room.roomId());
    const ListLoadResult<Event> result = co_await std::move(fetching);
    // A failed load keeps the list that was there before.
    if (guard.alive() && result.isSuccess() && result.items)
        m_room.m_pinnedEvents = *result.items;
}

QCoro::Task<void> RoomPinsState::pinEvent(Event event) {
    if (!m_room.isAdminOrModerator())
        co_return;
    // The id check keeps an event from being listed twice.
    if (!pinnedEventIds().contains(event.eventId())) {
        QList<Event> pinned = m_room.m_pinnedEvents.value();
        pinned.append(event);
        m_room.m_pinnedEvents = pinned;
    }
    // Must follow the change to the list, because the ids to send are read from it.
    auto writing = updatePinnedByCurrent(event, true);
    co_await std::move(writing);
}

QCoro::Task<void> RoomPinsState::unpinEvent(Event event) {
    if (!m_room.isAdminOrModerator())
        co_return;
    QList<Event> pinned = m_room.m_pinnedEvents.value();
    pinned.removeIf([&](const Event& e) { return e.eventId() == event.eventId(); });
    m_room.m_pinnedEvents = pinned;
    auto writing = updatePinnedByCurrent(event, false);
    co_await std::move(writing);
}

// Sends the pinned list as it stands now and undoes the caller's change if that fails. isPinned
// tells which change was made: true removes the event again, false puts it back.
QCoro::Task<void> RoomPinsState::updatePinnedByCurrent(Event event, bool isPinned) {
    MessengerRepository* repo = m_room.repository();
    if (!m_room.isRoomInitialized() || !m_room.isAdminOrModerator() || !repo)
        co_return;
    const auto guard = m_lifetime.guard();
    auto writing = repo->setRoomPinnedEvents(pinnedEventIds(), m_room.roomId());
    const LoadResult<QString> result = co_await std::move(writing);
    if (!guard.alive() || result.isSuccess())
        co_return;
    // The list is read afresh instead of restored from a copy, so pins changed during the wait are
    // kept. An event put back lands at the end; sortedPinnedEvent() orders by time regardless.
    QList<Event> pinned = m_room.m_pinnedEvents.value();
    if (isPinned)
        pinned.removeIf([&](const Event& e) { return e.eventId() == event.eventId(); });
    else
        pinned.append(event);
    m_room.m_pinnedEvents = pinned;
}

QCoro::Task<void> RoomPinsState::deleteEvent(Event event) {
    MessengerRepository* repo = m_room.repository();
    if (!m_room.isRoomInitialized() || !repo)
        co_return;
    const auto guard = m_lifetime.guard();
    auto removing = repo->removeEvent(event.eventId(), m_room.roomId());
    const LoadResult<QString> result = co_await std::move(removing);
    if (!guard.alive())
        co_return;
    if (result.isSuccess()) {
        // A deleted audio message also has its entry in the media store terminated.
        if (event.messageType() == QLatin1String("m.audio"))
            m_room.m_root.mediasState().terminate(event.eventId());
        // Spawned, so removal from the history doesn't wait for the pin update. For a user who is
        // neither admin nor moderator, unpinEvent() returns without doing anything.
        spawn(this, unpinEvent(event), "RoomPinsState.unpinEvent");
        if (RoomHistoryState* history = m_room.historyState())
            history->removeEventWithId(event.eventId());
        co_return;
    }
    if (result.noConnection)
        postNoConnection([this, event] { return deleteEvent(event); }, "RoomPinsState.deleteEvent");
    else
        m_room.setError(result.errorMessage());
}

QCoro::Task<void> RoomPinsState::deleteSelectedMessages() {
    // Passes a copy of the selection, so cancelSelection() inside deleteEvents() can't change the
    // list being worked on.
    auto deleting = deleteEvents(m_room.m_selectedEvents.value());
    co_await std::move(deleting);
}

// Deletes several messages at once, and also serves as its own retry for those that failed. The
// requests run side by side; their results are then sorted into removed and remaining.
QCoro::Task<void> RoomPinsState::deleteEvents(QList<Event> events) {
    MessengerRepository* repo = m_room.repository();
    if (!m_room.isRoomInitialized() || !repo)
        co_return;
    const auto guard = m_lifetime.guard();
    m_room.clearError();
    m_room.setLoading(true);
    // Events that can't be redacted are skipped, so results line up with this list and not with
    // the argument. Of three events with the middle one skipped, results[1] belongs to the third.
    QList<Event> started;
    std::vector<QCoro::Task<LoadResult<QString>>> redactions;
    for (const Event& event : events) {
        if (!event.canRedact())
            continue;
        started << event;
        redactions.push_back(repo->removeEvent(event.eventId(), m_room.roomId()));
    }
    QList<LoadResult<QString>> results;
    // Awaited in the order they were started, whichever reply comes first; the index pairing below
    // relies on this.
    for (auto& pending : redactions) {
        auto redaction = std::move(pending);
        results << co_await std::move(redaction);
    }
    if (!guard.alive())
        co_return;
    QList<Event> removed;
    QList<Event> remaining;
    std::optional<LoadResult<QString>> firstFailure;
    for (qsizetype i = 0; i < started.size(); ++i) {
        if (results[i].isSuccess()) {
            removed << started[i];
            continue;
        }
        remaining << started[i];
        if (!firstFailure)
            firstFailure = results[i];
    }
    if (RoomHistoryState* history = m_room.historyState(); history && !removed.isEmpty())
        history->removeEvents(removed);
    // Taken before the loop, since each unpinEvent() shortens the live list.
    const QStringList pinned = pinnedEventIds();
    for (const Event& event : removed) {
        if (pinned.contains(event.eventId()))
            spawn(this, unpinEvent(event), "RoomPinsState.unpinEvent");
    }
    m_room.selection().cancelSelection();
    if (firstFailure) {
        // The first failure decides between a retry and an error message. The retry covers every
        // remaining event, while those already removed aren't sent again.
        if (firstFailure->noConnection)
            postNoConnection([this, remaining] { return deleteEvents(remaining); }, "RoomPinsState.deleteEvents");
        else
            m_room.setError(firstFailure->errorMessage());
    }
    m_room.setLoading(false);
}

QCoro::Task<void> RoomPinsState::saveToFavorites(Event event) {
    MessengerRepository* repo = m_room.repository();
    if (!repo)
        co_return;
    const auto guard = m_lifetime.guard();
    m_room.setLoading(true);
    m_room.clearError();
    auto saving = repo->saveEventToFavorites(event);
    const LoadResult<QString> result = co_await std::move(saving);
    if (!guard.alive())
        co_return;
    // A lost connection is tested before the general failure, so it leads to a retry and sets no
    // error on the room.
    if (result.noConnection)
        postNoConnection([this, event] { return saveToFavorites(event); }, "RoomPinsState.saveToFavorites");
    else if (!result.isSuccess())
        m_room.setError(result.errorMessage());
    m_room.setLoading(false);
}

} // namespace zanth::messenger
