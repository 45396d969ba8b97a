#pragma once

#include "zanth_tasks/models/task.h"
#include "zanth_tasks/ui/tasks_ui_context.h"

#include <QCoroTask>
#include <QWidget>

namespace zanth::tasks {

class TaskQuickActions;

// The task's summary card of the info dialog: its project's colour and title, deadline, and the
// links to its author's and assignee's cards.
class TaskInfoDialog : public QWidget {
    Q_OBJECT
public:
    TaskInfoDialog(TasksUiContext context, TaskPtr task, QWidget* parent = nullptr);

    // Shows the summary and the quick actions in a scrolling dialog; completes when it closes.
    static QCoro::Task<void> show(TasksUiContext context, TaskPtr task);

private:
    void rebuild();

    TasksUiContext m_c;
    TaskPtr m_task;
};

// "Автор:" or "Исполнитель:" and the person's short name, underlined, opening the person's card.
QWidget* taskPersonLink(const TasksUiContext& context, const QString& label, const UserPtr& user,
                        const QString& key, QWidget* parent);

} // namespace zanth::tasks
