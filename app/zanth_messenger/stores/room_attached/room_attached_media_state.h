#pragma once

#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_messenger/models/event.h"
#include "zanth_messenger/models/sync_events.h"
#include "zanth_messenger/services/messenger_reply_types.h"

#include <QCoroTask>
#include <QHash>
#include <QSet>
#include <QList>
#include <QMetaObject>
#include <QProperty>
#include <QString>

#include <functional>
#include <optional>

namespace zanth {
class MessengerRepository;
}

namespace zanth::messenger {

class MessengerMediasState;
class MessengerSyncState;

// What the attached-content stores reach of the messenger.
struct RoomAttachedLinks {
    std::function<MessengerRepository*()> repository;
    std::function<MessengerSyncState*()> sync;
    std::function<MessengerMediasState*()> medias;
};

// One kind of what a room holds, paged from the server 30 at a time, newest first, with what the
// sync brings for the room folded in and what it deletes taken out.
class RoomAttachedMediaState : public NetworkState {
    Q_OBJECT
public:
    static constexpr std::int64_t kPageSize = 30;

    RoomAttachedMediaState(QString roomId, AttachedContentType contentType, RoomAttachedLinks links,
                           QObject* parent = nullptr);
    ~RoomAttachedMediaState() override;

    const QString& roomId() const { return m_roomId; }
    AttachedContentType contentType() const { return m_contentType; }
    std::int64_t from() const { return m_from; }
    QList<Event> messages() const { return m_messages; }
    QBindable<QList<Event>> bindableMessages() { return &m_messages; }
    bool canLoadMore() const { return m_canLoadMore; }
    QBindable<bool> bindableCanLoadMore() { return &m_canLoadMore; }
    int itemCount() const { return m_itemCount; }
    QBindable<int> bindableItemCount() { return &m_itemCount; }
    bool itemsEmpty() const { return m_itemCount.value() == 0; }
    bool showFirstLoading() const { return m_showFirstLoading; }
    QBindable<bool> bindableShowFirstLoading() { return &m_showFirstLoading; }
    bool showFirstLoadingError() const { return m_showFirstLoadingError; }
    QBindable<bool> bindableShowFirstLoadingError() { return &m_showFirstLoadingError; }
    bool showEmpty() const { return m_showEmpty; }
    QBindable<bool> bindableShowEmpty() { return &m_showEmpty; }
    bool isSubscribed() const { return bool(m_subscription); }
    // The kind's own failure text; none: the repository's.
    virtual std::optional<QString> errorMessage() const { return std::nullopt; }

    QCoro::Task<void> fetchMessages();
    virtual QCoro::Task<void> refresh();
    std::optional<Event> getMessageById(const std::optional<QString>& id) const;
    QCoro::Task<void> initialize();
    virtual void handleMessages(const QList<Event>& events);
    virtual QCoro::Task<void> handleUpcomingMessages(QList<Event> events);
    virtual QCoro::Task<void> handleDeletedMessages(QList<Event> deletions);
    QCoro::Task<void> handleRedactedMessages() { co_return; }
    virtual QCoro::Task<void> dispose();

protected:
    void reset();
    // Removes every held event that one of the deletions names in "redacts".
    void removeRedacted(const QList<Event>& deletions);
    // The kind's items again from messages; sets the item count.
    virtual void rebuildItems() = 0;
    void setItemCount(int count) { m_itemCount = count; }

private:
    void handleSyncEvents(const MessengerSyncEvents& batch);

    QString m_roomId;
    AttachedContentType m_contentType;
    RoomAttachedLinks m_links;
    std::int64_t m_from = 0;
    std::optional<QMetaObject::Connection> m_subscription;
    // The ids of messages, for the merge's look-up.
    QSet<QString> m_heldIds;
    QProperty<QList<Event>> m_messages;
    QProperty<bool> m_canLoadMore{true};
    QProperty<int> m_itemCount{0};
    QProperty<bool> m_showFirstLoading;
    QProperty<bool> m_showFirstLoadingError;
    QProperty<bool> m_showEmpty;

protected:
    const RoomAttachedLinks& links() const { return m_links; }
    Lifetime m_lifetime;
};

} // namespace zanth::messenger
