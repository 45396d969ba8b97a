#pragma once

#include "zanth_common/utils/async/lifetime.h"
#include "zanth_tasks/models/task_filter_list_item.h"
#include "zanth_tasks/ui/tasks_ui_context.h"

#include <QCoroTask>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QProperty>

namespace zanth::tasks {

// The tasks page's store: the menu's rows from the standard and smart filter stores, and a
// background refresh each time the user comes back to the page.
class TasksPageStateLocal : public QObject {
    Q_OBJECT
public:
    explicit TasksPageStateLocal(TasksUiContext context, QObject* parent = nullptr);
    ~TasksPageStateLocal() override;

    bool isInitialized() const { return m_isInitialized; }
    QBindable<bool> bindableIsInitialized() { return &m_isInitialized; }
    bool isEmpty() const;
    QList<TaskFilterListItem> listItems() const;
    int backgroundRefreshes() const { return m_backgroundRefreshes; }

    QCoro::Task<void> initialize();
    QCoro::Task<void> refresh(bool background = false);
    void dispose();

Q_SIGNALS:
    void isInitializedChanged();

private:
    void routerChanged();

    TasksUiContext m_c;
    QMetaObject::Connection m_routerListener;
    int m_backgroundRefreshes = 0;
    Lifetime m_lifetime;
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(TasksPageStateLocal, bool, m_isInitialized, false,
                                         &TasksPageStateLocal::isInitializedChanged)
};

} // namespace zanth::tasks
