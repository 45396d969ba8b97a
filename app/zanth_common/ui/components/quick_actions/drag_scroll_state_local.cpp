/*
 * Moves a scroll position in timed steps and reaches the view through three functions rather than
 * a widget, with a ready-made set for a scroll bar. A timer calls tick(), which reads the offset,
 * works out the next target and starts an animation to it; accept() ends the stepping before it
 * hands over the zone that took the drop.
 */
#include "drag_scroll_state_local.h"

#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollBar>

#include <cmath>

namespace zanth {

DragScrollController DragScrollController::of(QScrollBar* bar) {
    QPointer<QScrollBar> guarded(bar);
    // Shared by copies of the controller, so they drive one animation. The bar is its parent, and
    // the pointer turns null when the bar deletes it.
    auto animation = std::make_shared<QPointer<QPropertyAnimation>>();
    DragScrollController c;
    c.offset = [guarded] { return guarded ? double(guarded->value()) : 0.0; };
    c.maxScrollExtent = [guarded] { return guarded ? double(guarded->maximum()) : 0.0; };
    c.animateTo = [guarded, animation](double target, int ms) {
        if (!guarded)
            return;
        if (!*animation)
            *animation = new QPropertyAnimation(guarded, "value", guarded);
        QPropertyAnimation* a = *animation;
        a->stop();
        a->setEasingCurve(QEasingCurve::Linear);
        a->setDuration(ms);
        a->setStartValue(guarded->value());
        a->setEndValue(int(std::lround(target)));
        a->start();
    };
    return c;
}

DragScrollStateLocal::DragScrollStateLocal(DragScrollController controller, std::function<void()> onScroll,
                                           std::function<void(QWidget*)> onAccept, QObject* parent)
    : QObject(parent), m_controller(std::move(controller)), m_onScroll(std::move(onScroll)),
      m_onAccept(std::move(onAccept)) {}

DragScrollStateLocal::~DragScrollStateLocal() = default;

void DragScrollStateLocal::startScroll(TypeScroll type) {
    m_timer = timers::periodic(std::chrono::milliseconds(kStepMs), [this, type] { tick(type); });
}

void DragScrollStateLocal::stopScroll() {
    // A step already animating runs on to its target; only further ones are cancelled.
    if (m_timer)
        m_timer->cancel();
    m_timer.reset();
}

void DragScrollStateLocal::accept(QWidget* zone) {
    stopScroll();
    if (m_onAccept)
        m_onAccept(zone);
}

void DragScrollStateLocal::tick(TypeScroll type) {
    if (!m_controller.offset || !m_controller.animateTo)
        return;
    const double p = m_controller.offset();
    double target = 0;
    if (type == TypeScroll::start) {
        target = p - kStepPx;
        if (!(target > 0))
            target = 0;
    } else {
        // Offset 70 with a largest offset of 100 aims at 110 and is held to 100. With no extent
        // function the target is the current offset, so the view stays put.
        const double max = m_controller.maxScrollExtent ? m_controller.maxScrollExtent() : p;
        target = p + kStepPx;
        if (target >= max)
            target = max;
    }
    m_controller.animateTo(target, kStepMs);
    if (m_onScroll)
        m_onScroll();
}

} // namespace zanth
