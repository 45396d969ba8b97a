#pragma once

#include <QPointer>
#include "zanth_common/ui/bind/bind.h"
#include "zanth_messenger/pages/attached/room_attached_contents_view.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QVBoxLayout;

namespace zanth {
class CollapsingScrollView;
class KitContext;
class ZanthModals;
class ZanthRouter;
class DispatchingObserver;
} // namespace zanth

namespace zanth::messenger {

class MessengerState;
class RoomDetailsState;
class RoomState;

struct RoomDetailsPageContext {
    KitContext* kit = nullptr;
    MessengerState* root = nullptr;
    ZanthModals* modals = nullptr;
    ZanthRouter* router = nullptr;
    const DispatchingObserver* workspace = nullptr;
    // The attached-content tabs' ways out, but the gallery, which the page opens itself.
    RoomAttachedContentsView::Hooks attached;
};

// A room's details: the header (avatar, title, quick actions, description, rules, the link, the
// members) that scrolls away, the tab bar over the attached content that then sticks under the
// app bar, and an app bar whose title turns from "Информация" into the room's once the header's
// title has scrolled under it. While anything plays, the player bar sits under the app bar.
class RoomDetailsPage : public QWidget {
    Q_OBJECT
public:
    RoomDetailsPage(RoomDetailsPageContext context, QString roomId, QWidget* parent = nullptr);
    ~RoomDetailsPage() override;

    RoomDetailsState& store() const { return *m_store; }
    QString appBarTitle() const;
    // The labels of the quick actions in order, and of the header's blocks ("описание", "ссылка", ...).
    QStringList actionLabels() const;
    QStringList sectionTitles() const;
    bool showsHeader() const;
    bool showsMembersBlock() const;
    bool showsSettingsButton() const;
    bool isTabbarStuck() const;
    CollapsingScrollView* scrollView() const { return m_view; }
    // The tab bar's place in the page, and the pinned player's (no height while nothing plays).
    QWidget* tabBar() const { return m_tabs; }
    QWidget* playerBar() const { return m_player; }
    RoomAttachedContentsView* attached() const { return m_attached; }
    void tapTab(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildAppBar();
    void rebuildHeader();
    QWidget* buildActions(RoomState& room);
    void headerMeasured(double height);
    void checkRoomAvailable();
    void showRoomError();

    RoomDetailsPageContext m_context;
    QString m_roomId;
    std::unique_ptr<RoomDetailsState> m_store;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_appBar = nullptr;
    QWidget* m_player = nullptr;
    CollapsingScrollView* m_view = nullptr;
    QWidget* m_slide = nullptr;
    QWidget* m_header = nullptr;
    QWidget* m_tabs = nullptr;
    RoomAttachedContentsView* m_attached = nullptr;
    bool m_leaving = false;
    bool m_headerQueued = false;
    bool m_roomErrorShown = false;
    // Ended before the store goes, so that nothing it does while disposing reaches the page.
    std::vector<Binding> m_bindings;
};

} // namespace zanth::messenger
