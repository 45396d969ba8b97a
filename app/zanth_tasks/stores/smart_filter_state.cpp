/*
 * Runs the smart filter form on a working copy of the filter and derives whether it may be saved.
 * initialize prepares the copy and the input stores, then connects them so that edits flow into
 * the copy and refresh the validity. dispose cuts those connections before it shuts the inputs
 * down.
 */
#include "zanth_tasks/stores/smart_filter_state.h"

#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/ui/components/interval_date_picker_state_local.h"
#include "zanth_common/stores/base/binding_storage.h"

namespace zanth::tasks {

SmartFilterState::SmartFilterState(ContactsState* contacts, QObject* parent)
    : QObject(parent), m_contacts(contacts) {
    reserveBindingStorage(this, m_editMode, m_smartFilter, m_initialized, m_valid);
    m_smartFilter = std::make_shared<TaskFilter>();
    // Combines two flags that updateValidity writes by hand; a change to either re-evaluates it.
    m_valid.setBinding([this] { return m_titleValid.value() && m_intervalsValid.value(); });
}

SmartFilterState::~SmartFilterState() {
    for (const QMetaObject::Connection& reaction : std::as_const(m_reactions))
        disconnect(reaction);
}

// The day is taken in local time. Three hours ahead of UTC, 21:30 UTC on 10 May is 00:30 on 11
// May, so the result is 23:59 on 11 May, or 20:59 UTC.
std::optional<QDateTime> SmartFilterState::dayEnd(const std::optional<QDateTime>& date) {
    if (!date)
        return std::nullopt;
    return QDateTime(date->toLocalTime().date(), QTime(23, 59)).toUTC();
}

void SmartFilterState::updateValidity() {
    const std::optional<QString> title = m_smartFilter.value()->title();
    m_titleValid = title.has_value() && !title->isEmpty();
    // Without inputs there is no interval to be wrong, which counts as valid.
    m_intervalsValid = !m_inputs || m_inputs->intervalsValid();
}

QCoro::Task<void> SmartFilterState::initialize(TaskFilterPtr initSmartFilter) {
    // A copy: the stored list keeps its filter until the save.
    m_smartFilter = initSmartFilter ? initSmartFilter->copyWith() : std::make_shared<TaskFilter>();
    m_editMode = initSmartFilter != nullptr;
    const TaskFilterPtr from = initSmartFilter ? m_smartFilter.value() : nullptr;
    m_title = std::make_unique<ZanthTextFieldStateLocal>();
    auto title = m_title->initialize(from ? from->title() : std::nullopt);
    co_await std::move(title);
    // Kept in a local until its start-up has finished, so inputs() does not expose a half-started
    // object.
    auto inputs = std::make_unique<TaskFilterInputs>(m_contacts);
    auto starting = inputs->initialize(from);
    co_await std::move(starting);
    m_inputs = std::move(inputs);
    // Passes a getter, not the pointer, so the current filter is looked up at the time of use.
    m_inputs->watch(this, [this] { return m_smartFilter.value(); }, &SmartFilterState::dayEnd);
    m_reactions << connect(m_title.get(), &ZanthTextFieldStateLocal::textChanged, this, [this] {
        m_smartFilter.value()->setTitle(m_title->text());
        updateValidity();
    });
    for (IntervalDatePickerStateLocal* interval : {m_inputs->assignment.get(), m_inputs->completed.get()})
        m_reactions << connect(interval, &IntervalDatePickerStateLocal::errorChanged, this, [this] { updateValidity(); });
    // Needed once by hand: the title was filled before its signal was connected.
    updateValidity();
    m_initialized = true;
}

QCoro::Task<void> SmartFilterState::dispose() {
    // Disconnected first, so that clearing the fields below cannot write into the filter.
    for (const QMetaObject::Connection& reaction : std::as_const(m_reactions))
        disconnect(reaction);
    m_reactions.clear();
    m_initialized = false;
    if (m_inputs) {
        auto inputs = m_inputs->dispose();
        co_await std::move(inputs);
    }
    if (m_title) {
        auto title = m_title->dispose();
        co_await std::move(title);
    }
}

} // namespace zanth::tasks
