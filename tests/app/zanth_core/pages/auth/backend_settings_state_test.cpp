#include "app/zanth_common/services/settings/settings_fixture.h"
#include "common/manual_timers.h"
#include "zanth_common/services/settings/in_memory_secure_store.h"
#include "zanth_core/pages/auth/backend_settings_state.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace zanth;
using namespace std::chrono_literals;
using testing_support::ManualTimers;

namespace {

class BackendGate : public ::testing::Test {
protected:
    void SetUp() override {
        settings =
            testing_support::makeSettings(dir.filePath("prefs.ini"), std::make_shared<InMemorySecureStore>());
        throttle.reset();
    }
    std::unique_ptr<BackendSettingsState> makeState(QString password = {}) {
        BackendSettingsState::Hooks hooks;
        hooks.loadDynamicConfigs = [this] { ++configLoads; };
        hooks.clearSession = [this] { ++sessionClears; };
        auto state = std::make_unique<BackendSettingsState>(*settings, password, hooks, &throttle);
        state->initialize();
        return state;
    }
    void type(BackendSettingsState& state, const QString& digits) {
        for (QChar c : digits)
            state.appendDigit(c);
    }

    QTemporaryDir dir;
    ManualTimers timers;
    std::shared_ptr<Settings> settings;
    BackendGateThrottle throttle;
    int configLoads = 0;
    int sessionClears = 0;
};

TEST_F(BackendGate, KeyScriptOnTheFakeClock) {
    auto state = makeState();
    type(*state, "12345");
    EXPECT_EQ(state->passwordController().text(), "12345");
    EXPECT_TRUE(state->passwordErrorMessage().isEmpty());
    type(*state, "6");
    EXPECT_EQ(state->passwordErrorMessage(), BackendSettingsState::kWrongPassword);
    EXPECT_FALSE(state->isPasswordCorrect());
    // A seventh digit, and anything typed while the message shows, is dropped.
    type(*state, "7");
    EXPECT_EQ(state->passwordController().text(), "123456");
    state->removeLastDigit();
    EXPECT_EQ(state->passwordController().text(), "123456");
    timers.advance(999ms);
    EXPECT_EQ(state->passwordErrorMessage(), BackendSettingsState::kWrongPassword);
    timers.advance(1ms);
    EXPECT_TRUE(state->passwordErrorMessage().isEmpty());
    EXPECT_TRUE(state->passwordController().text().isEmpty());

    state->removeLastDigit();
    EXPECT_TRUE(state->passwordController().text().isEmpty()) << "Backspace on an empty entry";
    type(*state, "58094");
    state->removeLastDigit();
    type(*state, "47");
    EXPECT_TRUE(state->isPasswordCorrect());
    EXPECT_TRUE(state->passwordController().text().isEmpty());
    EXPECT_TRUE(state->passwordErrorMessage().isEmpty());
}

TEST_F(BackendGate, FromTheSixthWrongEntryTheLockDoubles) {
    auto state = makeState();
    const std::chrono::milliseconds expected[] = {1s, 1s, 1s, 1s, 1s, 2s, 4s, 8s};
    for (auto lock : expected) {
        SCOPED_TRACE(lock.count());
        type(*state, "000000");
        ASSERT_TRUE(state->isEntryLocked());
        timers.advance(lock - 1ms);
        EXPECT_TRUE(state->isEntryLocked());
        timers.advance(1ms);
        EXPECT_FALSE(state->isEntryLocked());
        EXPECT_TRUE(state->passwordController().text().isEmpty());
    }
    BackendGateThrottle capped;
    std::chrono::milliseconds last{};
    for (int i = 0; i < 30; ++i)
        last = capped.wrongEntry();
    EXPECT_EQ(last, BackendGateThrottle::kMaxLock);
}

TEST_F(BackendGate, AClosedGateIsLeftAloneByItsTimer) {
    auto state = makeState();
    type(*state, "111111");
    state->dispose();
    timers.advance(2s);
    EXPECT_EQ(state->passwordErrorMessage(), BackendSettingsState::kWrongPassword);
}

TEST_F(BackendGate, PasswordSettingOfSixDigitsOnly) {
    struct Case {
        const char* setting;
        const char* used;
    };
    for (const Case c : {Case{"", "580947"}, Case{"123456", "123456"}, Case{"12345", "580947"},
                         Case{"1234567", "580947"}, Case{"12a456", "580947"}, Case{"١٢٣٤٥٦", "580947"}}) {
        SCOPED_TRACE(c.setting);
        EXPECT_EQ(BackendSettingsState::validPassword(QString::fromUtf8(c.setting)),
                  QString::fromUtf8(c.used));
    }
    auto state = makeState("123456");
    type(*state, "123456");
    EXPECT_TRUE(state->isPasswordCorrect());
}

TEST(BackendStandAddress, HttpsOnlyAndHttpForLoopback) {
    struct Case {
        const char* address;
        bool valid;
    };
    for (const Case c :
         {Case{"https://prod.test.invalid", true}, Case{"https://www.a-b.c.d.ru", true},
          Case{"https://10.0.0.1", true}, Case{"http://127.0.0.1", true}, Case{"http://localhost", true},
          Case{"http://prod.test.invalid", false}, Case{"http://10.0.0.1", false},
          Case{"ftp://prod.test.invalid", false}, Case{"https://prod", false},
          Case{"https://prod.test.invalid/path", false}, Case{"https://prod.test.invalid:443", false},
          Case{"", false}, Case{"https://a.b.c.d.e.f.g.ru", false}}) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(BackendSettingsState::isValidStandAddress(QString::fromUtf8(c.address)), c.valid);
    }
}

TEST_F(BackendGate, IsChangedAgainstTheStoredAddress) {
    struct Case {
        const char* stored;
        Backends chosen;
        bool changed;
    };
    for (const Case c : {Case{"https://prod.test.invalid", Backends::prod, false},
                         Case{"https://prod.test.invalid:443", Backends::prod, false},
                         Case{"https://prod.test.invalid:8443", Backends::prod, true},
                         Case{"https://prod.test.invalid", Backends::dev, true}}) {
        SCOPED_TRACE(c.stored);
        settings->setBackendUri(QUrl(QString::fromUtf8(c.stored)));
        auto state = makeState();
        state->setCurrentBackend(c.chosen);
        EXPECT_EQ(state->isChanged(), c.changed);
    }
}

TEST_F(BackendGate, OpensOnTheStoredStandAndSavingAnotherClearsTheSessionFirst) {
    settings->setBackendUri(QUrl("https://dev.test.invalid:443"));
    auto state = makeState();
    EXPECT_EQ(state->rowBackends(),
              (QList<Backends>{Backends::prod, Backends::fakeProd, Backends::dev, Backends::mtest}));
    EXPECT_EQ(state->currentBackend(), Backends::dev);
    EXPECT_FALSE(state->isChanged());

    state->setCurrentBackend(Backends::fakeProd);
    EXPECT_TRUE(state->isChanged());
    EXPECT_TRUE(state->isValid());
    EXPECT_TRUE(state->saveChanges());
    EXPECT_EQ(sessionClears, 1);
    EXPECT_EQ(configLoads, 1);
    EXPECT_EQ(settings->backendUri()->host(), "fakeprod.test.invalid");
    EXPECT_FALSE(state->isChanged());

    // Saving the stand already stored logs no one out.
    EXPECT_TRUE(state->saveChanges());
    EXPECT_EQ(sessionClears, 1);
}

TEST_F(BackendGate, AnUnparsableStoredAddressOpensOnTheDefaultStand) {
    settings->setBackendUri(QUrl("::not a url::"));
    auto state = makeState();
    EXPECT_EQ(state->currentBackend(), Backends::prod);
}

TEST(BackendGateVesk, TheVeskFlavourOffersItsStandsAndReloadsNothing) {
    QTemporaryDir dir;
    ManualTimers timers;
    auto settings = testing_support::makeSettings(dir.filePath("prefs.ini"),
                                                  std::make_shared<InMemorySecureStore>(), App::vesk);
    int loads = 0;
    BackendSettingsState::Hooks hooks;
    hooks.loadDynamicConfigs = [&] { ++loads; };
    BackendSettingsState state(*settings, {}, hooks);
    state.initialize();
    EXPECT_EQ(state.rowBackends(), (QList<Backends>{Backends::veskProd, Backends::vesk}));
    EXPECT_EQ(state.currentBackend(), Backends::veskProd);
    state.setCurrentBackend(Backends::vesk);
    EXPECT_TRUE(state.saveChanges());
    EXPECT_EQ(loads, 0);
}

} // namespace
