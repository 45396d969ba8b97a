#include "zanth_tasks/stores/tasks_filter_state.h"

#include "zanth_common/stores/contacts_state.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/ui/components/date_input_state_local.h"
#include "zanth_common/ui/components/interval_date_picker_state_local.h"
#include "zanth_common/ui/components/users_picker_state_local.h"
#include "zanth_tasks/stores/section_picker_state_local.h"

namespace zanth::tasks {

namespace {

UserPtr firstUser(const QList<ZanthUser>& users) {
    return users.isEmpty() ? nullptr : std::make_shared<const ZanthUser>(users.first());
}

std::optional<QDateTime> startOf(const RangePtr& range) {
    return range ? range->start() : std::nullopt;
}

std::optional<QDateTime> endOf(const RangePtr& range) {
    return range ? range->end() : std::nullopt;
}

} // namespace

TasksFilterState::TasksFilterState(std::function<ContactsState*()> contacts, QObject* parent)
    : QObject(parent), m_contacts(std::move(contacts)) {
    m_taskFilter = std::make_shared<TaskFilter>();
}

TasksFilterState::~TasksFilterState() {
    unwatch();
}

std::optional<QDateTime> TasksFilterState::rangeStart(const std::optional<QDateTime>& date) {
    if (!date)
        return std::nullopt;
    return QDateTime(date->toLocalTime().date(), QTime(0, 0)).toUTC();
}

std::optional<QDateTime> TasksFilterState::rangeEnd(const std::optional<QDateTime>& date) {
    if (!date)
        return std::nullopt;
    // A calendar day on rather than 86400 s: on the day the clocks change, 24 hours from midnight
    // is not the next midnight.
    return QDateTime(date->toLocalTime().date().addDays(1), QTime(0, 0)).toUTC();
}

bool TasksFilterState::hasIntervalsError() const {
    const bool completedOk = !m_completed || !m_completed->error();
    const bool assignmentOk = !m_assignment || !m_assignment->error();
    return completedOk && assignmentOk;
}

QCoro::Task<void> TasksFilterState::initialize() {
    unwatch();
    m_taskFilter = std::make_shared<TaskFilter>();
    ContactsState* contacts = m_contacts ? m_contacts() : nullptr;
    m_section = std::make_unique<SectionPickerStateLocal>();
    auto section = m_section->initialize();
    co_await std::move(section);
    m_assignee = std::make_unique<UsersPickerStateLocal>(contacts, UsersPickerStateLocal::ConfirmAction{}, true);
    m_author = std::make_unique<UsersPickerStateLocal>(contacts, UsersPickerStateLocal::ConfirmAction{}, true);
    auto assignee = m_assignee->initialize();
    co_await std::move(assignee);
    auto author = m_author->initialize();
    co_await std::move(author);
    m_search = std::make_unique<ZanthTextFieldStateLocal>();
    auto search = m_search->initialize();
    co_await std::move(search);
    m_assignment = std::make_unique<IntervalDatePickerStateLocal>();
    m_completed = std::make_unique<IntervalDatePickerStateLocal>();
    auto assignment = m_assignment->initialize();
    co_await std::move(assignment);
    auto completed = m_completed->initialize();
    co_await std::move(completed);
    watch();
    m_initialized = true;
}

void TasksFilterState::watch() {
    const auto filter = [this] { return m_taskFilter.value(); };
    m_reactions << connect(m_section.get(), &SectionPickerStateLocal::selectedProjectChanged, this,
                           [this, filter] { filter()->setProject(m_section->selectedProject()); });
    m_reactions << connect(m_assignee.get(), &UsersPickerStateLocal::selectedUsersChanged, this,
                           [this, filter] { filter()->setAssignee(firstUser(m_assignee->selectedUsers())); });
    m_reactions << connect(m_author.get(), &UsersPickerStateLocal::selectedUsersChanged, this,
                           [this, filter] { filter()->setAuthor(firstUser(m_author->selectedUsers())); });
    m_reactions << connect(m_search.get(), &ZanthTextFieldStateLocal::textChanged, this, [this, filter] {
        const QString text = m_search->text();
        filter()->setSearchText(text.isEmpty() ? std::nullopt : std::optional<QString>(text));
    });
    const auto watchInterval = [this, filter](IntervalDatePickerStateLocal* interval, auto getRange, auto setRange) {
        m_reactions << connect(interval->fromState(), &DateInputStateLocal::valueChanged, this,
                               [interval, filter, getRange, setRange] {
                                   const TaskFilterPtr f = filter();
                                   setRange(*f, std::make_shared<ZanthDateTimeRange>(
                                                    rangeStart(interval->fromState()->value()), endOf(getRange(*f))));
                               });
        m_reactions << connect(interval->toState(), &DateInputStateLocal::valueChanged, this,
                               [interval, filter, getRange, setRange] {
                                   const TaskFilterPtr f = filter();
                                   setRange(*f, std::make_shared<ZanthDateTimeRange>(
                                                    startOf(getRange(*f)), rangeEnd(interval->toState()->value())));
                               });
    };
    watchInterval(
        m_assignment.get(), [](const TaskFilter& f) { return f.executionPlan(); },
        [](TaskFilter& f, RangePtr range) { f.setExecutionPlan(std::move(range)); });
    watchInterval(
        m_completed.get(), [](const TaskFilter& f) { return f.executionFact(); },
        [](TaskFilter& f, RangePtr range) { f.setExecutionFact(std::move(range)); });
}

void TasksFilterState::unwatch() {
    for (const QMetaObject::Connection& reaction : std::as_const(m_reactions))
        disconnect(reaction);
    m_reactions.clear();
}

void TasksFilterState::resetFilter() {
    m_taskFilter = std::make_shared<TaskFilter>();
    if (!m_initialized)
        return;
    m_section->reset();
    m_assignee->reset();
    m_author->reset();
    m_assignment->reset();
    m_completed->reset();
    m_search->reset();
    // The resets wrote empty ranges into the new filter; a default filter has none.
    m_taskFilter.value()->setExecutionPlan(nullptr);
    m_taskFilter.value()->setExecutionFact(nullptr);
}

QCoro::Task<void> TasksFilterState::dispose() {
    unwatch();
    if (m_section) {
        auto d = m_section->dispose();
        co_await std::move(d);
    }
    for (UsersPickerStateLocal* picker : {m_assignee.get(), m_author.get()}) {
        if (!picker)
            continue;
        auto d = picker->dispose();
        co_await std::move(d);
    }
    if (m_search) {
        auto d = m_search->dispose();
        co_await std::move(d);
    }
    for (IntervalDatePickerStateLocal* interval : {m_assignment.get(), m_completed.get()}) {
        if (!interval)
            continue;
        auto d = interval->dispose();
        co_await std::move(d);
    }
    m_initialized = false;
}

} // namespace zanth::tasks
