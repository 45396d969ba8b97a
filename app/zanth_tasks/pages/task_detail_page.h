#pragma once

#include "zanth_tasks/ui/task_quick_actions.h"
#include "zanth_tasks/ui/tasks_ui_context.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <cstdint>

class QScrollArea;
class QStackedLayout;

namespace zanth {
class TextView;
class ZanthEmptyResult;
} // namespace zanth

namespace zanth::tasks {

class TaskQuickActions;

// The detail page's store: it asks the tasks store for the page's task.
class TaskDetailPageStateLocal : public QObject {
    Q_OBJECT
public:
    TaskDetailPageStateLocal(TasksUiContext context, std::int64_t id, QObject* parent = nullptr);
    std::int64_t id() const { return m_id; }
    QCoro::Task<void> initialize();

private:
    TasksUiContext m_c;
    std::int64_t m_id;
};

// One task in full: its status, title, description and reports, priority, deadline and people,
// and its quick actions.
class TaskDetailPage : public QWidget {
    Q_OBJECT
public:
    TaskDetailPage(TasksUiContext context, std::int64_t id, QWidget* parent = nullptr);

    std::int64_t id() const { return m_id; }
    bool showsSpinner() const;
    ZanthEmptyResult* emptyResult() const { return m_empty; }
    // Null while no task is shown.
    QWidget* content() const { return m_content; }
    TaskQuickActions* quickActions() const { return m_actions; }

private:
    void showState();
    void rebuildContent();

    TasksUiContext m_c;
    std::int64_t m_id;
    TaskDetailPageStateLocal* m_store = nullptr;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_spinner = nullptr;
    ZanthEmptyResult* m_empty = nullptr;
    QScrollArea* m_scroll = nullptr;
    QPointer<QWidget> m_content;
    QPointer<TaskQuickActions> m_actions;
    QPointer<QObject> m_taskWatch;
};

} // namespace zanth::tasks
