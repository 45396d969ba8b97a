// Where the program's splash sends the user at the end of its start-up, on the program's router.

#include "app/zanth_common/services/settings/settings_fixture.h"
#include "zanth_common/router/main_router.h"
#include "zanth_common/router/redirect_state.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/platform/vpn_probe.h"
#include "zanth_common/services/settings/in_memory_secure_store.h"
#include "zanth_common/stores/home/home_sources.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_core/store_startup.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using namespace zanth;

namespace {

// Sets up the registry with just the settings, the kit and the real main router, then calls the
// hooks of splashContext directly. No Splash page runs its start-up here; the tests look at where
// each hook leaves the router.
class SplashWiring : public ::testing::Test {
protected:
    void SetUp() override {
        ServiceRegistry& registry = ServiceRegistry::instance();
        // The registry is one for the whole process, so it is emptied before each test as well as
        // after it.
        registry.reset();
        settings = testing_support::makeSettings(dir.filePath("prefs.ini"), std::make_shared<InMemorySecureStore>(),
                                                 App::zanth);
        registry.registerSingleton<Settings>(settings);
        registry.registerSingleton<KitContext>(std::make_shared<KitContext>());
        const auto yes = [] { return true; };
        // The fixture keeps this state because the router is built on a reference to it.
        redirects = std::make_unique<RedirectState>(RedirectFacts{yes, yes, yes, yes, [] { return false; }, yes});
        registry.registerSingleton<ZanthRouter>(std::shared_ptr<ZanthRouter>(buildMainRouter(*redirects)));
    }
    // Runs before the members are destroyed, so the registry lets go of the router while the
    // redirect state still exists.
    void TearDown() override { ServiceRegistry::instance().reset(); }

    ZanthRouter& router() { return ServiceRegistry::instance().get<ZanthRouter>(); }
    // Goes to the splash address, builds a fresh context, runs one hook and returns the router's
    // address after the loop has turned. The result is percent-decoded, so next=%2Fcontacts%2Fall
    // comes back as next=/contacts/all.
    QString at(const QString& splash, const std::function<void(SplashContext&)>& step) {
        router().go(splash);
        SplashContext context = splashContext(ServiceRegistry::instance());
        step(context);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        return QUrl::fromPercentEncoding(router().uri().toString(QUrl::FullyEncoded).toUtf8());
    }

    QTemporaryDir dir;
    std::shared_ptr<Settings> settings;
    std::unique_ptr<RedirectState> redirects;
};

} // namespace

TEST_F(SplashWiring, TheEndFollowsNextOrGoesToTheMessenger) {
    const auto end = [](SplashContext& c) { c.nextEnd(); };
    // A next that names the splash itself would lead in a circle, so it ends at the messenger, as
    // do a missing one and a full address on another host.
    EXPECT_EQ(at("/splash?next=%2Fsplash", end), "/messenger");
    EXPECT_EQ(at("/splash?next=%2Fcontacts%2Fall", end), "/contacts/all");
    EXPECT_EQ(at("/splash", end), "/messenger");
    EXPECT_EQ(at("/splash?next=https%3A%2F%2Felsewhere.test%2F", end), "/messenger");
}

TEST_F(SplashWiring, TheOnboardingKeepsTheQueryAndWithoutItsPageTheStartUpEnds) {
    const auto onboarding = [](SplashContext& c) { c.goToOnBoarding(); };
    const auto story = [](SplashContext& c) { c.goToAppUpdateStory(); };
    // While a route has no page builder, its hook behaves like the plain end and follows next.
    EXPECT_EQ(at("/splash?next=%2Fcontacts%2Fall", onboarding), "/contacts/all") << "no onboarding page yet";
    EXPECT_EQ(at("/splash?next=%2Fcontacts%2Fall", story), "/contacts/all") << "no story page yet";

    router().routes().setBuilder(QStringLiteral("on_boarding"),
                                 [](const RouterState&) -> QWidget* { return new QLabel("onboarding"); });
    // The query travels along to the onboarding address, so the place the user first wanted is not
    // lost.
    EXPECT_EQ(at("/splash?next=%2Fcontacts%2Fall", onboarding), "/on-boarding?next=/contacts/all");
}

TEST_F(SplashWiring, TheUpdateStoryShowsOnlyWhenTheContentServiceHasOne) {
    router().routes().setBuilder(QStringLiteral("app_update_story_page"),
                                 [](const RouterState&) -> QWidget* { return new QLabel("story"); });
    auto sources = std::make_shared<FeatureSources>();
    ServiceRegistry::instance().registerSingleton<FeatureSources>(sources);
    const auto story = [](SplashContext& c) { c.goToAppUpdateStory(); };
    int asked = 0;
    for (const bool has : {true, false}) {
        // The lambda stays in sources until the next pass replaces it, and at() turns the loop
        // before that, so the coroutine can finish while its captures exist. Each pass has its own
        // value of has, while asked is shared.
        sources->hasAppUpdateStory = [&asked, has]() -> QCoro::Task<bool> {
            ++asked;
            co_return has;
        };
        EXPECT_EQ(at("/splash?next=%2Fcontacts%2Fall", story),
                  has ? "/app-update-story-page?next=/contacts/all" : "/contacts/all");
    }
    // One question for each navigation: the service is asked again the second time and its first
    // answer is not reused.
    EXPECT_EQ(asked, 2);
}

TEST_F(SplashWiring, ARegisteredProbeAnswersForTheSystemAndTheFlagsAreTheSettings) {
    ServiceRegistry& registry = ServiceRegistry::instance();
    // The probe gets a fixed list with one interface, so the answer does not depend on the network
    // of the machine running the test.
    registry.registerSingleton<VpnProbe>(
        std::make_shared<VpnProbe>([] { return QList<NetworkInterfaceFacts>{{"wg0", true}}; }));
    settings->setShowOnBoarding(true);
    settings->setAppUpdateStoryPending(true);
    settings->setPinCode(QStringLiteral("24680"));
    const SplashContext context = splashContext(registry);
    EXPECT_TRUE(context.isVpnActive());
    EXPECT_TRUE(context.showOnBoarding());
    EXPECT_TRUE(context.appUpdateStoryPending());
    EXPECT_EQ(context.pinCode(), "24680");
    EXPECT_FALSE(context.isVesk);
    EXPECT_EQ(context.firstName, QString()); // no stored user
}
