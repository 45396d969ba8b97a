#pragma once

#include "zanth_common/models/base_response.h"
#include "zanth_common/models/dynamic_config.h"
#include "zanth_common/models/load_result.h"
#include "zanth_common/models/settings_groups/users_settings_groups.h"

#include <QCoroTask>

namespace zanth {

class ApiClient;
class UserErrors;

// The remote configuration and the server's error texts.
class DynamicConfigsRepository {
public:
    // The client must outlive the repository and its loads.
    explicit DynamicConfigsRepository(ApiClient& api);

    QString url() const;
    QString baseUrl() const;
    QString userErrorsUrl() const;

    QCoro::Task<LoadResult<DynamicConfig>> loadDynamicConfigs(bool analyseError = true);
    QCoro::Task<ListLoadResult<ErrorMessage>> loadErrorsList(bool analyseError = true);

private:
    ApiClient& m_api;
};

// The signed-in employee's settings groups on the server.
class UserSettingsRepository {
public:
    // Both must outlive the repository and its loads.
    UserSettingsRepository(ApiClient& api, const UserErrors& userErrors);

    QString baseUrl() const;
    QString searchUrl() const;
    QString saveUrl() const;

    // Absent when the reply has no "data"; a group of the wrong shape fails the whole load.
    QCoro::Task<LoadResult<UsersSettingsGroups>> loadSettings();
    QCoro::Task<LoadResult<bool>> changeUserSetting(QString group, QString key, boost::json::value value);

private:
    ApiClient* m_api;
    const UserErrors* m_userErrors;
};

} // namespace zanth
