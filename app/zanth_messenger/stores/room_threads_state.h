#pragma once

#include "zanth_common/utils/async/lifetime.h"

#include "thread_state.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace zanth::messenger {

// The thread stores of one room, one per thread root event, made on first use.
class RoomThreadsState : public QObject {
    Q_OBJECT
public:
    // Each thread store looks the repository up through `repository`.
    RoomThreadsState(QString roomId, std::function<MessengerRepository*()> repository,
                     QObject* parent = nullptr);

    const QString& roomId() const { return m_roomId; }
    QList<ThreadState*> states() const { return m_states; }

    // The thread's store, made and initialised on its first use.
    ThreadState* getThreadState(const QString& threadEventId);
    QCoro::Task<void> dispose();

private:
    QString m_roomId;
    std::function<MessengerRepository*()> m_repository;
    QList<ThreadState*> m_states;

private:
    // The store's runs: an action that awaited past a dispose or the store's end stops there.
    Lifetime m_lifetime;
};

} // namespace zanth::messenger
