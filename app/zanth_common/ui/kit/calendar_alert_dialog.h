#pragma once

#include <QCoroTask>

namespace zanth {

class ZanthModals;

// The calendar's alerts shared by its screens and the settings.
class CalendarAlertDialog {
public:
    static constexpr const char* kTooLateTitle = "О некоторых встречах не успеем напомнить";
    // A reminder time switched on: meetings that start sooner than it are not reminded of.
    static QCoro::Task<void> showTooLateWarning(ZanthModals& modals);
};

} // namespace zanth
