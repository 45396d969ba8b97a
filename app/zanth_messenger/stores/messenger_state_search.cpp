// The root store's sub-stores for the white list, the global search, invite links and threads.

#include "messenger_state.h"

#include "zanth_common/services/settings/settings.h"
#include "zanth_common/utils/async/spawn.h"

#include <QPointer>

namespace zanth::messenger {

// Must run before search() and disposeThreadsState(), which use the channel and thread stores
// without a null check. Each store is a QObject child of this one. The global search store is not
// made here: search() makes it for the first non-empty term.
void MessengerState::createSearchStores() {
    MessengerExternalRoomState::Collaborators external;
    external.repository = m_collaborators.repository;
    external.knownRoom = [this](const QString& roomId) { return getRoomFromKnown(roomId); };
    m_externalRoomState = new MessengerExternalRoomState(std::move(external), this);
    m_whiteListState = new MessengerWhiteListState(m_collaborators.repository, this);
    m_publicChannelsState = new PublicChannelsState(m_collaborators.repository, this);
    m_threadsState = new MessengerThreadsState(m_collaborators.repository, this);
}

bool MessengerState::isSearchInputLoading() const {
    // Null until a term has been searched and again after disposal; both count as not loading.
    const MessengerGlobalSearchState* search = m_globalSearchState.value();
    return search && search->messagesLoading();
}

bool MessengerState::isChatBotReady() const {
    const std::optional<QString> botId = chatBotRoomId();
    if (!botId || !m_syncState->getRoomById(*botId))
        return false;
    // Missing settings do not block the bot: with its room known, the result is then true.
    return !(m_collaborators.settings && m_collaborators.settings->isUserCorvane());
}

QCoro::Task<void> MessengerState::search() {
    const auto guard = m_lifetime.guard();
    auto remembering = SearchActions::search();
    co_await std::move(remembering);
    if (!guard.alive())
        co_return;
    // Read after the wait, so a term edited meanwhile is the one searched.
    const QString searched = term();
    if (searched.isEmpty()) {
        auto disposing = disposeGlobalSearch();
        co_await std::move(disposing);
        co_return;
    }
    MessengerGlobalSearchState* search = m_globalSearchState.value();
    if (!search) {
        MessengerGlobalSearchState::Collaborators c;
        c.repository = m_collaborators.repository;
        c.rooms = bindableRooms();
        c.roomsRevision = m_syncState->bindableRoomsRevision();
        c.handlePublicRooms = [channels = m_publicChannelsState](const QList<PublicRoomEntry>& found) {
            channels->handlePublicRoomsChunk(found);
        };
        search = new MessengerGlobalSearchState(std::move(c), this);
        m_globalSearchState = search;
    }
    // Not awaited: search() ends without waiting for results, and the lambda keeps its own copy of
    // the term.
    spawn(
        search, [search, searched]() { return search->searchByTerm(searched); },
        "MessengerGlobalSearchState.searchByTerm");
}

QCoro::Task<void> MessengerState::disposeGlobalSearch() {
    const auto guard = m_lifetime.guard();
    MessengerGlobalSearchState* search = m_globalSearchState.value();
    if (!search)
        co_return;
    // The store may be destroyed during the wait below; this pointer then turns null.
    const QPointer<MessengerGlobalSearchState> alive(search);
    auto disposing = search->dispose();
    co_await std::move(disposing);
    if (!guard.alive())
        co_return;
    // With two disposals overlapping, the first may clear the field and search() fill it anew; the
    // second must leave that newer store in place.
    if (m_globalSearchState.value() == search)
        m_globalSearchState = nullptr;
    if (alive)
        alive->deleteLater();
}

QCoro::Task<void> MessengerState::disposeThreadsState() {
    // The store itself stays, and m_threadsState keeps pointing to it.
    return m_threadsState->dispose();
}

} // namespace zanth::messenger
