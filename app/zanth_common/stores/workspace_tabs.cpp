/*
 * Holds the fixed table of tabs, from which appTabsFromIds() filters by id, while findTab()
 * searches whichever list it is given.
 */
#include "workspace_tabs.h"

namespace zanth {

const QList<AppTab>& allTabs() {
    static const QList<AppTab> tabs = {
        {Tabs::home, QStringLiteral("/home"), ScreenStatisticActionType::bottomNavBarHomeOpen, 1},
        {Tabs::chat, QStringLiteral("/messenger"), ScreenStatisticActionType::bottomNavBarMessengerOpen, 2},
        {Tabs::calendar, QStringLiteral("/calendar"), ScreenStatisticActionType::bottomNavBarCalendarOpen, 3},
        {Tabs::services, QStringLiteral("/services"), ScreenStatisticActionType::bottomNavBarServicesOpen, 5},
        {Tabs::contacts, QStringLiteral("/contacts/:type"),
         ScreenStatisticActionType::bottomNavBarContactsOpen, 4},
    };
    return tabs;
}

QList<AppTab> appTabsFromIds(const QStringList& ids) {
    // Indexed by the enumerator's value, so it must keep the order of Tabs: contacts is 4 and
    // reads "contacts". A new tab in the table needs its id here too.
    static const QStringList order = {QStringLiteral("home"), QStringLiteral("chat"),
                                      QStringLiteral("calendar"), QStringLiteral("services"),
                                      QStringLiteral("contacts")};
    QList<AppTab> tabs;
    // Walking the table instead of the ids fixes the order and drops unknown or repeated ids:
    // {"chat", "home", "chat"} gives home, then chat.
    for (const AppTab& tab : allTabs())
        if (ids.contains(order.at(static_cast<int>(tab.tab))))
            tabs << tab;
    return tabs;
}

std::optional<AppTab> findTab(const QList<AppTab>& tabs, Tabs tab) {
    for (const AppTab& each : tabs)
        if (each.tab == tab)
            return each;
    return std::nullopt;
}

} // namespace zanth
