/*
 * Registers a lazy folders store that looks its repository up in the registry at each call, not
 * when it is made; the registry is captured by reference and must outlive the store.
 */
#include "messenger_folders_registration.h"

#include "zanth_common/services/service_registry.h"
#include "zanth_messenger/services/messenger_repository.h"
#include "zanth_messenger/stores/messenger_folders_state.h"

namespace zanth {

void registerMessengerFolders(ServiceRegistry& registry) {
    using messenger::MessengerFoldersState;
    registry.registerLazySingleton<MessengerFoldersState>([&registry]() {
        MessengerFoldersState::Collaborators c;
        c.repository = [&registry] { return registry.find<MessengerRepository>(); };
        return std::make_shared<MessengerFoldersState>(std::move(c));
    });
}

} // namespace zanth
