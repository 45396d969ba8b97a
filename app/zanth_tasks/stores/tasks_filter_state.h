#pragma once

#include "zanth_common/stores/base/lifecycle.h"
#include "zanth_tasks/models/task_filter.h"
#include "zanth_tasks/stores/task_filter_inputs.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QProperty>

#include <functional>
#include <memory>
#include <optional>

namespace zanth {
class ContactsState;
class IntervalDatePickerStateLocal;
class UsersPickerStateLocal;
class ZanthTextFieldStateLocal;
} // namespace zanth

namespace zanth::tasks {

class SectionPickerStateLocal;

// The filter page's ad-hoc filter and the inputs that compose it. It outlives the page: the user
// finds the last values again until a reset or the logout.
class TasksFilterState : public QObject, public Disposable {
    Q_OBJECT
public:
    // The contacts store is looked up when the pickers are made; none: they clear no search.
    explicit TasksFilterState(std::function<ContactsState*()> contacts = {}, QObject* parent = nullptr);
    ~TasksFilterState() override;

    TaskFilterPtr taskFilter() const { return m_taskFilter; }
    QBindable<TaskFilterPtr> bindableTaskFilter() { return &m_taskFilter; }
    bool isInitialized() const { return m_initialized; }
    QBindable<bool> bindableIsInitialized() { return &m_initialized; }

    // Null before initialize().
    SectionPickerStateLocal* sectionPickerState() const { return m_inputs ? m_inputs->section.get() : nullptr; }
    UsersPickerStateLocal* assigneePickerState() const { return m_inputs ? m_inputs->assignee.get() : nullptr; }
    UsersPickerStateLocal* authorPickerState() const { return m_inputs ? m_inputs->author.get() : nullptr; }
    ZanthTextFieldStateLocal* searchState() const { return m_inputs ? m_inputs->search.get() : nullptr; }
    IntervalDatePickerStateLocal* intervalAssignmentState() const { return m_inputs ? m_inputs->assignment.get() : nullptr; }
    IntervalDatePickerStateLocal* intervalCompletedState() const { return m_inputs ? m_inputs->completed.get() : nullptr; }

    // True while neither interval reports an error: the name is the one the page's button reads.
    bool hasIntervalsError() const;
    bool isValid() const { return hasIntervalsError(); }

    QCoro::Task<void> initialize();
    void resetFilter();
    QCoro::Task<void> dispose() override;

    // A first date's start of the range: that day at 00:00 local time, in UTC.
    static std::optional<QDateTime> rangeStart(const std::optional<QDateTime>& date);
    // A last date's end of the range: 00:00 of the next calendar day, local time, in UTC.
    static std::optional<QDateTime> rangeEnd(const std::optional<QDateTime>& date);

Q_SIGNALS:
    void taskFilterChanged();
    void isInitializedChanged();

private:
    std::function<ContactsState*()> m_contacts;
    std::unique_ptr<TaskFilterInputs> m_inputs;
    Q_OBJECT_BINDABLE_PROPERTY(TasksFilterState, TaskFilterPtr, m_taskFilter, &TasksFilterState::taskFilterChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(TasksFilterState, bool, m_initialized, false,
                                         &TasksFilterState::isInitializedChanged)
};

} // namespace zanth::tasks
