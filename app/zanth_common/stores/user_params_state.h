#pragma once

#include "zanth_common/models/calendar/calendar_place.h"
#include "zanth_common/models/settings_groups/users_settings_groups.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"

#include <boost/json/value.hpp>

#include <QCoroTask>
#include <QList>

#include <functional>

namespace zanth {

class UserSettingsRepository;

// The base of the stores that save one of the employee's settings on the server.
class UserParamsState : public NetworkState {
    Q_OBJECT
public:
    using Callback = std::function<void()>;

    explicit UserParamsState(UserSettingsRepository& repository, QObject* parent = nullptr);
    ~UserParamsState() override;

    // The callback runs after every completed call, failed ones included, so that the caller's
    // local state follows the user's choice even when the server did not take it; not after the
    // store was disposed or destroyed meanwhile.
    QCoro::Task<void> changeSetting(QString group, QString key, boost::json::value value,
                                    Callback successCallback = {});

    QCoro::Task<void> changeCalendarViewSetting(CalendarView view);
    QCoro::Task<void> changeCalendarPlacesSetting(QList<CalendarPlace> places, Callback callback);
    QCoro::Task<void> changeOnBoardingSetting(Callback callback);
    QCoro::Task<void> changeNewEmployeeStep(int step);

protected:
    UserSettingsRepository& repository() { return m_repository; }

    // The one lifetime of the store and the stores built on it; those that are disposed end it.
    Lifetime m_lifetime;

private:
    UserSettingsRepository& m_repository;
};

} // namespace zanth
