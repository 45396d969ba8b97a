/*
 * Fills, lays out and paints one room's row, and builds the last-message line and long-press
 * actions that go with it. Binding a room ties its properties to one refresh, apply(), which
 * copies the room's state into the child widgets, then calls relayout() and schedules a repaint.
 * Visibility links those steps: apply() decides which children show and relayout() reads that to
 * share out the row, so it has to run second. Theme changes come in through applyColours(), which
 * shares m_open and the counter with apply(); each of the two can call the other. The free
 * functions take a Room and keep no state between calls.
 */
#include "room_list_tile.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_badge_count.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/messenger_colors.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/models/event.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/models/timeline.h"
#include "zanth_messenger/models/user.h"
#include "zanth_messenger/stores/messenger_actions_state.h"
#include "zanth_messenger/ui/avatars/messenger_avatar.h"
#include "zanth_messenger/ui/message_frame/message_outgoing_status.h"
#include "zanth_messenger/ui/summary/message_summary_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace zanth::messenger {

namespace {

constexpr char32_t kPinnedGlyph = 0xE89D;
constexpr char32_t kMutedGlyph = 0xE860;
// Margins in pixels: text starts at 16 + 54 + 12 = 82, after the side margin, the avatar and the
// gap.
constexpr int kSide = 16;
constexpr int kGap = 12;
constexpr int kMarkGap = 12;

// An event whose sender is not known counts as not sent by a service account, so its sender line
// stays.
bool senderIsServiceAccount(const Event& event) {
    const std::optional<User> sender = event.sender();
    return sender && sender->isServiceAccount();
}

} // namespace

// The test for a missing event comes first because the later ones dereference it. apply() also
// passes the negated result to lastMessageLine() as showSender, so a true here removes the "Name:
// " prefix as well as the sender line.
bool hideSender(const Room& room) {
    const std::optional<Event> last = room.lastDisplayedEvent();
    return !last || last->onBehalfOfChannel() || room.isDirectChat() || room.isFavorite() ||
           senderIsServiceAccount(*last);
}

// A room can be unread with a count of 0, so both are tested. The result picks the wording and the
// direction of the mark action in generateQuickActions().
bool includesUnreadNotifications(const Room& room) {
    return room.notificationCount() >= 1 || room.isUnread();
}

// The order of the tests is the priority: typing hides even a system event. For Kind::message the
// text stays empty, since the caller shows the event through its summary widget and takes just the
// prefix from here.
LastMessageLine lastMessageLine(const Room& room, bool showSender) {
    LastMessageLine line;
    if (room.isSomeoneElseTyping()) {
        line.kind = LastMessageLine::Kind::typing;
        const std::optional<QString> typing = room.typingText();
        // Missing and empty typing texts are treated alike, so the line is not blank while someone
        // types.
        line.text = typing && !typing->isEmpty() ? *typing : QStringLiteral("Набирают текст...");
        return line;
    }
    const std::optional<Event> last = room.lastDisplayedEvent();
    // A creation event is handled as if there were no event, so a new room falls through to "Чат
    // создан" below, or to an empty line if it is the favourite room.
    if (last && last->type() != QLatin1String("m.room.create")) {
        if (last->isSystemMessage()) {
            line.kind = LastMessageLine::Kind::system;
            line.text = actionMessageText(*last);
            return line;
        }
        line.kind = LastMessageLine::Kind::message;
        // Own messages and direct chats get no name. A channel gets one only if conversation is
        // allowed in it: with showSender set, a message from Anna in a group gives "Anna: ", and
        // the same message in a channel without conversation gives no prefix.
        const bool prefixApplies = !last->isMine() && !room.isDirectChat() &&
                                   (room.isGroup() || (room.isChannel() && room.conversationAllowed()));
        if (showSender && prefixApplies) {
            if (const std::optional<QString> name = last->senderName(); name && !name->isEmpty())
                line.prefix = *name + QStringLiteral(": ");
        }
        return line;
    }
    if (room.isFavorite())
        return line;
    line.kind = LastMessageLine::Kind::created;
    line.text = QStringLiteral("Чат создан");
    return line;
}

// Titles and captured values are a snapshot of the room at the time of the call, so the list has
// to be built again when the pinned, muted or unread state or the last event changes. The handlers
// copy what they need from links and do not refer to it later.
QList<ZanthQuickActionData> generateQuickActions(const RoomPtr& room, const RoomTileLinks& links) {
    QList<ZanthQuickActionData> actions;
    if (!room)
        return actions;
    const auto actionsState = links.actions;
    ZanthQuickActionData pin;
    pin.title = room->isPinned() ? QStringLiteral("Открепить комнату") : QStringLiteral("Закрепить комнату");
    // The actions state is asked for at the tap, not when the list is built, and a null one makes
    // the tap do nothing. The getter itself is tested first because calling an empty std::function
    // throws.
    pin.onTap = [room, actionsState] {
        if (MessengerActionsState* state = actionsState ? actionsState() : nullptr)
            spawn(state, state->toggleRoomPinned(room), "RoomListTile::pin");
    };
    // The favourite room offers pinning alone, so marking, muting and leaving are not built for
    // it.
    if (room->isFavorite())
        return {pin};

    const bool unread = includesUnreadNotifications(*room);
    ZanthQuickActionData mark;
    mark.title = unread ? QStringLiteral("Пометить как прочитанное") : QStringLiteral("Пометить как новое");
    const std::optional<Event> last = room->lastDisplayedEvent();
    const std::optional<QString> lastId = last ? std::optional<QString>(last->eventId()) : std::nullopt;
    // The captured unread flag keeps the handler in step with the title: a list built while the
    // room was unread says "Пометить как прочитанное" and passes false, even if the room has
    // changed by the time of the tap. The last event's id is from that same moment, or empty if
    // there was no event.
    mark.onTap = [roomId = room->id(), lastId, unread, actionsState] {
        if (MessengerActionsState* state = actionsState ? actionsState() : nullptr)
            spawn(state, state->setUnreadForRoom(roomId, lastId, !unread), "RoomListTile::markUnread");
    };

    ZanthQuickActionData mute;
    mute.title = (room->isMuted() ? QStringLiteral("Включить") : QStringLiteral("Выключить")) +
                 QStringLiteral(" уведомления");
    mute.onTap = [room, actionsState] {
        if (MessengerActionsState* state = actionsState ? actionsState() : nullptr)
            spawn(state, state->toggleRoomMute(room), "RoomListTile::mute");
    };

    ZanthQuickActionData leave;
    const QString noun = room->isDirectChat() ? QStringLiteral("чат")
                         : room->isChannel()  ? QStringLiteral("канал")
                                              : QStringLiteral("группу");
    leave.title = QStringLiteral("Покинуть ") + noun;
    leave.isDestructive = true;
    // The leave action is listed even when no handler was given; choosing it then has no effect.
    leave.onTap = [room, leaveRoom = links.leave] {
        if (leaveRoom)
            leaveRoom(room);
    };
    return {mark, pin, mute, leave};
}

RoomListTile::RoomListTile(KitContext& kit, Settings settings, RoomTileLinks links, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)), m_links(std::move(links)) {
    if (m_settings.semanticId) {
        setObjectName(*m_settings.semanticId);
        setAccessibleName(*m_settings.semanticId);
    }
    // Tab reaches the tile but a click does not focus it. A container may set Qt::NoFocus instead,
    // which apply() then passes on to the avatar.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    MessengerAvatar::Settings avatar;
    avatar.size = kAvatarSize;
    m_avatar = new MessengerAvatar(kit, avatar, this);

    m_title = new TextView(this);
    m_title->setObjectName(QStringLiteral("@idRowTitle"));
    m_title->setAccessibleName(QStringLiteral("@idRowTitle"));
    m_title->setMaxLines(1);
    m_title->setEllipsis(true);
    // The icons start with an invalid colour and get their real one from applyColours(). The
    // counter is not made here at all: m_counter stays null until a room first needs it.
    m_pinned = new GlyphIcon(ZanthTheme::iconFamily(), kPinnedGlyph, 14, QColor(), this);
    m_pinned->setObjectName(QStringLiteral("@idRowAttache"));
    m_pinned->setAccessibleName(QStringLiteral("@idRowAttache"));
    m_muted = new GlyphIcon(ZanthTheme::iconFamily(), kMutedGlyph, 16, QColor(), this);
    m_muted->setObjectName(QStringLiteral("@idRowNotificationMute"));
    m_muted->setAccessibleName(QStringLiteral("@idRowNotificationMute"));

    m_sender = new TextView(this);
    m_sender->setMaxLines(1);
    m_sender->setEllipsis(true);
    m_line = new TextView(this);
    m_line->setObjectName(QStringLiteral("@idRowLastMessage"));
    m_line->setAccessibleName(QStringLiteral("@idRowLastMessage"));
    m_line->setMaxLines(1);
    m_line->setEllipsis(true);
    m_prefix = new TextView(this);
    m_prefix->setMaxLines(1);
    m_prefix->setEllipsis(true);
    MessageSummaryView::Settings summary;
    summary.colour = qcolor(messengerColors().marks(kit.theme()));
    m_summary = new MessageSummaryView(kit, summary, this);
    m_summary->setObjectName(QStringLiteral("@idRowSummary"));
    m_summary->setAccessibleName(QStringLiteral("@idRowSummary"));
    m_tick = new MessageOutgoingStatus(kit, EventOutgoingStatus::pending, this);
    m_date = new TextView(this);
    m_date->setObjectName(QStringLiteral("@idRowDate"));
    m_date->setAccessibleName(QStringLiteral("@idRowDate"));
    m_date->setMaxLines(1);
    // Registered after the children are made, because applyColours() uses all of them but the
    // counter without a null check.
    followTheme(kit, this, [this](const ZanthTheme& theme) { applyColours(theme); });
    setFixedHeight(kHeight);
}

// Depends on m_open as well as the theme, so it runs on a change of either. The sender keeps the
// text role's own colour unless the tile is open, while the other small texts and the marks take
// the marks colour in both cases.
void RoomListTile::applyColours(const ZanthTheme& theme) {
    const QColor marks =
        qcolor(m_open ? messengerColors().openRoomTileMarks(theme) : messengerColors().marks(theme));
    m_title->setStyle(theme.text(TextRole::titleMedium).withWeight(600));
    m_pinned->setColour(marks);
    m_muted->setColour(marks);
    TextStyle sender = theme.text(TextRole::bodySmall).withSize(12).withWeight(500);
    m_sender->setStyle(m_open ? sender.withColour(marks) : sender);
    const TextStyle small = theme.text(TextRole::bodySmall).withSize(12).withLetterSpacing(0.2).withColour(marks);
    m_line->setStyle(small);
    m_prefix->setStyle(small);
    m_summary->setColour(marks);
    m_date->setStyle(theme.text(TextRole::bodySmall).withSize(12).withColour(marks));
    // The muted counter takes its colours when made.
    if (m_counter)
        apply();
    update();
}

RoomListTile::~RoomListTile() {
    // Drops the binding while the tile is still whole, so its callback cannot run apply() during
    // the rest of the destruction.
    m_binding.reset();
}

// Rooms are compared by pointer, so setting the same object again does nothing. There is no direct
// call to apply() here: filling the tile is left to the callback given to bindAll().
void RoomListTile::setRoom(RoomPtr room) {
    if (room == m_room)
        return;
    // The old room's binding goes before m_room is replaced, since that assignment may release the
    // last reference to the room whose properties it watches.
    m_binding.reset();
    m_room = std::move(room);
    if (!m_room) {
        hide();
        return;
    }
    Room& r = *m_room;
    // openRoomId may be an invalid bindable, so it joins the watched list only when it is valid.
    // The two lists are otherwise the same, and a property added to one belongs in the other too.
    if (m_links.openRoomId.isValid()) {
        m_binding =
            bindAll(this,
                    {r.bindableTitle(), r.bindableNotificationCount(), r.bindableMarkedUnread(),
                     r.bindableIsPinned(), r.bindableIsMuted(), r.bindableLastDisplayedEvent(),
                     r.bindableIsSomeoneElseTyping(), r.bindableTypingText(),
                     r.bindableLastEventOutgoingStatus(), r.bindableAvatarUri(), r.bindableIsOnline(),
                     r.bindableHumanizedLastMessageDate(), r.bindableParticipants(), m_links.openRoomId},
                    [this] { apply(); });
    } else {
        m_binding = bindAll(this,
                            {r.bindableTitle(), r.bindableNotificationCount(), r.bindableMarkedUnread(),
                             r.bindableIsPinned(), r.bindableIsMuted(), r.bindableLastDisplayedEvent(),
                             r.bindableIsSomeoneElseTyping(), r.bindableTypingText(),
                             r.bindableLastEventOutgoingStatus(), r.bindableAvatarUri(), r.bindableIsOnline(),
                             r.bindableHumanizedLastMessageDate(), r.bindableParticipants()},
                            [this] { apply(); });
    }
}

void RoomListTile::setSeparatorAbove(bool on) {
    if (on == m_separator)
        return;
    m_separator = on;
    update();
}

void RoomListTile::setLifted(bool on) {
    m_settings.lifted = on;
    update();
}

// Safe to repeat: it sets every child from the room's present state, whichever property changed.
// It does nothing while the tile has no room, which a theme change can meet.
void RoomListTile::apply() {
    if (!m_room)
        return;
    const Room& room = *m_room;
    // The avatar keeps this handler, so it holds the room weakly and does not prolong the room's
    // life. The links and settings are read through the tile at the tap; without details to open,
    // the tap acts like one on the row.
    const std::weak_ptr<Room> weak = m_room;
    auto onAvatar = [this, weak] {
        const RoomPtr room = weak.lock();
        if (!room)
            return;
        if (room->canGoToDetails() && m_links.openDetails)
            m_links.openDetails(room->id());
        else if (m_settings.onTap)
            m_settings.onTap(room);
    };
    m_avatar->setSettings(MessengerAvatar::forRoom(room, kAvatarSize, onAvatar));
    // Inside a list that moves its own current row the avatar is no stop of Tab.
    if (focusPolicy() == Qt::NoFocus)
        m_avatar->setFocusPolicy(Qt::NoFocus);
    // A direct chat whose partner is not among the members read so far asks for them once, so
    // its title becomes the partner's name instead of "Личный чат".
    if (room.isDirectChat() && !room.directUser()) {
        if (const std::optional<QString> partner = room.directChatMatrixId())
            room.getParticipantById(*partner);
    }
    m_title->setText(room.title());
    setAccessibleDescription(room.title());

    const bool marks = m_settings.showMarks;
    m_pinned->setVisible(marks && room.isPinned());
    m_muted->setVisible(marks && room.isMuted());
    const std::int64_t count = room.notificationCount();
    // The badge shows a dot only for a room marked unread with no count: marked with 0 gives a
    // dot, marked with 3 gives the number 3.
    const bool showCounter = marks && (room.isUnread() || count > 0);
    if (showCounter)
        rebuildCounter(count, room.markedUnread() && count <= 0, room.isMuted());
    else if (m_counter)
        m_counter->hide();

    const std::optional<Event> last = room.lastDisplayedEvent();
    const bool hide = hideSender(room);
    std::optional<QString> senderName;
    // A room with nothing but its creation has no sender to show.
    if (!hide && last && last->type() != QLatin1String("m.room.create"))
        senderName = last->senderName(true, false, true);
    m_sender->setVisible(senderName && !senderName->isEmpty());
    m_sender->setText(senderName.value_or(QString()));

    const LastMessageLine line = lastMessageLine(room, !hide);
    const bool isMessage = line.kind == LastMessageLine::Kind::message;
    // The plain line and the summary share one place in the row, so exactly one of them is visible
    // after each run.
    m_line->setVisible(!isMessage);
    m_line->setText(line.text);
    m_prefix->setVisible(isMessage && !line.prefix.isEmpty());
    m_prefix->setText(line.prefix);
    m_summary->setVisible(isMessage);
    if (isMessage)
        m_summary->setEvent(last);

    const std::optional<EventOutgoingStatus> status = room.lastEventOutgoingStatus();
    const bool tick = last && marks && room.requireShowOutgoingStatus() && status.has_value();
    m_tick->setVisible(tick);
    if (tick)
        m_tick->setStatus(*status);
    const std::optional<QString> date = last ? room.humanizedLastMessageDate() : std::nullopt;
    m_date->setVisible(m_settings.showDate && date.has_value());
    m_date->setText(date.value_or(QString()));

    bool open = false;
    if (m_links.openRoomId.isValid()) {
        // The route holds the id in encoded form, so the room's id is encoded before comparing. An
        // empty optional matches no room.
        const std::optional<QString> openId = m_links.openRoomId.value();
        open = openId && *openId == nav::roomIdEncode(room.id());
    }
    if (open != m_open) {
        // Stored before the colours are applied: with a counter present applyColours() calls
        // apply() again, and that inner run must find open equal to m_open, or the two would call
        // each other without end.
        m_open = open;
        // The marks take the open tile's colour (applyColours comes back here once, unchanged).
        applyColours(m_kit.theme());
    }
    relayout();
    update();
}

// Replaces the badge instead of updating it, so a pointer taken from counter() does not outlast
// the next refresh that shows a count.
void RoomListTile::rebuildCounter(std::optional<long long> count, bool dot, bool muted) {
    delete m_counter;
    ZanthBadgeCount::Settings badge;
    badge.dot = dot;
    badge.count = count;
    badge.height = 16;
    badge.semanticLabel = QStringLiteral("@idRowCounter");
    if (muted) {
        const ZanthTheme& theme = m_kit.theme();
        badge.colour = qcolor(messengerColors().marks(theme));
        badge.textStyle = theme.text(TextRole::titleSmall)
                              .withSize(11)
                              .withLineHeight(1.1)
                              .withColour(qcolor(messengerColors().mutedCounterText(theme)));
    }
    // Qt does not show a child added to an already visible parent by itself, and relayout() skips
    // hidden marks, so the new badge needs the explicit show below.
    m_counter = new ZanthBadgeCount(m_kit, badge, this);
    // A marked room with no count still shows its mark.
    m_counter->setVisible(true);
}

void RoomListTile::resizeEvent(QResizeEvent*) {
    relayout();
}

// Uses kHeight for vertical places, which holds because the constructor fixes the height. Widths
// are clamped at 0, so a very narrow tile yields empty rectangles, not negative ones.
void RoomListTile::relayout() {
    const int left = kSide + kAvatarSize + kGap;
    const int right = width() - kSide;
    m_avatar->move(kSide, (kHeight - kAvatarSize) / 2);
    // Title row, marks from the right.
    int titleRight = right;
    const int titleTop = 12;
    const int titleHeight = 20;
    // isVisibleTo() tells whether the mark would show once the tile does, so the layout is also
    // right while the tile or its list is hidden. In a tile 360 wide, a first mark 16 wide sits at
    // 344 - 16 = 328 and leaves the next one, or the title, an edge at 316.
    auto placeMark = [&](QWidget* mark) {
        if (!mark || !mark->isVisibleTo(this))
            return;
        const QSize size = mark->sizeHint();
        titleRight -= size.width();
        mark->setGeometry(titleRight, titleTop + (titleHeight - size.height()) / 2, size.width(),
                          size.height());
        titleRight -= kMarkGap;
    };
    placeMark(m_counter);
    placeMark(m_muted);
    placeMark(m_pinned);
    m_title->setGeometry(left, titleTop, std::max(0, titleRight - left), titleHeight);

    // The text below the title starts at 12 + 20 + 2 = 34, or at 52 when the sender line takes its
    // 18.
    int y = titleTop + titleHeight + 2;
    if (m_sender->isVisibleTo(this)) {
        m_sender->setGeometry(left, y, std::max(0, right - left), 16);
        y += 16 + 2;
    }
    // Subtitle row: the line on the left, tick and date on the right.
    int subtitleRight = right;
    if (m_date->isVisibleTo(this)) {
        const int w = m_date->sizeHint().width();
        subtitleRight -= w;
        m_date->setGeometry(subtitleRight, kHeight - 12 - 16, w, 16);
        subtitleRight -= 4;
    }
    if (m_tick->isVisibleTo(this)) {
        subtitleRight -= MessageOutgoingStatus::kSize;
        m_tick->move(subtitleRight, kHeight - 12 - 15);
        subtitleRight -= 4;
    }
    // Without a sender the message may use two lines: the top is max(34, 78 - 12 - 32) = 34. With
    // one it gets a single line at max(52, 50) = 52, so it does not overlap the sender.
    const int lines = m_sender->isVisibleTo(this) ? 1 : 2;
    const int lineHeight = 16 * lines;
    const int lineTop = std::max(y, kHeight - 12 - lineHeight);
    // With right at 344, a date 40 wide and no tick, subtitleRight is 300 and available is 218. A
    // prefix may then take up to 109; one 60 wide puts the summary at 142 with a width of 158.
    const int available = std::max(0, subtitleRight - left);
    m_line->setMaxLines(lines);
    m_line->setGeometry(left, lineTop, available, lineHeight);
    int summaryLeft = left;
    if (m_prefix->isVisibleTo(this)) {
        // The prefix gives way to the message: at most half the row.
        const int w = std::min(m_prefix->sizeHint().width(), available / 2);
        m_prefix->setGeometry(left, lineTop, w, 16);
        summaryLeft += w;
    }
    m_summary->setGeometry(summaryLeft, lineTop, std::max(0, subtitleRight - summaryLeft), lineHeight);
}

void RoomListTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const ZanthTheme& theme = m_kit.theme();
    const QColor fill = m_open ? qcolor(messengerColors().openRoomTile(theme)) : qcolor(theme.colors().background);
    if (m_settings.lifted) {
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // A lifted tile 360 wide is filled from x 12 to 348, and the margins outside are left
        // unpainted so that what lies behind shows.
        path.addRoundedRect(QRectF(rect()).adjusted(12, 0, -12, 0), 16, 16);
        painter.fillPath(path, fill);
    } else {
        painter.fillRect(rect(), fill);
    }
    if (m_separator)
        painter.fillRect(QRect(78, 0, width() - 78, 1), qcolor(theme.colors().divider));
    if (hasFocus()) {
        // The pen is 2 wide and centred on the rectangle's edge, so insetting by 1 keeps the whole
        // ring inside the tile.
        painter.setPen(QPen(qcolor(theme.colors().focusRing), 2));
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}

void RoomListTile::mouseReleaseEvent(QMouseEvent* event) {
    // A press dragged off the tile and released outside it is not a tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_room &&
        m_settings.onTap) {
        event->accept();
        // The local copy keeps the room alive and the handler's reference steady, even if the
        // handler gives this tile another room.
        const RoomPtr room = m_room;
        m_settings.onTap(room);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void RoomListTile::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_room && m_settings.onTap) {
        const RoomPtr room = m_room;
        m_settings.onTap(room);
        return;
    }
    // Other keys, and Enter on a tile without a room or handler, go to the base class, which lets
    // the parent widget have them.
    QWidget::keyPressEvent(event);
}

} // namespace zanth::messenger
