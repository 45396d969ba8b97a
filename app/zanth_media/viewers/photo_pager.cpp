/*
 * Turns mouse, wheel, key, touch and native gesture input into zooming, panning and page turns.
 * The handlers end in zoomBy, dragBy, endDrag or goTo, which change the zoom, m_index, m_other and
 * m_offset; relayout then turns that state into the geometry and visibility of the picture
 * widgets. A fitted page is shown by its own child widget, while a zoomed one is painted here from
 * its decoded image with the widget hidden. m_index changes as soon as a turn is decided, so a
 * slide only brings the offset back to 0 while the old page leaves as m_other.
 */
#include "photo_pager.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/primitives/box_fit.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QEasingCurve>
#include <QKeyEvent>
#include <QLineF>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QTouchEvent>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <cmath>

namespace zanth {

namespace {

constexpr double kZoomInStep = 1.1;
constexpr double kZoomOutStep = 0.9;
// Both thresholds are compared with a Manhattan length: a mouse move of 3 by 2 counts as 5 and
// starts a drag.
constexpr double kMouseDragStart = 4;
constexpr double kTouchTapSlop = 8;

} // namespace

PhotoPager::PhotoPager(KitContext& kit, QWidget* parent) : QWidget(parent), m_kit(kit), m_zoom(&m_ownZoom) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_AcceptTouchEvents);
    // paintEvent fills the whole exposed area itself, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_move = new QVariantAnimation(this);
    m_move->setDuration(kPageMoveMs);
    m_move->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_move, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_offset = value.toDouble();
        relayout();
    });
    // Sent when the slide reaches its end, not when it is stopped on the way, so code that stops
    // it sets m_other and m_offset itself. Dropping m_other here lets relayout hide the page that
    // left.
    connect(m_move, &QVariantAnimation::finished, this, [this] {
        m_other = -1;
        m_offset = 0;
        relayout();
    });
}

PhotoPager::~PhotoPager() = default;

void PhotoPager::setPages(int count, int index) {
    for (const QPointer<QWidget>& picture : std::as_const(m_pictures))
        delete picture.data();
    m_pictures.clear();
    // The new entries are null, which makeNear reads as "not made yet".
    m_pictures.resize(std::max(0, count));
    m_index = index >= 0 && index < count ? index : 0;
    m_other = -1;
    m_offset = 0;
    m_zoom->reset();
    makeNear();
    relayout();
}

QWidget* PhotoPager::pictureAt(int index) const {
    return index >= 0 && index < m_pictures.size() ? m_pictures.at(index).data() : nullptr;
}

bool PhotoPager::isMoving() const {
    return m_move->state() == QAbstractAnimation::Running;
}

QRectF PhotoPager::pageRect(int) const {
    return QRectF(rect());
}

void PhotoPager::tapped(QPointF) {}

void PhotoPager::makeNear() {
    const int count = pageCount();
    // On the last of 5 pages this runs over 3 and 4. With no pages the upper bound is -1 and the
    // loop does not run, though m_index is 0.
    for (int j = std::max(0, m_index - 1); j <= std::min(count - 1, m_index + 1); ++j) {
        if (m_pictures[j])
            continue;
        QWidget* picture = makePicture(j);
        // The entry stays null, so the page is asked for again the next time it comes near.
        if (!picture)
            continue;
        picture->setParent(this);
        // Presses and drags must reach the pager and not stop at the picture lying over it.
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        picture->lower();
        // Hidden neighbours still take the size they will show at, so they load for it.
        picture->setGeometry(pageRect(j).toAlignedRect());
        // Showing is left to relayout, so callers run it after makeNear.
        picture->hide();
        if (auto* view = qobject_cast<UIImageView*>(picture)) {
            // A page's rectangle may follow its loaded picture's own size, and a zoomed page is
            // drawn from its pixels.
            connect(view, &UIImageView::stateChanged, this, [this] { relayout(); });
        }
        m_pictures[j] = picture;
    }
}

// A null image, as for a page that is no image view, makes relayout leave the page's own widget
// visible.
QImage PhotoPager::imageOf(int index) const {
    auto* view = qobject_cast<UIImageView*>(pictureAt(index));
    return view ? view->loadedImage() : QImage();
}

void PhotoPager::relayout() {
    // Goes first, because a new size can shift the zoom's translation, which the painting below
    // depends on.
    m_zoom->setViewport(QSizeF(size()));
    // Set again below only for a zoomed current page; paintEvent and drawsZoomed take a null image
    // to mean that nothing is drawn zoomed.
    m_zoomedImage = QImage();
    for (int j = 0; j < m_pictures.size(); ++j) {
        QWidget* picture = m_pictures[j];
        if (!picture)
            continue;
        const QRectF base = pageRect(j);
        if (j != m_index && j != m_other) {
            picture->setGeometry(base.toAlignedRect());
            picture->setVisible(false);
            continue;
        }
        if (j == m_index) {
            if (!m_zoom->isIdentity()) {
                // Drawn from its pixels: the element itself keeps its fitted size, since scaling
                // it would scale (and hold) the whole picture at the zoomed size.
                m_zoomedImage = imageOf(j);
                m_zoomedBase = base;
            }
            picture->setGeometry(base.translated(m_offset, 0).toAlignedRect());
            // While a zoomed page has no decoded image yet, its fitted widget stays in view
            // instead of an empty page.
            picture->setVisible(m_zoomedImage.isNull());
            continue;
        }
        // In a pager 400 wide, an offset of -100 puts the next page at 300. A neighbour with a
        // lower index lies one width to the left instead.
        const double beside = m_offset + (m_other > m_index ? width() : -width());
        picture->setGeometry(base.translated(beside, 0).toAlignedRect());
        picture->setVisible(true);
    }
    update();
}

void PhotoPager::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.fillRect(event->rect(), QColor::fromRgba(kViewerStyle.ground));
    if (m_zoomedImage.isNull())
        return;
    const QRectF fitted = fittedRect(m_zoomedImage.deviceIndependentSize(), m_zoomedBase, BoxFit::contain);
    // The slide offset is added after the zoom, so it stays in widget units and is not scaled with
    // the picture.
    const QRectF placed = m_zoom->transform().mapRect(fitted).translated(m_offset, 0);
    // Only the part that is both in view and exposed is drawn, so the cost does not grow with the
    // zoomed size.
    const QRectF shown = placed.intersected(QRectF(rect())).intersected(QRectF(event->rect()));
    if (shown.isEmpty() || placed.width() <= 0 || placed.height() <= 0)
        return;
    // Image pixels per widget unit: an image 2000 pixels wide placed over 4000 units gives 0.5, so
    // 400 units in view read 200 pixels.
    const double sx = m_zoomedImage.width() / placed.width();
    const double sy = m_zoomedImage.height() / placed.height();
    const QRectF source((shown.x() - placed.x()) * sx, (shown.y() - placed.y()) * sy, shown.width() * sx,
                        shown.height() * sy);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(shown, m_zoomedImage, source);
}

void PhotoPager::resizeEvent(QResizeEvent*) {
    relayout();
}

bool PhotoPager::goTo(int index, bool animate) {
    if (index < 0 || index >= pageCount() || index == m_index)
        return false;
    const int from = m_index;
    m_index = index;
    // A zoom of the pager's own belongs to the page being left; a shared one is kept across pages.
    if (!m_sharedZoom)
        m_zoom->reset();
    // Needs the new m_index, since it makes the pictures around it.
    makeNear();
    if (animate && !m_kit.optimizedGraphics()) {
        // Going forward, the new page starts one width to the right, which puts the old one at
        // width - width = 0, just where it stood.
        slide(index > from ? width() : -width(), from);
    } else {
        m_move->stop();
        m_other = -1;
        m_offset = 0;
    }
    relayout();
    // Sent last, so that a receiver finds the index, the pictures and the layout already changed.
    Q_EMIT currentChanged(index);
    return true;
}

void PhotoPager::slide(double from, int other) {
    m_move->stop();
    m_other = other;
    m_offset = from;
    m_move->setStartValue(from);
    m_move->setEndValue(0.0);
    m_move->start();
}

bool PhotoPager::zoomBy(double factor, std::optional<QPointF> focal) {
    // The centre and the limits of the translation come from the viewport, and this may be called
    // before the first layout.
    m_zoom->setViewport(QSizeF(size()));
    const bool changed = focal ? m_zoom->zoomBy(factor, *focal) : m_zoom->zoomBy(factor);
    if (changed)
        relayout();
    return changed;
}

bool PhotoPager::panBy(QPointF delta) {
    const bool changed = m_zoom->panBy(delta);
    if (changed)
        relayout();
    return changed;
}

void PhotoPager::dragBy(QPointF delta, QPointF total) {
    // A zoomed page takes the drag as a pan and cannot be turned by it. Once a page drag has
    // begun, it goes on as one until endDrag.
    if (!m_zoom->isIdentity() && !m_paging) {
        panBy(delta);
        return;
    }
    // Paging starts only when the drag is more horizontal than vertical: 10 by 12 does nothing,
    // and neither does 10 by 10.
    if (!m_paging && std::abs(total.x()) <= std::abs(total.y()))
        return;
    m_paging = true;
    // The drag takes over the offset, which a running slide would keep overwriting.
    m_move->stop();
    // The whole distance since the press is used, not the last step, so the page stays under the
    // pointer.
    double dx = total.x();
    const int beside = dx < 0 ? m_index + 1 : m_index - 1;
    if (beside < 0 || beside >= pageCount()) {
        // Clamped at the first and the last page.
        dx = 0;
        // endDrag reads -1 as "no page to turn to".
        m_other = -1;
    } else {
        m_other = beside;
    }
    m_offset = dx;
    relayout();
}

void PhotoPager::endDrag(QPointF) {
    if (!m_paging)
        return;
    m_paging = false;
    const double dx = m_offset;
    const int beside = m_other;
    // In a pager 400 wide the page turns beyond 80: a drag of 80 slides back, one of 81 turns.
    if (beside >= 0 && std::abs(dx) > width() * kTurnPart) {
        const int from = m_index;
        m_index = beside;
        if (!m_sharedZoom)
            m_zoom->reset();
        makeNear();
        if (m_kit.optimizedGraphics()) {
            m_other = -1;
            m_offset = 0;
        } else {
            // The roles swap without a visible jump: dragged by -100 of 400, the next page stood
            // at 300 and now, as the current one, starts from -100 + 400 = 300.
            slide(dx + (beside > from ? width() : -width()), from);
        }
        relayout();
        Q_EMIT currentChanged(m_index);
        return;
    }
    if (m_kit.optimizedGraphics() || beside < 0) {
        m_other = -1;
        m_offset = 0;
        relayout();
        return;
    }
    // Too short a drag: both pages slide back from where they were let go.
    slide(dx, beside);
}

void PhotoPager::mousePressEvent(QMouseEvent* event) {
    m_pressAt = m_lastAt = event->position();
    // Pressing another button during a left drag clears this, so further moves are ignored.
    m_pressed = event->button() == Qt::LeftButton;
    m_dragged = false;
    m_paging = false;
    event->accept();
}

void PhotoPager::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressed || !(event->buttons() & Qt::LeftButton))
        return;
    const QPointF delta = event->position() - m_lastAt;
    // Updated below the threshold too, so a pan starts with the latest step and does not leap by
    // the distance gathered so far.
    m_lastAt = event->position();
    const QPointF total = event->position() - m_pressAt;
    // Stays set when the pointer returns to where it was pressed, so such a release is not a tap.
    if (total.manhattanLength() > kMouseDragStart)
        m_dragged = true;
    if (m_dragged)
        dragBy(delta, total);
}

void PhotoPager::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const bool wasPressed = m_pressed;
    m_pressed = false;
    if (m_dragged) {
        endDrag(event->position() - m_pressAt);
        return;
    }
    if (wasPressed)
        tapped(event->position());
}

void PhotoPager::wheelEvent(QWheelEvent* event) {
    // Only the sign counts: each event is one zoom step however large its delta, and a purely
    // horizontal scroll changes nothing.
    const int steps = event->angleDelta().y();
    if (steps > 0)
        zoomBy(kZoomInStep, event->position());
    else if (steps < 0)
        zoomBy(kZoomOutStep, event->position());
    event->accept();
}

void PhotoPager::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Plus:
    // On many layouts plus shares its key with the equals sign, so zooming in works without Shift.
    case Qt::Key_Equal:
        zoomBy(kZoomInStep);
        return;
    case Qt::Key_Minus:
        zoomBy(kZoomOutStep);
        return;
    case Qt::Key_Left:
        goTo(m_index - 1);
        return;
    case Qt::Key_Right:
        goTo(m_index + 1);
        return;
    case Qt::Key_Escape:
        closeRequested();
        return;
    default:
        // The base class ignores the key, which lets it travel on to the parent widget.
        QWidget::keyPressEvent(event);
    }
}

bool PhotoPager::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::NativeGesture: {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // The gesture reports the change of scale, so a value of 0.05 becomes a factor of
            // 1.05.
            zoomBy(1.0 + gesture->value(), gesture->position());
            return true;
        }
        break;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        auto* touch = static_cast<QTouchEvent*>(event);
        const QList<QEventPoint>& points = touch->points();
        if (event->type() == QEvent::TouchBegin) {
            m_dragged = false;
            m_paging = false;
            // 0 means no distance measured yet: the first event with two fingers only records one.
            m_pinchDistance = 0;
        }
        if (points.size() >= 2) {
            // A pinch zooms about the fingers' middle and never closes or taps.
            m_dragged = true;
            const QPointF a = points.at(0).position(), b = points.at(1).position();
            const double distance = QLineF(a, b).length();
            // The ratio to the previous update: fingers moving from 100 to 120 apart zoom by 1.2.
            if (event->type() == QEvent::TouchUpdate && m_pinchDistance > 0 && distance > 0)
                zoomBy(distance / m_pinchDistance, (a + b) / 2);
            m_pinchDistance = distance;
        } else if (points.size() == 1) {
            // With one finger left the pinch is over, and a later one must not be compared with
            // its distance.
            m_pinchDistance = 0;
            const QEventPoint& point = points.front();
            if (event->type() == QEvent::TouchUpdate) {
                // Measured between two updates, not from the press, so a long slow move never
                // closes. It is tested before the drag and therefore also holds for a zoomed page.
                if (std::abs(point.position().y() - point.lastPosition().y()) > kSwipeClose) {
                    closeRequested();
                } else {
                    const QPointF total = point.position() - point.pressPosition();
                    if (total.manhattanLength() >= kTouchTapSlop)
                        m_dragged = true;
                    if (m_dragged)
                        dragBy(point.position() - point.lastPosition(), total);
                }
            } else if (event->type() == QEvent::TouchEnd) {
                if (m_dragged)
                    endDrag(point.position() - point.pressPosition());
                else if ((point.position() - point.pressPosition()).manhattanLength() < kTouchTapSlop)
                    tapped(point.position());
            }
        }
        // An accepted touch is not sent again as mouse events, which would apply the same drag
        // twice.
        event->accept();
        return true;
    }
    default:
        break;
    }
    return QWidget::event(event);
}

} // namespace zanth
