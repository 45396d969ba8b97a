#pragma once

namespace zanth {
class DazezCalendarEvent;
class RouteTable;
class ServiceRegistry;
} // namespace zanth

namespace zanth::calendar {

struct CalendarViewHooks;

// The calendar's pages by their route names, and the redirects of the password gate.
void installCalendarRoutes(RouteTable& routes, ServiceRegistry& registry);
// What the calendar's views open of other screens, over the registry's router and modals.
CalendarViewHooks calendarViewHooks(ServiceRegistry& registry);
// The event's card over the page; nothing without the modals.
void openDazezEventInfo(ServiceRegistry& registry, const DazezCalendarEvent& event, bool showPreload = false);

} // namespace zanth::calendar
