#pragma once

#include "pages/splash/splash.h"

#include "zanth_common/services/settings/settings.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <functional>
#include <vector>

namespace zanth {

class ServiceRegistry;

// One store's start-up (or disposal) in a group; `run` is empty when its store is not registered.
struct StoreStart {
    QString name;
    std::function<QCoro::Task<void>()> run;
};

// Starts every registered one at once and waits for all; an unregistered one is skipped, a
// failing one is reported and the others run on. False when one failed.
QCoro::Task<bool> whenAllStores(std::vector<StoreStart> starts);

// The names initializeOtherStates starts in the flavour, in order.
std::vector<QString> otherStateNames(App flavour);

// What the first screen needs after the unlock: the clock and the hourly configuration reload
// (again after a logout, one timer each), the workspace, the messenger's connection and, once it
// is logged in, its stores (not waited for).
QCoro::Task<void> initializeMainStates(ServiceRegistry& registry);
// The rest, together; the stores-initialised flag is set when all have finished without failure.
QCoro::Task<void> initializeOtherStates(ServiceRegistry& registry);
// At logout: the app-wide stores end together and stay registered; the flag goes false.
QCoro::Task<void> disposeStates(ServiceRegistry& registry);

// What follows the end of start-up, a frame after its navigation: in the office flavour, once per
// installation and not for the Corvane family, the welcome notification 5 s later (a tap opens the
// assistant's room); a notification tapped before the end opens 500 ms later.
inline constexpr std::chrono::seconds kWelcomeNotificationDelay{5};
inline constexpr std::chrono::milliseconds kHeldTapDelay{500};
QCoro::Task<void> afterStartUpEnd(ServiceRegistry& registry);

// The splash's collaborators from the program.
SplashContext splashContext(ServiceRegistry& registry);
// The "splash" route's page and the logout steps that dispose the stores.
void registerStoreStartUp(ServiceRegistry& registry);

} // namespace zanth
