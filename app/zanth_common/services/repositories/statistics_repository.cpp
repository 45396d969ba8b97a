#include "statistics_repository.h"

#include "zanth_common/models/user/user_responses.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/load_result_mixin.h"
#include "zanth_common/services/settings/settings.h"

namespace zanth {

StatisticsRepository::StatisticsRepository(ApiClient& api, const UserErrors& userErrors)
    : m_api(&api), m_userErrors(&userErrors) {}

QString StatisticsRepository::baseUrl() const {
    return m_api->backendUrl() + QStringLiteral("/lumo-statistics/api/v1");
}

QCoro::Task<LoadResult<bool>> StatisticsRepository::sendUserEntry() {
    const QString url = baseUrl() + QStringLiteral("/statistics/entry");
    ApiClient* api = m_api;
    return loadResult<bool, UserEntryStatisticsResponse>(
        *m_userErrors, QStringLiteral("Не удалось отправить статистику входа в приложение"),
        [](const boost::json::value* json) { return UserEntryStatisticsResponse::fromJson(json); },
        [api, url]() { return api->get(url); },
        [](const UserEntryStatisticsResponse&) { return LoadResult<bool>::success(true); },
        QStringLiteral("Отправка статистики входа в приложение"));
}

UserActionsStaticticState::UserActionsStaticticState(const Settings& settings,
                                                     StatisticsRepository& repository)
    : m_settings(settings), m_repository(repository) {}

void UserActionsStaticticState::initialize() {
    m_timer = timers::periodic(kInterval, [this]() {
        if (m_settings.isUnlocked())
            sendUserEntryStatistic();
    });
}

void UserActionsStaticticState::sendUserEntryStatistic() {
    if (m_settings.app() != App::zanth)
        return;
    // The task runs on by itself; its result is only logged by the runner.
    auto sending = m_repository.sendUserEntry();
    Q_UNUSED(sending);
}

bool UserActionsStaticticState::isSendEnabled() const {
    const Backends production = m_settings.app() == App::zanth ? Backends::prod : Backends::veskProd;
    return m_settings.backend() == production;
}

} // namespace zanth
