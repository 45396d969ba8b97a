#pragma once

#include "redirect_state.h"
#include "zanth_router.h"

#include <functional>
#include <memory>

namespace zanth {

class LoginState;
class Settings;
class WorkspaceState;

// The facts of the stored settings, the login store and the workspace store, read at each call.
RedirectFacts redirectFactsFrom(const Settings& settings, std::function<const LoginState*()> loginState,
                                std::function<const WorkspaceState*()> workspace);

// The program's router: the route tree with the start-up redirects, following the redirect
// store; not started.
std::unique_ptr<ZanthRouter> buildMainRouter(RedirectState& redirects);

} // namespace zanth
