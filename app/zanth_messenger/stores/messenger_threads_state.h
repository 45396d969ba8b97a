#pragma once

#include "room_threads_state.h"

#include "zanth_common/stores/base/network_state.h"

#include <QCoroTask>
#include <QList>
#include <QProperty>
#include <QString>

#include <functional>

namespace zanth::messenger {

// Hands out the thread stores: one RoomThreadsState per room id, in order of first use, kept
// until dispose. The store stays usable after dispose.
class MessengerThreadsState : public NetworkState {
    Q_OBJECT
public:
    // The thread stores look the repository up through `repository` (empty: none).
    explicit MessengerThreadsState(std::function<MessengerRepository*()> repository = {},
                                   QObject* parent = nullptr)
        : NetworkState(parent), m_repository(std::move(repository)) {}

    QList<RoomThreadsState*> states() const { return m_states; }
    QBindable<QList<RoomThreadsState*>> bindableStates() { return &m_states; }

    // Never fails: a room the messenger does not know still gets its own entry.
    ThreadState* getThreadState(const QString& roomId, const QString& threadEventId);
    QCoro::Task<void> dispose();

private:
    std::function<MessengerRepository*()> m_repository;
    QProperty<QList<RoomThreadsState*>> m_states;
};

} // namespace zanth::messenger
