/*
 * Runs callbacks after an interval or repeatedly, and lets coroutines wait the same way. The
 * functions in timers ask TimerSource::current() for a timer, which is the installed source or
 * else the Qt one. Whoever holds the returned TimerPtr keeps the timer alive, even when the
 * callback itself releases it.
 */
#include "timers.h"

#include <QTimer>

#include <coroutine>

namespace zanth {

namespace {

class QtTimer final : public Timer {
public:
    QtTimer(std::chrono::milliseconds interval, bool periodic, std::function<void()> tick)
        : m_timer(new QTimer), m_tick(std::move(tick)) {
        m_timer->setSingleShot(!periodic);
        m_timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(m_timer, &QTimer::timeout, [this] {
            // The callback may destroy this object; keep the function alive for the call.
            auto tick = m_tick;
            m_firing = true;
            // Lives on the stack, so it can still be read after the callback has destroyed the
            // timer; the destructor sets it through m_destroyedFlag.
            bool destroyed = false;
            m_destroyedFlag = &destroyed;
            if (tick)
                tick();
            // Members may be touched only if this object still exists.
            if (!destroyed) {
                m_firing = false;
                m_destroyedFlag = nullptr;
            }
        });
        m_timer->start(interval);
    }

    ~QtTimer() override {
        m_timer->stop();
        if (m_destroyedFlag)
            *m_destroyedFlag = true;
        // A QTimer must not be deleted inside its own timeout.
        if (m_firing)
            m_timer->deleteLater();
        else
            delete m_timer;
    }

    void cancel() override { m_timer->stop(); }
    bool isActive() const override { return m_timer->isActive(); }

private:
    QTimer* m_timer;
    std::function<void()> m_tick;
    bool m_firing = false;
    bool* m_destroyedFlag = nullptr;
};

class QtTimerSource final : public TimerSource {
public:
    TimerPtr start(std::chrono::milliseconds interval, bool periodic, std::function<void()> tick) override {
        return std::make_unique<QtTimer>(interval, periodic, std::move(tick));
    }
};

// Hands out the slot by reference, so that current() reads and setCurrent() writes the same
// pointer; null means the Qt source.
TimerSource*& installed() {
    static TimerSource* source = nullptr;
    return source;
}

struct DelayAwaiter {
    std::chrono::milliseconds interval;
    TimerPtr* timer; // lives in the waiting coroutine's frame, so destroying the frame cancels it

    // A zero or negative interval goes straight on, without a timer.
    bool await_ready() const noexcept { return interval.count() <= 0; }
    void await_suspend(std::coroutine_handle<> handle) {
        *timer = TimerSource::current().start(interval, false, [handle] { handle.resume(); });
    }
    void await_resume() noexcept {}
};

} // namespace

TimerSource& TimerSource::current() {
    static QtTimerSource qtSource;
    TimerSource* source = installed();
    return source ? *source : qtSource;
}

// Ownership isn't taken: the source must live until it is replaced. Timers already started are
// unaffected.
void TimerSource::setCurrent(TimerSource* source) {
    installed() = source;
}

namespace timers {

TimerPtr singleShot(std::chrono::milliseconds interval, std::function<void()> tick) {
    return TimerSource::current().start(interval, false, std::move(tick));
}

TimerPtr periodic(std::chrono::milliseconds interval, std::function<void()> tick) {
    return TimerSource::current().start(interval, true, std::move(tick));
}

QCoro::Task<void> delay(std::chrono::milliseconds interval) {
    // Declared in the coroutine, not the awaiter's caller, so it shares the frame's lifetime.
    TimerPtr timer;
    DelayAwaiter awaiter{interval, &timer};
    co_await awaiter;
}

} // namespace timers

} // namespace zanth
