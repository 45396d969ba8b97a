#pragma once

#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_messenger/models/event.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QProperty>
#include <QString>

#include <functional>

namespace zanth {
class MessengerRepository;
}

namespace zanth::messenger {

class RoomState;

// The reactions of one open room: a toggle shows in the timeline at once and is then sent; per
// message the latest send is kept (its transaction id as payload, its failure as error), and only
// the answer to that latest send is applied.
class ReactionsState : public NetworkState {
    Q_OBJECT
public:
    using TransactionMap = QHash<QString, NetworkState*>;

    // The parent is the open room's store, which owns this one; the repository is looked up at
    // each send (null: nothing is sent).
    ReactionsState(QString roomId, std::function<MessengerRepository*()> repository,
                   QObject* parent = nullptr);
    ~ReactionsState() override;

    const QString& roomId() const { return m_roomId; }
    TransactionMap reactionSetTransactions() const { return m_transactions; }
    QBindable<TransactionMap> bindableReactionSetTransactions() { return &m_transactions; }
    NetworkState* eventNetworkState(const QString& eventId) const { return m_transactions.value().value(eventId); }

    bool canSendReactions() const;
    bool isRoomInitialized() const;

    QCoro::Task<void> handleToggleReaction(Event event, QString key);
    QCoro::Task<void> sendReaction(QString eventId, QString key);
    QCoro::Task<void> dispose();

private:
    RoomState* roomState() const;
    MessengerRepository* repository() const;

    QString m_roomId;
    std::function<MessengerRepository*()> m_repository;
    QProperty<TransactionMap> m_transactions;
    Lifetime m_lifetime;
};

} // namespace zanth::messenger
