// The employee's server-side settings store and the crash-report switch against the test back end.

#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/repositories/dynamic_configs_repository.h"
#include "zanth_common/stores/desktop/windows_optimized_graphics_mode_state.h"
#include "zanth_common/stores/settings/sentry_settings_state.h"
#include "zanth_common/stores/settings/user_service_settings_state.h"
#include "zanth_common/stores/theme_state.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <memory>

using namespace zanth;
using testing_support::runSync;
using testsupport::StandScript;

namespace {

const QString kServiceSettingsSave = "/lumo-user-params/api/v1/save";
const QString kServiceSettingsSearch = "/lumo-user-params/api/v1/search";
const char* const kIvanServiceSettings = "/_stand/user-params/settings/ivan.petrov@go.lumo.test";

// Gives the store real theme, graphics and settings objects, so the tests can check what a server
// reply or a switch changes outside the store itself.
class UserServiceSettingsStand : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        theme = std::make_unique<ThemeState>(*settings);
        graphics = std::make_unique<WindowsOptimizedGraphicsModeState>(*settings);
        // The store gets plain pointers to these objects and does not own them, so they are
        // created before it.
        UserServiceSettingsState::Collaborators collaborators;
        collaborators.settings = settings.get();
        collaborators.theme = theme.get();
        collaborators.optimizedGraphics = graphics.get();
        store = std::make_unique<UserServiceSettingsState>(
            ServiceRegistry::instance().get<UserSettingsRepository>(), collaborators);
        lostConnection = EventBus::instance().subscribe<NoInternetConnectionException>(
            &context, [this](const NoInternetConnectionException& e) { events.push_back(e); });
    }
    // The store goes first because it holds pointers to the other two.
    void TearDown() override {
        store.reset();
        graphics.reset();
        theme.reset();
        SignedInStand::TearDown();
    }

    // Replaces all the groups of the signed-in user: a later call with {} leaves none of the
    // earlier ones.
    void serveGroups(const char* groups) { stand.control("PUT", kIvanServiceSettings, groups); }
    // A tap's save runs on its own; this waits until the store has its answer.
    void waitForSaves(std::size_t count) {
        QElapsedTimer waited;
        waited.start();
        // The request is logged before its answer reaches the store, so both conditions are
        // needed. The count covers all saves logged so far, so a second save waits for 2. After
        // five seconds it returns anyway, and the caller's checks fail.
        while ((stand.requests(kServiceSettingsSave).size() < count || store->isLoading()) && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    std::unique_ptr<ThemeState> theme;
    std::unique_ptr<WindowsOptimizedGraphicsModeState> graphics;
    std::unique_ptr<UserServiceSettingsState> store;
    QObject context;
    Subscription lostConnection;
    std::vector<NoInternetConnectionException> events;
};

} // namespace

// Each row gives the groups served and the state expected after initialize().
TEST_F(UserServiceSettingsStand, TheRepliedGroupsDecideOnboardingWelcomeTextSizeAndTheme) {
    struct Case {
        const char* name;
        const char* groups;
        // Onboarding and the welcome notice differ for one value: "1" turns both off, "0" or a
        // missing key turns both on, and "2" shows onboarding without the welcome.
        bool onBoarding;
        bool welcome;
        // A missing MESSENGER group gives regular, but a group present without FONT_SIZE gives
        // large.
        MessengerScale scale;
        ThemeMode theme; // starting from dark
    };
    const Case cases[] = {
        {"onboarding done", R"({"ONBOARDING": {"MAIN_ON_BOARDING": "1"}})", false, false, MessengerScale::regular,
         ThemeMode::light},
        {"onboarding new", R"({"ONBOARDING": {"MAIN_ON_BOARDING": "0"}})", true, true, MessengerScale::regular,
         ThemeMode::light},
        {"onboarding other value", R"({"ONBOARDING": {"MAIN_ON_BOARDING": "2"}})", true, false,
         MessengerScale::regular, ThemeMode::light},
        {"onboarding key missing", R"({"ONBOARDING": {}})", true, true, MessengerScale::regular, ThemeMode::light},
        {"no groups", R"({})", true, true, MessengerScale::regular, ThemeMode::light},
        {"messenger without its size", R"({"MESSENGER": {}})", true, true, MessengerScale::large,
         ThemeMode::light},
        {"messenger medium", R"({"MESSENGER": {"FONT_SIZE": "MEDIUM"}})", true, true, MessengerScale::medium,
         ThemeMode::light},
        {"experimental not ENABLE", R"({"EXTENDED": {"EXPERIMENTAL": "YES"}})", true, true,
         MessengerScale::regular, ThemeMode::light},
        {"experimental on", R"({"EXTENDED": {"EXPERIMENTAL": "ENABLE"}})", true, true, MessengerScale::regular,
         ThemeMode::dark},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serveGroups(c.groups);
        // Each row starts from the same state, with experimental functions off, the dark theme and
        // medium text. A light theme or a regular or large text afterwards can then come only from
        // the reply, not from the row before.
        settings->setExperimentalFunctionsEnabled(false);
        theme->setThemeMode(ThemeMode::dark);
        theme->changeScale(MessengerScale::medium);
        runSync(store->initialize());
        EXPECT_TRUE(store->error().isEmpty()) << store->error().toStdString();
        EXPECT_EQ(settings->showOnBoarding(), c.onBoarding);
        EXPECT_EQ(settings->showWelcomeNotification(), c.welcome);
        EXPECT_EQ(theme->messengerScale(), c.scale);
        EXPECT_EQ(theme->themeMode(), c.theme);
        // In this table the dark theme is expected exactly where EXPERIMENTAL is ENABLE, so the
        // theme column serves for the switch too.
        EXPECT_EQ(store->experimentalFeaturesAtHomepage().isEnabled(), c.theme == ThemeMode::dark);
    }
    EXPECT_TRUE(stand.requests(kServiceSettingsSave).empty()); // applying the server's groups sends nothing back
}

TEST_F(UserServiceSettingsStand, TheStandsUsersStartFromTheirOwnGroups) {
    // The opposite of the value the back end holds, so the checks below pass only if initialize()
    // overwrites it.
    settings->setAnimatedBackgroundAtHomePage(false);
    runSync(store->initialize());
    EXPECT_TRUE(store->animatedBackgroundAtHomePage().isEnabled());
    EXPECT_TRUE(settings->animatedBackgroundAtHomePage());
    EXPECT_FALSE(settings->showOnBoarding()); // the defaults' "1"
    EXPECT_EQ(settings->calendarType(), "WEEK5");
    EXPECT_EQ(settings->calendarPlaces().size(), 2u);
    EXPECT_EQ(settings->introsCompleted(),
              (boost::json::object{{"MESSENGER_INTRO", 3}, {"CALENDAR_INTRO", 2}, {"SCORES_INTRO", 1}}));

    // A new employee's onboarding is due; the rest of the defaults hold.
    const auto anna = boost::json::parse(
                          stand.control("GET", "/_stand/user-params/settings/anna.sokolova@go.lumo.test").toStdString())
                          .as_object();
    // Read straight from the back end, since the store is signed in as another user. The values
    // differ from that user's, so the groups are kept per user.
    EXPECT_EQ(anna.at("ONBOARDING").at("MAIN_ON_BOARDING"), "0");
    EXPECT_EQ(anna.at("HOME_GROUP").at("ANIMATED_BACKGROUND"), "DISABLE");
    EXPECT_EQ(anna.at("MESSENGER").at("FONT_SIZE"), "REGULAR");
}

// ONBOARDING is valid here and would turn onboarding on. It is still not applied, because one
// unknown font size makes the whole reply fail before anything changes.
TEST_F(UserServiceSettingsStand, AGroupOfTheWrongShapeAppliesNothing) {
    serveGroups(R"({"ONBOARDING": {"MAIN_ON_BOARDING": "0"}, "MESSENGER": {"FONT_SIZE": "HUGE"}})");
    settings->setShowOnBoarding(false);
    // Medium is neither the regular nor the large that a missing group or size would give, so a
    // fallback would show.
    theme->changeScale(MessengerScale::medium);
    runSync(store->initialize());
    EXPECT_TRUE(store->error().startsWith("Не удалось загрузить ваши настройки с сервера"))
        << store->error().toStdString();
    EXPECT_FALSE(store->isLoading());
    EXPECT_FALSE(settings->showOnBoarding());
    EXPECT_EQ(theme->messengerScale(), MessengerScale::medium);
}

// The row changes at once and the save follows. Success keeps the new value; a refusal puts the
// old one back in the row, the settings and the graphics state.
TEST_F(UserServiceSettingsStand, ASwitchSavesItsValueAndARefusedOneComesBack) {
    serveGroups(R"({"EXTENDED": {"OPTIMIZED_GRAPHICS_MODE": "DISABLE"}})");
    runSync(store->initialize());
    // A reference into the store, so it shows later changes without asking again.
    SettingData& row = store->optimizedGraphicsMode();
    ASSERT_FALSE(row.isEnabled());

    row.triggerEnabled(true);
    EXPECT_TRUE(row.isEnabled()); // at once
    waitForSaves(1);
    const auto saves = stand.requests(kServiceSettingsSave);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_TRUE(testsupport::jsonEquals(
        R"({"serviceName":"mobile-app","paramGroup":"EXTENDED","params":{"OPTIMIZED_GRAPHICS_MODE":"ENABLE"}})",
        saves[0].body.toStdString()));
    EXPECT_TRUE(row.isEnabled());
    // The value must reach the local settings and the graphics state as well as the server.
    EXPECT_TRUE(settings->isWindowsOptimizedGraphicsModeEnabled());
    EXPECT_TRUE(graphics->enable());

    StandScript refuse;
    refuse.method = "PATCH";
    refuse.path = kServiceSettingsSave;
    refuse.status = 500;
    refuse.json = R"({"success": false, "errors": [{"code": "X-1", "message": "boom"}]})";
    stand.script(refuse);
    row.triggerEnabled(false);
    // Checked before the event loop runs, so the refusal cannot have arrived yet.
    EXPECT_FALSE(row.isEnabled());
    // The refused request is logged too, which makes it the second.
    waitForSaves(2);
    EXPECT_TRUE(row.isEnabled()) << "a refused change goes back";
    EXPECT_TRUE(settings->isWindowsOptimizedGraphicsModeEnabled());
    EXPECT_TRUE(graphics->enable());
    EXPECT_TRUE(store->error().startsWith("Не удалось сохранить ваши настройки")) << store->error().toStdString();
    EXPECT_TRUE(events.empty());
}

// Unlike a refusal, a lost connection does not put the old value back: the change stays in force
// until the retry sends it.
TEST_F(UserServiceSettingsStand, WithoutAConnectionTheNewValueHoldsWhileTheRetryWaits) {
    runSync(store->initialize());
    SettingData& row = store->animatedBackgroundAtHomePage();
    ASSERT_TRUE(row.isEnabled());
    const QUrl backend = settings->backendUri().value_or(QUrl());
    settings->setBackendUri(QUrl("http://127.0.0.1:1"));
    row.triggerEnabled(false);
    QElapsedTimer waited;
    waited.start();
    // Waits for the event and not for a save, because no request can reach the back end at this
    // address.
    while (events.empty() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FALSE(row.isEnabled());
    EXPECT_FALSE(settings->animatedBackgroundAtHomePage());
    EXPECT_TRUE(store->error().isEmpty());

    settings->setBackendUri(backend);
    events[0].callback();
    // One save in total: the first attempt never got as far as the log.
    waitForSaves(1);
    const auto stored = boost::json::parse(stand.control("GET", kIvanServiceSettings).toStdString()).as_object();
    // The retry sent the value chosen while offline, not the one the server had before.
    EXPECT_EQ(stored.at("HOME_GROUP").at("ANIMATED_BACKGROUND"), "DISABLE");
    EXPECT_FALSE(row.isEnabled());
}

TEST_F(UserServiceSettingsStand, TurningExperimentalFunctionsOffSetsTheLightThemeAtOnce) {
    serveGroups(R"({"EXTENDED": {"EXPERIMENTAL": "ENABLE"}})");
    runSync(store->initialize());
    // Set after initialize(), so the change to light below can be put down to the switch alone.
    theme->setThemeMode(ThemeMode::dark);
    store->experimentalFeaturesAtHomepage().triggerEnabled(false);
    // No event has been processed since the tap, so the theme does not wait for the server's
    // answer.
    EXPECT_EQ(theme->themeMode(), ThemeMode::light);
    // Lets the save end before the settings are checked and the store is torn down.
    waitForSaves(1);
    EXPECT_FALSE(settings->isExperimentalFunctionsEnabled());
}

TEST_F(UserServiceSettingsStand, FullCoveragePutsARequestIdOnTheNextRequest) {
    SentrySettingsState sentry(*settings);
    runSync(sentry.initialize());
    EXPECT_FALSE(sentry.isFullDataOn());
    runSync(store->initialize());
    // One search request per initialize(), so the index below tells the request before the switch
    // from the one after it.
    ASSERT_EQ(stand.requests(kServiceSettingsSearch).size(), 1u);
    EXPECT_TRUE(stand.requests(kServiceSettingsSearch)[0].header(u"x-request-id").isEmpty());

    // Toggles instead of setting a value: this call turns full coverage on and the next one turns
    // it off.
    runSync(sentry.triggerSentrySettings());
    EXPECT_TRUE(sentry.isFullDataOn());
    EXPECT_TRUE(settings->fullSentryCoverage());
    runSync(store->initialize());
    ASSERT_EQ(stand.requests(kServiceSettingsSearch).size(), 2u);
    EXPECT_FALSE(stand.requests(kServiceSettingsSearch)[1].header(u"x-request-id").isEmpty());

    runSync(sentry.triggerSentrySettings());
    EXPECT_FALSE(settings->fullSentryCoverage());
    // A new object has no memory of the toggles, so its state shows what was written to the
    // settings.
    SentrySettingsState again(*settings);
    runSync(again.initialize());
    EXPECT_FALSE(again.isFullDataOn());
}
