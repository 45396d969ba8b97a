#pragma once

#include "zanth_common/models/load_result.h"

#include <boost/json/object.hpp>

#include <QCoroTask>
#include <QString>

#include <functional>

namespace zanth {

class DynamicConfig;

// What the upgrade actions need of stores that other subsystems own. Register one in the
// service registry to replace the host's defaults.
struct UpgradeActionSteps {
    // The installed version; default: currentVersion().
    std::function<QString()> currentVersion;
    // The loaded remote configuration, or null; default: null (no configuration store yet).
    std::function<const DynamicConfig*()> loadedConfig;
    // Loads the current user's record anew, from the legacy users service when asked; default:
    // the registered UsersRepository or LegacyUsersRepository (a failure when none is).
    std::function<QCoro::Task<LoadResult<boost::json::object>>(bool fromLegacyService)> reloadUser;
    // Default: logout(false, false).
    std::function<void()> logout;
    // Default: AuthRepository::relogin(reason) when one is registered.
    std::function<QCoro::Task<void>(QString reason)> refreshToken;

    static UpgradeActionSteps hostDefaults();
};

// Once per start: the one-off actions of a first start after an upgrade, the token refresh of
// the 3.17 to 4.0 versions, then the installed version is stored. A stored version that does
// not parse counts as the lowest one. Uses the registered UpgradeActionSteps, else the defaults.
QCoro::Task<void> executeUpgradeActions();
QCoro::Task<void> executeUpgradeActions(UpgradeActionSteps steps);

} // namespace zanth
