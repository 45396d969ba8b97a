#pragma once

#include "zanth_common/utils/timers.h"

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <utility>

namespace zanth {

// Runs the work and, when it ended sooner than `duration`, waits for the rest of it: a refresh the
// user started stays on screen long enough to be seen. The wait comes from the current
// TimerSource, so tests pass it at once.
template <typename T>
QCoro::Task<T> withMinDuration(std::function<QCoro::Task<T>()> work, std::chrono::milliseconds duration) {
    // Tasks start eagerly: the timer runs from here, alongside the work.
    auto waiting = timers::delay(duration);
    auto running = work();
    if constexpr (std::is_void_v<T>) {
        co_await std::move(running);
        co_await std::move(waiting);
    } else {
        T result = co_await std::move(running);
        co_await std::move(waiting);
        co_return result;
    }
}

} // namespace zanth
