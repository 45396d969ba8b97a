#pragma once

#include "zanth_messenger/stores/messenger_state.h"

namespace zanth {

class ServiceRegistry;

// What the root store asks of the virtual assistant: its room id, and its lookup at the first
// connection (main flavour only).
void wireAssistantInto(messenger::MessengerState::Collaborators& collaborators, ServiceRegistry& registry);

// The virtual assistant and the last open room as registry singletons, and the invite-link
// route's resolution on the registered router. After the router and the messenger are registered.
void registerMessengerSearch(ServiceRegistry& registry);

} // namespace zanth
