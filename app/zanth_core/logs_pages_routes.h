#pragma once

#include "zanth_common/pages/logs/hidden_logs_button.h"

namespace zanth {

class ServiceRegistry;

class RouteTable;
struct LogoutSteps;

// Puts the request-log pages, the no-connection page and the back-end settings
// into the router's table; what they show is looked up when they are built.
void installLogsPages(RouteTable& routes, ServiceRegistry& registry);
// The request log is cleared at logout, before the sign-in is asked for.
void addLogsLogoutStep(LogoutSteps& steps, ServiceRegistry& registry);

// The log may be opened: not while a stored user and PIN wait for this run's unlock.
bool isLogsPageAllowed(ServiceRegistry& registry);

// The hidden five-tap corner over a page (the lock screen, the splash), wired to the router.
HiddenLogsButton* attachHiddenLogsButton(ServiceRegistry& registry, QWidget* page);

} // namespace zanth
