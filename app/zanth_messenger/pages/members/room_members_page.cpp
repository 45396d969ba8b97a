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
#include "zanth_messenger/ui/avatars/messenger_avatar.h"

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
constexpr char32_t kMemberRemoveGlyph = 59397;

QString memberUserId(const User& member) {
    const QString id = member.stateKey().value_or(QString());
    return id.isEmpty() ? QStringLiteral("@unknown") : id;
}

// A member's row: avatar, name and role; the tap opens the member's card.
class RoomMemberRow : public QWidget {
public:
    RoomMemberRow(KitContext& kit, const User& member, std::function<void()> onTap)
        : m_onTap(std::move(onTap)) {
        setObjectName(QStringLiteral("roomMemberRow"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        const QString name = member.displayName().value_or(member.calcDisplayname());
        setProperty("memberName", name);
        setProperty("memberId", memberUserId(member));
        setAccessibleName(name);
        m_row = new QHBoxLayout(this);
        m_row->setContentsMargins(16, 8, 16, 8);
        m_row->setSpacing(12);
        m_row->addWidget(new MessengerAvatar(kit, MessengerAvatar::forUser(member, 40)));
        auto* column = new QVBoxLayout;
        column->setSpacing(2);
        auto* title = new TextView(name, kit.theme().text(TextRole::bodyLarge));
        title->setMaxLines(1);
        title->setEllipsis(true);
        column->addWidget(title);
        QString role = member.role();
        if (member.membership() == Membership::invite)
            role += QStringLiteral(" (приглашён)");
        if (!role.trimmed().isEmpty()) {
            auto* line = new TextView(role, kit.theme().text(TextRole::bodySmall).withColour(
                                                qcolor(kit.theme().colors().hintText)));
            column->addWidget(line);
        }
        m_row->addLayout(column, 1);
        setFixedHeight(60);
    }
    QHBoxLayout* row() const { return m_row; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
    QHBoxLayout* m_row = nullptr;
};

} // namespace

QList<User> filteredRoomMembers(QList<User> members, const std::optional<QString>& searchText) {
    std::stable_sort(members.begin(), members.end(),
                     [](const User& a, const User& b) { return a.powerLevel() > b.powerLevel(); });
    if (!searchText || searchText->isEmpty())
        return members;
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
    const QString id = member.stateKey().value_or(QString());
    if (id.isEmpty() || id == room.currentUserId() || !room.canKick())
        return false;
    if (member.powerLevel() >= room.ownPowerLevel())
        return false;
    const Membership membership = member.membership();
    return membership == Membership::join || membership == Membership::invite;
}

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
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(m_scroll, 1);
    m_searchController = new TextEditingController(QString(), this);
    connect(m_searchController, &TextEditingController::valueChanged, this, [this] {
        const QString text = m_searchController->text();
        m_searchText = text.isEmpty() ? std::nullopt : std::optional<QString>(text);
        rebuildList();
    });

    m_veil = new QWidget(this);
    m_veil->setObjectName(QStringLiteral("membersProgress"));
    m_veil->setAttribute(Qt::WA_StyledBackground, true);
    m_veil->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 77);"));
    auto* veilLayout = new QVBoxLayout(m_veil);
    veilLayout->addWidget(new ZanthCircularProgressIndicator(*m_context.kit, {}), 0, Qt::AlignCenter);
    m_veil->hide();

    RoomState& room = roomState();
    bind(this, room.bindableRoom(), [this](const RoomPtr&) { rebuild(); });
    bind(this, room.bindableSelectedUserForAction(), [this](const std::optional<QString>&) { rebuildList(); });
    bind(this, room.bindableRoomMembersChanging(), [this](bool changing) {
        m_veil->setVisible(changing);
        if (changing) {
            m_veil->setGeometry(rect());
            m_veil->raise();
        }
        rebuildList();
    });
}

RoomState& RoomMembersPage::roomState() const {
    return *m_context.root->getRoomState(m_roomId);
}

void RoomMembersPage::rebuild() {
    KitContext& kit = *m_context.kit;
    QLayout* barLayout = m_barHost->layout();
    while (QLayoutItem* item = barLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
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
        search.onClear = [this] {
            m_searchController->setText(QString());
            m_searchText = std::nullopt;
            rebuildList();
        };
        m_search = new SearchInput(kit, *m_searchController, search);
        m_search->setObjectName(QStringLiteral("RoomMembersPage__search"));
        auto* strip = new QWidget;
        strip->setFixedHeight(60);
        auto* stripLayout = new QVBoxLayout(strip);
        stripLayout->setContentsMargins(16, 4, 16, 8);
        stripLayout->addWidget(m_search);
        bar.bottom = strip;
    }
    barLayout->addWidget(new ZanthAppBar(kit, bar));
    if (room) {
        // The list follows the room's members as the syncs change them.
        bindAll(m_scroll, {room->bindableMembers(), room->bindablePowerLevels()}, [this] { rebuildList(); });
    }
    rebuildList();
}

void RoomMembersPage::rebuildList() {
    if (m_listQueued)
        return;
    m_listQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_listQueued = false;
        KitContext& kit = *m_context.kit;
        RoomState& state = roomState();
        const RoomPtr room = state.room();
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 16);
        column->setSpacing(0);
        if (room) {
            const QList<User> source = m_mode == RoomMembersShowMode::all ? state.membership().allMembers()
                                                                          : state.membership().moderatorsWithAdmins();
            const QList<User> members = filteredRoomMembers(source, m_searchText);
            if (members.isEmpty()) {
                ZanthEmptyResult::Settings empty;
                empty.description = QStringLiteral("Пользователей не найдено");
                column->addWidget(new ZanthEmptyResult(kit, empty));
            } else {
                const std::optional<QString> creator = room->roomCreatorId();
                const bool grouped = m_mode == RoomMembersShowMode::moderators && creator &&
                                     std::any_of(members.cbegin(), members.cend(), [&](const User& member) {
                                         return member.stateKey() == creator;
                                     });
                const auto heading = [&](const QString& text) {
                    auto* view = new TextView(text, kit.theme().text(TextRole::titleMedium).withWeight(600));
                    view->setObjectName(QStringLiteral("RoomMembersPage__heading"));
                    view->setContentsMargins(16, 8, 16, 8);
                    column->addWidget(view);
                };
                if (grouped) {
                    heading(QStringLiteral("Владелец"));
                    for (const User& member : members)
                        if (member.stateKey() == creator)
                            column->addWidget(buildRow(member, *room));
                    heading(QStringLiteral("Модераторы"));
                    for (const User& member : members)
                        if (member.stateKey() != creator)
                            column->addWidget(buildRow(member, *room));
                } else {
                    for (const User& member : members)
                        column->addWidget(buildRow(member, *room));
                }
            }
        }
        column->addStretch();
        const int scrolled = m_scroll->verticalScrollBar()->value();
        delete m_scroll->takeWidget();
        m_scroll->setWidget(body);
        m_scroll->verticalScrollBar()->setValue(scrolled);
    });
}

QWidget* RoomMembersPage::buildRow(const User& member, const Room& room) {
    KitContext& kit = *m_context.kit;
    ZanthRouter* router = m_context.router;
    const QString userId = memberUserId(member);
    auto* row = new RoomMemberRow(kit, member, [router, userId] {
        if (router)
            mnav::goToMessengerContactPage(*router, userId);
    });
    if (canRemoveRoomMember(room, member)) {
        ZanthCircularButtonWithProgress::Settings remove;
        remove.icon = kMemberRemoveGlyph;
        remove.totalWidth = 44;
        remove.diameter = 32;
        remove.loading = isRemoving(userId);
        QPointer<RoomMembersPage> self(this);
        if (!remove.loading) {
            remove.onTap = [self, member] {
                if (self)
                    self->removeMember(member);
            };
        }
        auto* button = new ZanthCircularButtonWithProgress(kit, remove);
        // The kit's cross is black unless told; on a dark page it takes the theme's icon colour.
        const auto ink = [button, k = &kit] { button->icon()->setColour(qcolor(k->theme().colors().icon)); };
        ink();
        connect(&kit, &KitContext::themeChanged, button, ink);
        button->setObjectName(QStringLiteral("roomMemberRemove"));
        button->setAccessibleName(QStringLiteral("Исключить"));
        row->row()->addWidget(button, 0, Qt::AlignVCenter);
        // The ring follows the removal that runs for the member.
        if (NetworkState* kicking = roomState().kickingUsersNetworkState().value(userId)) {
            QPointer<RoomMembersPage> page(this);
            bind(button, kicking->bindableIsLoading(), [page](bool) {
                if (page)
                    page->rebuildList();
            });
        }
    }
    return row;
}

bool RoomMembersPage::isRemoving(const QString& userId) const {
    RoomState& state = roomState();
    if (NetworkState* kicking = state.kickingUsersNetworkState().value(userId))
        return kicking->isLoading();
    return state.selectedUserForAction() == userId;
}

void RoomMembersPage::removeMember(const User& member) {
    const QString userId = memberUserId(member);
    if (isRemoving(userId))
        return;
    RoomState* state = &roomState();
    if (m_mode == RoomMembersShowMode::moderators) {
        spawn(state, state->membership().changeRoleForUser(member.asMatrixProfile()), "RoomMembersPage: demote");
        return;
    }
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
            spawn(target.data(), target->membership().kickFromRoom(userId), "RoomMembersPage: kick");
            if (self)
                self->rebuildList();
        },
        "RoomMembersPage: remove");
}

QStringList RoomMembersPage::rowNames() const {
    QStringList names;
    if (QWidget* body = m_scroll->widget())
        for (QWidget* row : body->findChildren<QWidget*>(QStringLiteral("roomMemberRow")))
            names.append(row->property("memberName").toString());
    return names;
}

QStringList RoomMembersPage::removableUserIds() const {
    QStringList ids;
    if (QWidget* body = m_scroll->widget())
        for (QWidget* row : body->findChildren<QWidget*>(QStringLiteral("roomMemberRow")))
            if (row->findChild<QWidget*>(QStringLiteral("roomMemberRemove")))
                ids.append(row->property("memberId").toString());
    return ids;
}

QStringList RoomMembersPage::headings() const {
    QStringList texts;
    if (QWidget* body = m_scroll->widget())
        for (TextView* view : body->findChildren<TextView*>(QStringLiteral("RoomMembersPage__heading")))
            texts.append(view->text());
    return texts;
}

void RoomMembersPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_veil->setGeometry(rect());
}

} // namespace zanth::messenger
