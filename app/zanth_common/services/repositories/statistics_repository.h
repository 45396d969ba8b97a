#pragma once

#include "zanth_common/models/load_result.h"

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>

namespace zanth {

// Tells the usage-statistics service that the user has entered the application.
class StatisticsRepository {
public:
    virtual ~StatisticsRepository() = default;
    QString baseUrl() const;
    virtual QCoro::Task<LoadResult<bool>> sendUserEntry();
};

// A repeating timer; tests drive a fake one instead of waiting.
class PeriodicTimer {
public:
    virtual ~PeriodicTimer() = default;
    virtual void start(std::chrono::milliseconds interval, std::function<void()> onTick) = 0;
};

// A QTimer-based timer.
std::unique_ptr<PeriodicTimer> makeQtPeriodicTimer();

// Decides when the entry statistic is sent: on every start and once a day while unlocked.
class UserActionsStaticticState {
public:
    static constexpr std::chrono::seconds kInterval{86400};

    // Without a timer a QTimer is used.
    explicit UserActionsStaticticState(std::unique_ptr<PeriodicTimer> timer = {});

    // The first tick comes one interval later; the timer is never stopped.
    void initialize();
    // Main flavour only; does not wait for the answer.
    void sendUserEntryStatistic();
    // True on the production back end of the running flavour.
    bool isSendEnabled() const;

private:
    std::unique_ptr<PeriodicTimer> m_timer;
};

} // namespace zanth
