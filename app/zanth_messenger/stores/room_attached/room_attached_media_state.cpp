/*
 * Loads one kind of a room's content page by page and merges it with what the sync brings.
 * fetchMessages() and the sync handlers both end in handleMessages(), which keeps messages sorted
 * and free of duplicates, then has the subclass rebuild its items. The display flags are bindings
 * over the loading state, the error, the item count and whether more can be loaded, so they follow
 * without being set. m_messages and m_heldIds must always name the same events.
 */
#include "room_attached_media_state.h"

#include "sorted_merge.h"

#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/services/messenger_repository.h"
#include "zanth_messenger/stores/messenger_sync_state.h"

#include <QHash>

#include <algorithm>

namespace zanth::messenger {

RoomAttachedMediaState::RoomAttachedMediaState(QString roomId, AttachedContentType contentType,
                                               RoomAttachedLinks links, QObject* parent)
    : NetworkState(parent), m_roomId(std::move(roomId)), m_contentType(contentType), m_links(std::move(links)) {
    m_showFirstLoading.setBinding([this] {
        // The values are read into locals first, so each evaluation registers all of them as
        // dependencies; a short-circuited && would skip some.
        const bool loading = bindableIsLoading().value();
        const bool empty = m_itemCount.value() == 0;
        return loading && empty;
    });
    m_showFirstLoadingError.setBinding([this] {
        const bool loading = bindableIsLoading().value();
        const bool empty = m_itemCount.value() == 0;
        const bool failed = bindableHasNetworkError().value();
        return !loading && empty && failed;
    });
    // Empty is shown only once the server has no more. A full page of 30 events without a single
    // item leaves the count at 0 but more still true, so the placeholder stays hidden.
    m_showEmpty.setBinding([this] {
        const bool first = m_showFirstLoading.value();
        const bool firstError = m_showFirstLoadingError.value();
        const bool empty = m_itemCount.value() == 0;
        const bool more = m_canLoadMore.value();
        return !first && !firstError && empty && !more;
    });
}

RoomAttachedMediaState::~RoomAttachedMediaState() {
    // Disconnects while the members still exist; QObject's own destructor would do so only after
    // they are gone.
    if (m_subscription)
        disconnect(*m_subscription);
}

QCoro::Task<void> RoomAttachedMediaState::fetchMessages() {
    const auto guard = m_lifetime.guard();
    // A second call during a load returns here, so the same page is not requested twice.
    if (!m_canLoadMore.value() || isLoading())
        co_return;
    begin();
    LoadResult<QList<Event>> result;
    if (MessengerRepository* repo = m_links.repository ? m_links.repository() : nullptr) {
        auto fetching = repo->fetchAttachedContent(m_from, m_roomId, m_contentType);
        result = co_await std::move(fetching);
        // The store may have been destroyed during the wait, so no member may be touched before
        // this check.
        if (!guard.alive())
            co_return;
    } else {
        result = LoadResult<QList<Event>>::failure(errorMessage().value_or(QString()));
    }
    // Opened after the wait, so the update group never spans a suspension. Items, flags and the
    // end of loading then change together.
    PropertyBatch batch;
    if (result.isSuccess() && result.data) {
        // A full page suggests another one: 30 events move m_from from 0 to 30, while 12 end the
        // paging and leave it at 0.
        const bool more = result.data->size() >= kPageSize;
        m_canLoadMore = more;
        if (more)
            m_from += kPageSize;
        handleMessages(*result.data);
    } else if (result.noConnection) {
        // Offset and paging flag are left as they are, so the retry asks for the same page; the
        // guard is checked again because the retry may run after the store is gone.
        EventBus::instance().post(NoInternetConnectionException::make(guard, [this, guard] {
            if (guard.alive())
                spawn(this, [this] { return fetchMessages(); }, "RoomAttachedMediaState.fetchMessages");
        }));
    } else {
        setError(errorMessage().value_or(result.errorMessage()));
    }
    setLoading(false);
}

QCoro::Task<void> RoomAttachedMediaState::refresh() {
    reset();
    auto fetching = fetchMessages();
    co_await std::move(fetching);
}

std::optional<Event> RoomAttachedMediaState::getMessageById(const std::optional<QString>& id) const {
    if (!id)
        return std::nullopt;
    for (const Event& event : m_messages.value()) {
        if (event.eventId() == *id)
            return event;
    }
    return std::nullopt;
}

QCoro::Task<void> RoomAttachedMediaState::initialize() {
    // One connection at most. Without a sync store nothing is remembered, so a later call can
    // still subscribe.
    if (m_subscription)
        co_return;
    MessengerSyncState* sync = m_links.sync ? m_links.sync() : nullptr;
    if (!sync)
        co_return;
    m_subscription = connect(sync, &MessengerSyncState::syncEvents, this,
                             [this](const MessengerSyncEvents& batch) { handleSyncEvents(batch); });
    co_return;
}

void RoomAttachedMediaState::handleSyncEvents(const MessengerSyncEvents& batch) {
    if (batch.roomId != m_roomId)
        return;
    // QCoro tasks start at once and the handlers of the four kinds do not suspend, so deletions
    // are applied before the batch's messages are merged.
    spawn(this, handleDeletedMessages(batch.redactions), "RoomAttachedMediaState.handleDeletedMessages");
    spawn(this, handleRedactedMessages(), "RoomAttachedMediaState.handleRedactedMessages");
    spawn(this, handleUpcomingMessages(batch.messages), "RoomAttachedMediaState.handleUpcomingMessages");
}

void RoomAttachedMediaState::handleMessages(const QList<Event>& events) {
    if (events.isEmpty())
        return;
    const auto newerFirst = [](const Event& a, const Event& b) { return a.originServerTsMs() > b.originServerTsMs(); };
    // Events held already are replaced where they are; the rest are sorted and each finds its place
    // by binary search, so a page into thousands of held items moves them once and compares few.
    QList<Event> incoming;
    // Maps an id to its position in incoming: for A, B and a later copy of A, incoming ends as the
    // later A, then B.
    QHash<QString, qsizetype> incomingAt;
    QHash<QString, Event> replacements;
    for (const Event& event : events) {
        if (event.isFake())
            continue;
        // Pages and sync batches can overlap; a held event is replaced, not added.
        if (m_heldIds.contains(event.eventId())) {
            replacements.insert(event.eventId(), event);
            continue;
        }
        // The same event twice in one list: the later copy counts.
        if (const auto earlier = incomingAt.constFind(event.eventId()); earlier != incomingAt.constEnd()) {
            incoming[*earlier] = event;
        } else {
            incomingAt.insert(event.eventId(), incoming.size());
            incoming.append(event);
        }
    }
    if (incoming.isEmpty() && replacements.isEmpty())
        return;
    PropertyBatch batch;
    QList<Event> messages = takeList(m_messages);
    bool reordered = false;
    if (!replacements.isEmpty()) {
        for (Event& held : messages) {
            const auto found = replacements.constFind(held.eventId());
            if (found == replacements.constEnd())
                continue;
            // A new copy may carry another time, and the merge below needs a sorted list; the full
            // sort is paid for only then.
            reordered = reordered || found->originServerTsMs() != held.originServerTsMs();
            held = *found;
        }
    }
    if (reordered)
        std::stable_sort(messages.begin(), messages.end(), newerFirst);
    if (!incoming.isEmpty()) {
        std::stable_sort(incoming.begin(), incoming.end(), newerFirst);
        // Ids are recorded before the merge, which moves the events out of incoming.
        for (const Event& event : std::as_const(incoming))
            m_heldIds.insert(event.eventId());
        messages = mergeSortedInto(std::move(messages), std::move(incoming), newerFirst);
    }
    m_messages = std::move(messages);
    rebuildItems();
}

QCoro::Task<void> RoomAttachedMediaState::handleUpcomingMessages(QList<Event> events) {
    if (!events.isEmpty())
        handleMessages(events);
    co_return;
}

void RoomAttachedMediaState::removeRedacted(const QList<Event>& deletions) {
    QSet<QString> removed;
    for (const Event& deletion : deletions) {
        if (deletion.redacts())
            removed.insert(*deletion.redacts());
    }
    if (removed.isEmpty())
        return;
    QList<Event> messages = m_messages.value();
    const qsizetype before = messages.size();
    messages.removeIf([&](const Event& event) { return removed.contains(event.eventId()); });
    // None of the named messages was held, so the property is left alone and nothing is rebuilt.
    if (messages.size() == before)
        return;
    for (const QString& id : std::as_const(removed))
        m_heldIds.remove(id);
    PropertyBatch batch;
    m_messages = messages;
    rebuildItems();
}

QCoro::Task<void> RoomAttachedMediaState::handleDeletedMessages(QList<Event> deletions) {
    removeRedacted(deletions);
    co_return;
}

void RoomAttachedMediaState::reset() {
    PropertyBatch batch;
    m_messages = QList<Event>();
    // Must go with the messages: an id left behind would make the next fetch treat its event as a
    // replacement, find nothing to replace and drop it.
    m_heldIds.clear();
    m_canLoadMore = true;
    clearState();
    m_from = 0;
    rebuildItems();
}

// The store stays usable: its paging is back at the start.
QCoro::Task<void> RoomAttachedMediaState::dispose() {
    reset();
    // The sync's batches stop with the store's use; initialize() takes them again.
    if (m_subscription) {
        disconnect(*m_subscription);
        m_subscription.reset();
    }
    co_return;
}

} // namespace zanth::messenger
