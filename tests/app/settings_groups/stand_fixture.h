/*
 * Gives a test a running stand, settings kept in a temporary folder and a service registry whose
 * clients are already signed in. SetUp() points the fakeProd environment at the stand, builds the
 * settings on that deployment, registers the services and logs in last, since the login goes
 * through all of them. TearDown() empties the registry, which is shared by the whole process.
 */
#pragma once

// Registers the HTTP stack against the local test back end and signs the stand's user in.
#include "app/settings/settings_fixture.h"
#include "common/qt_printers.h"
#include "common/run_sync.h"
#include "support/json_compare.h"
#include "support/teststand_process.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/api_environment.h"
#include "zanth_common/services/network/auth_client.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/stores/logs_state.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace testing_support {

// A derived fixture that wants another flavour must set it before SetUp() runs, for example in its
// constructor; the settings are not rebuilt later.
class SignedInStand : public ::testing::Test {
protected:
    void SetUp() override {
        using namespace zanth;
        auto deployment = testDeployment();
        const QString origin = stand.baseUrl().toString(QUrl::StripTrailingSlash);
        deployment["environments"].as_object()["fakeProd"] = {
            {"origin", QString::fromLatin1(origin.toUtf8().toBase64()).toStdString()},
            {"clientSecret", "8d3f2a61-4c7e-4b9a-a2d5-6e1f0c9b7a34"}};
        deployment["mainClientId"] =
            QString::fromLatin1(QByteArray("lumo-mobile-app").toBase64()).toStdString();
        useDeployment(deployment);
        settings = makeSettings(dir.filePath("prefs.ini"), std::make_shared<InMemorySecureStore>(), flavour);
        settings->setBackendUri(QUrl(BackendsName::fullUrl(Backends::fakeProd)));

        auto& registry = ServiceRegistry::instance();
        // Drops whatever an earlier test registered, so that this test's services are the ones
        // found.
        registry.reset();
        registry.registerSingleton<Settings>(settings);
        registry.registerSingleton(std::make_shared<LogsState>());
        registry.registerSingleton(std::make_shared<UserErrors>());
        registry.registerSingleton(std::make_shared<ApiClient>(api_environment::appInfoHeaders()));
        registry.registerSingleton(std::make_shared<AuthClient>(api_environment::appInfoHeaders(), [] {}));
        registry.registerSingleton(std::make_shared<AuthRepository>());
        const auto signedIn =
            runSync(registry.get<AuthRepository>().login("ivan.petrov@go.lumo.test", "Lumo-2024!"));
        // A failed assertion here makes the test body be skipped, while TearDown() still runs.
        ASSERT_TRUE(signedIn.isSuccess()) << signedIn.errorMessage().toStdString();
        // Forgets the requests of the login, so a test counts only its own.
        stand.clearRequests();
    }
    void TearDown() override { zanth::ServiceRegistry::instance().reset(); }

    zanth::App flavour = zanth::App::zanth;
    testsupport::TestStand stand;
    // Declared before settings, so the folder is removed after the fixture has let go of them.
    QTemporaryDir dir;
    std::shared_ptr<zanth::Settings> settings;
};

} // namespace testing_support
