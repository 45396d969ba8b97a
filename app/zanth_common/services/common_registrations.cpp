#include "common_registrations.h"

#include "network/image_cache.h"
#include "repositories/cms_repositories.h"
#include "repositories/common_data_repository.h"
#include "repositories/legacy_users_repository.h"
#include "repositories/statistics_repository.h"
#include "repositories/storage_repository.h"
#include "repositories/user_actions_repository.h"
#include "repositories/users_repository.h"
#include "service_registry.h"
#include "version/update_windows_repository.h"

#include <memory>

namespace zanth {

void registerCommonRepositories(ServiceRegistry& registry, LoadedConfigSource configs) {
    registry.registerLazySingleton<StatisticsRepository>(
        [] { return std::make_shared<StatisticsRepository>(); });
    registry.registerLazySingleton<CommonDataRepository>(
        [] { return std::make_shared<CommonDataRepository>(); });
    registry.registerLazySingleton<StorageRepository>([] { return std::make_shared<StorageRepository>(); });
    registry.registerLazySingleton<ScreenshotsLogsRepository>(
        [] { return std::make_shared<ScreenshotsLogsRepository>(); });
    registry.registerLazySingleton<CmsFavoritesRepository>(
        [configs] { return std::make_shared<CmsFavoritesRepository>(configs); });
    registry.registerLazySingleton<UserActionsRepository>(
        [] { return std::make_shared<UserActionsRepository>(); });
    registry.registerLazySingleton<LegacyUsersRepository>(
        [configs] { return std::make_shared<LegacyUsersRepository>(configs); });
    registry.registerLazySingleton<UsersRepository>([] { return std::make_shared<UsersRepository>(); });
    registry.registerLazySingleton<UpdateWindowsRepository>(
        [] { return std::make_shared<UpdateWindowsRepository>(); });
    registry.registerLazySingleton<CacheManagerWrapper>(
        [] { return std::make_shared<CacheManagerWrapper>(); });
    registry.registerLazySingleton<UserActionsStaticticState>(
        [] { return std::make_shared<UserActionsStaticticState>(); });
}

void registerCommonRepositories(LoadedConfigSource configs) {
    registerCommonRepositories(ServiceRegistry::instance(), std::move(configs));
}

void initializeCommonStores(ServiceRegistry& registry) {
    registry.get<UserActionsStaticticState>().initialize();
}

} // namespace zanth
