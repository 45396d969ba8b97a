#pragma once

#include "messenger_page_context.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/pull_to_refresh.h"

#include <QPointer>
#include <QWidget>

class QScrollArea;
class QStackedWidget;
class QVariantAnimation;

namespace zanth {
class SearchInput;
class TextEditingController;
class TextView;
class ZanthBadgeCount;
class ZanthIconButton;
} // namespace zanth

namespace zanth::messenger {

class MessengerFolder;
class RoomList;
class RoomListSkeleton;

// The messenger's list screen in the shell's left column: the title that follows connection and
// sync, the search field, one tab per folder, the rooms (per folder or as one list), the empty
// and error states and the drop-down menu of creation actions.
class MessengerPage : public QWidget {
    Q_OBJECT
public:
    enum class Body { skeleton, error, search, empty, folders, list };
    static constexpr int kAppBarHeight = 56;
    static constexpr int kTabsHeight = 48;
    static constexpr int kMenuItemHeight = 50;

    static int menuHeight(bool vip) { return vip ? 312 : 212; }
    // The body shown for the store's state, first match.
    static Body bodyFor(bool showSkeletons, bool showError, bool searching, bool showEmptyRooms, bool showFolders);
    // Where the tab strip scrolls for folder page `index`: the widths of the names before it plus
    // 32 each, capped at the strip's end; the end itself for the last folder.
    static int tabStripTarget(const QList<int>& nameWidths, int index, int maxOffset);

    explicit MessengerPage(MessengerPageContext context, QWidget* parent = nullptr);
    ~MessengerPage() override;

    Body body() const { return m_body; }
    QString title() const;
    TextView* titleView() const { return m_title; }
    ZanthIconButton* invitationsButton() const { return m_invitations; }
    ZanthBadgeCount* invitationsBadge() const { return m_invitationsBadge; }
    ZanthIconButton* menuButton() const { return m_menuButton; }
    QWidget* menu() const { return m_menu; }
    QList<QWidget*> menuItems() const { return m_menuItems; }
    SearchInput* searchInput() const { return m_search; }
    QWidget* tabStrip() const { return m_tabs; }
    QScrollArea* tabScroll() const { return m_tabScroll; }
    QStackedWidget* bodyStack() const { return m_bodyStack; }
    RoomList* roomList() const { return m_rooms; }
    QStackedWidget* folderPages() const { return m_folderPages; }
    QWidget* currentBodyWidget() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class FolderTab;

    void buildAppBar();
    void buildSearch();
    void buildBody();
    void buildMenu();
    void rebuildMenuItems();
    void rebuildTabs();
    void refreshTabCounters();
    void rebuildFolderPages();
    void selectFolderPage();
    void applyBody();
    void applyMenu(bool open);
    void relayout();
    void submitSearch();
    void tapFolder(int index);
    void scrollTabsTo(int index);
    RoomList* makeRoomList(QWidget* header);
    QWidget* wrapScrollable(QWidget* content, const QString& name);

    MessengerPageContext m_context;
    KitContext& m_kit;
    Body m_body = Body::skeleton;
    TextView* m_title = nullptr;
    ZanthIconButton* m_invitations = nullptr;
    ZanthBadgeCount* m_invitationsBadge = nullptr;
    ZanthIconButton* m_menuButton = nullptr;
    TextEditingController* m_searchText = nullptr;
    SearchInput* m_search = nullptr;
    QScrollArea* m_tabScroll = nullptr;
    QWidget* m_tabs = nullptr;
    QList<FolderTab*> m_tabWidgets;
    QStackedWidget* m_bodyStack = nullptr;
    RoomListSkeleton* m_skeleton = nullptr;
    QWidget* m_error = nullptr;
    TextView* m_errorText = nullptr;
    QWidget* m_searchView = nullptr;
    QWidget* m_empty = nullptr;
    QStackedWidget* m_folderPages = nullptr;
    RoomList* m_rooms = nullptr;
    QList<PullToRefresh*> m_refreshers;
    // The lists, folder pages and empty pages stand in for each other while the rooms are read
    // again: a wheel run over them is one pull whichever shows.
    std::shared_ptr<PullToRefresh::WheelGesture> m_wheel = std::make_shared<PullToRefresh::WheelGesture>();
    QWidget* m_menu = nullptr;
    QWidget* m_menuShadow = nullptr;
    QList<QWidget*> m_menuItems;
    QVariantAnimation* m_menuAnimation = nullptr;
    double m_menuShown = 0;
    Binding m_tabCounters;
    QList<Binding> m_folderBindings;
};

// The messenger route's page on the right while no chat is open.
class MessengerOnlyHomePage : public QWidget {
    Q_OBJECT
public:
    explicit MessengerOnlyHomePage(KitContext& kit, QWidget* parent = nullptr);
    TextView* textView() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    KitContext& m_kit;
    QWidget* m_picture = nullptr;
    TextView* m_text = nullptr;
};

} // namespace zanth::messenger
