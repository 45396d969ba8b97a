#pragma once

#include "zanth_common/models/load_result.h"

#include <boost/json/object.hpp>

#include <QCoroTask>
#include <QString>

#include <functional>

namespace zanth {

class AuthRepository;
class DynamicConfig;
class LegacyUsersRepository;
class Settings;
class UsersRepository;
struct LogoutSteps;

// What the upgrade actions need of stores that other subsystems own.
struct UpgradeActionSteps {
    // The installed version; default: currentVersion().
    std::function<QString()> currentVersion;
    // The loaded remote configuration, or null; default: null (no configuration store yet).
    std::function<const DynamicConfig*()> loadedConfig;
    // Loads the current user's record anew, from the legacy users service when asked; default:
    // the given UsersRepository or LegacyUsersRepository.
    std::function<QCoro::Task<LoadResult<boost::json::object>>(bool fromLegacyService)> reloadUser;
    // Default: logout(settings, logoutSteps, false, false) with the logout steps of that moment.
    std::function<void()> logout;
    // Default: AuthRepository::relogin(reason).
    std::function<QCoro::Task<void>(QString reason)> refreshToken;

    // Every argument must outlive the steps.
    static UpgradeActionSteps hostDefaults(Settings& settings, UsersRepository& users,
                                           LegacyUsersRepository& legacyUsers, AuthRepository& auth,
                                           const LogoutSteps& logoutSteps);
};

// Once per start: the one-off actions of a first start after an upgrade, the token refresh of
// the 3.17 to 4.0 versions, then the installed version is stored in the settings, which must
// outlive the task. A stored version that does not parse counts as the lowest one.
QCoro::Task<void> executeUpgradeActions(Settings& settings, UpgradeActionSteps steps);
// Whether this start's upgrade actions read the remote configuration (a first start after an
// upgrade from below 1.3.0 with a stored session): only then must the configuration be in first.
bool upgradeActionsReadRemoteConfiguration(const Settings& settings, const UpgradeActionSteps& steps);

} // namespace zanth
