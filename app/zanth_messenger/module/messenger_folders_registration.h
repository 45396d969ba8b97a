#pragma once

namespace zanth {

class ServiceRegistry;

// The messenger's folders store, a registry singleton of its own made at first use. Registered
// before the root store, which looks it up and so ends before it.
void registerMessengerFolders(ServiceRegistry& registry);

} // namespace zanth
