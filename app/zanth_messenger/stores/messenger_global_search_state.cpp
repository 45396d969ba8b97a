/*
 * Searches three sources for one term and publishes a list for each: known rooms matched locally
 * by title, rooms from the server's directory, and messages. Raw results sit in the m_found
 * properties; recompute() filters, sorts and cuts them into the shown lists, so code that changes
 * a raw result, the term or a collapse flag has to call it afterwards. searchByTerm() resets the
 * store, moves m_searchSerial and starts both server searches. Each of them remembers the serial
 * it began with and writes nothing if it has moved by the time the reply arrives.
 */
#include "messenger_global_search_state.h"

#include "zanth_messenger/models/timeline.h"
#include "zanth_messenger/services/messenger_repository.h"
#include "zanth_messenger/utils/update_group.h"

#include <boost/json/array.hpp>

#include <QPointer>
#include <QSet>

namespace zanth::messenger {

namespace {

// Reads the "chunk" array of a directory reply. A missing or non-array chunk gives an empty list,
// and an item that is no object or has no string room_id is skipped, so one malformed entry does
// not cost the others.
QList<PublicRoomEntry> publicEntriesOf(const boost::json::object& page) {
    QList<PublicRoomEntry> entries;
    const boost::json::value* chunk = page.if_contains("chunk");
    if (!chunk || !chunk->is_array())
        return entries;
    for (const boost::json::value& item : chunk->get_array()) {
        if (!item.is_object())
            continue;
        const boost::json::value* id = item.get_object().if_contains("room_id");
        if (!id || !id->is_string())
            continue;
        const boost::json::string& text = id->get_string();
        entries.append({QString::fromUtf8(text.data(), qsizetype(text.size())), item.get_object()});
    }
    return entries;
}

QSet<QString> roomIdsOf(const QList<RoomPtr>& rooms) {
    QSet<QString> ids;
    for (const RoomPtr& room : rooms)
        ids.insert(room->id());
    return ids;
}

} // namespace

// The two loading flags mirror the network states through bindings. The lists are instead
// recomputed by hand from notifiers, which stay registered only as long as the returned
// QPropertyNotifier members live. An invalid bindable is skipped, leaving the store with no known
// rooms.
MessengerGlobalSearchState::MessengerGlobalSearchState(Collaborators collaborators, QObject* parent)
    : QObject(parent), m_collaborators(std::move(collaborators)),
      m_messagesNetworkState(new NetworkState(this)), m_publicRoomsNetworkState(new NetworkState(this)) {
    m_messagesLoading.setBinding([this] { return m_messagesNetworkState->bindableIsLoading().value(); });
    m_publicsLoading.setBinding([this] { return m_publicRoomsNetworkState->bindableIsLoading().value(); });
    // The room list and the titles are read here, outside any binding: one binding over every
    // room's title would grow with the list.
    if (m_collaborators.rooms.isValid())
        m_roomsReaction = m_collaborators.rooms.addNotifier([this] { recompute(); });
    if (m_collaborators.roomsRevision.isValid())
        m_revisionReaction = m_collaborators.roomsRevision.addNotifier([this] { recompute(); });
    recompute();
}

MessengerRepository* MessengerGlobalSearchState::repository() const {
    return m_collaborators.repository ? m_collaborators.repository() : nullptr;
}

// Rebuilds every shown list from the raw results. It must stay cheap in side effects, since it
// runs on each room list change and each revision step as well as on the store's own actions.
void MessengerGlobalSearchState::recompute() {
    const QList<RoomPtr> known =
        m_collaborators.rooms.isValid() ? m_collaborators.rooms.value() : QList<RoomPtr>();
    const std::optional<QString> term = m_searchTerm.value();

    QList<RoomPtr> found;
    if (term && !term->isEmpty()) {
        for (const RoomPtr& room : known) {
            // Only the title is lower-cased here; the term has to arrive in lower case, or a
            // capital letter in it would never match.
            if (room->title().toLower().contains(*term))
                found.append(room);
        }
        // The sort is stable, so rooms that compare equal by date keep the order of the root
        // store's list and do not swap places between recomputes.
        std::stable_sort(found.begin(), found.end(), [](const RoomPtr& a, const RoomPtr& b) {
            return roomsSorterByLastEventDate(*a, *b) < 0;
        });
    }
    QList<RoomPtr> shownRooms = found;
    // A false flag means the short list and a true one the full list. With 14 matches and the flag
    // false, 10 rooms are shown, while m_foundRooms keeps all 14 and canToggleRooms() stays true.
    if (!m_isRoomsCollapsed.value() && shownRooms.size() > kCollapsedCount)
        shownRooms.resize(kCollapsedCount);

    const QSet<QString> knownIds = roomIdsOf(known);
    const QList<PublicRoomEntry> foundPublics = m_foundPublics.value();
    QList<PublicRoomEntry> publics;
    for (const PublicRoomEntry& entry : foundPublics) {
        // The directory reply was already filtered on arrival. Checking again removes a room that
        // became known since then, without a new request.
        if (!knownIds.contains(entry.roomId))
            publics.append(entry);
    }
    // The cut applies to what is left after the filter: of 12 found rooms with 3 now known, 9
    // remain and none is cut.
    if (!m_isPublicsCollapsed.value() && foundPublics.size() > kCollapsedCount &&
        publics.size() > kCollapsedCount)
        publics.resize(kCollapsedCount);

    const QList<Event> foundMessages = m_foundMessages.value();
    QList<Event> messages;
    QSet<QString> seen;
    for (const Event& event : foundMessages) {
        // The first event with a given id wins; later copies are dropped before sorting, so they
        // take up none of the ten places.
        if (seen.contains(event.eventId()))
            continue;
        seen.insert(event.eventId());
        messages.append(event);
    }
    sortEvents(messages);
    if (!m_isMessagesCollapsed.value() && foundMessages.size() > kCollapsedCount &&
        messages.size() > kCollapsedCount)
        messages.resize(kCollapsedCount);

    // Declared after all the reading and alive until the end of the method, so the five properties
    // below change as one and an observer does not see new rooms beside old messages.
    const UpdateGroup group;
    m_foundRooms = found;
    m_rooms = shownRooms;
    m_publics = publics;
    m_messages = messages;
    m_nothingFound = messages.isEmpty() && found.isEmpty() && publics.isEmpty();
}

QCoro::Task<void> MessengerGlobalSearchState::searchByTerm(QString term) {
    // After an empty term or a reset m_searchTerm holds no value, which equals no string, so the
    // same text typed again does start a new search.
    if (m_searchTerm.value() == term)
        co_return;
    if (term.isEmpty()) {
        // The requests of the term go on and land in the results kept.
        m_searchTerm = std::nullopt;
        recompute();
        co_return;
    }
    // The order matters: the old results and flags go first, then the serial and the term are set,
    // because both searches read the two as soon as they are called.
    reset();
    ++m_searchSerial;
    m_searchTerm = term;
    recompute();
    // Both requests run at the same time; neither waits for the other.
    auto messages = searchMessages();
    // A QCoro task starts running when it is called, so both requests are already out before the
    // first co_await below.
    auto publics = searchPublicRooms();
    co_await std::move(messages);
    co_await std::move(publics);
}

// Leaves the found directory rooms alone, which searchPublicRooms() empties itself, and does not
// recompute, which is up to the caller.
void MessengerGlobalSearchState::reset() {
    const UpdateGroup group;
    m_searchTerm = std::nullopt;
    m_foundMessages = QList<Event>();
    m_messagesNetworkState->clearState();
    // The messages section keeps its expansion for the next term.
    m_isPublicsCollapsed = false;
    m_isRoomsCollapsed = false;
}

QCoro::Task<void> MessengerGlobalSearchState::searchMessages() {
    const auto guard = m_lifetime.guard();
    const std::optional<QString> term = m_searchTerm.value();
    if (!term || term->isEmpty())
        co_return;
    const quint64 serial = m_searchSerial;
    m_messagesNetworkState->clearState();
    m_messagesNetworkState->setLoading(true);
    LoadResult<SearchEventsResponse> result;
    if (MessengerRepository* repo = repository()) {
        auto searching =
            repo->searchEvents(*term, QStringList{QStringLiteral("m.room.message")}, kMessagesLimit);
        result = co_await std::move(searching);
        // The guard is tested first because m_searchSerial may be read only while the store
        // exists. An outdated reply also leaves the loading flag alone, as it now belongs to the
        // newer search.
        if (!guard.alive() || serial != m_searchSerial)
            co_return;
    } else {
        result = LoadResult<SearchEventsResponse>::failure(QStringLiteral("Не удалось найти сообщения"));
    }
    if (result.isSuccess() && result.data) {
        QList<Event> found = m_foundMessages.value();
        for (const SearchEventsResult& item : result.data->results)
            found.append(item.event);
        m_foundMessages = found;
        recompute();
    } else {
        // A successful reply without data ends up here too, with an empty error text.
        m_messagesNetworkState->setError(result.error ? result.errorMessage() : QStringLiteral(""));
    }
    m_messagesNetworkState->setLoading(false);
}

QCoro::Task<void> MessengerGlobalSearchState::searchPublicRooms() {
    const auto guard = m_lifetime.guard();
    const std::optional<QString> term = m_searchTerm.value();
    if (!term || term->isEmpty())
        co_return;
    const quint64 serial = m_searchSerial;
    m_publicRoomsNetworkState->clearState();
    m_publicRoomsNetworkState->setLoading(true);
    // Drops the previous term's directory rooms at once, so they are not shown while the new
    // request is out.
    m_foundPublics = QList<PublicRoomEntry>();
    recompute();
    LoadResult<boost::json::object> result;
    if (MessengerRepository* repo = repository()) {
        auto searching = repo->searchPublicRooms(*term);
        result = co_await std::move(searching);
        if (!guard.alive() || serial != m_searchSerial)
            co_return;
    } else {
        result = LoadResult<boost::json::object>::failure(QStringLiteral("Не удалось найти комнату"));
    }
    if (result.isSuccess() && result.data) {
        const QSet<QString> known =
            roomIdsOf(m_collaborators.rooms.isValid() ? m_collaborators.rooms.value() : QList<RoomPtr>());
        QList<PublicRoomEntry> unknown;
        for (const PublicRoomEntry& entry : publicEntriesOf(*result.data)) {
            // Known rooms are left out of the raw list as well, so foundPublicsLength() and the
            // handler below do not count them.
            if (!known.contains(entry.roomId))
                unknown.append(entry);
        }
        m_foundPublics = unknown;
        recompute();
        if (m_collaborators.handlePublicRooms)
            m_collaborators.handlePublicRooms(unknown);
    } else {
        m_publicRoomsNetworkState->setError(result.errorMessage());
    }
    m_publicRoomsNetworkState->setLoading(false);
}

// Returns the new state: true when the whole list is now shown, false when it is cut to ten again.
bool MessengerGlobalSearchState::toggleCollapseRooms() {
    m_isRoomsCollapsed = !m_isRoomsCollapsed.value();
    recompute();
    return m_isRoomsCollapsed;
}

bool MessengerGlobalSearchState::toggleCollapsePublics() {
    m_isPublicsCollapsed = !m_isPublicsCollapsed.value();
    recompute();
    return m_isPublicsCollapsed;
}

bool MessengerGlobalSearchState::toggleCollapseMessages() {
    m_isMessagesCollapsed = !m_isMessagesCollapsed.value();
    recompute();
    return m_isMessagesCollapsed;
}

QCoro::Task<void> MessengerGlobalSearchState::dispose() {
    // Moving the serial first makes replies still on their way outdated before the state is
    // cleared.
    ++m_searchSerial;
    reset();
    // A directory search still out is dropped on arrival: nothing else would end its loading.
    m_publicRoomsNetworkState->setLoading(false);
    // Needed because reset() clears only the raw values; without it the shown rooms and messages
    // would stay.
    recompute();
    co_return;
}

} // namespace zanth::messenger
