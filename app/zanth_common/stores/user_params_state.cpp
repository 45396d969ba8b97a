#include "user_params_state.h"

#include "zanth_common/services/repositories/dynamic_configs_repository.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/json.h"

namespace zanth {

UserParamsState::UserParamsState(UserSettingsRepository& repository, QObject* parent)
    : NetworkState(parent), m_repository(repository) {}

UserParamsState::~UserParamsState() = default;

QCoro::Task<void> UserParamsState::changeSetting(QString group, QString key, boost::json::value value,
                                                 Callback successCallback) {
    const auto guard = m_lifetime.guard();
    if (!guard.alive())
        co_return;
    begin();
    auto saving = m_repository.changeUserSetting(group, key, value);
    const LoadResult<bool> result = co_await std::move(saving);
    if (!guard.alive())
        co_return;
    // A retry kept over a dispose leaves the store alone.
    finish(result, [this, guard, group, key, value, successCallback] {
        if (guard.alive())
            spawn(this, changeSetting(group, key, value, successCallback), "UserParamsState::changeSetting");
    });
    if (successCallback)
        successCallback();
}

QCoro::Task<void> UserParamsState::changeCalendarViewSetting(CalendarView view) {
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
