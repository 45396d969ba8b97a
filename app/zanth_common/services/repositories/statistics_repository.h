#pragma once

#include "zanth_common/models/load_result.h"

#include "zanth_common/utils/timers.h"

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>

namespace zanth {

class ApiClient;
class Settings;
class UserErrors;

// Tells the usage-statistics service that the user has entered the application.
class StatisticsRepository {
public:
    // Both must outlive the repository and its requests.
    StatisticsRepository(ApiClient& api, const UserErrors& userErrors);
    virtual ~StatisticsRepository() = default;
    QString baseUrl() const;
    virtual QCoro::Task<LoadResult<bool>> sendUserEntry();

private:
    ApiClient* m_api;
    const UserErrors* m_userErrors;
};

// Decides when the entry statistic is sent: on every start and once a day while unlocked.
class UserActionsStaticticState {
public:
    static constexpr std::chrono::seconds kInterval{86400};

    // Both must outlive the state.
    UserActionsStaticticState(const Settings& settings, StatisticsRepository& repository);

    // The first tick comes one interval later; the timer is never stopped.
    void initialize();
    // Main flavour only; does not wait for the answer.
    void sendUserEntryStatistic();
    // True on the production back end of the running flavour.
    bool isSendEnabled() const;

private:
    const Settings& m_settings;
    StatisticsRepository& m_repository;
    TimerPtr m_timer;
};

} // namespace zanth
