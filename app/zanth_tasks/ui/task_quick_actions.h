#pragma once

#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_checkbox.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_tasks/models/task.h"
#include "zanth_tasks/ui/tasks_ui_context.h"

#include <QCoroTask>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace zanth {
class TextView;
class ZanthCheckbox;
class ZanthIconButton;
} // namespace zanth

namespace zanth::tasks {

enum class QuickAction { complete, edit, delegate, returnToWork, deadline, remove };

// The rows a task offers the signed-in user, in their order.
QList<QuickAction> quickActionsOf(const Task& task, const std::optional<QString>& currentUpn);
QString quickActionTitle(QuickAction action);

// One plain row of the panel; the first and last rows round the card's corners.
class TaskQuickActionsOption : public InkSurface {
    Q_OBJECT
public:
    TaskQuickActionsOption(KitContext& kit, QuickAction action, const QString& title, std::function<void()> onTap,
                           bool isFirst, bool isLast, QWidget* parent = nullptr);
    QuickAction action() const { return m_action; }
    TextView* titleView() const { return m_title; }
    bool isFirst() const { return m_first; }
    bool isLast() const { return m_last; }

private:
    QuickAction m_action;
    TextView* m_title = nullptr;
    bool m_first;
    bool m_last;
};

// "Изменить срок" with a step a day back, the deadline and a step a day on.
class UpdateTaskDeadline : public QWidget {
    Q_OBJECT
public:
    UpdateTaskDeadline(KitContext& kit, const QDateTime& deadline, std::function<void()> onBack,
                       std::function<void()> onForward, bool isFirst, bool isLast, QWidget* parent = nullptr);
    // A step back may not bring the deadline before today.
    static bool canStepBack(const QDateTime& deadline);
    ZanthIconButton* backButton() const { return m_back; }
    ZanthIconButton* forwardButton() const { return m_forward; }
    TextView* dateView() const { return m_date; }
    TextView* dayView() const { return m_day; }

private:
    ZanthIconButton* m_back = nullptr;
    ZanthIconButton* m_forward = nullptr;
    TextView* m_date = nullptr;
    TextView* m_day = nullptr;
};

// The panel of a task's one-tap operations. The holder is the surface that shows it (the detail
// page or the info dialog); closeHolder closes it.
class TaskQuickActions : public QWidget {
    Q_OBJECT
public:
    TaskQuickActions(TasksUiContext context, TaskPtr task, std::function<void()> closeHolder,
                     QWidget* parent = nullptr);

    static bool hasQuickActions(const Task& task, const std::optional<QString>& currentUpn);

    const QList<QuickAction>& actions() const { return m_actions; }
    // The row of an action; null when not shown (the deadline's is an UpdateTaskDeadline).
    QWidget* row(QuickAction action) const;

private:
    void rebuild();
    void complete();
    void edit();
    void delegate();
    void stepDeadline(bool forward);
    void remove();
    // Asks the question of the settings; a confirm runs the action.
    void ask(ZanthAlertDialog::Settings settings, std::function<void()> onConfirm);

    TasksUiContext m_c;
    TaskPtr m_task;
    std::function<void()> m_closeHolder;
    QList<QuickAction> m_actions;
    QWidget* m_card = nullptr;
    QList<QPair<QuickAction, QWidget*>> m_rows;
};

// The status checkbox in front of a task: it completes the task, or returns a done one of the
// user's own to work.
class TaskStatusExecute : public QWidget {
    Q_OBJECT
public:
    TaskStatusExecute(TasksUiContext context, TaskPtr task, QMargins padding = {}, QWidget* parent = nullptr);

    // Completes with true when the user confirmed; the store's change is started then.
    static QCoro::Task<bool> showChangeTaskStatusAlert(TasksUiContext context, TaskPtr task);
    static bool isTappable(const Task& task, const std::optional<QString>& currentUpn);
    static bool isBlocked(const Task& task, const std::optional<QString>& currentUpn);

    ZanthCheckbox* checkbox() const { return m_box; }

private:
    void rebuild();

    TasksUiContext m_c;
    TaskPtr m_task;
    QPointer<ZanthCheckbox> m_box;
};

} // namespace zanth::tasks
