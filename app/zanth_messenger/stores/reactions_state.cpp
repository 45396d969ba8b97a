/*
 * Toggles reactions on a room's messages: handleToggleReaction() changes the shown history first,
 * then sendReaction() sends the toggle and merges the event that comes back. m_transactions holds
 * one NetworkState per message, with the transaction id of its latest toggle as payload, and a
 * reply compares its own id with that to learn whether it still counts. The room is reached
 * through the QObject parent.
 */
#include "reactions_state.h"

#include "room_state.h"
#include "zanth_messenger/models/transaction_id.h"
#include "zanth_messenger/services/messenger_repository.h"
#include "zanth_messenger/utils/reactions_helpers.h"

namespace zanth::messenger {

ReactionsState::ReactionsState(QString roomId, std::function<MessengerRepository*()> repository,
                               QObject* parent)
    : NetworkState(parent), m_roomId(std::move(roomId)), m_repository(std::move(repository)) {}

ReactionsState::~ReactionsState() = default;

// Null when the parent is not a RoomState; canSendReactions() and isRoomInitialized() then both
// answer false.
RoomState* ReactionsState::roomState() const {
    return qobject_cast<RoomState*>(parent());
}

MessengerRepository* ReactionsState::repository() const {
    return m_repository ? m_repository() : nullptr;
}

bool ReactionsState::canSendReactions() const {
    const RoomState* room = roomState();
    return room && !room->isArchiveRoom();
}

bool ReactionsState::isRoomInitialized() const {
    const RoomState* room = roomState();
    return room && room->isRoomInitialized();
}

QCoro::Task<void> ReactionsState::handleToggleReaction(Event event, QString key) {
    RoomState* room = roomState();
    // Covers a null room too, which is why `room` is used below without a check of its own.
    if (!isRoomInitialized() || !canSendReactions())
        co_return;
    const ReactionGroups toggled = toggleReactions(event.reactions(), key);
    if (RoomHistoryState* history = room->historyState())
        history->replaceReactionsInPlace(event.copyWith(std::nullopt, toggled));
    auto sending = sendReaction(event.eventId(), key);
    co_await std::move(sending);
}

QCoro::Task<void> ReactionsState::sendReaction(QString eventId, QString key) {
    const auto guard = m_lifetime.guard();
    MessengerRepository* repo = repository();
    if (!isRoomInitialized() || !repo)
        co_return;
    const QString transactionId = generateUniqueTransactionId();
    // Owned by this object, so an entry still in the map is deleted along with it.
    auto* entry = new NetworkState(this);
    entry->setPayload(transactionId);
    entry->setLoading(true);
    {
        // The map is copied, changed and assigned whole, so observers are notified with the new
        // entry in place. deleteLater() keeps the old entry valid until control is back in the
        // event loop.
        TransactionMap map = m_transactions.value();
        if (NetworkState* old = map.value(eventId))
            old->deleteLater();
        map.insert(eventId, entry);
        m_transactions = map;
    }
    auto sending = repo->sendReaction(eventId, key, m_roomId, transactionId);
    const LoadResult<Event> result = co_await std::move(sending);
    if (!guard.alive())
        co_return;
    // Looked up again instead of using `entry`, which a newer toggle may have replaced and deleted
    // during the wait. If T2 follows T1 on one message, the reply to T1 finds T2 as payload and
    // stops.
    NetworkState* latest = m_transactions.value().value(eventId);
    // A newer toggle of the same message has started: this answer is out of date.
    if (!latest || latest->payload().toString() != transactionId)
        co_return;
    if (result.data) {
        if (RoomState* room = roomState(); room && room->historyState())
            room->historyState()->updateEventAtLists(*result.data);
    }
    if (!result.isSuccess() && !result.errorMessage().isEmpty())
        latest->setError(result.errorMessage());
    latest->setLoading(false);
}

QCoro::Task<void> ReactionsState::dispose() {
    // Comes first, so that replies still under way find their guard dead and touch nothing here.
    m_lifetime.restart();
    const TransactionMap map = m_transactions.value();
    // The property is emptied before the entries are scheduled for deletion, so it never offers
    // observers an entry that is on its way out.
    m_transactions = TransactionMap();
    for (NetworkState* entry : map)
        entry->deleteLater();
    co_return;
}

} // namespace zanth::messenger
