/*
 * Ties the input stores of a filter form to a task filter. initialize() builds the stores and
 * copies the filter's values into them; watch() then connects their change signals, and each
 * reaction writes its one value into the filter that the given callback returns at that moment.
 * The order matters: watch() reads through the interval stores, so they must exist by then, and
 * the starting values are not written back because nothing is connected yet. dispose() cuts the
 * reactions before it closes the stores.
 */
#include "zanth_tasks/stores/task_filter_inputs.h"

#include "zanth_common/stores/contacts_state.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/ui/components/date_input_state_local.h"
#include "zanth_common/ui/components/interval_date_picker_state_local.h"
#include "zanth_common/ui/components/users_picker_state_local.h"
#include "zanth_tasks/stores/section_picker_state_local.h"

namespace zanth::tasks {

namespace {

// A filter holds one user where a picker holds a list, so only the first selected user counts. An
// empty selection gives null, which clears the field in the filter.
UserPtr firstUser(const QList<ZanthUser>& users) {
    return users.isEmpty() ? nullptr : std::make_shared<const ZanthUser>(users.first());
}

QList<ZanthUser> usersOf(const UserPtr& user) {
    return user ? QList<ZanthUser>{*user} : QList<ZanthUser>{};
}

// A missing range reads as a range with both ends open, so callers need no null check of their
// own.
std::optional<QDateTime> startOf(const RangePtr& range) {
    return range ? range->start() : std::nullopt;
}

std::optional<QDateTime> endOf(const RangePtr& range) {
    return range ? range->end() : std::nullopt;
}

} // namespace

TaskFilterInputs::TaskFilterInputs(ContactsState* contacts) : m_contacts(contacts) {}

// The reactions capture this object but are bound to the caller's context, which may live longer,
// so they have to be cut here.
TaskFilterInputs::~TaskFilterInputs() {
    unwatch();
}

std::optional<QDateTime> TaskFilterInputs::dayStart(const std::optional<QDateTime>& date) {
    if (!date)
        return std::nullopt;
    // The day is taken in local time before the clock is set to midnight. At UTC+3, 10 May 14:30
    // local becomes 10 May 00:00 local, stored as 9 May 21:00 UTC; cutting the time off in UTC
    // could pick the neighbouring day.
    return QDateTime(date->toLocalTime().date(), QTime(0, 0)).toUTC();
}

bool TaskFilterInputs::intervalsValid() const {
    // An interval that is not built yet counts as valid, so this may be asked before initialize()
    // has finished.
    return (!assignment || !assignment->error()) && (!completed || !completed->error());
}

// The stores are built one after another with waits between them, so some pointers are still null
// while this runs. Call watch() only once it has completed.
QCoro::Task<void> TaskFilterInputs::initialize(TaskFilterPtr from) {
    section = std::make_unique<SectionPickerStateLocal>();
    auto sectionStart = section->initialize(from ? from->project() : nullptr);
    co_await std::move(sectionStart);
    assignee = std::make_unique<UsersPickerStateLocal>(m_contacts, UsersPickerStateLocal::ConfirmAction{}, true);
    author = std::make_unique<UsersPickerStateLocal>(m_contacts, UsersPickerStateLocal::ConfirmAction{}, true);
    auto assigneeStart = assignee->initialize(usersOf(from ? from->assignee() : nullptr));
    co_await std::move(assigneeStart);
    auto authorStart = author->initialize(usersOf(from ? from->author() : nullptr));
    co_await std::move(authorStart);
    search = std::make_unique<ZanthTextFieldStateLocal>();
    auto searchStart = search->initialize(from ? from->searchText() : std::nullopt);
    co_await std::move(searchStart);
    assignment = std::make_unique<IntervalDatePickerStateLocal>();
    completed = std::make_unique<IntervalDatePickerStateLocal>();
    const RangePtr plan = from ? from->executionPlan() : nullptr;
    const RangePtr fact = from ? from->executionFact() : nullptr;
    auto assignmentStart = assignment->initialize(startOf(plan), endOf(plan));
    co_await std::move(assignmentStart);
    auto completedStart = completed->initialize(startOf(fact), endOf(fact));
    co_await std::move(completedStart);
}

void TaskFilterInputs::watch(QObject* context, std::function<TaskFilterPtr()> filter, RangeEnd end) {
    // Dropping the old connections first lets watch() be called again, for instance with another
    // filter callback, without one change being written twice.
    unwatch();
    m_reactions << QObject::connect(section.get(), &SectionPickerStateLocal::selectedProjectChanged, context,
                                    [this, filter] { filter()->setProject(section->selectedProject()); });
    m_reactions << QObject::connect(assignee.get(), &UsersPickerStateLocal::selectedUsersChanged, context,
                                    [this, filter] { filter()->setAssignee(firstUser(assignee->selectedUsers())); });
    m_reactions << QObject::connect(author.get(), &UsersPickerStateLocal::selectedUsersChanged, context,
                                    [this, filter] { filter()->setAuthor(firstUser(author->selectedUsers())); });
    m_reactions << QObject::connect(search.get(), &ZanthTextFieldStateLocal::textChanged, context, [this, filter] {
        const QString text = search->text();
        // A cleared field is stored as no text at all, so the filter does not carry an empty
        // search string.
        filter()->setSearchText(text.isEmpty() ? std::nullopt : std::optional<QString>(text));
    });
    // Shared by both intervals; getRange and setRange choose which range of the filter is read and
    // replaced. Each bound has its own reaction.
    const auto watchInterval = [this, context, filter, end](IntervalDatePickerStateLocal* interval, auto getRange,
                                                            auto setRange) {
        m_reactions << QObject::connect(interval->fromState(), &DateInputStateLocal::valueChanged, context,
                                        [interval, filter, getRange, setRange] {
                                            const TaskFilterPtr f = filter();
                                            // Ranges are replaced whole. The other end is taken
                                            // from the filter and not from its input, so editing
                                            // the first day leaves the stored last day exactly as
                                            // it was, time of day included.
                                            setRange(*f, std::make_shared<ZanthDateTimeRange>(
                                                             dayStart(interval->fromState()->value()), endOf(getRange(*f))));
                                        });
        m_reactions << QObject::connect(interval->toState(), &DateInputStateLocal::valueChanged, context,
                                        [interval, filter, getRange, setRange, end] {
                                            const TaskFilterPtr f = filter();
                                            // The mirror case: the stored start is kept, and the
                                            // caller's function turns the chosen last day into the
                                            // bound.
                                            setRange(*f, std::make_shared<ZanthDateTimeRange>(
                                                             startOf(getRange(*f)), end(interval->toState()->value())));
                                        });
    };
    watchInterval(
        assignment.get(), [](const TaskFilter& f) { return f.executionPlan(); },
        [](TaskFilter& f, RangePtr range) { f.setExecutionPlan(std::move(range)); });
    watchInterval(
        completed.get(), [](const TaskFilter& f) { return f.executionFact(); },
        [](TaskFilter& f, RangePtr range) { f.setExecutionFact(std::move(range)); });
}

void TaskFilterInputs::unwatch() {
    for (const QMetaObject::Connection& reaction : std::as_const(m_reactions))
        QObject::disconnect(reaction);
    // Without this the list would grow with dead connections on each new watch().
    m_reactions.clear();
}

QCoro::Task<void> TaskFilterInputs::dispose() {
    // Has to come before the stores close, so that a change signalled while they shut down cannot
    // write into the filter.
    unwatch();
    if (section) {
        auto d = section->dispose();
        co_await std::move(d);
    }
    for (UsersPickerStateLocal* picker : {assignee.get(), author.get()}) {
        // The stores are null when initialize() never ran or stopped early; disposing is then
        // still allowed.
        if (!picker)
            continue;
        auto d = picker->dispose();
        co_await std::move(d);
    }
    if (search) {
        auto d = search->dispose();
        co_await std::move(d);
    }
    for (IntervalDatePickerStateLocal* interval : {assignment.get(), completed.get()}) {
        if (!interval)
            continue;
        auto d = interval->dispose();
        co_await std::move(d);
    }
}

} // namespace zanth::tasks
