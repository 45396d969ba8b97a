#pragma once

#include "zanth_tasks/models/task_filter.h"
#include "zanth_tasks/models/task_list_item.h"
#include "zanth_tasks/ui/tasks_ui_context.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace zanth {
class ZanthAppBar;
class ZanthEmptyResult;
} // namespace zanth

namespace zanth::tasks {

// The result page's store: it drives the filtered-list store, and leaving the page renews the
// tasks page's counts in the background.
class TasksFilterResultStateLocal : public QObject {
    Q_OBJECT
public:
    explicit TasksFilterResultStateLocal(TasksUiContext context, QObject* parent = nullptr);
    QCoro::Task<void> initialize(std::optional<QString> name, std::optional<QString> id, TaskFilterPtr filter);
    void dispose();

private:
    TasksUiContext m_c;
};

// The tasks a filter finds, under a heading per creation day.
class TasksFilterResult : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSkeletonRows = 5;
    // Rows built with the first paint, and per later turn.
    static constexpr int kFirstRows = 16;
    static constexpr int kLaterRows = 24;

    TasksFilterResult(TasksUiContext context, std::optional<QString> name, std::optional<QString> id,
                      TaskFilterPtr filter, QWidget* parent = nullptr);
    ~TasksFilterResult() override;

    QString title() const;
    ZanthAppBar* appBar() const { return m_bar; }
    bool showsSkeleton() const;
    // The day headings and task rows built so far, in order; empty while loading or when nothing
    // is found. A long list is complete a few turns after it shows.
    QList<QWidget*> rows() const { return m_rows; }
    bool isComplete() const { return m_built >= m_pending.size(); }
    ZanthEmptyResult* emptyResult() const { return m_empty; }
    QScrollArea* scrollArea() const { return m_scroll; }
    bool isErrorDialogShowing() const { return m_dialogShowing; }

private:
    void showState();
    void rebuildList();
    void buildRows(int count);
    void maybeShowError();

    TasksUiContext m_c;
    std::optional<QString> m_name;
    std::optional<QString> m_id;
    TasksFilterResultStateLocal* m_store = nullptr;
    ZanthAppBar* m_bar = nullptr;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_skeletons = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_listLayout = nullptr;
    ZanthEmptyResult* m_empty = nullptr;
    QList<QWidget*> m_rows;
    QList<model::TaskListItem> m_pending;
    qsizetype m_built = 0;
    quint64 m_generation = 0;
    bool m_dialogShowing = false;
    bool m_started = false;
};

} // namespace zanth::tasks
