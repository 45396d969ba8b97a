#pragma once

#include "zanth_common/pages/logs/hidden_logs_button.h"

namespace zanth {

class ServiceRegistry;

// Puts the request-log pages, the users picker, the no-connection page and the back-end settings
// into the router's table, and clears the request log at logout. Runs after the router is
// registered.
void registerLogsPages(ServiceRegistry& registry);

// The log may be opened: not while a stored user and PIN wait for this run's unlock.
bool isLogsPageAllowed(ServiceRegistry& registry);

// The hidden five-tap corner over a page (the lock screen, the splash), wired to the router.
HiddenLogsButton* attachHiddenLogsButton(ServiceRegistry& registry, QWidget* page);

} // namespace zanth
