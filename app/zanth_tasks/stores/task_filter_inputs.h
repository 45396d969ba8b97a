#pragma once

#include "zanth_tasks/models/task_filter.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>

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

// The stores of a filter form's inputs (project, assignee, author, text, planned and completion
// dates) and the reactions that write each change into the filter. None fires at start: an
// untouched input leaves the filter as it came.
class TaskFilterInputs {
public:
    // A last day's bound of a range, in UTC.
    using RangeEnd = std::function<std::optional<QDateTime>(const std::optional<QDateTime>&)>;

    explicit TaskFilterInputs(ContactsState* contacts);
    ~TaskFilterInputs();

    // Starts every store empty, or with the values of the filter.
    QCoro::Task<void> initialize(TaskFilterPtr from = nullptr);
    void watch(QObject* context, std::function<TaskFilterPtr()> filter, RangeEnd end);
    void unwatch();
    QCoro::Task<void> dispose();

    // Neither interval reports an error.
    bool intervalsValid() const;
    // A first day's bound: that day at 00:00 local time, in UTC.
    static std::optional<QDateTime> dayStart(const std::optional<QDateTime>& date);

    std::unique_ptr<SectionPickerStateLocal> section;
    std::unique_ptr<UsersPickerStateLocal> assignee;
    std::unique_ptr<UsersPickerStateLocal> author;
    std::unique_ptr<ZanthTextFieldStateLocal> search;
    std::unique_ptr<IntervalDatePickerStateLocal> assignment;
    std::unique_ptr<IntervalDatePickerStateLocal> completed;

private:
    ContactsState* m_contacts;
    QList<QMetaObject::Connection> m_reactions;
};

} // namespace zanth::tasks
