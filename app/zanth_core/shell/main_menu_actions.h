#pragma once

#include "zanth_common/stores/workspace_tabs.h"

namespace zanth {

class WorkspaceState;
class ZanthRouter;

// What a tap on a tab of either menu does: the statistic, the navigation, the current tab.
void tapMainMenuTab(ZanthRouter& router, WorkspaceState& workspace, Tabs tab);

// The rail's tap: its home opens the home page, which the messenger's column beside it leaves room
// for; the other tabs as in either menu.
void tapRailTab(ZanthRouter& router, WorkspaceState& workspace, Tabs tab);

// The tabs the menus show: the flavour's.
QList<AppTab> shownTabs(const WorkspaceState& workspace);

} // namespace zanth
