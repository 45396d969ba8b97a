// The program's start builds the same services the tests get: the HTTP stack with its request log,
// the shared repositories and the crash reports.

#include "app/zanth_common/services/settings/settings_fixture.h"
#include "common/run_sync.h"
#include "support/teststand_process.h"
#include "zanth_common/services/common_registrations.h"
#include "zanth_common/services/crash_reports/crash_report_sender.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/api_environment.h"
#include "zanth_common/services/network/auth_client.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/services/network/network_image_loader.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/repositories/users_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/in_memory_secure_store.h"
#include "zanth_common/services/version/update_windows_repository.h"
#include "zanth_common/stores/logs_state.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_content_services.h"
#include "zanth_common/ui/kit/zanth_image_services.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/completer.h"
#include "zanth_core/app_start.h"
#include "zanth_core/composition_root.h"

#include <QCoroTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zanth;
using testing_support::runSync;

namespace {

// Each test gets a fresh stand and an empty folder. The crash reporter's sink and the registry are
// process-wide and are cleared after each test, before the folder and the stand are destroyed.
class AppStart : public ::testing::Test {
protected:
    void TearDown() override {
        CrashReporter::instance().setSink({});
        ServiceRegistry::instance().reset();
    }
    QTemporaryDir dir;
    testsupport::TestStand stand;
};

TEST_F(AppStart, TheEntryPointsStartRegistersTheHttpStackTheRequestLogAndTheCrashReports) {
    auto deployment = testing_support::testDeployment();
    QUrl dsn = stand.baseUrl().resolved(QUrl("/crash-reports/api/v1/reports"));
    dsn.setUserName("key");
    deployment["crashReports"] = {{"dsn", dsn.toString().toStdString()}};
    // Has to come before openAndCompose, because the report sender takes its address from the
    // deployment and is expected to be configured afterwards.
    testing_support::useDeployment(deployment);
    ServiceRegistry& registry = ServiceRegistry::instance();
    registry.reset();

    ASSERT_TRUE(
        runSync(openAndCompose({dir.filePath("prefs.ini"), std::make_shared<InMemorySecureStore>()})));

    // find returns null for a missing service where get would throw, so each absent service fails
    // on its own line.
    EXPECT_NE(registry.find<Settings>(), nullptr);
    EXPECT_NE(registry.find<ApiClient>(), nullptr);
    EXPECT_NE(registry.find<AuthClient>(), nullptr);
    EXPECT_NE(registry.find<AuthRepository>(), nullptr);
    EXPECT_NE(registry.find<UserErrors>(), nullptr);
    EXPECT_NE(registry.find<UsersRepository>(), nullptr);
    ASSERT_NE(registry.find<CrashReportSender>(), nullptr);
    EXPECT_TRUE(registry.get<CrashReportSender>().isConfigured());

    // The screens' pictures load through the registered loader, with the token for the back end only.
    registry.get<Settings>().setAccessToken("token-of-now");
    const ZanthImageServices* pictures = ZanthImageServices::of(registry.get<KitContext>());
    ASSERT_NE(pictures, nullptr);
    // The addresses are compared: the pictures must use the registered loader itself, not a second
    // one of the same type.
    EXPECT_EQ(&pictures->loader(), &registry.get<NetworkImageLoader>());
    const QString backEnd =
        api_environment::backendUrl(registry.get<Settings>()) + "/storage/api/v1/getFile/5";
    // The token was set after composing and still shows up in the header, so it is looked up when
    // the headers are made and not kept from the start.
    EXPECT_EQ(headers::find(pictures->headersFor(backEnd, {}), "authorization"), "Bearer token-of-now");
    EXPECT_FALSE(headers::find(pictures->headersFor("https://elsewhere.example/a.png", {}), "authorization"));
    const ZanthContentServices* content = ZanthContentServices::of(registry.get<KitContext>());
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->storage(), api_environment::backendUrl(registry.get<Settings>()) + "/storage/api/v1");

    // The REST client reports to the registered request log.
    LogsState& logs = registry.get<LogsState>();
    // The base address loses its trailing slash because the path brings its own; a doubled one
    // would ask for another path.
    const QString sample = stand.baseUrl().toString(QUrl::StripTrailingSlash) + "/stand/sample.json";
    auto getting = registry.get<ApiClient>().get(sample, {}, {}, false);
    runSync(std::move(getting));
    // The size is asserted first because constLast() on an empty list is undefined.
    ASSERT_FALSE(logs.allLogs().isEmpty());
    EXPECT_TRUE(logs.allLogs().constLast()->request.url.endsWith("/stand/sample.json"));
}

// Writes that take their time, fail, or never end.
class ScriptedSecureStore final : public SecureStore {
public:
    // Slow stores the value after a delay, Fail refuses it after the same delay, and Hang never
    // answers.
    enum class Writes { Slow, Fail, Hang };
    explicit ScriptedSecureStore(Writes writes) : m_writes(writes) {}

    QCoro::Task<SecureStoreContents> readAll() override { co_return SecureStoreContents{values, {}}; }
    QCoro::Task<SecureStoreStatus> write(QString key, QString value) override {
        // Nothing completes m_never, so the write stays suspended for good, as with a keyring that
        // has stopped answering.
        if (m_writes == Writes::Hang) {
            auto never = m_never.wait();
            co_await never;
        }
        // The delay keeps the write unfinished when setAccessToken returns, so the value can be
        // there at the end only if the flush waited for it.
        auto sleeping = QCoro::sleepFor(std::chrono::milliseconds(200));
        co_await std::move(sleeping);
        if (m_writes == Writes::Fail)
            co_return SecureStoreStatus::failure("the keyring refused the entry", false);
        // Reached only after the delay and the refusal, so a key in values means that its write
        // succeeded.
        values.insert(key, value);
        co_return SecureStoreStatus::success();
    }
    QCoro::Task<SecureStoreStatus> remove(QString key) override {
        values.remove(key);
        co_return SecureStoreStatus::success();
    }
    QCoro::Task<SecureStoreStatus> removeAll() override {
        values.clear();
        co_return SecureStoreStatus::success();
    }

    // Public, so that the test can see what really reached the store.
    QHash<QString, QString> values;

private:
    Writes m_writes;
    Completer m_never;
};

TEST_F(AppStart, SecureWritesAreReportedWhenTheyFailAndWaitedForAtTheEnd) {
    using Writes = ScriptedSecureStore::Writes;
    testing_support::useDeployment();
    for (const Writes writes : {Writes::Slow, Writes::Fail, Writes::Hang}) {
        ServiceRegistry::instance().reset();
        QFile::remove(dir.filePath("prefs.ini"));
        auto store = std::make_shared<ScriptedSecureStore>(writes);
        ASSERT_TRUE(runSync(openAndCompose({dir.filePath("prefs.ini"), store})));
        QStringList reports;
        // Replaces the sink after composing. Message and extra pairs are joined into one line,
        // each pair after a blank, so that a secret in either place would be found below.
        CrashReporter::instance().setSink([&](const CrashReport& r) {
            QString text = r.message;
            for (const auto& [k, v] : r.extra)
                text += ' ' + k + v;
            reports << text;
        });
        ServiceRegistry::instance().get<Settings>().setAccessToken("at-secret-value");

        // One second covers the 200 ms of Slow and Fail, and Hang uses it up and gives false. For
        // Fail the result is still true: it says that no write is pending, not that the value was
        // stored.
        const bool flushed = flushSecureWritesBeforeExit(ServiceRegistry::instance().get<Settings>(), 1000);
        EXPECT_EQ(flushed, writes != Writes::Hang);
        EXPECT_EQ(store->values.value("accessToken"), writes == Writes::Slow ? "at-secret-value" : "");
        // The one report names the key that could not be written and must not contain its value.
        if (writes == Writes::Fail) {
            ASSERT_EQ(reports.size(), 1);
            EXPECT_TRUE(reports[0].startsWith("secure store write failed key: accessToken"))
                << reports[0].toStdString();
            EXPECT_FALSE(reports[0].contains("at-secret-value"));
        } else {
            // A hanging write raises no report: it has not failed, and the false result of the
            // flush is the only sign of it.
            EXPECT_TRUE(reports.isEmpty());
        }
        // The sink refers to reports, which ends with this pass of the loop, so it is removed
        // before that.
        CrashReporter::instance().setSink({});
    }
}

TEST_F(AppStart, AFailingSpawnedTaskReachesTheCrashReportsWithItsLabel) {
    testing_support::useDeployment();
    ASSERT_TRUE(
        runSync(openAndCompose({dir.filePath("prefs.ini"), std::make_shared<InMemorySecureStore>()})));
    QList<CrashReport> reports;
    CrashReporter::instance().setSink([&](const CrashReport& report) { reports.append(report); });

    // The lambda has no co_await or co_return and so is an ordinary function: the exception leaves
    // the call itself and is not stored in a task. spawn must turn this kind of failure into a
    // report too.
    spawn(
        nullptr, []() -> QCoro::Task<void> { throw std::runtime_error("the disk is gone"); },
        "saving a draft");

    // No waiting is needed: the failure is reported before spawn returns.
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].kind, CrashReport::Kind::Exception);
    // The report joins the label given to spawn with the text of the exception, so it tells both
    // what was being done and what went wrong.
    EXPECT_TRUE(reports[0].message.contains("saving a draft")) << reports[0].message.toStdString();
    EXPECT_TRUE(reports[0].message.contains("the disk is gone")) << reports[0].message.toStdString();
    // TearDown clears the sink but not this hook, so the test takes it away itself.
    setAsyncFailureHook({});
}

TEST_F(AppStart, AFactoryWhoseCollaboratorIsMissingNamesIt) {
    ServiceRegistry& registry = ServiceRegistry::instance();
    registry.reset();
    // Registers the repositories without the ApiClient they need. This does not fail yet, because
    // the factory runs at the first get.
    registerCommonRepositories(registry);
    try {
        (void)registry.get<UpdateWindowsRepository>();
        FAIL() << "no error";
    } catch (const ServiceNotRegistered& e) {
        // The error names the missing collaborator and not just the repository that was asked for,
        // which points straight at the absent registration.
        EXPECT_NE(std::string(e.what()).find("ApiClient"), std::string::npos) << e.what();
    }
    // A factory that threw leaves no instance behind, so the service does not count as ready after
    // the failed get.
    EXPECT_FALSE(registry.isReady<UpdateWindowsRepository>()) << "no stand-in was made";
}

TEST_F(AppStart, ComposingWithoutSettingsNamesWhatIsMissing) {
    ServiceRegistry& registry = ServiceRegistry::instance();
    registry.reset();
    try {
        // The registry is empty here. Composing relies on settings that were registered beforehand
        // and must stop with their name instead of making its own.
        CompositionRoot().compose(registry);
        FAIL() << "no error";
    } catch (const ServiceNotRegistered& e) {
        EXPECT_NE(std::string(e.what()).find("Settings"), std::string::npos) << e.what();
    }
}

} // namespace
