// Ending the onboarding against the test back end: the page as the program builds it saves the
// setting once, clears the preference and ends the start-up where "next" says; without a
// connection or with a refused save it still goes on, and the save's retry ends nothing again.

#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/router/main_router.h"
#include "zanth_common/router/redirect_state.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/logout/logout.h"
#include "zanth_common/services/repositories/dynamic_configs_repository.h"
#include "zanth_common/stores/settings/user_service_settings_state.h"
#include "zanth_common/ui/kit/flat_text_button.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_core/store_startup.h"
#include "zanth_workspace/onboarding/pages/on_boarding.h"
#include "zanth_workspace/onboarding/ui/on_boarding_carousel.h"
#include "zanth_workspace/workspace_module.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QUrl>

#include <functional>
#include <memory>

using namespace zanth;
using namespace zanth::workspace;
using testing_support::runSync;
using testsupport::StandScript;

namespace {

// Drives the onboarding page against a running test back end and checks three things: what the
// server receives, the local preference, and where the start-up ends. The fixture initialises a
// settings store over the signed-in session and then wipes the recorded requests, so a test counts
// only the saves its own clicks cause. One test gets the page from the route table's builder with
// a real router; the other two build it directly and count its ends through a callback. Results
// arrive through the event loop, so the tests spin it until a condition holds instead of checking
// right after a click.
const QString kOnBoardingSavePath = "/lumo-user-params/api/v1/save";
const char* const kIvanOnBoardingSettings = "/_stand/user-params/settings/ivan.petrov@go.lumo.test";
const char* const kOnBoardingSaveBody =
    R"({"serviceName":"mobile-app","paramGroup":"ONBOARDING","params":{"MAIN_ON_BOARDING":"1"}})";

// Processes events in slices of up to 10 ms until the condition holds, and returns false once ms
// have passed. The condition is tested before the deadline, so one that already holds succeeds
// without any event being processed.
bool standSpinsUntil(const std::function<bool()>& condition, int ms = 10000) {
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

class OnBoardingStand : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        UserServiceSettingsState::Collaborators collaborators;
        collaborators.settings = settings.get();
        store = std::make_shared<UserServiceSettingsState>(
            ServiceRegistry::instance().get<UserSettingsRepository>(), collaborators);
        runSync(store->initialize());
        // Drops what the sign-in and the store's initialisation sent; without this, saves() could
        // not be compared with an exact count.
        stand.clearRequests();
        // Due, whatever the server said.
        settings->setShowOnBoarding(true);
        // Each event is kept whole, with its callback, so that a test can run the retry later at a
        // moment of its choosing.
        lostConnection = EventBus::instance().subscribe<NoInternetConnectionException>(
            &context, [this](const NoInternetConnectionException& e) { events.push_back(e); });
    }
    void TearDown() override {
        // The page goes first because its context holds raw pointers to the store and the
        // settings, and both must outlive it.
        page.reset();
        lostConnection = {};
        store.reset();
        SignedInStand::TearDown();
    }

    // The page over the store, its start-up's end counted.
    OnBoarding& open() {
        OnBoardingContext c;
        c.kit = &kit;
        c.state.settingsStore = store.get();
        c.state.settings = settings.get();
        // The end of the start-up only raises a counter here, so a second end would show as 2 and
        // no router is needed.
        c.state.nextEnd = [this] { ++ends; };
        page = std::make_unique<OnBoarding>(c);
        page->setAttribute(Qt::WA_DontShowOnScreen);
        page->resize(920, 664);
        page->show();
        return *page;
    }
    std::vector<testsupport::RecordedRequest> saves() { return stand.requests(kOnBoardingSavePath); }
    // Asks the back end for the value it holds, so the check does not rest on what the client
    // believes it saved. A missing key makes at() throw, so a setting that was never stored fails
    // the test instead of reading as empty text.
    QString storedOnBoarding() {
        const auto stored =
            boost::json::parse(stand.control("GET", kIvanOnBoardingSettings).toStdString()).as_object();
        return QString::fromStdString(
            std::string(stored.at("ONBOARDING").at("MAIN_ON_BOARDING").as_string()));
    }

    KitContext kit;
    std::shared_ptr<UserServiceSettingsState> store;
    std::unique_ptr<OnBoarding> page;
    int ends = 0;
    QObject context;
    Subscription lostConnection;
    std::vector<NoInternetConnectionException> events;
};

} // namespace

TEST_F(OnBoardingStand, TheProgramsPageSavesOnceClearsThePreferenceAndEndsWhereNextSays) {
    ServiceRegistry& registry = ServiceRegistry::instance();
    registry.registerSingleton<KitContext>(std::make_shared<KitContext>());
    registry.registerSingleton<UserServiceSettingsState>(store);
    registry.registerSingleton<LogoutSteps>(std::make_shared<LogoutSteps>());
    const auto yes = [] { return true; };
    RedirectState redirects(RedirectFacts{yes, yes, yes, yes, [] { return false; }, yes});
    registry.registerSingleton<ZanthRouter>(std::shared_ptr<ZanthRouter>(buildMainRouter(redirects)));
    ZanthRouter& router = registry.get<ZanthRouter>();
    registerStoreStartUp(registry);
    WorkspaceModule().installRoutes(router.routes(), registry);
    // indexOf is negative for an unknown name and an entry may lack a builder, so both are checked
    // before the loop calls the builder.
    const int route = router.routes().indexOf(QStringLiteral("on_boarding"));
    ASSERT_GE(route, 0);
    ASSERT_TRUE(router.routes().at(route).builder);

    struct Case {
        const char* name;
        const char* at;
        bool skip; // else "Дальше" to the last page and "Приступим!"
        const char* ends;
    };
    // In the first case next decodes from %2Fcontacts%2Fall to /contacts/all, and the page must
    // end there. The second case has no next and must end at /messenger.
    const Case cases[] = {
        {"skipped on the first page, with next", "/on-boarding?next=%2Fcontacts%2Fall", true,
         "/contacts/all"},
        {"started on the last page, without next", "/on-boarding", false, "/messenger"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one store, router and back end. Without this reset the second would
        // count the first one's save and find the preference already cleared.
        stand.clearRequests();
        settings->setShowOnBoarding(true);
        router.go(QString::fromUtf8(c.at));
        ASSERT_TRUE(standSpinsUntil([&] { return router.uri().path() == "/on-boarding"; }));
        // The builder gets an empty RouterState, so the target in next cannot come from that
        // argument; the router must already stand at the case's address. The test owns the
        // returned widget, which is destroyed at the end of each round.
        std::unique_ptr<QWidget> built(router.routes().at(route).builder(RouterState{}));
        auto* onBoarding = qobject_cast<OnBoarding*>(built.get());
        ASSERT_NE(onBoarding, nullptr);
        onBoarding->setAttribute(Qt::WA_DontShowOnScreen);
        onBoarding->resize(920, 664);
        onBoarding->show();
        if (c.skip) {
            QTest::mouseClick(onBoarding->skipButton(), Qt::LeftButton);
            QTest::mouseClick(onBoarding->skipButton(), Qt::LeftButton); // a second press saves nothing more
        } else {
            // Pages count from 0: the presses fall on pages 0, 1 and 2 and lead to the last one.
            // Each waits until the carousel rests on the expected page, so no press lands in the
            // middle of a move.
            for (int i = 0; i < 3; ++i) {
                ASSERT_TRUE(standSpinsUntil([&] {
                    return !onBoarding->carousel()->isMoving() && onBoarding->state().currentIndex() == i;
                }));
                QTest::mouseClick(onBoarding->mainButton()->surface(), Qt::LeftButton);
            }
            ASSERT_TRUE(standSpinsUntil(
                [&] { return onBoarding->state().isLastPage() && !onBoarding->carousel()->isMoving(); }));
            // Turning the pages sends nothing; the save may come only from the press on the last
            // page.
            EXPECT_TRUE(saves().empty());
            QTest::mouseClick(onBoarding->mainButton()->surface(), Qt::LeftButton);
        }
        const QString target = QString::fromUtf8(c.ends);
        ASSERT_TRUE(standSpinsUntil([&] {
            // Decoded before the comparison, so that an address still carrying %2F matches the
            // plain path.
            return QUrl::fromPercentEncoding(router.uri().toString().toUtf8()) == target;
        })) << router.uri().toString().toStdString();
        EXPECT_FALSE(settings->showOnBoarding());
        ASSERT_EQ(saves().size(), 1u);
        EXPECT_EQ(saves()[0].method, "PATCH");
        EXPECT_TRUE(testsupport::jsonEquals(kOnBoardingSaveBody, saves()[0].body.toStdString()))
            << saves()[0].body.toStdString();
        EXPECT_EQ(storedOnBoarding(), "1");
    }
}

TEST_F(OnBoardingStand, WithoutAConnectionItStillGoesOnAndTheRetryEndsNothingAgain) {
    OnBoarding& onBoarding = open();
    const QUrl backend = settings->backendUri().value_or(QUrl());
    // The test counts on nothing listening at this port, so the save fails to connect instead of
    // getting an answer.
    settings->setBackendUri(QUrl("http://127.0.0.1:1"));
    QTest::mouseClick(onBoarding.skipButton(), Qt::LeftButton);
    // The page's end and the event are awaited together, so their order does not matter.
    ASSERT_TRUE(standSpinsUntil([&] { return ends == 1 && !events.empty(); }));
    EXPECT_EQ(events.size(), 1u) << "the no-connection event with its retry";
    EXPECT_FALSE(settings->showOnBoarding());
    // A lost connection is reported by the event and leaves the store's error empty. A refused
    // save does the reverse: error text and no event.
    EXPECT_TRUE(store->error().isEmpty());

    settings->setBackendUri(backend);
    events[0].callback();
    // A recorded request shows only that the back end received the save; the store must also have
    // stopped loading before the outcome is read.
    ASSERT_TRUE(standSpinsUntil([&] { return !saves().empty() && !store->isLoading(); }));
    EXPECT_EQ(storedOnBoarding(), "1");
    // Lets queued work run, so that a second end caused by the retry would be counted before the
    // check.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(ends, 1);
}

TEST_F(OnBoardingStand, ARefusedSaveStillGoesOnWithTheStoresError) {
    StandScript refuse;
    refuse.method = "PATCH";
    refuse.path = kOnBoardingSavePath;
    refuse.status = 500;
    refuse.json = R"({"success": false, "errors": [{"code": "X-1", "message": "boom"}]})";
    // The scripted refusal has to be in place before the click sends the PATCH. The server is
    // reachable here and answers 500, which is a different path from a lost connection.
    stand.script(refuse);
    OnBoarding& onBoarding = open();
    QTest::mouseClick(onBoarding.skipButton(), Qt::LeftButton);
    ASSERT_TRUE(standSpinsUntil([&] { return ends == 1; }));
    EXPECT_FALSE(settings->showOnBoarding());
    EXPECT_TRUE(store->error().startsWith("Не удалось сохранить ваши настройки"))
        << store->error().toStdString();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(saves().size(), 1u);
}
