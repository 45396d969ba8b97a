/*
 * Keeps the archived rooms and derives from them the filtered, sorted list for display. Assigning
 * m_rooms or m_searchTerm fires notifiers that rebuild m_displayedRooms, so methods change those
 * sources and leave the result alone. fetchList() replaces the rooms with the repository's answer,
 * while handleRooms() and handleRoom() merge rooms by id and first give them a remembered title.
 * initialize() connects the search field; clear() disconnects it, refresh() connects it again, and
 * dispose() ends the running work and forgets the titles.
 */
#include "messenger_archived_state.h"

#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/models/timeline.h"
#include "zanth_messenger/services/messenger_repository.h"

#include <algorithm>

namespace zanth::messenger {

MessengerArchivedState::MessengerArchivedState(Collaborators collaborators, QObject* parent)
    : NetworkState(parent), m_collaborators(std::move(collaborators)) {
    // A new list may hold other room objects, so the per-room notifiers are renewed before the
    // display list is rebuilt.
    m_roomsReaction = m_rooms.addNotifier([this] {
        watchRooms();
        updateDisplayedRooms();
    });
    m_termReaction = m_searchTerm.addNotifier([this] { updateDisplayedRooms(); });
}

MessengerArchivedState::~MessengerArchivedState() {
    // Rooms are shared and may outlive this store, so the callbacks that capture it must not stay
    // attached to them.
    m_roomReactions.clear();
}

RoomPtr MessengerArchivedState::getRoomById(const QString& roomId) const {
    for (const RoomPtr& room : m_rooms.value()) {
        if (room->id() == roomId)
            return room;
    }
    return nullptr;
}

// Watches the two values the display list depends on: the title for the filter and the last event
// for the order. Three rooms give six notifiers. Clearing first detaches the rooms that have left
// the list.
void MessengerArchivedState::watchRooms() {
    m_roomReactions.clear();
    const QList<RoomPtr> rooms = m_rooms.value();
    m_roomReactions.reserve(std::size_t(rooms.size()) * 2);
    for (const RoomPtr& room : rooms) {
        m_roomReactions.push_back(room->bindableTitle().addNotifier([this] { updateDisplayedRooms(); }));
        m_roomReactions.push_back(
            room->bindableLastDisplayedEvent().addNotifier([this] { updateDisplayedRooms(); }));
    }
}

void MessengerArchivedState::updateDisplayedRooms() {
    // The field's text of this moment, as long as a search is on; the term only switches it.
    const bool searching = !m_searchTerm.value().isEmpty();
    const QString needle = term();
    QList<RoomPtr> shown;
    for (const RoomPtr& room : m_rooms.value()) {
        // Only the title is lowered here, so the match relies on term() giving lower-case text.
        if (!searching || room->title().toLower().contains(needle))
            shown.append(room);
    }
    // A negative result puts the first room ahead. The sort is stable, so rooms that compare equal
    // keep their order from m_rooms.
    std::stable_sort(shown.begin(), shown.end(), [](const RoomPtr& a, const RoomPtr& b) {
        return roomsSorterByLastEventDate(*a, *b) < 0;
    });
    m_displayedRooms = shown;
}

QCoro::Task<void> MessengerArchivedState::initialize() {
    // Restarting makes the store usable again after dispose(). The loading flag is lowered as
    // well, because a coroutine stopped by its guard returns without doing so.
    m_lifetime.restart();
    setLoading(false);
    m_searchWired = true;
    auto wiring = initializeSearch();
    co_await std::move(wiring);
}

namespace {

// The name a room was shown by that is its own: its name, or the display name its direct partner
// gave (never a name made up from an id, nor "Личный чат" and the like, which any room may read).
std::optional<QString> ownTitleOf(const Room& room) {
    // The sources are tried from the strongest to the weakest: the room's own name, a title
    // remembered earlier, then the partner's display name. Blank remembered titles and blank
    // display names are skipped.
    if (room.isNameExists())
        return room.name()->trimmed();
    if (const auto known = room.knownTitle(); known && !known->trimmed().isEmpty())
        return known->trimmed();
    if (const std::optional<User> partner = room.directChatInterlocutor()) {
        if (const auto name = partner->displayName(); name && !name->trimmed().isEmpty())
            return name->trimmed();
    }
    return std::nullopt;
}

} // namespace

// Gives an unnamed room the title it was last known by. The room held elsewhere is asked first,
// then the titles remembered here, then the room itself. If the held room reads "Design" and the
// archived one carries only an id, the archived one gets "Design"; a later fetch that builds a new
// object finds it in m_knownTitles. A title already set is kept and only recorded.
void MessengerArchivedState::keepKnownTitle(Room& room) {
    if (room.isNameExists())
        return;
    if (!room.knownTitle()) {
        std::optional<QString> known;
        if (m_collaborators.knownRoom) {
            // The same object could tell nothing new here; its own title is tried last.
            if (const RoomPtr held = m_collaborators.knownRoom(room.id()); held && held.get() != &room)
                known = ownTitleOf(*held);
        }
        if (!known) {
            if (const auto it = m_knownTitles.constFind(room.id()); it != m_knownTitles.cend())
                known = *it;
        }
        if (!known)
            known = ownTitleOf(room);
        if (known)
            room.setKnownTitle(known);
    }
    if (const auto known = room.knownTitle())
        m_knownTitles.insert(room.id(), *known);
}

// Merges by id: a known room is replaced at its position, a new one is appended. Entries must not
// be null.
void MessengerArchivedState::handleRooms(const QList<RoomPtr>& incoming) {
    if (incoming.isEmpty())
        return;
    QList<RoomPtr> rooms = m_rooms.value();
    for (const RoomPtr& room : incoming) {
        keepKnownTitle(*room);
        auto found =
            std::find_if(rooms.begin(), rooms.end(), [&](const RoomPtr& r) { return r->id() == room->id(); });
        if (found != rooms.end())
            *found = room;
        else
            rooms.append(room);
    }
    // Assigned once after the loop, so a batch rebuilds the watchers and the display list once
    // rather than per room.
    m_rooms = rooms;
    if (m_collaborators.cache)
        m_collaborators.cache(incoming);
}

// The single-room form of the merge: it accepts null by ignoring it, and does not pass the room to
// the cache.
void MessengerArchivedState::handleRoom(const RoomPtr& room) {
    if (!room)
        return;
    keepKnownTitle(*room);
    QList<RoomPtr> rooms = m_rooms.value();
    auto found =
        std::find_if(rooms.begin(), rooms.end(), [&](const RoomPtr& r) { return r->id() == room->id(); });
    if (found != rooms.end())
        *found = room;
    else
        rooms.append(room);
    m_rooms = rooms;
}

QCoro::Task<void> MessengerArchivedState::search() {
    const auto guard = m_lifetime.guard();
    setLoading(true);
    auto recording = SearchActions::search();
    co_await std::move(recording);
    if (!guard.alive())
        co_return;
    // Set only after the recording has finished; a changed term rebuilds the display list through
    // its notifier.
    m_searchTerm = term();
    setLoading(false);
}

QCoro::Task<void> MessengerArchivedState::fetchList() {
    const auto guard = m_lifetime.guard();
    // search() raises the same flag, so a fetch asked for during a search also returns at once.
    if (isLoading())
        co_return;
    clearState();
    setLoading(true);
    MessengerRepository* repo = m_collaborators.repository ? m_collaborators.repository() : nullptr;
    LoadResult<QList<RoomPtr>> result =
        LoadResult<QList<RoomPtr>>::failure(QStringLiteral("Не удалось загрузить архивные чаты"));
    if (repo) {
        auto loading = repo->loadArchiveRooms(m_collaborators.knownRoomIds ? m_collaborators.knownRoomIds()
                                                                           : QStringList());
        result = co_await std::move(loading);
        if (!guard.alive())
            co_return;
    }
    if (result.isSuccess()) {
        // Emptied first so that rooms absent from the answer disappear. handleRooms() returns
        // early on an empty list, so an empty archive depends on this line. Remembered titles are
        // kept apart and survive it.
        m_rooms = QList<RoomPtr>();
        handleRooms(result.data.value_or(QList<RoomPtr>()));
    } else if (result.noConnection) {
        const auto guard = m_lifetime.guard();
        EventBus::instance().post(NoInternetConnectionException::make(guard, [this, guard] {
            if (guard.alive())
                spawn(
                    this, [this, guard]() { return this->fetchList(); }, "MessengerArchivedState.fetchList");
        }));
    } else {
        setError(result.errorMessage());
    }
    setLoading(false);
}

void MessengerArchivedState::clear() {
    // Lowers the flag so that the fetchList() call in refresh() is not turned away by it.
    setLoading(false);
    // The field is emptied and a pending search dropped with the listener.
    disposeSearch();
    m_searchTerm = QString();
    m_rooms = QList<RoomPtr>();
}

QCoro::Task<void> MessengerArchivedState::refresh() {
    const auto guard = m_lifetime.guard();
    clear();
    // The field keeps searching after a pull-down: the listener the clearing removed comes back.
    if (m_searchWired) {
        auto wiring = initializeSearch();
        co_await std::move(wiring);
        if (!guard.alive())
            co_return;
    }
    auto fetching = fetchList();
    co_await std::move(fetching);
}

QCoro::Task<void> MessengerArchivedState::dispose() {
    // Ended before the clearing, so a fetch still waiting cannot fill the list again afterwards.
    // The wired mark is dropped too, so a later refresh() does not reconnect the field.
    m_lifetime.end();
    m_searchWired = false;
    clear();
    m_knownTitles.clear();
    co_return;
}

} // namespace zanth::messenger
