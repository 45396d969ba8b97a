/*
 * Gives the room backend lookups in place of pointers, so the registry is asked for the repository
 * and the cache at the moment the backend needs them, then hooks the backend in and leaves it with
 * the registry.
 */
#include "messenger_room_backend.h"

#include "zanth_common/services/service_registry.h"
#include "zanth_messenger/cache/messenger_storage.h"
#include "zanth_messenger/services/messenger_repository.h"
#include "zanth_messenger/services/repository_room_backend.h"

namespace zanth {

void registerMessengerRoomBackend(ServiceRegistry& registry) {
    auto backend =
        std::make_shared<RepositoryRoomBackend>([&registry] { return registry.find<MessengerRepository>(); },
                                                [&registry]() -> messenger::MessengerStorage* {
                                                    // A cache nobody opened holds nothing to forget.
                                                    return registry.isReady<messenger::MessengerStorage>()
                                                               ? registry.find<messenger::MessengerStorage>()
                                                               : nullptr;
                                                });
    // Comes before the registration, which moves the pointer away and leaves it null here.
    backend->install();
    registry.registerSingleton<RepositoryRoomBackend>(std::move(backend));
}

} // namespace zanth
