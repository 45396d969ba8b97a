/*
 * Builds a fake deployment as JSON, installs it for the whole process through
 * Deployment::setCurrent and opens Settings on top of it. A test either passes its own edited
 * object to useDeployment() or lets makeSettings() install the stock one. The flag behind
 * deploymentInstalled() links the two, so makeSettings() does not overwrite a deployment chosen
 * earlier. Since the deployment is global, a test that changes it has to call useDeployment()
 * again before others rely on the stock values.
 */
#pragma once

// Settings for unit tests: a temporary preferences file, an in-memory secure store and a
// deployment with one distinct fake origin per environment.

#include "common/run_sync.h"
#include "zanth_common/services/settings/deployment.h"
#include "zanth_common/services/settings/in_memory_secure_store.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/services/settings/string_to_base64.h"

#include <boost/json/serialize.hpp>

#include <QString>

#include <memory>
#include <string>

namespace testing_support {

// The deployment the settings tests run with; edit it and pass it to useDeployment().
inline boost::json::object testDeployment() {
    const auto b64 = [](const char* text) {
        return zanth::StringToBase64().encode(QString::fromUtf8(text)).toStdString();
    };
    boost::json::object environments;
    // Boost.JSON turns a braced list into an object only when each element is a pair that starts
    // with a string; any other shape becomes an array, so keep every field a two-item pair.
    environments["prod"] = {{"origin", b64("https://prod.test.invalid")},
                            {"clientSecret", "11111111-1111-4111-8111-111111111111"}};
    environments["fakeProd"] = {{"origin", b64("https://fakeprod.test.invalid")},
                                {"clientSecret", "22222222-2222-4222-8222-222222222222"}};
    environments["dev"] = {{"origin", b64("https://dev.test.invalid")},
                           {"clientSecret", "33333333-3333-4333-8333-333333333333"}};
    // The mtest and custom origins are plain text while the other five go through b64; an edited
    // copy should keep the form of the entry it replaces.
    environments["mtest"] = {{"origin", "https://mtest.test.invalid"}};
    environments["vesk"] = {{"origin", b64("https://vesk.test.invalid")}};
    environments["veskProd"] = {{"origin", b64("https://veskprod.test.invalid")}};
    environments["custom"] = {{"origin", "https://custom.test.invalid"}};
    boost::json::object root;
    root["environments"] = std::move(environments);
    root["mainClientId"] = b64("test-main-client");
    root["veskClientSecret"] = "TestVeskSecret000000000000000000";
    root["loginDomains"] = {{"goPrefix", ""},
                            {"goSuffix", ".test.invalid"},
                            {"rfPrefix", "rf."},
                            {"rfSuffix", ".test.invalid"},
                            {"corvaneSuffix", "-it.test.invalid"},
                            {"fakeProdCorvaneSuffix", ".stand.test.invalid"}};
    root["texts"] = {{"domain", b64("maker")},
                     {"corvaneDomain", b64("corvane")},
                     {"androidBundleId", b64("invalid.test.main")},
                     {"insuarance", b64("Test Insurance")},
                     {"urlForVcard", b64("https://www.test.invalid")},
                     {"organizationForVcard", b64("Test Organisation")},
                     {"universityAppName", b64("Test University")},
                     {"yourIdeas", b64("Test Ideas")},
                     {"cardNumber", b64("Test card number")}};
    root["apps"] = {
        {"zanth", {{"title", "Main"}, {"webAddress", "https://web.test.invalid"}, {"appName", "main-app"}}},
        {"vesk",
         {{"title", "Vesk"},
          {"webAddress", "https://vesk-web.test.invalid"},
          {"appName", "vesk-app"},
          {"packageId", "invalid.test.vesk"}}}};
    root["package"] = {{"name", "invalid.test.main"}};
    root["basePhoneNumber"] = "74950000000";
    return root;
}

// A static inside an inline function is one object for the whole program, so a deployment
// installed from one test source is also seen by the others.
inline bool& deploymentInstalled() {
    static bool installed = false;
    return installed;
}

// Goes through JSON text, so the test values pass the real Deployment::fromJson() instead of being
// put in place directly. Called without an argument it restores the stock deployment, which is how
// fixtures reset the global state.
inline void useDeployment(const boost::json::object& deployment = testDeployment()) {
    deploymentInstalled() = true;
    const std::string text = boost::json::serialize(deployment);
    zanth::Deployment::setCurrent(
        zanth::Deployment::fromJson(QByteArray::fromStdString(text), QStringLiteral("test deployment")));
}

// A Settings of the flavour over the given stores, initialised (initStorage has run) and not
// registered. Installs testDeployment() unless a test installed a deployment before.
inline std::shared_ptr<zanth::Settings> makeSettings(const QString& preferencesPath,
                                                     std::shared_ptr<zanth::SecureStore> secureStore,
                                                     zanth::App app = zanth::App::zanth) {
    // The deployment goes in before the Settings exist, because defaults such as appName
    // ("main-app") come from it.
    if (!deploymentInstalled())
        useDeployment();
    auto settings = zanth::Settings::create(app, {preferencesPath, std::move(secureStore)});
    // Blocks until the stores are read. Before this step accessToken() is empty even when the
    // secure store holds one.
    runSync(settings->initStorage());
    return settings;
}

} // namespace testing_support
