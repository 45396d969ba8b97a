/*
 * Keeps a list of public rooms that grows page by page. The token in m_nextBatch drives the
 * paging: fetchRooms() sends it, merges the page through handlePublicRoomsChunk() and stores the
 * token for the next one. refresh() and dispose() reset the list and move m_generation, by which a
 * late page is recognised. fetchPublicRoom() uses the same merge for a single room and leaves the
 * paging alone, while the flags for the view follow from bindings.
 */
#include "public_channels_state.h"

#include "zanth_common/stores/base/property_batch.h"
#include "zanth_messenger/services/messenger_repository.h"

#include <boost/json/array.hpp>

namespace zanth::messenger {

namespace {

// An item that is no object or has no usable "room_id" is skipped, so one bad item does not cost
// the rest of the page. A page without a "chunk" array gives an empty list.
QList<PublicRoomEntry> publicChannelsOfPage(const boost::json::object& page) {
    QList<PublicRoomEntry> entries;
    const boost::json::value* chunk = page.if_contains("chunk");
    if (!chunk || !chunk->is_array())
        return entries;
    for (const boost::json::value& item : chunk->get_array()) {
        if (!item.is_object())
            continue;
        const boost::json::value* id = item.get_object().if_contains("room_id");
        if (!id || !id->is_string() || id->get_string().empty())
            continue;
        const boost::json::string& text = id->get_string();
        entries.append({QString::fromUtf8(text.data(), qsizetype(text.size())), item.get_object()});
    }
    return entries;
}

std::optional<QString> publicChannelsNextBatch(const boost::json::object& page) {
    const boost::json::value* token = page.if_contains("next_batch");
    if (!token || !token->is_string())
        return std::nullopt;
    const boost::json::string& text = token->get_string();
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

PublicChannelsState::PublicChannelsState(std::function<MessengerRepository*()> repository, QObject* parent)
    : NetworkState(parent), m_repository(std::move(repository)) {
    // Tests for the presence of a token, not for its text: the empty text of the first page counts
    // as more to load.
    m_canLoadMore.setBinding([this] { return m_nextBatch.value().has_value(); });
    m_isFirstLoading.setBinding([this] {
        const bool loading = bindableIsLoading().value();
        const bool empty = m_rooms.value().isEmpty();
        return loading && empty;
    });
    // True only when a failure leaves nothing to show. If the second page fails with 20 rooms
    // listed, `empty` is false and so is this flag.
    m_isFirstLoadingError.setBinding([this] {
        const bool loading = bindableIsLoading().value();
        const bool empty = m_rooms.value().isEmpty();
        const bool failed = bindableHasNetworkError().value();
        return !loading && empty && failed;
    });
}

MessengerRepository* PublicChannelsState::repository() const {
    return m_repository ? m_repository() : nullptr;
}

std::optional<PublicRoomEntry> PublicChannelsState::entryById(const QString& roomId) const {
    for (const PublicRoomEntry& entry : m_rooms.value()) {
        if (entry.roomId == roomId)
            return entry;
    }
    return std::nullopt;
}

QCoro::Task<void> PublicChannelsState::initialize() {
    auto refreshing = refresh();
    co_await std::move(refreshing);
}

QCoro::Task<void> PublicChannelsState::refresh() {
    {
        // The inner braces end the batch before the fetch starts, so it is not held across a wait.
        PropertyBatch batch;
        ++m_generation;
        m_nextBatch = QString();
        m_rooms = QList<PublicRoomEntry>();
        // fetchRooms() returns at once while loading is set, so a page still under way from the
        // old list would otherwise block the new first page.
        setLoading(false);
    }
    auto fetching = fetchRooms();
    co_await std::move(fetching);
}

QCoro::Task<void> PublicChannelsState::fetchRooms() {
    const auto guard = m_lifetime.guard();
    if (!m_canLoadMore.value() || isLoading())
        co_return;
    begin();
    // Remembered before the wait to compare with afterwards. A late reply also leaves the loading
    // flag alone, since by then that belongs to the newer state of the list.
    const quint64 generation = m_generation;
    LoadResult<boost::json::object> result;
    if (MessengerRepository* repo = repository()) {
        auto searching = repo->searchPublicRooms(std::nullopt, kPageSize, m_nextBatch.value());
        result = co_await std::move(searching);
        if (!guard.alive())
            co_return;
    } else {
        result = LoadResult<boost::json::object>::failure(QStringLiteral("Не удалось найти комнату"));
    }
    // A refresh or dispose meanwhile started the list anew; this page belongs to the old one.
    if (generation != m_generation)
        co_return;
    PropertyBatch batch;
    if (!result.isSuccess() || !result.data) {
        // m_nextBatch stays as it was, so the next fetchRooms() asks for the same page again.
        setError(result.errorMessage());
    } else {
        const QList<PublicRoomEntry> entries = publicChannelsOfPage(*result.data);
        handlePublicRoomsChunk(entries);
        std::optional<QString> next = publicChannelsNextBatch(*result.data);
        // A page that brings nothing, or names itself as the next one, would be asked for without end.
        if (entries.isEmpty() || next == m_nextBatch.value())
            next = std::nullopt;
        // Storing none turns m_canLoadMore false through its binding, and fetchRooms() then
        // returns at its first check until refresh() or dispose() sets the empty text again.
        m_nextBatch = next;
    }
    setLoading(false);
}

void PublicChannelsState::handlePublicRoomsChunk(const QList<PublicRoomEntry>& entries) {
    if (entries.isEmpty())
        return;
    // Works on a copy and assigns it once, so observers of the rooms see the finished merge. [A,
    // B] with incoming B and C becomes [A, new B, C].
    QList<PublicRoomEntry> rooms = m_rooms.value();
    for (const PublicRoomEntry& entry : entries) {
        auto found = std::find_if(rooms.begin(), rooms.end(),
                                  [&](const PublicRoomEntry& held) { return held.roomId == entry.roomId; });
        if (found != rooms.end())
            *found = entry;
        else
            rooms.append(entry);
    }
    m_rooms = rooms;
}

// Leaves the loading and error flags alone. The room goes into whichever list is held when the
// reply arrives.
QCoro::Task<void> PublicChannelsState::fetchPublicRoom(QString roomId, std::optional<QString> initialName) {
    const auto guard = m_lifetime.guard();
    MessengerRepository* repo = repository();
    if (!repo)
        co_return;
    auto fetching = repo->fetchPublicRoomById(roomId, initialName);
    const LoadResult<boost::json::object> result = co_await std::move(fetching);
    if (!guard.alive() || !result.isSuccess() || !result.data)
        co_return;
    handlePublicRoomsChunk({{roomId, *result.data}});
}

// Resets the same state as refresh() but asks for nothing; the empty token lets a later
// fetchRooms() begin at the first page.
void PublicChannelsState::dispose() {
    PropertyBatch batch;
    ++m_generation;
    m_nextBatch = QString();
    m_rooms = QList<PublicRoomEntry>();
    setLoading(false);
}

} // namespace zanth::messenger
