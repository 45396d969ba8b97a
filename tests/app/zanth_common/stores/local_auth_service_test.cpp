// The local-authentication store over a fake platform and over the host's own plug-in,
// which offers no biometrics: every check fails at once, without a prompt.

#include "app/zanth_common/services/settings/settings_fixture.h"
#include "common/run_sync.h"
#include "engine/engine.h"
#include "engine/plugin_registrar.h"
#include "zanth_common/stores/local_auth_service.h"
#include "zanth_common/utils/timers.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>

using namespace zanth;
using testing_support::runSync;

namespace {

// A platform whose answers the test sets; counts the prompts it would show.
struct FakePlatform {
    // Left as they are, these values describe a host with no biometrics.
    bool canCheck = false;
    QList<BiometricType> kinds;
    bool passes = false;
    int prompts = 0;
    std::chrono::milliseconds answerAfter{0}; // the time the user takes
};

// The service gets a new client from each factory call, so the answers and the prompt counter live
// in the FakePlatform they share.
class FakeClient final : public LocalAuthClient {
public:
    explicit FakeClient(FakePlatform& platform) : m_platform(platform) {}
    bool canCheckBiometrics() const override { return m_platform.canCheck; }
    QList<BiometricType> availableBiometrics() const override { return m_platform.kinds; }
    QCoro::Task<bool> authenticate() override {
        // Counted before the wait, so a prompt whose answer comes too late is counted as well.
        ++m_platform.prompts;
        // Without a delay the coroutine runs to its end without suspending, and the returned task
        // is ready at once.
        if (m_platform.answerAfter.count() > 0) {
            auto answering = timers::delay(m_platform.answerAfter);
            co_await std::move(answering);
        }
        co_return m_platform.passes;
    }

private:
    FakePlatform& m_platform;
};

class LocalAuth : public ::testing::Test {
protected:
    void SetUp() override {
        // A new settings file and secure store for each test, so a stored choice does not leak
        // into the next one.
        settings =
            testing_support::makeSettings(dir.filePath("prefs.ini"), std::make_shared<InMemorySecureStore>());
    }

    std::unique_ptr<LocalAuthService> makeService() {
        return std::make_unique<LocalAuthService>([this] { return std::make_unique<FakeClient>(platform); },
                                                  *settings);
    }

    static void expectNothingOffered(const LocalAuthService& service) {
        EXPECT_FALSE(service.canCheckBiometrics());
        EXPECT_TRUE(service.availableBiometrics().isEmpty());
        EXPECT_FALSE(service.hasBiometrics());
        EXPECT_FALSE(service.hasFaceBio());
        EXPECT_FALSE(service.hasFingerprintBio());
        EXPECT_FALSE(service.authInProgress());
        EXPECT_FALSE(service.biometricallyVerified());
    }

    // Declared before settings, so the directory is removed after the fixture has let go of its
    // settings.
    QTemporaryDir dir;
    std::shared_ptr<Settings> settings;
    FakePlatform platform;
};

} // namespace

TEST_F(LocalAuth, WithoutBiometricsEveryCheckFailsAtOnceWithoutAPrompt) {
    for (const bool chosen : {false, true}) {
        // Stored before the service is built: its constructor reads the choice, as the check
        // before init() shows.
        settings->setUseBiometricAuth(chosen);
        auto service = makeService();
        EXPECT_EQ(service->useBiometricAuth(), chosen);
        runSync(service->init());
        expectNothingOffered(*service);
        QSignalSpy progress(service.get(), &LocalAuthService::authInProgressChanged);
        for (const bool checkPreferences : {true, false}) {
            // The task is kept in a variable so that isReady() can look at it before runSync()
            // drives anything.
            auto checking = service->authenticate(checkPreferences);
            // Finished before anything awaits it: nothing waits on the user.
            EXPECT_TRUE(checking.isReady());
            EXPECT_FALSE(runSync(std::move(checking)));
        }
        // Not even a short true and false: a check that cannot succeed must not make the progress
        // state flicker.
        EXPECT_EQ(progress.count(), 0);
        expectNothingOffered(*service);
    }
    EXPECT_EQ(platform.prompts, 0);
}

TEST_F(LocalAuth, ResumeWithBiometricsChosenRunsOneSilentFailingCheck) {
    settings->setUseBiometricAuth(true);
    auto service = makeService();
    runSync(service->init());
    // init(true) takes the path of a return to the application, where the stored choice would
    // start a check; with no biometrics to ask, it ends without a prompt.
    runSync(service->init(true));
    expectNothingOffered(*service);
    EXPECT_EQ(platform.prompts, 0);
}

TEST_F(LocalAuth, APlatformWithBiometricsIsAskedOnlyWhenTheUserChoseThem) {
    platform.canCheck = true;
    platform.kinds = {BiometricType::fingerprint};
    platform.passes = true;
    auto service = makeService();
    runSync(service->init());
    EXPECT_TRUE(service->hasBiometrics());
    EXPECT_TRUE(service->hasFingerprintBio());
    EXPECT_FALSE(service->hasFaceBio());

    // The default argument respects the user's choice, still off here, so the call fails although
    // the platform would pass it.
    EXPECT_FALSE(runSync(service->authenticate()));
    EXPECT_EQ(platform.prompts, 0);
    // The set-up step asks regardless of the choice, then records it.
    EXPECT_TRUE(runSync(service->authenticate(false)));
    EXPECT_EQ(platform.prompts, 1);
    EXPECT_TRUE(service->biometricallyVerified());
    EXPECT_FALSE(service->authInProgress());
    service->clear();
    EXPECT_FALSE(service->biometricallyVerified());
}

TEST_F(LocalAuth, SetUseBiometricAuthIsStoredForTheNextStart) {
    auto service = makeService();
    QSignalSpy changed(service.get(), &LocalAuthService::useBiometricAuthChanged);
    EXPECT_FALSE(service->useBiometricAuth());
    service->setUseBiometricAuth();
    EXPECT_TRUE(service->useBiometricAuth());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(settings->useBiometricAuth());
    EXPECT_TRUE(makeService()->useBiometricAuth());
}

TEST_F(LocalAuth, ACheckThatEndsAfterTheServiceIsGoneFailsAndTouchesNothing) {
    platform.canCheck = true;
    platform.kinds = {BiometricType::face};
    platform.passes = true;
    platform.answerAfter = std::chrono::milliseconds(50);
    auto service = makeService();
    runSync(service->init());
    // QCoro tasks start when called, so the check is already waiting on its 50 ms answer here and
    // the progress flag is up.
    auto checking = service->authenticate(false);
    EXPECT_TRUE(service->authInProgress());
    // Destroys the service while its check is suspended. When the wait ends the result must be
    // false, although the platform says true, because there is no service left to record it.
    service.reset();
    EXPECT_FALSE(runSync(std::move(checking)));
    EXPECT_EQ(platform.prompts, 1);
}

TEST_F(LocalAuth, WithoutAPlatformClientItFailsClearly) {
    // An empty factory is refused by the constructor; one that returns null is found out when
    // init() calls it.
    EXPECT_THROW(LocalAuthService({}, *settings), std::invalid_argument);
    LocalAuthService service([] { return std::unique_ptr<LocalAuthClient>(); }, *settings);
    EXPECT_THROW(runSync(service.init()), std::runtime_error);
}

TEST_F(LocalAuth, TheHostPluginOffersNoBiometrics) {
    // The plug-in is built beside the tests; the engine without it gets the same default.
    QLibrary library(QCoreApplication::applicationDirPath() + "/liblocal_auth_plugin.so");
    if (!library.load())
        GTEST_SKIP() << "local_auth_plugin is not built: " << library.errorString().toStdString();
    using Register = void (*)(EnginePluginRegistrarRef);
    // The name is looked up as plain text and comes back null if absent, so the assertion has to
    // stand before the first call.
    auto registerPlugin = reinterpret_cast<Register>(library.resolve("LocalAuthPluginRegisterWithRegistrar"));
    ASSERT_NE(registerPlugin, nullptr);

    settings->setUseBiometricAuth(true);
    engine::Engine withPlugin;
    registerPlugin(withPlugin.registrarForPlugin("LocalAuthPlugin")->handle());
    engine::Engine withoutPlugin;
    // Both engines must give the same silent refusal, so a host without the plug-in behaves like
    // one that has it.
    for (engine::Engine* engine : {&withPlugin, &withoutPlugin}) {
        LocalAuthService service([engine] { return makePlatformLocalAuthClient(engine); }, *settings);
        runSync(service.init(true));
        expectNothingOffered(service);
        EXPECT_FALSE(runSync(service.authenticate()));
        EXPECT_FALSE(runSync(service.authenticate(false)));
        expectNothingOffered(service);
    }
    withPlugin.shutdown();
}
