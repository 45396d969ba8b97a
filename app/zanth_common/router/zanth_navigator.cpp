/*
 * Keeps a stack of pages as child widgets and brings it to a wanted list in setPages, which ends a
 * running entry, matches pages by route key, tells the observer of the changes, then shows the top
 * and starts the movement. Page widgets come from the factory when showTop or topPage first needs
 * them. A page coming in moves itself, while a removed page is deleted at once and a grabbed
 * picture of it plays the way out; heroes fly as pictures too. Focus is recorded as it moves, and
 * focusTop gives it back at the end of setPages.
 */
#include "zanth_navigator.h"

#include "zanth_common/services/navigation/dispatching_observer.h"
#include "zanth_common/ui/kit/ui_image_view.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QMap>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QTimer>

#include <cmath>
#include <optional>
#include <utility>

namespace zanth {

namespace {

// The picture of a page on its way out: it takes no input and goes when its time has run.
class LeavingPagePicture final : public QWidget {
public:
    LeavingPagePicture(QPixmap picture, std::optional<QColor> background, QWidget* parent)
        : QWidget(parent), m_picture(std::move(picture)), m_background(background) {
        setObjectName(QStringLiteral("leavingPage"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // A child of the picture, so it goes with it; animateOut sets its time, values and
        // connections.
        m_animation = new QVariantAnimation(this);
    }
    QVariantAnimation* animation() const { return m_animation; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The fill comes first, so gaps in an opaque page's picture show the page background; a
        // transparent page comes without a colour and lets what lies beneath show through.
        if (m_background)
            painter.fillRect(rect(), *m_background);
        painter.drawPixmap(rect(), m_picture);
    }

private:
    QPixmap m_picture;
    std::optional<QColor> m_background;
    QVariantAnimation* m_animation = nullptr;
};

// A hero's picture on its way between two pages: it goes from the place it left to the place it
// comes to and fades in from half opacity as it goes, while both pictures themselves are hidden.
class HeroFlight final : public QWidget {
public:
    HeroFlight(QPixmap picture, QRect from, QRect to, QList<QPointer<QWidget>> hidden, QWidget* parent)
        : QWidget(parent), m_picture(std::move(picture)), m_from(from), m_to(to),
          m_hidden(std::move(hidden)) {
        setObjectName(QStringLiteral("heroFlight"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        m_animation = new QVariantAnimation(this);
        m_animation->setStartValue(0.0);
        m_animation->setEndValue(1.0);
        connect(m_animation, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& value) { place(value.toDouble()); });
        place(0);
    }
    // Lifting the effect here covers both ends of a flight, the natural one and a deletion by
    // finishTransitions. Either page may have been deleted meanwhile, hence the guarded pointers.
    // The list holds just the widgets hideInPlace gave an effect to, so a picture's own effect is
    // not removed.
    ~HeroFlight() override {
        for (const QPointer<QWidget>& picture : m_hidden)
            if (picture)
                picture->setGraphicsEffect(nullptr);
    }
    QVariantAnimation* animation() const { return m_animation; }
    double opacity() const { return m_opacity; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setOpacity(m_opacity);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), m_picture);
    }

private:
    // Moves and sizes the flight in one step for a progress of t. From left 40 to left 100, t =
    // 0.5 gives 70 and an opacity of 0.75; fractions are rounded, so 10 to 15 gives 13 at the
    // half.
    void place(double t) {
        auto lerp = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
        setGeometry(QRect(QPoint(lerp(m_from.left(), m_to.left()), lerp(m_from.top(), m_to.top())),
                          QSize(lerp(m_from.width(), m_to.width()), lerp(m_from.height(), m_to.height()))));
        m_opacity = 0.5 + 0.5 * t;
        setProperty("heroOpacity", m_opacity);
        update();
    }

    QPixmap m_picture;
    QRect m_from;
    QRect m_to;
    QList<QPointer<QWidget>> m_hidden;
    QVariantAnimation* m_animation = nullptr;
    double m_opacity = 0.5;
};

// The shown heroes under root by their tags; the first of a tag counts.
QMap<QString, QWidget*> heroesOf(QWidget* root) {
    QMap<QString, QWidget*> heroes;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        const QString tag = w->property(UIImageView::kHeroTagProperty).toString();
        // Visibility is asked relative to root, because on the way back the page being uncovered
        // is itself still hidden when its heroes are looked up. An empty size would leave nothing
        // to grab or fly to.
        if (!tag.isEmpty() && w->isVisibleTo(root) && !w->size().isEmpty() && !heroes.contains(tag))
            heroes.insert(tag, w);
    }
    return heroes;
}

// Hidden without leaving its place in the layout; a picture that draws through an effect of its
// own stays as it is.
bool hideInPlace(QWidget* picture) {
    if (picture->graphicsEffect())
        return false;
    auto* none = new QGraphicsOpacityEffect(picture);
    none->setOpacity(0);
    picture->setGraphicsEffect(none);
    return true;
}

} // namespace

ZanthNavigator::ZanthNavigator(NavigatorKind kind, PageFactory factory, QWidget* parent)
    : QWidget(parent), m_kind(kind), m_factory(std::move(factory)) {
    setObjectName(kind == NavigatorKind::root ? QStringLiteral("rootNavigator")
                                              : QStringLiteral("workspaceNavigator"));
    // An action lets the focus go before it opens the next page (most do): what had it is read
    // as it takes it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { rememberFocus(now); });
}

// The signal is application-wide, so focus outside the top page is filtered out here, and so is
// the page widget itself. The pointer on the entry serves while the page lives; the record by
// object name serves a page built anew, so a control without a name gets the pointer alone. When
// the application loses focus, now is null and the last record stays.
void ZanthNavigator::rememberFocus(QWidget* now) {
    if (!now || m_pages.isEmpty() || now->focusPolicy() == Qt::NoFocus)
        return;
    Entry& top = m_pages.last();
    if (!top.widget || top.widget == now || !top.widget->isAncestorOf(now))
        return;
    top.focus = now;
    if (!top.page.route || now->objectName().isEmpty())
        return;
    m_remembered.insert(int(m_pages.size()) - 1,
                        RememberedFocus{top.page.route->name, top.page.route->arguments, now->objectName()});
}

QList<ZanthPage*> ZanthNavigator::pages() const {
    QList<ZanthPage*> result;
    for (const Entry& entry : m_pages)
        if (entry.widget)
            result << entry.widget.data();
    return result;
}

// The made flag, not the pointer, decides whether to build: the factory runs at most once per
// entry, even if the widget has since been destroyed.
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

void ZanthNavigator::setPages(const QList<RouterPage>& wanted, bool replacing, bool animated) {
    // A page still moving in is put in its place first, so the new change starts from a settled
    // stack and m_incoming is free for the next page.
    finishIncoming();
    // Hiding the covered page moves Qt's focus to whatever comes next in the window, often
    // outside the router, where Escape and Alt+Left would no longer reach it: read it first.
    QWidget* focused = QApplication::focusWidget();
    const bool follow = focusFollowsPages(focused);
    const QPointer<ZanthPage> previousTop = m_pages.isEmpty() ? nullptr : m_pages.last().widget.data();
    if (previousTop && focused && previousTop->isAncestorOf(focused))
        m_pages.last().focus = focused;
    animated = animated && animates();
    // Pages are kept from the bottom up to the first differing key. Going from a, b, c to a, b, d
    // keeps 2, removes 1 and adds 1; a page whose key recurs above a difference is not reused.
    int kept = 0;
    while (kept < m_pages.size() && kept < wanted.size() &&
           m_pages.at(kept).page.route->key == wanted.at(kept).route->key)
        ++kept;
    const auto routeAt = [this](int index) -> ObservedRoutePtr {
        return index >= 0 && index < m_pages.size() ? m_pages.at(index).page.route : nullptr;
    };
    const int removed = static_cast<int>(m_pages.size()) - kept;
    const int added = static_cast<int>(wanted.size()) - kept;
    // One page for one is heard as a single didReplace. Any other mix is heard as pops from the
    // top down, then pushes: with replacing set, two removed and one added gives two didPop and
    // one didPush.
    if (replacing && removed == 1 && added == 1) {
        Entry old = m_pages.takeLast();
        m_pages << Entry{wanted.constLast(), {}, false, {}};
        if (m_observer)
            m_observer->didReplace(m_pages.constLast().page.route, old.page.route);
        const PageTransition coming = transitionOf(m_pages.constLast().page);
        if (animated && coming.inMs > 0 && old.widget && old.widget->isVisible())
            animateOut(old.widget, coming, coming.inMs);
        // The picture was grabbed in animateOut, so the page itself can go now.
        delete old.widget.data();
    } else {
        // Set when pages were removed and none added; with additions the hook hears of the new top
        // page instead.
        const ObservedRoutePtr uncovered = removed > 0 && added == 0 ? routeAt(kept - 1) : nullptr;
        for (int i = static_cast<int>(m_pages.size()) - 1; i >= kept; --i) {
            if (m_observer) {
                if (i == m_pages.size() - 1)
                    m_observer->didPop(m_pages.at(i).page.route, routeAt(i - 1));
                else
                    m_observer->didRemove(m_pages.at(i).page.route, routeAt(i - 1));
            }
            Entry old = m_pages.takeAt(i);
            // The entry is already taken out, so an index equal to the new size means it was the
            // last one.
            if (animated && old.widget && old.widget->isVisible() && i == m_pages.size()) {
                // The top page: off the way it came, or held under the page that replaces it.
                const PageTransition going = transitionOf(old.page);
                if (added == 0 && going.outMs > 0) {
                    // The flight must start before animateOut: it grabs the hero and then hides
                    // it, so the page's picture taken next lacks it and the hero is not seen
                    // twice. Only the page directly above the uncovered one sends heroes.
                    if (i == kept && kept > 0 && m_pages.at(kept - 1).widget)
                        flyHeroes(old.widget, m_pages.at(kept - 1).widget, rect().topLeft(), going.outMs,
                                  going.curve);
                    animateOut(old.widget, going);
                } else if (added > 0 && transitionOf(wanted.constLast()).inMs > 0)
                    animateOut(old.widget, going, transitionOf(wanted.constLast()).inMs);
            }
            delete old.widget.data();
        }
        for (int i = kept; i < wanted.size(); ++i) {
            m_pages << Entry{wanted.at(i), {}, false, {}};
            if (m_observer)
                m_observer->didPush(m_pages.constLast().page.route, routeAt(i - 1));
        }
        if (m_transition && uncovered)
            m_transition(uncovered->key, true);
    }
    // A first page with nothing beneath it and no leaving picture appears in place, without a way
    // in.
    const bool coverSomething = kept > 0 || !m_leaving.isEmpty();
    // Makes the new top widget and gives it its full size before animateIn puts it at the start of
    // its way.
    showTop();
    if (animated && added > 0 && coverSomething) {
        const PageTransition coming = transitionOf(m_pages.constLast().page);
        if (coming.inMs > 0) {
            animateIn(topPage(), coming);
            // previousTop is guarded: it is null by now if that page was removed above, so heroes
            // fly from a page that was covered, not from a deleted one.
            if (previousTop && previousTop != topPage())
                flyHeroes(previousTop, topPage(), rect().topLeft(), coming.inMs, coming.curve);
        }
    }
    // Called once the way in has been started, without waiting for its end, and also when nothing
    // is animated.
    if (m_transition && added > 0 && !m_pages.isEmpty())
        m_transition(m_pages.constLast().page.route->key, false);
    // Over the pages and their pictures.
    for (const QPointer<QWidget>& flight : m_flights)
        if (flight)
            flight->raise();
    // A control remembered at a place now held by another route's page is that page's no more: a
    // sign-in page shown anew after a logout takes the focus it gives itself, not the one its
    // predecessor at that place had when it was left.
    for (auto it = m_remembered.begin(); it != m_remembered.end();) {
        // Places beyond the new stack go too: after popping from three pages to one, at most the
        // record for place 0 remains.
        const int place = it.key();
        const bool same = place < m_pages.size() && m_pages.at(place).page.route &&
                          m_pages.at(place).page.route->name == it->route &&
                          m_pages.at(place).page.route->arguments == it->arguments;
        it = same ? std::next(it) : m_remembered.erase(it);
    }
    if (follow)
        focusTop(previousTop);
}

bool ZanthNavigator::focusFollowsPages(QWidget* focused) const {
    if (!focused)
        return true;
    if (focused->isAncestorOf(this))
        return true;
    // Navigators can be nested, so the outermost one sets the bounds: focus in a part of it
    // outside this navigator still follows the pages.
    const QWidget* outermost = this;
    for (const QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<const ZanthNavigator*>(w))
            outermost = w;
    }
    return outermost == focused || outermost->isAncestorOf(focused);
}

void ZanthNavigator::focusTop(ZanthPage* previousTop) {
    if (m_pages.isEmpty())
        return;
    Entry& top = m_pages.last();
    // A popup page's content lives in the dialogs layer, which takes the focus itself.
    if (top.page.type == PageType::popup || !top.widget || top.widget == previousTop)
        return;
    ZanthPage* page = top.widget;
    const int place = int(m_pages.size()) - 1;
    for (auto it = m_remembered.begin(); it != m_remembered.end();)
        it = it.key() > place ? m_remembered.erase(it) : std::next(it);
    // The same page built anew (its route's key changed with the page pushed over it): its
    // control of that name takes the focus back, after what the page gives it as it shows.
    const auto remembered = m_remembered.constFind(place);
    // The name is used only when the entry has no living focus pointer. The zero timer lets the
    // page's own focus handling run first, and with the page as its context it does not fire once
    // the page is gone.
    if (!top.focus && remembered != m_remembered.constEnd() && top.page.route &&
        remembered->route == top.page.route->name && remembered->arguments == top.page.route->arguments) {
        const QString name = remembered->name;
        QTimer::singleShot(0, page, [page = QPointer<ZanthPage>(page), name] {
            if (!page)
                return;
            for (QWidget* control : page->findChildren<QWidget*>(name)) {
                // Several controls may share the name; the first one that can take the focus now
                // gets it.
                if (control->isVisible() && control->isEnabled() && control->focusPolicy() != Qt::NoFocus) {
                    control->setFocus(Qt::OtherFocusReason);
                    return;
                }
            }
        });
    }
    QWidget* focused = QApplication::focusWidget();
    // A page that focused one of its fields as it was built keeps that.
    if (focused && page->isAncestorOf(focused))
        return;
    // With no usable control the page itself takes the focus, so that key presses keep arriving
    // inside the navigator.
    if (top.focus && top.focus->isVisible() && page->isAncestorOf(top.focus))
        top.focus->setFocus(Qt::OtherFocusReason);
    else
        page->setFocus(Qt::OtherFocusReason);
}

void ZanthNavigator::showTop() {
    // The top page, and beneath transparent pages the ones they cover, are shown; the rest are
    // hidden but kept.
    int lowest = static_cast<int>(m_pages.size()) - 1;
    // The page under one that is still moving in stays in sight.
    if (lowest > 0 && m_incoming && m_pages.constLast().widget == m_incoming)
        --lowest;
    // With page A, popup B and an opaque C moving in, lowest starts at 2, drops to 1 for the move
    // and to 0 because B is a popup, so all three are shown. Once C has arrived it stays at 2, and
    // A and B are hidden.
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
        // The page moving in has its geometry set by its animation; setting it here would make it
        // jump to its final place.
        if (page != m_incoming)
            page->setGeometry(rect());
        page->show();
        // Raising from the lowest shown page up restores the stacking order, but also lifts the
        // pages over the leaving pictures, which are therefore put back in order below.
        page->raise();
    }
    for (const QPointer<QWidget>& leaving : m_leaving) {
        if (!leaving)
            continue;
        if (leaving->property("above").toBool())
            leaving->raise();
        else if (m_incoming)
            leaving->stackUnder(m_incoming);
    }
}

// An invisible navigator changes its pages at once; without a reduced motion function, transitions
// run.
bool ZanthNavigator::animates() const {
    return isVisible() && !(m_reducedMotion && m_reducedMotion());
}

QList<QWidget*> ZanthNavigator::leavingPages() const {
    QList<QWidget*> result;
    for (const QPointer<QWidget>& leaving : m_leaving)
        if (leaving)
            result << leaving.data();
    return result;
}

void ZanthNavigator::animateIn(ZanthPage* page, const PageTransition& transition) {
    if (!page)
        return;
    // Set before showTop below, which relies on it to keep the covered page in sight and to leave
    // this page's geometry alone.
    m_incoming = page;
    // It moves over the page beneath: it must not show that page through its gaps.
    if (!page->isTransparent()) {
        QPalette palette = page->palette();
        palette.setColor(QPalette::Window, m_background);
        page->setPalette(palette);
        page->setAutoFillBackground(true);
    }
    auto* animation = new QVariantAnimation(page);
    m_incomingAnimation = animation;
    animation->setDuration(transition.inMs);
    animation->setEasingCurve(transition.curve);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    QPointer<ZanthPage> moving(page);
    connect(animation, &QVariantAnimation::valueChanged, page,
            [this, moving, transition](const QVariant& value) {
                if (moving)
                    moving->setGeometry(transitionGeometry(transition, value.toDouble(), rect()));
            });
    // The natural end goes through finishIncoming, the same path as an early stop by setPages or a
    // resize.
    connect(animation, &QVariantAnimation::finished, this, [this] { finishIncoming(); });
    page->setGeometry(transitionGeometry(transition, 0.0, rect()));
    showTop();
    animation->start();
}

// May be called at any time, also with nothing moving. Both members are cleared first and the
// finished connection is cut before the stop, so the call cannot run a second time through the
// signal. The animation is deleted later because this may be running inside its own signal.
void ZanthNavigator::finishIncoming() {
    QPointer<ZanthPage> page = std::exchange(m_incoming, nullptr);
    if (QVariantAnimation* animation = std::exchange(m_incomingAnimation, nullptr)) {
        animation->disconnect(this);
        animation->stop();
        animation->deleteLater();
    }
    if (!page)
        return;
    page->setAutoFillBackground(false);
    page->setGeometry(rect());
    // With m_incoming cleared, the page that was kept in sight beneath is now hidden, unless the
    // top is a popup.
    showTop();
}

// An underMs of 0 or more holds the picture still beneath the incoming page for that time; the
// default of -1 plays the way out above for outMs. The page must still be alive and in place, as
// its picture and geometry are read here.
void ZanthNavigator::animateOut(ZanthPage* page, const PageTransition& transition, int underMs) {
    const bool under = underMs >= 0;
    const int duration = under ? underMs : transition.outMs;
    std::optional<QColor> background;
    if (!page->isTransparent())
        background = m_background;
    auto* picture = new LeavingPagePicture(page->grab(), background, this);
    // Read by showTop, which raises the pictures marked so and stacks the others under the
    // incoming page.
    picture->setProperty("above", !under);
    picture->setGeometry(page->geometry());
    m_leaving << picture;
    QVariantAnimation* animation = picture->animation();
    animation->setDuration(duration);
    animation->setEasingCurve(transition.curve);
    // The value runs from 1 to 0 through the same geometry function that animateIn runs from 0 to
    // 1, so the page leaves by the way it would come.
    animation->setStartValue(1.0);
    animation->setEndValue(0.0);
    if (!under)
        connect(animation, &QVariantAnimation::valueChanged, picture,
                [this, picture, transition](const QVariant& value) {
                    picture->setGeometry(transitionGeometry(transition, value.toDouble(), rect()));
                });
    connect(animation, &QVariantAnimation::finished, picture, [this, picture] {
        m_leaving.removeAll(picture);
        picture->hide();
        picture->deleteLater();
    });
    picture->show();
    picture->raise();
    animation->start();
}

QList<QWidget*> ZanthNavigator::heroFlights() const {
    QList<QWidget*> result;
    for (const QPointer<QWidget>& flight : m_flights)
        if (flight)
            result << flight.data();
    return result;
}

// A tag found on just one of the two pages is passed over, so each flight has a source and a
// target.
void ZanthNavigator::flyHeroes(QWidget* from, QWidget* to, QPoint toAt, int ms, QEasingCurve::Type curve) {
    if (!m_heroFlights || !from || !to || ms <= 0)
        return;
    const QMap<QString, QWidget*> leaving = heroesOf(from);
    if (leaving.isEmpty())
        return;
    const QMap<QString, QWidget*> coming = heroesOf(to);
    for (auto it = leaving.cbegin(); it != leaving.cend(); ++it) {
        QWidget* target = coming.value(it.key());
        if (!target)
            continue;
        QWidget* source = it.value();
        const QRect start(source->mapTo(this, QPoint(0, 0)), source->size());
        // The target is measured within its page and shifted by toAt, since the page may be at the
        // start of its own movement and its present place would be wrong.
        const QRect end(target->mapTo(to, QPoint(0, 0)) + toAt, target->size());
        // Grabbed before hideInPlace, which would leave the picture blank.
        const QPixmap picture = source->grab();
        QList<QPointer<QWidget>> hidden;
        for (QWidget* picture : {source, target})
            if (hideInPlace(picture))
                hidden << picture;
        auto* flight = new HeroFlight(picture, start, end, hidden, this);
        m_flights << flight;
        flight->animation()->setDuration(ms);
        flight->animation()->setEasingCurve(curve);
        connect(flight->animation(), &QVariantAnimation::finished, flight, [this, flight] {
            m_flights.removeAll(flight);
            flight->hide();
            flight->deleteLater();
        });
        flight->show();
        flight->raise();
        flight->animation()->start();
    }
}

void ZanthNavigator::finishTransitions() {
    finishIncoming();
    // Flights are deleted at once, so their destructors show the hidden heroes again without
    // delay. The lists are emptied before the loops run, so the queries already report nothing in
    // flight or leaving.
    for (const QPointer<QWidget>& flight : std::exchange(m_flights, {}))
        delete flight.data();
    for (const QPointer<QWidget>& leaving : std::exchange(m_leaving, {}))
        if (leaving) {
            leaving->hide();
            leaving->deleteLater();
        }
}

void ZanthNavigator::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A flight's start and end were measured for the old size, so running transitions are ended
    // rather than adjusted.
    finishTransitions();
    // Covered pages are sized too, so they already fit when they are uncovered; entries not yet
    // made get their size in widgetOf.
    for (const Entry& entry : m_pages)
        if (entry.widget)
            entry.widget->setGeometry(rect());
}

} // namespace zanth
