#pragma once

namespace zanth {
class RouteTable;
class ServiceRegistry;
} // namespace zanth

namespace zanth::messenger {

// The screens of room administration: the people pickers and the group form.
void installMessengerRoomPagesRoutes(RouteTable& routes, ServiceRegistry& registry);

} // namespace zanth::messenger
