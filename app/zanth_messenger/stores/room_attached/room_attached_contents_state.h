#pragma once

#include "room_attached_kinds.h"

#include "zanth_common/stores/base/tab_controller.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <memory>

namespace zanth::messenger {

// The tabs in this order; the index the pages switch on.
enum class AttachedContentTab { visual = 0, audio = 1, link = 2, voice = 3 };

// What a room holds, by kind, for the tabs of its details page, with the tab controller they
// share. It belongs to the room's open-room store, so the lists, the paging and the chosen tab
// outlive the details page.
class RoomAttachedContentsState : public QObject {
    Q_OBJECT
public:
    static constexpr int kTabTilesLength = 4;

    RoomAttachedContentsState(QString roomId, RoomAttachedLinks links, QObject* parent = nullptr);
    ~RoomAttachedContentsState() override;

    const QString& roomId() const { return m_roomId; }
    RoomAttachedVisualsState& visualsState() { return *m_visuals; }
    RoomAttachedAudiosState& audiosState() { return *m_audios; }
    RoomAttachedVoicesState& voicesState() { return *m_voices; }
    RoomAttachedLinksState& linksState() { return *m_links; }
    TabController* tabController() const { return m_tabController.get(); }
    int currentTabIndex() const { return m_currentTabIndex; }

    // Takes the sync's batches again after a dispose (the constructor starts them).
    void initialize();
    // Once; a later call keeps the controller and its index.
    TabController* createTabController();
    void onTabItemTapped(int index);
    QCoro::Task<void> dispose();

private:
    void listenTabController();

    QString m_roomId;
    RoomAttachedVisualsState* m_visuals;
    RoomAttachedVoicesState* m_voices;
    RoomAttachedAudiosState* m_audios;
    RoomAttachedLinksState* m_links;
    std::unique_ptr<TabController> m_tabController;
    int m_currentTabIndex = 0;
};

} // namespace zanth::messenger
