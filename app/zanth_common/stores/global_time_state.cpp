/*
 * Keeps the current date and, on a repeating tick, compares local days; when the day has changed
 * it stores the new date and then calls the hooks.
 */
#include "global_time_state.h"

#include "zanth_common/utils/clock.h"
#include "zanth_common/stores/base/binding_storage.h"

namespace zanth {

GlobalTimeState::GlobalTimeState(Hooks hooks, QObject* parent) : QObject(parent), m_hooks(std::move(hooks)) {
    reserveBindingStorage(this, m_currentDate);
    m_currentDate = clock::now();
    m_lifetime.end();
}

void GlobalTimeState::initialize() {
    if (m_running)
        return;
    m_running = true;
    // The constructor and dispose() end the lifetime, so it is restarted before the tick is put on
    // it.
    m_lifetime.restart();
    m_lifetime.repeat(kTick, [this] { tick(); });
}

void GlobalTimeState::dispose() {
    m_running = false;
    m_lifetime.end();
}

void GlobalTimeState::tick() {
    const QDateTime now = clock::now();
    // Local days: the calendar's day turns at the user's midnight.
    if (now.toLocalTime().date() == m_currentDate.value().toLocalTime().date())
        return;
    // Set before the hooks run, so a hook that reads currentDate() gets the new day.
    m_currentDate = now;
    if (m_hooks.selectCalendarDay)
        m_hooks.selectCalendarDay(now);
    if (m_hooks.fetchHomeData)
        m_hooks.fetchHomeData();
}

QString GlobalTimeState::toString() const {
    return QStringLiteral("currentDate: ") + m_currentDate.value().toString(Qt::ISODate) + QLatin1Char('\n');
}

} // namespace zanth
