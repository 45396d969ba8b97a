#pragma once

// Registers the HTTP stack against the local test back end and signs the stand's user in.
#include "app/stand_http_stack.h"
#include "app/zanth_common/services/settings/settings_fixture.h"
#include "common/environment_of_its_own.h"
#include "common/qt_printers.h"
#include "common/run_sync.h"
#include "support/json_compare.h"
#include "support/teststand_process.h"
#include "zanth_common/services/crash_reports/crash_reporter.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/api_environment.h"
#include "zanth_common/services/network/auth_client.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/stores/logs_state.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

namespace testing_support {

class SignedInStand : public ::testing::Test {
protected:
    SignedInStand() = default;
    // A stand on fixtures of the test's own.
    explicit SignedInStand(testsupport::TestStand::Options options) : stand(std::move(options)) {}

    void SetUp() override {
        using namespace zanth;
        settings = testing_support::registerHttpStack(stand, dir.filePath("prefs.ini"), flavour);
        auto& registry = zanth::ServiceRegistry::instance();
        const auto signedIn =
            runSync(registry.get<AuthRepository>().login("ivan.petrov@go.lumo.test", "Lumo-2024!"));
        ASSERT_TRUE(signedIn.isSuccess()) << signedIn.errorMessage().toStdString();
        stand.clearRequests();
    }
    // A test that leaves a Matrix request or reply outside the definitions fails.
    void TearDown() override {
        zanth::ServiceRegistry::instance().reset();
        if (stand.isRunning()) {
            EXPECT_EQ(stand.matrixViolations().toStdString(), "[]");
        }
    }

    zanth::ApiClient& api() { return zanth::ServiceRegistry::instance().get<zanth::ApiClient>(); }
    const zanth::UserErrors& userErrors() {
        return zanth::ServiceRegistry::instance().get<zanth::UserErrors>();
    }

    zanth::App flavour = zanth::App::zanth;
    testsupport::TestStand stand;
    QTemporaryDir dir;
    // The program's data and cache folders (the messenger's cache file, the files viewed) lie in
    // the test's own folder: a logout removes them, and no other test, running beside this one,
    // nor anyone's profile loses its own.
    EnvironmentOfItsOwn dataHome{"XDG_DATA_HOME", dir.filePath("data")};
    EnvironmentOfItsOwn cacheHome{"XDG_CACHE_HOME", dir.filePath("cache")};
    std::shared_ptr<zanth::Settings> settings;
};

// Signed in, with the crash reports collected in `reports`, and without the request log, whose
// failure reports would mix with the ones a test checks.
class SignedInStandWithReports : public SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        auto& registry = zanth::ServiceRegistry::instance();
        registry.unregister<zanth::LogsState>();
        zanth::CrashReporter::instance().setBeforeSend({});
        zanth::CrashReporter::instance().setSink(
            [this](const zanth::CrashReport& r) { reports << r.message; });
    }
    void TearDown() override {
        zanth::CrashReporter::instance().setSink({});
        SignedInStand::TearDown();
    }

    QStringList reports;
};

} // namespace testing_support
