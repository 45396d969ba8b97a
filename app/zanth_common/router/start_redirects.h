#pragma once

#include "route_table.h"
#include "router_state.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zanth {

class RedirectState;
class WorkspaceState;
class ZanthRouter;

// The location prefixes a requested location may be kept under in "next" (and that deep links
// may open).
const QStringList& allowedRouterPaths();
// The pages a navigation routine treats like the first page of the stack.
const QStringList& workspaceRoutesNames();

// The named route's location, with the location being redirected kept in "next" when it lies
// under an allowed prefix (and is not the prefix itself).
QString nextStart(const RouteTable& routes, const QString& routeName, const RouterState& state);
// The location with the incoming "next" carried over; none when that is where we are.
std::optional<QString> nextTransfer(const QString& location, const RouterState& state);
std::optional<QString> nextTransferName(const RouteTable& routes, const QString& routeName,
                                        const RouterState& state);
std::optional<QString> redirectForWorkspace(const RouteTable& routes, const RedirectState& facts,
                                            const RouterState& state);
// A "next" value that may be followed: a relative path under the allowed prefixes, with no
// scheme, host, leading "//" or ".." segment.
bool isSafeNext(const QString& next);
QString getHomeNameByVersion();
bool isWorkspace(const ZanthRouter& router);

// Puts the redirects of the start-up and of the guarded pages on the tree's routes.
void attachStartRedirects(RouteTable& routes, const RedirectState& facts);

struct NextEndHooks {
    // The main tab to open first.
    std::function<void()> setInitialIndex;
    // After the navigation: the welcome notification and a held notification tap.
    std::function<void()> afterStartUp;
};
// The end of start-up: to the "next" location, or the home page.
void nextEnd(ZanthRouter& router, const NextEndHooks& hooks = {});

// The end of start-up as the program runs it, its hooks included, for a page the splash hands
// the start-up on to (the onboarding). The start-up registers it.
struct StartUpEnd {
    std::function<void()> nextEnd;
};

} // namespace zanth
