#pragma once

#include "zanth_common/models/load_result.h"

#include <boost/json.hpp>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace zanth {

class ApiClient;
class DynamicConfig;
class UserErrors;

// Wakes a callee's devices with a silent push through the notifier service.
class PushRepositoryApi {
public:
    // Gives the loaded remote configuration at the moment of a request; none when not loaded.
    using ConfigSource = std::function<const DynamicConfig*()>;

    // Both must outlive the repository and its requests.
    PushRepositoryApi(ApiClient& api, const UserErrors& userErrors, ConfigSource configs = {});

    QString url() const;
    // The content travels as one JSON text inside the body.
    QCoro::Task<LoadResult<bool>> send(QString upn, boost::json::object content);
    // The Windows computer name; none when it cannot be read.
    static std::optional<QString> getDeviceId();

private:
    QCoro::Task<LoadResult<bool>> sendByNordwell(QString upn, boost::json::object content);

    ApiClient* m_api;
    const UserErrors* m_userErrors;
    ConfigSource m_configs;
};

} // namespace zanth
