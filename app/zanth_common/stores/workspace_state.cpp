/*
 * Matches the router's location to a workspace tab by first path segment. After initialize(), each
 * locationChanged runs setInitialIndex(), which hands a match to setCurrentTab(). dispose()
 * computes the tab once more, then ends the lifetime that owns the connection.
 */
#include "workspace_state.h"

#include "zanth_common/services/navigation/navigation_location.h"
#include "zanth_common/stores/base/binding_storage.h"

namespace zanth {

namespace {

// Empty parts are skipped, so "/contacts/:type" and "/contacts/7" both give "contacts", while "/"
// gives an empty string.
QString firstSegment(const QString& path) {
    const QStringList segments = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return segments.isEmpty() ? QString() : segments.constFirst();
}

} // namespace

WorkspaceState::WorkspaceState(QList<AppTab> tabs, NavigationLocation* router, QObject* parent)
    : QObject(parent), m_tabs(std::move(tabs)), m_router(router) {
    reserveBindingStorage(this, m_isInitialized, m_currentTab);
}

void WorkspaceState::initialize() {
    m_lifetime.restart();
    // A router set after this call is not followed until initialize() runs again.
    if (m_router)
        m_lifetime.own(
            connect(m_router, &NavigationLocation::locationChanged, this, &WorkspaceState::setInitialIndex));
    m_isInitialized = true;
}

void WorkspaceState::setInitialIndex() {
    if (!m_router)
        return;
    const QString first = firstSegment(m_router->uri().path());
    // A root path, like one that no tab matches, leaves the current tab as it was.
    if (first.isEmpty())
        return;
    for (const AppTab& tab : m_tabs) {
        if (firstSegment(tab.path) == first) {
            setCurrentTab(tab.tab);
            return;
        }
    }
}

void WorkspaceState::setCurrentTab(Tabs tab) {
    if (m_currentTab.value() != tab)
        m_currentTab = tab;
}

void WorkspaceState::sendScreenStatistic(Tabs tab) {
    if (tab == m_currentTab.value())
        return;
    // The statistics store's report is an empty operation in this program.
    (void)findTab(m_tabs, tab);
}

void WorkspaceState::dispose() {
    setInitialIndex();
    m_lifetime.end();
}

} // namespace zanth
