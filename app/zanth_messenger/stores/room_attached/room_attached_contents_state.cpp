/*
 * Builds four stores, one per kind of attached content, and starts each listening to the sync. The
 * chosen tab is held twice, as a plain index and in a controller made on demand; taps and the
 * controller's own changes keep the two in step. After dispose() the object can be used again, but
 * initialize() has to be called first.
 */
#include "room_attached_contents_state.h"

#include "zanth_common/utils/async/spawn.h"

namespace zanth::messenger {

// The parameter is moved into m_roomId first, so the four stores are given the member; m_roomId
// must stay declared before them.
RoomAttachedContentsState::RoomAttachedContentsState(QString roomId, RoomAttachedLinks links, QObject* parent)
    : QObject(parent), m_roomId(std::move(roomId)), m_visuals(new RoomAttachedVisualsState(m_roomId, links, this)),
      m_voices(new RoomAttachedVoicesState(m_roomId, links, this)),
      m_audios(new RoomAttachedAudiosState(m_roomId, links, this)),
      m_links(new RoomAttachedLinksState(m_roomId, links, this)) {
    initialize();
}

RoomAttachedContentsState::~RoomAttachedContentsState() = default;

// Repeating this is harmless: a store that is already subscribed returns at once.
void RoomAttachedContentsState::initialize() {
    for (RoomAttachedMediaState* kind : {static_cast<RoomAttachedMediaState*>(m_visuals),
                                         static_cast<RoomAttachedMediaState*>(m_voices),
                                         static_cast<RoomAttachedMediaState*>(m_audios),
                                         static_cast<RoomAttachedMediaState*>(m_links)})
        spawn(kind, [kind] { return kind->initialize(); }, "RoomAttachedMediaState.initialize");
}

TabController* RoomAttachedContentsState::createTabController() {
    if (m_tabController)
        return m_tabController.get();
    // The controller starts from the stored index, so a tap on tab 2 made before it existed is not
    // lost.
    m_tabController = std::make_unique<TabController>(kTabTilesLength, m_currentTabIndex);
    connect(m_tabController.get(), &TabController::indexChanged, this, [this] { listenTabController(); });
    return m_tabController.get();
}

void RoomAttachedContentsState::listenTabController() {
    if (m_tabController)
        m_currentTabIndex = m_tabController->index();
}

void RoomAttachedContentsState::onTabItemTapped(int index) {
    m_currentTabIndex = index;
    // The controller is told only of a real change; the index above is already set when its signal
    // comes back.
    if (m_tabController && m_tabController->index() != index)
        m_tabController->setIndex(index);
}

QCoro::Task<void> RoomAttachedContentsState::dispose() {
    auto visuals = m_visuals->dispose();
    co_await std::move(visuals);
    auto voices = m_voices->dispose();
    co_await std::move(voices);
    auto audios = m_audios->dispose();
    co_await std::move(audios);
    auto links = m_links->dispose();
    co_await std::move(links);
    m_currentTabIndex = 0;
    if (m_tabController) {
        // The controller is destroyed here, so a pointer taken from createTabController() must not
        // be used after this.
        m_tabController->disconnect(this);
        m_tabController.reset();
    }
}

} // namespace zanth::messenger
