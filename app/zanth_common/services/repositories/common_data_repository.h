#pragma once

#include "zanth_common/models/load_result.h"
#include "zanth_common/models/user/user_responses.h"

#include <QCoroTask>

namespace zanth {

class ApiClient;
class UserErrors;

// The cities of the same service.
class CommonDataRepository {
public:
    // Both must outlive the repository and its loads.
    CommonDataRepository(ApiClient& api, const UserErrors& userErrors);

    QString baseUrl() const;
    QCoro::Task<ListLoadResult<City>> fetchCities();
    QCoro::Task<ListLoadResult<City>> fetchFavoriteCities();

private:
    ApiClient* m_api;
    const UserErrors* m_userErrors;
};

// The address of the central notifications' unread counter; the request log recognises it.
class CentralNotificationsRepository {
public:
    static QString countUrl() { return QStringLiteral("/rest/centernotification/history/count"); }
};

// Registered for the start-up; offers no operation.
class ScreenshotsLogsRepository {};

} // namespace zanth
