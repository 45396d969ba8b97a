#pragma once

class QWidget;

namespace zanth {
class RouteTable;
class ServiceRegistry;
} // namespace zanth

namespace zanth::messenger {

struct MessengerPageContext;

// The home column's stores and ways out, as the registry has them when it is built.
MessengerPageContext messengerPageContext(ServiceRegistry& registry);
// The shell's left column: the messenger's main page.
QWidget* makeMessengerColumn(ServiceRegistry& registry);
// "messenger_page": the placeholder beside the column while no chat is open.
void installMessengerHomeRoutes(RouteTable& routes, ServiceRegistry& registry);

} // namespace zanth::messenger
