/*
 * Scrolls the nearest enclosing scroll area so that a focused input keeps its margins while part
 * of the window's bottom is covered. Focus changes and window resizes go to scheduleCheck, which
 * merges a burst into one deferred check; check picks the scroll bar, works out a target and
 * animates towards it. The inset only switches the check on: its size does not enter the sums,
 * which use the viewport as it is.
 */
#include "visibility_focusing.h"

#include "zanth_common/stores/text_field/focus_node.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace zanth {

VisibilityFocusing::VisibilityFocusing(Settings settings, Builder builder, QWidget* parent)
    : QWidget(parent), m_settings(std::move(settings)) {
    m_node = m_settings.focusNode;
    if (!m_node) {
        m_node = new FocusNode(this);
        m_ownsNode = true;
    }
    // The builder has to be callable but may return null; the layout then stays empty and check
    // returns early.
    m_input = builder(*m_node);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_input)
        layout->addWidget(m_input);
    m_scroll = new QVariantAnimation(this);
    connect(m_node, &FocusNode::hasFocusChanged, this, &VisibilityFocusing::scheduleCheck);
    if (QWidget* w = window(); w && w != this)
        w->installEventFilter(this);
}

VisibilityFocusing::~VisibilityFocusing() {
    // A node passed in by the caller is left alone. The own one is a child of this widget, so it
    // still exists here.
    if (m_ownsNode && m_node)
        m_node->dispose();
}

bool VisibilityFocusing::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched == window())
        scheduleCheck();
    return QWidget::eventFilter(watched, event);
}

void VisibilityFocusing::scheduleCheck() {
    if (m_checkPending)
        return;
    m_checkPending = true;
    // After the frame: the layout has placed the input by then.
    QTimer::singleShot(0, this, [this] {
        // Lowered before the check, so a change caused by the check itself can schedule another
        // one.
        m_checkPending = false;
        check();
    });
}

QScrollArea* VisibilityFocusing::scrollArea() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(w))
            return area;
    }
    return nullptr;
}

void VisibilityFocusing::check() {
    const int inset = m_settings.bottomInset ? m_settings.bottomInset() : 0;
    if (!isVisible() || inset <= 0 || !m_node || !m_node->hasFocus() || !m_input)
        return;
    QScrollArea* area = scrollArea();
    if (!area || !area->widget())
        return;
    // Horizontal is chosen only when the content scrolls sideways and not vertically; if neither
    // bar has a range, vertical is used.
    const bool vertical =
        area->verticalScrollBar()->maximum() > 0 || area->horizontalScrollBar()->maximum() == 0;
    QScrollBar* bar = vertical ? area->verticalScrollBar() : area->horizontalScrollBar();
    // Measured in the content widget's coordinates, the same scale as the bar's value, so
    // scrolling does not change it.
    const QRect box(m_input->mapTo(area->widget(), QPoint(0, 0)), m_input->size());
    const double extent = vertical ? area->viewport()->height() : area->viewport()->width();
    const double start = vertical ? box.top() : box.left();
    const double size = vertical ? box.height() : box.width();
    const double before = vertical ? m_settings.topOffset : m_settings.leftOffset;
    const double after = vertical ? m_settings.bottomOffset : m_settings.rightOffset;
    // The offset that puts the input at fraction a of the free space of the viewport.
    auto revealAt = [&](double a) { return start - (extent - size) * a; };
    const double current = bar->value();
    double target = current;
    const double a1 = before / extent;
    const double a2 = (extent - after) / extent;
    // With extent 400, an input of size 40 at 500 and both offsets 20, the limits are 500 - 360 *
    // 0.05 = 482 and 500 - 360 * 0.95 = 158. A bar at 490 goes back to 482, one at 100 goes on to
    // 158, and one at 300 stays.
    if (current + before > revealAt(a1))
        target = revealAt(a1);
    else if (current - after < revealAt(a2))
        target = revealAt(a2);
    else
        return;
    target = std::clamp(target, static_cast<double>(bar->minimum()), static_cast<double>(bar->maximum()));
    m_scroll->stop();
    // Each run connects a new handler; without this the old ones would pile up and keep writing to
    // the bar they captured.
    m_scroll->disconnect(this);
    m_scroll->setStartValue(current);
    m_scroll->setEndValue(target);
    m_scroll->setDuration(m_settings.durationMs);
    m_scroll->setEasingCurve(m_settings.curve);
    QPointer<QScrollBar> guarded(bar);
    connect(m_scroll, &QVariantAnimation::valueChanged, this, [guarded](const QVariant& v) {
        if (guarded)
            guarded->setValue(qRound(v.toDouble()));
    });
    m_scroll->start();
}

} // namespace zanth
