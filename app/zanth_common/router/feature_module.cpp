/*
 * Gives feature modules their do-nothing hooks, collects what a password gate needs from the
 * registry, and checks a list of modules for clashes. The check runs the modules' own hooks
 * against throwaway registries, routers and tap tables, then compares what they left there. The
 * module that comes first in the list holds a name, route or entry type, and a later claim on it
 * adds a line of text to the result.
 */
#include "feature_module.h"

#include "notification_taps.h"
#include "route_tree.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/home/home_sources.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_router.h"

#include <map>
#include <set>

namespace zanth {

// The registry is searched at the call, so a gate taken before a service is registered lacks that
// service. Take it when the navigation happens; the routines that use the gate test its pointers
// first.
nav::DazezPasswordGate dazezPasswordGate(ServiceRegistry& registry) {
    nav::DazezPasswordGate gate;
    gate.sources = registry.find<FeatureSources>();
    gate.modals = registry.find<ZanthModals>();
    gate.router = registry.find<ZanthRouter>();
    gate.kit = registry.find<KitContext>();
    // Without registered settings the gate's app keeps its default.
    if (const Settings* settings = registry.find<Settings>())
        gate.app = settings->app();
    return gate;
}

// The hooks from here on are optional, so a module overrides just those it needs; name and rows
// have no default.
void FeatureModule::installRoutes(RouteTable&, ServiceRegistry&) const {}

void FeatureModule::addLogoutSteps(LogoutSteps&, ServiceRegistry&) const {}

void FeatureModule::addStartUpSteps(StartUpSteps&, ServiceRegistry&) const {}

void FeatureModule::addSources(FeatureSources&, ServiceRegistry&) const {}

void FeatureModule::addNotificationTaps(NotificationTaps&, ServiceRegistry&) const {}

void FeatureModule::addServicesTiles(FeatureServicesTiles&) const {}

namespace {

// The routes a module gives a builder, on a route tree of its own.
std::set<QString> routesBuiltBy(const FeatureModule& module) {
    // A fresh registry and router for each module, so that a builder set by another module cannot
    // be counted as this one's. Nothing but the router is registered, which is why installRoutes
    // must leave other lookups to the time a page is built.
    ServiceRegistry registry;
    auto router = std::make_shared<ZanthRouter>(declareRouteTree());
    registry.registerSingleton<ZanthRouter>(router);
    module.installRoutes(router->routes(), registry);
    std::set<QString> built;
    for (int i = 0; i < router->routes().size(); ++i) {
        const RouteDef& route = router->routes().at(i);
        // The table also holds routes that are declared but have no builder; those say nothing
        // about this module.
        if (route.builder)
            built.insert(route.name);
    }
    return built;
}

} // namespace

std::vector<std::string> featureModuleProblems(const std::vector<const FeatureModule*>& modules,
                                               const std::vector<std::string>& order) {
    std::vector<std::string> problems;
    const std::set<std::string> ordered(order.begin(), order.end());
    // Each map remembers the first claimant, because emplace leaves an existing entry alone. If A,
    // B and C all provide "x", B and C are each reported against A.
    std::map<std::string, std::string> providers;
    std::map<QString, std::string> builders;
    std::map<AppEntryType, std::string> openers;
    for (const FeatureModule* module : modules) {
        // Only the rows' names are read; add is not called, so the check registers no service.
        for (const RegistryRow& row : module->rows(ModuleContext{})) {
            const auto [it, added] = providers.emplace(row.name, module->name());
            if (!added)
                problems.push_back(row.name + " is provided by both " + it->second + " and " +
                                   module->name());
            if (!ordered.count(row.name))
                problems.push_back(row.name + " of " + module->name() +
                                   " has no place in the start-up order");
        }
        for (const QString& route : routesBuiltBy(*module)) {
            const auto [it, added] = builders.emplace(route, module->name());
            if (!added)
                problems.push_back("the route " + route.toStdString() + " is built by both " + it->second +
                                   " and " + module->name());
        }
        // One table per module: NotificationTaps refuses a second opener of an entry type, so a
        // shared table would hide the very clash looked for here.
        NotificationTaps taps;
        ServiceRegistry registry;
        module->addNotificationTaps(taps, registry);
        for (const AppEntryType entry : taps.entries()) {
            const auto [it, added] = openers.emplace(entry, module->name());
            if (!added)
                problems.push_back("the notifications of " + AppEntryTypeName::name(entry).toStdString() +
                                   " are opened by both " + it->second + " and " + module->name());
        }
    }
    return problems;
}

} // namespace zanth
