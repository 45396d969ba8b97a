// The start-up's registrations of the shared repositories and stores.

#include "app/zanth_common/services/settings/settings_fixture.h"
#include "zanth_common/services/common_registrations.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/image_cache.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/repositories/cms_repositories.h"
#include "zanth_common/services/repositories/common_data_repository.h"
#include "zanth_common/services/repositories/dynamic_configs_repository.h"
#include "zanth_common/services/repositories/legacy_users_repository.h"
#include "zanth_common/services/repositories/statistics_repository.h"
#include "zanth_common/services/repositories/storage_repository.h"
#include "zanth_common/services/repositories/user_actions_repository.h"
#include "zanth_common/services/repositories/users_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/version/update_windows_repository.h"

#include <boost/json/parse.hpp>

#include "zanth_common/services/network/image_file_service.h"
#include "zanth_common/services/network/network_image_loader.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zanth;

namespace {

// An empty carrier for a list of types: a function taking Types<T...> can deduce the whole list
// from one argument, without an object of any listed type.
template <typename... T> struct Types {};
using Registered =
    // A repository's collaborators come before it: looking it up makes them.
    Types<StatisticsRepository, CommonDataRepository, StorageRepository, ScreenshotsLogsRepository,
          UserActionsRepository, CmsFavoritesRepository, LegacyUsersRepository, UsersRepository,
          UserSettingsRepository, UpdateWindowsRepository, CacheManagerWrapper, ImageFileService,
          NetworkImageLoader, UserActionsStaticticState>;

template <typename... T> void expectLazyThenOne(ServiceRegistry& registry, Types<T...>) {
    // The pointer passed in is null and never read; it only tells the lambda which type U to
    // check.
    const auto check = [&]<typename U>(U*) {
        SCOPED_TRACE(typeid(U).name());
        EXPECT_TRUE(registry.isRegistered<U>());
        // Has to be asked before find, which creates the object. A type already made as a
        // collaborator of an earlier one would fail here, so the order of the list counts.
        EXPECT_FALSE(registry.isReady<U>()) << "made at its first lookup, not before";
        U* first = registry.find<U>();
        EXPECT_NE(first, nullptr);
        EXPECT_EQ(first, registry.find<U>());
    };
    (check(static_cast<T*>(nullptr)), ...);
}

// What the factories look up: the settings, the REST client and the error texts.
class CommonRegistrations : public ::testing::Test {
protected:
    // The registry is shared by the whole process, so it is emptied first. Each object is then
    // built from the one before: the settings, the client over them, the configurations over the
    // client and the error texts over those.
    void SetUp() override {
        auto& registry = ServiceRegistry::instance();
        registry.reset();
        auto settings =
            testing_support::makeSettings(dir.filePath("prefs.ini"), std::make_shared<InMemorySecureStore>());
        registry.registerSingleton<Settings>(settings);
        auto api = std::make_shared<ApiClient>(*settings, HeaderList());
        registry.registerSingleton<ApiClient>(api);
        auto configs = std::make_shared<DynamicConfigsRepository>(*api);
        registry.registerSingleton<DynamicConfigsRepository>(configs);
        registry.registerSingleton(std::make_shared<UserErrors>(*configs));
    }
    // Runs before the fixture's members are destroyed, so the registry is emptied while the
    // temporary folder still exists, and the next test finds no entries from this one.
    void TearDown() override { ServiceRegistry::instance().reset(); }

    QTemporaryDir dir;
};

TEST_F(CommonRegistrations, EveryRepositoryAndTheStatisticStoreAreLazySingletons) {
    registerCommonRepositories(ServiceRegistry::instance());
    expectLazyThenOne(ServiceRegistry::instance(), Registered{});
}

// The configuration is passed as a function, not as a value. The repository is made while nothing
// is loaded, and the same object must give the new id once loaded is filled.
TEST_F(CommonRegistrations, TheContentRepositoriesReadTheGivenConfiguration) {
    std::optional<DynamicConfig> loaded;
    registerCommonRepositories(ServiceRegistry::instance(), [&] { return loaded; });
    auto& cms = ServiceRegistry::instance().get<CmsFavoritesRepository>();
    EXPECT_EQ(cms.legacyAppId(), "");
    // The expected id comes from mobile.apps.cms.appId. The headers carry a different one, "app",
    // so reading the wrong place would show up in the comparison.
    loaded = DynamicConfig::fromJson(boost::json::parse(R"({
        "headers": {"headerSystemId": "sys", "headerAppId": "app"},
        "cloud": {"gatewayUrl": "https://gw", "microservices": {}},
        "mobile": {"apps": {"cms": {"rest": {"url": "r", "doc": "d", "description": "x"}, "web": {"url": "w"},
                                    "appId": "cms-7", "systemId": "CS", "description": "content"}}},
        "desktop": {}})")
                                         .as_object());
    EXPECT_EQ(cms.legacyAppId(), "cms-7") << "read at each call";
}

} // namespace
