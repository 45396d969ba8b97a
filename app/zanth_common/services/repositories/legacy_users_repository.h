#pragma once

#include "zanth_common/models/dynamic_config.h"
#include "zanth_common/models/load_result.h"
#include "zanth_common/models/user/user_responses.h"
#include "zanth_common/services/network/http_types.h"

#include <QCoroTask>

#include <functional>
#include <optional>

namespace zanth {

class ApiClient;
class UserErrors;

// The signed-in user's record from the legacy organisation-structure service (two test back ends).
class LegacyUsersRepository {
public:
    // The remote configuration loaded at the moment of a request; none before the first load.
    using ConfigSource = std::function<std::optional<DynamicConfig>()>;

    // Both must outlive the repository, its copies and their loads.
    LegacyUsersRepository(ApiClient& api, const UserErrors& userErrors, ConfigSource configs = {});

    static QString orgStructurePath();
    QString orgStructureBaseUrl() const;
    // "App-Id" and "System-Id" of the "orgstructure" application; empty texts when unknown.
    HeaderList appIdHeader() const;

    QCoro::Task<LoadResult<ZanthUser>> loadCurrentUser();

private:
    ApiClient* m_api;
    const UserErrors* m_userErrors;
    ConfigSource m_configs;
};

} // namespace zanth
