/*
 * Makes two switches exclude each other by turning the other off when one goes on, and derives
 * from both whether a choice is made.
 */
#include "dazez_calendar_alert_dialog_state_local.h"

namespace zanth::calendar {

DazezCalendarAlertDialogStateLocal::DazezCalendarAlertDialogStateLocal(QObject* parent) : QObject(parent) {
    m_isChoiceMade.setBinding([this] { return m_series.bindableValue().value() || m_occurrence.bindableValue().value(); });
    initialize();
}

void DazezCalendarAlertDialogStateLocal::initialize() {
    m_series.setValue(false);
    m_occurrence.setValue(false);
}

void DazezCalendarAlertDialogStateLocal::triggerSeriesOfEvents(std::optional<bool> value) {
    if (!value)
        return;
    m_series.setValue(*value);
    // Cleared only after the other is on, so isChoiceMade does not drop to false in between.
    if (*value && m_occurrence.value())
        m_occurrence.setValue(false);
}

void DazezCalendarAlertDialogStateLocal::triggerCurrentEvent(std::optional<bool> value) {
    if (!value)
        return;
    m_occurrence.setValue(*value);
    if (*value && m_series.value())
        m_series.setValue(false);
}

} // namespace zanth::calendar
