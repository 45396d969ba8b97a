#pragma once

#include "workspace_tabs.h"
#include "zanth_common/services/navigation/navigation_location.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QObject>
#include <QPointer>
#include <QProperty>

#include <functional>

namespace zanth {

// Which main tab the current location belongs to, and whether the workspace was initialised
// after sign-in.
class WorkspaceState : public QObject {
    Q_OBJECT
    Q_PROPERTY(
        bool isInitialized READ isInitialized NOTIFY isInitializedChanged BINDABLE bindableIsInitialized)
public:
    // The router may be set later (it is built after the store).
    explicit WorkspaceState(QList<AppTab> tabs, NavigationLocation* router = nullptr,
                            QObject* parent = nullptr);

    void setRouter(NavigationLocation* router) { m_router = router; }
    const QList<AppTab>& appTabs() const { return m_tabs; }
    // Whether the calendar's tab must ask for the Dazez Notes password first; none: it need not.
    void setCalendarPassEntryRequired(std::function<bool()> required) { m_calendarPassEntryRequired = std::move(required); }
    bool isCalendarPassEntryRequired() const { return m_calendarPassEntryRequired && m_calendarPassEntryRequired(); }

    bool isInitialized() const { return m_isInitialized; }
    QBindable<bool> bindableIsInitialized() { return &m_isInitialized; }
    void setInitialized(bool value) { m_isInitialized = value; }
    Tabs currentTab() const { return m_currentTab; }
    QBindable<Tabs> bindableCurrentTab() { return &m_currentTab; }

    // Follows the router from now on; the tab is computed at the next change of location.
    void initialize();
    void setInitialIndex();
    void setCurrentTab(Tabs tab);
    // The statistics report of a tab opening; it sends nothing here.
    void sendScreenStatistic(Tabs tab);
    void dispose();

Q_SIGNALS:
    void isInitializedChanged();
    void currentTabChanged();

private:
    std::function<bool()> m_calendarPassEntryRequired;
    QList<AppTab> m_tabs;
    QPointer<NavigationLocation> m_router;
    Lifetime m_lifetime;
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(WorkspaceState, bool, m_isInitialized, false,
                                         &WorkspaceState::isInitializedChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(WorkspaceState, Tabs, m_currentTab, Tabs::home,
                                         &WorkspaceState::currentTabChanged)
};

} // namespace zanth
