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
    for (const Entry& entry : m_pages)
        if (entry.widget)
            result << entry.widget.data();
    return result;
}

ZanthPage* ZanthNavigator::widgetOf(Entry& entry) {
    if (!entry.made) {
        entry.made = true;
        ZanthPage* page = m_factory(entry.page);
        page->setParent(this);
        page->setGeometry(rect());
        entry.widget = page;
    }
    return entry.widget;
}

ZanthPage* ZanthNavigator::topPage() {
    return m_pages.isEmpty() ? nullptr : widgetOf(m_pages.last());
}

void ZanthNavigator::setPages(const QList<RouterPage>& wanted, bool replacing) {
    int kept = 0;
    while (kept < m_pages.size() && kept < wanted.size() &&
           m_pages.at(kept).page.route->key == wanted.at(kept).route->key)
        ++kept;
    const auto routeAt = [this](int index) -> ObservedRoutePtr {
        return index >= 0 && index < m_pages.size() ? m_pages.at(index).page.route : nullptr;
    };
    const int removed = static_cast<int>(m_pages.size()) - kept;
    const int added = static_cast<int>(wanted.size()) - kept;
    if (replacing && removed == 1 && added == 1) {
        Entry old = m_pages.takeLast();
        m_pages << Entry{wanted.constLast(), {}, false};
        if (m_observer)
            m_observer->didReplace(m_pages.constLast().page.route, old.page.route);
        delete old.widget.data();
    } else {
        const ObservedRoutePtr uncovered = removed > 0 && added == 0 ? routeAt(kept - 1) : nullptr;
        for (int i = static_cast<int>(m_pages.size()) - 1; i >= kept; --i) {
            if (m_observer) {
                if (i == m_pages.size() - 1)
                    m_observer->didPop(m_pages.at(i).page.route, routeAt(i - 1));
                else
                    m_observer->didRemove(m_pages.at(i).page.route, routeAt(i - 1));
            }
            Entry old = m_pages.takeAt(i);
            delete old.widget.data();
        }
        for (int i = kept; i < wanted.size(); ++i) {
            m_pages << Entry{wanted.at(i), {}, false};
            if (m_observer)
                m_observer->didPush(m_pages.constLast().page.route, routeAt(i - 1));
        }
        if (m_transition && uncovered)
            m_transition(uncovered->key, true);
    }
    showTop();
    if (m_transition && added > 0 && !m_pages.isEmpty())
        m_transition(m_pages.constLast().page.route->key, false);
}

void ZanthNavigator::showTop() {
    // The top page, and beneath transparent pages the ones they cover, are shown; the rest are
    // hidden but kept.
    int lowest = static_cast<int>(m_pages.size()) - 1;
    while (lowest > 0 && m_pages.at(lowest).page.type == PageType::popup)
        --lowest;
    for (int i = 0; i < m_pages.size(); ++i) {
        Entry& entry = m_pages[i];
        const bool shown = i >= lowest;
        if (!shown) {
            if (entry.widget)
                entry.widget->hide();
            continue;
        }
        ZanthPage* page = widgetOf(entry);
        page->setGeometry(rect());
        page->show();
        page->raise();
    }
}

void ZanthNavigator::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (const Entry& entry : m_pages)
        if (entry.widget)
            entry.widget->setGeometry(rect());
}

} // namespace zanth
