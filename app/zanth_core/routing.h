#pragma once

#include <QCoroTask>
#include <QWidget>

#include <optional>

namespace zanth {

class KitContext;
class RouterView;
class ServiceRegistry;
class ZanthModals;

// The router and what follows it: the observers, the redirect store, the workspace and main-menu
// stores and the deep links, registered after the settings and the link helpers; the logout steps
// learn how to leave the pages.
void registerRouting(ServiceRegistry& registry);

// The router on screen inside the window, with the desktop shell around the workspace; the
// router is started at "/" unless it was started before.
RouterView* createRouterView(ServiceRegistry& registry, QWidget* parent = nullptr);

// "Внимание" before a recording is thrown away: true on "Да", false on "Отмена" or the close
// button, none when the barrier closed it.
QCoro::Task<std::optional<bool>> askToStopRecording(ZanthModals& modals, KitContext& kit);

} // namespace zanth
