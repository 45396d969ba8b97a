/*
 * Runs the timer helpers on the real Qt event loop and on ManualTimers, whose clock moves only
 * when a test calls advance(). While a ManualTimers object lives, zanth::clock::now() and the
 * timers made after it follow that clock. A timer runs no longer than its TimerPtr, so the tests
 * keep the handles in locals and cancel by resetting one.
 */
#include "common/manual_timers.h"
#include "common/run_sync.h"
#include "zanth_common/utils/timers.h"

#include <gtest/gtest.h>

#include <QCoroTask>
#include <QElapsedTimer>

#include <vector>

using namespace std::chrono_literals;

namespace {

TEST(Timers, QtTimersTickAndStopWhenDestroyed) {
    int ticks = 0;
    zanth::TimerPtr timer;
    timer = zanth::timers::periodic(5ms, [&] {
        if (++ticks == 3)
            timer.reset(); // destroying a timer inside its own tick is allowed
    });
    // 60 ms leave room for about twelve ticks of 5 ms, so a count of exactly 3 shows that the
    // reset ended the timer.
    auto waiting = zanth::timers::delay(60ms);
    testing_support::runSync(std::move(waiting));
    EXPECT_EQ(ticks, 3);
}

TEST(Timers, ManualSourceFiresDueTimersInTimeOrderAndMovesTheClock) {
    testing_support::ManualTimers manual;
    const QDateTime start = manual.now();
    std::vector<QString> fired;
    auto hourly = zanth::timers::periodic(
        1h, [&] { fired.push_back("hour " + zanth::clock::now().toString("HH:mm")); });
    auto once = zanth::timers::singleShot(
        90min, [&] { fired.push_back("once " + zanth::clock::now().toString("HH:mm")); });
    auto cancelled = zanth::timers::singleShot(10min, [&] { fired.push_back("cancelled"); });
    cancelled.reset();

    manual.advance(3h);

    // The manual clock starts at 10:00. During the single three-hour step each callback sees its
    // own due time as now, not the end of the step.
    EXPECT_EQ(fired, (std::vector<QString>{"hour 11:00", "once 11:30", "hour 12:00", "hour 13:00"}));
    EXPECT_EQ(zanth::clock::now(), start.addSecs(3 * 3600).toLocalTime());
    // The hourly timer is the one left: the single shot has fired and the other was cancelled.
    EXPECT_EQ(manual.activeCount(), 1);
}

TEST(Timers, DelayCompletesOnTheManualClock) {
    testing_support::ManualTimers manual;
    bool done = false;
    auto body = [&]() -> QCoro::Task<void> {
        auto waiting = zanth::timers::delay(1s);
        co_await std::move(waiting);
        done = true;
    };
    auto task = body();
    manual.advance(999ms);
    EXPECT_FALSE(done);
    manual.advance(1ms);
    EXPECT_TRUE(done);
}

} // namespace
