#pragma once

#include <QCoroTask>
#include <QWidget>

#include <optional>

namespace zanth {

class KitContext;
class RouterView;
class ServiceRegistry;
class ZanthModals;

// The redirect store, over the settings and (found when asked) the sign-in and workspace stores.
void registerRedirects(ServiceRegistry& registry);
// The router, after the redirect store; the logout steps learn how to leave the pages.
void registerRouting(ServiceRegistry& registry);
// The screens' picture loader and formatted-content addresses, once the image loader is registered.
void installScreenServices(ServiceRegistry& registry);
// The workspace store of the flavour's tabs, following the router.
void registerWorkspace(ServiceRegistry& registry);
// The deep links and the main menu, over the router and the workspace's observer.
void registerDeepLinks(ServiceRegistry& registry);
void registerMainMenu(ServiceRegistry& registry);

// The router on screen inside the window, with the desktop shell around the workspace; the
// router is started at "/" unless it was started before.
RouterView* createRouterView(ServiceRegistry& registry, QWidget* parent = nullptr);

// The logout button's tap: asks "Подтвердите выход"; on "Выйти" the user's logout and "login_page".
void exitButtonOnPressed(ServiceRegistry& registry);

// "Внимание" before a recording is thrown away: true on "Да", false on "Отмена" or the close
// button, none when the barrier closed it.
QCoro::Task<std::optional<bool>> askToStopRecording(ZanthModals& modals, KitContext& kit);

} // namespace zanth
