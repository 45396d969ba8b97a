// The program's start against the local test back end: what crash reports carry when they reach
// the report service, the registry's order, and the stored back-end address checked before the
// HTTP stack exists.

#include "app/stand_http_stack.h"
#include "common/run_sync.h"
#include "support/stand_deployment.h"
#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/crash_reports/crash_reporter.h"
#include "zanth_common/services/settings/in_memory_secure_store.h"
#include "zanth_common/stores/dynamic_configs_state.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/completer.h"
#include "zanth_core/app_start.h"
#include "zanth_core/composition_root.h"
#include "zanth_core/crash_guard.h"
#include "zanth_core/my_app.h"

#include <boost/json.hpp>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

using namespace zanth;
using testing_support::runSync;

namespace {

// Fails with the given error as soon as it runs. The unreachable co_return is what makes this a
// coroutine: without it the exception would leave the call itself instead of being kept in the
// returned task.
QCoro::Task<void> throwingProbeTask(std::exception_ptr error) {
    std::rethrow_exception(error);
    co_return;
}

// A keyring that answers nothing until the test lets it, then as the plug-in does at its time
// limit: unavailable.
class KeyringHeldLocked final : public SecureStore {
public:
    QCoro::Task<SecureStoreContents> readAll() override {
        auto waiting = gate.wait();
        co_await waiting;
        // The status carries the failure and the contents stay empty, so a caller meets a locked
        // keyring as an answer to handle, not as an exception.
        co_return SecureStoreContents{{}, SecureStoreStatus::failure("read timed out", true)};
    }
    QCoro::Task<SecureStoreStatus> write(QString, QString) override { return answerLater(); }
    QCoro::Task<SecureStoreStatus> remove(QString) override { return answerLater(); }
    QCoro::Task<SecureStoreStatus> removeAll() override { return answerLater(); }

    // Public, so that the test decides when the keyring gives up. Reads and writes alike wait on
    // it, and their suspended coroutines reach it through this object, so the store has to outlive
    // them.
    Completer gate;

private:
    // Shared by the three changing operations. The arguments are not kept: nothing is ever stored,
    // and the answer after the gate opens is a failure.
    QCoro::Task<SecureStoreStatus> answerLater() {
        auto waiting = gate.wait();
        co_await waiting;
        co_return SecureStoreStatus::failure("unavailable", true);
    }
};

// Gives each test its own back end and its own folder for preferences. The registry and the crash
// reporter are process-wide, so what a start leaves in them would reach the next test if TearDown
// did not clear it.
class AppRunnerAtTheStand : public ::testing::Test {
protected:
    // The hooks go before the registry, so that nothing reported while the services are destroyed
    // still runs through a hook the test's start installed.
    void TearDown() override {
        CrashReporter::instance().setSink({});
        CrashReporter::instance().setFatalSink({});
        CrashReporter::instance().setBeforeSend({});
        ServiceRegistry::instance().reset();
    }

    // The stand's deployment, with its report service as the crash-report address.
    boost::json::object deploymentWithReports() {
        auto deployment = testing_support::standDeployment(stand);
        // The path is absolute, so resolving it keeps the stand's host and port and replaces any
        // path. The key travels as the user name of the address.
        QUrl dsn = stand.baseUrl().resolved(QUrl("/crash-reports/api/v1/reports"));
        dsn.setUserName("0123456789abcdef0123456789abcdef");
        deployment["crashReports"] = {{"dsn", dsn.toString().toStdString()}};
        return deployment;
    }
    // Asks the stand anew on each call and returns everything received so far, not just what came
    // since the last call.
    boost::json::array receivedReports() {
        const auto answer = boost::json::parse(stand.control("GET", "/_stand/crash_reports").toStdString());
        return answer.as_object().at("reports").as_array();
    }
    // Polls until at least count reports are there or five seconds have passed. Events are
    // processed in between because a report sent from this thread needs its event loop. Running
    // out of time is not an error here: the shorter list is returned, so callers check the size
    // first.
    boost::json::array waitForReports(std::size_t count) {
        QElapsedTimer waited;
        waited.start();
        boost::json::array reports = receivedReports();
        while (reports.size() < count && waited.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            reports = receivedReports();
        }
        return reports;
    }

    QTemporaryDir dir;
    testsupport::TestStand stand;
};

TEST_F(AppRunnerAtTheStand, AnErrorOfADetachedTaskArrivesWithExactlyTheHooksTags) {
    auto settings = testing_support::registerHttpStack(stand, dir.filePath("prefs.ini"));
    // The deployment that holds the report address is in place before the crash reporting starts.
    testing_support::useDeployment(deploymentWithReports());
    runSync(startCrashReporting(ServiceRegistry::instance(), dir.filePath("prefs.ini")));
    const std::string backendUrl = settings->backendUri()->toString().toStdString();

    // What the settings hold when the error happens, and the user tags expected on top of those
    // common to all rows.
    struct Case {
        const char* name;
        std::optional<QString> upn, login, domain;
        boost::json::object userTags;
    };
    const std::vector<Case> cases = {
        {"signed in", "ivan@go.lumo", "ivan", "@go", {{"userUpn", "ivan@go.lumo"}}},
        {"a login and a domain", std::nullopt, "ivan", "@go.lumo", {{"userPrevUpn", "ivan@go.lumo"}}},
        {"nothing stored", std::nullopt, std::nullopt, std::nullopt, {}},
    };
    std::size_t sent = 0;
    for (const Case& c : cases) {
        // The settings live on from row to row, so all three values are written each time; nullopt
        // wipes what the row before left behind.
        settings->setUser(
            c.upn ? std::optional(boost::json::object{{"userPrincipalName", c.upn->toStdString()}})
                  : std::nullopt);
        settings->setLogin(c.login);
        settings->setDomain(c.domain);
        // An expired token never leaves the device; the error after it does.
        spawn(nullptr, throwingProbeTask(std::make_exception_ptr(TokenInvalidException())),
              "the token probe");
        // The row's name doubles as the error text, which ties the report that arrives to its row.
        spawn(nullptr, throwingProbeTask(std::make_exception_ptr(std::runtime_error(c.name))), "the probe");
        // Two tasks fail in each row but the count grows by one, because the token error must not
        // be sent. After the third row the stand holds three reports, not six.
        const boost::json::array reports = waitForReports(++sent);
        ASSERT_EQ(reports.size(), sent) << c.name;
        const auto& report = reports.back().as_object().at("report").as_object();
        EXPECT_NE(std::string(report.at("message").as_string()).find(c.name), std::string::npos) << c.name;
        // The tags are compared as a whole object, so a tag too many fails as surely as a missing
        // one. The order of the keys plays no part.
        boost::json::object expected{{"backendName", "fakeProd"}, {"backendUrl", backendUrl}};
        for (const auto& tag : c.userTags)
            expected[tag.key()] = tag.value();
        expected["platform"] = "desktop";
        EXPECT_EQ(report.at("tags").as_object(), expected) << c.name;
    }
    // Looks through all reports once more at the end, which also finds a token report that arrived
    // after its row was checked.
    for (const auto& entry : receivedReports())
        EXPECT_EQ(std::string(entry.as_object().at("report").as_object().at("message").as_string())
                      .find("Авторизационный токен устарел"),
                  std::string::npos);
}

// An error nothing catches ends the program; its report is written before the end and reaches
// the service at the next start, once.
TEST_F(AppRunnerAtTheStand, AnErrorThatEndsTheProgramIsKeptAndSentAtTheNextStart) {
    const QString prefs = dir.filePath("prefs.ini");
    auto settings = testing_support::registerHttpStack(stand, prefs);
    testing_support::useDeployment(deploymentWithReports());
    runSync(startCrashReporting(ServiceRegistry::instance(), prefs));
    // The statement runs in a child process and the pattern is matched against its error output.
    // The test's own process lives on and sees none of the child's memory, only the files it
    // wrote; the escape catchers are installed in the child alone.
    EXPECT_DEATH(
        {
            installEscapeCatchers();
            try {
                throw std::runtime_error("the poll does not read");
            } catch (...) {
                // Called from inside the handler, so the exception is still the current one and
                // the terminate handler can read its type and text.
                std::terminate();
            }
        },
        "the program ends: the poll does not read");
    const QDir outbox(crashOutboxFolder(prefs));
    EXPECT_EQ(outbox.entryList(QDir::Files).size(), 1) << "the ending run wrote no report";
    // The ending run only writes its report; sending is left to the next start.
    EXPECT_TRUE(receivedReports().empty());
    // A file that is no report is dropped, and takes nothing with it.
    QFile junk(outbox.filePath("0-junk.json"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("{not json");
    junk.close();

    // A second call in the same process plays the next start. The same preferences path leads it
    // to the same outbox.
    runSync(startCrashReporting(ServiceRegistry::instance(), prefs));
    const boost::json::array reports = waitForReports(1);
    ASSERT_EQ(reports.size(), 1u);
    const auto& report = reports[0].as_object().at("report").as_object();
    // Kind, text, type name and tags all have to survive the way through the file, since the
    // exception itself died with the other process.
    EXPECT_EQ(report.at("kind"), "exception");
    EXPECT_EQ(report.at("message"), "the poll does not read");
    EXPECT_EQ(report.at("exceptionType"), "std::runtime_error");
    EXPECT_EQ(report.at("tags").as_object().at("platform"), "desktop");
    // Sent once: the next start finds nothing left to send.
    EXPECT_TRUE(testsupport::waitUntil([&] { return outbox.entryList(QDir::Files).isEmpty(); }, 5000));
}

TEST_F(AppRunnerAtTheStand, TheTraceSampleRateFollowsTheStoredPreference) {
    // Only a readable true raises the rate to 1.0. No file, a stored false and a file that cannot
    // be parsed all end at 0.1.
    const struct {
        const char* name;
        QByteArray file; // empty: no file
        double rate;
    } cases[] = {
        {"nothing stored", {}, 0.1},
        {"switched on", "[General]\nsentryCoverage=true\n", 1.0},
        {"switched off", "[General]\nsentryCoverage=false\n", 0.1},
        {"not a preferences file", "\x01\x02[[[=\xff\n", 0.1},
    };
    for (const auto& c : cases) {
        // Each row has a file of its own, so none reads the preference of the row before.
        const QString path = dir.filePath(QString("prefs-%1.ini").arg(c.name));
        if (!c.file.isEmpty()) {
            // The file closes at the end of this block, so its bytes are written out before the
            // start reads them.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.file);
        }
        // 0.5 is the expected rate of no row, so a start that leaves the rate alone fails in all
        // of them.
        CrashReporter::instance().setTracesSampleRate(0.5);
        runSync(startCrashReporting(ServiceRegistry::instance(), path));
        EXPECT_EQ(CrashReporter::instance().tracesSampleRate(), c.rate) << c.name;
    }
}

TEST_F(AppRunnerAtTheStand, TheRegistryFollowsTheStartUpOrderForTheBuiltEntries) {
    testing_support::useDeployment(testing_support::standDeployment(stand));
    ServiceRegistry& registry = ServiceRegistry::instance();
    registry.reset();
    // The settings are registered by the test, on a temporary file and a store in memory, so the
    // runner works with these instead of opening the user's own.
    registry.registerSingleton<Settings>(testing_support::makeSettings(
        dir.filePath("prefs.ini"), std::make_shared<InMemorySecureStore>(), App::zanth));
    bool shown = false;
    runSync(appRunner(registry, {}, [&] { shown = true; }), std::chrono::seconds(20));
    EXPECT_TRUE(shown);

    const std::vector<std::string> order = CompositionRoot::registryOrder();
    // The list and the set built from it must have the same size: a name listed twice would leave
    // 124 in the set. Adding or removing a row means changing both numbers.
    ASSERT_EQ(order.size(), 125u);
    const std::set<std::string> listed(order.begin(), order.end());
    ASSERT_EQ(listed.size(), 125u) << "each entry once";
    std::vector<std::string> registered;
    // The registry may also hold services that the list does not name. They are left out here, so
    // the comparison concerns the listed ones and their order.
    for (const std::string& name : registry.registrationOrder()) {
        if (listed.count(name))
            registered.push_back(name);
    }
    // The rows that register something, in the list's order.
    std::vector<std::string> built = CompositionRoot::builtNames();
    // The runner opens the settings before the table runs; their row finds them registered.
    std::erase(registered, "Settings");
    std::erase(built, "Settings");
    EXPECT_EQ(registered, built);
    // Two empty lists would be equal as well; the lower bound keeps the comparison above from
    // passing on next to nothing.
    EXPECT_GE(built.size(), 30u);
}

TEST_F(AppRunnerAtTheStand, OnlyAKnownStoredBackEndAddressSurvivesTheStart) {
    const QString standAddress = stand.baseUrl().toString(QUrl::StripTrailingSlash);
    // An address counts as known by what it means, not by its spelling: 443 is the default port of
    // https, so the third row is the same back end as the second. An unknown host gives way to the
    // default.
    const struct {
        QString stored;
        bool kept;
    } cases[] = {
        {"https://unknown.example", false},
        {"https://prod.test.invalid", true},
        {"https://prod.test.invalid:443", true},
        {standAddress, true},
    };
    for (const auto& c : cases) {
        testing_support::useDeployment(testing_support::standDeployment(stand));
        ServiceRegistry& registry = ServiceRegistry::instance();
        // Each row begins with an empty registry and no preferences file. Otherwise the address
        // stored by the row before would be read below as this row's fallback.
        registry.reset();
        QFile::remove(dir.filePath("prefs.ini"));
        auto settings = testing_support::makeSettings(dir.filePath("prefs.ini"),
                                                      std::make_shared<InMemorySecureStore>(), App::vesk);
        // A cleared address reads as the flavour's default.
        const std::optional<QUrl> fallback = settings->backendUri();
        settings->setBackendUri(QUrl(c.stored));
        // Setting an address does not check whether it is known, it only normalizes it. With that
        // established, a changed value after the run is the work of the start.
        ASSERT_EQ(settings->backendUri(), normalizeBackendUri(c.stored)) << c.stored.toStdString();
        registry.registerSingleton<Settings>(settings);
        runSync(appRunner(registry, {}, {}), std::chrono::seconds(20));
        EXPECT_EQ(settings->backendUri(), c.kept ? normalizeBackendUri(c.stored) : fallback)
            << c.stored.toStdString();
    }
}

TEST_F(AppRunnerAtTheStand, OnlyTheOfficeFlavourLoadsTheRemoteConfiguration) {
    for (const App flavour : {App::vesk, App::zanth}) {
        testing_support::useDeployment(testing_support::standDeployment(stand));
        ServiceRegistry& registry = ServiceRegistry::instance();
        registry.reset();
        // The stand remembers requests across starts, so those of the first flavour would be
        // counted for the second.
        stand.clearRequests();
        QFile::remove(dir.filePath("prefs.ini"));
        auto settings = testing_support::makeSettings(dir.filePath("prefs.ini"),
                                                      std::make_shared<InMemorySecureStore>(), flavour);
        // Both flavours get the same back end, which leaves the flavour as the only difference
        // between the two runs.
        settings->setBackendUri(QUrl(BackendsName::fullUrl(Backends::fakeProd)));
        registry.registerSingleton<Settings>(settings);
        runSync(appRunner(registry, {}, {}), std::chrono::seconds(20));
        // Counts the requests to both configuration paths together; one to either is enough to
        // show that a load has begun.
        const auto configRequests = [&] {
            return stand.requests("/portal-config").size() + stand.requests("/lumo-user-params").size();
        };
        // The load goes on after the runner: its request may reach the stand a moment later.
        if (flavour == App::zanth) {
            QElapsedTimer waited;
            waited.start();
            // Stops at the first request, so the ten seconds are spent only when none comes.
            while (configRequests() == 0 && waited.elapsed() < 10000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        if (flavour == App::vesk)
            EXPECT_EQ(configRequests(), 0u);
        else
            EXPECT_GT(configRequests(), 0u);
    }
}

// The root screen is shown while the remote configuration is still on its way; it applies when
// it arrives.
TEST_F(AppRunnerAtTheStand, TheRootScreenDoesNotWaitForTheRemoteConfiguration) {
    testing_support::useDeployment(testing_support::standDeployment(stand));
    ServiceRegistry& registry = ServiceRegistry::instance();
    registry.reset();
    QFile::remove(dir.filePath("prefs.ini"));
    auto settings = testing_support::makeSettings(dir.filePath("prefs.ini"),
                                                  std::make_shared<InMemorySecureStore>(), App::zanth);
    settings->setBackendUri(QUrl(BackendsName::fullUrl(Backends::fakeProd)));
    registry.registerSingleton<Settings>(settings);
    testsupport::StandScript slow;
    slow.method = "GET";
    slow.path = "/lumo-user-params/api/v1/common";
    slow.json = R"({"headers": {"headerSystemId": "s", "headerAppId": "a"},
                    "cloud": {"gatewayUrl": "http://gateway.invalid", "microservices": {}},
                    "mobile": {"apps": {}, "messengerCacheAvailable": false}})";
    // Five seconds hold the answer back well past the moment the screen is expected. A runner that
    // waited for it would find the configuration present in the callback and fail the check.
    slow.delayMs = 5000;
    slow.times = 0;
    const std::int64_t script = stand.script(slow);
    bool shown = false;
    // Starts as true, so a callback that never runs fails this check too instead of passing it by
    // default.
    bool configuredWhenShown = true;
    runSync(appRunner(registry, {},
                      [&] {
                          shown = true;
                          // Read inside the callback because the moment of showing is what
                          // matters; after runSync returns, the answer could already have come.
                          configuredWhenShown = registry.get<DynamicConfigsState>().configs().has_value();
                      }),
            std::chrono::seconds(20));
    EXPECT_TRUE(shown);
    EXPECT_FALSE(configuredWhenShown);
    auto& configs = registry.get<DynamicConfigsState>();
    QElapsedTimer waited;
    waited.start();
    // The limit has to outlast the scripted delay of five seconds. Events are processed meanwhile,
    // or the answer could not be delivered.
    while (!configs.configs() && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(configs.configs().has_value());
    // Matches messengerCacheAvailable in the scripted body.
    EXPECT_FALSE(configs.isCachingAvailable());
    stand.removeScript(script);
}

} // namespace

// The window paints the loading state at once and keeps it while the keyring holds the settings;
// at the keyring's limit the user signs in, and the window never shows nothing.
TEST_F(AppRunnerAtTheStand, ALockedKeyringKeepsTheLoadingPageUntilItsLimitThenTheSignInPage) {
    testing_support::useDeployment(testing_support::standDeployment(stand));
    ServiceRegistry& registry = ServiceRegistry::instance();
    registry.reset();
    auto keyring = std::make_shared<KeyringHeldLocked>();
    auto root = std::make_unique<MyApp>();
    // The window is laid out and counts as visible without appearing on the screen, so isVisible()
    // and the geometry can be tested.
    root->setAttribute(Qt::WA_DontShowOnScreen);
    root->resize(1280, 720);
    root->show();
    // True only if the loading page exists, is visible, fills the whole window and has a visible
    // label with the loading text. It is asked twice: right after show() and again while the start
    // is held up.
    const auto loadingShown = [&] {
        QWidget* loading = root->loadingPage();
        if (!loading || !loading->isVisible() || loading->geometry() != root->rect())
            return false;
        for (QLabel* label : loading->findChildren<QLabel*>())
            if (label->isVisible() && label->text() == "Загрузка…")
                return true;
        return false;
    };
    EXPECT_TRUE(loadingShown());

    // The callback may come after the window is gone, for instance when an assertion has ended the
    // test early. The QPointer is null by then, which the callback checks.
    QPointer<MyApp> alive(root.get());
    bool ran = false;
    // Spawned and not run to its end, since the start cannot finish before the gate opens and the
    // test has to look at the window in between.
    spawn(
        nullptr,
        [&registry, keyring, alive, &ran, this]() -> QCoro::Task<void> {
            auto running = appRunner(registry, {dir.filePath("prefs.ini"), keyring}, [&registry, alive] {
                if (alive)
                    alive->showRouter(registry);
            });
            co_await std::move(running);
            ran = true;
        },
        "the test's start");
    // Lets the start go as far as it can. The checks after it show that it stands still at the
    // keyring and has put no content into the window.
    for (int i = 0; i < 50; ++i)
        QApplication::processEvents();
    EXPECT_FALSE(ran);
    EXPECT_EQ(root->content(), nullptr);
    EXPECT_TRUE(loadingShown());

    // Releases the read, which then reports its failure. The start goes on without stored values,
    // so the route ends at the sign-in page.
    keyring->gate.complete();
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            // The registration is tested before get, which throws for a service that is not there
            // yet.
            return ran && registry.isRegistered<ZanthRouter>() &&
                   registry.get<ZanthRouter>().location() == "/login";
        },
        20000));
    // The loading page is gone from the window, not merely hidden behind the content.
    EXPECT_EQ(root->loadingPage(), nullptr);
    ASSERT_NE(root->content(), nullptr);
    EXPECT_TRUE(root->content()->isVisible());
    // The window goes while the services are still registered; TearDown empties the registry only
    // afterwards.
    root.reset();
}
