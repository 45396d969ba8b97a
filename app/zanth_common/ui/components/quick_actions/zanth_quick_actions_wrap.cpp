/*
 * Turns presses, long presses, right clicks and menu keys on a child widget into the opening of a
 * quick-actions overlay. An event filter over the child's widgets feeds the pointer's path into
 * the store, and a timer, a right press or a key ends in the store's dragStarted(). The store owns
 * the state and the timing; it calls back into the wrap for sizes and positions and for the entry
 * that builds the overlay. The wrap in turn follows the store's show flag, hiding the child while
 * its copy is up and bringing it back on closing. After a long press the wrap holds the mouse
 * grab, so moves and the release reach the overlay through it until the button goes up.
 */
#include "zanth_quick_actions_wrap.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/stores/zanth_overlay_state.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/primitives/accessible_role.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/ui/primitives/widget_tree_watch.h"
#include "zanth_quick_actions_overlay.h"
#include "zanth_scale_wrapper.h"

#include <QAbstractScrollArea>
#include <QChildEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>

namespace zanth {

ZanthQuickActionsWrap::ZanthQuickActionsWrap(KitContext& kit, QWidget* child, Settings settings,
                                             ZanthQuickActionsWrapStateLocal::Environment environment,
                                             QWidget* parent)
    : QWidget(parent), m_kit(kit), m_child(child), m_replacement(settings.activatorReplacement),
      m_liftedArea(std::move(settings.liftedArea)), m_actions(settings.actions) {
    // What a driver looks up to open an item's menu where the item is drawn.
    setObjectName(QStringLiteral("quickActionsWrap"));
    if (!environment.overlay) {
        // Without an overlay store the pressed element would hide and nothing take its place: the
        // wrap then draws its overlay on its own window's overlay host.
        QPointer<QWidget> self(this);
        // The host is looked up inside the callback and not here, since at construction the wrap
        // may not yet sit in the window it will be shown in.
        environment.overlay = new ZanthOverlayState(
            [self]() -> OverlayHost* { return self ? self->window()->findChild<ZanthOverlayHost*>() : nullptr; },
            this);
    }
    m_state = new ZanthQuickActionsWrapStateLocal(
        settings.actions, settings.isReactions, settings.actionsOffset, std::move(settings.onSelectReaction),
        std::move(environment), this);
    // The store's dragStarted() returns at once until this has run, so without it no press or key
    // would open anything.
    m_state->initialize();
    m_scale = new ZanthScaleWrapper(child, m_state->scaleWrapperState(), false, this);
    // Reachable by Tab, so that the Menu key or Shift+F10 opens the actions of a plain item too.
    setFocusPolicy(Qt::TabFocus);
    // Tab lands here first: a screen reader reads the item by the texts it shows.
    accessible::setRole(this, QAccessible::Grouping);
    // The item fills the wrap: its ring goes over it.
    FocusRing::attachOverOwnChildren(this, [](const QRectF& rect) {
        QPainterPath shape;
        shape.addRoundedRect(rect, 8, 8);
        return shape;
    });
    if (m_child)
        watchWidgetTree(m_child, this);
    // The replacement becomes a hidden child of the wrap; it serves only as the source of the
    // copy's picture.
    if (m_replacement) {
        m_replacement->setParent(this);
        m_replacement->hide();
    }
    // These callbacks let the store measure without knowing any widget. An empty result means "not
    // measurable now", and the store has a fallback for each case. Positions are in window
    // coordinates, the same ones the overlay's parts are placed by.
    ZanthQuickActionsWrapStateLocal::Measure measure;
    measure.activatorSize = [this]() -> std::optional<QSizeF> {
        if (!isVisible())
            return std::nullopt;
        if (const std::optional<QRect> area = liftedArea())
            return QSizeF(area->size());
        return QSizeF(size());
    };
    // The wrap itself stays visible while the overlay is up, as only the scale wrapper inside it
    // is hidden. So the position can be measured again on closing, when the list may have moved.
    measure.activatorPosition = [this]() -> std::optional<QPointF> {
        if (!isVisible())
            return std::nullopt;
        if (const std::optional<QRect> area = liftedArea())
            return QPointF(parentWidget()->mapTo(window(), area->topLeft()));
        return QPointF(mapTo(window(), QPoint(0, 0)));
    };
    // The box exists only once the entry has built the overlay, which is why the store asks for
    // this size a turn of the event loop after opening.
    measure.actionsSize = [this]() -> std::optional<QSizeF> {
        if (!m_overlay)
            return std::nullopt;
        return QSizeF(m_overlay->actions()->sizeHint());
    };
    measure.reactionsSize = [this]() -> std::optional<QSizeF> {
        if (!m_overlay || !m_overlay->reactions())
            return std::nullopt;
        return m_overlay->reactions()->boxRect().size();
    };
    measure.screenSize = [this]() -> std::optional<QSizeF> { return QSizeF(window()->size()); };
    m_state->setMeasure(std::move(measure));
    m_state->setOverlayFactory([this] { return makeEntry(); });
    // Bound last, because the current value is applied at once: showOverlayChanged(false) runs
    // here and already uses the scale wrapper.
    bind(this, m_state->bindableIsShowOverlay(), [this](bool shown) { showOverlayChanged(shown); });
}

// After closing, m_overlay can still point to the hidden widget that waits for its deletion, so
// the store's flag decides and not the pointer.
ZanthQuickActionsWrap::Overlay* ZanthQuickActionsWrap::overlay() const {
    return m_state->isShowOverlay() ? m_overlay.data() : nullptr;
}

// The order matters. The timer and the grab go first so that no press can call in any more;
// dispose() then closes an open overlay without delay, which runs showOverlayChanged(false) while
// the members it needs still exist.
ZanthQuickActionsWrap::~ZanthQuickActionsWrap() {
    m_longPress.reset();
    if (m_holding)
        releaseMouse();
    m_state->dispose();
    // Its parts read the store, which goes with this wrap.
    delete m_overlay.data();
}

// The overlay handles taps beside its parts itself, so the barrier must not dismiss it as well.
// Escape goes through the store, so that it closes with the same steps as such a tap.
std::shared_ptr<OverlayEntry> ZanthQuickActionsWrap::makeEntry() {
    OverlayRoute::Options options;
    options.kind = OverlayRoute::Kind::free;
    options.modal = true;
    options.dismissOnBarrier = false;
    QPointer<ZanthQuickActionsWrapStateLocal> state(m_state);
    options.onEscape = [state] {
        if (state)
            state->pressEmptiness();
    };
    // m_overlay is set only when the entry asks for its widget; from then on the actions and
    // reactions can be measured.
    return std::make_shared<WidgetOverlayEntry>(
        [this]() -> QWidget* {
            auto* overlay = new Overlay(m_kit, *m_state);
            m_overlay = overlay;
            return overlay;
        },
        options);
}

QSize ZanthQuickActionsWrap::sizeHint() const {
    if (m_state->isShowOverlay())
        if (const auto size = m_state->startSizeActivator())
            return size->toSize();
    return m_scale->sizeHint();
}

QSize ZanthQuickActionsWrap::minimumSizeHint() const {
    return m_scale->minimumSizeHint();
}

void ZanthQuickActionsWrap::resizeEvent(QResizeEvent*) {
    m_scale->setGeometry(rect());
}

// Sees the events of the child's widgets before they do. A left press is passed on, so a short
// click still works as the child's own; a right press and the menu keys are consumed, so the child
// doesn't act on them too.
bool ZanthQuickActionsWrap::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ChildAdded:
        followAddedWidgets(event, this);
        break;
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        onPress(*mouse);
        if (mouse->buttons() == Qt::RightButton)
            return true;
        break;
    }
    case QEvent::MouseMove:
        m_state->thresholdTracker().setEndPoint(static_cast<QMouseEvent*>(event)->scenePosition());
        break;
    case QEvent::MouseButtonRelease:
        // A release before the timer fires leaves a plain click. After a long press the release
        // doesn't come this way, as the grab sends it to mouseReleaseEvent().
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_longPress.reset();
            m_state->scaleWrapperState().endAnimationScale();
        }
        break;
    case QEvent::ContextMenu:
        // The right press has opened the overlay already; the Menu key opens it here.
        if (static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard)
            openByKeyboard();
        return true;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Menu ||
            (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier)) {
            openByKeyboard();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Scrolls only the nearest scroll area whose viewport holds the wrap. For example, in a 400 px
// high view an item at 350 that is 100 high has its bottom at 449 against 399, so the bar moves by
// 50; an item whose top is at -30 moves it by -30.
void ZanthQuickActionsWrap::scrollIntoView() {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(w);
        if (!area || !area->viewport()->isAncestorOf(this))
            continue;
        const QRect inView(mapTo(area->viewport(), QPoint(0, 0)), size());
        const QRect port = area->viewport()->rect();
        int delta = 0;
        // Its top first when it is taller than the view.
        if (inView.top() < port.top() || inView.height() > port.height())
            delta = inView.top() - port.top();
        else if (inView.bottom() > port.bottom())
            delta = inView.bottom() - port.bottom();
        if (delta != 0)
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() + delta);
        return;
    }
}

void ZanthQuickActionsWrap::openByKeyboard() {
    if (m_state->isShowOverlay())
        return;
    // A pointer opens the menu on what it points at, which shows; a key may be pressed on a child
    // scrolled partly out of its list, and the copy and the menu are placed from where it is.
    scrollIntoView();
    // A pending long press is dropped and old pointer points are cleared, so that no earlier press
    // counts for this opening.
    m_longPress.reset();
    m_state->thresholdTracker().resetPoints();
    m_state->dragStarted(this);
}

void ZanthQuickActionsWrap::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Menu ||
        (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
        openByKeyboard();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ZanthQuickActionsWrap::contextMenuEvent(QContextMenuEvent* event) {
    if (event->reason() == QContextMenuEvent::Keyboard)
        openByKeyboard();
    event->accept();
}

// The start point is set for each press, because the distance that allows a pick on release is
// counted from it.
void ZanthQuickActionsWrap::onPress(const QMouseEvent& event) {
    auto& tracker = m_state->thresholdTracker();
    tracker.resetPoints();
    tracker.setStartPoint(event.scenePosition());
    // buttons() is compared as a whole: the right button opens the menu only when no other button
    // is down.
    if (event.buttons() == Qt::RightButton) {
        m_longPress.reset();
        m_state->dragStarted(this);
        return;
    }
    if (event.button() != Qt::LeftButton)
        return;
    m_state->scaleWrapperState().startAnimationScale();
    m_longPress = timers::singleShot(std::chrono::milliseconds(ZanthQuickActionsWrapStateLocal::kPressMs),
                                     [this] { onLongPress(); });
}

// Once the long press has fired, the overlay is open and the grab is held, so a cancel then comes
// too late and changes nothing.
void ZanthQuickActionsWrap::cancelPress() {
    if (!m_longPress || m_holding)
        return;
    m_longPress.reset();
    m_state->scaleWrapperState().endAnimationScale();
}

// The press began on a child, which would go on getting its moves and release; the grab redirects
// them to the wrap. It is taken before opening so that no move is lost in between.
void ZanthQuickActionsWrap::onLongPress() {
    m_holding = true;
    grabMouse();
    m_state->dragStarted(this);
    // This happens with an empty list of actions and no reactions: dragStarted() then returns
    // before it ends the press animation, so that is done here.
    if (!m_state->isShowOverlay()) {
        // Nothing to show: the press goes back to the child's own handling.
        m_holding = false;
        releaseMouse();
        m_state->scaleWrapperState().endAnimationScale();
    }
}

void ZanthQuickActionsWrap::mouseMoveEvent(QMouseEvent* event) {
    if (!m_holding)
        return;
    m_state->thresholdTracker().setEndPoint(event->scenePosition());
    if (m_overlay)
        m_overlay->hoverAt(event->scenePosition().toPoint());
}

// The hold and the grab end before dropAt(), since a pick can run a row's own callback. The end
// point must be in the tracker by then: a pointer that never got more than 35 px from its press
// picks nothing.
void ZanthQuickActionsWrap::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_holding)
        return;
    m_holding = false;
    releaseMouse();
    m_state->thresholdTracker().setEndPoint(event->scenePosition());
    if (m_overlay)
        m_overlay->dropAt(event->scenePosition().toPoint());
}

// The wrap keeps its own list because it hands it to the store again at each opening; a list
// already on display isn't replaced.
void ZanthQuickActionsWrap::setActions(QList<ZanthQuickActionData> actions) {
    m_actions = actions;
    m_state->upCurrentActions(std::move(actions));
}

// Without a function, a parent or a non-empty area there is nothing to lift, and the callers fall
// back to the wrap's own size and position.
std::optional<QRect> ZanthQuickActionsWrap::liftedArea() const {
    if (!m_liftedArea || !parentWidget())
        return std::nullopt;
    const QRect area = m_liftedArea();
    if (area.isEmpty())
        return std::nullopt;
    return area;
}

void ZanthQuickActionsWrap::showOverlayChanged(bool shown) {
    if (shown) {
        QWidget* replacement = m_replacement;
        if (const std::optional<QRect> area = liftedArea(); area && !replacement) {
            // Taken before the place is left blank: the copy is the area as it is drawn now.
            if (!m_liftedCopy) {
                m_liftedCopy = new QLabel(this);
                m_liftedCopy->setObjectName(QStringLiteral("quickActionsLiftedArea"));
                m_liftedCopy->hide();
            }
            static_cast<QLabel*>(m_liftedCopy)->setPixmap(parentWidget()->grab(*area));
            m_liftedCopy->resize(area->size());
            replacement = m_liftedCopy;
            m_lifted = true;
            parentWidget()->update(*area);
        }
        // The store takes these two only while it holds none, and clears them on closing. A null
        // replacement leaves the child as the source of the copy.
        m_state->setActivatorReplacement(replacement);
        m_state->setActivatorChild(m_child);
        m_state->upCurrentActions(m_actions);
        // Hidden only after the area has been grabbed; earlier, the child would be missing from
        // the picture.
        m_scale->hide();
    } else {
        if (m_lifted) {
            m_lifted = false;
            if (const std::optional<QRect> area = liftedArea())
                parentWidget()->update(*area);
        }
        m_scale->show();
        // Its layer is closed; the widget itself goes later.
        if (m_overlay)
            m_overlay->hide();
    }
}

} // namespace zanth
