#pragma once

#include "zanth_tasks/ui/tasks_ui_context.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace zanth {
class ZanthListTile;
} // namespace zanth

namespace zanth::tasks {

// The panel's store: it starts the smart filters' first load when nobody has.
class TasksSmartFiltersStateLocal : public QObject {
    Q_OBJECT
public:
    explicit TasksSmartFiltersStateLocal(TasksUiContext context, QObject* parent = nullptr);
    QCoro::Task<void> initialize();

private:
    TasksUiContext m_c;
};

// The settings of the task filters: which standard filters the tasks page shows, and the user's
// smart filters with the way to a new one.
class TasksSmartFilters : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxSmartFilters = 10;

    explicit TasksSmartFilters(TasksUiContext context, QWidget* parent = nullptr);

    // The four switches' rows, then the smart filters' rows, in order.
    const QList<ZanthListTile*>& switchRows() const { return m_switchRows; }
    const QList<ZanthListTile*>& filterRows() const { return m_filterRows; }
    // Null with kMaxSmartFilters or more.
    QWidget* createButton() const { return m_create; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void scheduleRebuild();
    void rebuild();

    TasksUiContext m_c;
    TasksSmartFiltersStateLocal* m_store = nullptr;
    QVBoxLayout* m_column = nullptr;
    QList<ZanthListTile*> m_switchRows;
    QList<ZanthListTile*> m_filterRows;
    QWidget* m_create = nullptr;
    QObject* m_watch = nullptr;
    bool m_pending = false;
};

} // namespace zanth::tasks
