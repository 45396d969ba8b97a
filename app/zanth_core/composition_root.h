#pragma once

#include "zanth_common/services/network/http_types.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

    // One entry of the registry's order. An entry without `add` is a subsystem not built yet:
    // its change fills the row in place.
    struct Entry {
        const char* name;
        bool eager;
        std::function<void(ServiceRegistry&)> add;
    };
    // The services, the repositories and the app stores, then the Matrix client wrapper: what the
    // remote configuration and the upgrade actions use.
    std::vector<Entry> serviceEntries(std::shared_ptr<Settings> given = {}) const;
    // The feature stores, registered after the remote configuration and the upgrade actions.
    std::vector<Entry> featureStoreEntries() const;
    // Every entry's name in order, built or not.
    static std::vector<std::string> registryOrder();

    // The registry filled in the start-up order, without the start-up steps between the two
    // halves. With no settings given, the ones already registered are used (an error names the
    // type when there are none).
    void compose(ServiceRegistry& registry, std::shared_ptr<Settings> given = {}) const;
    // The halves, for the runner; each runs its entries in order.
    void composeServices(ServiceRegistry& registry, std::shared_ptr<Settings> given = {}) const;
    void composeFeatureStores(ServiceRegistry& registry) const;

private:
    void registerMessenger(ServiceRegistry& registry) const;
    void registerMessengerState(ServiceRegistry& registry) const;
};

} // namespace zanth
