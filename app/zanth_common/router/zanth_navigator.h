#pragma once

#include "zanth_page.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace zanth {

class DispatchingObserver;

// One stack of pages. Covered pages stay alive (hidden), so their screens keep their state; the
// observer hears every push, pop, removal and replacement.
class ZanthNavigator : public QWidget {
    Q_OBJECT
public:
    using PageFactory = std::function<ZanthPage*(const RouterPage& page)>;
    // A page's transition has run: its key, whether it came to the top (or was uncovered).
    using TransitionHook = std::function<void(const QString& key, bool uncovered)>;

    ZanthNavigator(NavigatorKind kind, PageFactory factory, QWidget* parent = nullptr);

    NavigatorKind kind() const { return m_kind; }
    void setObserver(DispatchingObserver* observer) { m_observer = observer; }
    void setTransitionHook(TransitionHook hook) { m_transition = std::move(hook); }

    // Brings the stack to the pages, reusing those whose key is unchanged.
    void setPages(const QList<RouterPage>& pages, bool replacing);
    // The pages made so far (covered pages are made when first uncovered), bottom first.
    QList<ZanthPage*> pages() const;
    ZanthPage* topPage();
    int count() const { return static_cast<int>(m_pages.size()); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // A page of the stack; its widget is made when it is first shown.
    struct Entry {
        RouterPage page;
        QPointer<ZanthPage> widget;
        bool made = false;
    };
    ZanthPage* widgetOf(Entry& entry);
    void showTop();

    NavigatorKind m_kind;
    PageFactory m_factory;
    QPointer<DispatchingObserver> m_observer;
    TransitionHook m_transition;
    QList<Entry> m_pages;
};

} // namespace zanth
