#include "users_list_view.h"

#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_circular_button_with_progress.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_messenger/stores/messenger_state.h"
#include "zanth_messenger/stores/room_state.h"
#include "zanth_messenger/ui/users/messenger_user_tile.h"

#include <QFrame>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace zanth::messenger {

bool mayRemoveUser(const Room& room, const User& user) {
    const QString id = user.stateKey().value_or(QString());
    if (id.isEmpty() || id == room.currentUserId() || !room.canKick())
        return false;
    if (user.powerLevel() >= room.ownPowerLevel())
        return false;
    const Membership membership = user.membership();
    return membership == Membership::join || membership == Membership::invite;
}

UsersListView::UsersListView(KitContext& kit, MessengerState* root, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_root(root), m_settings(std::move(settings)) {
    setObjectName(QStringLiteral("UsersListView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(0);
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(m_scroll);
    if (m_root && m_settings.room) {
        RoomState* state = m_root->getRoomState(m_settings.room->id());
        // The ring of a member chosen for an action before its removal started.
        bind(this, state->bindableSelectedUserForAction(), [this, first = true](const std::optional<QString>&) mutable {
            if (!first)
                rebuildSoon();
            first = false;
        });
    }
    rebuild();
}

void UsersListView::setUsers(QList<User> users) {
    m_settings.users = std::move(users);
    rebuildSoon();
}

void UsersListView::rebuildSoon() {
    if (m_queued)
        return;
    m_queued = true;
    QTimer::singleShot(0, this, [this] {
        m_queued = false;
        rebuild();
    });
}

bool UsersListView::isRemoving(const QString& userId) const {
    if (!m_root || !m_settings.room)
        return false;
    RoomState* state = m_root->getRoomState(m_settings.room->id());
    if (NetworkState* kicking = state->kickingUsersNetworkState().value(userId))
        return kicking->isLoading();
    return state->selectedUserForAction() == userId;
}

QWidget* UsersListView::buildRow(const User& user) {
    const QString userId = userCardId(user);
    QWidget* trailing = nullptr;
    bool ringShown = false;
    if (m_settings.room && mayRemoveUser(*m_settings.room, user)) {
        ZanthCircularButtonWithProgress::Settings remove;
        remove.icon = kRemoveGlyph;
        const Argb icon = m_kit.theme().colors().icon;
        remove.iconColour = icon ? qcolor(icon) : QColor(Qt::black);
        remove.totalWidth = 44;
        remove.diameter = 32;
        remove.loading = isRemoving(userId);
        ringShown = remove.loading;
        QPointer<UsersListView> self(this);
        remove.onTap = [self, user, userId] {
            if (self && !self->isRemoving(userId) && self->m_settings.onRemove)
                self->m_settings.onRemove(user);
        };
        auto* button = new ZanthCircularButtonWithProgress(m_kit, remove);
        button->setObjectName(QStringLiteral("UsersListView__remove"));
        button->setAccessibleName(QStringLiteral("Исключить"));
        trailing = button;
    }
    auto open = m_settings.openUserCard;
    auto* row = makeMessengerUserTile(m_kit, user, trailing, [open, userId] {
        if (open)
            open(userId);
    });
    if (trailing && m_root) {
        RoomState* state = m_root->getRoomState(m_settings.room->id());
        if (NetworkState* kicking = state->kickingUsersNetworkState().value(userId)) {
            QPointer<UsersListView> self(this);
            // The binding runs once at once: only a later change of the removal redraws the list.
            bind(row, kicking->bindableIsLoading(), [self, ringShown](bool loading) {
                if (self && loading != ringShown)
                    self->rebuildSoon();
            });
        }
    }
    return row;
}

void UsersListView::rebuild() {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QList<User>& users = m_settings.users;
    if (users.isEmpty()) {
        ZanthEmptyResult::Settings empty;
        empty.picture = QStringLiteral("packages/zanth_common/assets/images/dialogs/empty_results.png");
        empty.description = QStringLiteral("Пользователей не найдено");
        column->addWidget(new ZanthEmptyResult(m_kit, empty));
    } else {
        const std::optional<QString> creator = m_settings.room ? m_settings.room->roomCreatorId() : std::nullopt;
        const auto isCreator = [&](const User& user) { return creator && user.stateKey() == creator; };
        const bool grouped = m_settings.groupByOwner && std::any_of(users.cbegin(), users.cend(), isCreator);
        const auto heading = [&](const QString& text) {
            auto* view = new TextView(text.toUpper(), m_kit.theme().text(TextRole::titleSmall).withColour(
                                                          qcolor(m_kit.theme().colors().hintText)));
            view->setObjectName(QStringLiteral("UsersListView__heading"));
            view->setContentsMargins(16, 8, 16, 8);
            column->addWidget(view);
        };
        if (grouped) {
            heading(QStringLiteral("Владелец"));
            const auto owner = std::find_if(users.cbegin(), users.cend(), isCreator);
            column->addWidget(buildRow(*owner));
            if (users.size() > 1) {
                auto* divider = new QFrame;
                divider->setObjectName(QStringLiteral("UsersListView__divider"));
                divider->setFrameShape(QFrame::HLine);
                divider->setFixedHeight(1);
                divider->setStyleSheet(QStringLiteral("background: %1; border: none;")
                                           .arg(qcolor(m_kit.theme().colors().divider).name(QColor::HexArgb)));
                column->addWidget(divider);
                heading(QStringLiteral("Модераторы"));
                for (const User& user : users)
                    if (&user != &*owner)
                        column->addWidget(buildRow(user));
            }
        } else {
            for (const User& user : users)
                column->addWidget(buildRow(user));
        }
    }
    column->addStretch();
    const int scrolled = m_scroll->verticalScrollBar()->value();
    delete m_scroll->takeWidget();
    m_scroll->setWidget(body);
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

} // namespace zanth::messenger
