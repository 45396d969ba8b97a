#include "core_module.h"

#include "logs_pages_routes.h"
#include "pages/auth/auth_pages.h"

#include "zanth_common/services/logout/logout.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_core/intro/intro_routes.h"
#include "zanth_core/intro/intro_state.h"

#include <QApplication>
#include <QTimer>

namespace zanth {

std::vector<RegistryRow> CoreModule::rows(const ModuleContext& context) const {
    std::vector<RegistryRow> all;
    for (auto part :
         {coreClientRows(context), coreDesktopRows(context), coreRepositoryRows(), coreStoreRows(),
          coreVoipRows(context)})
        std::move(part.begin(), part.end(), std::back_inserter(all));
    return all;
}

void CoreModule::installRoutes(RouteTable& routes, ServiceRegistry& registry) const {
    installAuthPages(routes, registry);
    installLogsPages(routes, registry);
    intro::installIntroPages(routes, registry);
}

namespace {

// The program's window, where the overlay host lives.
QWidget* tourWindow() {
    if (QWidget* active = QApplication::activeWindow(); active && active->findChild<ZanthOverlayHost*>())
        return active;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->findChild<ZanthOverlayHost*>())
            return top;
    return nullptr;
}

// After the screen's frame: its tour, when the user has not completed its version.
void startTourOf(ServiceRegistry& registry, IntroModule module) {
    QTimer::singleShot(0, [&registry, module] {
        if (!registry.isReady<intro::IntroState>())
            return;
        intro::IntroState& state = registry.get<intro::IntroState>();
        QWidget* window = tourWindow();
        if (!window || !state.checkStartIntro(module))
            return;
        spawn(&state, state.initialize(module), "the tour's set-up");
        state.start(window);
    });
}

} // namespace

void CoreModule::addStartUpSteps(StartUpSteps& steps, ServiceRegistry& registry) const {
    steps.otherStates[QStringLiteral("IntroState")] = [&registry] {
        nav::setIntroStarter([&registry](IntroModule module) { startTourOf(registry, module); });
        return registry.get<intro::IntroState>().initialize();
    };
}

void CoreModule::addLogoutSteps(LogoutSteps& steps, ServiceRegistry& registry) const {
    addLogsLogoutStep(steps, registry);
    // A tour shown at the logout goes with the user, recording nothing.
    steps.disposeStoreEnds.emplace_back(QStringLiteral("IntroState"), [&registry]() -> QCoro::Task<void> {
        nav::setIntroStarter({});
        if (registry.isReady<intro::IntroState>()) {
            auto disposing = registry.get<intro::IntroState>().dispose();
            co_await std::move(disposing);
        }
    });
}

} // namespace zanth
