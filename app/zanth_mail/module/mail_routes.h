#pragma once

namespace zanth {
class RouteTable;
class ServiceRegistry;
} // namespace zanth

namespace zanth::mail {

// The builders of "mailbox_page" and "mailbox_message_page", and the message's redirect to its
// parent location when it comes without the message's href.
void installMailRoutes(RouteTable& routes, ServiceRegistry& registry);

} // namespace zanth::mail
