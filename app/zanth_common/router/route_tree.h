#pragma once

#include "route_table.h"

namespace zanth {

// The program's 211 named routes under the workspace shell and the router, in declaration order,
// with their navigators and page kinds; no redirects and no screens yet.
RouteTable declareRouteTree();

} // namespace zanth
