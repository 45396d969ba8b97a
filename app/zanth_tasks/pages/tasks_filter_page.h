/*
 * Declares the widget that gathers the parts of a task filter and the small store that goes with
 * it. Each holds its own TasksUiContext, and the widget hands out its controls through inline
 * getters. The control pointers start as null, so a getter gives null until its control has been
 * made.
 */
#pragma once

#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_tasks/ui/tasks_ui_context.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace zanth {
class FlatTextButton;
class ZanthActionButton;
class ZanthSwitcher;
} // namespace zanth

namespace zanth::tasks {

class TaskCoworkersSection;
class TaskIntervalAssignment;
class TaskIntervalCompleted;
class TasksFilterContent;

// The filter page's store: it starts the stores the page needs once.
class TasksFilterPageStateLocal : public QObject {
    Q_OBJECT
public:
    explicit TasksFilterPageStateLocal(TasksUiContext context, QObject* parent = nullptr);
    // A QCoro task starts running at the call and hands control back at its first suspension, so a
    // caller may await the end or carry on without it.
    QCoro::Task<void> initialize();

private:
    TasksUiContext m_c;
};

// The pop-up that composes an ad-hoc filter: open and important only, people, dates and text.
class TasksFilterPage : public QWidget {
    Q_OBJECT
public:
    explicit TasksFilterPage(TasksUiContext context, QWidget* parent = nullptr);

    ZanthSwitcher* openSwitch() const { return m_open; }
    ZanthSwitcher* importantSwitch() const { return m_important; }
    TaskCoworkersSection* coworkers() const { return m_coworkers; }
    TaskIntervalAssignment* assignment() const { return m_assignment; }
    TaskIntervalCompleted* completed() const { return m_completed; }
    TasksFilterContent* content() const { return m_content; }
    FlatTextButton* resetButton() const { return m_reset; }
    ZanthActionButton* applyButton() const { return m_apply; }
    void apply();
    void close();

private:
    void buildSections();
    void showFilter();
    void rebuildApply();

    TasksUiContext m_c;
    TasksFilterPageStateLocal* m_store = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_footer = nullptr;
    FlatTextButton* m_reset = nullptr;
    // A QPointer turns null once the button is deleted, so applyButton() can return null and its
    // result should not be kept. Its cast from QObject needs the full type, hence the include of
    // the button's header.
    QPointer<ZanthActionButton> m_apply;
    ZanthSwitcher* m_open = nullptr;
    ZanthSwitcher* m_important = nullptr;
    TaskCoworkersSection* m_coworkers = nullptr;
    TaskIntervalAssignment* m_assignment = nullptr;
    TaskIntervalCompleted* m_completed = nullptr;
    TasksFilterContent* m_content = nullptr;
};

} // namespace zanth::tasks
