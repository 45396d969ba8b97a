#pragma once

#include <QWidget>

#include <functional>

namespace zanth {
class CalendarNoticeSettingsState;
class KitContext;
} // namespace zanth

namespace zanth::settings {

// The check boxes of the calendar's reminder times. Switching one on warns first that meetings
// starting sooner are not reminded of; switching one off never does.
class CalendarReminderSection : public QWidget {
    Q_OBJECT
public:
    CalendarReminderSection(KitContext& kit, CalendarNoticeSettingsState& reminders,
                            std::function<void()> showTooLateWarning, QWidget* parent = nullptr);
};

} // namespace zanth::settings
