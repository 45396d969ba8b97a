/*
 * Shows a room's members, or just its moderators, as a searchable list with a remove action,
 * rebuilt as the room's store changes. A change of the room replaces the app bar and the list
 * widget, while changes to members, power levels or the search text refill the existing list.
 * Refills meet in one deferred step that reads the store, sorts by power level, filters by name
 * and hands the result to the list view. Removing someone goes back through the room's membership
 * store: a role change in the moderators mode, a confirmed kick in the other. A veil covers the
 * page while the store reports that the members are changing.
 */
#include "room_members_page.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/search_input.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_circular_button_with_progress.h"
#include "zanth_common/ui/kit/zanth_circular_progress_indicator.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/pages/room_page_dialogs.h"
#include "zanth_messenger/stores/messenger_state.h"
#include "zanth_messenger/stores/room_membership_state.h"
#include "zanth_messenger/stores/room_state.h"
#include "zanth_messenger/ui/users/users_list_view.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace zanth::messenger {

namespace {

constexpr char32_t kMembersInviteGlyph = 0xE8B1;

// An absent and an empty state key both become "@unknown", so the callers never work with an empty
// id.
QString memberUserId(const User& member) {
    const QString id = member.stateKey().value_or(QString());
    return id.isEmpty() ? QStringLiteral("@unknown") : id;
}

} // namespace

// The list is taken by value, so sorting leaves the caller's copy alone. The sort is stable:
// levels 0, 100, 50, 100 come out as 100, 100, 50, 0, with the two 100s in their incoming order.
QList<User> filteredRoomMembers(QList<User> members, const std::optional<QString>& searchText) {
    std::stable_sort(members.begin(), members.end(),
                     [](const User& a, const User& b) { return a.powerLevel() > b.powerLevel(); });
    if (!searchText || searchText->isEmpty())
        return members;
    // Matching ignores case and looks for the term anywhere in the display name. A member without
    // a display name is listed when there is no search but drops out as soon as a term is set.
    const QString term = searchText->toLower();
    QList<User> kept;
    for (const User& member : members) {
        const std::optional<QString> name = member.displayName();
        if (name && name->toLower().contains(term))
            kept.append(member);
    }
    return kept;
}

bool canRemoveRoomMember(const Room& room, const User& member) {
    return mayRemoveUser(room, member);
}

// The hosts, search controller and veil are created before the two bindings at the end, because
// the binding callbacks use them. The bar and the list are left to rebuild(), which fills the two
// hosts.
RoomMembersPage::RoomMembersPage(RoomMembersPageContext context, QString roomId, RoomMembersShowMode mode,
                                 QWidget* parent)
    : QWidget(parent), m_context(std::move(context)), m_roomId(std::move(roomId)), m_mode(mode) {
    setObjectName(mode == RoomMembersShowMode::all ? QStringLiteral("RoomMembersPage")
                                                   : QStringLiteral("RoomMembersPage__moderators"));
    m_title = mode == RoomMembersShowMode::all ? QStringLiteral("Участники") : QStringLiteral("Модераторы");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_barHost = new QWidget;
    auto* barLayout = new QVBoxLayout(m_barHost);
    barLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_barHost);
    m_listHost = new QWidget;
    m_listHost->setObjectName(QStringLiteral("RoomMembersPage__list"));
    auto* listLayout = new QVBoxLayout(m_listHost);
    listLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_listHost, 1);
    m_searchController = new TextEditingController(QString(), this);
    // Empty text is stored as no search at all, which makes the filter return the whole sorted
    // list.
    connect(m_searchController, &TextEditingController::valueChanged, this, [this] {
        const QString text = m_searchController->text();
        m_searchText = text.isEmpty() ? std::nullopt : std::optional<QString>(text);
        rebuildList();
    });

    // The veil is a direct child outside the column layout, so it can overlap the bar and the
    // list. Its geometry therefore has to be set by hand, when it is shown and on each resize.
    m_veil = new QWidget(this);
    m_veil->setObjectName(QStringLiteral("membersProgress"));
    m_veil->setAttribute(Qt::WA_StyledBackground, true);
    m_veil->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 77);"));
    auto* veilLayout = new QVBoxLayout(m_veil);
    veilLayout->addWidget(new ZanthCircularProgressIndicator(*m_context.kit, {}), 0, Qt::AlignCenter);
    m_veil->hide();

    RoomState& room = roomState();
    bind(this, room.bindableRoom(), [this](const RoomPtr&) { rebuild(); });
    bind(this, room.bindableRoomMembersChanging(), [this](bool changing) {
        m_veil->setVisible(changing);
        if (changing) {
            m_veil->setGeometry(rect());
            m_veil->raise();
        }
        rebuildList();
    });
}

// Looks the state up anew on each call and dereferences it unchecked: the root store must be able
// to supply a state for m_roomId.
RoomState& RoomMembersPage::roomState() const {
    return *m_context.root->getRoomState(m_roomId);
}

// Discards the bar and the list and builds them again for the current room. The search controller
// belongs to the page and survives, so the typed text and its filter carry over. Without a room
// only the bar with its title and back button remains.
void RoomMembersPage::rebuild() {
    KitContext& kit = *m_context.kit;
    QLayout* barLayout = m_barHost->layout();
    // takeAt() hands over the layout item, and deleting that item does not delete its widget, so
    // both are deleted here.
    while (QLayoutItem* item = barLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // These pointed into the bar just deleted; they stay null if the new bar has no search field
    // or add button.
    m_search = nullptr;
    m_addButton = nullptr;
    const RoomPtr room = roomState().room();
    ZanthAppBar::Settings bar;
    bar.title = m_title;
    bar.titleMaxLines = 2;
    ZanthRouter* router = m_context.router;
    bar.onBack = [router] {
        if (router)
            router->pop();
    };
    if (room) {
        const QString encoded = nav::roomIdEncode(room->id());
        std::optional<QString> route;
        // At most one of the two routes applies, since each is tied to its own mode. The
        // moderators' route needs an own level of exactly 100 or 50, so a level of 75 gets no add
        // button.
        if (m_mode == RoomMembersShowMode::all && room->canInvite() && !room->isDirectChat())
            route = QStringLiteral("add_new_user_contact_selection_page");
        const std::int64_t own = room->ownPowerLevel();
        if (m_mode == RoomMembersShowMode::moderators && (own == 100 || own == 50) &&
            (room->isChannel() || room->isGroup()))
            route = QStringLiteral("add_moderators_contact_selection_page");
        if (route) {
            ZanthIconButton::Settings add;
            add.icon = kMembersInviteGlyph;
            add.iconSize = 24;
            add.size = 40;
            const QString name = *route;
            add.onTap = [router, name, encoded] {
                if (!router)
                    return;
                auto pushing = router->pushNamed(name, {{QStringLiteral("roomId"), encoded}});
                spawn(router,
                      [pushing = std::move(pushing)]() mutable -> QCoro::Task<void> { co_await std::move(pushing); },
                      "RoomMembersPage: add");
            };
            auto* button = new ZanthIconButton(kit, add);
            button->setObjectName(QStringLiteral("RoomMembersPage__add"));
            button->setAccessibleName(QStringLiteral("Добавить"));
            m_addButton = button;
            bar.actions.append(button);
        }
        SearchInput::Settings search;
        search.hint = QStringLiteral("Поиск пользователя");
        // Clearing the text may already have queued a refill through valueChanged; the second
        // request then returns early in rebuildList().
        search.onClear = [this] {
            m_searchController->setText(QString());
            m_searchText = std::nullopt;
            rebuildList();
        };
        m_search = new SearchInput(kit, *m_searchController, search);
        m_search->setObjectName(QStringLiteral("RoomMembersPage__search"));
        auto* strip = new QWidget;
        // The height of 60 less the margins of 4 above and 8 below leaves 48 for the search field.
        strip->setFixedHeight(60);
        auto* stripLayout = new QVBoxLayout(strip);
        stripLayout->setContentsMargins(16, 4, 16, 8);
        stripLayout->addWidget(m_search);
        bar.bottom = strip;
    }
    barLayout->addWidget(new ZanthAppBar(kit, bar));
    // The old list goes before the room is checked, so a missing room leaves m_users null, which
    // the refill and the row accessors test for.
    delete m_users;
    m_users = nullptr;
    if (room) {
        UsersListView::Settings list;
        list.room = room;
        list.groupByOwner = m_mode == RoomMembersShowMode::moderators;
        QPointer<RoomMembersPage> self(this);
        list.onRemove = [self](const User& member) {
            if (self)
                self->removeMember(member);
        };
        list.openUserCard = [router](const QString& userId) {
            if (router)
                mnav::goToMessengerContactPage(*router, userId);
        };
        m_users = new UsersListView(kit, m_context.root, std::move(list));
        m_listHost->layout()->addWidget(m_users);
        // The list follows the room's members as the syncs change them.
        bindAll(m_users, {room->bindableMembers(), room->bindablePowerLevels()}, [this] { rebuildList(); });
    }
    rebuildList();
}

// Gathers requests into one refill on a later turn of the event loop. If members and power levels
// change together, the first call queues the timer and the second returns, giving one setUsers().
// The lambda reads the room, the mode's source and the search text when it runs, so it uses the
// latest values and whichever list widget exists by then.
void RoomMembersPage::rebuildList() {
    if (m_listQueued)
        return;
    m_listQueued = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the early return below; otherwise a turn without a room or list would
        // block every later refill.
        m_listQueued = false;
        RoomState& state = roomState();
        if (!m_users || !state.room())
            return;
        const QList<User> source = m_mode == RoomMembersShowMode::all ? state.membership().allMembers()
                                                                      : state.membership().moderatorsWithAdmins();
        m_users->setUsers(filteredRoomMembers(source, m_searchText));
    });
}

// A kick recorded for the user decides alone: once it stops loading the answer is false, even if
// the user is still the selected one. The selection counts only when there is no such record.
bool RoomMembersPage::isRemoving(const QString& userId) const {
    RoomState& state = roomState();
    if (NetworkState* kicking = state.kickingUsersNetworkState().value(userId))
        return kicking->isLoading();
    return state.selectedUserForAction() == userId;
}

// Ignores the request while an action on the same user is running. In the moderators mode the role
// change starts at once, without a question; in the other mode the kick waits for a confirmation.
void RoomMembersPage::removeMember(const User& member) {
    const QString userId = memberUserId(member);
    if (isRemoving(userId))
        return;
    RoomState* state = &roomState();
    if (m_mode == RoomMembersShowMode::moderators) {
        spawn(state, state->membership().changeRoleForUser(member.asMatrixProfile()), "RoomMembersPage: demote");
        return;
    }
    // The page or the room state may be destroyed while the question is open, so both are held
    // weakly and tested after the wait. The kick needs the state, the refresh needs the page and
    // its list.
    QPointer<RoomMembersPage> self(this);
    QPointer<RoomState> target(state);
    ZanthAlertDialog::Settings question;
    question.level = AlertLevel::error;
    question.title = QStringLiteral("Исключить участника");
    question.description = QStringLiteral("Вы действительно хотите исключить пользователя?");
    question.cancelText = QStringLiteral("Отмена");
    question.confirmText = QStringLiteral("Да");
    auto asking = askRoomPageQuestion(m_context.modals, *m_context.kit, question);
    spawn(
        this,
        [self, target, userId, asking = std::move(asking)]() mutable -> QCoro::Task<void> {
            const bool agreed = co_await std::move(asking);
            if (!agreed || !target)
                co_return;
            // The kick is spawned, not awaited, so the refresh below does not wait for it to
            // finish.
            spawn(target.data(), target->membership().kickFromRoom(userId), "RoomMembersPage: kick");
            // The removal has its state now: the member's ring follows it.
            if (self && self->m_users)
                self->m_users->refresh();
        },
        "RoomMembersPage: remove");
}

// Follows the order shown and skips headings. The calculated name replaces a missing display name,
// but not an empty one.
QStringList RoomMembersPage::rowNames() const {
    QStringList names;
    if (m_users)
        for (const UsersListView::Row& row : m_users->rows())
            if (row.kind == UsersListView::RowKind::user)
                names.append(row.user.displayName().value_or(row.user.calcDisplayname()));
    return names;
}

// The list view decides who is removable, so this matches its own rule; for user rows the key is
// the id.
QStringList RoomMembersPage::removableUserIds() const {
    QStringList ids;
    if (m_users)
        for (const UsersListView::Row& row : m_users->rows())
            if (row.kind == UsersListView::RowKind::user && m_users->removable(row.user))
                ids.append(row.key);
    return ids;
}

// For heading rows the key carries the heading's text. Like the two accessors above, this returns
// an empty list when no list widget exists.
QStringList RoomMembersPage::headings() const {
    QStringList texts;
    if (m_users)
        for (const UsersListView::Row& row : m_users->rows())
            if (row.kind == UsersListView::RowKind::heading)
                texts.append(row.key);
    return texts;
}

void RoomMembersPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_veil->setGeometry(rect());
}

} // namespace zanth::messenger
