#include "main_menu_actions.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/start_redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/stores/workspace_state.h"

namespace zanth {

void tapMainMenuTab(ZanthRouter& router, WorkspaceState& workspace, Tabs tab) {
    workspace.sendScreenStatistic(tab);
    switch (tab) {
    case Tabs::home:
        router.goNamed(getHomeNameByVersion());
        break;
    case Tabs::chat: {
        const QString unreadOff =
            router.namedLocation(QStringLiteral("messenger_page"), {},
                                 {{QStringLiteral("isUnreadMessageMode"), QStringLiteral("false")}});
        const bool toUnread = router.location() == unreadOff;
        router.goNamed(QStringLiteral("messenger_page"), {},
                       {{QStringLiteral("isUnreadMessageMode"),
                         toUnread ? QStringLiteral("true") : QStringLiteral("false")}});
        break;
    }
    case Tabs::services:
        router.goNamed(QStringLiteral("services_page"));
        break;
    case Tabs::contacts:
        router.goNamed(QStringLiteral("contacts_tab_page"),
                       {{QStringLiteral("type"), QStringLiteral("all")}});
        break;
    case Tabs::calendar:
        if (workspace.isCalendarPassEntryRequired()) {
            nav::goToLNPassEntryPage(router);
            return;
        }
        router.goNamed(QStringLiteral("dazez_calendar"));
        break;
    }
    workspace.setCurrentTab(tab);
}

void tapRailTab(ZanthRouter& router, WorkspaceState& workspace, Tabs tab) {
    if (tab != Tabs::home) {
        tapMainMenuTab(router, workspace, tab);
        return;
    }
    workspace.sendScreenStatistic(tab);
    router.goNamed(QStringLiteral("home_page"));
    workspace.setCurrentTab(tab);
}

QList<AppTab> shownTabs(const WorkspaceState& workspace) {
    return workspace.appTabs();
}

} // namespace zanth
