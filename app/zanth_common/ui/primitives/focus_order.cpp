#include "focus_order.h"

#include "focus_ring.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace zanth {

namespace {

bool takesTab(const QWidget* widget) {
    return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !widget->focusProxy();
}

bool isStop(const QWidget* widget, const QWidget* root) {
    return takesTab(widget) && widget->isVisible() && widget->isEnabled() &&
           (widget == root || root->isAncestorOf(widget));
}

QRect boxIn(const QWidget* widget, const QWidget* root) {
    return QRect(widget->mapTo(root, QPoint(0, 0)), widget->size());
}

// One row while their tops are closer than half the shorter one's height (a line edit beside a
// taller icon button, not a page's back arrow beside its long list), then left to right; else top
// to bottom.
bool readsBefore(const QRect& a, const QRect& b) {
    if (std::abs(a.top() - b.top()) * 2 < std::min(a.height(), b.height()))
        return a.left() < b.left();
    return a.top() < b.top();
}

constexpr char kTabRing[] = "zanthTabRing";

// The topmost shown ring under root, if any: Tab cannot leave it.
QWidget* shownRing(QWidget* root) {
    QWidget* ring = root->property(kTabRing).toBool() && root->isVisible() ? root : nullptr;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (w->property(kTabRing).toBool() && w->isVisible())
            ring = w;
    }
    return ring;
}

QString describe(const QWidget* widget) {
    QString name = widget->objectName();
    for (const QWidget* up = widget->parentWidget(); name.isEmpty() && up; up = up->parentWidget())
        name = up->objectName();
    const QString said = widget->accessibleName();
    if (said.isEmpty() || said == name)
        return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(widget->metaObject()->className()), name);
    // Parts of one kind (the icon buttons of a bar) are told apart by what a reader says of them.
    return QStringLiteral("%1 \"%2\" (%3)").arg(QString::fromLatin1(widget->metaObject()->className()), name, said);
}

// Last widget taking Tab before target in the tree under node (pre-order), outside target.
void lastBefore(QWidget* node, const QWidget* target, QWidget*& found, bool& reached) {
    for (QObject* child : node->children()) {
        if (reached)
            return;
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isWindow())
            continue;
        if (widget == target) {
            reached = true;
            return;
        }
        if (takesTab(widget))
            found = widget;
        lastBefore(widget, target, found, reached);
    }
}

void collectTakers(QWidget* node, QList<QWidget*>& out) {
    if (takesTab(node))
        out << node;
    for (QObject* child : node->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && !widget->isWindow())
            collectTakers(widget, out);
    }
}

bool within(const QWidget* widget, const QWidget* group) {
    return widget == group || group->isAncestorOf(widget);
}

// A control made of parts may chain them in an order of its own (a search field whose icon is
// made after its editor and read before it): what comes after it on Tab follows its last stop on
// Tab, not the part it happened to make last. `made` is that part; the control is its nearest
// ancestor outside `target` that holds more than one stop, and its last stop is where Tab leaves
// it when it goes on from `made`.
QWidget* lastOfItsGroup(QWidget* made, const QWidget* target) {
    if (made->isAncestorOf(target))
        return made;
    QWidget* group = nullptr;
    QList<QWidget*> members;
    for (QWidget* up = made->parentWidget(); up && !up->isWindow() && !up->isAncestorOf(target);
         up = up->parentWidget()) {
        members.clear();
        collectTakers(up, members);
        if (members.size() > 1) {
            group = up;
            break;
        }
    }
    if (!group)
        return made;
    QWidget* last = made;
    for (qsizetype step = 0; step < members.size(); ++step) {
        QWidget* next = last->nextInFocusChain();
        while (next && next != last && !takesTab(next))
            next = next->nextInFocusChain();
        if (!next || next == made || !within(next, group))
            break;
        last = next;
    }
    return last;
}

} // namespace

void markTabRing(QWidget* widget) {
    widget->setProperty(kTabRing, true);
}

QList<QWidget*> tabStops(QWidget* root) {
    QList<QWidget*> stops;
    if (!root)
        return stops;
    if (QWidget* ring = shownRing(root)) {
        for (QWidget* w : ring->findChildren<QWidget*>()) {
            if (isStop(w, ring))
                stops << w;
        }
        std::stable_sort(stops.begin(), stops.end(), [ring](QWidget* a, QWidget* b) {
            return readsBefore(boxIn(a, ring), boxIn(b, ring));
        });
        return stops;
    }
    QWidget* widget = root;
    do {
        if (isStop(widget, root) && !stops.contains(widget))
            stops << widget;
        widget = widget->nextInFocusChain();
    } while (widget && widget != root);
    if (stops.isEmpty())
        return stops;
    // The chain is a ring: it starts where the page starts to read.
    const auto first = std::min_element(stops.begin(), stops.end(), [root](QWidget* a, QWidget* b) {
        return readsBefore(boxIn(a, root), boxIn(b, root));
    });
    std::rotate(stops.begin(), first, stops.end());
    return stops;
}

namespace {

// Wholly clipped away by an ancestor under root (a list's row built just past its view): it has
// no place on the screen that Tab could go against.
bool outOfSight(const QWidget* widget, const QWidget* root) {
    QRect part = widget->rect();
    QPoint offset;
    for (const QWidget* w = widget; w && w != root; w = w->parentWidget()) {
        const QWidget* up = w->parentWidget();
        if (!up)
            break;
        offset += w->pos();
        part = part.intersected(QRect(-offset, up->size()));
        if (part.isEmpty())
            return true;
    }
    return false;
}

bool readsLast(const QWidget* stop) {
    for (const QWidget* w = stop; w; w = w->parentWidget()) {
        if (w->property(kReadsLastProperty).toBool())
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

} // namespace

void markReadsLast(QWidget* widget) {
    widget->setProperty(kReadsLastProperty, true);
}

QStringList tabOrderFaults(QWidget* root) {
    QStringList faults;
    QList<QWidget*> stops = tabStops(root);
    stops.removeIf([root](const QWidget* stop) { return outOfSight(stop, root); });
    // What floats over the page and comes last is read last wherever it stands.
    while (!stops.isEmpty() && readsLast(stops.last()))
        stops.removeLast();
    for (qsizetype i = 1; i < stops.size(); ++i) {
        const QRect from = boxIn(stops[i - 1], root);
        const QRect to = boxIn(stops[i], root);
        const bool sameColumn = to.left() < from.right() && from.left() < to.right();
        const bool sameLine = to.top() < from.bottom() && from.top() < to.bottom();
        const bool backUp = sameColumn && to.bottom() <= from.top();
        const bool leftwards = sameLine && !sameColumn && to.right() <= from.left();
        if (backUp || leftwards)
            faults << QStringLiteral("Tab goes from %1 back to %2")
                          .arg(describe(stops[i - 1]), describe(stops[i]));
    }
    return faults;
}

void chainTabOrder(const QList<QWidget*>& parts) {
    chainTabOrderAfter(nullptr, parts);
}

void chainTabOrderAfter(QWidget* anchor, const QList<QWidget*>& parts) {
    QWidget* previous = anchor;
    for (QWidget* part : parts) {
        if (!part)
            continue;
        QList<QWidget*> own;
        collectTakers(part, own);
        for (QWidget* next : own) {
            if (previous && previous->window() == next->window())
                QWidget::setTabOrder(previous, next);
            previous = next;
        }
    }
}

void keepTabOrderOfTree(QWidget* widget) {
    if (!widget)
        return;
    QWidget* previous = nullptr;
    bool reached = false;
    lastBefore(widget->window(), widget, previous, reached);
    if (!reached || !previous)
        return;
    previous = lastOfItsGroup(previous, widget);
    QList<QWidget*> own;
    collectTakers(widget, own);
    for (QWidget* next : own) {
        QWidget::setTabOrder(previous, next);
        previous = next;
    }
}

FocusAcrossRebuild::FocusAcrossRebuild(const QWidget* old) {
    const QWidget* focused = QApplication::focusWidget();
    if (!old || !focused || !(focused == old || old->isAncestorOf(focused)))
        return;
    m_held = true;
    m_ring = FocusRing::shows(focused);
    m_class = focused->metaObject()->className();
    m_objectName = focused->objectName();
    m_accessibleName = focused->accessibleName();
}

bool FocusAcrossRebuild::restore(QWidget* made) const {
    if (!m_held || !made)
        return false;
    QList<QWidget*> candidates{made};
    candidates += made->findChildren<QWidget*>();
    for (QWidget* widget : candidates) {
        if (widget->metaObject()->className() != m_class || widget->objectName() != m_objectName ||
            widget->accessibleName() != m_accessibleName || widget->focusPolicy() == Qt::NoFocus)
            continue;
        // As it came: by keyboard with its ring, else as a pointer gives it, without one.
        widget->setFocus(m_ring ? Qt::TabFocusReason : Qt::MouseFocusReason);
        return widget->hasFocus();
    }
    return false;
}

bool FocusAcrossRebuild::restoreTo(QWidget* stop) const {
    if (!m_held || !stop || stop->focusPolicy() == Qt::NoFocus)
        return false;
    stop->setFocus(m_ring ? Qt::TabFocusReason : Qt::MouseFocusReason);
    return stop->hasFocus();
}

FocusReturn::FocusReturn(QWidget* control, const QWidget* boundary,
                         std::shared_ptr<const FocusReturn> fallback)
    : m_control(control), m_fallback(std::move(fallback)) {
    if (!control)
        return;
    m_at = control->mapTo(control->window(), control->rect().center());
    for (QWidget* up = control->parentWidget(); up; up = up->parentWidget()) {
        if (up == boundary)
            break;
        m_ancestors << up;
        if (up->isWindow())
            break;
    }
}

namespace {

bool canTakeFocus(const QWidget* widget) {
    return widget->isVisible() && widget->isEnabled() && widget->focusPolicy() != Qt::NoFocus;
}

} // namespace

bool FocusReturn::restore(const QWidget* apart) const {
    if (m_control && canTakeFocus(m_control)) {
        m_control->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (m_fallback && m_fallback->restore(apart))
        return true;
    for (const QPointer<QWidget>& up : m_ancestors) {
        if (!up || !up->isVisible())
            continue;
        QWidget* nearest = nullptr;
        long long best = 0;
        for (QWidget* candidate : up->findChildren<QWidget*>()) {
            if (!takesTab(candidate) || !canTakeFocus(candidate) || candidate->isWindow() ||
                (apart && (candidate == apart || apart->isAncestorOf(candidate))))
                continue;
            const QRect box(candidate->mapTo(up->window(), QPoint(0, 0)), candidate->size());
            const long long dx = std::max({box.left() - m_at.x(), m_at.x() - box.right(), 0});
            const long long dy = std::max({box.top() - m_at.y(), m_at.y() - box.bottom(), 0});
            const long long distance = dx * dx + dy * dy;
            if (!nearest || distance < best) {
                nearest = candidate;
                best = distance;
            }
        }
        if (!nearest && takesTab(up) && canTakeFocus(up))
            nearest = up;
        if (nearest) {
            nearest->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return false;
}

} // namespace zanth
