#pragma once

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>

namespace zanth {

// A started timer; destroying it cancels it, so a store that owns its timers
// never gets a tick after it is gone.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void cancel() = 0;
    virtual bool isActive() const = 0;
};

using TimerPtr = std::unique_ptr<Timer>;

// Where the stores' timers come from: Qt timers on the UI thread by default,
// a manual source in tests so that hours pass at once.
class TimerSource {
public:
    virtual ~TimerSource() = default;
    virtual TimerPtr start(std::chrono::milliseconds interval, bool periodic, std::function<void()> tick) = 0;

    static TimerSource& current();
    // nullptr restores the Qt timers.
    static void setCurrent(TimerSource* source);
};

namespace timers {

TimerPtr singleShot(std::chrono::milliseconds interval, std::function<void()> tick);
TimerPtr periodic(std::chrono::milliseconds interval, std::function<void()> tick);

// Completes after the interval (of the current source). Destroying the waiting
// coroutine cancels the timer.
QCoro::Task<void> delay(std::chrono::milliseconds interval);

} // namespace timers

} // namespace zanth
