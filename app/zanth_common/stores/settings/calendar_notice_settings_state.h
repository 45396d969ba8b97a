#pragma once

#include "zanth_common/models/settings_groups/users_settings_groups.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QProperty>

#include <optional>

namespace zanth {

class StorageSettings;
class UserSettingsRepository;

// The reminder times a calendar notification may come at, in the order the settings list them.
enum class CalendarNoticeRemindType { enableAtTheTime, enable15minRemind, enableHourRemind };

// Whether the calendar notifies about meetings, and how long before one: kept on the server
// ("CALENDAR" / "REMINDER" and "REMINDER_OPTIONS") and mirrored in the calendar push flag.
// A change shows at once; one save runs at a time, a change made meanwhile is saved when it
// ends, and a refused save puts back what the server last accepted.
class CalendarNoticeSettingsState : public NetworkState {
    Q_OBJECT
public:
    struct Collaborators {
        UserSettingsRepository* repository = nullptr; // required
        StorageSettings* storage = nullptr;           // required
    };

    explicit CalendarNoticeSettingsState(Collaborators collaborators, QObject* parent = nullptr);
    ~CalendarNoticeSettingsState() override;

    // The stored flag and reminder times.
    QCoro::Task<void> initialize();
    // Back to the defaults: notifications on, no times; what is in flight no longer lands.
    QCoro::Task<void> dispose();

    bool reminder() const { return m_reminder.value(); }
    QBindable<bool> bindableReminder() { return &m_reminder; }
    std::optional<CalendarReminderOptions> delays() const { return m_delays.value(); }
    QBindable<std::optional<CalendarReminderOptions>> bindableDelays() { return &m_delays; }

    // Flips the main switch; off clears the reminder times.
    void toggleNoticeOption();
    // Sets the main switch to the value; nothing happens when it is there already.
    void setNoticeOption(bool on);
    bool isRemindOptionChecked(CalendarNoticeRemindType type) const;
    QCoro::Task<void> toggleRemindOption(CalendarNoticeRemindType type);

private:
    void queue(int pending);
    QCoro::Task<void> saveQueued();
    void restoreAccepted();

    Collaborators m_collaborators;
    QProperty<bool> m_reminder{true};
    QProperty<std::optional<CalendarReminderOptions>> m_delays;
    bool m_acceptedReminder = true;
    std::optional<CalendarReminderOptions> m_acceptedDelays;
    int m_pending = 0; // the keys still to save: 1 the main switch, 2 the times
    bool m_saving = false;
    Lifetime m_lifetime;
};

} // namespace zanth
