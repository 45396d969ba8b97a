#pragma once

#include <QMargins>
#include <QMarginsF>
#include <QPixmap>
#include <QPointF>
#include <QRegion>
#include <QSizeF>
#include <QVariantAnimation>
#include <QWidget>

#include <array>
#include <functional>

class QTimer;

namespace zanth::messenger {

enum class PIPViewCorner { topLeft, topRight, bottomLeft, bottomRight };

// Where the floating window sits, from the window's size and insets.
struct PipLayout {
    static constexpr double kFloatingWidth = 100;
    static constexpr double kMargin = 16;

    static QSizeF floatingSize(QSizeF window);
    static std::array<QPointF, 4> cornerOffsets(QSizeF window, QMarginsF insets);
    // Equal distances go to the corner that comes first in the order of PIPViewCorner.
    static PIPViewCorner nearestCorner(QPointF offset, const std::array<QPointF, 4>& offsets);
};

// The frame the call screen lives in: over the whole window, or shrunk into a small window in
// a corner that the user can drag to another corner. Widgets cannot be scaled, so the content is
// drawn from a snapshot while it is floating or on its way there.
class CallingPagePipView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 300;

    CallingPagePipView(std::function<QWidget*(bool floating)> builder, QWidget* parent = nullptr);

    // The nearest enclosing view, or null.
    static CallingPagePipView* of(const QWidget* widget);

    void setFloating();
    void stopFloating();
    bool isFloating() const { return m_floating; }
    bool isDragging() const { return m_dragging; }
    bool isAnimating() const;
    PIPViewCorner corner() const { return m_corner; }
    // The floating window's rectangle in this view's coordinates, as drawn now.
    QRectF windowRect() const;

    // The drag handlers of the floating window.
    void panStart();
    void panUpdate(QPointF delta);
    void panEnd();
    void panCancel();

    QWidget* content() const { return m_content; }
    // What of this view takes the pointer while floating, in its own coordinates: the floating
    // window alone; empty while the view takes all of itself. The widgets the view lies in are
    // masked the same (passThroughTakenArea), so that the program under a floating call keeps its
    // clicks.
    QRegion takenArea() const { return m_takenArea; }
    // Masks `widget`, which holds this view, to what the view takes, now and at each change.
    void passThroughTakenArea(QWidget* widget);
    // The content changed: a floating view takes a new picture of it when it next draws.
    void contentChanged();

Q_SIGNALS:
    void floatingChanged(bool floating);
    void takenAreaChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void rebuild();
    void updateCorners();
    void refreshSnapshot();
    void applyMode();
    double toggleValue() const;
    double dragValue() const;

    std::function<QWidget*(bool)> m_builder;
    QWidget* m_content = nullptr;
    QVariantAnimation m_toggle;
    QVariantAnimation m_drag;
    double m_toggleValue = 0;
    double m_dragValue = 0;
    PIPViewCorner m_corner = PIPViewCorner::topRight;
    QPointF m_dragOffset;
    bool m_dragging = false;
    bool m_floating = false;
    std::array<QPointF, 4> m_cornerOffsets{};
    QPixmap m_snapshot;
    bool m_snapshotStale = false;
    QTimer* m_snapshotTimer = nullptr;
    QRegion m_takenArea;
    QPointF m_pressAt;
    bool m_pressed = false;
    bool m_moved = false;
};

} // namespace zanth::messenger
