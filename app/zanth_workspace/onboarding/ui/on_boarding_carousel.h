#pragma once

#include <QEasingCurve>
#include <QElapsedTimer>
#include <QList>
#include <QPointF>
#include <QVariantAnimation>
#include <QWidget>

namespace zanth {
class FocusMark;
class SnapshotScaleEffect;
} // namespace zanth

namespace zanth::workspace {

// A horizontal carousel of pages that snaps to a page: each page takes 0.85 of the width, the one
// in the centre is shown whole and the others smaller the farther they are (enlarge factor 0.3),
// and it stops at the first and the last page. Pages are drawn live while still at full size and
// from a snapshot, scaled, otherwise (widgets cannot be scaled), so every page is a snapshot
// while the carousel moves. A drag with the mouse, a horizontal wheel and the arrow keys move it.
class OnBoardingCarousel : public QWidget {
    Q_OBJECT
public:
    static constexpr double kViewportFraction = 0.85;
    static constexpr double kEnlargeFactor = 0.3;
    // Around each page's rectangle, inside its widget: what its shadow may cover.
    static constexpr int kShadowRoom = 16;
    // A page's card stands this far inside it above and below.
    static constexpr int kCardMargin = 16;

    // Takes the pages. A page's card fills its widget less kShadowRoom on the left and right.
    explicit OnBoardingCarousel(QList<QWidget*> pages, QWidget* parent = nullptr);
    ~OnBoardingCarousel() override;

    int count() const { return int(m_pages.size()); }
    QWidget* page(int index) const { return m_pages.value(index); }
    // In pages: 0 shows the first in the centre; between two while it moves.
    double position() const { return m_position; }
    // The page nearest the centre: what the indicator and the button follow.
    int currentPage() const { return m_reported; }
    // A drag, or the animation after it or after a call, is running.
    bool isMoving() const;

    // The scale of a page this many pages away from the centre.
    static double scaleAt(double distance);
    double pageScale(int index) const;
    // The page's card, unscaled, in the carousel's coordinates.
    QRect pageRect(int index) const;
    // The page is drawn live at this moment, not from a snapshot.
    bool isLive(int index) const;

    void animateToPage(int index, int durationMs, const QEasingCurve& curve);
    void jumpToPage(int index);
    // Pages drawn from a snapshot take a new one (their content or colours changed).
    void retakeSnapshots();

    QSize sizeHint() const override { return {640, 572}; }

Q_SIGNALS:
    // The page nearest the centre changed, by a drag or an animation.
    void pageChanged(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int pageWidth() const;
    void setPosition(double position);
    void place();
    void settle(double velocityPagesPerMs);
    void followFocus();

    QList<QWidget*> m_pages;
    QList<SnapshotScaleEffect*> m_effects;
    double m_position = 0;
    int m_reported = 0;
    QVariantAnimation m_animation;
    FocusMark* m_focusMark = nullptr;

    // A drag: where it started and the last moves, for the fling's speed.
    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_pressAt;
    double m_pressPosition = 0;
    struct Sample {
        qint64 ms;
        double x;
    };
    QList<Sample> m_samples;
    QElapsedTimer m_clock;
    int m_wheelRest = 0;
};

} // namespace zanth::workspace
