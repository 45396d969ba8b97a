#pragma once

#include "zanth_messenger/stores/messenger_state.h"

namespace zanth {

class ServiceRegistry;

// What the root store asks of the virtual assistant: the store itself (its quiet room's start
// message), its room id, and its lookup at the first connection (main flavour only).
void wireAssistantInto(messenger::MessengerState::Collaborators& collaborators, ServiceRegistry& registry);

// The virtual assistant (lazy), and the last open room, which follows the registered router.
void registerVirtualAssistant(ServiceRegistry& registry);
void registerLastOpenRoom(ServiceRegistry& registry);
// The invite-link route's resolution on the registered router.
void installRoomJoin(ServiceRegistry& registry);

} // namespace zanth
