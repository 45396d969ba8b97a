#pragma once

#include "zanth_tasks/ui/tasks_ui_context.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace zanth {
class PullToRefresh;
class ZanthFloatingActionButton;
class ZanthMenuListTile;
} // namespace zanth

namespace zanth::tasks {

class TasksPageStateLocal;

// The task tracker's entry: the header picture over the menu of the standard filters the user
// shows and the smart filters, each with its count.
class TasksPage : public QWidget {
    Q_OBJECT
public:
    explicit TasksPage(TasksUiContext context, QWidget* parent = nullptr);
    ~TasksPage() override;

    TasksPageStateLocal& store() const { return *m_store; }
    // The menu's rows as drawn: tiles and placeholders in order.
    QList<QWidget*> menuRows() const { return m_rows; }
    QList<ZanthMenuListTile*> menuTiles() const;
    PullToRefresh* pullToRefresh() const { return m_pull; }
    QScrollArea* scrollArea() const { return m_scroll; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildMenu();
    void scheduleRebuild();
    void watchCounts();

    TasksUiContext m_c;
    TasksPageStateLocal* m_store = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_menu = nullptr;
    QList<QWidget*> m_rows;
    PullToRefresh* m_pull = nullptr;
    ZanthFloatingActionButton* m_fab = nullptr;
    QPointer<QObject> m_countWatch;
    bool m_rebuildPending = false;
    bool m_arming = false;
};

} // namespace zanth::tasks
