#pragma once

#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/stores/base/search_actions.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/models/user.h"

#include <QCoroTask>
#include <QObject>
#include <QProperty>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace zanth::messenger {

class MessengerState;
class RoomState;

// The scroll view of the details page as the store sees it: the page attaches its one scroll
// position (its offset and a jump without animation) and reports each change.
class RoomDetailsScrollController : public QObject {
    Q_OBJECT
public:
    struct Position {
        std::function<double()> offset;
        std::function<void(double)> jumpTo;
    };

    using QObject::QObject;

    bool hasClients() const { return bool(m_position.offset); }
    void attach(Position position) { m_position = std::move(position); }
    void detach() { m_position = {}; }
    double offset() const { return hasClients() ? m_position.offset() : 0.0; }
    void jumpTo(double offset);
    // The page calls it whenever its scroll position moved.
    void notifyScrolled() { Q_EMIT scrolled(); }

Q_SIGNALS:
    void scrolled();

private:
    Position m_position;
};

// The store of one visit of a room's details: what the header and the app bar show, read live
// from the room's open-room store, and the scroll geometry that switches the app bar title and
// sticks the attached-content tab bar under it.
class RoomDetailsState : public NetworkState, public SearchActions {
    Q_OBJECT
public:
    // The header's top padding, the avatar and the gap under it: where the title block starts.
    static constexpr double kTitleTop = 128.0;

    RoomDetailsState(QString roomId, MessengerState& root, QObject* parent = nullptr);
    ~RoomDetailsState() override;

    const QString& roomId() const { return m_roomId; }
    RoomState* roomState() const;
    RoomDetailsScrollController* scrollController() const { return m_scrollController.get(); }
    bool isScrollControllerReady() const { return m_scrollController && m_scrollController->hasClients(); }

    double headerHeight() const { return m_headerHeight; }
    QBindable<double> bindableHeaderHeight() { return &m_headerHeight; }
    double titleHeight() const { return m_titleHeight; }
    QBindable<double> bindableTitleHeight() { return &m_titleHeight; }
    double topOffset() const { return m_topOffset; }
    QBindable<double> bindableTopOffset() { return &m_topOffset; }

    RoomPtr room() const { return m_room; }
    QBindable<RoomPtr> bindableRoom() { return &m_room; }
    bool showHeader() const { return m_showHeader; }
    QBindable<bool> bindableShowHeader() { return &m_showHeader; }
    QString roomTitle() const { return m_roomTitle; }
    QBindable<QString> bindableRoomTitle() { return &m_roomTitle; }
    bool isTitleHidden() const { return m_isTitleHidden; }
    QBindable<bool> bindableIsTitleHidden() { return &m_isTitleHidden; }
    QString appbarTitle() const { return m_appbarTitle; }
    QBindable<QString> bindableAppbarTitle() { return &m_appbarTitle; }
    bool isTabbarSticky() const { return m_isTabbarSticky; }
    QBindable<bool> bindableIsTabbarSticky() { return &m_isTabbarSticky; }

    // Read from the room on each call.
    bool canEdit() const;
    bool canGenerateLink() const;
    std::optional<QString> description() const;
    std::optional<QString> rules() const;
    std::optional<QString> avatarLink() const;
    QList<User> allMembers() const;
    bool isSyncLoading() const;

    QCoro::Task<void> initialize();
    QCoro::Task<void> dispose();
    double setHeaderHeight(double height);
    double setTitleHeight(double height);
    double setTopOffset(double offset);
    // Scrolls so that the tab bar sits right under the app bar.
    void pinTabbar();

    // One value per line, for the logs.
    QString toString() const;

private:
    void initializeScrollController();
    void handleScrolling();

    QString m_roomId;
    MessengerState& m_root;
    std::unique_ptr<RoomDetailsScrollController> m_scrollController;
    QProperty<double> m_headerHeight{0.0};
    QProperty<double> m_titleHeight{0.0};
    QProperty<double> m_topOffset{0.0};
    QProperty<RoomPtr> m_room;
    QProperty<bool> m_showHeader;
    QProperty<QString> m_roomTitle;
    QProperty<bool> m_isTitleHidden;
    QProperty<QString> m_appbarTitle;
    QProperty<bool> m_isTabbarSticky;
};

} // namespace zanth::messenger
