/*
 * Shows a date wheel above a row of action buttons and keeps the chosen date in m_current. The
 * wheel's callback writes that field as the wheel turns; confirm reads it, reports it and then
 * pops the modal. Both child callbacks hold a QPointer, so a call after the picker is deleted does
 * nothing.
 */
#include "date_picker.h"

#include "zanth_common/ui/kit/date_time_picker_action_buttons.h"
#include "zanth_common/ui/kit/ext_wheel_date_picker.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/utils/clock.h"

#include <QPointer>
#include <QVBoxLayout>

namespace zanth {

DatePicker::DatePicker(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    m_current = m_settings.initialDate.value_or(clock::now()).toLocalTime();
    // A start before the minimum is raised to it, so the wheel does not open below its own lower
    // limit.
    if (m_settings.minimumDate && m_current < m_settings.minimumDate->toLocalTime())
        m_current = m_settings.minimumDate->toLocalTime();
    setFixedHeight(kHeight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 12);
    column->setSpacing(0);
    ExtWheelDatePicker::Settings wheel;
    wheel.initialDateTime = m_current;
    wheel.mode = ExtWheelDatePickerMode::date;
    // With the present year 2025, a start in 2040 gives 2090 and one in 2010 gives 2075.
    wheel.maximumYear = std::max(m_current.date().year(), clock::now().toLocalTime().date().year()) + 50;
    if (m_settings.minimumDate)
        wheel.minimumDate = m_settings.minimumDate->toLocalTime();
    QPointer<DatePicker> self(this);
    wheel.onDateTimeChanged = [self](const QDateTime& value) {
        if (!self)
            return;
        self->m_current = value;
        if (self->m_settings.onChanged)
            self->m_settings.onChanged(value);
    };
    m_wheel = new ExtWheelDatePicker(kit, std::move(wheel));
    m_wheel->setFixedHeight(kWheelHeight);
    column->addWidget(m_wheel);
    m_buttons = new DateTimePickerActionButtons(kit, [self] {
        if (self)
            self->confirm();
    });
    column->addWidget(m_buttons);
    // One element for assistive tools, without a label of its own.
    setAccessibleName(QString());
}

void DatePicker::confirm() {
    QPointer<DatePicker> self(this);
    if (m_settings.onConfirm) {
        // The callback may delete the picker and m_settings with it; the copy keeps the running
        // function alive.
        const auto onConfirm = m_settings.onConfirm;
        onConfirm(m_current);
    }
    if (self)
        modalPop(m_kit, self);
}

} // namespace zanth
