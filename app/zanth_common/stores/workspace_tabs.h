#pragma once

#include "zanth_common/models/settings_groups/ui_value_models.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zanth {

// The workspace's main tabs, in the menus' order of definition.
enum class Tabs { home, chat, calendar, services, contacts };

struct AppTab {
    Tabs tab = Tabs::home;
    QString path;
    ScreenStatisticActionType statisticAction = ScreenStatisticActionType::bottomNavBarHomeOpen;
    int number = 0;
};

// All five tabs; a flavour's list is taken from it.
const QList<AppTab>& allTabs();
// The tabs named by the settings' ids ("home", "chat", "calendar", "services", "contacts").
QList<AppTab> appTabsFromIds(const QStringList& ids);
std::optional<AppTab> findTab(const QList<AppTab>& tabs, Tabs tab);

} // namespace zanth
