#pragma once

#include "ext_wheel_date_picker.h"

#include <QCoroTask>
#include <QDateTime>

#include <optional>

namespace zanth {

class ZanthModals;

// The wheel date sheet: a card-shaped sheet with the wheels (24-hour clock, years from the last to
// the next one) and "ОТМЕНА" / "ВЫБРАТЬ". "ВЫБРАТЬ" ends with the date on the wheels (the starting
// one when they did not move); cancelling or dismissing ends with the initial date as given, so
// none stays none. Each turn of the wheels becomes the current date. It never fails.
QCoro::Task<std::optional<QDateTime>> showDatePickerModal(KitContext& kit, ZanthModals& modals,
                                                          std::optional<QDateTime> initialDate,
                                                          std::optional<QDateTime> minimumDate,
                                                          ExtWheelDatePickerMode mode);

namespace date_sheet {

constexpr int kPickerHeight = 200;
constexpr int kBodyHeight = 260;
constexpr int kTopPadding = 12;

} // namespace date_sheet

} // namespace zanth
