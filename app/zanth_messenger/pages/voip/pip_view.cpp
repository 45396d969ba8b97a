/*
 * Shrinks a content widget into a small rounded window that rests in a corner, can be dragged to
 * another one and grows back on a click or key press. While shrunk, the content widget is hidden
 * and a grabbed picture of it is painted instead. The toggle and drag animations store raw
 * progress, from which windowRect works out the current rectangle, together with the drag offset
 * and the chosen corner. applyMode then carries the state over to visibility, focus, mask and
 * repaint, so code that changes that state has to end there. A drag runs through panStart,
 * panUpdate and then panEnd or panCancel.
 */
#include "pip_view.h"

#include <QEasingCurve>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace zanth::messenger {

namespace {

double pipLerp(double from, double to, double t) {
    return from + (to - from) * t;
}

QPointF pipLerp(QPointF from, QPointF to, double t) {
    return {pipLerp(from.x(), to.x(), t), pipLerp(from.y(), to.y(), t)};
}

// Enough for comparing distances, so no square root is taken.
double pipSquaredDistance(QPointF a, QPointF b) {
    const QPointF d = a - b;
    return d.x() * d.x() + d.y() * d.y();
}

} // namespace

QSizeF PipLayout::floatingSize(QSizeF window) {
    if (window.width() <= 0)
        return {kFloatingWidth, 0};
    return {kFloatingWidth, kFloatingWidth * window.height() / window.width()};
}

// Offsets are top-left positions of the small window. Their order matters: nearestCorner turns the
// index into a PIPViewCorner and windowRect turns the corner back into an index.
std::array<QPointF, 4> PipLayout::cornerOffsets(QSizeF window, QMarginsF insets) {
    const QSizeF floating = floatingSize(window);
    const double left = kMargin + insets.left();
    const double right = window.width() - kFloatingWidth - insets.right() - kMargin;
    const double top = kMargin + insets.top();
    const double bottom = window.height() - floating.height() - insets.bottom() - kMargin;
    return {QPointF(left, top), QPointF(right, top), QPointF(left, bottom), QPointF(right, bottom)};
}

PIPViewCorner PipLayout::nearestCorner(QPointF offset, const std::array<QPointF, 4>& offsets) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < offsets.size(); ++i) {
        // The strict comparison leaves a tie with the lower index, so a window dropped at equal
        // distance from all corners goes to the top left.
        if (pipSquaredDistance(offsets[i], offset) < pipSquaredDistance(offsets[best], offset))
            best = i;
    }
    return PIPViewCorner(best);
}

CallingPagePipView::CallingPagePipView(std::function<QWidget*(bool floating)> builder, QWidget* parent)
    : QWidget(parent), m_builder(std::move(builder)) {
    setObjectName(QStringLiteral("CallingPage__pipView"));
    for (QVariantAnimation* animation : {&m_toggle, &m_drag}) {
        animation->setDuration(kAnimationMs);
        // Linear because toggleValue and dragValue apply the easing when read; a curve here would
        // ease twice.
        animation->setEasingCurve(QEasingCurve::Linear);
    }
    connect(&m_toggle, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_toggleValue = value.toDouble();
        applyMode();
    });
    connect(&m_toggle, &QVariantAnimation::finished, this, [this] {
        // Back at full size: the live content takes over again.
        if (m_toggleValue <= 0 && m_floating) {
            m_floating = false;
            rebuild();
            Q_EMIT floatingChanged(false);
        }
        applyMode();
    });
    connect(&m_drag, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_dragValue = value.toDouble();
        applyMode();
    });
    connect(&m_drag, &QVariantAnimation::finished, this, [this] {
        m_dragValue = 0;
        // At rest the offset must be zero: windowRect blends from it to the corner, so a leftover
        // offset would make the window grow back towards that point instead of the origin.
        m_dragOffset = {};
        applyMode();
    });
    // A floating call's picture follows its content at most ten times a second, and only while
    // floating and after a change: a grab draws the whole screen.
    m_snapshotTimer = new QTimer(this);
    m_snapshotTimer->setInterval(100);
    connect(m_snapshotTimer, &QTimer::timeout, this, [this] {
        if (!m_floating) {
            m_snapshotTimer->stop();
            return;
        }
        // A change during a drag stays marked and is grabbed on the first tick after the drag.
        if (m_snapshotStale && !m_dragging) {
            refreshSnapshot();
            update();
        }
    });
    rebuild();
}

// The search starts at the parent, so a view passed in is not its own result. Null when no
// ancestor matches.
CallingPagePipView* CallingPagePipView::of(const QWidget* widget) {
    for (QWidget* at = widget ? widget->parentWidget() : nullptr; at; at = at->parentWidget()) {
        if (auto* view = qobject_cast<CallingPagePipView*>(at))
            return view;
    }
    return nullptr;
}

bool CallingPagePipView::isAnimating() const {
    return m_toggle.state() == QAbstractAnimation::Running || m_drag.state() == QAbstractAnimation::Running;
}

// Raw 0.25 reads as 0.125 and raw 0.5 as 0.5.
double CallingPagePipView::toggleValue() const {
    return QEasingCurve(QEasingCurve::InOutQuad).valueForProgress(m_toggleValue);
}

double CallingPagePipView::dragValue() const {
    return QEasingCurve(QEasingCurve::InOutQuad).valueForProgress(m_dragValue);
}

void CallingPagePipView::setFloating() {
    if (isAnimating())
        return;
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    // Set before rebuild, which passes it to the builder; the picture is grabbed after that so
    // that it shows the floating content.
    m_floating = true;
    rebuild();
    refreshSnapshot();
    m_snapshotTimer->start();
    Q_EMIT floatingChanged(true);
    m_toggle.setStartValue(m_toggleValue);
    m_toggle.setEndValue(1.0);
    m_toggle.start();
}

// m_floating stays true while the window grows, so the picture is still painted. The finished
// handler clears it, restores the live content and emits floatingChanged(false).
void CallingPagePipView::stopFloating() {
    if (isAnimating() || !m_floating)
        return;
    m_toggle.setStartValue(m_toggleValue);
    m_toggle.setEndValue(0.0);
    m_toggle.start();
}

// With the toggle halfway, no drag and a corner at (700, 400), the position is (350, 200) and the
// size is midway between full and floating.
QRectF CallingPagePipView::windowRect() const {
    const QSizeF full = size();
    const QSizeF floating = PipLayout::floatingSize(full);
    const double t = toggleValue();
    const QPointF target = m_cornerOffsets[std::size_t(m_corner)];
    QPointF position;
    if (m_dragging)
        position = m_dragOffset;
    else if (m_drag.state() == QAbstractAnimation::Running)
        position = pipLerp(m_dragOffset, target, dragValue());
    else
        position = pipLerp(m_dragOffset, target, t);
    return {position, QSizeF(pipLerp(full.width(), floating.width(), t), pipLerp(full.height(), floating.height(), t))};
}

void CallingPagePipView::panStart() {
    if (isAnimating() || !m_floating)
        return;
    // The resting offset is zero, so without this the window would jump to the origin on the first
    // move.
    m_dragOffset = m_cornerOffsets[std::size_t(m_corner)];
    m_dragging = true;
}

void CallingPagePipView::panUpdate(QPointF delta) {
    if (!m_dragging)
        return;
    m_dragOffset += delta;
    applyMode();
}

void CallingPagePipView::panEnd() {
    if (!m_dragging)
        return;
    // The drop point stays in m_dragOffset as the start of the slide to the new corner.
    m_corner = PipLayout::nearestCorner(m_dragOffset, m_cornerOffsets);
    m_dragging = false;
    m_drag.setStartValue(0.0);
    m_drag.setEndValue(1.0);
    m_drag.start();
}

// m_corner is left alone, so the window returns at once to the corner it came from.
void CallingPagePipView::panCancel() {
    if (!m_dragging)
        return;
    m_drag.stop();
    m_dragValue = 0;
    m_dragOffset = {};
    m_dragging = false;
    applyMode();
}

void CallingPagePipView::rebuild() {
    QWidget* next = m_builder ? m_builder(m_floating) : nullptr;
    // The builder may return the same widget again, which is then kept; a replaced one is deleted
    // later, from the event loop.
    if (next != m_content) {
        if (m_content)
            m_content->deleteLater();
        m_content = next;
    }
    if (m_content) {
        m_content->setParent(this);
        m_content->setGeometry(rect());
    }
    applyMode();
}

void CallingPagePipView::updateCorners() {
    m_cornerOffsets = PipLayout::cornerOffsets(size(), QMarginsF());
}

void CallingPagePipView::refreshSnapshot() {
    // Cleared before the grab, so a change reported during it still leads to another picture.
    m_snapshotStale = false;
    if (!m_content)
        return;
    m_content->setGeometry(rect());
    m_snapshot = m_content->grab();
}

void CallingPagePipView::contentChanged() {
    m_snapshotStale = true;
}

// Masks the given widget to the taken area and removes the mask when that area is empty. The
// widget must be an ancestor of this view, as mapTo requires.
void CallingPagePipView::passThroughTakenArea(QWidget* widget) {
    if (!widget)
        return;
    QPointer<QWidget> holder(widget);
    const auto apply = [this, holder] {
        if (!holder)
            return;
        if (m_takenArea.isEmpty())
            holder->clearMask();
        else
            holder->setMask(m_takenArea.translated(mapTo(holder.data(), QPoint(0, 0))));
    };
    connect(this, &CallingPagePipView::takenAreaChanged, widget, apply);
    apply();
}

void CallingPagePipView::applyMode() {
    // Live needs both conditions: during shrinking and growing m_floating is already or still
    // true, and the picture is shown.
    const bool live = !m_floating && m_toggleValue <= 0;
    if (m_content)
        m_content->setVisible(live);
    setFocusPolicy(live ? Qt::NoFocus : Qt::StrongFocus);
    setAccessibleName(live ? QString() : QStringLiteral("Звонок"));
    // While floating only the small window takes the pointer; the app below takes the rest.
    const QRegion taken = live ? QRegion() : QRegion(windowRect().toAlignedRect().adjusted(-1, -1, 1, 1));
    if (live)
        clearMask();
    else
        setMask(taken);
    update();
    if (taken != m_takenArea) {
        // Stored before the signal, because the slot from passThroughTakenArea reads it.
        m_takenArea = taken;
        Q_EMIT takenAreaChanged();
    }
}

void CallingPagePipView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Must precede applyMode, whose mask depends on the corner offsets.
    updateCorners();
    if (m_content)
        m_content->setGeometry(rect());
    if (m_floating)
        refreshSnapshot();
    applyMode();
}

void CallingPagePipView::paintEvent(QPaintEvent*) {
    if (!m_floating && m_toggleValue <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF window = windowRect();
    const double radius = pipLerp(0, 10, toggleValue());
    QPainterPath clip;
    clip.addRoundedRect(window, radius, radius);
    // A soft edge in place of the elevation.
    painter.fillPath(clip.translated(0, 2), QColor(0, 0, 0, 60));
    // Set after the shadow, which lies 2 pixels lower and would otherwise be cut off below the
    // window.
    painter.setClipPath(clip);
    if (!m_snapshot.isNull())
        painter.drawPixmap(window, m_snapshot, QRectF(m_snapshot.rect()));
    else
        painter.fillRect(window, QColor(0xFF161616));
}

void CallingPagePipView::mousePressEvent(QMouseEvent* event) {
    if (!m_floating || !windowRect().contains(event->position())) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    m_moved = false;
    m_pressAt = event->position();
}

void CallingPagePipView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressed)
        return;
    const QPointF delta = event->position() - m_pressAt;
    // Shorter moves still count as a click: (2, 1) adds up to 3 and is ignored, (3, 1) reaches 4
    // and starts a drag.
    if (!m_moved && delta.manhattanLength() < 4)
        return;
    if (!m_moved) {
        m_moved = true;
        panStart();
    }
    // Each delta is measured from the last handled position, since panUpdate adds them up.
    m_pressAt = event->position();
    panUpdate(delta);
}

void CallingPagePipView::mouseReleaseEvent(QMouseEvent*) {
    if (!m_pressed)
        return;
    m_pressed = false;
    if (m_moved)
        panEnd();
    else
        stopFloating();
}

void CallingPagePipView::keyPressEvent(QKeyEvent* event) {
    if (m_floating && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
        stopFloating();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool CallingPagePipView::event(QEvent* event) {
    if (event->type() == QEvent::UngrabMouse && m_dragging) {
        // Cleared as well, so that later moves or a release do not continue the cancelled drag.
        m_pressed = false;
        panCancel();
    }
    return QWidget::event(event);
}

} // namespace zanth::messenger
