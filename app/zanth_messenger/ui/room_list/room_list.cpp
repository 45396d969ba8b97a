/*
 * Shows rooms in a virtual list of recycled rows, with a skeleton for the time before there are
 * any. RoomList feeds a RoomsModel to a VirtualList, whose callbacks create RoomListRow widgets
 * and give them a room by index. A row builds its widgets on the first setRoom() and afterwards
 * only changes the room, binding anew to the properties that its quick actions and swipe panes
 * depend on. Header, placeholder and list are placed by hand in relayout().
 */
#include "room_list.h"

#include "zanth_common/ui/components/quick_actions/zanth_quick_actions_overlay.h"
#include "zanth_common/ui/components/quick_actions/zanth_quick_actions_wrap.h"
#include "zanth_common/ui/components/swipe_panes.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/primitives/accessible_role.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/ui/theme/messenger_colors.h"
#include "zanth_messenger/models/event.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/ui/avatars/messenger_avatar.h"
#include "zanth_messenger/ui/summary/message_summary_view.h"

#include <QPainter>

namespace zanth::messenger {

RoomListRow::RoomListRow(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    setFixedHeight(RoomListTile::kHeight);
    accessible::setRole(this, QAccessible::ListItem);
}

// The watches call back into this row, so they are dropped first, before any of the members they
// read is destroyed.
RoomListRow::~RoomListRow() {
    m_watch.reset();
    m_panesWatch.reset();
}

// A fingerprint of what the quick actions depend on. Room r1 with last event e7, body hi, pinned,
// not muted and unread gives "r1-e7hip-u". The body is part of it so that a new text under the
// same event id counts as a change; of the unread state only yes or no goes in, not the number.
QString RoomListRow::actionsKey() const {
    if (!m_room)
        return QString();
    const Room& room = *m_room;
    const std::optional<Event> last = room.lastDisplayedEvent();
    return room.id() + QLatin1Char('-') + (last ? last->eventId() + last->body() : QString()) +
           QLatin1Char(room.isPinned() ? 'p' : '-') + QLatin1Char(room.isMuted() ? 'm' : '-') +
           QLatin1Char(includesUnreadNotifications(room) ? 'u' : '-');
}

void RoomListRow::setRoom(RoomPtr room) {
    // The tile is part of the test because a first call with a null room equals the initial m_room
    // and still has to build the row.
    if (room == m_room && m_tile)
        return;
    // The old room's watches go before m_room changes, so none of them can run against the new
    // room.
    m_watch.reset();
    m_panesWatch.reset();
    m_room = std::move(room);
    // The widgets are built once; a recycled row keeps them and only gets another room.
    if (!m_tile)
        rebuild();
    // The list keeps the focus and moves its current row: no part of a row is a stop of its own.
    m_tile->setFocusPolicy(Qt::NoFocus);
    m_tile->setRoom(m_room);
    m_tile->setSeparatorAbove(m_separator);
    if (m_tile->avatar())
        m_tile->avatar()->setFocusPolicy(Qt::NoFocus);
    if (m_wrap)
        m_wrap->setFocusPolicy(Qt::NoFocus);

    if (m_panes && m_room) {
        // Rights arrive with the room's state: the invite pane follows them.
        m_panesWatch = bindAll(this, {m_room->bindableCanInvite()}, [this] { applyPanes(); });
    } else {
        // With no room there is nothing to bind to, so the panes of the previous room are cleared
        // directly. For a row without panes this does nothing.
        applyPanes();
    }
    if (!m_wrap || !m_room)
        return;
    Room& r = *m_room;
    // A key made from a room has at least its dashes and is never empty, so after this the first
    // comparison is bound to differ and the new room's actions are set.
    m_key.clear();
    // The actions' texts follow the room's state; a recycled row takes its new room's.
    m_watch = bindAll(this,
                      {r.bindableLastDisplayedEvent(), r.bindableIsPinned(), r.bindableIsMuted(),
                       r.bindableNotificationCount(), r.bindableMarkedUnread()},
                      [this] {
                          // Five properties lead here, and a change in one of them need not alter
                          // the actions. Comparing keys avoids generating them again for nothing.
                          const QString key = actionsKey();
                          if (key == m_key)
                              return;
                          m_key = key;
                          if (m_wrap)
                              m_wrap->setActions(generateQuickActions(m_room, m_settings.links));
                      });
}

// Title, message and count are joined with commas, the parts of the message with colons: title
// Work, sender Ann, line Hi and a count of 2 read as "Work, Ann: Hi, 2 непрочитанных". Empty parts
// are left out.
QString RoomListRow::readerText() const {
    // As the row shows it now: the room, its last message, its unread count.
    if (!m_room || !m_tile)
        return QString();
    QStringList parts{m_tile->titleView()->text()};
    QStringList line;
    for (const TextView* view : {m_tile->senderView(), m_tile->lineView()}) {
        // isVisibleTo asks whether the view is hidden within the tile, so the answer holds even
        // while the list itself is not on screen.
        if (view && view->isVisibleTo(m_tile) && !view->text().trimmed().isEmpty())
            line << view->text().trimmed();
    }
    if (m_tile->summary() && m_tile->summary()->isVisibleTo(m_tile) &&
        !m_tile->summary()->textView()->text().trimmed().isEmpty())
        line << m_tile->summary()->textView()->text().trimmed();
    if (!line.isEmpty())
        parts << line.join(QStringLiteral(": "));
    if (m_room->notificationCount() > 0)
        parts << QStringLiteral("%1 непрочитанных").arg(m_room->notificationCount());
    return parts.join(QStringLiteral(", "));
}

// Nests the widgets from the inside out: the tile, around it the quick actions wrap if wanted,
// around that the swipe panes if there is an invite or leave handler. inner is the outermost
// widget so far, and outer() finds the same one later.
void RoomListRow::rebuild() {
    m_tile = new RoomListTile(m_kit, m_settings.tile, m_settings.links);
    QWidget* inner = m_tile;
    if (m_settings.withActions) {
        ZanthQuickActionsWrap::Settings wrap;
        ZanthQuickActionsWrapStateLocal::Environment environment;
        if (m_settings.environment)
            environment = m_settings.environment();
        m_wrap = new ZanthQuickActionsWrap(m_kit, m_tile, wrap, environment, this);
        inner = m_wrap;
    } else {
        m_tile->setParent(this);
    }
    if (m_settings.onInvite || m_settings.onLeave) {
        m_panes = new SwipePanes(inner, {}, this);
        if (ZanthQuickActionsWrap* wrap = m_wrap) {
            // One gesture, one meaning: a drag ends the press's long-press timer, and a press
            // that has opened the quick actions moves no row.
            connect(m_panes, &SwipePanes::dragStarted, wrap, &ZanthQuickActionsWrap::cancelPress);
            m_panes->setDragAllowed([wrap] { return !wrap->isHoldingPress() && !wrap->state().isShowOverlay(); });
        }
        inner = m_panes;
    }
    // The row may have its final size already, in which case no resize event would follow. A child
    // added to a visible parent also stays hidden until it is shown.
    inner->setGeometry(rect());
    inner->show();
}

// Checks from the outside in, the reverse of rebuild(). Null until the first setRoom().
QWidget* RoomListRow::outer() const {
    if (m_panes)
        return m_panes;
    if (m_wrap)
        return m_wrap;
    return m_tile;
}

// Starts from empty settings each time, so a pane whose condition no longer holds disappears.
// Inviting needs a handler, the right to invite and a room that is not a direct chat; leaving
// needs only the handler.
void RoomListRow::applyPanes() {
    if (!m_panes)
        return;
    SwipePanes::Settings panes;
    const RoomPtr room = m_room;
    const MessengerColors& colors = messengerColors();
    if (room && m_settings.onInvite && room->canInvite() && !room->isDirectChat()) {
        SwipePanes::Pane invite;
        invite.colour = QColor::fromRgba(colors.invitePane);
        invite.icon = kInviteGlyph;
        invite.semanticLabel = QStringLiteral("@idInvite");
        // Handler and room are captured by value: the pane acts on the room it was built for, not
        // on whatever m_room is at the time of the press.
        invite.onPress = [handler = m_settings.onInvite, room] { handler(room); };
        panes.start = invite;
    }
    if (room && m_settings.onLeave) {
        SwipePanes::Pane leave;
        leave.colour = QColor::fromRgba(colors.leavePane);
        leave.icon = kLeaveGlyph;
        leave.semanticLabel = QStringLiteral("@idLeave");
        leave.onPress = [handler = m_settings.onLeave, room] { handler(room); };
        panes.end = leave;
    }
    m_panes->setSettings(std::move(panes));
}

void RoomListRow::setSeparatorAbove(bool on) {
    // Kept as well as passed on, because the list calls this before the first setRoom(), when
    // there is no tile yet. setRoom() then hands the stored value over.
    m_separator = on;
    if (m_tile)
        m_tile->setSeparatorAbove(on);
}

void RoomListRow::resizeEvent(QResizeEvent*) {
    if (QWidget* shown = outer())
        shown->setGeometry(rect());
}

RoomList::RoomList(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    m_model = new RoomsModel([](const RoomPtr& room) { return room ? room->id() : QString(); }, this);
    // A room is one object for its whole life: a row follows it by itself.
    m_model->setEquality([](const RoomPtr& a, const RoomPtr& b) { return a == b; });
    m_list = new VirtualList(this);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setObjectName(QStringLiteral("roomList"));
    m_list->setRowHeight(RoomListTile::kHeight);
    m_list->setOverscan(RoomListTile::kHeight * 2);
    // A copy, which the row factory captures by value, so making rows does not reach back into
    // m_settings.
    const RoomListRow::Settings rowSettings = m_settings.row;
    m_list->setWidgetRows(
        [&kit, rowSettings](QWidget* parent) -> QWidget* {
            return new RoomListRow(kit, rowSettings, parent);
        },
        [this](QWidget* widget, int row) {
            auto* shown = static_cast<RoomListRow*>(widget);
            // The first row has no line above it. setRoom() has to come before panes() is asked
            // for, since a new row builds its panes there.
            shown->setSeparatorAbove(row > 0);
            shown->setRoom(m_model->item(row));
            if (SwipePanes* panes = shown->panes())
                panes->closeOnScroll(m_list);
        });
    m_list->setModel(m_model);
    m_list->setKeyboardRows(true);
    connect(m_list, &VirtualList::rowActivated, this, [this](int row) {
        const RoomPtr room = m_model->item(row);
        if (room && m_settings.row.tile.onTap)
            m_settings.row.tile.onTap(room);
    });
    connect(m_list, &VirtualList::rowMenuRequested, this, [this](int row) {
        // The row's widget may not be built, and without quick actions it has no wrap; in both
        // cases the request is dropped.
        auto* shown = static_cast<RoomListRow*>(m_list->widgetForRow(row));
        if (shown && shown->wrap())
            shown->wrap()->openByKeyboard();
    });
    m_header = m_settings.header;
    // Header and placeholder come from the caller; with the new parent they are deleted together
    // with this list.
    if (m_header)
        m_header->setParent(this);
    m_empty = m_settings.emptyPlaceholder;
    if (m_empty)
        m_empty->setParent(this);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &RoomList::countChanged);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &RoomList::countChanged);
    connect(m_model, &QAbstractItemModel::modelReset, this, &RoomList::countChanged);
    // The model has sent no signal yet, so the empty state and the first layout are set up by
    // hand.
    countChanged();
}

RoomList::~RoomList() = default;

void RoomList::follow(QBindable<QList<RoomPtr>> rooms) {
    m_model->follow(rooms);
}

void RoomList::setRooms(QList<RoomPtr> rooms) {
    m_model->setItems(std::move(rooms));
}

// Looks only through rows that have a widget now. A room that is in the model but scrolled far
// away gives null, so callers have to allow for that.
RoomListRow* RoomList::rowOf(const QString& roomId) const {
    for (int row : m_list->builtRows()) {
        if (m_model->item(row) && m_model->item(row)->id() == roomId)
            return static_cast<RoomListRow*>(m_list->widgetForRow(row));
    }
    return nullptr;
}

QList<RoomListRow*> RoomList::builtRows() const {
    QList<RoomListRow*> rows;
    for (int row : m_list->builtRows())
        rows << static_cast<RoomListRow*>(m_list->widgetForRow(row));
    return rows;
}

void RoomList::countChanged() {
    const bool empty = m_model->rowCount() == 0;
    // List and placeholder take turns. Without a placeholder the list stays visible even when it
    // is empty.
    if (m_empty) {
        m_empty->setVisible(empty);
        m_list->setVisible(!empty);
    }
    relayout();
}

void RoomList::resizeEvent(QResizeEvent*) {
    relayout();
}

// Stacks padding, header and list. With a padding of 8, a header hint of 56 and a height of 600,
// the list gets y 64 and 536 px. If the header leaves no room the height is held at 0 instead of
// going negative. The placeholder gets the same rectangle as the list it stands in for.
void RoomList::relayout() {
    int top = m_settings.topPadding;
    if (m_header) {
        const int h = m_header->sizeHint().height();
        m_header->setGeometry(0, top, width(), h);
        top += h;
    }
    const QRect rest(0, top, width(), std::max(0, height() - top));
    m_list->setGeometry(rest);
    if (m_empty)
        m_empty->setGeometry(rest);
}

namespace {

class TileSkeleton : public SkeletonShapes {
public:
    explicit TileSkeleton(KitContext& kit, QWidget* parent) : SkeletonShapes(kit, parent) {
        setFixedHeight(RoomListTile::kHeight);
    }
    QList<Shape> shapes() const override {
        // The text column starts at 82: a 16 px margin, the 54 px circle and a 12 px gap. The
        // circle is a square with a radius of 27, half its side.
        const double left = 16 + 54 + 12;
        const double top = 12;
        QList<Shape> list;
        list.append({QRectF(16, (RoomListTile::kHeight - 54) / 2.0, 54, 54), 27, true});
        list.append({QRectF(left, top + 2, 60, 16), 4});
        list.append({QRectF(left, top + 30, 140, 10), 4});
        list.append({QRectF(left + 146, top + 30, 30, 10), 4});
        list.append({QRectF(left, top + 44, 30, 10), 4});
        // Measured from the right edge, so it depends on the current width; the other shapes keep
        // their x.
        list.append({QRectF(width() - 16 - 30, top + 44, 30, 10), 4});
        return list;
    }
};

} // namespace

RoomListSkeleton::RoomListSkeleton(KitContext& kit, int rows, QWidget* parent) : QWidget(parent), m_kit(kit) {
    setObjectName(QStringLiteral("roomListSkeleton"));
    for (int i = 0; i < rows; ++i)
        m_tiles << new TileSkeleton(kit, this);
}

QSize RoomListSkeleton::sizeHint() const {
    // Each tile counts one extra pixel for the separator, the last one included. The same step is
    // used in resizeEvent and paintEvent and has to stay equal in all three.
    return {360, int(m_tiles.size()) * (RoomListTile::kHeight + 1)};
}

void RoomListSkeleton::resizeEvent(QResizeEvent*) {
    int y = 0;
    for (SkeletonShapes* tile : m_tiles) {
        tile->setGeometry(0, y, width(), RoomListTile::kHeight);
        y += RoomListTile::kHeight + 1;
    }
}

void RoomListSkeleton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), qcolor(m_kit.theme().colors().background));
    // Starts at 1 because the lines lie between tiles. For i = 1 the line is at y kHeight, the
    // free pixel between the first tile and the second, which starts at kHeight + 1. It begins at
    // x 78, 8 px after the circle's right edge.
    for (int i = 1; i < m_tiles.size(); ++i)
        painter.fillRect(QRect(78, i * (RoomListTile::kHeight + 1) - 1, width() - 78, 1),
                         qcolor(m_kit.theme().colors().divider));
}

} // namespace zanth::messenger
