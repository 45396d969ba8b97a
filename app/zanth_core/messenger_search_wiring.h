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
// Its two halves, in their own places of the start-up order: the assistant (lazy), and the last
// open room with the invite-link route (after the router).
void registerVirtualAssistant(ServiceRegistry& registry);
void registerLastOpenRoom(ServiceRegistry& registry);

} // namespace zanth
