/*
 * Lets a finger or stylus drag a message to the left and runs the reply callback when it is let go
 * far enough. Input comes through one event filter set on the swiper, its content and the
 * content's descendants, and pointerEvent follows it from press to release with m_pressed and
 * m_dragging. The drag and the return animation both move the content through setSlide, so
 * placement, the reply threshold and the painted mark all follow m_slide.
 */
#include "message_reply_swiper.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace zanth::messenger {

namespace {

constexpr char32_t kReplyGlyph = 0xE85F;
constexpr double kCircle = 28;
constexpr double kGlyph = 18;
// Movement before a press counts as a swipe rather than a tap.
constexpr double kSlop = 8;

} // namespace

MessageReplySwiper::MessageReplySwiper(KitContext& kit, QString eventId, std::function<void()> onReply,
                                       QWidget* parent)
    : QWidget(parent), m_kit(kit), m_eventId(std::move(eventId)), m_onReply(std::move(onReply)) {
    m_back = new QVariantAnimation(this);
    m_back->setDuration(kMoveMs);
    m_back->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_back, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { setSlide(v.toDouble()); });
    // The swiper filters itself too, which catches presses beside the content and those its
    // widgets ignore and pass up.
    installEventFilter(this);
}

MessageReplySwiper::~MessageReplySwiper() = default;

void MessageReplySwiper::setContent(QWidget* content) {
    m_content = content;
    if (!content)
        return;
    content->setParent(this);
    content->installEventFilter(this);
    for (QWidget* child : content->findChildren<QWidget*>())
        child->installEventFilter(this);
    content->setGeometry(QRect(QPoint(-int(std::round(m_slide)), 0), size()));
    // Reparenting hides a widget, so it has to be shown again.
    content->show();
}

bool MessageReplySwiper::swipesWith(const QPointingDevice* device) {
    if (!device)
        return false;
    switch (device->type()) {
    case QInputDevice::DeviceType::TouchScreen:
        return true;
    case QInputDevice::DeviceType::Stylus:
    case QInputDevice::DeviceType::Airbrush:
        return device->pointerType() == QPointingDevice::PointerType::Pen ||
               device->pointerType() == QPointingDevice::PointerType::Eraser;
    default:
        return false;
    }
}

bool MessageReplySwiper::eventFilter(QObject*, QEvent* event) {
    return pointerEvent(event);
}

bool MessageReplySwiper::pointerEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton || !swipesWith(e->pointingDevice()))
            return false;
        m_pressed = true;
        m_dragging = false;
        // Global coordinates, because the content moves under the finger and local ones would
        // shift with it.
        m_start = e->globalPosition();
        // The press is let through, as it may still turn out to be a tap on the content.
        return false;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (!m_pressed || !swipesWith(e->pointingDevice()))
            return false;
        const QPointF d = m_start - e->globalPosition();
        if (!m_dragging) {
            // Only a move mostly to the left starts a swipe; anything else stays the content's.
            if (d.x() < kSlop || std::abs(d.x()) < std::abs(d.y())) {
                // Past the slop in another direction the press is given up until the next one.
                // With 10 px left and 12 px down the swipe is off; with 3 px left and 5 px down it
                // is still undecided.
                if (std::abs(d.y()) > kSlop || d.x() < -kSlop)
                    m_pressed = false;
                return false;
            }
            m_dragging = true;
            // A return still running would keep writing m_slide against the finger.
            m_back->stop();
        }
        setSlide(std::clamp(d.x(), 0.0, maxSlide()));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (!m_pressed || e->button() != Qt::LeftButton)
            return false;
        m_pressed = false;
        if (!m_dragging) {
            slideBack();
            return false;
        }
        m_dragging = false;
        // Settled before slideBack, whose animation takes m_slide to 0. At a width of 400 the
        // slide is at most 60 px and counts from 24 px. The first test keeps a zero width, where 0
        // >= 0 holds, from replying.
        const bool done = maxSlide() > 0 && m_slide >= maxSlide() * kThreshold;
        slideBack();
        // The callback comes last, when the drag state is already reset and the return is under
        // way.
        if (done && m_onReply)
            m_onReply();
        return true;
    }
    default:
        return false;
    }
}

void MessageReplySwiper::setSlide(double slide) {
    m_slide = slide;
    if (m_content)
        m_content->move(-int(std::round(slide)), 0);
    update();
}

void MessageReplySwiper::slideBack() {
    m_back->stop();
    if (m_slide <= 0)
        return;
    m_back->setStartValue(m_slide);
    m_back->setEndValue(0.0);
    m_back->start();
}

void MessageReplySwiper::resizeEvent(QResizeEvent*) {
    // The content keeps the swiper's full size and only its offset changes, so a resize in the
    // middle of a slide does not make it jump back.
    if (m_content)
        m_content->setGeometry(QRect(QPoint(-int(std::round(m_slide)), 0), size()));
}

void MessageReplySwiper::paintEvent(QPaintEvent*) {
    // Below half a pixel the content's offset rounds to 0 and uncovers nothing.
    if (m_slide <= 0.5)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The mark comes in with the slide, whole once the swipe would count.
    const double shown = std::min(1.0, m_slide / std::max(1.0, maxSlide() * kThreshold));
    // At a width of 400 a slide of 12 px gives half opacity, and 24 px or more gives full.
    p.setOpacity(shown);
    // The circle stays 4 px from the right edge, centred in height. The content is a child and
    // paints over it, so the slide uncovers it gradually.
    const QRectF circle(width() - kCircle - 4, (height() - kCircle) / 2, kCircle, kCircle);
    p.setPen(Qt::NoPen);
    p.setBrush(qcolor(m_kit.theme().colors().background));
    p.drawEllipse(circle);
    // The inset of (28 - 18) / 2 = 5 px on each side leaves the glyph an 18 px box in the middle
    // of the circle.
    glyph::paint(p, circle.adjusted((kCircle - kGlyph) / 2, (kCircle - kGlyph) / 2, -(kCircle - kGlyph) / 2,
                                    -(kCircle - kGlyph) / 2),
                 kReplyGlyph, kGlyph, qcolor(m_kit.theme().colors().primaryText), ZanthTheme::iconFamily());
}

} // namespace zanth::messenger
