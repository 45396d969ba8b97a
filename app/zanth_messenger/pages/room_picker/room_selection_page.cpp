#include "room_selection_page.h"

#include "zanth_common/utils/async/dispose_then_delete.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/search_input.h"
#include "zanth_common/ui/kit/bottom_action_wrapper.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_checkbox.h"
#include "zanth_common/ui/kit/zanth_circular_progress_indicator.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/pages/room_page_dialogs.h"
#include "zanth_messenger/ui/avatars/messenger_avatar.h"
#include "zanth_messenger/utils/messenger_dialogs.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::messenger {

namespace {

// A room of the picker: avatar, title and the box.
class PickedRoomRow : public QWidget {
public:
    PickedRoomRow(KitContext& kit, const RoomPtr& room, bool checked, std::function<void()> onTap)
        : m_onTap(std::move(onTap)) {
        setObjectName(QStringLiteral("roomPickerRow"));
        setCursor(Qt::PointingHandCursor);
        setProperty("roomTitle", room->title());
        setAccessibleName(room->title());
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 8, 16, 8);
        row->setSpacing(12);
        row->addWidget(new MessengerAvatar(kit, MessengerAvatar::forRoom(*room, 54)));
        auto* title = new TextView(room->title(), kit.theme().text(TextRole::titleMedium));
        title->setObjectName(QStringLiteral("@idRoomPickerTitle"));
        title->setMaxLines(1);
        title->setEllipsis(true);
        row->addWidget(title, 1);
        ZanthCheckbox::Settings box;
        box.value = checked;
        box.onChanged = [this](bool) {
            if (m_onTap)
                m_onTap();
        };
        row->addWidget(new ZanthCheckbox(kit, box));
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

} // namespace

RoomSelectionPage::RoomSelectionPage(RoomSelectionPageContext context, QString title, RoomSelectionItems items,
                                     QWidget* parent)
    : QWidget(parent), m_context(std::move(context)), m_title(std::move(title)) {
    setObjectName(QStringLiteral("RoomSelectionPage"));
    KitContext& kit = *m_context.kit;
    m_store = std::make_unique<RoomSelectionPageState>(*m_context.root, std::move(items));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = m_title;
    bar.onBack = [this] {
        if (m_context.close)
            m_context.close();
    };
    auto* appBar = new ZanthAppBar(kit, bar);
    appBar->setObjectName(QStringLiteral("RoomSelectionPage__appBar"));
    m_appBar = appBar;
    column->addWidget(appBar);

    SearchInput::Settings search;
    search.hint = QStringLiteral("Найти чат, группу или канал");
    search.onChanged = [this](const QString& text) { m_store->onSearch(text); };
    search.onClear = [this] { m_store->onSearch(std::nullopt); };
    auto* searchInput = new SearchInput(kit, m_store->searchController(), search);
    auto* strip = new QWidget;
    auto* stripLayout = new QVBoxLayout(strip);
    stripLayout->setContentsMargins(16, 12, 16, 0);
    stripLayout->addWidget(searchInput);
    column->addWidget(strip);

    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(m_scroll, 1);

    m_actionHost = new QWidget;
    auto* actionLayout = new QVBoxLayout(m_actionHost);
    actionLayout->setContentsMargins(16, 0, 16, 0);
    BottomActionWrapper::Settings wrapper;
    wrapper.child = m_actionHost;
    wrapper.positioned = false;
    column->addWidget(new BottomActionWrapper(kit, wrapper));

    m_veil = new QWidget(this);
    m_veil->setAttribute(Qt::WA_StyledBackground, true);
    m_veil->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 77);"));
    auto* veilLayout = new QVBoxLayout(m_veil);
    veilLayout->addWidget(new ZanthCircularProgressIndicator(kit, {}), 0, Qt::AlignCenter);
    m_veil->hide();

    m_bindings.push_back(bindAll(this, {m_store->bindableRooms(), m_store->bindableSelectedRooms()}, [this] {
        rebuildList();
        rebuildAction();
        const int count = int(m_store->selectedRooms().size());
        const QString shown = count > 0 ? QStringLiteral("Выбрано: %1").arg(count) : m_title;
        static_cast<ZanthAppBar*>(m_appBar)->titleView()->setText(shown);
        m_appBar->setAccessibleName(shown);
    }));
    m_bindings.push_back(bind(this, m_store->bindableIsLoading(), [this](bool loading) {
        m_veil->setVisible(loading);
        if (loading) {
            m_veil->setGeometry(rect());
            m_veil->raise();
        }
    }));
}

RoomSelectionPage::~RoomSelectionPage() {
    for (Binding& binding : m_bindings)
        binding.reset();
    disposeThenDelete(m_store, "RoomSelectionPage: dispose");
}

QString RoomSelectionPage::title() const {
    return static_cast<ZanthAppBar*>(m_appBar)->titleView()->text();
}

QStringList RoomSelectionPage::rowTitles() const {
    QStringList titles;
    if (QWidget* body = m_scroll->widget())
        for (QWidget* row : body->findChildren<QWidget*>(QStringLiteral("roomPickerRow")))
            titles.append(row->property("roomTitle").toString());
    return titles;
}

bool RoomSelectionPage::isActionEnabled() const {
    return !m_store->selectedRooms().isEmpty();
}

void RoomSelectionPage::rebuildAction() {
    delete m_action;
    ZanthActionButton::Settings action;
    action.text = m_store->isForwardMode() ? QStringLiteral("Переслать") : QStringLiteral("Выбрать");
    if (isActionEnabled())
        action.onTap = [this] { spawn(this, act(), "RoomSelectionPage: act"); };
    m_action = new ZanthActionButton(*m_context.kit, action);
    m_action->setObjectName(QStringLiteral("@idRoomPickerAction"));
    m_actionHost->layout()->addWidget(m_action);
}

void RoomSelectionPage::rebuildList() {
    if (m_listQueued)
        return;
    m_listQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_listQueued = false;
        KitContext& kit = *m_context.kit;
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 16, 0, 96);
        column->setSpacing(0);
        const QList<RoomPtr> rooms = m_store->rooms();
        if (rooms.isEmpty()) {
            ZanthEmptyResult::Settings empty;
            empty.picture = QStringLiteral("packages/zanth_common/assets/images/common/light_house.png");
            empty.description = QStringLiteral("По вашему запросу ничего не найдено");
            column->addWidget(new ZanthEmptyResult(kit, empty));
        }
        const QStringList selected = m_store->selectedIds();
        QPointer<RoomSelectionPage> self(this);
        for (const RoomPtr& room : rooms) {
            if (!room)
                continue;
            column->addWidget(new PickedRoomRow(kit, room, selected.contains(room->id()), [self, room] {
                QTimer::singleShot(0, self.data(), [self, room] {
                    if (self)
                        self->m_store->toggleRoom(room);
                });
            }));
        }
        column->addStretch();
        const int scrolled = m_scroll->verticalScrollBar()->value();
        delete m_scroll->takeWidget();
        m_scroll->setWidget(body);
        m_scroll->verticalScrollBar()->setValue(scrolled);
    });
}

QCoro::Task<void> RoomSelectionPage::act() {
    QPointer<RoomSelectionPage> self(this);
    RoomSelectionPageState& store = *m_store;
    if (store.selectedRooms().isEmpty())
        co_return;
    if (store.isForwardMode()) {
        MessengerDialogsContext dialogs;
        dialogs.kit = m_context.kit;
        dialogs.modals = m_context.modals;
        dialogs.root = m_context.root;
        dialogs.workspace = m_context.workspace;
        const bool several = store.isMultipleMessages();
        auto asking = MessengerDialogs::forwardMessages(dialogs, several);
        const bool agreed = co_await std::move(asking);
        if (!self)
            co_return;
        if (agreed) {
            auto forwarding = store.forwardMessages();
            co_await std::move(forwarding);
            if (!self)
                co_return;
            if (store.error().isEmpty()) {
                if (m_context.modals)
                    m_context.modals->showZanthSuccessSnackBar(several ? QStringLiteral("Сообщения пересланы")
                                                                       : QStringLiteral("Сообщение переслано"));
                if (m_context.close)
                    m_context.close();
                co_return;
            }
        }
    } else {
        auto sending = store.sendMessages();
        co_await std::move(sending);
        if (!self)
            co_return;
        if (store.error().isEmpty()) {
            if (m_context.close)
                m_context.close();
            co_return;
        }
    }
    if (!store.error().isEmpty() && m_context.modals) {
        ZanthAlertDialog::Settings failure;
        failure.title = QStringLiteral("Произошла ошибка");
        failure.level = AlertLevel::error;
        failure.format = AlertFormat::singleButton;
        failure.description = store.error();
        failure.confirmText = QStringLiteral("Хорошо");
        auto showing = m_context.modals->showAlertDialog(failure);
        co_await std::move(showing);
    }
}

void RoomSelectionPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_veil->setGeometry(rect());
}

} // namespace zanth::messenger
