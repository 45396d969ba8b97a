/*
 * Turns the settings and two stores into yes/no facts for the redirects, and builds the router
 * that follows them. The facts are closures, so a redirect sees the state of the moment it runs.
 * The RedirectState given to buildMainRouter serves both ways: it is handed to the redirects, and
 * its signal makes the router run them again.
 */
#include "main_router.h"

#include "route_tree.h"
#include "start_redirects.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/login_state.h"
#include "zanth_common/stores/workspace_state.h"

namespace zanth {

RedirectFacts redirectFactsFrom(const Settings& settings, std::function<const LoginState*()> loginState,
                                std::function<const WorkspaceState*()> workspace) {
    // The closures keep just this address, so the settings must outlive the returned facts.
    const Settings* s = &settings;
    RedirectFacts facts;
    facts.isPinCode = [s] { return !s->pinCode().isEmpty(); };
    facts.isUserData = [s] { return s->user().has_value(); };
    facts.isUserAuthorized = [s] { return s->isUnlocked(); };
    facts.isAccessTokenValid = [s] { return s->isAccessTokenValid(); };
    // The store is fetched at each call, so one created later is picked up; a missing getter or a
    // null store counts as false.
    facts.hasAuth2Factor = [loginState] {
        const LoginState* login = loginState ? loginState() : nullptr;
        return login && login->auth2Factor().has_value();
    };
    facts.isWorkspaceInitialized = [workspace] {
        const WorkspaceState* state = workspace ? workspace() : nullptr;
        return state && state->isInitialized();
    };
    return facts;
}

std::unique_ptr<ZanthRouter> buildMainRouter(RedirectState& redirects) {
    auto router = std::make_unique<ZanthRouter>(declareRouteTree());
    // The redirects hold the table by address: it is the router's own from here on.
    attachStartRedirects(router->routes(), redirects);
    // With the router as receiver, Qt drops the connection when either object is destroyed.
    QObject::connect(&redirects, &RedirectState::redirectRequested, router.get(), &ZanthRouter::refresh);
    return router;
}

} // namespace zanth
