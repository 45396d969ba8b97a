/*
 * Runs the actions due at a start by comparing the installed version with the one kept in the
 * settings. A first start after an upgrade may reload the user record and marks the update story
 * as pending; a certain range of installed versions also gets a token refresh. Work owned by other
 * subsystems is reached through the callbacks of UpgradeActionSteps, which hostDefaults() fills
 * with the usual ones. The installed version is stored last, which ends the upgrade for later
 * starts.
 */
#include "upgrade_actions.h"

#include "app_version.h"
#include "zanth_common/models/dynamic_config.h"
#include "zanth_common/models/version.h"
#include "zanth_common/services/logout/logout.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/services/repositories/legacy_users_repository.h"
#include "zanth_common/services/repositories/users_repository.h"
#include "zanth_common/services/settings/settings.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcUpgrade, "lumo.upgrade")

namespace zanth {

namespace {

// The users service, or the legacy one for the mtest and fakeProd back ends.
QCoro::Task<LoadResult<boost::json::object>> reloadWithUsersRepository(UsersRepository& users,
                                                                       LegacyUsersRepository& legacyUsers,
                                                                       bool fromLegacyService) {
    LoadResult<ZanthUser> loaded;
    if (fromLegacyService) {
        auto loading = legacyUsers.loadCurrentUser();
        loaded = co_await std::move(loading);
    } else {
        auto loading = users.loadCurrentUser();
        loaded = co_await std::move(loading);
    }
    // A success without data is treated as a failure too, so the caller receives either a record
    // or an error. The request id and the connection flag are carried over.
    if (!loaded.isSuccess() || !loaded.data) {
        auto failed = LoadResult<boost::json::object>::failure(
            loaded.error.value_or(QStringLiteral("no user was loaded")), loaded.requestId,
            loaded.noConnection);
        co_return failed;
    }
    co_return LoadResult<boost::json::object>::success(loaded.data->toJson());
}

QCoro::Task<void> reloginWithAuthRepository(AuthRepository& auth, QString reason) {
    auto refresh = auth.relogin(std::move(reason));
    co_await std::move(refresh);
}

// Without a loadedConfig callback, a loaded configuration or any level down to the version, the
// answer is false and the user reload is left out.
bool hasOrgstructureVersion(const UpgradeActionSteps& steps) {
    const DynamicConfig* config = steps.loadedConfig ? steps.loadedConfig() : nullptr;
    return config && config->mobile().apps.orgstructure && config->mobile().apps.orgstructure->version;
}

} // namespace

UpgradeActionSteps UpgradeActionSteps::hostDefaults(Settings& settings, UsersRepository& users,
                                                    LegacyUsersRepository& legacyUsers, AuthRepository& auth,
                                                    const LogoutSteps& logoutSteps) {
    // loadedConfig is not filled here, so the user reload of executeUpgradeActions() stays off
    // until the caller sets it.
    UpgradeActionSteps steps;
    steps.currentVersion = [] { return zanth::currentVersion(); };
    steps.reloadUser = [&users, &legacyUsers](bool fromLegacyService) {
        return reloadWithUsersRepository(users, legacyUsers, fromLegacyService);
    };
    steps.logout = [&settings, &logoutSteps] { zanth::logout(settings, logoutSteps, false, false); };
    steps.refreshToken = [&auth](QString reason) {
        return reloginWithAuthRepository(auth, std::move(reason));
    };
    return steps;
}

// Repeats the conditions under which executeUpgradeActions() gets as far as
// hasOrgstructureVersion(); change the two together, or a start may run without waiting for the
// configuration it needs.
bool upgradeActionsReadRemoteConfiguration(const Settings& settings, const UpgradeActionSteps& steps) {
    const std::optional<Version> current =
        Version::parse(steps.currentVersion ? steps.currentVersion() : currentVersion());
    if (!current || settings.app() != App::zanth || settings.accessToken().isEmpty())
        return false;
    const std::optional<Version> stored = Version::parse(settings.version());
    const auto storedBelow = [&](const Version& v) { return !stored || *stored < v; };
    // With 4.2.1 installed, a stored 1.2.9 is below both bounds and gives true, while a stored
    // 1.3.0 fails the second and gives false.
    return storedBelow(*current) && storedBelow(Version(1, 3, 0));
}

QCoro::Task<void> executeUpgradeActions(Settings& settings, UpgradeActionSteps steps) {
    const QString currentText = steps.currentVersion ? steps.currentVersion() : currentVersion();
    const std::optional<Version> current = Version::parse(currentText);
    if (!current) {
        qCWarning(lcUpgrade).noquote() << "the installed version" << currentText << "does not parse";
        // Leaving here keeps the stored version as it was, so a later start with a readable
        // version still sees the upgrade.
        co_return;
    }
    // Empty stands for a stored text that does not parse: below every version.
    const std::optional<Version> stored = Version::parse(settings.version());
    const auto storedBelow = [&](const Version& v) { return !stored || *stored < v; };
    const bool isMain = settings.app() == App::zanth;

    if (storedBelow(*current)) {
        if (isMain && storedBelow(Version(1, 3, 0)) && !settings.accessToken().isEmpty() &&
            hasOrgstructureVersion(steps)) {
            // The old record is dropped before the reload, so no user is stored while the request
            // is under way.
            settings.setUser(std::nullopt);
            const Backends backend = settings.backend();
            const bool legacy = backend == Backends::mtest || backend == Backends::fakeProd;
            if (steps.reloadUser) {
                auto reload = steps.reloadUser(legacy);
                const LoadResult<boost::json::object> user = co_await std::move(reload);
                if (user.isSuccess() && user.data)
                    settings.setUser(*user.data);
                else if (steps.logout)
                    steps.logout();
            } else if (steps.logout) {
                steps.logout();
            }
        }
        // This applies to every app and whether or not the user was reloaded. A stored version
        // that does not parse, as on a first installation, gets here as well.
        settings.setAppUpdateStoryPending(true);
    }

    // This looks only at the installed version, with both bounds included, so it runs at each
    // start of such a version and not just the first one after an upgrade.
    if (isMain && *current >= Version(3, 17, 0) && *current <= Version(4, 0, 0) && steps.refreshToken) {
        auto refresh = steps.refreshToken(QStringLiteral("запуск приложения на версиях 3.17.x +"));
        co_await std::move(refresh);
    }

    // Stored after the awaits, so a start cut short before this point repeats the upgrade actions
    // next time. It is written after a downgrade too, which makes a later upgrade count again.
    settings.setVersion(current->toString());
}

} // namespace zanth
