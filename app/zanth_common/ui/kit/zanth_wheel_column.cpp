/*
 * Draws a drum of labels and turns it by wheel, drag or arrow keys. The state is one fractional
 * item position: 4.5 lies halfway between items 4 and 5. Drags and animation steps go through
 * setPosition, which clamps it, repaints and reports a changed selection; wheel, keys and the end
 * of a drag go through animateToItem. beginScroll and endScrollIfIdle put one start and one end
 * call around a drag and the settling that follows it.
 */
#include "zanth_wheel_column.h"

#include "zanth_common/ui/primitives/focus_ring.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zanth {

namespace {

// Rounds halves up on both sides of zero, so 2.5 gives 3 and -2.5 gives -2. Without a first item
// the position can be negative, and a bare cast would round that towards zero.
int wheelNearestItem(double position) {
    return int(std::floor(position + 0.5));
}

// Milliseconds since the first call, from a timer that changes of the system clock do not disturb.
// Only differences between two calls mean anything.
qint64 wheelMonotonicMs() {
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

} // namespace

ZanthWheelColumn::ZanthWheelColumn(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    FocusRing::attach(this);
}

// The animation is a child that QObject's destructor deletes later, when this class's members are
// gone; stopping it here ends its steps before that.
ZanthWheelColumn::~ZanthWheelColumn() {
    if (m_animation)
        m_animation->stop();
}

// The segment takes two control points and the end point; the curve starts at (0, 0) by itself.
QEasingCurve ZanthWheelColumn::easeInOut() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

QEasingCurve ZanthWheelColumn::easeOut() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

void ZanthWheelColumn::setLook(const Look& look) {
    m_look = look;
    update();
}

void ZanthWheelColumn::setEntryBox(const EntryBox& box) {
    m_box = box;
    update();
}

// A shorter range pulls the position back in through setPosition, so the owner hears of the new
// selection. With the wheel on 30 and a new last item of 28, it moves to 28 and reports it.
void ZanthWheelColumn::setEntries(Entries entries) {
    m_entries = std::move(entries);
    const double clamped = clampPosition(m_position);
    if (clamped != m_position)
        setPosition(clamped);
    update();
}

void ZanthWheelColumn::setFont(const QFont& font) {
    m_font = font;
    update();
}

void ZanthWheelColumn::setColours(QColor text, QColor inactive) {
    m_text = text;
    m_inactive = inactive;
    update();
}

int ZanthWheelColumn::clampItem(int item) const {
    if (m_entries.firstItem)
        item = std::max(item, *m_entries.firstItem);
    if (m_entries.lastItem)
        item = std::min(item, *m_entries.lastItem);
    return item;
}

double ZanthWheelColumn::clampPosition(double position) const {
    if (m_entries.firstItem)
        position = std::max(position, double(*m_entries.firstItem));
    if (m_entries.lastItem)
        position = std::min(position, double(*m_entries.lastItem));
    return position;
}

int ZanthWheelColumn::selectedItem() const {
    return clampItem(wheelNearestItem(m_position));
}

bool ZanthWheelColumn::isScrolling() const {
    return m_scrolling;
}

// Moving from 4.6 to 5.4 repaints but reports nothing, as both round to 5. The reported item is
// stored before the callback runs, so a callback that sets the position again does not get the
// same item twice.
void ZanthWheelColumn::setPosition(double position) {
    m_position = clampPosition(position);
    update();
    const int selected = selectedItem();
    if (selected == m_reported)
        return;
    m_reported = selected;
    if (onSelectedItemChanged)
        onSelectedItemChanged(selected);
}

// Sets the item without calling onSelectedItemChanged: the reported item is brought up to date
// directly. The wheel target follows, so later steps count from here.
void ZanthWheelColumn::jumpToItem(int item) {
    stopAnimation();
    m_position = clampPosition(item);
    m_reported = selectedItem();
    m_wheelTarget = m_reported;
    update();
}

void ZanthWheelColumn::beginScroll() {
    if (m_scrolling)
        return;
    m_scrolling = true;
    if (onScrollStart)
        onScrollStart();
}

// The scroll stays open while a drag or an animation is still going, so callers may call this at
// any point where one of them has ended.
void ZanthWheelColumn::endScrollIfIdle() {
    if (!m_scrolling || m_dragging || (m_animation && m_animation->state() == QAbstractAnimation::Running))
        return;
    m_scrolling = false;
    if (onScrollEnd)
        onScrollEnd();
}

// The pointer is cleared and the signals are cut before stop(), so the old animation cannot reach
// this object again. deleteLater is needed because a callback running inside the animation's own
// signal can lead here.
void ZanthWheelColumn::stopAnimation() {
    if (!m_animation)
        return;
    QVariantAnimation* running = m_animation;
    m_animation = nullptr;
    running->disconnect(this);
    running->stop();
    running->deleteLater();
}

void ZanthWheelColumn::animateToItem(int item, int durationMs, const QEasingCurve& curve) {
    if (isEmpty())
        return;
    const double target = clampPosition(item);
    // Stores the clamped goal, not the requested item, so steps past the end do not pile up.
    m_wheelTarget = wheelNearestItem(target);
    stopAnimation();
    // Nothing is left to move, but a drag may have opened the scroll, and no finished signal will
    // come to close it.
    if (target == m_position) {
        endScrollIfIdle();
        return;
    }
    beginScroll();
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(m_position);
    animation->setEndValue(target);
    animation->setDuration(std::max(1, durationMs));
    animation->setEasingCurve(curve);
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setPosition(value.toDouble()); });
    connect(animation, &QVariantAnimation::finished, this, [this, animation] {
        if (m_animation != animation)
            return;
        m_animation = nullptr;
        animation->deleteLater();
        endScrollIfIdle();
    });
    m_animation = animation;
    animation->start();
}

void ZanthWheelColumn::wheelEvent(QWheelEvent* event) {
    if (isEmpty()) {
        event->ignore();
        return;
    }
    // A notch is 120 units; smaller deltas from fine wheels and touchpads add up. Three deltas of
    // 50 make one step and leave 30. The division rounds towards zero, so the remainder keeps its
    // sign when turning the other way.
    m_wheelRemainder += event->angleDelta().y();
    const int steps = m_wheelRemainder / 120;
    m_wheelRemainder -= steps * 120;
    if (steps != 0) {
        // During an animation steps count from its goal, not from the row now passing. With the
        // wheel on its way from 5 to 6, one more notch down leads to 7.
        const int from = (m_animation ? m_wheelTarget : selectedItem());
        animateToItem(from - steps);
    }
    event->accept();
}

void ZanthWheelColumn::mousePressEvent(QMouseEvent* event) {
    if (isEmpty() || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    // A press catches a turning wheel where it is. The scroll is then still open, so beginScroll
    // does not report a second start.
    stopAnimation();
    m_dragging = true;
    beginScroll();
    m_dragStartY = event->position().y();
    m_dragStartPosition = m_position;
    m_lastY = m_dragStartY;
    m_lastMoveMs = wheelMonotonicMs();
    m_velocity = 0;
    event->accept();
}

void ZanthWheelColumn::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging)
        return;
    const double y = event->position().y();
    const qint64 now = wheelMonotonicMs();
    // At least 1 ms, so that two moves within the same millisecond do not divide by zero.
    const double dt = std::max<qint64>(1, now - m_lastMoveMs) / 1000.0;
    const double step = -(y - m_lastY) / m_look.itemExtent;
    // A smoothed speed in items per second, positive when dragging up. With rows of 40 px, 20 px
    // up in 10 ms is half an item, or 50 per second, and moves a speed of 0 to 30.
    m_velocity = 0.6 * (step / dt) + 0.4 * m_velocity;
    m_lastY = y;
    m_lastMoveMs = now;
    // Measured from the press, not summed from the steps, so rounding does not build up.
    setPosition(m_dragStartPosition - (y - m_dragStartY) / m_look.itemExtent);
    event->accept();
}

void ZanthWheelColumn::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_dragging) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Cleared before animateToItem, because endScrollIfIdle does nothing while a drag is on.
    m_dragging = false;
    // A quick flick carries on for a few items; a slow release settles on the nearest.
    const bool stale = wheelMonotonicMs() - m_lastMoveMs > 100;
    // A speed of 30 adds 4.5 items; 60 would add 9 and is held to 8. If the pointer rested for
    // more than 100 ms, the last speed no longer counts.
    const double fling = stale ? 0 : std::clamp(m_velocity * 0.15, -8.0, 8.0);
    animateToItem(wheelNearestItem(m_position + fling));
    // Closes the scroll if the entries became empty during the drag, when animateToItem returns at
    // once.
    endScrollIfIdle();
    event->accept();
}

void ZanthWheelColumn::keyPressEvent(QKeyEvent* event) {
    if (isEmpty() || (event->key() != Qt::Key_Up && event->key() != Qt::Key_Down)) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int from = m_animation ? m_wheelTarget : selectedItem();
    animateToItem(from + (event->key() == Qt::Key_Up ? -1 : 1));
    event->accept();
}

// Uses the same drum geometry as paintItems, and the two must change together. With radius 100,
// rows of 32 px and a squeeze of 1.25, the next item lies 0.32 rad on, about 31 px below the
// centre. Rows a quarter turn or more away are on the back and give no value.
std::optional<double> ZanthWheelColumn::rowCentreY(int item) const {
    const double radius = std::max(1.0, m_look.diameterRatio * height() / 2);
    const double anglePerItem = m_look.itemExtent * 1.25 / (radius * m_look.squeeze);
    const double angle = (item - m_position) * anglePerItem;
    if (std::abs(angle) >= std::numbers::pi / 2)
        return std::nullopt;
    return height() / 2.0 + radius * std::sin(angle);
}

void ZanthWheelColumn::paintItems(QPainter& painter, bool magnified) const {
    const double h = height();
    const double w = width();
    const double centreY = h / 2;
    const double radius = std::max(1.0, m_look.diameterRatio * h / 2);
    const double scale = magnified ? m_look.magnification : 1.0;
    const QFontMetricsF metrics(m_font);
    const double halfPi = std::numbers::pi / 2;
    // The default squeeze keeps rows an item apart at the centre; a larger one packs them closer.
    const double anglePerItem = m_look.itemExtent * 1.25 / (radius * m_look.squeeze);
    // Rows up to a quarter turn away can show: at 0.32 rad per item that is 5, plus one because
    // the position can lie off the centre item.
    const int reach = int(std::ceil(halfPi / anglePerItem)) + 1;
    const int centre = wheelNearestItem(m_position);
    for (int item = centre - reach; item <= centre + reach; ++item) {
        if ((m_entries.firstItem && item < *m_entries.firstItem) ||
            (m_entries.lastItem && item > *m_entries.lastItem))
            continue;
        const double angle = (item - m_position) * anglePerItem;
        if (std::abs(angle) >= halfPi)
            continue;
        const double y = centreY + radius * std::sin(angle);
        const double squash = std::cos(angle);
        // A row the drum's edge would cut in half is left out: half letters along the edge
        // would run into what sits under the wheel (the date sheet's buttons).
        const double halfRow = (metrics.ascent() + metrics.descent()) * scale * squash / 2;
        if (y - halfRow < 0 || y + halfRow > h)
            continue;
        const QString label = m_entries.label(item);
        const double textWidth = metrics.horizontalAdvance(label);
        const double outerLeft = m_box.paddingLeft;
        const double outerRight = w - m_box.paddingRight;
        const double innerWidth = m_box.innerWidth.value_or(textWidth);
        // The outer alignment places the inner box between the paddings, then the inner alignment
        // places the label in that box; right is the default for both. With width 100, paddings of
        // 10, a box of 40 and a label of 20, centring both puts the box at 30 and the label at 40.
        double innerLeft = outerRight - innerWidth;
        if (m_box.outerAlignment & Qt::AlignLeft)
            innerLeft = outerLeft;
        else if (m_box.outerAlignment & Qt::AlignHCenter)
            innerLeft = (outerLeft + outerRight - innerWidth) / 2;
        double textLeft = innerLeft + innerWidth - textWidth;
        if (m_box.innerAlignment & Qt::AlignLeft)
            textLeft = innerLeft;
        else if (m_box.innerAlignment & Qt::AlignHCenter)
            textLeft = innerLeft + (innerWidth - textWidth) / 2;
        // The tilt moves the far rows sideways, as if the drum were seen from off its axis.
        textLeft += m_look.offAxisFraction * w * (1 - squash) * 0.5;
        const double anchorX = textLeft + textWidth / 2;
        const bool invalid = m_entries.invalid && m_entries.invalid(item);
        QColor colour = invalid ? m_inactive : m_text;
        // Rows outside the band fade towards the edge: where the squash is 0.5, 67.5% of the
        // opacity is left.
        if (!magnified)
            colour.setAlphaF(colour.alphaF() * (0.35 + 0.65 * squash));
        painter.save();
        painter.translate(anchorX, y);
        painter.scale(scale, scale * squash);
        painter.setPen(colour);
        // Centres the letters on the row: ascent 12 and descent 4 put the baseline 4 below the
        // middle, so they reach from -8 to 8.
        const double baseline = (metrics.ascent() - metrics.descent()) / 2;
        painter.drawText(QPointF(-textWidth / 2, baseline), label);
        painter.restore();
    }
}

void ZanthWheelColumn::paintEvent(QPaintEvent*) {
    if (isEmpty() || width() <= 0 || height() <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(m_font);
    const double centreY = height() / 2.0;
    const QRectF band(0, centreY - m_look.itemExtent / 2, width(), m_look.itemExtent);
    painter.save();
    // The rows are painted twice under opposite clips, plain outside the band and magnified inside
    // it. A row crossing the band's edge thus shows a part of each, like print under a lens.
    QRegion outside(rect());
    outside -= band.toAlignedRect();
    painter.setClipRegion(outside);
    paintItems(painter, false);
    painter.restore();
    painter.save();
    painter.setClipRect(band);
    paintItems(painter, true);
    painter.restore();
    // The keyboard turns the row in the band: the ring goes round it.
    QPainterPath around;
    around.addRoundedRect(band.adjusted(1, 0, -1, 0), 8, 8);
    FocusRing::paint(painter, this, around);
}

} // namespace zanth
