#include "room_selection_state.h"

#include "room_state.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/models/timeline.h"
#include "zanth_messenger/utils/update_group.h"

namespace zanth::messenger {

RoomSelectionState::RoomSelectionState(RoomState& room) : QObject(&room), m_room(room) {}

RoomSelectionState::~RoomSelectionState() = default;

QStringList RoomSelectionState::selectedEventsIds() const {
    QStringList ids;
    for (const Event& event : m_room.m_selectedEvents.value())
        ids << event.eventId();
    return ids;
}

bool RoomSelectionState::canForwardSelectedEvents() const {
    const QList<Event> selected = m_room.m_selectedEvents.value();
    return m_room.m_selectMode.value() && !selected.isEmpty() &&
           std::all_of(selected.cbegin(), selected.cend(), [](const Event& e) { return isEventForwardable(e); });
}

bool RoomSelectionState::canEnterSearchingMode() const {
    return !m_room.m_isSearchingMode.value() && !m_room.m_selectMode.value() && m_room.isJoined();
}

void RoomSelectionState::onSelectMessage(const Event& event) {
    UpdateGroup group;
    cancelSearching();
    m_room.m_selectMode = true;
    // A deleted message, or a redaction, only switches the mode on.
    if (event.redacts() || event.isDeleted())
        return;
    QList<Event> selected = m_room.m_selectedEvents.value();
    if (selectedEventsIds().contains(event.eventId())) {
        // By id: the row may hold a newer copy of the message (a receipt, a reaction, the
        // server's copy) than the one that was selected.
        selected.removeIf([&](const Event& e) { return e.eventId() == event.eventId(); });
    } else if (selected.size() < kMaxSelected) {
        selected.append(event);
    }
    m_room.m_selectedEvents = selected;
}

void RoomSelectionState::cancelSelection() {
    UpdateGroup group;
    m_room.m_selectedEvents = QList<Event>();
    m_room.m_selectMode = false;
}

void RoomSelectionState::toggleSearchingMode() {
    if (canEnterSearchingMode())
        m_room.m_isSearchingMode = true;
    else
        cancelSearching();
}

void RoomSelectionState::wireSearch() {
    if (m_wired)
        return;
    m_wired = true;
    spawn(this, initializeSearch(), "RoomSelectionState.initializeSearch");
}

QCoro::Task<void> RoomSelectionState::search() {
    const auto guard = m_lifetime.guard();
    QStringList roomIds;
    if (m_room.isRoomInitialized())
        roomIds << m_room.roomId();
    const QString searched = term();
    if (searched.isEmpty())
        co_return;
    auto recording = SearchActions::search();
    co_await std::move(recording);
    MessengerRepository* repo = m_room.repository();
    if (!guard.alive() || !repo)
        co_return;
    m_room.m_isSearchingMessages = true;
    auto searching = repo->searchEvents(searched, std::nullopt, kSearchLimit, roomIds);
    const LoadResult<SearchEventsResponse> result = co_await std::move(searching);
    if (!guard.alive())
        co_return;
    if (result.isSuccess() && result.data) {
        QList<Event> found;
        for (const SearchEventsResult& hit : result.data->results)
            found << hit.event;
        found = filterEvents(found);
        m_room.m_foundEvents = found;
        if (!found.isEmpty()) {
            m_room.m_searchingModeIndex = 0;
            auto scrolling = m_room.scrollToEventId(found.first().eventId());
            co_await std::move(scrolling);
            if (!guard.alive())
                co_return;
        }
    } else {
        m_room.setError(result.errorMessage());
    }
    m_room.m_isSearchingMessages = false;
}

QCoro::Task<void> RoomSelectionState::onSearchNavigate(SearchNavigationNodeAction action) {
    const QList<Event> found = m_room.m_foundEvents.value();
    const int n = int(found.size());
    if (n == 0)
        co_return;
    const int i = m_room.m_searchingModeIndex.value();
    // The enumeration's second value steps back, its first steps forward; both wrap around.
    const bool back = static_cast<int>(action) == 1;
    const int next = back ? (i < 1 ? n - 1 : i - 1) : (i < n - 1 ? i + 1 : 0);
    const auto guard = m_lifetime.guard();
    auto scrolling = m_room.scrollToEventId(found.at(next).eventId());
    co_await std::move(scrolling);
    if (guard.alive())
        m_room.m_searchingModeIndex = next;
}

void RoomSelectionState::cleanSearching() {
    m_room.m_foundEvents = QList<Event>();
    spawn(this, clearSearch(), "RoomSelectionState.clearSearch");
}

void RoomSelectionState::cancelSearching() {
    cleanSearching();
    m_room.m_isSearchingMode = false;
}

void RoomSelectionState::dispose() {
    m_lifetime.restart();
    disposeSearch();
    m_wired = false;
}

} // namespace zanth::messenger
