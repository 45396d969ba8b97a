/*
 * Shows a deck from a bindable list: the first item as a live child widget, the second as a
 * picture painted beneath it. A left drag caught by the event filter, or a request from the
 * controller, hides the live card and moves a snapshot of it by m_state. Release and request both
 * lead to runTo(), whose animation ticks the state until completed() reports a swipe-out, rotates
 * the list, resets the state and shows a live card again. Presses and requests are taken up only
 * in the idle phase, so neither starts over a running flight.
 */
#include "card_swiper.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/primitives/widget_tree_watch.h"

#include <QApplication>
#include <QChildEvent>
#include <QMouseEvent>
#include <QPainter>

namespace zanth {

namespace {

// Room around a snapshot for the card's shadow.
constexpr int kCsShadowRoom = 24;

// Over the whole window, under no mouse: the flying card may pass over everything around the deck.
class CsFlyingLayer final : public QWidget {
public:
    CsFlyingLayer(const CardSwiper* swiper, QWidget* window) : QWidget(window), m_swiper(swiper) {
        setObjectName(QStringLiteral("cardSwiperFlyingLayer"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_swiper)
            return;
        QPainter painter(this);
        m_swiper->paintFlying(painter);
    }

private:
    QPointer<const CardSwiper> m_swiper;
};

} // namespace

// The card alone on a transparent ground with its shadow around it, so that its rounded corners
// and its shadow move with it.
QPixmap CardSwiper::snapshot(QWidget* card) const {
    const qreal dpr = card->devicePixelRatioF();
    const QSize room(2 * kCsShadowRoom, 2 * kCsShadowRoom);
    // The pixmap is sized in device pixels: a 200 x 300 card at a ratio of 2 gets (248 x 348) * 2
    // = 496 x 696. With the ratio set on it, all drawing below stays in logical units.
    QPixmap pixmap((card->size() + room) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    // The painter's scope ends before render(), as a pixmap takes one active painter at a time.
    if (!m_shadows.isEmpty()) {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        decoration::paintShadows(painter, QRectF(QPointF(kCsShadowRoom, kCsShadowRoom), QSizeF(card->size())),
                                 m_radii, false, m_shadows);
    }
    // Without DrawWindowBackground the ground outside the card's rounded corners stays
    // transparent.
    card->render(&pixmap, QPoint(kCsShadowRoom, kCsShadowRoom), QRegion(), QWidget::DrawChildren);
    return pixmap;
}

void CardSwiper::setCardShadow(QList<BoxShadow> shadows, CornerRadii radii) {
    m_shadows = std::move(shadows);
    m_radii = radii;
    // Shadows are part of the picture, so the waiting one is retaken; the top card's is taken
    // afresh at each start.
    snapshotNext();
    update();
}

QWidget* CardSwiper::flyingLayer() const {
    return m_fly && m_fly->isVisible() ? m_fly.data() : nullptr;
}

void CardSwiper::startFlying() {
    QWidget* top = window();
    if (top == this)
        return; // alone, it draws the card itself
    // One layer serves all flights and is only hidden between them. Geometry and stacking are set
    // each time, since the window may have been resized or gained children meanwhile.
    if (!m_fly)
        m_fly = new CsFlyingLayer(this, top);
    m_fly->setGeometry(top->rect());
    m_fly->raise();
    m_fly->show();
    m_fly->update();
    // What is drawn around the card at rest (its shadow) goes with it.
    if (parentWidget())
        parentWidget()->update();
}

void CardSwiper::stopFlying() {
    if (m_fly)
        m_fly->hide();
    if (parentWidget())
        parentWidget()->update();
}

void CardSwiper::repaint() {
    update();
    if (m_fly)
        m_fly->update();
}

void CardSwiper::paintFlying(QPainter& painter) const {
    if (m_topSnapshot.isNull() || !(m_dragging || isAnimating()))
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    // The layer's painter starts at the window's corner, the deck's own at the deck's, so only the
    // first needs the shift.
    if (m_fly)
        painter.translate(mapTo(window(), QPoint(0, 0)));
    const QPointF centre = QRectF(rect()).center();
    // The last transform applies to the card first: it turns about its centre, then moves by the
    // drag offset. The angle is in radians, so 0.1 becomes about 5.7 degrees.
    painter.translate(m_state.left, m_state.top);
    painter.translate(centre);
    painter.rotate(m_state.angle * 180.0 / std::numbers::pi);
    painter.translate(-centre);
    painter.drawPixmap(QPointF(-kCsShadowRoom, -kCsShadowRoom), m_topSnapshot);
    painter.restore();
}

CardSwiper::CardSwiper(KitContext& kit, CardSwiperDeck& deck, CardBuilder builder,
                       CardSwiperController* controller, CardSwiperDirection defaultDirection,
                       QWidget* parent)
    : QWidget(parent), m_kit(kit), m_deck(deck), m_builder(std::move(builder)), m_controller(controller),
      m_default(defaultDirection) {
    m_animation.setDuration(CardSwiperState::kAnimationMs);
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        // The completing tick is not copied: the swipe is judged on the last running value.
        if (m_animation.state() != QAbstractAnimation::Running || value.toDouble() >= 1.0)
            return;
        m_state.tick(m_from, m_to, value.toDouble());
        repaint();
    });
    connect(&m_animation, &QVariantAnimation::finished, this, [this] { completed(); });
    if (m_controller)
        connect(m_controller, &CardSwiperController::swipeRequested, this, [this] { controllerSwipe(); });
    bind(this, deck.bindableSwipeItems(), [this](const QList<CardSwiperItem>&) { rebuild(); });
}

CardSwiper::~CardSwiper() {
    if (m_dragging)
        releaseMouse();
    m_animation.stop();
    // The layer is the window's child, so it would not go with the deck by itself.
    delete m_fly.data();
}

QSizeF CardSwiper::windowSize() const {
    return QSizeF(window()->size());
}

void CardSwiper::rebuild() {
    const QList<CardSwiperItem> items = m_deck.bindableSwipeItems().value();
    const CardSwiperItem top = items.value(0);
    const CardSwiperItem next = items.value(1);
    // Items compare by pointer, so a reordered list that keeps its first item keeps the live
    // widget and its state. A missing item reads as null and leaves no top card.
    if (top != m_topItem || !m_top) {
        delete m_top.data();
        m_topItem = top;
        if (top && m_builder) {
            m_top = m_builder(top);
            if (m_top) {
                m_top->setParent(this);
                m_top->setGeometry(rect());
                watchWidgetTree(m_top, this);
                // A card built while another flies or is dragged stays hidden; completed() shows
                // it.
                m_top->setVisible(m_state.phase == CardSwiperState::Phase::idle && !m_dragging);
            }
        }
    }
    if (next != m_nextItem) {
        m_nextItem = next;
        snapshotNext();
    }
    update();
}

void CardSwiper::snapshotNext() {
    m_nextSnapshot = QPixmap();
    // With no size yet there is nothing to picture; resizeEvent() comes back here once there is.
    if (!m_nextItem || !m_builder || width() <= 0 || height() <= 0)
        return;
    std::unique_ptr<QWidget> card(m_builder(m_nextItem));
    if (!card)
        return;
    card->resize(size());
    m_nextSnapshot = snapshot(card.get());
}

void CardSwiper::resizeEvent(QResizeEvent*) {
    if (m_top)
        m_top->setGeometry(rect());
    snapshotNext();
}

bool CardSwiper::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ChildAdded:
        followAddedWidgets(event, this);
        break;
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && m_state.phase == CardSwiperState::Phase::idle) {
            m_pressed = true;
            // The watched widget can be any part of the card, so positions go through global
            // coordinates into the deck's. The press itself is passed on, which lets the card's
            // buttons still work.
            m_pressPos = m_lastPos = mapFromGlobal(mouse->globalPosition());
        }
        break;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (m_pressed && !m_dragging && (mouse->buttons() & Qt::LeftButton)) {
            const QPointF at = mapFromGlobal(mouse->globalPosition());
            // With a drag distance of 10, a pointer moved by (6, 4) starts the drag, as 6 + 4
            // reaches it.
            if ((at - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
                beginDrag(at);
                return true;
            }
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        m_pressed = false;
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void CardSwiper::beginDrag(QPointF at) {
    if (!m_top)
        return;
    m_dragging = true;
    m_state.panStart(m_pressPos, height());
    m_topSnapshot = snapshot(m_top);
    m_top->hide();
    // From here on the deck gets the mouse events itself, in mouseMoveEvent() and
    // mouseReleaseEvent(), even outside its edges.
    grabMouse();
    // panUpdate() takes steps, not positions. The way covered before the threshold goes in as one:
    // pressed at (100, 100) and now at (112, 103) gives (12, 3), and a next move to (120, 103)
    // gives (8, 0).
    m_state.panUpdate(at.x() - m_pressPos.x(), at.y() - m_pressPos.y());
    m_lastPos = at;
    startFlying();
    repaint();
}

void CardSwiper::showDragAt(double left, double top) {
    if (!m_top)
        return;
    m_topSnapshot = snapshot(m_top);
    m_top->hide();
    m_state.reset();
    m_state.panStart(QPointF(width() / 2.0, 0), height());
    m_state.panUpdate(left, top);
    // paintFlying() draws nothing unless a drag or the animation is on.
    m_dragging = true;
    startFlying();
    repaint();
}

void CardSwiper::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging)
        return;
    const QPointF at = event->position();
    m_state.panUpdate(at.x() - m_lastPos.x(), at.y() - m_lastPos.y());
    m_lastPos = at;
    repaint();
}

void CardSwiper::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_dragging || event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    m_pressed = false;
    releaseMouse();
    // The controller keeps its last direction, so a drag that follows a controller swipe hands it
    // over here too.
    runTo(m_state.panEnd(windowSize(), m_controller ? m_controller->direction() : std::nullopt));
}

void CardSwiper::runTo(const CardSwiperState::Target& target) {
    m_from = m_state.now();
    m_to = target;
    // start() does nothing on a running animation; stopping first makes it begin again from 0.
    m_animation.stop();
    m_animation.start();
}

void CardSwiper::controllerSwipe() {
    // A request that comes during a drag or a flight is dropped, not queued.
    if (!isVisible() || !m_top || m_state.phase != CardSwiperState::Phase::idle || m_dragging)
        return;
    const CardSwiperDirection direction =
        m_controller && m_controller->direction() ? *m_controller->direction() : m_default;
    m_topSnapshot = snapshot(m_top);
    m_top->hide();
    startFlying();
    runTo(m_state.requestSwipe(direction, windowSize()));
}

void CardSwiper::completed() {
    // A copy, because a rebuild during the calls below may replace m_topItem.
    const CardSwiperItem item = m_topItem;
    if (m_state.phase == CardSwiperState::Phase::swipingOut && item) {
        const bool right = m_state.countsAsRight();
        if (right)
            m_deck.onSwipeRight(item);
        else
            m_deck.onSwipeLeft(item);
        if (isVisible()) {
            // Read after the callbacks, so that their changes to the list are kept. [A, B, C]
            // becomes [B, C, A]; a hidden deck reports the swipe but leaves the order alone.
            QList<CardSwiperItem> items = m_deck.bindableSwipeItems().value();
            if (!items.isEmpty()) {
                const CardSwiperItem first = items.takeFirst();
                items.append(first);
                m_deck.bindableSwipeItems().setValue(items);
                m_deck.onItemSwiped(first);
            }
        }
    }
    m_state.reset();
    m_topSnapshot = QPixmap();
    stopFlying();
    rebuild();
    // After a spring-back, or with a single item, rebuild() keeps the same hidden widget, so it
    // has to be shown here.
    if (m_top)
        m_top->show();
}

void CardSwiper::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    if (!m_nextSnapshot.isNull()) {
        painter.save();
        painter.translate(centre);
        // Scaled about the centre: at 0.9 a deck 200 wide shows the card 180 wide, 10 in from
        // either side.
        painter.scale(m_state.scale, m_state.scale);
        painter.translate(-centre);
        painter.drawPixmap(QPointF(-kCsShadowRoom, -kCsShadowRoom), m_nextSnapshot);
        painter.restore();
    }
    // Once a layer exists it does this drawing, and the deck would otherwise paint the card twice.
    if (!m_fly)
        paintFlying(painter);
}

} // namespace zanth
