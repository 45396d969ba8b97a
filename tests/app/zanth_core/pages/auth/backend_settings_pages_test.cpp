#include "app/zanth_common/services/settings/settings_fixture.h"
#include "common/manual_timers.h"
#include "common/same_line.h"
#include "zanth_common/router/main_router.h"
#include "zanth_common/router/redirect_state.h"
#include "zanth_common/services/settings/in_memory_secure_store.h"
#include "zanth_common/stores/logs_state.h"
#include "zanth_common/ui/kit/app_bar_back.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_core/pages/auth/backend_settings_pages.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace zanth;
using namespace std::chrono_literals;
using testing_support::ManualTimers;

namespace {

class BackendPages : public ::testing::Test {
protected:
    void SetUp() override {
        settings =
            testing_support::makeSettings(dir.filePath("prefs.ini"), std::make_shared<InMemorySecureStore>());
        settings->setBackendUri(QUrl("https://prod.test.invalid"));
    }
    std::unique_ptr<BackendSettingsState> makeState() {
        BackendSettingsState::Hooks hooks;
        hooks.clearSession = [this] {
            ++clears;
            settings->clearUserData(true);
        };
        return std::make_unique<BackendSettingsState>(*settings, QString(), hooks, &throttle);
    }

    QTemporaryDir dir;
    ManualTimers timers;
    KitContext kit;
    LogsState logs;
    std::shared_ptr<Settings> settings;
    BackendGateThrottle throttle;
    int clears = 0;
};

TEST_F(BackendPages, TheGateTakesKeysAndGoesOnAfterTheFrame) {
    int opened = 0;
    BackendAuthPage gate(kit, makeState(), {{}, [&] { ++opened; }, {}});
    gate.resize(1280, 720);
    gate.show();
    EXPECT_EQ(gate.numPanel(), nullptr) << "the keypad only below 640";
    QTest::keyClicks(&gate, "12345a6");
    EXPECT_EQ(gate.errorView()->text(), BackendSettingsState::kWrongPassword);
    timers.advance(1s);
    EXPECT_TRUE(gate.errorView()->text().isEmpty());
    QTest::keyClicks(&gate, "580947");
    EXPECT_TRUE(gate.state().isPasswordCorrect());
    EXPECT_EQ(opened, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(opened, 1);

    gate.resize(639, 720);
    ASSERT_NE(gate.numPanel(), nullptr);
}

TEST_F(BackendPages, TheStoredStandLeavesSaveDisabledAndAnotherOneLogsOut) {
    settings->setAccessToken(QStringLiteral("token-of-prod"));
    settings->setPinCode(QStringLiteral("12345"));
    int closes = 0;
    BackendSettingsPage page(kit, makeState(), logs, {[&] { ++closes; }, {}});
    QStringList ids;
    for (ZanthListTile* row : page.rows())
        ids << row->objectName();
    EXPECT_EQ(ids, (QStringList{"@idStandConnection-Backends.prod", "@idStandConnection-Backends.fakeProd",
                                "@idStandConnection-Backends.dev", "@idStandConnection-Backends.mtest"}));
    EXPECT_FALSE(page.saveButton()->settings().onTap);
    {
        // The same stand with its port written out is no change either.
        settings->setBackendUri(QUrl("https://prod.test.invalid:443"));
        BackendSettingsPage withPort(kit, makeState(), logs, {});
        EXPECT_EQ(withPort.state().currentBackend(), Backends::prod);
        EXPECT_FALSE(withPort.saveButton()->settings().onTap);
    }

    page.state().setCurrentBackend(Backends::fakeProd);
    ASSERT_TRUE(page.saveButton()->settings().onTap);
    page.saveButton()->settings().onTap();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(clears, 1);
    EXPECT_TRUE(settings->accessToken().isEmpty());
    EXPECT_TRUE(settings->pinCode().isEmpty());
    EXPECT_EQ(settings->backendUri()->host(), QStringLiteral("fakeprod.test.invalid"));
}

TEST_F(BackendPages, TheSettingsTitleIsOnTheBackArrowsLine) {
    BackendSettingsPage page(kit, makeState(), logs, {});
    page.resize(1280, 720);
    page.show();
    QCoreApplication::processEvents();
    const auto* title = page.findChild<TextView*>(QStringLiteral("@idHeaderText"));
    const auto* back = page.findChild<AppBarBack*>();
    ASSERT_NE(title, nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(onTheLineOf(*title, *back));
}

TEST_F(BackendPages, TheVeskFlavourRowsAreItsTwoStands) {
    auto vesk = testing_support::makeSettings(dir.filePath("vesk.ini"),
                                              std::make_shared<InMemorySecureStore>(), App::vesk);
    BackendSettingsPage page(
        kit,
        std::make_unique<BackendSettingsState>(*vesk, QString(), BackendSettingsState::Hooks{}, &throttle),
        logs, {});
    QStringList rows;
    for (ZanthListTile* row : page.rows())
        rows << row->settings().value.value_or(QString()) + QLatin1Char('=') + row->objectName();
    EXPECT_EQ(rows, (QStringList{"veskProd=@idStandConnection-Backends.veskProd",
                                 "vesk=@idStandConnection-Backends.vesk"}));
}

TEST_F(BackendPages, FiveTapsOnTheHeadingShowTheLogEntryAndLeavingHidesIt) {
    int opened = 0;
    BackendSettingsPage page(kit, makeState(), logs, {{}, [&] { ++opened; }});
    for (int i = 0; i < 4; ++i)
        page.tapHeading();
    EXPECT_EQ(page.logsLink(), nullptr);
    page.tapHeading();
    ASSERT_NE(page.logsLink(), nullptr);
    page.logsLink()->settings().onTap();
    EXPECT_EQ(opened, 1);
    page.back();
    EXPECT_EQ(page.logsLink(), nullptr);
    EXPECT_FALSE(logs.isViewLogs());
}

TEST_F(BackendPages, TheChooserWithoutItsExtraIsTheGate) {
    RedirectFacts facts;
    const auto no = [] { return false; };
    facts = {no, no, no, no, no, no};
    RedirectState redirects(facts);
    auto router = buildMainRouter(redirects);
    const QString chooser = router->namedLocation(QStringLiteral("backend_settings_page"));
    EXPECT_EQ(router->resolve(chooser, {}).location,
              router->namedLocation(QStringLiteral("backend_auth_page")));
    EXPECT_EQ(router->resolve(chooser, QVariant(true)).location, chooser);
}

} // namespace
