/*
 * Declares how settings pages get their shared context and how their routes get the page builders.
 */
#pragma once

#include "zanth_settings/pages/settings_pages_context.h"

namespace zanth {
class RouteTable;
class ServiceRegistry;
} // namespace zanth

namespace zanth::settings {

SettingsPagesContext settingsPagesContext(ServiceRegistry& registry);
void installSettingsRoutes(RouteTable& routes, ServiceRegistry& registry);

} // namespace zanth::settings
