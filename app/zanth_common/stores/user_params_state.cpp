#include "user_params_state.h"

#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/repositories/dynamic_configs_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/utils/json.h"

#include <QPointer>

namespace zanth {

UserParamsState::UserParamsState(UserSettingsRepository* repository, QObject* parent)
    : NetworkState(parent), m_repository(repository) {}

UserParamsState::~UserParamsState() = default;

UserSettingsRepository& UserParamsState::repository() {
    if (m_repository)
        return *m_repository;
    if (auto* registered = ServiceRegistry::instance().find<UserSettingsRepository>())
        return *registered;
    if (!m_ownRepository)
        m_ownRepository = std::make_unique<UserSettingsRepository>(
            ServiceRegistry::instance().get<ApiClient>(), ServiceRegistry::instance().get<UserErrors>());
    return *m_ownRepository;
}

QCoro::Task<void> UserParamsState::changeSetting(QString group, QString key, boost::json::value value,
                                                 Callback successCallback) {
    QPointer<UserParamsState> guard(this);
    begin();
    auto saving = repository().changeUserSetting(group, key, value);
    const LoadResult<bool> result = co_await std::move(saving);
    if (!guard)
        co_return;
    finish(result, [guard, group, key, value, successCallback] {
        if (guard)
            auto again = guard->changeSetting(group, key, value, successCallback);
    });
    if (successCallback)
        successCallback();
}

QCoro::Task<void> UserParamsState::changeCalendarViewSetting(CalendarViewType view) {
    return changeSetting(QStringLiteral("CALENDAR"), QStringLiteral("VIEWTYPE"),
                         json::fromQString(CalendarSettingsGroup::viewTypeCode(view)));
}

QCoro::Task<void> UserParamsState::changeCalendarPlacesSetting(QList<CalendarPlace> places,
                                                               Callback callback) {
    boost::json::array list;
    for (const CalendarPlace& place : places)
        list.push_back(place.toJson());
    return changeSetting(QStringLiteral("CALENDAR"), QStringLiteral("PLACES"), std::move(list),
                         std::move(callback));
}

QCoro::Task<void> UserParamsState::changeOnBoardingSetting(Callback callback) {
    return changeSetting(QStringLiteral("ONBOARDING"), QStringLiteral("MAIN_ON_BOARDING"), "1",
                         std::move(callback));
}

QCoro::Task<void> UserParamsState::changeNewEmployeeStep(int step) {
    return changeSetting(QStringLiteral("EXTENDED"), QStringLiteral("EMPLOYEE_STEPS"),
                         json::fromQString(QString::number(step)));
}

} // namespace zanth
