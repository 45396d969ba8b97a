#pragma once

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/quick_actions/zanth_quick_action_data.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace zanth {
class GlyphIcon;
class KitContext;
class TextView;
class ZanthTheme;
class ZanthBadgeCount;
} // namespace zanth

namespace zanth::messenger {

class Event;
class MessageOutgoingStatus;
class MessageSummaryView;
class MessengerActionsState;
class MessengerAvatar;
class Room;
using RoomPtr = std::shared_ptr<Room>;

// What a room row reaches beyond its room; every member may be empty.
struct RoomTileLinks {
    // The open chat's room id as the route carries it ("--" for ":").
    QBindable<std::optional<QString>> openRoomId;
    std::function<void(const QString& roomId)> openDetails;
    // Taken when an action is chosen, so a row outlives a logout safely.
    std::function<MessengerActionsState*()> actions;
    std::function<void(const RoomPtr& room)> leave;
};

// The last-message line of a row, first rule that applies: someone typing; the last event
// (a system event's sentence, else the sender's prefix and the summary); "Чат создан", or
// nothing in the saved-messages room.
struct LastMessageLine {
    enum class Kind { typing, system, message, created, empty };
    Kind kind = Kind::empty;
    QString text;   // the single line (typing, system, created)
    QString prefix; // "Name: " before a message's summary, or empty
};
LastMessageLine lastMessageLine(const Room& room, bool showSender);

// Whether the row hides the sender line (channels' own posts, direct chats, saved messages,
// service accounts, no last event).
bool hideSender(const Room& room);
bool includesUnreadNotifications(const Room& room);

// The long-press actions of a row, in their fixed order.
QList<ZanthQuickActionData> generateQuickActions(const RoomPtr& room, const RoomTileLinks& links);

// One room as a row: avatar, title with its marks, sender, last message, tick and date. It
// follows its own room and may be moved to another with setRoom (rows are recycled).
class RoomListTile : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 78;
    static constexpr int kAvatarSize = 54;

    struct Settings {
        bool showDate = true;
        bool showMarks = true;
        std::optional<QString> semanticId;
        std::function<void(const RoomPtr& room)> onTap;
        // Drawn with rounded corners and side margins while its quick actions are open.
        bool lifted = false;
    };

    RoomListTile(KitContext& kit, Settings settings, RoomTileLinks links, QWidget* parent = nullptr);
    ~RoomListTile() override;

    void setRoom(RoomPtr room);
    const RoomPtr& room() const { return m_room; }
    void setSeparatorAbove(bool on);
    void setLifted(bool on);
    bool isOpenRoom() const { return m_open; }

    MessengerAvatar* avatar() const { return m_avatar; }
    TextView* titleView() const { return m_title; }
    TextView* senderView() const { return m_sender; }
    TextView* lineView() const { return m_line; }
    TextView* dateView() const { return m_date; }
    ZanthBadgeCount* counter() const { return m_counter; }
    GlyphIcon* pinnedIcon() const { return m_pinned; }
    GlyphIcon* mutedIcon() const { return m_muted; }
    MessageOutgoingStatus* statusTick() const { return m_tick; }
    MessageSummaryView* summary() const { return m_summary; }

    QSize sizeHint() const override { return {360, kHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void apply();
    void applyColours(const ZanthTheme& theme);
    void relayout();
    void rebuildCounter(std::optional<long long> count, bool dot, bool muted);

    KitContext& m_kit;
    Settings m_settings;
    RoomTileLinks m_links;
    RoomPtr m_room;
    Binding m_binding;
    bool m_separator = false;
    bool m_open = false;
    MessengerAvatar* m_avatar = nullptr;
    TextView* m_title = nullptr;
    GlyphIcon* m_pinned = nullptr;
    GlyphIcon* m_muted = nullptr;
    ZanthBadgeCount* m_counter = nullptr;
    TextView* m_sender = nullptr;
    TextView* m_line = nullptr;
    TextView* m_prefix = nullptr;
    MessageSummaryView* m_summary = nullptr;
    MessageOutgoingStatus* m_tick = nullptr;
    TextView* m_date = nullptr;
};

} // namespace zanth::messenger
