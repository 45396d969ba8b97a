#pragma once

#include "zanth_common/utils/async/lifetime.h"

#include <QDateTime>
#include <QObject>
#include <QProperty>

#include <functional>

namespace zanth {

// The app clock: reads the clock every 60 s and publishes the date only when the day changes,
// then tells those who follow the day (the calendar's selected day, the home page's data).
class GlobalTimeState : public QObject {
    Q_OBJECT
    Q_PROPERTY(QDateTime currentDate READ currentDate NOTIFY currentDateChanged BINDABLE bindableCurrentDate)
public:
    static constexpr std::chrono::seconds kTick{60};

    struct Hooks {
        std::function<void(const QDateTime&)> selectCalendarDay;
        std::function<void()> fetchHomeData;
    };

    explicit GlobalTimeState(Hooks hooks = {}, QObject* parent = nullptr);

    QDateTime currentDate() const { return m_currentDate; }
    QBindable<QDateTime> bindableCurrentDate() { return &m_currentDate; }
    bool isRunning() const { return m_running; }

    // Who follows the calendar's day: the calendar's module, once its root store exists.
    void setSelectCalendarDay(std::function<void(const QDateTime&)> hook) { m_hooks.selectCalendarDay = std::move(hook); }

    // Starts the clock; a second call while it runs changes nothing, so one timer ticks.
    void initialize();
    // Stops the clock (a logout); initialize() starts it again.
    void dispose();
    QString toString() const;

Q_SIGNALS:
    void currentDateChanged();

private:
    void tick();

    Hooks m_hooks;
    Lifetime m_lifetime;
    bool m_running = false;
    Q_OBJECT_BINDABLE_PROPERTY(GlobalTimeState, QDateTime, m_currentDate,
                               &GlobalTimeState::currentDateChanged)
};

} // namespace zanth
