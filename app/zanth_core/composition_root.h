#pragma once

#include "zanth_common/router/feature_module.h"
#include "zanth_common/services/network/http_types.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zanth {

// The one place that builds the program's services and app-wide stores: each is created in
// dependency order and handed its collaborators, then kept in the registry. The program's entry
// point and the tests both come through here, so both run the same HTTP stack, request log and
// crash reports.
struct CompositionRoot {
    // The headers every request of the program carries ("App-Name", "App-Version"); by default
    // those of the settings' flavour.
    std::optional<HeaderList> appInfoHeaders;
    // Called after a token reply stored new tokens.
    std::function<void()> onTokensStored;
    // Crash reports go to the deployment's service when it names one.
    bool sendCrashReports = true;
    // The host's engine, whose plug-ins serve notifications; null: none are shown.
    engine::Engine* engine = nullptr;

    // Every name of the start-up order, provided by a module or not yet.
    static std::vector<std::string> registryOrder();
    // The names of the order some module provides, in order.
    static std::vector<std::string> builtNames();

    // The registry filled in the start-up order, without the start-up steps between the two
    // halves. With no settings given, the ones already registered are used (an error names the
    // type when there are none).
    void compose(ServiceRegistry& registry, std::shared_ptr<Settings> given = {}) const;
    // The halves, for the runner; each runs its rows in order. The first also installs the
    // modules' routes and logout steps.
    void composeServices(ServiceRegistry& registry, std::shared_ptr<Settings> given = {}) const;
    void composeFeatureStores(ServiceRegistry& registry) const;

private:
    ModuleContext moduleContext(std::shared_ptr<Settings> given = {}) const;

    // Read by the clients of both halves, filled by the settings' row.
    std::shared_ptr<HeaderList> m_headers = std::make_shared<HeaderList>();
};

} // namespace zanth
