#pragma once

#include "page_transition.h"
#include "zanth_page.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QVariantAnimation>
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

    // Consulted when a transition would start: true shows and removes pages at once.
    void setReducedMotion(std::function<bool()> reduced) { m_reducedMotion = std::move(reduced); }
    // Whether a picture tagged as a hero flies from the page it was on to the page that comes with
    // the same tag (off inside the desktop shell).
    void setHeroFlights(bool on) { m_heroFlights = on; }
    // The heroes in flight, while they fly.
    QList<QWidget*> heroFlights() const;
    // What an opaque page stands on while it moves.
    void setPageBackground(QColor colour) { m_background = colour; }

    // Brings the stack to the pages, reusing those whose key is unchanged. Animated: the new top
    // page plays its way in, or the removed top page its way out (as a picture: the page itself
    // goes at once).
    void setPages(const QList<RouterPage>& pages, bool replacing, bool animated = false);
    // The pages made so far (covered pages are made when first uncovered), bottom first.
    QList<ZanthPage*> pages() const;
    ZanthPage* topPage();
    int count() const { return static_cast<int>(m_pages.size()); }
    // The page on its way in, while it moves.
    ZanthPage* incomingPage() const { return m_incoming; }
    // The pictures of pages on their way out, while they play.
    QList<QWidget*> leavingPages() const;
    // Puts every running transition at its end.
    void finishTransitions();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // A page of the stack; its widget is made when it is first shown.
    struct Entry {
        RouterPage page;
        QPointer<ZanthPage> widget;
        bool made = false;
        // What had the keyboard focus when a page was pushed over this one; it gets it back when
        // that page goes.
        QPointer<QWidget> focus;
    };
    // The control last focused on a page, by its object name, for the page of that route built
    // anew under a page that was pushed over it.
    struct RememberedFocus {
        QString route;
        QVariantMap arguments;
        QString name;
    };
    // Whether the focus widget (none, an ancestor such as the window, or a widget of the
    // outermost navigator) follows the pages; one in a dialog or elsewhere is left alone.
    bool focusFollowsPages(QWidget* focused) const;
    void focusTop(ZanthPage* previousTop);
    void rememberFocus(QWidget* now);
    ZanthPage* widgetOf(Entry& entry);
    void showTop();
    bool animates() const;
    void animateIn(ZanthPage* page, const PageTransition& transition);
    // A picture of the page plays the transition's way out; `under` keeps it below the others
    // for the given time instead (the page replaced by the one coming in).
    void animateOut(ZanthPage* page, const PageTransition& transition, int underMs = -1);
    void finishIncoming();
    // Flies the heroes of `from` that `to` has too from where they are to where they stand in
    // `to` once it is at `toAt`, over the transition's time.
    void flyHeroes(QWidget* from, QWidget* to, QPoint toAt, int ms, QEasingCurve::Type curve);

    NavigatorKind m_kind;
    PageFactory m_factory;
    QPointer<DispatchingObserver> m_observer;
    TransitionHook m_transition;
    QList<Entry> m_pages;
    QHash<int, RememberedFocus> m_remembered; // by the page's place in the stack
    std::function<bool()> m_reducedMotion;
    QColor m_background = Qt::white;
    QPointer<ZanthPage> m_incoming;
    QPointer<QVariantAnimation> m_incomingAnimation;
    QList<QPointer<QWidget>> m_leaving;
    bool m_heroFlights = true;
    QList<QPointer<QWidget>> m_flights;
};

} // namespace zanth
