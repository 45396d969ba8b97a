#pragma once

#include "zanth_common/services/network/http_types.h"

#include <functional>
#include <memory>
#include <optional>

namespace engine {
class Engine;
}

namespace zanth {

class ServiceRegistry;
class Settings;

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

    // With no settings given, the ones already registered are used (an error names the type when
    // there are none).
    void compose(ServiceRegistry& registry, std::shared_ptr<Settings> given = {}) const;

private:
    void registerMessenger(ServiceRegistry& registry) const;
};

} // namespace zanth
