#include "zanth_navigator.h"

#include "zanth_common/services/navigation/dispatching_observer.h"

#include <QResizeEvent>

namespace zanth {

ZanthNavigator::ZanthNavigator(NavigatorKind kind, PageFactory factory, QWidget* parent)
    : QWidget(parent), m_kind(kind), m_factory(std::move(factory)) {
    setObjectName(kind == NavigatorKind::root ? QStringLiteral("rootNavigator")
                                              : QStringLiteral("workspaceNavigator"));
}

QList<ZanthPage*> ZanthNavigator::pages() const {
    QList<ZanthPage*> result;
    for (const auto& page : m_pages)
        if (page)
            result << page.data();
    return result;
}

ZanthPage* ZanthNavigator::topPage() const {
    return m_pages.isEmpty() ? nullptr : m_pages.constLast().data();
}

void ZanthNavigator::setPages(const QList<RouterPage>& wanted, bool replacing) {
    int kept = 0;
    while (kept < m_pages.size() && kept < wanted.size() && m_pages.at(kept) &&
           m_pages.at(kept)->key() == wanted.at(kept).route->key)
        ++kept;
    const auto routeAt = [this](int index) -> ObservedRoutePtr {
        return index >= 0 && index < m_pages.size() && m_pages.at(index) ? m_pages.at(index)->route()
                                                                         : nullptr;
    };
    const int removed = static_cast<int>(m_pages.size()) - kept;
    const int added = static_cast<int>(wanted.size()) - kept;
    if (replacing && removed == 1 && added == 1) {
        ZanthPage* old = m_pages.takeLast();
        ZanthPage* page = m_factory(wanted.constLast());
        page->setParent(this);
        m_pages << page;
        if (m_observer)
            m_observer->didReplace(page->route(), old->route());
        delete old;
    } else {
        const ObservedRoutePtr uncovered = removed > 0 && added == 0 ? routeAt(kept - 1) : nullptr;
        for (int i = static_cast<int>(m_pages.size()) - 1; i >= kept; --i) {
            ZanthPage* old = m_pages.at(i);
            if (m_observer && old) {
                if (i == m_pages.size() - 1)
                    m_observer->didPop(old->route(), routeAt(i - 1));
                else
                    m_observer->didRemove(old->route(), routeAt(i - 1));
            }
            m_pages.removeAt(i);
            delete old;
        }
        for (int i = kept; i < wanted.size(); ++i) {
            ZanthPage* page = m_factory(wanted.at(i));
            page->setParent(this);
            m_pages << page;
            if (m_observer)
                m_observer->didPush(page->route(), routeAt(i - 1));
        }
        if (m_transition && uncovered)
            m_transition(uncovered->key, true);
    }
    showTop();
    if (m_transition && (added > 0) && topPage())
        m_transition(topPage()->key(), false);
}

void ZanthNavigator::showTop() {
    // The top page, and beneath transparent pages the ones they cover, are shown.
    bool showing = true;
    for (int i = static_cast<int>(m_pages.size()) - 1; i >= 0; --i) {
        ZanthPage* page = m_pages.at(i);
        if (!page)
            continue;
        page->setGeometry(rect());
        page->setVisible(showing);
        if (showing)
            page->raise();
        if (showing && !page->isTransparent())
            showing = false;
    }
    // Raising bottom-up keeps the stack order on screen.
    for (const auto& page : m_pages)
        if (page && page->isVisible())
            page->raise();
}

void ZanthNavigator::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (const auto& page : m_pages)
        if (page)
            page->setGeometry(rect());
}

} // namespace zanth
