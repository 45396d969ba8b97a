/*
 * Shows the rooms the user is invited to as tappable rows with a decline button, redrawn from the
 * state instead of being updated in place. The page's constructor builds a stack of three bodies
 * (skeleton, empty notice, scrolled list) and binds rebuild() to the loading flag, the invitations
 * and the rooms being left. rebuild() picks the body and makes new rows, whose taps go out through
 * the callbacks in the page's context. A decline runs as a coroutine that can outlast its row, so
 * it works on copies and a guarded pointer to the page.
 */
#include "room_invitations_page.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/stores/messenger_actions_state.h"
#include "zanth_messenger/stores/messenger_state.h"
#include "zanth_messenger/ui/avatars/messenger_avatar.h"
#include "zanth_messenger/ui/room_list/room_list.h"

#include "zanth_common/utils/async/spawn.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QMouseEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zanth::messenger {

namespace {

constexpr char32_t kDeclineGlyph = 0xE805;

// A row does not change after it is made: the leaving flag is fixed in the constructor, and a new
// state is shown by replacing the row. There is no Q_OBJECT, so taps leave through std::function
// callbacks and not signals.
class InvitationRow : public QWidget {
public:
    InvitationRow(KitContext& kit, const RoomPtr& room, std::function<void()> open, std::function<void()> decline,
                  bool leaving)
        : m_open(std::move(open)), m_leaving(leaving) {
        setObjectName(QStringLiteral("invitationRow"));
        setAccessibleName(room->title());
        setCursor(leaving ? Qt::ArrowCursor : Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(24, 12, 24, 12);
        row->setSpacing(12);
        row->addWidget(new MessengerAvatar(kit, MessengerAvatar::forRoom(*room, 54)));
        auto* column = new QVBoxLayout;
        column->setSpacing(2);
        auto* title = new TextView(room->title(), kit.theme().text(TextRole::titleMedium).withWeight(600));
        title->setObjectName(QStringLiteral("@idRowTitle"));
        title->setMaxLines(1);
        title->setEllipsis(true);
        column->addWidget(title);
        auto* text = new TextView(RoomInvitationsPage::invitationText(*room),
                                  kit.theme().text(TextRole::bodySmall).withSize(12).withColour(
                                      qcolor(kit.theme().colors().hintText)));
        text->setObjectName(QStringLiteral("invitationText"));
        text->setMaxLines(2);
        text->setEllipsis(true);
        column->addWidget(text);
        // The stretch of 1 gives the texts the width left over by the avatar and the button, which
        // keeps the button at the right edge.
        row->addLayout(column, 1);
        row->addSpacing(8);
        ZanthIconButton::Settings button;
        button.icon = kDeclineGlyph;
        button.iconSize = 18;
        button.size = 18;
        button.loading = leaving;
        button.tooltip = QStringLiteral("Отклонить");
        button.semanticLabel = QStringLiteral("@idDeclineInvitation");
        // While the room is being left onTap stays empty, so this button cannot start a second
        // decline of the same room.
        if (!leaving)
            button.onTap = std::move(decline);
        auto* declineButton = new ZanthIconButton(kit, button);
        declineButton->setObjectName(QStringLiteral("@idDeclineInvitation"));
        row->addWidget(declineButton);
    }

protected:
    // The m_leaving test, here and in keyPressEvent(), is what stops the row from opening; the
    // arrow cursor only shows it.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && !m_leaving && m_open)
            m_open();
    }
    // Other keys, and Enter on a row being left, go to QWidget, which ignores them so that they
    // travel on to the parent.
    void keyPressEvent(QKeyEvent* event) override {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !m_leaving && m_open)
            m_open();
        else
            QWidget::keyPressEvent(event);
    }

private:
    std::function<void()> m_open;
    bool m_leaving;
};

} // namespace

// Only a public room shows its topic. With the topic "News" it gives "News", with no topic or an
// empty one the channel phrase; for a room that is not public the topic is not looked at.
QString RoomInvitationsPage::invitationText(const Room& room) {
    if (room.isPublic()) {
        const QString topic = room.topic().value_or(QString());
        return topic.isEmpty() ? QStringLiteral("Вы приглашены в канал") : topic;
    }
    return room.isDirectChat() ? QStringLiteral("Вы приглашены в чат") : QStringLiteral("Вы приглашены в группу");
}

// context.kit and context.state are dereferenced here and again in rebuild(), so both must be set
// and outlive the page. openRoom and decline may be empty, as the row handlers test them first.
RoomInvitationsPage::RoomInvitationsPage(RoomInvitationsPageContext context, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("RoomInvitationsPage"));
    KitContext& kit = *m_context.kit;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Приглашения");
    bar.onBack = m_context.back;
    column->addWidget(new ZanthAppBar(kit, std::move(bar)));
    // rebuild() relies on the order of the addWidget() calls: skeleton 0, empty notice 1, list 2.
    // The list is chosen by its index, since its scroll area is kept in no field.
    m_body = new QStackedWidget;
    m_skeleton = new RoomListSkeleton(kit);
    m_body->addWidget(m_skeleton);
    ZanthEmptyResult::Settings empty;
    empty.title = QStringLiteral("У вас нет новых приглашений");
    auto* emptyHolder = new QWidget;
    auto* emptyLayout = new QVBoxLayout(emptyHolder);
    emptyLayout->addWidget(new ZanthEmptyResult(kit, empty));
    emptyLayout->addStretch();
    m_empty = emptyHolder;
    m_body->addWidget(m_empty);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    m_listHolder = new QWidget;
    m_list = new QVBoxLayout(m_listHolder);
    m_list->setContentsMargins(0, 12, 0, 12);
    m_list->setSpacing(0);
    scroll->setWidget(m_listHolder);
    m_listHolder->setAutoFillBackground(false);
    m_body->addWidget(scroll);
    column->addWidget(m_body, 1);
    MessengerState& state = *m_context.state;
    bindAll(this,
            {state.bindableIsLoading(), state.bindableRoomInvitations(),
             state.actionsState().bindableRoomLeavingState()},
            [this] { rebuild(); });
}

QWidget* RoomInvitationsPage::currentBody() const {
    return m_body->currentWidget();
}

// Must not run inside a row's own handler, because qDeleteAll destroys the rows at once. Deleting
// a row also takes its item out of m_list, so the loop after it is left with the trailing stretch;
// takeAt() hands the item over, hence the delete.
void RoomInvitationsPage::rebuild() {
    MessengerState& state = *m_context.state;
    qDeleteAll(m_rows);
    m_rows.clear();
    while (QLayoutItem* item = m_list->takeAt(0))
        delete item;
    // Loading is tested before emptiness, so that a list still loading shows the skeleton and not
    // the empty notice. Both early returns leave rows() empty.
    if (state.isLoading()) {
        m_body->setCurrentWidget(m_skeleton);
        return;
    }
    const QList<RoomPtr> invitations = state.roomInvitations();
    if (invitations.isEmpty()) {
        m_body->setCurrentWidget(m_empty);
        return;
    }
    for (const RoomPtr& room : invitations) {
        const QString id = room->id();
        const bool leaving = state.actionsState().isUserLeavingFrom(id);
        auto* row = new InvitationRow(
            *m_context.kit, room,
            [this, id] {
                if (m_context.openRoom)
                    m_context.openRoom(id);
            },
            [this, room] {
                if (!m_context.decline)
                    return;
                // The task gets its own copies of the callback and the room, because the rebuild
                // queued below deletes the row that started it while the decline may still run.
                // The page can go too, so it is reached through a QPointer.
                QPointer<RoomInvitationsPage> self = this;
                spawn(this, [self, decline = m_context.decline, room]() -> QCoro::Task<void> {
                    auto declining = decline(room);
                    co_await std::move(declining);
                    // Reads the leaving state afresh once the decline has ended, so a room that is
                    // still among the invitations gets a row matching it.
                    if (self)
                        self->rebuild();
                }, "RoomInvitationsPage: decline");
                // The row shows the running leave; not now, its button is still handling the tap.
                QMetaObject::invokeMethod(this, [self] {
                    if (self)
                        self->rebuild();
                }, Qt::QueuedConnection);
            },
            leaving);
        m_list->addWidget(row);
        m_rows << row;
    }
    // Keeps a short list at the top of the scroll area.
    m_list->addStretch();
    m_body->setCurrentIndex(2);
}

} // namespace zanth::messenger
