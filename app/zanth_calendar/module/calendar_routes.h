#pragma once

namespace zanth {
class RouteTable;
class ServiceRegistry;
} // namespace zanth

namespace zanth::calendar {

struct CalendarViewHooks;

// The calendar's pages by their route names, and the redirects of the password gate.
void installCalendarRoutes(RouteTable& routes, ServiceRegistry& registry);
// What the calendar's views open of other screens, over the registry's router and modals.
CalendarViewHooks calendarViewHooks(ServiceRegistry& registry);

} // namespace zanth::calendar
