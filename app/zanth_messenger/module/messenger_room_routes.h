#pragma once

namespace zanth {
class RouteTable;
class ServiceRegistry;
} // namespace zanth

namespace zanth::messenger {

struct RoomPageContext;

// The chat screen's stores and ways out, as the registry has them when it is built.
RoomPageContext roomPageContext(ServiceRegistry& registry);
// "room_page": the chat screen of the room in the path.
void installMessengerRoomRoutes(RouteTable& routes, ServiceRegistry& registry);

} // namespace zanth::messenger
