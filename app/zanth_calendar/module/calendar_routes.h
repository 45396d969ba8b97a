#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace zanth {
class RouteTable;
class ServiceRegistry;
} // namespace zanth

namespace zanth::calendar {

struct CalendarServices;
struct CalendarViewHooks;

// The calendar's pages by their route names, and the redirects of the password gate.
void installCalendarRoutes(RouteTable& routes, ServiceRegistry& registry);
// The calendar's page as its route builds it, calling ready once its store has started the
// month's load and selected the day: a page shown without a route (a tour's replay) uses it.
QWidget* buildCalendarPage(ServiceRegistry& registry, std::optional<QString> day, std::function<void()> ready);
// What the calendar's pages and dialogs work with, as the registry holds it now.
CalendarServices calendarServices(ServiceRegistry& registry);
// What the calendar's views open of other screens, over the registry's router and modals.
CalendarViewHooks calendarViewHooks(ServiceRegistry& registry);

} // namespace zanth::calendar
