/*
 * Offers a task's actions as rows of one card, along with the status checkbox, and takes each
 * choice through a dialog or a page to the store. The rows follow from the task's status, people
 * and deadline; when one of these changes, the bindings rebuild the panel or the checkbox. A tap
 * therefore often leads to the deletion of the very widget it came from, so the callbacks that
 * reach the store carry copies of the context, the task and the closing function. Completing,
 * editing, delegating and removing also close the holder, while a deadline step leaves it open.
 */
#include "zanth_tasks/ui/task_quick_actions.h"

#include "zanth_tasks/ui/themed_box.h"

#include "zanth_common/router/zanth_router.h"
#include "zanth_common/stores/contacts_state.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/user_selection.h"
#include "zanth_common/ui/components/zanth_note_dialog.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_checkbox.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/primitives/accessible_role.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/tasks_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_tasks/router/tasks_navigation.h"
#include "zanth_tasks/stores/filtered_tasks_state.h"
#include "zanth_tasks/stores/tasks_state.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QTimer>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace zanth::tasks {

namespace {

// Shared by the card and its outer rows, whose corners must coincide.
constexpr double kCardRadius = 16;
constexpr char32_t kBackGlyph = 59717;
constexpr char32_t kForwardGlyph = 59716;

// The first row rounds the upper corners and the last one the lower: of three rows the first gets
// 16, 16, 0, 0, the middle one zeros, and a lone row 16 everywhere.
CornerRadii cornersOf(bool isFirst, bool isLast) {
    return {isFirst ? kCardRadius : 0, isFirst ? kCardRadius : 0, isLast ? kCardRadius : 0, isLast ? kCardRadius : 0};
}

// Reads only the left corners and draws with kCardRadius, so it suits just the radii made by
// cornersOf(), where left equals right and a corner is either 16 or 0.
QPainterPath roundedShape(const QRectF& rect, const CornerRadii& radii) {
    QPainterPath path;
    const double r = std::max({radii.topLeft, radii.bottomLeft});
    // A middle row has no rounded corner and needs only the plain rectangle.
    if (r <= 0) {
        path.addRect(rect);
        return path;
    }
    path.addRoundedRect(rect, kCardRadius, kCardRadius);
    // Square off the corners that do not end the card.
    if (radii.topLeft <= 0)
        path.addRect(QRectF(rect.topLeft(), QSizeF(rect.width(), rect.height() / 2)));
    if (radii.bottomLeft <= 0)
        path.addRect(QRectF(QPointF(rect.left(), rect.center().y()), QSizeF(rect.width(), rect.height() / 2)));
    return path.simplified();
}

ZanthModals* modalsOf(const TasksUiContext& c) {
    return c.modals.data();
}

// The day word under the deadline: "сегодня", "завтра", ... or the weekday's name.
QString dayWord(const QDateTime& deadline) {
    if (const std::optional<QString> prefix = ExtDateTime::ruFormatPrefix(deadline))
        return prefix->toLower();
    return ExtDateTime::ruWeekday(deadline);
}

// A two-button question: "Подтвердить" (or the settings' own confirm text) closes it with true,
// then runs the action; "Отмена" only closes it.
ZanthAlertDialog* confirmation(KitContext& kit, ZanthAlertDialog::Settings s, std::function<void()> onConfirm) {
    // The format, the cancel text and onConfirm are set here whatever the caller put in them; of
    // the two button texts only confirmText can be chosen.
    s.format = AlertFormat::doubleButton;
    if (s.confirmText.isEmpty())
        s.confirmText = QStringLiteral("Подтвердить");
    s.cancelText = QStringLiteral("Отмена");
    // onConfirm has to know the dialog, but it is moved into the settings before the dialog
    // exists. The shared cell is filled after construction, and its QPointer turns null when the
    // dialog is destroyed.
    auto holder = std::make_shared<QPointer<QWidget>>();
    s.onConfirm = [&kit, holder, onConfirm = std::move(onConfirm)] {
        // The question closes before the action runs, because the action may close the holder
        // beneath it, as remove() does.
        if (*holder)
            modalPop(kit, *holder, true);
        onConfirm();
    };
    auto* dialog = new ZanthAlertDialog(kit, std::move(s));
    *holder = dialog;
    return dialog;
}

} // namespace

// The order of the pushes is the order on the screen. A task of the user's own, in progress,
// assigned to them, open to delegation and with a deadline gives complete, edit, delegate,
// deadline, remove; the same task assigned to somebody else gives edit, deadline, remove.
QList<QuickAction> quickActionsOf(const Task& task, const std::optional<QString>& currentUpn) {
    QList<QuickAction> rows;
    const bool inWork = task.isInProgress();
    const bool forMe = task.isForMe(currentUpn);
    const bool hasDeadline = task.deadline().has_value();
    if (task.isMine(currentUpn)) {
        if (inWork && forMe)
            rows << QuickAction::complete;
        if (inWork)
            rows << QuickAction::edit;
        if (inWork && forMe && task.canDelegate())
            rows << QuickAction::delegate;
        // Done and in progress are asked separately, so a task of the user's own for which both
        // are false gets no rows.
        if (task.isDone())
            rows << QuickAction::returnToWork;
        if (inWork && hasDeadline)
            rows << QuickAction::deadline;
        if (inWork)
            rows << QuickAction::remove;
        return rows;
    }
    // From here on the task is not the user's own: it has rows only while in progress, and remove
    // is not among them.
    if (!inWork)
        return rows;
    rows << QuickAction::complete << QuickAction::edit;
    if (forMe && task.canDelegate())
        rows << QuickAction::delegate;
    if (hasDeadline)
        rows << QuickAction::deadline;
    return rows;
}

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// an action is added.
QString quickActionTitle(QuickAction action) {
    switch (action) {
    case QuickAction::complete:
        return QStringLiteral("Пометить как выполненное");
    case QuickAction::edit:
        return QStringLiteral("Редактировать");
    case QuickAction::delegate:
        return QStringLiteral("Делегировать");
    case QuickAction::returnToWork:
        return QStringLiteral("Вернуть в работу");
    case QuickAction::deadline:
        return QStringLiteral("Изменить срок");
    case QuickAction::remove:
        return QStringLiteral("Удалить");
    }
    return {};
}

TaskQuickActionsOption::TaskQuickActionsOption(KitContext& kit, QuickAction action, const QString& title,
                                               std::function<void()> onTap, bool isFirst, bool isLast,
                                               QWidget* parent)
    : InkSurface(parent), m_action(action), m_first(isFirst), m_last(isLast) {
    // The name carries the enumerator's number, so reordering QuickAction changes the names by
    // which the rows are found.
    setObjectName(QStringLiteral("TaskQuickAction-") + QString::number(int(action)));
    setAccessibleName(title);
    setFocusPolicy(Qt::StrongFocus);
    accessible::setRole(this, QAccessible::Button);
    Decoration decoration;
    // The row's surface takes over the card's outer corners; otherwise it would stick out past
    // them in the first and the last row.
    decoration.radii = cornersOf(isFirst, isLast);
    setDecoration(decoration);
    setOnTap(std::move(onTap));
    auto* layout = new QHBoxLayout(this);
    // The outer rows get 4 more pixels on the side where the card ends.
    layout->setContentsMargins(16, isFirst ? 18 : 14, 16, isLast ? 18 : 14);
    const bool red = action == QuickAction::remove;
    m_title = themedText(kit, title, [red](const ZanthTheme& theme) {
        TextStyle style = theme.text(TextRole::bodyLarge);
        return red ? style.withColour(qcolor(theme.colors().errorText)) : style;
    }, this);
    m_title->setMaxLines(2);
    m_title->setEllipsis(true);
    // The title fills most of the row, so presses have to pass through it to the surface that
    // handles the tap.
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(m_title, 1);
    const CornerRadii radii = cornersOf(isFirst, isLast);
    FocusRing::attachOverOwnChildren(this, [radii](const QRectF& r) { return roundedShape(r, radii); });
}

// The comparison is strict: a deadline exactly at nextDay() of the current time can no longer be
// moved back.
bool UpdateTaskDeadline::canStepBack(const QDateTime& deadline) {
    return deadline > ExtDateTime::nextDay(clock::now());
}

// Shows the deadline as it was on construction and does not follow the task. A change of the plan
// makes TaskQuickActions build a new row, which also decides anew whether a step back is possible.
UpdateTaskDeadline::UpdateTaskDeadline(KitContext& kit, const QDateTime& deadline, std::function<void()> onBack,
                                       std::function<void()> onForward, bool isFirst, bool isLast, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("UpdateTaskDeadline"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, isFirst ? 12 : 8, 12, isLast ? 12 : 8);
    layout->setSpacing(8);
    auto* title = themedText(kit, QStringLiteral("Изменить срок"),
                             [](const ZanthTheme& theme) { return theme.text(TextRole::bodyLarge); }, this);
    layout->addWidget(title, 1, Qt::AlignVCenter);
    const auto stepButton = [&kit, this](char32_t glyph, std::function<void()> onTap, const QString& label) {
        ZanthIconButton::Settings s;
        s.icon = glyph;
        s.iconSize = 18;
        s.size = 20;
        s.onTap = std::move(onTap);
        s.background = qcolor(kit.theme().pick(kTasksStyle.stepButton));
        s.semanticLabel = label;
        s.tooltip = label;
        auto* button = new ZanthIconButton(kit, s, this);
        // An empty onTap means a disabled button. The settings are passed above without std::move
        // because onTap is still read here.
        button->setEnabled(bool(s.onTap));
        return button;
    };
    // When no step back is possible the button gets an empty function: it is disabled but keeps
    // its place, so the date does not shift.
    m_back = stepButton(kBackGlyph, canStepBack(deadline) ? std::move(onBack) : std::function<void()>(),
                        QStringLiteral("На день раньше"));
    m_back->setObjectName(QStringLiteral("DeadlineStepBack"));
    layout->addWidget(m_back);
    auto* dateBlock = new QVBoxLayout;
    dateBlock->setSpacing(0);
    m_date = themedText(kit, ExtDateTime::ruMonthDayABBR(deadline),
                        [](const ZanthTheme& theme) { return theme.text(TextRole::bodyMedium).withWeight(500); }, this);
    m_date->setObjectName(QStringLiteral("DeadlineDate"));
    m_date->setAlignment(Qt::AlignHCenter);
    m_day = themedText(kit, dayWord(deadline), [](const ZanthTheme& theme) {
        return theme.text(TextRole::bodySmall).withColour(qcolor(theme.colors().hintText));
    }, this);
    m_day->setAlignment(Qt::AlignHCenter);
    dateBlock->addWidget(m_date);
    dateBlock->addWidget(m_day);
    auto* dates = new QWidget(this);
    dates->setLayout(dateBlock);
    // Dates narrower than this take the same room, so the arrows stay put while the user steps
    // through the days.
    dates->setMinimumWidth(72);
    layout->addWidget(dates);
    // There is no upper bound here: a step forward is limited only by the callback passed in.
    m_forward = stepButton(kForwardGlyph, std::move(onForward), QStringLiteral("На день позже"));
    m_forward->setObjectName(QStringLiteral("DeadlineStepForward"));
    layout->addWidget(m_forward);
}

// Answers without building the list. It agrees with quickActionsOf() as long as a task is either
// done or in progress: only a done task that is not the user's own has no rows.
bool TaskQuickActions::hasQuickActions(const Task& task, const std::optional<QString>& currentUpn) {
    return task.isMine(currentUpn) || !task.isDone();
}

// closeHolder may be empty when the panel sits in nothing that can be closed; each use checks it
// first.
TaskQuickActions::TaskQuickActions(TasksUiContext context, TaskPtr task, std::function<void()> closeHolder,
                                   QWidget* parent)
    : QWidget(parent), m_c(std::move(context)), m_task(std::move(task)), m_closeHolder(std::move(closeHolder)) {
    setObjectName(QStringLiteral("TaskQuickActions"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 8);
    // The rows read as one rounded grey card.
    m_card = new ThemedBox(*m_c.kit, [](const ZanthTheme& theme) { return qcolor(theme.pick(kTasksStyle.actionsFill)); },
                           kCardRadius, {}, this);
    m_card->setMinimumHeight(8);
    auto* cardLayout = new QVBoxLayout(m_card);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->setSpacing(0);
    layout->addWidget(m_card);
    // rebuild() dereferences the task, so without one the panel stops here as an empty card of the
    // minimum height.
    if (!m_task)
        return;
    Task& t = *m_task;
    // These are the fields on which the choice of rows and the shown deadline depend. A new
    // condition in quickActionsOf() needs its field in this list, or the rows go stale.
    bindAll(this, {t.bindable_status(), t.bindable_executionPlan(), t.bindable_assignee(), t.bindable_author(),
                   t.bindable_canDelegate()},
            [this] { rebuild(); });
}

// Gives null for an action that is not on offer now. The pointer is good only until the next
// rebuild, which replaces all the rows.
QWidget* TaskQuickActions::row(QuickAction action) const {
    for (const auto& [a, widget] : m_rows)
        if (a == action)
            return widget;
    return nullptr;
}

// Discards the rows and builds them anew, since one change can alter their number, their order and
// which of them carry the rounded corners.
void TaskQuickActions::rebuild() {
    auto* layout = static_cast<QVBoxLayout*>(m_card->layout());
    while (QLayoutItem* item = layout->takeAt(0)) {
        // Deletion is deferred because the rebuild may be the result of a tap that this very row
        // is still handling.
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    // The old widgets are only scheduled for deletion, so their pointers are dropped at once and
    // row() cannot return one of them.
    m_rows.clear();
    // The upn is asked for again on each rebuild, so the rows are chosen for the user who is
    // current at that moment.
    m_actions = quickActionsOf(*m_task, m_c.upn());
    KitContext& kit = *m_c.kit;
    for (qsizetype i = 0; i < m_actions.size(); ++i) {
        const QuickAction action = m_actions[i];
        const bool first = i == 0;
        const bool last = i == m_actions.size() - 1;
        // Lines go only between rows: three actions give two lines, and none touches the card's
        // edge.
        if (i > 0)
            layout->addWidget(ThemedBox::line(
                kit, [](const ZanthTheme& theme) { return qcolor(theme.pick(kTasksStyle.actionsDivider)); }, 16, m_card));
        QWidget* row = nullptr;
        if (action == QuickAction::deadline) {
            // The deadline can be dereferenced because quickActionsOf(), called just above, lists
            // this action only for a task that has one.
            row = new UpdateTaskDeadline(
                kit, *m_task->deadline(), [this] { stepDeadline(false); }, [this] { stepDeadline(true); }, first,
                last, m_card);
        } else {
            std::function<void()> tap;
            switch (action) {
            case QuickAction::complete:
            // Both actions share one handler: showChangeTaskStatusAlert() picks the direction from
            // the task's present status.
            case QuickAction::returnToWork:
                tap = [this] { complete(); };
                break;
            case QuickAction::edit:
                tap = [this] { edit(); };
                break;
            case QuickAction::delegate:
                tap = [this] { delegate(); };
                break;
            case QuickAction::remove:
                tap = [this] { remove(); };
                break;
            // Built in the branch above; the case stands here only to keep the switch complete.
            case QuickAction::deadline:
                break;
            }
            // quickActionsOf() already puts remove at the end, so the extra condition changes
            // nothing unless that order does.
            row = new TaskQuickActionsOption(kit, action, quickActionTitle(action), std::move(tap), first,
                                             last || action == QuickAction::remove, m_card);
        }
        layout->addWidget(row);
        m_rows.append({action, row});
    }
}

void TaskQuickActions::complete() {
    // The panel is rebuilt when the new status arrives, maybe before the dialog's answer: the
    // holder's closing is kept by the store, not by the panel.
    spawn(m_c.tasks, [c = m_c, task = m_task, close = m_closeHolder]() -> QCoro::Task<void> {
        auto asking = TaskStatusExecute::showChangeTaskStatusAlert(c, task);
        const bool confirmed = co_await std::move(asking);
        // A refusal leaves the holder open, so the user is back at the same actions.
        if (confirmed && close)
            close();
    }, "TaskQuickActions::complete");
}

// The id and the router are copied first because closing the holder may destroy this panel. A task
// without an id only closes the holder.
void TaskQuickActions::edit() {
    const std::optional<std::int64_t> id = m_task->id;
    ZanthRouter* router = m_c.router;
    if (m_closeHolder)
        m_closeHolder();
    if (id && router) {
        auto editing = goToTaskEditing(*router, *id);
        // The editing page outlives the panel, so its coroutine is spawned on the router and not
        // on this widget.
        spawn(router, [editing = std::move(editing)]() mutable -> QCoro::Task<void> { co_await std::move(editing); },
              "TaskQuickActions::edit");
    }
}

void TaskQuickActions::delegate() {
    // The row is offered under the same condition; it is asked again at the moment of the tap.
    if (!m_task->isForMe(m_c.upn()))
        return;
    ZanthModals* modals = modalsOf(m_c);
    if (!modals || !m_c.contacts)
        return;
    UserSelection::Settings s;
    s.mode = UserSelectionMode::single;
    // The selection may come when the panel has been rebuilt or closed, so onSelect works on
    // copies and does not capture `this`.
    TasksUiContext c = m_c;
    TaskPtr task = m_task;
    s.onSelect = [c, task](const QList<ZanthUser>& users) {
        // An empty selection changes nothing, though the holder is still closed once the sheet is.
        if (users.isEmpty())
            return;
        spawn(c.tasks, c.tasks->changeAssignedUser(task, users.first()), "TasksState::changeAssignedUser");
        if (c.filtered) {
            if (const TaskFilterPtr filter = c.filtered->currentTaskFilter())
                spawn(c.filtered, c.filtered->loadResult(filter), "FilteredTasksState::loadResult");
        }
    };
    const int height = window() ? window()->height() : 720;
    auto* sheet = new UserSelection(*m_c.kit, *m_c.contacts, height, std::move(s));
    spawn(m_c.tasks, [modals, sheet, close = m_closeHolder]() -> QCoro::Task<void> {
        auto showing = modals->showZanthBottomSheet(sheet);
        co_await std::move(showing);
        // The sheet leaves its holder too, whatever was chosen.
        if (close)
            close();
    }, "TaskQuickActions::delegate");
}

// Both arrows end here. The holder is not closed, so after the change the rebuilt row shows the
// new date and the user can step again.
void TaskQuickActions::stepDeadline(bool forward) {
    ZanthAlertDialog::Settings s;
    s.title = QStringLiteral("Вы собираетесь изменить срок выполнения задачи. Всё верно?");
    s.level = AlertLevel::info;
    TasksState* tasks = m_c.tasks;
    TaskPtr task = m_task;
    // The question about another change is asked when the user confirms, not when the arrow is
    // pressed, since a change may have begun while the dialog was open.
    ask(std::move(s), [tasks, task, forward] {
        // A step pressed while another change is being saved is dropped, not queued.
        if (!tasks->isEditing()) {
            spawn(tasks, forward ? tasks->incrementDeadlineDate(task) : tasks->decrementDeadlineDate(task),
                  "TasksState::stepDeadline");
        }
    });
}

void TaskQuickActions::remove() {
    ZanthAlertDialog::Settings s;
    s.title = QStringLiteral("Удалить задачу");
    s.description = QStringLiteral("Вы уверены что хотите удалить задачу?");
    s.level = AlertLevel::error;
    s.confirmText = QStringLiteral("Удалить");
    TasksState* tasks = m_c.tasks;
    TaskPtr task = m_task;
    // The holder is closed without waiting for the removal to finish. The closing function is
    // copied because the panel may be gone by the time of the answer.
    ask(std::move(s), [tasks, task, close = m_closeHolder] {
        spawn(tasks, tasks->remove(task), "TasksState::remove");
        if (close)
            close();
    });
}

// Without modals the action does not run at all, so nothing is changed unasked. The dialog's
// result is ignored here, because confirmation() runs the action from its own button.
void TaskQuickActions::ask(ZanthAlertDialog::Settings settings, std::function<void()> onConfirm) {
    ZanthModals* modals = modalsOf(m_c);
    if (!modals)
        return;
    ZanthAlertDialog* dialog = confirmation(*m_c.kit, std::move(settings), std::move(onConfirm));
    spawn(this, [modals, dialog]() -> QCoro::Task<void> {
        auto showing = modals->showDialog(dialog);
        co_await std::move(showing);
    }, "TaskQuickActions::ask");
}

// Completing is up to the one the task is for, returning it to work up to the one whose it is. A
// task of the user's own assigned to somebody else therefore becomes tappable only when done.
bool TaskStatusExecute::isTappable(const Task& task, const std::optional<QString>& currentUpn) {
    return (task.isForMe(currentUpn) && !task.isDone()) || (task.isMine(currentUpn) && task.isDone());
}

// Not the opposite of isTappable(): a done task that is not the user's own is neither, so its box
// is not greyed out but does not react either.
bool TaskStatusExecute::isBlocked(const Task& task, const std::optional<QString>& currentUpn) {
    return !task.isForMe(currentUpn) && !task.isDone();
}

TaskStatusExecute::TaskStatusExecute(TasksUiContext context, TaskPtr task, QMargins padding, QWidget* parent)
    : QWidget(parent), m_c(std::move(context)), m_task(std::move(task)) {
    setObjectName(QStringLiteral("TaskStatusExecute"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(padding);
    // The box itself takes 24 by 24 and the padding is added to it: margins of 8 on all sides give
    // 40 by 40. The size is set before the null check, so a widget without a task keeps its place
    // too.
    setFixedSize(24 + padding.left() + padding.right(), 24 + padding.top() + padding.bottom());
    if (!m_task)
        return;
    bindAll(this, {m_task->bindable_status(), m_task->bindable_assignee(), m_task->bindable_author()},
            [this] { rebuild(); });
}

void TaskStatusExecute::rebuild() {
    // The old box may still be handling an event, so it is not deleted on the spot.
    if (m_box)
        m_box->deleteLater();
    const std::optional<QString> upn = m_c.upn();
    ZanthCheckbox::Settings s;
    s.value = m_task->isDone();
    s.isDisabled = isBlocked(*m_task, upn);
    s.shape = ZanthCheckboxShape::roundedRectangle;
    s.tapTargetSize = CheckboxTapTarget::shrinkWrap;
    s.semanticLabelCheckbox = m_task->isDone() ? QStringLiteral("Задача выполнена") : QStringLiteral("Выполнить задачу");
    if (isTappable(*m_task, upn)) {
        QPointer<TaskStatusExecute> self(this);
        // The new value is ignored: the box takes its state from the task's status, which changes
        // only after the dialog is confirmed.
        s.onChanged = [self](bool) {
            if (!self)
                return;
            // The coroutine keeps its own context and task, because this widget may be destroyed
            // while the dialog waits for an answer.
            spawn(self.data(), [c = self->m_c, task = self->m_task]() -> QCoro::Task<void> {
                auto asking = showChangeTaskStatusAlert(c, task);
                co_await std::move(asking);
            }, "TaskStatusExecute::tap");
        };
    }
    m_box = new ZanthCheckbox(*m_c.kit, std::move(s), this);
    m_box->setObjectName(QStringLiteral("TaskStatusCheckbox"));
    layout()->addWidget(m_box);
    // A child added to a parent that is already visible stays hidden until shown, and a rebuild
    // can run at such a time.
    m_box->show();
}

// Completes with true when the user confirms. The change itself is spawned on the store by the
// confirm button, so it may still be running, or may fail, after the true is returned. Without
// modals or a task the answer is false at once.
QCoro::Task<bool> TaskStatusExecute::showChangeTaskStatusAlert(TasksUiContext c, TaskPtr task) {
    ZanthModals* modals = c.modals.data();
    if (!modals || !task)
        co_return false;
    KitContext& kit = *c.kit;
    TasksState* tasks = c.tasks;
    auto holder = std::make_shared<QPointer<QWidget>>();
    QWidget* dialog = nullptr;
    // Return to work needs only a yes or no, while completion uses the note dialog, whose text
    // becomes the report.
    if (task->isDone()) {
        ZanthAlertDialog::Settings s;
        s.description = QStringLiteral("Задача завершена, вы подтверждаете перевод задачи обратно в работу?");
        s.level = AlertLevel::info;
        dialog = confirmation(kit, std::move(s), [tasks, task] {
            spawn(tasks, tasks->changeTaskStatus(task, TaskStatus::inProgress), "TasksState::changeTaskStatus");
        });
    } else {
        ZanthNoteDialog::Settings s;
        s.description = QStringLiteral("Вы подтверждаете выполнение задачи?");
        s.level = AlertLevel::info;
        s.confirmText = QStringLiteral("Подтвердить");
        s.cancelText = QStringLiteral("Отмена");
        s.onConfirm = [&kit, holder, tasks, task](const QString& note) {
            // As in confirmation(), the dialog closes with true first and the change starts after
            // it; that true is what the co_await below receives.
            if (*holder)
                modalPop(kit, *holder, true);
            // An empty note is sent as no report at all, while a note of spaces alone is not empty
            // and goes through as it is.
            const std::optional<QString> report = note.isEmpty() ? std::nullopt : std::optional<QString>(note);
            spawn(tasks, tasks->changeTaskStatus(task, TaskStatus::done, report), "TasksState::changeTaskStatus");
        };
        auto* note = new ZanthNoteDialog(kit, std::move(s));
        // The note is what the user came to write: the field takes the keys as the dialog opens.
        QTimer::singleShot(0, note->noteEditor(), [editor = QPointer<QPlainTextEdit>(note->noteEditor())] {
            if (editor)
                editor->setFocus(Qt::OtherFocusReason);
        });
        dialog = note;
    }
    *holder = dialog;
    auto showing = modals->showDialog(dialog);
    const QVariant result = co_await std::move(showing);
    // A dialog closed without a value gives an invalid QVariant, which counts as a refusal.
    co_return result.isValid() && result.toBool();
}

} // namespace zanth::tasks
