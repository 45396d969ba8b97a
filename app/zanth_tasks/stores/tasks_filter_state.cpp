#include "zanth_tasks/stores/tasks_filter_state.h"

#include "zanth_common/stores/contacts_state.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/ui/components/date_input_state_local.h"
#include "zanth_common/ui/components/interval_date_picker_state_local.h"
#include "zanth_common/ui/components/users_picker_state_local.h"
#include "zanth_tasks/stores/section_picker_state_local.h"
#include "zanth_common/stores/base/binding_storage.h"

namespace zanth::tasks {

TasksFilterState::TasksFilterState(std::function<ContactsState*()> contacts, QObject* parent)
    : QObject(parent), m_contacts(std::move(contacts)) {
    reserveBindingStorage(this, m_taskFilter, m_initialized);
    m_taskFilter = std::make_shared<TaskFilter>();
}

TasksFilterState::~TasksFilterState() = default;

std::optional<QDateTime> TasksFilterState::rangeStart(const std::optional<QDateTime>& date) {
    return TaskFilterInputs::dayStart(date);
}

std::optional<QDateTime> TasksFilterState::rangeEnd(const std::optional<QDateTime>& date) {
    if (!date)
        return std::nullopt;
    // A calendar day on rather than 86400 s: on the day the clocks change, 24 hours from midnight
    // is not the next midnight.
    return QDateTime(date->toLocalTime().date().addDays(1), QTime(0, 0)).toUTC();
}

bool TasksFilterState::hasIntervalsError() const {
    return !m_inputs || m_inputs->intervalsValid();
}

QCoro::Task<void> TasksFilterState::initialize() {
    if (m_inputs)
        m_inputs->unwatch();
    m_taskFilter = std::make_shared<TaskFilter>();
    auto inputs = std::make_unique<TaskFilterInputs>(m_contacts ? m_contacts() : nullptr);
    auto starting = inputs->initialize();
    co_await std::move(starting);
    m_inputs = std::move(inputs);
    m_inputs->watch(this, [this] { return m_taskFilter.value(); }, &TasksFilterState::rangeEnd);
    m_initialized = true;
}

void TasksFilterState::resetFilter() {
    m_taskFilter = std::make_shared<TaskFilter>();
    if (!m_initialized)
        return;
    m_inputs->section->reset();
    m_inputs->assignee->reset();
    m_inputs->author->reset();
    m_inputs->assignment->reset();
    m_inputs->completed->reset();
    m_inputs->search->reset();
    // The resets wrote empty ranges into the new filter; a default filter has none.
    m_taskFilter.value()->setExecutionPlan(nullptr);
    m_taskFilter.value()->setExecutionFact(nullptr);
}

QCoro::Task<void> TasksFilterState::dispose() {
    if (m_inputs) {
        auto disposing = m_inputs->dispose();
        co_await std::move(disposing);
    }
    m_initialized = false;
}

} // namespace zanth::tasks
