#pragma once

#include "zanth_common/stores/zanth_switch_state_local.h"

#include <QObject>
#include <QProperty>

#include <optional>

namespace zanth::calendar {

// The choice of the series decline's dialog: this occurrence or the whole series, never both,
// possibly neither (as it starts). Lives as long as its dialog.
class DazezCalendarAlertDialogStateLocal : public QObject {
    Q_OBJECT
public:
    explicit DazezCalendarAlertDialogStateLocal(QObject* parent = nullptr);

    ZanthSwitchStateLocal& seriesSwitch() { return m_series; }
    ZanthSwitchStateLocal& occurrenceSwitch() { return m_occurrence; }

    bool isSeriesOfEvents() const { return m_series.value(); }
    bool isCurrentEvent() const { return m_occurrence.value(); }
    bool isChoiceMade() const { return m_isChoiceMade.value(); }
    QBindable<bool> bindableIsChoiceMade() { return &m_isChoiceMade; }

    // Both off.
    void initialize();
    // No value changes nothing; turning one option on turns the other off.
    void triggerSeriesOfEvents(std::optional<bool> value);
    void triggerCurrentEvent(std::optional<bool> value);

private:
    ZanthSwitchStateLocal m_series;
    ZanthSwitchStateLocal m_occurrence;
    QProperty<bool> m_isChoiceMade;
};

} // namespace zanth::calendar
