#include "common_registrations.h"

#include "network/api_client.h"
#include "network/image_cache.h"
#include "network/image_file_service.h"
#include "network/network_image_loader.h"
#include "network/user_errors.h"
#include "repositories/cms_repositories.h"
#include "repositories/common_data_repository.h"
#include "repositories/dynamic_configs_repository.h"
#include "repositories/legacy_users_repository.h"
#include "repositories/statistics_repository.h"
#include "repositories/storage_repository.h"
#include "repositories/user_actions_repository.h"
#include "repositories/users_repository.h"
#include "service_registry.h"
#include "settings/settings.h"
#include "version/update_windows_repository.h"

#include <memory>

namespace zanth {

bool registerCommonEntry(ServiceRegistry& registry, std::string_view name, LoadedConfigSource configs) {
    // Each factory looks up its collaborators when it runs; the registry outlives its entries.
    if (name == "StatisticsRepository") {
        registry.registerLazySingleton<StatisticsRepository>([&registry] {
            return std::make_shared<StatisticsRepository>(registry.get<ApiClient>(),
                                                          registry.get<UserErrors>());
        });
    } else if (name == "CommonDataRepository") {
        registry.registerLazySingleton<CommonDataRepository>([&registry] {
            return std::make_shared<CommonDataRepository>(registry.get<ApiClient>(),
                                                          registry.get<UserErrors>());
        });
    } else if (name == "StorageRepository") {
        registry.registerLazySingleton<StorageRepository>([&registry] {
            return std::make_shared<StorageRepository>(registry.get<ApiClient>(), registry.get<Settings>());
        });
    } else if (name == "ScreenshotsLogsRepository") {
        registry.registerLazySingleton<ScreenshotsLogsRepository>(
            [] { return std::make_shared<ScreenshotsLogsRepository>(); });
    } else if (name == "CmsFavoritesRepository") {
        registry.registerLazySingleton<CmsFavoritesRepository>([&registry, configs] {
            return std::make_shared<CmsFavoritesRepository>(registry.get<ApiClient>(),
                                                            registry.get<UserErrors>(),
                                                            registry.get<UserActionsRepository>(), configs);
        });
    } else if (name == "UserActionsRepository") {
        registry.registerLazySingleton<UserActionsRepository>([&registry] {
            return std::make_shared<UserActionsRepository>(registry.get<ApiClient>(),
                                                           registry.get<UserErrors>());
        });
    } else if (name == "LegacyUsersRepository") {
        registry.registerLazySingleton<LegacyUsersRepository>([&registry, configs] {
            return std::make_shared<LegacyUsersRepository>(registry.get<ApiClient>(),
                                                           registry.get<UserErrors>(), configs);
        });
    } else if (name == "UsersRepository") {
        registry.registerLazySingleton<UsersRepository>([&registry] {
            return std::make_shared<UsersRepository>(registry.get<ApiClient>(), registry.get<UserErrors>(),
                                                     registry.get<UserActionsRepository>());
        });
    } else if (name == "UserSettingsRepository") {
        registry.registerLazySingleton<UserSettingsRepository>([&registry] {
            return std::make_shared<UserSettingsRepository>(registry.get<ApiClient>(),
                                                            registry.get<UserErrors>());
        });
    } else if (name == "UpdateWindowsRepository") {
        registry.registerLazySingleton<UpdateWindowsRepository>(
            [&registry] { return std::make_shared<UpdateWindowsRepository>(registry.get<ApiClient>()); });
    } else if (name == "CacheManagerWrapper") {
        registry.registerLazySingleton<CacheManagerWrapper>(
            [] { return std::make_shared<CacheManagerWrapper>(); });
    } else if (name == "ImageFileService") {
        registry.registerLazySingleton<ImageFileService>([] { return std::make_shared<ImageFileService>(); });
    } else if (name == "NetworkImageLoader") {
        registry.registerLazySingleton<NetworkImageLoader>([&registry] {
            return std::make_shared<NetworkImageLoader>(registry.get<CacheManagerWrapper>().cacheManger(),
                                                        registry.get<ImageFileService>());
        });
    } else if (name == "UserActionsStaticticState") {
        registry.registerLazySingleton<UserActionsStaticticState>([&registry] {
            return std::make_shared<UserActionsStaticticState>(registry.get<Settings>(),
                                                               registry.get<StatisticsRepository>());
        });
    } else {
        return false;
    }
    return true;
}

const std::vector<std::string_view>& commonEntryNames() {
    static const std::vector<std::string_view> names = {
        "StatisticsRepository",      "CommonDataRepository",      "StorageRepository",
        "ScreenshotsLogsRepository", "CmsFavoritesRepository",    "UserActionsRepository",
        "LegacyUsersRepository",     "UsersRepository",           "UserSettingsRepository",
        "UpdateWindowsRepository",   "CacheManagerWrapper",       "ImageFileService",
        "NetworkImageLoader",        "UserActionsStaticticState",
    };
    return names;
}

void registerCommonRepositories(ServiceRegistry& registry, LoadedConfigSource configs) {
    for (const std::string_view name : commonEntryNames())
        registerCommonEntry(registry, name, configs);
}

void initializeCommonStores(ServiceRegistry& registry) {
    registry.get<UserActionsStaticticState>().initialize();
}

} // namespace zanth
