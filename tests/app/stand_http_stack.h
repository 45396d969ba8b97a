#pragma once

// The HTTP stack of the application pointed at a local test back end: a deployment whose
// fakeProd environment is the stand (with the stand's client), settings on that environment,
// and the program's services registered by its composition root.

#include "app/zanth_common/services/settings/settings_fixture.h"
#include "support/teststand_process.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/api_environment.h"
#include "zanth_common/services/network/auth_client.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/stores/logs_state.h"
#include "zanth_core/composition_root.h"

#include <memory>

namespace testing_support {

// The test deployment with its fakeProd environment on the stand; edit it and pass it to
// useDeployment() to change a value (a time-out, say) after registerHttpStack().
inline boost::json::object standDeployment(testsupport::TestStand& stand) {
    const auto b64 = [](const QString& text) {
        return QString::fromLatin1(text.toUtf8().toBase64()).toStdString();
    };
    auto deployment = testDeployment();
    deployment["environments"].as_object()["fakeProd"] = {
        {"origin", b64(stand.baseUrl().toString(QUrl::StripTrailingSlash))},
        {"clientSecret", "8d3f2a61-4c7e-4b9a-a2d5-6e1f0c9b7a34"}};
    deployment["mainClientId"] = b64("lumo-mobile-app");
    return deployment;
}

inline std::shared_ptr<zanth::Settings> registerHttpStack(testsupport::TestStand& stand,
                                                          const QString& prefsPath,
                                                          zanth::App flavour = zanth::App::zanth) {
    using namespace zanth;
    useDeployment(standDeployment(stand));
    auto settings = makeSettings(prefsPath, std::make_shared<InMemorySecureStore>(), flavour);
    settings->setBackendUri(QUrl(BackendsName::fullUrl(Backends::fakeProd)));

    auto& registry = ServiceRegistry::instance();
    registry.reset();
    CompositionRoot root;
    root.sendCrashReports = false;
    root.compose(registry, settings);
    return settings;
}

} // namespace testing_support
