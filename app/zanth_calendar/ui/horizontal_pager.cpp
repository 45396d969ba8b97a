/*
 * Keeps three child widgets in a row, the middle one over the viewport, and shifts them by a pixel
 * offset that a drag or the animation writes through setOffset. When a slide ends, settle rotates
 * the slot pointers by one, announces the new page and refills, so the same three widgets serve
 * every page. Mouse input reaches pressAt, moveTo and releaseAt from the pager's own handlers and
 * from an event filter on the pages and their descendants. m_slideDirection tells the finished
 * handler which way to turn; 0 means a return to the current page.
 */
#include "horizontal_pager.h"

#include <QEasingCurve>
#include <QMouseEvent>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <cmath>

namespace zanth::calendar {

HorizontalPager::HorizontalPager(int initialPage, int firstPage, Make make, Fill fill, QWidget* parent)
    : QWidget(parent), m_page(std::max(initialPage, firstPage)), m_first(firstPage), m_make(std::move(make)),
      m_fill(std::move(fill)) {
    setObjectName(QStringLiteral("HorizontalPager"));
    for (QWidget*& slot : m_slots) {
        slot = m_make(this);
        watch(slot);
    }
    m_slide = new QVariantAnimation(this);
    m_slide->setDuration(kSlideMs);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_slide, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { setOffset(v.toDouble()); });
    // stop() ahead of the end time emits no finished, so code that cuts a slide short has to call
    // settle itself.
    connect(m_slide, &QVariantAnimation::finished, this, [this] { settle(m_slideDirection); });
    refill();
}

void HorizontalPager::jumpToPage(int page) {
    page = std::max(page, m_first);
    if (m_slide->state() == QAbstractAnimation::Running) {
        m_slide->stop();
        m_slideDirection = 0;
    }
    m_offset = 0;
    m_page = page;
    refill();
}

bool HorizontalPager::nextPage() {
    return m_swipe && slideTo(1);
}

bool HorizontalPager::previousPage() {
    return m_swipe && slideTo(-1);
}

void HorizontalPager::finishSlide() {
    if (m_slide->state() != QAbstractAnimation::Running)
        return;
    m_slide->stop();
    settle(m_slideDirection);
}

bool HorizontalPager::isSliding() const {
    return m_slide->state() == QAbstractAnimation::Running;
}

void HorizontalPager::setSwipeEnabled(bool on) {
    m_swipe = on;
    if (!on) {
        m_dragging = false;
        m_pressAt.reset();
    }
}

void HorizontalPager::refill() {
    for (int i = 0; i < 3; ++i) {
        const int index = m_page - 1 + i;
        // A slot before the first page keeps its old content; place() hides it.
        if (index >= m_first) {
            m_fill(m_slots[i], index);
            // The fill may have created child widgets, and these need the filter too; installing
            // it again on the same object does not deliver events twice.
            watch(m_slots[i]);
        }
    }
    place();
}

QWidget* HorizontalPager::pageWidget(int index) const {
    const int slot = index - m_page + 1;
    if (slot < 0 || slot > 2 || index < m_first)
        return nullptr;
    return m_slots[slot];
}

void HorizontalPager::setOffset(double offset) {
    // No pages before the first: the current page stops at its place.
    if (m_page <= m_first && offset > 0)
        offset = 0;
    m_offset = offset;
    place();
}

void HorizontalPager::place() {
    const int w = width();
    for (int i = 0; i < 3; ++i) {
        const bool exists = m_page - 1 + i >= m_first;
        const int x = int(std::lround((i - 1) * w + m_offset));
        m_slots[i]->setGeometry(x, 0, w, height());
        // The neighbours are built but out of sight and out of the Tab order until they slide in.
        m_slots[i]->setVisible(exists && (i == 1 || std::abs(m_offset) > 0.5));
    }
}

bool HorizontalPager::slideTo(int direction) {
    if (direction < 0 && m_page - 1 < m_first)
        return false;
    // Completes the earlier step first, so that m_page and the slots are current and the new slide
    // starts from offset 0.
    if (m_slide->state() == QAbstractAnimation::Running) {
        m_slide->stop();
        settle(m_slideDirection);
    }
    m_slideDirection = direction;
    // Hidden or not laid out yet, there is nothing to watch move.
    if (!isVisible() || width() <= 0) {
        settle(direction);
        return true;
    }
    // After a drag to -150 at width 400, a step forward runs from -150 to -400.
    m_slide->setStartValue(m_offset);
    m_slide->setEndValue(double(-direction * width()));
    m_slide->start();
    return true;
}

void HorizontalPager::settle(int direction) {
    m_slideDirection = 0;
    m_offset = 0;
    if (direction == 0) {
        place();
        return;
    }
    m_page += direction;
    // Forward, slots A B C become B C A: the old next page is now in the middle, and A is recycled
    // as the new next.
    if (direction > 0) {
        std::swap(m_slots[0], m_slots[1]);
        std::swap(m_slots[1], m_slots[2]);
    } else {
        std::swap(m_slots[2], m_slots[1]);
        std::swap(m_slots[1], m_slots[0]);
    }
    // Listeners of pageChanged find m_page, the slots and their geometry already moved, but the
    // recycled slot gets its new content only in the refill after them.
    place();
    Q_EMIT pageChanged(m_page);
    refill();
}

void HorizontalPager::watch(QWidget* page) {
    page->installEventFilter(this);
    for (QWidget* child : page->findChildren<QWidget*>())
        child->installEventFilter(this);
}

void HorizontalPager::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

// One press can arrive several times as it climbs from a child through its page to the pager; each
// call stores the same point.
bool HorizontalPager::pressAt(QPoint global) {
    m_pressAt = global;
    m_dragging = false;
    return false;
}

bool HorizontalPager::moveTo(QPoint global) {
    if (!m_pressAt || !m_swipe)
        return false;
    const int dx = global.x() - m_pressAt->x();
    // A shift of 8 pixels still counts as a click, 9 starts a drag.
    if (!m_dragging && std::abs(dx) > kDragStart) {
        m_dragging = true;
        // A slide left running would overwrite the drag's offset at its next step.
        if (m_slide->state() == QAbstractAnimation::Running)
            finishSlide();
    }
    if (m_dragging)
        setOffset(double(dx));
    return m_dragging;
}

// Decides by m_offset as the last move left it: at width 400, -101 goes on to the next page and
// -100 returns. The release is consumed only after a drag, so a plain click still reaches its
// widget.
bool HorizontalPager::releaseAt(QPoint) {
    const bool dragged = m_dragging;
    m_pressAt.reset();
    m_dragging = false;
    if (!dragged)
        return false;
    const double threshold = width() / 4.0;
    if (m_offset < -threshold)
        slideTo(1);
    else if (m_offset > threshold && m_page - 1 >= m_first)
        slideTo(-1);
    else {
        m_slideDirection = 0;
        m_slide->setStartValue(m_offset);
        m_slide->setEndValue(0.0);
        m_slide->start();
    }
    return true;
}

void HorizontalPager::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        pressAt(event->globalPosition().toPoint());
    QWidget::mousePressEvent(event);
}

void HorizontalPager::mouseMoveEvent(QMouseEvent* event) {
    if (!moveTo(event->globalPosition().toPoint()))
        QWidget::mouseMoveEvent(event);
}

void HorizontalPager::mouseReleaseEvent(QMouseEvent* event) {
    if (!releaseAt(event->globalPosition().toPoint()))
        QWidget::mouseReleaseEvent(event);
}

void HorizontalPager::wheelEvent(QWheelEvent* event) {
    const int dx = event->angleDelta().x();
    if (!m_swipe || dx == 0) {
        event->ignore();
        return;
    }
    // Small deltas add up: three of 40 make one page step. The sum restarts at 0 after each step,
    // dropping any excess.
    m_wheel += dx;
    if (std::abs(m_wheel) >= 120) {
        const int direction = m_wheel > 0 ? -1 : 1;
        m_wheel = 0;
        slideTo(direction);
    }
    event->accept();
}

bool HorizontalPager::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            pressAt(mouse->globalPosition().toPoint());
        return false;
    }
    case QEvent::MouseMove:
        return moveTo(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    case QEvent::MouseButtonRelease:
        return releaseAt(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    case QEvent::Wheel:
        if (m_swipe && static_cast<QWheelEvent*>(event)->angleDelta().x() != 0) {
            // Consumed here, or the event would climb to the parent page and be added to m_wheel
            // again.
            wheelEvent(static_cast<QWheelEvent*>(event));
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace zanth::calendar
