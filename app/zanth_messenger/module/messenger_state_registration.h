#pragma once

#include "zanth_common/services/network/http_types.h"

#include <functional>
#include <memory>

namespace engine {
class Engine;
}

namespace zanth {

class ServiceRegistry;

// The messenger's cache and the rooms' backend over it, the cache made at its first use.
void registerMessengerStorage(ServiceRegistry& registry);
// The root store, made at its first use; it is also what the repository and the models read of
// the messenger (its second name, MessengerStateReader, follows it). Voice and music messages play
// through the engine's audio player plug-in (silent without one). Each connection registers the
// homeserver client again through registerClient when a logout took it out of the registry.
void registerMessengerState(ServiceRegistry& registry, engine::Engine* engine = nullptr,
                            std::function<void()> registerClient = {});
void registerMessengerRepository(ServiceRegistry& registry);
// The homeserver client, made at its first use from the settings of that moment; its requests
// carry the headers the settings' row filled in.
void registerMatrixClient(ServiceRegistry& registry, std::shared_ptr<const HeaderList> headers);

} // namespace zanth
