#pragma once

#include "zanth_common/router/redirects.h"
#include "zanth_common/services/network/http_types.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace zanth {

class RouteTable;
class ServiceRegistry;
class Settings;
struct FeatureSources;
struct LogoutSteps;
class NotificationTaps;

// What the composition root hands every module when it asks for its rows.
struct ModuleContext {
    // The host's engine, whose plug-ins serve notifications and the window; null: none.
    engine::Engine* engine = nullptr;
    // The settings to register instead of the ones already registered.
    std::shared_ptr<Settings> givenSettings;
    // The headers every request carries; when unset, those of the settings' flavour.
    std::optional<HeaderList> fixedAppInfoHeaders;
    // Filled by the settings' row, read by the clients made after it.
    std::shared_ptr<HeaderList> appInfoHeaders = std::make_shared<HeaderList>();
    // Called after a token reply stored new tokens.
    std::function<void()> onTokensStored;
};

// One row of the start-up order: what a module registers under one of the order's names.
struct RegistryRow {
    std::string name;
    std::function<void(ServiceRegistry&)> add;
};

// What the modules add to the start-up after the unlock and to the return after a long absence.
// An empty step does nothing.
struct StartUpSteps {
    struct Start {
        QString name;
        std::function<QCoro::Task<void>()> run;
    };
    // Started after the workspace in initializeMainStates, in the modules' order, not awaited.
    std::vector<Start> afterWorkspace;
    // initializeOtherStates' starts under the names of its list; a name without one is skipped.
    std::map<QString, std::function<QCoro::Task<void>()>> otherStates;
    // After more than the refresh delay away, with a PIN stored: the home page's events reload
    // and the mail's inbox refresh.
    std::function<void()> refreshHomeEvents;
    std::function<void()> refreshMail;
};

// A tile a feature adds to the services page, after the page's own tiles: a tap opens the
// feature's route over the services tab.
struct FeatureServicesTile {
    QString title;
    // An asset path; empty: no picture, the title centred.
    QString picture;
    int height = 78;
    // The route name a tap pushes.
    QString route;
};

// The tiles of every module, in the modules' order; the services page reads them at each build.
struct FeatureServicesTiles {
    std::vector<FeatureServicesTile> tiles;
};

// What a feature folder gives the program: the composition root runs each module's rows at their
// names' places in the start-up order, lets it set the builders and redirects of its routes once
// the router exists, and lets it add its steps to the logout.
class FeatureModule {
public:
    virtual ~FeatureModule() = default;

    virtual std::string name() const = 0;
    virtual std::vector<RegistryRow> rows(const ModuleContext& context) const = 0;
    // The builders and redirects of the module's route names. What the pages need is looked up
    // when they are built: at this point the registry holds the router but not yet every store.
    virtual void installRoutes(RouteTable& routes, ServiceRegistry& registry) const;
    // Called once the services and the router are registered.
    virtual void addLogoutSteps(LogoutSteps& steps, ServiceRegistry& registry) const;
    // Called with the logout steps: what the feature starts after the unlock.
    virtual void addStartUpSteps(StartUpSteps& steps, ServiceRegistry& registry) const;
    // Called with the logout steps: the feature's sources of the home page. A source looks its
    // stores up when it is used, as a route's builder does.
    virtual void addSources(FeatureSources& sources, ServiceRegistry& registry) const;
    // Called with the logout steps: where a tapped notification of the feature's entry types
    // leads. The opener looks its router and stores up when the tap comes.
    virtual void addNotificationTaps(NotificationTaps& taps, ServiceRegistry& registry) const;
    // Called with the logout steps: the feature's tiles on the services page.
    virtual void addServicesTiles(FeatureServicesTiles& tiles) const;
};

// The faults of a list of modules against a start-up order: a name two modules provide, a
// provided name the order lacks, a route two modules build, a notification entry type two modules
// open. Empty when there are none.
std::vector<std::string> featureModuleProblems(const std::vector<const FeatureModule*>& modules,
                                               const std::vector<std::string>& order);

// The Dazez Notes password gate over what the registry holds now, for a module's way to the mail
// or the calendar.
nav::DazezPasswordGate dazezPasswordGate(ServiceRegistry& registry);

} // namespace zanth
