#pragma once

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_messenger/models/event.h"
#include "zanth_messenger/ui/dialogs/messenger_dialogs.h"

#include <QCoroTask>

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QStackedWidget;

namespace zanth {
class KitContext;
class TextView;
class ZanthBadgeCount;
class ZanthAppBar;
class LogsState;
} // namespace zanth

namespace zanth::messenger {

class MessengerState;
class RoomState;
class ScrollDownFab;
class TimelineRowFactory;
class TimelineView;
class RoomInputBarActions;
class RoomPinnedMessages;

// What the chat screen needs besides the stores: the kit, the navigation and the dialogs. The
// module fills it from the registry; tests fill it by hand and record what is asked.
struct RoomPageContext {
    KitContext* kit = nullptr;
    MessengerState* messenger = nullptr;
    // None: the plain-text stand-ins.
    std::shared_ptr<TimelineRowFactory> rows;
    // Pops the chat page.
    std::function<void()> close;
    // Back to the first route of the navigator.
    std::function<void()> popUntilFirstRoute;
    std::function<void(const QString& roomId)> openRoomDetails;
    std::function<void(const QString& roomId, const QString& eventId)> openThread;
    std::function<void(const QString& text, char32_t icon)> snackBar;
    std::function<void(ZanthAlertDialog::Settings settings)> dialog;
    // The messenger's media is playing (the pinned player's bar shows under the app bar).
    std::function<bool()> somethingIsPlaying;
    // Asks; true only for its main button. None: the answer is yes.
    std::function<QCoro::Task<bool>(MessengerDialogs::Confirmation confirmation)> confirm;
    // Opens the chat picker to forward these messages.
    std::function<void(const QList<Event>& messages)> forward;
    // Joins the room with the join's failure dialog; none: the store's join alone.
    std::function<void(RoomState& state)> join;
    // The hidden request log is unlocked: the app bar offers the room's source page. None: never.
    LogsState* logs = nullptr;
    std::function<void(const RoomPtr& room)> openRoomSource;
};

// The question before a selection is deleted for everybody.
MessengerDialogs::Confirmation roomSelectionDeleteTexts();

// The five screens, first match wins.
enum class RoomPageScreen { loading, notFound, chat, join };
struct RoomPageFacts {
    bool coldSyncing = false;
    bool isInitializing = false;
    bool isRoomAvailable = false;
    bool isChannel = false;
    bool isJoined = false;
    // The chat is on screen already, and the root store reads its rooms again (a refresh): the
    // chat stays, on the room its store holds, instead of the loading screen or the list's gap.
    bool chatShown = false;
    bool refreshing = false;
};
RoomPageScreen roomPageScreenOf(const RoomPageFacts& facts);

// 56, with 54 more for the search bar and 52 for the pinned player.
int roomAppBarHeight(bool searching, bool playing);
// Where the back arrow's badge stands from the right: 0 below 10, -4 up to 99, -8 from 100 on.
int backBadgeRightOffset(long long count);

enum class RoomBottomArea { selection, searchNavigator, searchStrip, inputBar };
RoomBottomArea roomBottomAreaOf(bool selectMode, bool searchingMode, bool hasFoundEvents);

// The chat screen of one room. It keeps no state of its own: it follows the room's store, which
// outlives it, and the messenger's, and shows loading, not found, the join page or the chat.
class RoomPage : public QWidget {
    Q_OBJECT
public:
    RoomPage(RoomPageContext context, QString roomId, QWidget* parent = nullptr);
    ~RoomPage() override;

    const QString& roomId() const { return m_roomId; }
    RoomState& state() const;
    RoomPageScreen screen() const { return m_screen; }

    // The parts, for tests and the screens program.
    QWidget* currentScreen() const;
    ZanthAppBar* appBar() const;
    TimelineView* timeline() const { return m_timeline; }
    RoomInputBarActions* bottomActions() const { return m_inputBar; }
    QWidget* bottomArea() const { return m_bottom; }
    ScrollDownFab* scrollDownButton() const { return m_scrollDown; }
    ZanthBadgeCount* backBadge() const { return m_backBadge; }
    QWidget* dateLabel() const { return m_dateLabel; }
    RoomPinnedMessages* pinnedBar() const { return m_pinnedBar; }
    // The selection line's buttons, while it shows them.
    QWidget* selectionDeleteButton() const;
    QWidget* selectionForwardButton() const;
    // The pinned player under the app bar, while something plays.
    QWidget* pinnedPlayer() const;
    // Escape and the back arrow: end the selection and the search and close the room.
    void goBack();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class AppBar;
    class Bottom;

    void apply();
    void applyChat();
    bool roomsBeingRead() const;
    void afterFrame();
    void placeFloating();
    QWidget* makeLoading();
    QWidget* makeNotFound();
    QWidget* makeJoin();
    QWidget* makeChat();

    RoomPageContext m_context;
    QString m_roomId;
    QPointer<RoomState> m_state;
    std::shared_ptr<void> m_stateHold;
    std::shared_ptr<TimelineRowFactory> m_rows;
    RoomPageScreen m_screen = RoomPageScreen::loading;
    bool m_afterFrameQueued = false;

    QStackedWidget* m_stack = nullptr;
    QWidget* m_loading = nullptr;
    QWidget* m_notFound = nullptr;
    QWidget* m_join = nullptr;
    QWidget* m_chat = nullptr;
    AppBar* m_appBar = nullptr;
    QWidget* m_listRegion = nullptr;
    RoomPinnedMessages* m_pinnedBar = nullptr;
    TimelineView* m_timeline = nullptr;
    QWidget* m_dateLabel = nullptr;
    TextView* m_dateText = nullptr;
    ScrollDownFab* m_scrollDown = nullptr;
    Binding m_scrollCount;
    ZanthBadgeCount* m_backBadge = nullptr;
    QWidget* m_bottom = nullptr;
    QStackedWidget* m_bottomStack = nullptr;
    QWidget* m_selectionLine = nullptr;
    QWidget* m_selectionDelete = nullptr;
    QWidget* m_selectionForward = nullptr;
    QWidget* m_searchNavigator = nullptr;
    QWidget* m_searchStrip = nullptr;
    RoomInputBarActions* m_inputBar = nullptr;
    QWidget* m_pinnedPlayer = nullptr;
    TextView* m_joinTitle = nullptr;
    QPointer<QWidget> m_joinButton;
    Binding m_roomBinding;
};

} // namespace zanth::messenger
