#pragma once

#include "zanth_messenger/ui/dialogs/messenger_dialogs.h"

namespace zanth {
class RouteTable;
class ServiceRegistry;
} // namespace zanth

namespace zanth::messenger {

// The context of the program's own services: its window's modals, the messenger's stores and its router.
MessengerDialogsContext messengerDialogsContext(ServiceRegistry& registry);
// The channel pages' routes over the program's services, each looked up when a page is built.
void installChannelRoutes(RouteTable& routes, ServiceRegistry& registry);

} // namespace zanth::messenger
