/*
 * Finds or creates a thread's store in two linear searches, first for the room and then for the
 * thread inside it, so repeated calls with the same ids give the same object until a dispose. New
 * stores are children of the store that made them. Disposal empties the list first, then awaits
 * the thread stores of a room one after another.
 */
#include "messenger_threads_state.h"

#include "zanth_common/utils/async/spawn.h"

#include <QPointer>

namespace zanth::messenger {

RoomThreadsState::RoomThreadsState(QString roomId, std::function<MessengerRepository*()> repository,
                                   QObject* parent)
    : QObject(parent), m_roomId(std::move(roomId)), m_repository(std::move(repository)) {}

ThreadState* RoomThreadsState::getThreadState(const QString& threadEventId) {
    for (ThreadState* state : m_states) {
        if (state->threadEventId() == threadEventId)
            return state;
    }
    auto* state = new ThreadState(m_roomId, threadEventId, m_repository, this);
    // Listed before its initialize is spawned, so a later call for the same thread finds this
    // state and starts no second load.
    m_states.append(state);
    spawn(
        state, [state]() { return state->initialize(); }, "ThreadState.initialize");
    return state;
}

QCoro::Task<void> RoomThreadsState::dispose() {
    const auto guard = m_lifetime.guard();
    // Emptied in one step: a getThreadState call during the awaits below fills the new list, which
    // this loop does not touch.
    const QList<ThreadState*> states = std::exchange(m_states, {});
    for (ThreadState* state : states) {
        const QPointer<ThreadState> alive(state);
        auto disposing = state->dispose();
        co_await std::move(disposing);
        if (alive)
            alive->deleteLater();
        // If this room was deleted during the await, its child states went with it, and the next
        // pointer in the local copy would dangle.
        if (!guard.alive())
            co_return;
    }
}

ThreadState* MessengerThreadsState::getThreadState(const QString& roomId, const QString& threadEventId) {
    const QList<RoomThreadsState*> states = m_states.value();
    for (RoomThreadsState* room : states) {
        if (room->roomId() == roomId)
            return room->getThreadState(threadEventId);
    }
    auto* room = new RoomThreadsState(roomId, m_repository, this);
    m_states = QList<RoomThreadsState*>(states) << room;
    return room->getThreadState(threadEventId);
}

QCoro::Task<void> MessengerThreadsState::dispose() {
    // Each room's disposal runs on its own; the list is empty at once.
    const QList<RoomThreadsState*> states = m_states.value();
    m_states = QList<RoomThreadsState*>();
    for (RoomThreadsState* room : states) {
        spawn(
            room,
            [room]() -> QCoro::Task<void> {
                const QPointer<RoomThreadsState> alive(room);
                auto disposing = room->dispose();
                co_await std::move(disposing);
                if (alive)
                    alive->deleteLater();
            },
            "RoomThreadsState.dispose");
    }
    co_return;
}

} // namespace zanth::messenger
