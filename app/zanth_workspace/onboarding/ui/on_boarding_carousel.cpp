/*
 * Turns drags, a horizontal wheel and the arrow keys into one number, m_position, counted in
 * pages, and lays the pages out from it. setPosition() clamps it, calls place() and emits
 * pageChanged() when the nearest page differs. place() hides each page or shows it live or as a
 * snapshot; isMoving() takes part in that choice, so place() has to run again once a move ends. A
 * released drag goes through settle() to animateToPage(), whose animation feeds its values back
 * into setPosition().
 */
#include "on_boarding_carousel.h"

#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/ui/primitives/snapshot_scale_effect.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace zanth::workspace {

namespace {

// The carousel's curve for how a page shrinks as it leaves the centre: ease-out.
const QEasingCurve& carouselEaseOut() {
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
        return c;
    }();
    return curve;
}

// Faster than this (pages a millisecond) a release flings on to the next page in its direction.
constexpr double kCarouselFlingPagesPerMs = 0.0008;
// Moves older than this at the release do not count for its speed.
constexpr qint64 kCarouselSpeedWindowMs = 100;
constexpr int kCarouselSettleMs = 300;
// Qt counts the wheel's angle in eighths of a degree, so 120 is the usual notch of 15 degrees.
constexpr int kCarouselWheelNotch = 120;

} // namespace

OnBoardingCarousel::OnBoardingCarousel(QList<QWidget*> pages, QWidget* parent)
    : QWidget(parent), m_pages(std::move(pages)) {
    setObjectName(QStringLiteral("OnBoardingCarousel"));
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    for (QWidget* page : m_pages) {
        // The carousel owns the page from here on. A change of parent also hides a widget; place()
        // shows it again when it is in view.
        page->setParent(this);
        // Presses go to the carousel: a drag starts anywhere on it.
        page->setAttribute(Qt::WA_TransparentForMouseEvents);
        // m_effects runs parallel to m_pages, and a null entry means that the page is drawn live.
        m_effects << nullptr;
    }
    m_focusMark = new FocusMark(this, this);
    m_clock.start();
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(0.0);
    connect(&m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setPosition(value.toDouble()); });
    // The last value arrives while the animation still counts as running, so the centre page is
    // still a snapshot then. This pass, with isMoving() false, makes it live.
    connect(&m_animation, &QVariantAnimation::finished, this, [this] { place(); });
}

OnBoardingCarousel::~OnBoardingCarousel() = default;

bool OnBoardingCarousel::isMoving() const {
    return m_dragging || m_animation.state() == QAbstractAnimation::Running;
}

double OnBoardingCarousel::scaleAt(double distance) {
    // One page away the ratio is 1 - 0.3 = 0.7, which the curve lifts to a scale of about 0.87.
    // From about 3.33 pages away it is 0, and place() hides the page.
    const double ratio = std::clamp(1.0 - std::abs(distance) * kEnlargeFactor, 0.0, 1.0);
    return carouselEaseOut().valueForProgress(ratio);
}

double OnBoardingCarousel::pageScale(int index) const {
    return scaleAt(index - m_position);
}

int OnBoardingCarousel::pageWidth() const {
    // At least 1, because drags and their speed are divided by it.
    return std::max(1, int(std::lround(width() * kViewportFraction)));
}

QRect OnBoardingCarousel::pageRect(int index) const {
    const int w = pageWidth();
    // In a carousel 1000 wide a page takes 850: at position 0, page 0 starts at 75 and page 1 at
    // 925.
    const double centre = width() / 2.0 + (index - m_position) * w;
    return QRect(int(std::lround(centre - w / 2.0)), 0, w, height());
}

bool OnBoardingCarousel::isLive(int index) const {
    return index >= 0 && index < count() && !m_effects[index] && m_pages[index]->isVisible();
}

void OnBoardingCarousel::animateToPage(int index, int durationMs, const QEasingCurve& curve) {
    if (count() == 0)
        return;
    const double target = std::clamp(index, 0, count() - 1);
    m_animation.stop();
    // qFuzzyCompare() does not work near zero, which page 0 is, so both sides are moved up by 1.
    // Already there, no animation is needed.
    if (qFuzzyCompare(target + 1, m_position + 1)) {
        setPosition(target);
        return;
    }
    m_animation.setStartValue(m_position);
    m_animation.setEndValue(target);
    m_animation.setDuration(std::max(1, durationMs));
    m_animation.setEasingCurve(curve);
    m_animation.start();
    // Snapshots from the first frame of the move.
    place();
}

void OnBoardingCarousel::jumpToPage(int index) {
    m_animation.stop();
    if (count() > 0)
        setPosition(std::clamp(index, 0, count() - 1));
}

void OnBoardingCarousel::retakeSnapshots() {
    // Showing a page at scale 1.0 gives up its snapshot, so place() has to take a new one where
    // one is still needed.
    for (int i = 0; i < count(); ++i)
        if (m_effects[i])
            SnapshotScaleEffect::show(*m_pages[i], m_effects[i], 1.0);
    place();
}

void OnBoardingCarousel::setPosition(double position) {
    m_position = count() > 0 ? std::clamp(position, 0.0, double(count() - 1)) : 0.0;
    place();
    // The report changes halfway: 0.49 is still page 0 and 0.5 is page 1. m_reported is set before
    // the signal, so a slot that asks currentPage() gets the new page.
    const int nearest = int(std::lround(m_position));
    if (nearest != m_reported) {
        m_reported = nearest;
        Q_EMIT pageChanged(nearest);
    }
}

void OnBoardingCarousel::place() {
    const QRect area = rect();
    for (int i = 0; i < count(); ++i) {
        QWidget* page = m_pages[i];
        const QRect card = pageRect(i);
        // The widget is wider than its place in the row by the shadow's room, so neighbouring
        // widgets overlap.
        const QRect box = card.adjusted(-kShadowRoom, 0, kShadowRoom, 0);
        const double scale = pageScale(i);
        // What its scale leaves of it on the screen.
        const QRectF shown(box.center() - QPointF(box.width(), box.height()) * scale / 2.0,
                           QSizeF(box.size()) * scale);
        // Tested on the scaled rectangle: a page whose full-size box reaches into the carousel may
        // still be out of view once shrunk about its centre.
        const bool visible = scale > 0 && shown.intersects(area);
        if (!visible) {
            page->hide();
            continue;
        }
        page->setGeometry(box);
        // While it moves, every page is a snapshot, the one at full size too.
        const double drawn = isMoving() && qFuzzyCompare(scale, 1.0) ? 1.0 - 1e-6 : scale;
        // The factor just under 1 set above is far enough from 1 for a fuzzy comparison to tell
        // them apart, yet too close to be seen.
        SnapshotScaleEffect::show(*page, m_effects[i], drawn);
        page->show();
    }
    followFocus();
}

void OnBoardingCarousel::followFocus() {
    if (count() == 0) {
        m_focusMark->setArea({});
        return;
    }
    // Just outside the card, which stands kCardMargin inside its page above and below.
    const QRect card = pageRect(m_reported).adjusted(0, kCardMargin, 0, -kCardMargin);
    const double scale = pageScale(m_reported);
    const QSizeF size = QSizeF(card.size()) * scale;
    const QRectF shown(QPointF(card.center()) - QPointF(size.width(), size.height()) / 2.0, size);
    m_focusMark->setArea(shown.toAlignedRect().adjusted(-3, -3, 3, 3));
    m_focusMark->raise();
    m_focusMark->follow();
}

void OnBoardingCarousel::settle(double velocityPagesPerMs) {
    // Without a fling the nearest page wins: a release at 1.2 goes back to 1. Faster than the
    // threshold towards the next page it goes on to 2, and a fling the other way goes to 1.
    double target = std::round(m_position);
    if (velocityPagesPerMs > kCarouselFlingPagesPerMs)
        target = std::ceil(m_position);
    else if (velocityPagesPerMs < -kCarouselFlingPagesPerMs)
        target = std::floor(m_position);
    animateToPage(int(target), kCarouselSettleMs, QEasingCurve(QEasingCurve::OutCubic));
    place();
}

void OnBoardingCarousel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The snapshots were of the old size.
    retakeSnapshots();
}

void OnBoardingCarousel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_animation.stop();
    m_pressed = true;
    m_dragging = false;
    m_pressAt = event->position();
    // The drag is measured from this position and not added up move by move, so rounding does not
    // pile up and the page stays under the pointer.
    m_pressPosition = m_position;
    m_samples = {{m_clock.elapsed(), event->position().x()}};
    event->accept();
}

void OnBoardingCarousel::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressed || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const double dx = event->position().x() - m_pressAt.x();
    // The distance counts only until the drag has begun; after that the pointer may come back near
    // its start without the page getting stuck.
    if (!m_dragging && std::abs(dx) < QApplication::startDragDistance())
        return;
    m_dragging = true;
    m_samples << Sample{m_clock.elapsed(), event->position().x()};
    while (m_samples.size() > 8)
        m_samples.removeFirst();
    // Dragging to the left brings the next page in.
    setPosition(m_pressPosition - dx / pageWidth());
    event->accept();
}

void OnBoardingCarousel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    const bool dragged = m_dragging;
    m_dragging = false;
    if (!dragged) {
        place();
        return;
    }
    const qint64 now = m_clock.elapsed();
    m_samples << Sample{now, event->position().x()};
    double velocity = 0; // pages a millisecond, towards the next page
    const Sample last = m_samples.last();
    // The first sample that passes is the oldest inside the window, so this is an average over up
    // to 100 ms. Samples of the last millisecond are skipped, as they would divide by zero. A move
    // of 85 to the left in 50 ms on a page 850 wide gives 0.002, a fling; a pointer held still
    // before the release leaves 0.
    for (const Sample& sample : m_samples) {
        if (now - sample.ms > kCarouselSpeedWindowMs || sample.ms == last.ms)
            continue;
        velocity = -(last.x - sample.x) / double(last.ms - sample.ms) / pageWidth();
        break;
    }
    settle(velocity);
    event->accept();
}

void OnBoardingCarousel::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    if (std::abs(delta.x()) <= std::abs(delta.y())) {
        event->ignore(); // a vertical wheel scrolls what holds the carousel
        return;
    }
    // Touchpads send small steps, so they are added up: three of -50 make -150 and go one page on.
    // The surplus is then dropped, and one large step also moves a single page.
    m_wheelRest += delta.x();
    if (std::abs(m_wheelRest) >= kCarouselWheelNotch) {
        const int step = m_wheelRest > 0 ? -1 : 1;
        m_wheelRest = 0;
        animateToPage(m_reported + step, kCarouselSettleMs, QEasingCurve(QEasingCurve::OutCubic));
    }
    event->accept();
}

void OnBoardingCarousel::keyPressEvent(QKeyEvent* event) {
    int step = 0;
    if (event->key() == Qt::Key_Left)
        step = layoutDirection() == Qt::RightToLeft ? 1 : -1;
    else if (event->key() == Qt::Key_Right)
        step = layoutDirection() == Qt::RightToLeft ? -1 : 1;
    if (step == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    // animateToPage() clamps the target, so a press at either end stays on that page and is still
    // accepted.
    animateToPage(m_reported + step, kCarouselSettleMs, QEasingCurve(QEasingCurve::OutCubic));
    event->accept();
}

void OnBoardingCarousel::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    followFocus();
}

void OnBoardingCarousel::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    followFocus();
}

} // namespace zanth::workspace
