/*
 * Keeps the calendar reminder switch and its times in two copies, the one on screen and the one
 * the server last accepted, plus a mask of keys still to send. The setters change the screen copy
 * and call queue, which starts saveQueued unless one is running. That loop sends one key at a
 * time, then either moves the accepted copy forward or has restoreAccepted undo the change.
 * initialize fills both copies from storage, so it belongs before any change.
 */
#include "calendar_notice_settings_state.h"

#include "zanth_common/services/repositories/dynamic_configs_repository.h"
#include "zanth_common/services/settings/storage_settings.h"
#include "zanth_common/utils/async/spawn.h"

namespace zanth {

namespace {

// Bits of one mask: 1 | 2 = 3 means both keys wait, and marking a key twice still sends it once.
constexpr int kReminder = 1;
constexpr int kOptions = 2;

} // namespace

CalendarNoticeSettingsState::CalendarNoticeSettingsState(Collaborators collaborators, QObject* parent)
    : NetworkState(parent), m_collaborators(collaborators) {}

CalendarNoticeSettingsState::~CalendarNoticeSettingsState() = default;

QCoro::Task<void> CalendarNoticeSettingsState::initialize() {
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    const boost::json::object scheduler = m_collaborators.storage->calendarScheduler();
    m_acceptedReminder = m_collaborators.storage->isCalendarPushAvailable();
    m_acceptedDelays = CalendarReminderOptions::fromJson(&scheduler);
    m_reminder = m_acceptedReminder;
    m_delays = m_acceptedDelays;
    co_return;
}

QCoro::Task<void> CalendarNoticeSettingsState::dispose() {
    // Ended before the reset, so a save that wakes up later sees a dead guard and leaves the
    // defaults alone. That save returns without clearing m_saving, which is why it is cleared
    // here.
    m_lifetime.end();
    m_pending = 0;
    m_saving = false;
    m_acceptedReminder = true;
    m_acceptedDelays.reset();
    m_reminder = true;
    m_delays = std::nullopt;
    setLoading(false);
    co_return;
}

void CalendarNoticeSettingsState::toggleNoticeOption() {
    setNoticeOption(!m_reminder.value());
}

void CalendarNoticeSettingsState::setNoticeOption(bool on) {
    if (m_reminder.value() == on)
        return;
    m_reminder = on;
    m_collaborators.storage->setCalendarPushAvailable(on);
    // Switched off, no reminder time stays chosen; switched on again, none comes back by itself.
    if (!on)
        m_delays = std::nullopt;
    queue(kReminder);
}

bool CalendarNoticeSettingsState::isRemindOptionChecked(CalendarNoticeRemindType type) const {
    const std::optional<CalendarReminderOptions> delays = m_delays.value();
    if (!delays)
        return false;
    switch (type) {
    case CalendarNoticeRemindType::enableAtTheTime:
        return delays->atTheTime;
    case CalendarNoticeRemindType::enable15minRemind:
        return delays->before15min;
    case CalendarNoticeRemindType::enableHourRemind:
        break;
    }
    return delays->before60min;
}

QCoro::Task<void> CalendarNoticeSettingsState::toggleRemindOption(CalendarNoticeRemindType type) {
    // With no times chosen every option reads as unchecked, so the first toggle gives true,
    // written over a default set.
    const bool value = !isRemindOptionChecked(type);
    CalendarReminderOptions next = m_delays.value().value_or(CalendarReminderOptions{});
    switch (type) {
    case CalendarNoticeRemindType::enableAtTheTime:
        next.atTheTime = value;
        break;
    case CalendarNoticeRemindType::enable15minRemind:
        next.before15min = value;
        break;
    case CalendarNoticeRemindType::enableHourRemind:
        next.before60min = value;
        break;
    }
    m_delays = next;
    queue(kOptions);
    co_return;
}

void CalendarNoticeSettingsState::queue(int pending) {
    m_pending |= pending;
    if (m_saving)
        return;
    spawn(this, saveQueued(), "CalendarNoticeSettingsState::save");
}

QCoro::Task<void> CalendarNoticeSettingsState::saveQueued() {
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    const auto guard = m_lifetime.guard();
    m_saving = true;
    while (m_pending != 0) {
        // The main switch first: the times sent after it are the ones it left.
        const int key = (m_pending & kReminder) ? kReminder : kOptions;
        // Cleared before the send: a change made during the wait sets the bit again and the loop
        // picks it up. The values are copied below because the accepted state must become what was
        // sent, not what the screen shows by then.
        m_pending &= ~key;
        const bool reminder = m_reminder.value();
        const std::optional<CalendarReminderOptions> delays = m_delays.value();
        // Times are skipped when the switch cleared them, or when they equal the accepted set, as
        // after ticking and unticking one while another save ran.
        if (key == kOptions && (!delays || delays == m_acceptedDelays))
            continue;
        boost::json::value value;
        if (key == kReminder)
            value = reminder ? "ENABLE" : "DISABLE";
        else
            value = delays->toJson();
        begin();
        auto saving = m_collaborators.repository->changeUserSetting(
            QStringLiteral("CALENDAR"), key == kReminder ? QStringLiteral("REMINDER") : QStringLiteral("REMINDER_OPTIONS"),
            std::move(value));
        const LoadResult<bool> result = co_await std::move(saving);
        if (!guard.alive())
            co_return;
        // The retry only marks the key again, so it sends the values current when it runs, not
        // those of the failed attempt.
        const bool accepted = finish(result, [this, guard, key] {
            if (guard.alive())
                queue(key);
        });
        if (accepted) {
            if (key == kReminder) {
                m_acceptedReminder = reminder;
                // The times the switch cleared went with it.
                if (!reminder)
                    m_acceptedDelays = delays;
            } else {
                m_acceptedDelays = delays;
            }
            continue;
        }
        // Without a connection the change stays on screen while the retry waits.
        if (!result.noConnection) {
            // A refusal drops the other waiting key too, since both values are put back.
            m_pending = 0;
            restoreAccepted();
        }
        // Offline, the other bit stays set: with mask 3 and the switch failing, 2 remains, and the
        // retry's queue(1) makes it 3 again, so both are sent.
        break;
    }
    m_saving = false;
}

void CalendarNoticeSettingsState::restoreAccepted() {
    m_reminder = m_acceptedReminder;
    m_delays = m_acceptedDelays;
    // setNoticeOption wrote this flag before the server answered, so undoing the change has to
    // reach storage as well.
    m_collaborators.storage->setCalendarPushAvailable(m_acceptedReminder);
}

} // namespace zanth
