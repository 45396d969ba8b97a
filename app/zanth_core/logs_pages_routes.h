#pragma once

#include "zanth_common/pages/logs/hidden_logs_button.h"

#include <memory>

namespace zanth {

class ServiceRegistry;

class BackendSettingsState;
class RouteTable;
struct LogoutSteps;

// Puts the request-log pages, the no-connection page and the back-end settings
// into the router's table; what they show is looked up when they are built.
void installLogsPages(RouteTable& routes, ServiceRegistry& registry);
// The request log is cleared at logout, before the sign-in is asked for.
void addLogsLogoutStep(LogoutSteps& steps, ServiceRegistry& registry);

// The store of the back-end gate and chooser pages: a save that changes the back end ends the
// session of this computer (tokens, user, PIN, the request log, the messenger's cache and files).
std::unique_ptr<BackendSettingsState> makeBackendSettingsState(ServiceRegistry& registry);

// The log may be opened: not while a stored user and PIN wait for this run's unlock.
bool isLogsPageAllowed(ServiceRegistry& registry);

// The hidden five-tap corner over a page (the lock screen, the splash), wired to the router.
HiddenLogsButton* attachHiddenLogsButton(ServiceRegistry& registry, QWidget* page);

} // namespace zanth
