#include "statistics_repository.h"

#include "zanth_common/models/user/user_responses.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/load_result_mixin.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"

namespace zanth {

namespace {

ApiClient& statisticsApi() {
    return ServiceRegistry::instance().get<ApiClient>();
}

} // namespace

QString StatisticsRepository::baseUrl() const {
    return statisticsApi().backendUrl() + QStringLiteral("/lumo-statistics/api/v1");
}

QCoro::Task<LoadResult<bool>> StatisticsRepository::sendUserEntry() {
    const QString url = baseUrl() + QStringLiteral("/statistics/entry");
    return loadResult<bool, UserEntryStatisticsResponse>(
        QStringLiteral("Не удалось отправить статистику входа в приложение"),
        [](const boost::json::value* json) { return UserEntryStatisticsResponse::fromJson(json); },
        [url]() { return statisticsApi().get(url); },
        [](const UserEntryStatisticsResponse&) { return LoadResult<bool>::success(true); },
        QStringLiteral("Отправка статистики входа в приложение"));
}

void UserActionsStaticticState::initialize() {
    m_timer = timers::periodic(kInterval, [this]() {
        const Settings* settings = ServiceRegistry::instance().find<Settings>();
        if (settings && settings->isUnlocked())
            sendUserEntryStatistic();
    });
}

void UserActionsStaticticState::sendUserEntryStatistic() {
    const Settings* settings = ServiceRegistry::instance().find<Settings>();
    if (!settings || settings->app() != App::zanth)
        return;
    auto* repository = ServiceRegistry::instance().find<StatisticsRepository>();
    if (!repository)
        return;
    // The task runs on by itself; its result is only logged by the runner.
    auto sending = repository->sendUserEntry();
    Q_UNUSED(sending);
}

bool UserActionsStaticticState::isSendEnabled() const {
    const Settings* settings = ServiceRegistry::instance().find<Settings>();
    if (!settings)
        return false;
    const Backends production = settings->app() == App::zanth ? Backends::prod : Backends::veskProd;
    return settings->backend() == production;
}

} // namespace zanth
