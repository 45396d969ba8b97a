/*
 * Shows a room's members as a virtual list, or an empty-result page when there are none. rebuild()
 * turns the users in m_settings into heading, divider and member rows and hands them to m_model;
 * m_list asks rowHeight() for their sizes and binds RowHost widgets to the rows it builds. A
 * RowHost compares signature() with the one it last drew and calls buildContent() only when they
 * differ, so a refresh() with nothing new leaves the widgets as they are. The constructor rebuilds
 * at once, while setUsers() queues the rebuild for a later turn of the event loop.
 */
#include "users_list_view.h"

#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/bind/list_model.h"
#include "zanth_common/ui/components/sticky_headers.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_circular_button_with_progress.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_messenger/stores/messenger_state.h"
#include "zanth_messenger/stores/room_state.h"
#include "zanth_messenger/ui/users/messenger_user_tile.h"

#include <QFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QPointer>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace zanth::messenger {

// A member without an id is never removable. Rank must be strictly lower: with an own power level
// of 50, a member at 49 passes and one at 50 does not.
bool mayRemoveUser(const Room& room, const User& user) {
    const QString id = user.stateKey().value_or(QString());
    if (id.isEmpty() || id == room.currentUserId() || !room.canKick())
        return false;
    if (user.powerLevel() >= room.ownPowerLevel())
        return false;
    const Membership membership = user.membership();
    return membership == Membership::join || membership == Membership::invite;
}

namespace {

// The ring of the row with the keyboard, over the row's content.
class FocusRing : public QWidget {
public:
    FocusRing(KitContext& kit, QWidget* parent) : QWidget(parent), m_kit(kit) {
        // The ring covers the whole row, so without this it would take the clicks meant for the
        // tile and its remove button.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(QPen(qcolor(m_kit.theme().colors().focusRing), 2));
        // A pen 2 wide is centred on its line, so the inset of 1 keeps the stroke inside the
        // widget: in a row 100 wide the side lines lie at 1 and 99 and cover 0 to 2 and 98 to 100.
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }

private:
    KitContext& m_kit;
};

} // namespace

// One row of the list: re-bound to other rows as it scrolls, it builds its content again only
// when what it shows changed, and follows the removal of the member it shows.
class UsersListView::RowHost : public QWidget {
public:
    RowHost(UsersListView& view, QWidget* parent) : QWidget(parent), m_view(view) {
        setObjectName(QStringLiteral("UsersListView__row"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
    }

    void bindRow(const Row& row, int index) {
        // Both are stored before the early return below: a row that looks the same may have moved
        // in the list, and the key handler works from this index and key.
        m_index = index;
        m_key = row.kind == RowKind::user ? row.key : QString();
        // A member's row takes the keyboard: Enter opens the card, the arrows go to the next rows.
        setFocusPolicy(row.kind == RowKind::user ? Qt::StrongFocus : Qt::NoFocus);
        const QString shown = m_view.signature(row);
        if (shown == m_signature && m_content)
            return;
        m_signature = shown;
        // The binding of the member shown before goes first, so that its changes no longer reach a
        // row that now shows someone else.
        m_following.reset();
        delete m_content;
        m_content = m_view.buildContent(row, this);
        layout()->addWidget(m_content);
        setAccessibleName(m_content->accessibleName());
        if (row.kind != RowKind::user || !m_view.m_root || !m_view.m_settings.room)
            return;
        RoomState* state = m_view.m_root->getRoomState(m_view.m_settings.room->id());
        // Without an entry for this member value() gives null, and the row follows nothing.
        if (NetworkState* kicking = state->kickingUsersNetworkState().value(row.key)) {
            QPointer<UsersListView> view(&m_view);
            // Runs once at once; a later change of the removal draws the ring again.
            m_following = bind(this, kicking->bindableIsLoading(), [view](bool) {
                // The immediate first run may lead back into bindRow for this very row.
                // m_signature and m_content are already set by then, so that call ends at the
                // signature check instead of building again.
                if (view)
                    view->refresh();
            });
        }
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // The key is empty on headings and dividers, which therefore open nothing.
            if (!m_key.isEmpty() && m_view.m_settings.openUserCard)
                m_view.m_settings.openUserCard(m_key);
            return;
        case Qt::Key_Down:
        case Qt::Key_Up:
            // The arrows are consumed even at the ends of the list, where focusRow finds no
            // target, so they don't go on to the parent widget.
            m_view.focusRow(m_index, event->key() == Qt::Key_Down ? 1 : -1);
            return;
        default:
            QWidget::keyPressEvent(event);
        }
    }
    void focusInEvent(QFocusEvent* event) override {
        QWidget::focusInEvent(event);
        // The ring is made on the first focus, so rows that never get the keyboard don't carry
        // one. It is outside the layout, which is why its geometry is set by hand here and in
        // resizeEvent.
        if (!m_ring)
            m_ring = new FocusRing(m_view.m_kit, this);
        m_ring->setGeometry(rect());
        m_ring->show();
        // Content built after the ring stacks above it, so the ring is raised on each focus.
        m_ring->raise();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QWidget::focusOutEvent(event);
        if (m_ring)
            m_ring->hide();
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (m_ring)
            m_ring->setGeometry(rect());
    }

private:
    UsersListView& m_view;
    int m_index = -1;
    QString m_key;
    QWidget* m_content = nullptr;
    QWidget* m_ring = nullptr;
    // What m_content was built from; it must change together with m_content, or bindRow would keep
    // a stale widget.
    QString m_signature;
    Binding m_following;
};

UsersListView::UsersListView(KitContext& kit, MessengerState* root, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_root(root), m_settings(std::move(settings)) {
    setObjectName(QStringLiteral("UsersListView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(0);
    m_stack = new QStackedLayout;
    column->addLayout(m_stack);

    m_model = new ListModel<Row, QString>([](const Row& row) { return row.key; }, this);
    // Rows alike by key may still show something else: each is bound again and keeps its
    // widget when its signature held.
    m_model->setEquality([](const Row&, const Row&) { return false; });
    m_list = new VirtualList;
    m_list->setObjectName(QStringLiteral("UsersListView__list"));
    m_list->setRowHeightFunction([this](int row, int) { return rowHeight(m_model->item(row).kind); });
    m_list->setOverscan(200);
    // The list creates and reuses these widgets; bindRow gives a widget its content, so a RowHost
    // is blank until its first binding.
    m_list->setWidgetRows([this](QWidget* parent) -> QWidget* { return new RowHost(*this, parent); },
                          [this](QWidget* widget, int row) {
                              static_cast<RowHost*>(widget)->bindRow(m_model->item(row), row);
                          });
    m_list->setModel(m_model);
    m_sticky = new VirtualListStickyHeaders(
        m_list, [this](int row) { return m_model->item(row).kind == RowKind::heading; },
        [this](int row, QWidget* parent) -> QWidget* {
            QWidget* pinned = buildHeading(m_model->item(row).key, parent);
            pinned->setObjectName(QStringLiteral("UsersListView__pinnedHeading"));
            // The pinned heading lies over the scrolling rows, so it needs an opaque background,
            // unlike the same heading inside the list.
            pinned->setAutoFillBackground(true);
            QPalette palette = pinned->palette();
            palette.setColor(QPalette::Window, qcolor(m_kit.theme().colors().background));
            pinned->setPalette(palette);
            return pinned;
        },
        this);
    m_stack->addWidget(m_list);

    ZanthEmptyResult::Settings empty;
    empty.picture = QStringLiteral("packages/zanth_common/assets/images/dialogs/empty_results.png");
    empty.description = QStringLiteral("Пользователей не найдено");
    auto* emptyHost = new QWidget;
    auto* emptyColumn = new QVBoxLayout(emptyHost);
    emptyColumn->setContentsMargins(0, 0, 0, 0);
    emptyColumn->addWidget(new ZanthEmptyResult(m_kit, empty));
    emptyColumn->addStretch();
    m_empty = emptyHost;
    m_stack->addWidget(m_empty);

    connect(&m_kit, &KitContext::themeChanged, this, [this] {
        // Heights measured under the old theme are dropped first, so that rowHeight measures new
        // samples from here on.
        m_heights.clear();
        // Every row is drawn again in the new colours.
        ++m_generation;
        m_list->setRowHeightFunction([this](int row, int) { return rowHeight(m_model->item(row).kind); });
        refresh();
    });
    if (m_root && m_settings.room) {
        RoomState* state = m_root->getRoomState(m_settings.room->id());
        // The ring of a member chosen for an action before its removal started.
        bind(this, state->bindableSelectedUserForAction(), [this, first = true](const std::optional<QString>&) mutable {
            if (!first)
                refresh();
            first = false;
        });
    }
    rebuild();
}

UsersListView::~UsersListView() {
    // The rows read the model as they go.
    m_list->setModel(nullptr);
}

void UsersListView::setUsers(QList<User> users) {
    // settings() reports the new users at once, while rows() keeps the old ones until the queued
    // rebuild has run.
    m_settings.users = std::move(users);
    rebuildSoon();
}

const QList<UsersListView::Row>& UsersListView::rows() const {
    return m_model->items();
}

void UsersListView::rebuildSoon() {
    // Several calls in one turn of the event loop share one rebuild, which reads the latest users.
    // The timer has the view as its context, so it does not fire after the view is destroyed.
    if (m_queued)
        return;
    m_queued = true;
    QTimer::singleShot(0, this, [this] {
        m_queued = false;
        rebuild();
    });
}

bool UsersListView::removable(const User& user) const {
    return m_settings.room && mayRemoveUser(*m_settings.room, user);
}

bool UsersListView::isRemoving(const QString& userId) const {
    if (!m_root || !m_settings.room)
        return false;
    RoomState* state = m_root->getRoomState(m_settings.room->id());
    // A removal state, once there, decides alone: when it has stopped loading the answer is false,
    // even if the member is still the one selected for the action. The selection counts only while
    // there is no such state.
    if (NetworkState* kicking = state->kickingUsersNetworkState().value(userId))
        return kicking->isLoading();
    return state->selectedUserForAction() == userId;
}

void UsersListView::refresh() {
    m_list->rebindBuiltRows();
}

void UsersListView::focusRow(int from, int step) {
    const QList<Row>& items = m_model->items();
    int to = from + step;
    // Headings and dividers are stepped over. In a grouped list (heading 0, owner 1, divider 2,
    // heading 3, members from 4) going down from 1 lands on 4, and going up from 1 runs off the
    // list and leaves the focus where it is.
    while (to >= 0 && to < items.size() && items.at(to).kind != RowKind::user)
        to += step;
    if (to < 0 || to >= items.size())
        return;
    // The row may have no widget yet: it is scrolled into view first.
    const QRect rect = m_list->rowRect(to);
    if (rect.top() < 0 || rect.bottom() > m_list->viewport()->height()) {
        QScrollBar* bar = m_list->verticalScrollBar();
        // The row's rectangle is relative to the viewport, and QRect::bottom() is the last pixel
        // inside it, hence the 1. With a viewport 400 high and the bar at 100, a row whose bottom
        // is 430 moves the bar to 131 and ends on pixel 399.
        bar->setValue(rect.top() < 0 ? bar->value() + rect.top()
                                     : bar->value() + rect.bottom() - m_list->viewport()->height() + 1);
    }
    if (QWidget* widget = m_list->widgetForRow(to))
        widget->setFocus(Qt::TabFocusReason);
}

// Anything that changes a row's look or its tap handlers must be part of this text, or the row
// keeps its old widget. The generation leads it, so raising that number outdates every row at
// once.
QString UsersListView::signature(const Row& row) const {
    if (row.kind != RowKind::user)
        return QString::number(m_generation) + row.key;
    const User& user = row.user;
    const bool canRemove = removable(user);
    // The separator keeps neighbouring fields apart: without it "ab" followed by "c" would equal
    // "a" followed by "bc". Power level and membership are included as the remove button holds a
    // copy of the user, which is renewed only with the content.
    return QStringList{QString::number(m_generation), row.key, userDisplayName(user), userTileRole(user), user.avatarUrl().value_or(QUrl()).toString(),
                       QString::number(user.powerLevel()), QString::number(int(user.membership())),
                       canRemove ? QStringLiteral("r") : QString(),
                       canRemove && isRemoving(row.key) ? QStringLiteral("l") : QString()}
        .join(QChar(0x1f));
}

// Serves the rows, the pinned heading and the height sample alike, so all three have the same
// size. With a null parent the caller owns the result.
QWidget* UsersListView::buildHeading(const QString& text, QWidget* parent) const {
    auto* view = new TextView(text, m_kit.theme().text(TextRole::titleSmall).withColour(
                                        qcolor(m_kit.theme().colors().hintText)));
    view->setObjectName(QStringLiteral("UsersListView__heading"));
    view->setAccessibleName(text);
    view->setContentsMargins(16, 8, 16, 8);
    view->setParent(parent);
    return view;
}

// Makes a new widget on each call; RowHost deletes the previous one before asking for the next.
QWidget* UsersListView::buildContent(const Row& row, QWidget* parent) {
    if (row.kind == RowKind::heading)
        return buildHeading(row.key, parent);
    if (row.kind == RowKind::divider) {
        auto* divider = new QFrame(parent);
        divider->setObjectName(QStringLiteral("UsersListView__divider"));
        divider->setFrameShape(QFrame::NoFrame);
        // Must equal the height that rowHeight gives for dividers.
        divider->setFixedHeight(1);
        divider->setAutoFillBackground(true);
        QPalette palette = divider->palette();
        palette.setColor(QPalette::Window, qcolor(m_kit.theme().colors().divider));
        divider->setPalette(palette);
        return divider;
    }
    const User& user = row.user;
    const QString userId = row.key;
    QWidget* trailing = nullptr;
    if (removable(user)) {
        ZanthCircularButtonWithProgress::Settings remove;
        remove.icon = kRemoveGlyph;
        const Argb icon = m_kit.theme().colors().icon;
        // A theme whose icon colour is zero gets a black icon.
        remove.iconColour = icon ? qcolor(icon) : QColor(Qt::black);
        remove.totalWidth = 44;
        remove.diameter = 32;
        remove.loading = isRemoving(userId);
        QPointer<UsersListView> self(this);
        remove.onTap = [self, user, userId] {
            // The state is asked again at the tap, since a removal may have begun after the button
            // was built; a second tap during it does nothing. The guarded pointer covers a view
            // that is already gone.
            if (self && !self->isRemoving(userId) && self->m_settings.onRemove)
                self->m_settings.onRemove(user);
        };
        auto* button = new ZanthCircularButtonWithProgress(m_kit, remove);
        button->setObjectName(QStringLiteral("UsersListView__remove"));
        button->setAccessibleName(QStringLiteral("Исключить"));
        trailing = button;
    }
    auto open = m_settings.openUserCard;
    ZanthListTile* tile = makeMessengerUserTile(m_kit, user, trailing, [open, userId] {
        if (open)
            open(userId);
    });
    tile->setParent(parent);
    tile->setAccessibleName(userDisplayName(user));
    return tile;
}

int UsersListView::rowHeight(RowKind kind) const {
    if (kind == RowKind::divider)
        return 1;
    const auto found = m_heights.constFind(int(kind));
    if (found != m_heights.constEnd())
        return *found;
    // Rows of a kind are alike in height: a sample tells it once per theme.
    int height = 0;
    if (kind == RowKind::heading) {
        std::unique_ptr<QWidget> sample(buildHeading(QStringLiteral("Владелец"), nullptr));
        height = sample->sizeHint().height();
    } else {
        User sample;
        std::unique_ptr<ZanthListTile> tile(makeMessengerUserTile(m_kit, sample, new QWidget));
        tile->layout()->activate();
        // A tile is never lower than 56: a size hint of 48 gives 56, one of 64 stays 64.
        height = std::max(tile->sizeHint().height(), 56);
    }
    m_heights.insert(int(kind), height);
    return height;
}

void UsersListView::rebuild() {
    const QList<User>& users = m_settings.users;
    QList<Row> rows;
    rows.reserve(users.size() + 3);
    const std::optional<QString> creator = m_settings.room ? m_settings.room->roomCreatorId() : std::nullopt;
    // The test for a known creator comes first because two empty optionals compare equal: without
    // it, a member with no id would pass as the owner of a room with no creator.
    const auto isCreator = [&](const User& user) { return creator && user.stateKey() == creator; };
    const auto userRow = [](const User& user) { return Row{RowKind::user, userCardId(user), user}; };
    // When the creator is not among the users, the list stays flat, with no headings, even if
    // grouping was asked for.
    const bool grouped = m_settings.groupByOwner && std::any_of(users.cbegin(), users.cend(), isCreator);
    if (grouped) {
        const auto owner = std::find_if(users.cbegin(), users.cend(), isCreator);
        rows.append(Row{RowKind::heading, QStringLiteral("Владелец").toUpper(), {}});
        rows.append(userRow(*owner));
        // Users b, a, c with creator a give six rows: heading, a, divider, heading, b, c. An owner
        // alone gets no divider and no second heading.
        if (users.size() > 1) {
            // The control character keeps this key apart from heading texts. The literal is split
            // because "d" is a hex digit and would otherwise be read as part of the escape.
            rows.append(Row{RowKind::divider, QStringLiteral("\x1f" "divider"), {}});
            rows.append(Row{RowKind::heading, QStringLiteral("Модераторы").toUpper(), {}});
            for (const User& user : users)
                if (&user != &*owner)
                    rows.append(userRow(user));
        }
    } else {
        for (const User& user : users)
            rows.append(userRow(user));
    }
    m_model->setItems(std::move(rows));
    m_stack->setCurrentWidget(users.isEmpty() ? m_empty : static_cast<QWidget*>(m_list));
}

} // namespace zanth::messenger
