#pragma once

#include "home_navigation.h"

#include <QWidget>

namespace zanth {
class KitContext;
class ZanthTabBar;
} // namespace zanth

namespace zanth::workspace {

class HomePageState;
class HomeTabsState;

// The calendar, the mail (when shown) and the news under one tab bar; the Dazez Notes card in
// their place while its password must be entered.
class HomeTabsSection : public QWidget {
    Q_OBJECT
public:
    HomeTabsSection(KitContext& kit, HomePageState& state, HomeTabsState& tabs, HomeNavigation navigation,
                    QWidget* parent = nullptr);

    ZanthTabBar* tabBar() const { return m_bar; }
    QWidget* shownSection() const { return m_shown; }

    // The section shown for the store's tab among `shown` sections: one past them is the last.
    static int shownIndex(int tabIndex, int shown);

private:
    void rebuild();

    KitContext& m_kit;
    HomePageState& m_state;
    HomeTabsState& m_tabs;
    HomeNavigation m_navigation;
    ZanthTabBar* m_bar = nullptr;
    QWidget* m_shown = nullptr;
};

} // namespace zanth::workspace
