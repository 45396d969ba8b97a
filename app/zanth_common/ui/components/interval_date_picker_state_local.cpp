/*
 * Holds an interval as two date stores and derives an error text and a validity flag from them.
 * initialize() creates the stores and hooks a handler to each; the handlers set or clear the error
 * when a value changes. The flag is a property binding over both values, so it follows them
 * without a handler.
 */
#include "interval_date_picker_state_local.h"
#include "zanth_common/stores/base/binding_storage.h"

namespace zanth {

IntervalDatePickerStateLocal::IntervalDatePickerStateLocal(QObject* parent) : QObject(parent) {
    reserveBindingStorage(this, m_error, m_isValid);
}

QCoro::Task<void> IntervalDatePickerStateLocal::initialize(OptionalDateTime startDate,
                                                           OptionalDateTime endDate,
                                                           std::function<void()> onSelected) {
    m_lifetime.restart();
    if (m_from)
        m_from->deleteLater();
    if (m_to)
        m_to->deleteLater();
    m_from = new DateInputStateLocal(this);
    auto fromInit = m_from->initialize(startDate, onSelected);
    co_await std::move(fromInit);
    m_to = new DateInputStateLocal(this);
    auto toInit = m_to->initialize(endDate, onSelected);
    co_await std::move(toInit);
    // Hooked up only after both stores exist and have their first values, since each handler reads
    // m_from and m_to alike.
    m_lifetime.own(m_from->bindableValue().addNotifier([this] { onFromChanged(); }));
    m_lifetime.own(m_to->bindableValue().addNotifier([this] { onToChanged(); }));
    // Reading the bindables inside the binding makes both values its dependencies. A missing date
    // gives false.
    m_isValid.setBinding([from = m_from.data(), to = m_to.data()] {
        const OptionalDateTime start = from->bindableValue().value();
        const OptionalDateTime end = to->bindableValue().value();
        return start && end && *start < *end;
    });
}

QCoro::Task<void> IntervalDatePickerStateLocal::dispose() {
    m_lifetime.end();
    co_return;
}

void IntervalDatePickerStateLocal::reset() {
    if (m_from)
        m_from->reset();
    if (m_to)
        m_to->reset();
    // Cleared last, so nothing the handlers set while the stores were resetting remains.
    m_error = std::nullopt;
}

void IntervalDatePickerStateLocal::onFromChanged() {
    const OptionalDateTime start = m_from->value();
    const OptionalDateTime end = m_to->value();
    if (!start) {
        m_error = std::nullopt;
        return;
    }
    // One date alone cannot be compared, so the error stays as it was.
    if (!end)
        return;
    // The bound is startDayValue() here and endDayValue() in onToChanged(), while m_isValid
    // compares the plain values, so an invalid range need not show an error.
    if (*end < *m_from->startDayValue())
        m_error = kError;
    else
        m_error = std::nullopt;
}

void IntervalDatePickerStateLocal::onToChanged() {
    const OptionalDateTime start = m_from->value();
    const OptionalDateTime end = m_to->value();
    if (!end) {
        m_error = std::nullopt;
        return;
    }
    if (!start)
        return;
    if (*m_to->endDayValue() < *start)
        m_error = kError;
    else
        m_error = std::nullopt;
}

} // namespace zanth
