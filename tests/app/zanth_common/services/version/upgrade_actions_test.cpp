// The upgrade actions: once per new version, the what's-new story, the 1.3.0 user reload and
// the token refresh of the 3.17 to 4.0 versions.

#include "app/zanth_common/services/settings/settings_fixture.h"
#include "common/qt_printers.h"
#include "common/run_sync.h"
#include "lumo_version.h"
#include "zanth_common/models/dynamic_config.h"
#include "zanth_common/models/version.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/package_info.h"
#include "zanth_common/services/version/app_version.h"
#include "zanth_common/services/version/upgrade_actions.h"
#include "zanth_common/utils/json.h"

#include <boost/json.hpp>

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zanth;
using testing_support::runSync;

namespace {

// The configuration for the user reload test. The other tests on this fixture leave config empty,
// so their loadedConfig step gives null.
const char* kConfig = R"({
  "headers": {"headerSystemId": "sys", "headerAppId": "app"},
  "cloud": {"gatewayUrl": "https://gw", "microservices": {}},
  "mobile": {"apps": {"orgstructure": {"rest": {"url": "r", "doc": "d", "description": "x"}, "web": {"url": "w"},
                                       "appId": "OA", "systemId": "OS", "description": "org", "version": "2"}}}
})";

// Runs the actions against Settings kept in a temporary prefs.ini, with steps that record their
// calls instead of doing the work. A test changes installed, config or reloadResult and calls
// run(); the steps read these members through this when they are called, so a change counts from
// the next run on.
class UpgradeActions : public ::testing::Test {
protected:
    void SetUp() override { makeSettings(App::zanth); }

    // The new object opens the same prefs.ini as the one it replaces but gets a fresh secure
    // store. A test that switches flavour therefore stores its own version first instead of
    // counting on empty settings.
    void makeSettings(App app) {
        settings = testing_support::makeSettings(dir.filePath("prefs.ini"),
                                                 std::make_shared<InMemorySecureStore>(), app);
    }

    // Steps that record what they are asked; the installed version is `installed`.
    UpgradeActionSteps steps() {
        UpgradeActionSteps s;
        s.currentVersion = [this] { return installed; };
        // The pointer leads into the fixture's optional, so it holds only until config is assigned
        // or reset.
        s.loadedConfig = [this]() -> const DynamicConfig* { return config ? &*config : nullptr; };
        // A coroutine lambda keeps its capture in the closure, not in the coroutine frame, so the
        // steps must outlive the task. In run() they do: the temporary lasts to the end of the
        // full expression that holds runSync.
        s.reloadUser = [this](bool legacy) -> QCoro::Task<LoadResult<boost::json::object>> {
            reloads.push_back(legacy);
            co_return reloadResult;
        };
        s.logout = [this] { ++logouts; };
        s.refreshToken = [this](QString reason) -> QCoro::Task<void> {
            refreshReasons << reason;
            co_return;
        };
        return s;
    }
    void run() {
        // Cleared before each run, so that a flag found set afterwards comes from this run and not
        // from an earlier one.
        settings->setAppUpdateStoryPending(false);
        runSync(executeUpgradeActions(*settings, steps()));
    }

    // Declared before settings and so destroyed after them: the directory outlives the member that
    // uses prefs.ini inside it.
    QTemporaryDir dir;
    std::shared_ptr<Settings> settings;
    QString installed = "4.2.1";
    std::optional<DynamicConfig> config;
    LoadResult<boost::json::object> reloadResult;
    // One entry per reload, holding the legacy flag it was asked with, so the size counts the
    // reloads and the values tell which service was meant.
    std::vector<bool> reloads;
    int logouts = 0;
    QStringList refreshReasons;
};

} // namespace

TEST_F(UpgradeActions, RunOncePerNewVersion) {
    EXPECT_EQ(settings->version(), "0.0.1") << "nothing stored yet";
    run();
    EXPECT_TRUE(settings->isAppUpdateStoryPending()) << "the first start counts as an upgrade";
    EXPECT_EQ(settings->version(), "4.2.1");
    EXPECT_TRUE(reloads.empty()) << "no token stored";

    run();
    EXPECT_FALSE(settings->isAppUpdateStoryPending()) << "same version again";

    installed = "4.3.0-beta.1";
    run();
    EXPECT_TRUE(settings->isAppUpdateStoryPending());
    EXPECT_EQ(settings->version(), "4.3.0-beta.1");
    installed = "4.3.0";
    run();
    EXPECT_TRUE(settings->isAppUpdateStoryPending()) << "a release ranks above its pre-release";

    // A downgrade is stored all the same, so the next comparison starts from 4.2.9 and not from
    // the highest version ever seen.
    installed = "4.2.9";
    run();
    EXPECT_FALSE(settings->isAppUpdateStoryPending()) << "a downgrade is no upgrade";
    EXPECT_EQ(settings->version(), "4.2.9");
    // All versions installed in this test lie above 4.0.0, outside the refresh range.
    EXPECT_TRUE(refreshReasons.isEmpty());
}

TEST_F(UpgradeActions, UnreadableStoredVersionCountsAsTheLowest) {
    for (const char* stored : {"garbage", "", "1.2.3.4", "-1"}) {
        // Needed in each pass, because the run before left 4.2.1 in the settings and the same
        // version again would be no upgrade.
        settings->setVersion(stored);
        run();
        EXPECT_TRUE(settings->isAppUpdateStoryPending()) << stored;
        EXPECT_EQ(settings->version(), "4.2.1") << stored;
    }
    // An installed version that does not parse leaves everything as it is.
    settings->setVersion("4.0.0");
    // The stored 4.0.0 lies below the fixture's usual 4.2.1, so only the unparsable installed
    // version can hold the story back here.
    installed = "not a version";
    run();
    EXPECT_FALSE(settings->isAppUpdateStoryPending());
    EXPECT_EQ(settings->version(), "4.0.0");
}

TEST_F(UpgradeActions, TokenRefreshOnEveryStartFrom3_17To4_0OnTheMainFlavour) {
    // Both bounds belong to the range. 3.17.0-rc.1 ranks below 3.17.0 and falls out, while
    // 4.0.0-rc.1 ranks between 3.99.0 and 4.0.0 and stays in.
    const std::vector<std::pair<const char*, bool>> table = {
        {"3.16.9", false}, {"3.17.0-rc.1", false}, {"3.17.0", true},     {"3.99.0", true},
        {"4.0.0", true},   {"4.0.1", false},       {"4.0.0-rc.1", true},
    };
    for (const auto& [version, refreshes] : table) {
        installed = version;
        refreshReasons.clear();
        run();
        run(); // the version has not changed: refreshed again all the same
        EXPECT_EQ(refreshReasons.size(), refreshes ? 2 : 0) << version;
    }
    // The last row is a step down from 4.0.1, yet it was refreshed twice and stored: the refresh
    // goes by the installed version, not by whether it is an upgrade.
    EXPECT_EQ(settings->version(), "4.0.0-rc.1");
    refreshReasons.clear();
    installed = "3.20.0";
    run();
    EXPECT_EQ(refreshReasons, QStringList({"запуск приложения на версиях 3.17.x +"}));

    // The installed version is still 3.20.0, which has just caused a refresh on the main flavour.
    // With 3.0.0 stored it also counts as an upgrade, so the story flag shows that the actions ran
    // and left out only the refresh.
    makeSettings(App::vesk);
    settings->setVersion("3.0.0");
    refreshReasons.clear();
    run();
    EXPECT_TRUE(refreshReasons.isEmpty()) << "not on the Vesk flavour";
    EXPECT_TRUE(settings->isAppUpdateStoryPending());
}

TEST_F(UpgradeActions, UserReloadBefore1_3_0) {
    config = DynamicConfig::fromJson(boost::json::parse(kConfig).as_object());
    settings->setAccessToken("token");
    settings->setUser(boost::json::object{{"userPrincipalName", "old"}});
    settings->setVersion("1.2.9");
    settings->setBackendUri(QUrl(BackendsName::fullUrl(Backends::fakeProd)));
    reloadResult = LoadResult<boost::json::object>::success({{"userPrincipalName", "new"}});
    run();
    EXPECT_EQ(reloads, std::vector<bool>({true})) << "fakeProd reloads from the legacy service";
    EXPECT_EQ(settings->user(), (boost::json::object{{"userPrincipalName", "new"}}));
    EXPECT_EQ(logouts, 0);
    // The first run stored 4.2.1, which is no longer below 1.3.0.
    run();
    EXPECT_EQ(reloads.size(), 1u) << "once only";

    // A failed reload logs out; the stored user is gone.
    settings->setVersion("1.0.0");
    settings->setBackendUri(QUrl(BackendsName::fullUrl(Backends::prod)));
    reloadResult = LoadResult<boost::json::object>::failure("Не удалось");
    run();
    // The list still holds the true of the first reload; the false added here shows that prod does
    // not use the legacy service.
    EXPECT_EQ(reloads, std::vector<bool>({true, false}));
    EXPECT_EQ(logouts, 1);
    EXPECT_FALSE(settings->user());

    // Not without a token, nor without the configuration's version, nor from 1.3.0 on.
    const auto noReload = [&](auto change) {
        settings->setVersion("1.0.0");
        settings->setAccessToken("token");
        config = DynamicConfig::fromJson(boost::json::parse(kConfig).as_object());
        change();
        reloads.clear();
        run();
        return reloads.empty();
    };
    EXPECT_TRUE(noReload([&] { settings->setAccessToken(""); }));
    EXPECT_TRUE(noReload([&] { config.reset(); }));
    // The bound itself is outside: 1.2.9 reloads, 1.3.0 does not.
    EXPECT_TRUE(noReload([&] { settings->setVersion("1.3.0"); }));
}

// The installed version is the one the program was built as, whatever a deployment file says;
// the package name is the deployment's.
TEST(AppVersion, IsTheBuiltVersion) {
    for (const boost::json::object& package :
         {boost::json::object{{"name", "invalid.test.main"}},
          boost::json::object{{"name", "invalid.test.other"}, {"version", "0.0.9+1"}}}) {
        auto deployment = testing_support::testDeployment();
        deployment["package"] = package;
        testing_support::useDeployment(deployment);
        EXPECT_EQ(currentVersion(), LUMO_VERSION);
        EXPECT_EQ(PackageInfo::installed().version, LUMO_VERSION "+" LUMO_BUILD_NUMBER);
        EXPECT_EQ(packageName(), json::toQString(package.at("name").as_string()));
    }
    testing_support::useDeployment();
    const std::optional<Version> built = Version::parse(currentVersion());
    ASSERT_TRUE(built);
    // Parsing and printing must give back the same text, so the built version has to be written in
    // the form that toString() produces.
    EXPECT_EQ(built->toString(), currentVersion());
    // 0.0.1 is what the settings report when nothing is stored, so the built version must rank
    // above it for a first start to count as an upgrade.
    EXPECT_GT(*built, Version(0, 0, 1));
}
