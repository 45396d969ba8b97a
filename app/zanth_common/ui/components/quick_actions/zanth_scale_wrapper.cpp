/*
 * Ties one child widget to a press store that several wrappers can share. Left presses and
 * releases seen by the event filter start and end the store's run, and the binding made in the
 * constructor hands each new scale to the snapshot effect. The filter only listens and passes
 * every event on, so the child still gets its own clicks.
 */
#include "zanth_scale_wrapper.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/primitives/snapshot_scale_effect.h"
#include "zanth_common/ui/primitives/widget_tree_watch.h"
#include "zanth_scale_wrapper_state_local.h"

#include <QChildEvent>
#include <QMouseEvent>

#include <algorithm>

namespace zanth {

ZanthScaleWrapper::ZanthScaleWrapper(QWidget* child, ZanthScaleWrapperStateLocal& state, bool presses,
                                     QWidget* parent)
    : QWidget(parent), m_child(child), m_state(&state), m_presses(presses) {
    if (m_child) {
        // Qt hides a widget when its parent changes, so the child has to be shown again.
        m_child->setParent(this);
        m_child->show();
        if (m_presses)
            watchWidgetTree(m_child, this);
    }
    bind(this, state.bindableScale(), [this](double scale) { applyScale(scale); });
}

double ZanthScaleWrapper::shownScale() const {
    return m_state ? m_state->scale() : 1.0;
}

QSize ZanthScaleWrapper::sizeHint() const {
    return m_child ? m_child->sizeHint() : QSize(0, 0);
}

QSize ZanthScaleWrapper::minimumSizeHint() const {
    return m_child ? m_child->minimumSizeHint() : QSize(0, 0);
}

bool ZanthScaleWrapper::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ChildAdded:
        followAddedWidgets(event, this);
        break;
    case QEvent::MouseButtonPress:
        // The store is not owned: once it is destroyed the pointer reads null and presses do
        // nothing.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && m_state)
            m_state->startAnimationScale();
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && m_state)
            m_state->endAnimationScale();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void ZanthScaleWrapper::resizeEvent(QResizeEvent*) {
    if (m_child)
        m_child->setGeometry(rect());
}

void ZanthScaleWrapper::applyScale(double scale) {
    // A press spring past 1 shows the child live.
    SnapshotScaleEffect::show(*this, m_effect, std::min(scale, 1.0));
}

} // namespace zanth
