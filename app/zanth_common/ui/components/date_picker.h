#pragma once

#include "zanth_common/ui/kit/kit_context.h"

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {

class DateTimePickerActionButtons;
class ExtWheelDatePicker;

// The body of the wheel date sheet: the date wheels and "ОТМЕНА" / "ВЫБРАТЬ". "ВЫБРАТЬ" confirms the
// date on the wheels and closes the sheet; "ОТМЕНА" only closes it.
class DatePicker : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 272;
    static constexpr int kWheelHeight = 200;

    struct Settings {
        std::optional<QDateTime> initialDate; // none: now
        std::optional<QDateTime> minimumDate;
        std::function<void(const QDateTime&)> onChanged;
        std::function<void(const QDateTime&)> onConfirm;
    };

    DatePicker(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    QDateTime currentDt() const { return m_current; }
    ExtWheelDatePicker* wheel() const { return m_wheel; }
    DateTimePickerActionButtons* buttons() const { return m_buttons; }

private:
    void confirm();

    KitContext& m_kit;
    Settings m_settings;
    QDateTime m_current;
    ExtWheelDatePicker* m_wheel = nullptr;
    DateTimePickerActionButtons* m_buttons = nullptr;
};

} // namespace zanth
