/*
 * Holds a date field's value and keeps its text in step: initialize, saveDate and reset each write
 * both. The day's bounds are bindings on the value, so they follow it without further calls.
 */
#include "date_input_state_local.h"

#include "zanth_common/utils/icu_date_format.h"
#include "zanth_common/stores/base/binding_storage.h"

namespace zanth {

namespace {

// Keeps the local day and replaces the time: 5 March 14:20 gives 00:00 and 23:55 of 5 March. No
// date gives no bound.
OptionalDateTime atTime(const OptionalDateTime& value, int hour, int minute) {
    if (!value)
        return std::nullopt;
    const QDateTime local = value->toLocalTime();
    return QDateTime(local.date(), QTime(hour, minute));
}

} // namespace

DateInputStateLocal::DateInputStateLocal(QObject* parent) : QObject(parent), m_focusNode(this) {
    reserveBindingStorage(this, m_value, m_prevValue, m_startDayValue, m_endDayValue);
    m_controller.setParent(this);
    m_overlay.setParent(this);
    m_startDayValue.setBinding([this] { return atTime(m_value.value(), 0, 0); });
    m_endDayValue.setBinding([this] { return atTime(m_value.value(), 23, 55); });
}

QString DateInputStateLocal::format(const OptionalDateTime& date) {
    return date ? icu_format::formatPattern(date->toLocalTime(), QStringLiteral("d.MM.y")) : QString();
}

// Sets the starting value without running onSelected.
QCoro::Task<void> DateInputStateLocal::initialize(OptionalDateTime value, std::function<void()> onSelected) {
    m_onSelected = std::move(onSelected);
    m_value = value;
    m_controller.setText(format(value));
    co_return;
}

QCoro::Task<void> DateInputStateLocal::dispose() {
    co_return;
}

// Leaves the value, its text and the bounds untouched.
void DateInputStateLocal::changeTime(const OptionalDateTime& date) {
    m_prevValue = date;
}

void DateInputStateLocal::saveDate(const OptionalDateTime& date) {
    m_value = date;
    m_controller.setText(format(date));
    m_focusNode.unfocus();
    if (m_onSelected) {
        // The value is already stored, so the callback reads the new date. The copy survives a
        // callback that calls initialize and replaces the member.
        const auto onSelected = m_onSelected;
        onSelected();
    }
}

void DateInputStateLocal::reset() {
    m_value = std::nullopt;
    m_controller.setText(QString());
}

} // namespace zanth
