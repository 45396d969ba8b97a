#pragma once

#include "card_swiper_state.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/decoration.h"

#include <QPixmap>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <vector>

namespace zanth {

// The draggable deck: the top card follows the pointer, tilts and flies out past 50 px or springs
// back. While a drag or its animation runs, the top card is a translated, rotated snapshot drawn
// on a layer over the whole window, so that it is not cut at the deck's edges; the card under it
// is always a snapshot scaled about its centre. The deck is not owned.
class CardSwiper : public QWidget {
    Q_OBJECT
public:
    using CardBuilder = std::function<QWidget*(const CardSwiperItem& item)>;

    CardSwiper(KitContext& kit, CardSwiperDeck& deck, CardBuilder builder, CardSwiperController* controller,
               CardSwiperDirection defaultDirection = CardSwiperDirection::right, QWidget* parent = nullptr);
    ~CardSwiper() override;

    const CardSwiperState& state() const { return m_state; }
    bool isAnimating() const { return m_animation.state() == QAbstractAnimation::Running; }
    bool isDragging() const { return m_dragging; }
    // The live top card while at rest; hidden during a drag.
    QWidget* topCard() const { return m_top; }
    // Jumps a drag to an offset, for pictures of the states.
    void showDragAt(double left, double top);
    // The cards' shadow and corners, drawn around each snapshot.
    void setCardShadow(QList<BoxShadow> shadows, CornerRadii radii);
    // The window's layer that shows the flying card; null while none flies.
    QWidget* flyingLayer() const;
    // Paints the flying card as it stands now, the painter in the window's coordinates.
    void paintFlying(QPainter& painter) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void beginDrag(QPointF at);
    void runTo(const CardSwiperState::Target& target);
    void completed();
    void controllerSwipe();
    QSizeF windowSize() const;
    void snapshotNext();
    QPixmap snapshot(QWidget* card) const;
    void startFlying();
    void stopFlying();
    void repaint();

    KitContext& m_kit;
    CardSwiperDeck& m_deck;
    CardBuilder m_builder;
    QPointer<CardSwiperController> m_controller;
    CardSwiperDirection m_default;
    CardSwiperState m_state;
    QVariantAnimation m_animation;
    CardSwiperState::Target m_from;
    CardSwiperState::Target m_to;
    CardSwiperItem m_topItem;
    CardSwiperItem m_nextItem;
    QPointer<QWidget> m_top;
    QPixmap m_topSnapshot;
    QPixmap m_nextSnapshot;
    QList<BoxShadow> m_shadows;
    CornerRadii m_radii;
    QPointer<QWidget> m_fly;
    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_pressPos;
    QPointF m_lastPos;
};

} // namespace zanth
