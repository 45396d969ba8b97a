#pragma once

namespace zanth {

class ServiceRegistry;

// Registers and installs the rooms' backend over the registry's repository and cache. Registered
// after them, it ends before them, and ending it takes it out of the rooms' hook.
void registerMessengerRoomBackend(ServiceRegistry& registry);

} // namespace zanth
