/*
 * Runs the quick-actions overlay as a sequence of timed steps and works out where its parts go.
 * Opening measures the item, shows the entry, measures the boxes a turn of the event loop later,
 * then reveals them and scrolls the actions into view; closing hides the parts, waits two steps
 * and resets everything for the next opening. Positions are property bindings over the measured
 * sizes and the scroll, so writing one of those moves each part that depends on it. A generation
 * number, raised by each opening and closing, makes steps still pending from before do nothing.
 * initialize() must come before the first opening, and dispose() closes without waiting.
 */
#include "zanth_quick_actions_wrap_state_local.h"

#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/stores/desktop/window_size_lock_state.h"
#include "zanth_common/stores/zanth_overlay_state.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/text_utils.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace zanth {

namespace {

// A size not measured yet counts as height 0, so the scroll arithmetic works without it.
double qsHeightOf(const std::optional<QSizeF>& size) {
    return size ? size->height() : 0.0;
}

} // namespace

ZanthQuickActionsWrapStateLocal::ZanthQuickActionsWrapStateLocal(
    QList<ZanthQuickActionData> actions, bool isReactions, QPointF actionsOffset,
    std::function<void(const QString&)> onSelectReaction, Environment environment, QObject* parent)
    : QObject(parent), m_actions(std::move(actions)), m_isReactions(isReactions),
      m_actionsOffset(actionsOffset), m_onSelectReaction(std::move(onSelectReaction)),
      m_env(std::move(environment)),
      m_scaleWrapperState(std::chrono::milliseconds(kPressMs),
                          std::chrono::milliseconds((m_env.optimized && m_env.optimized()) ? 0 : kStepMs),
                          m_env.optimized) {
    m_thresholdTracker.threshold = kThreshold;
    m_isCollapsedReaction = true;
    // The scroll enters here alone: the actions and the reactions are placed from this position,
    // so they follow the copy without adding the scroll themselves.
    m_positionActivator.setBinding([this]() -> std::optional<QPointF> {
        const auto start = m_startPositionActivator.value();
        if (!start)
            return std::nullopt;
        return QPointF(start->x(), start->y() + m_positionScroll.value());
    });
    // Reading the properties inside the binding is what registers them as its dependencies. The
    // actions size stays optional, because placing treats "not measured" differently from an empty
    // size.
    const auto geometry = [this] {
        Geometry g;
        g.activator = m_positionActivator.value();
        g.activatorSize = m_startSizeActivator.value().value_or(QSizeF());
        g.screen = m_startSizeScreen.value().value_or(QSizeF());
        g.actions = m_sizeActions.value();
        g.reactions = m_sizeReactions.value().value_or(QSizeF());
        g.offset = m_actionsOffset;
        return g;
    };
    m_positionActions.setBinding([this, geometry] {
        Geometry g = geometry();
        g.topInset = m_topInset.value();
        return placeActions(g);
    });
    m_positionReactions.setBinding([this, geometry] {
        Geometry g = geometry();
        g.topInset = m_topInset.value();
        return placeReactions(g);
    });
}

ZanthQuickActionsWrapStateLocal::~ZanthQuickActionsWrapStateLocal() {
    if (m_isInitialized)
        dispose();
}

// Places the box at the item's left edge, or flush with its right edge where it would pass the
// window's. With a 250 wide box, a 1000 wide window and an item at 800 that is 100 wide, 1050 is
// too far, so x becomes 800 + 100 - 250 = 650.
std::optional<QPointF> ZanthQuickActionsWrapStateLocal::placeActions(const Geometry& g) {
    if (!g.activator)
        return std::nullopt;
    // Until it is measured the box lies on the copy, so it sets out from there once its size
    // arrives.
    if (!g.actions)
        return g.activator;
    const double aw = g.actions->width();
    const double w = g.screen.width();
    double x = g.activator->x();
    if (x + aw + g.offset.x() > w - kMargin)
        x = g.activator->x() + g.activatorSize.width() - aw;
    if (x < kMargin)
        x = kMargin;
    // This limit comes last, so in a window too narrow for the box and both margins the right
    // margin is the one kept.
    if (x + aw > w - kMargin)
        x = w - kMargin - aw;
    double y = g.activator->y() + g.activatorSize.height() + kMargin + g.offset.y();
    // A strip held down at the window's top (a message near it) would lie over the box: the box
    // goes below the strip.
    if (g.reactions.height() > 0) {
        // Must stay the same sum as y in placeReactions(), or box and strip could overlap. For an
        // item at y 10 and a strip 50 high, the strip is held at topInset + kMargin, so the box
        // starts no higher than topInset + 50 + 2 * kMargin.
        const double stripBottom =
            std::max(g.topInset + kMargin, g.activator->y() - g.reactions.height() - kMargin) + g.reactions.height();
        y = std::max(y, stripBottom + kMargin);
    }
    return QPointF(x, y);
}

std::optional<QPointF> ZanthQuickActionsWrapStateLocal::placeReactions(const Geometry& g) {
    if (!g.activator)
        return std::nullopt;
    // Tests the actions size and not the strip's own, so that both parts leave the copy together,
    // as both sizes are set in one batch on opening.
    if (!g.actions)
        return g.activator;
    const double rw = g.reactions.width();
    double x = g.activator->x();
    if (x + rw > g.screen.width() - kMargin)
        x = g.activator->x() + g.activatorSize.width() - rw;
    const double y = std::max(g.topInset + kMargin, g.activator->y() - g.reactions.height() - kMargin);
    return QPointF(x, y);
}

// 0 in the optimized mode, which makes after() run its steps at once instead of through a timer.
int ZanthQuickActionsWrapStateLocal::stepMs() const {
    return (m_env.optimized && m_env.optimized()) ? 0 : kStepMs;
}

bool ZanthQuickActionsWrapStateLocal::isFlinging() const {
    return m_scrollAnimation && m_scrollAnimation->state() == QAbstractAnimation::Running;
}

void ZanthQuickActionsWrapStateLocal::initialize() {
    if (m_isInitialized)
        return;
    m_lifetime.restart();
    m_scaleWrapperState.initialize();
    m_scrollAnimation = new QVariantAnimation(this);
    m_scrollAnimation->setDuration(kFlingMs);
    m_scrollAnimation->setEasingCurve(QEasingCurve::OutQuad);
    // The animation reports the distance covered so far, while the scroll takes steps: values of
    // 30 and then 50 give steps of 30 and 20. The last value is stored even if the limits cut the
    // step, so a cut part isn't made up for later.
    connect(m_scrollAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        // Setting the ends of a stopped animation can emit a value as well, and that must not
        // scroll.
        if (m_scrollAnimation->state() != QAbstractAnimation::Running)
            return;
        const double value = v.toDouble();
        const double d = value - m_lastScrollValue;
        m_lastScrollValue = value;
        updateScrollPosition(d);
    });
    if (m_env.windowSizeLock) {
        QPointer<WindowSizeLockState> lock = m_env.windowSizeLock;
        // The flag is read when it changes and handed to the task, so a task that runs late still
        // does what its own change asked for. The lock may be gone by then, hence the second check
        // inside.
        m_lifetime.own(m_isShowOverlay.addNotifier([this, lock] {
            if (!lock)
                return;
            const bool shown = m_isShowOverlay.value();
            spawn(
                this,
                [lock, shown]() -> QCoro::Task<void> {
                    if (!lock)
                        co_return;
                    if (shown) {
                        auto locking = lock->lockWindowSize();
                        co_await std::move(locking);
                    } else {
                        auto unlocking = lock->unlockWindowSize();
                        co_await std::move(unlocking);
                    }
                },
                "ZanthQuickActionsWrapStateLocal::windowSizeLock");
        }));
    }
    m_isInitialized = true;
}

// The overlay is closed while the lifetime still runs, so that the window-size notifier sees it
// close. The initialized flag falls last, because stopAnimation() does nothing without it.
void ZanthQuickActionsWrapStateLocal::dispose() {
    if (!m_isInitialized)
        return;
    if (m_isShowOverlay.value() || m_entry)
        removeOverlay(true);
    stopAnimation();
    m_scaleWrapperState.dispose();
    delete m_scrollAnimation;
    m_scrollAnimation = nullptr;
    m_lifetime.end();
    m_isInitialized = false;
}

// Runs the step only if no opening or closing has happened since. For example, a step queued under
// generation 5 is dropped once removeOverlay() has made it 6. With no delay the step runs before
// this returns.
void ZanthQuickActionsWrapStateLocal::after(int ms, quint64 generation, std::function<void()> fn) {
    if (ms <= 0) {
        if (generation == m_generation)
            fn();
        return;
    }
    m_lifetime.singleShot(std::chrono::milliseconds(ms), [this, generation, fn = std::move(fn)] {
        if (generation == m_generation)
            fn();
    });
}

// Waits for the next turn of the event loop, so that widgets can first take in the change just
// made. The guard drops the call after dispose(), but the generation isn't checked here; callers
// that need that do it themselves.
void ZanthQuickActionsWrapStateLocal::measureLater(std::function<void()> fn) {
    const auto guard = m_lifetime.guard();
    QTimer::singleShot(0, this, [guard, fn = std::move(fn)] {
        if (guard.alive())
            fn();
    });
}

std::optional<QSizeF>
ZanthQuickActionsWrapStateLocal::measure(const std::function<std::optional<QSizeF>()>& f) const {
    return f ? f() : std::nullopt;
}

void ZanthQuickActionsWrapStateLocal::dragStarted(QWidget* context) {
    if (!m_isInitialized || m_isShowOverlay.value())
        return;
    // Only a focus in the item's own window is cleared; another window keeps its own.
    if (QWidget* focused = QApplication::focusWidget();
        focused && context && focused->window() == context->window())
        focused->clearFocus();
    const QMarginsF insets = m_measure.systemInsets ? m_measure.systemInsets() : QMarginsF();
    m_topInset = insets.top() + kInsetExtra;
    m_bottomInset = insets.bottom() + kInsetExtra;
    if (m_actions.isEmpty() && !m_isReactions)
        return;
    const quint64 generation = ++m_generation;
    {
        // The bindings must see the new position, sizes and zero scroll together; one by one they
        // would place parts from a mix of this opening and the last.
        PropertyBatch batch;
        m_currentActionsData = m_actions;
        m_startPositionActivator = m_measure.activatorPosition ? m_measure.activatorPosition() : std::nullopt;
        m_startSizeActivator = measure(m_measure.activatorSize);
        m_startSizeScreen = measure(m_measure.screenSize);
        m_positionScroll = 0;
    }
    if (m_env.overlay && m_overlayFactory) {
        m_entry = m_overlayFactory();
        QPointer<ZanthQuickActionsWrapStateLocal> self(this);
        const auto entry = m_entry;
        m_env.overlay->showOverlay(entry, [self, entry] {
            // Only a removal of this store's own entry closes it.
            if (self && self->m_entry == entry)
                self->removeOverlay();
        });
    }
    // Set after the measuring above, as the flag's followers hide the item and may take its
    // picture.
    m_isShowOverlay = true;
    measureLater([this, generation] { openingFrameEnd(generation); });
    m_scaleWrapperState.endAnimationScale();
}

void ZanthQuickActionsWrapStateLocal::openingFrameEnd(quint64 generation) {
    if (generation != m_generation)
        return;
    {
        PropertyBatch batch;
        // With these sizes the parts get their own places while still hidden; they are revealed
        // one step later, and the scroll follows after another, when the places are known.
        m_sizeActions = measure(m_measure.actionsSize);
        m_sizeReactions = measure(m_measure.reactionsSize);
    }
    after(stepMs(), generation, [this, generation] {
        {
            PropertyBatch batch;
            m_isShowActions = true;
            m_isShowReactions = true;
        }
        after(stepMs(), generation, [this] { scrollToActions(); });
    });
}

void ZanthQuickActionsWrapStateLocal::dragCompleted() {
    removeOverlay();
}

void ZanthQuickActionsWrapStateLocal::pressEmptiness() {
    removeOverlay();
}

// Calling this again while closing raises the generation and so starts the wait anew. An immediate
// close skips the wait, for use in dispose(), where later steps would no longer run.
void ZanthQuickActionsWrapStateLocal::removeOverlay(bool immediate) {
    const quint64 generation = ++m_generation;
    stopAnimation();
    {
        PropertyBatch batch;
        m_isShowActions = false;
        m_isShowReactions = false;
        m_positionScroll = 0;
        // The item may have moved since opening, so the copy returns to where the item is now. If
        // it can't be measured, because it is hidden, the old position stays.
        if (m_measure.activatorPosition)
            if (const auto position = m_measure.activatorPosition())
                m_startPositionActivator = position;
    }
    if (immediate) {
        finishClosing(generation);
        return;
    }
    after(stepMs(), generation, [this, generation] {
        after(stepMs(), generation, [this, generation] { finishClosing(generation); });
    });
}

void ZanthQuickActionsWrapStateLocal::finishClosing(quint64 generation) {
    if (generation != m_generation)
        return;
    {
        // Clearing the sizes makes the parts start from the copy again next time, and clearing
        // replacement and child lets their setters accept new ones. The show flag falls before the
        // entry is removed, so the item is back before its copy goes.
        PropertyBatch batch;
        m_activatorReplacement = nullptr;
        m_isShowOverlay = false;
        m_sizeActions = std::nullopt;
        m_sizeReactions = std::nullopt;
        m_isCollapsedReaction = true;
        m_activatorChild = nullptr;
    }
    // The entry is dropped first, so that its removal's callback finds nothing left to close.
    const auto entry = std::exchange(m_entry, nullptr);
    // If the overlay store already shows another entry, that one is left alone.
    if (entry && m_env.overlay && m_env.overlay->currentOverlayEntry() == entry)
        m_env.overlay->removeOverlay();
    Q_EMIT overlayClosed();
}

// The callback waits one step and closing takes two, so it runs while the overlay is still
// closing; in the optimized mode closing has finished first. It doesn't go through after(), so
// opening the menu again meanwhile won't drop the reaction.
void ZanthQuickActionsWrapStateLocal::selectReaction(const QString& reaction) {
    removeOverlay();
    const int ms = stepMs();
    auto call = [this, reaction] {
        if (m_onSelectReaction)
            m_onSelectReaction(reaction);
    };
    if (ms <= 0)
        call();
    else
        m_lifetime.singleShot(std::chrono::milliseconds(ms), std::move(call));
}

// The strip changes its height with this flag, so it is measured again once it has had a turn to
// rebuild; its place then follows from the new size.
void ZanthQuickActionsWrapStateLocal::openFullReactions() {
    m_isCollapsedReaction = false;
    measureLater([this] { m_sizeReactions = measure(m_measure.reactionsSize); });
}

void ZanthQuickActionsWrapStateLocal::closeFullReactions() {
    m_isCollapsedReaction = true;
    measureLater([this] { m_sizeReactions = measure(m_measure.reactionsSize); });
}

// Replaces only the list on display, as for a sub-list. The base list in m_actions is untouched,
// which is what lets resetCurrentActions() go back to it.
void ZanthQuickActionsWrapStateLocal::setCurrentActions(QList<ZanthQuickActionData> list) {
    m_currentActionsData = std::move(list);
    measureLater([this] { m_sizeActions = measure(m_measure.actionsSize); });
}

void ZanthQuickActionsWrapStateLocal::resetCurrentActions() {
    m_currentActionsData = m_actions;
    measureLater([this] { m_sizeActions = measure(m_measure.actionsSize); });
}

// Changes the base list and not the one on display, which takes it up at the next reset or
// opening. The size is set only while shown: a size left over from a closed state would spoil the
// start from the copy.
void ZanthQuickActionsWrapStateLocal::upCurrentActions(QList<ZanthQuickActionData> list) {
    m_actions = std::move(list);
    measureLater([this] {
        if (m_isShowOverlay.value())
            m_sizeActions = measure(m_measure.actionsSize);
    });
}

// The first child set holds until closing clears it; later calls are ignored.
// setActivatorReplacement() follows the same rule.
void ZanthQuickActionsWrapStateLocal::setActivatorChild(QWidget* child) {
    if (m_activatorChild.value())
        return;
    m_activatorChild = child;
    measureLater([this] {
        if (m_isShowOverlay.value())
            m_startSizeActivator = measure(m_measure.activatorSize);
    });
}

void ZanthQuickActionsWrapStateLocal::setActivatorReplacement(QWidget* element) {
    if (m_activatorReplacement.value())
        return;
    m_activatorReplacement = element;
    measureLater([this] {
        if (m_isShowOverlay.value())
            m_startSizeActivator = measure(m_measure.activatorSize);
    });
}

// Moves the parts by delta, cut so that they don't run past the limits, and not at all when copy
// and box already fit between them. With ignoreIsInside the delta is applied whole.
void ZanthQuickActionsWrapStateLocal::updateScrollPosition(double delta, bool ignoreIsInside) {
    if (!m_startSizeScreen.value() || !std::isfinite(delta))
        return;
    const auto a = m_positionActivator.value();
    const double top = a ? a->y() : 0.0;
    const auto actionsAt = m_positionActions.value();
    const double bottom = (actionsAt ? actionsAt->y() : 0.0) + qsHeightOf(m_sizeActions.value());
    double topLimit = m_topInset.value();
    if (m_isReactions)
        topLimit += qsHeightOf(m_sizeReactions.value()) + 24;
    const double bottomLimit = m_startSizeScreen.value()->height() - m_bottomInset;
    const bool inside = top >= topLimit && bottom <= bottomLimit;
    double step = 0;
    if (ignoreIsInside)
        step = delta;
    else if (inside)
        step = 0;
    else if (delta >= 0)
        step = delta - std::max(0.0, top + delta - topLimit);
    else
        step = delta + std::max(0.0, bottomLimit - (bottom + delta));
    if (step != 0)
        m_positionScroll = m_positionScroll.value() + step;
}

void ZanthQuickActionsWrapStateLocal::scrollToActions() {
    const double h = m_startSizeScreen.value() ? m_startSizeScreen.value()->height() : 0.0;
    const auto at = m_positionActions.value();
    const double boxTop = at ? at->y() : 0.0;
    const double boxBottom = boxTop + qsHeightOf(m_sizeActions.value());
    const double shift = text::calculateShift({m_topInset.value(), h - m_bottomInset}, {boxTop, boxBottom});
    // The shift is already worked out from the box and the visible range, so the usual limits are
    // bypassed.
    updateScrollPosition(shift, true);
}

void ZanthQuickActionsWrapStateLocal::decelerateScroll(double velocity) {
    if (!m_isInitialized || !std::isfinite(velocity))
        return;
    // Also sets the last value back to 0. Otherwise a new fling after one that reached 300 would
    // begin with a jump of about -300.
    stopAnimation();
    if (stepMs() == 0) {
        // No animations in the optimized mode: the fling lands at once.
        updateScrollPosition(velocity);
        return;
    }
    m_scrollAnimation->setStartValue(0.0);
    // The velocity serves as the distance to cover: 300 means up to 300 px over kFlingMs, slowing
    // towards the end and cut by the scroll limits on the way.
    m_scrollAnimation->setEndValue(velocity);
    m_scrollAnimation->start();
}

void ZanthQuickActionsWrapStateLocal::stopAnimation() {
    if (!m_isInitialized || !m_scrollAnimation)
        return;
    m_scrollAnimation->stop();
    m_lastScrollValue = 0;
}

} // namespace zanth
