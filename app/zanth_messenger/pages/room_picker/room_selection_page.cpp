/*
 * Shows a searchable list of rooms with tick boxes and one button that sends to the ticked ones.
 * The store holds the rooms, the search and the selection; a tap or a typed text goes to the
 * store, and bindings on it rebuild the list, the button and the app bar text. The widgets
 * therefore never change the selection themselves. The button runs a coroutine that forwards after
 * a question or shares directly, then closes the page or shows the store's error, while a veil
 * covers the page as long as the store is loading.
 */
#include "room_selection_page.h"

#include "zanth_common/utils/async/dispose_then_delete.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/bind/list_model.h"
#include "zanth_common/ui/primitives/virtual_list.h"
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
#include "zanth_messenger/ui/dialogs/messenger_dialogs.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::messenger {

namespace {

// The row's margins of 8 above and below leave 54, the number given to the avatar: 8 + 54 + 8 =
// 70. A change to one of them needs the others to follow.
constexpr int kPickedRoomHeight = 70;
constexpr int kSeparatorIndent = 76;
constexpr int kListTop = 16;
constexpr int kListBottom = 96;
// The list's two spacer rows are keyed by a control character and a word, apart from any room id;
// each key is two literals, since "\x1fbottom" reads its escape as 0x1FB, then "ottom".

// A room of the picker: avatar, title and the box; bound again to other rooms as the list
// scrolls, with the separator above every row but the first.
class PickedRoomRow : public QWidget {
public:
    PickedRoomRow(KitContext& kit, std::function<void(const RoomPtr&)> onToggle, QWidget* parent)
        : QWidget(parent), m_kit(kit), m_onToggle(std::move(onToggle)) {
        setObjectName(QStringLiteral("roomPickerRow"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        m_row = new QHBoxLayout(this);
        m_row->setContentsMargins(16, 8, 16, 8);
        m_row->setSpacing(12);
        m_title = new TextView(QString(), kit.theme().text(TextRole::titleMedium));
        m_title->setObjectName(QStringLiteral("@idRoomPickerTitle"));
        m_title->setMaxLines(1);
        m_title->setEllipsis(true);
        m_row->addWidget(m_title, 1, Qt::AlignVCenter);
        ZanthCheckbox::Settings box;
        // The box's new value is ignored: a click on it takes the same path as a tap on the row,
        // and the tick comes back from the store through bindRoom.
        box.onChanged = [this](bool) { toggle(); };
        m_box = new ZanthCheckbox(kit, box);
        // The row is the one stop: its Space ticks the box. A box of its own made every room two
        // stops, and the keyboard walked twice the list to reach the action below it.
        m_box->setFocusPolicy(Qt::NoFocus);
        m_row->addWidget(m_box);
    }

    // Called again whenever the list gives this widget another row. A null room makes it a blank
    // spacer: title and box are hidden, the avatar is deleted, and the row takes no focus and
    // draws no separator, even when one is asked for.
    void bindRoom(const RoomPtr& room, bool checked, bool separator) {
        m_separator = separator && room;
        for (QWidget* part : {static_cast<QWidget*>(m_title), static_cast<QWidget*>(m_box)})
            part->setVisible(room != nullptr);
        setFocusPolicy(room ? Qt::TabFocus : Qt::NoFocus);
        if (!room) {
            delete m_avatar;
            m_avatar = nullptr;
            m_room = nullptr;
            update();
            return;
        }
        // Rooms are compared by pointer. Binding the same room again, as after a tick, keeps the
        // avatar and the title and refreshes only the box.
        if (room != m_room) {
            m_room = room;
            delete m_avatar;
            m_avatar = new MessengerAvatar(m_kit, MessengerAvatar::forRoom(*room, 54));
            // The title and the box stay in the layout for the widget's whole life, so the new
            // avatar has to go in at index 0 to stand left of them.
            m_row->insertWidget(0, m_avatar);
            m_title->setText(room->title());
            setProperty("roomTitle", room->title());
            setAccessibleName(room->title());
        }
        m_box->setValue(checked);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (m_separator)
            painter.fillRect(QRect(kSeparatorIndent, 0, width() - kSeparatorIndent, 1),
                             qcolor(m_kit.theme().colors().divider));
        if (hasFocus()) {
            painter.setPen(QPen(qcolor(m_kit.theme().colors().focusRing), 2));
            painter.drawRect(rect().adjusted(1, 1, -1, -1));
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // A press that is dragged off the row and released outside does not toggle it.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            toggle();
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            toggle();
        else
            QWidget::keyPressEvent(event);
    }

private:
    // A spacer has no room, so a tap on it ends here without reaching the page.
    void toggle() {
        if (m_room && m_onToggle)
            m_onToggle(m_room);
    }

    KitContext& m_kit;
    std::function<void(const RoomPtr&)> m_onToggle;
    QHBoxLayout* m_row = nullptr;
    QWidget* m_avatar = nullptr;
    TextView* m_title = nullptr;
    ZanthCheckbox* m_box = nullptr;
    RoomPtr m_room;
    bool m_separator = false;
};

} // namespace

RoomSelectionPage::RoomSelectionPage(RoomSelectionPageContext context, QString title, RoomSelectionItems items,
                                     QWidget* parent)
    : QWidget(parent), m_context(std::move(context)), m_title(std::move(title)) {
    setObjectName(QStringLiteral("RoomSelectionPage"));
    KitContext& kit = *m_context.kit;
    // The store comes before the widgets, because the search input below takes its controller from
    // it and the bindings at the end read its values.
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
    // Typing passes the text on, even an empty one, while the clear button passes nullopt, so the
    // store can tell the two apart.
    search.onChanged = [this](const QString& text) { m_store->onSearch(text); };
    search.onClear = [this] { m_store->onSearch(std::nullopt); };
    auto* searchInput = new SearchInput(kit, m_store->searchController(), search);
    auto* strip = new QWidget;
    auto* stripLayout = new QVBoxLayout(strip);
    stripLayout->setContentsMargins(16, 12, 16, 0);
    stripLayout->addWidget(searchInput);
    column->addWidget(strip);

    m_listStack = new QStackedWidget;
    // Rows are identified by key and compared by room pointer and tick. With three rooms listed,
    // ticking one leaves the other two rows equal to what they were.
    m_model = new ListModel<PickerRow, QString>([](const PickerRow& row) { return row.key; }, this);
    m_model->setEquality([](const PickerRow& a, const PickerRow& b) {
        return a.room == b.room && a.checked == b.checked;
    });
    m_list = new VirtualList;
    m_list->setObjectName(QStringLiteral("RoomSelectionPage__list"));
    // The two spacers are told from rooms by their keys, which must stay the same literals that
    // rebuildList writes.
    m_list->setRowHeightFunction([this](int row, int) {
        const QString& key = m_model->item(row).key;
        if (key == QLatin1String("\x1f" "top"))
            return kListTop;
        if (key == QLatin1String("\x1f" "bottom"))
            return kListBottom;
        return kPickedRoomHeight;
    });
    // The row callbacks hold the page weakly: the toggle runs from the event loop after the tap,
    // and the page may be gone by then.
    QPointer<RoomSelectionPage> self(this);
    m_list->setWidgetRows(
        [&kit, self](QWidget* parent) -> QWidget* {
            return new PickedRoomRow(kit, [self](const RoomPtr& room) {
                // The toggle changes the list that holds the row: it waits for the tap to end.
                QTimer::singleShot(0, self.data(), [self, room] {
                    if (self)
                        self->m_store->toggleRoom(room);
                });
            }, parent);
        },
        [this](QWidget* widget, int row) {
            // Row 0 is the top spacer and row 1 the first room, so separators start at row 2. With
            // two rooms the rows are 0 to 3 and only row 2 draws one; row 3 asks for it too, but
            // bindRoom drops it for want of a room.
            const PickerRow& item = m_model->item(row);
            auto* picked = static_cast<PickedRoomRow*>(widget);
            // The paddings above the first row and below the last are rows without a room.
            picked->bindRoom(item.room, item.checked, row > 1);
        });
    m_list->setModel(m_model);
    m_listStack->addWidget(m_list);
    ZanthEmptyResult::Settings empty;
    empty.picture = QStringLiteral("packages/zanth_common/assets/images/common/light_house.png");
    empty.description = QStringLiteral("По вашему запросу ничего не найдено");
    auto* emptyHost = new QWidget;
    auto* emptyColumn = new QVBoxLayout(emptyHost);
    emptyColumn->setContentsMargins(0, kListTop, 0, 0);
    emptyColumn->addWidget(new ZanthEmptyResult(kit, empty));
    emptyColumn->addStretch();
    m_empty = emptyHost;
    m_listStack->addWidget(m_empty);
    column->addWidget(m_listStack, 1);

    // A lasting host for the action button: rebuildAction replaces the button inside it, and the
    // wrapper around it stays.
    m_actionHost = new QWidget;
    auto* actionLayout = new QVBoxLayout(m_actionHost);
    actionLayout->setContentsMargins(16, 0, 16, 0);
    BottomActionWrapper::Settings wrapper;
    wrapper.child = m_actionHost;
    wrapper.positioned = false;
    column->addWidget(new BottomActionWrapper(kit, wrapper));

    // The veil is a child of the page outside the column layout, so it can lie over everything
    // else. No layout sizes it: the loading binding and resizeEvent both set its geometry by hand.
    m_veil = new QWidget(this);
    m_veil->setAttribute(Qt::WA_StyledBackground, true);
    m_veil->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 77);"));
    auto* veilLayout = new QVBoxLayout(m_veil);
    veilLayout->addWidget(new ZanthCircularProgressIndicator(kit, {}), 0, Qt::AlignCenter);
    m_veil->hide();

    // One callback serves both values, since a row needs the room and its tick together. With two
    // rooms ticked the bar reads "Выбрано: 2"; with none it goes back to the title given to the
    // constructor.
    m_bindings.push_back(bindAll(this, {m_store->bindableRooms(), m_store->bindableSelectedRooms()}, [this] {
        rebuildList();
        rebuildAction();
        const int count = int(m_store->selectedRooms().size());
        const QString shown = count > 0 ? QStringLiteral("Выбрано: %1").arg(count) : m_title;
        static_cast<ZanthAppBar*>(m_appBar)->titleView()->setText(shown);
        m_appBar->setAccessibleName(shown);
    }));
    m_bindings.push_back(bind(this, m_store->bindableIsLoading(), [this](bool loading) {
        // The veil is fitted and raised each time it appears, so that it covers widgets stacked
        // above it since the last time.
        m_veil->setVisible(loading);
        if (loading) {
            m_veil->setGeometry(rect());
            m_veil->raise();
        }
    }));
}

// The body runs while the child widgets still exist; QWidget's destructor deletes them afterwards.
// The order matters: the list lets go of the model, then the bindings end, and only then is the
// store disposed of.
RoomSelectionPage::~RoomSelectionPage() {
    // The rows read the model as they go.
    m_list->setModel(nullptr);
    for (Binding& binding : m_bindings)
        binding.reset();
    disposeThenDelete(m_store, "RoomSelectionPage: dispose");
}

// Reads what the bar shows now, which is the count while rooms are ticked and not the
// constructor's title.
QString RoomSelectionPage::title() const {
    return static_cast<ZanthAppBar*>(m_appBar)->titleView()->text();
}

// Goes through the model, so rooms scrolled out of view are included; the two spacers are left
// out.
QStringList RoomSelectionPage::rowTitles() const {
    QStringList titles;
    for (const PickerRow& row : m_model->items())
        if (row.room)
            titles.append(row.room->title());
    return titles;
}

bool RoomSelectionPage::isActionEnabled() const {
    return !m_store->selectedRooms().isEmpty();
}

// Builds a new button for each change, because its text and tap handler are passed in at
// construction. With nothing ticked the button gets no handler at all. Deleting the old one is
// harmless the first time, when the pointer is still null.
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

// Turns the store's rooms into rows between two spacers: three rooms give five rows. Null rooms
// are skipped, and the room's id serves as the key.
void RoomSelectionPage::rebuildList() {
    const QList<RoomPtr> rooms = m_store->rooms();
    const QStringList selected = m_store->selectedIds();
    QList<PickerRow> rows;
    rows.reserve(rooms.size() + 2);
    rows.append({QStringLiteral("\x1f" "top"), nullptr, false});
    for (const RoomPtr& room : rooms)
        if (room)
            rows.append({room->id(), room, selected.contains(room->id())});
    rows.append({QStringLiteral("\x1f" "bottom"), nullptr, false});
    // Two rows are the spacers alone, so no room was found and the empty result is shown. This has
    // to be worked out before the rows are moved into the model.
    const bool none = rows.size() == 2;
    m_model->setItems(std::move(rows));
    m_listStack->setCurrentWidget(none ? m_empty : static_cast<QWidget*>(m_list));
}

// Does nothing without a selection. Forwarding asks first and confirms success with a snack bar;
// sharing does neither. Success closes the page, while a failure leaves it open with the selection
// in the store's hands.
QCoro::Task<void> RoomSelectionPage::act() {
    // The page can be deleted during any co_await. Each wait before further use of the page is
    // followed by a check of this pointer, and the store reference below is only valid while that
    // check passes, since the page owns the store.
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
        // Read once before waiting, so the question and the snack bar agree on singular or plural.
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
                // Closing comes last and the coroutine returns right after it, as the callback may
                // take the page down.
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
    // The store reports failure through its error text rather than through the awaited result.
    // Without modals the error is not shown.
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
