#pragma once

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_core/intro/intro_step.h"

#include <QImage>
#include <QMargins>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QGraphicsOpacityEffect;

namespace zanth::intro {

class IntroState;

// The pointer of a bubble: the base's corners joined through a rounded apex at the tip.
class TrianglePainter {
public:
    TrianglePainter(QColor fill, PointsTriangle points) : m_fill(fill), m_points(points) {}
    // Straight to 92 % of the way to the tip, over the tip as control point to 92 % of the way
    // back, and straight home.
    static QPainterPath path(const PointsTriangle& points);
    void paint(QPainter& painter) const;

private:
    QColor m_fill;
    PointsTriangle m_points;
};

// The dim's shape: the overlay less the hole (the hole's rounded rectangle and the overlay's
// rectangle wound the other way, filled non-zero).
class IntroHoleClipper {
public:
    explicit IntroHoleClipper(IntroRRect hole) : m_hole(hole) {}
    QPainterPath getClip(QSizeF size) const;

private:
    IntroRRect m_hole;
};

// The speech bubble of a step: its text beside the hint picture in a rounded box, the pointer on
// the top or the bottom edge.
class ZanthIntroMessage : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QString text;
        QMargins margin;
        double borderRadius = 12;
        PointsTriangle pointsTriangle;
        PositionTriangle positionTriangle = PositionTriangle::top;
        std::optional<double> height; // the text area's; none: measured
    };

    static constexpr int kMinTextHeight = 42;
    static constexpr int kMaxLines = 12;
    static constexpr int kWidthLess = 116;

    ZanthIntroMessage(KitContext& kit, Settings settings, double screenWidth, QWidget* parent = nullptr);

    // The text's height in the body-large style at the screen's width less 116, of at most 12
    // lines; at least 42.
    static double fetchHeight(KitContext& kit, const QString& text, double screenWidth);
    double textHeight() const { return m_textHeight; }
    const Settings& settings() const { return m_settings; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitContext& m_kit;
    Settings m_settings;
    double m_textHeight = kMinTextHeight;
};

// "Назад", "Далее" and "Пропустить" of a running tour.
class ZanthIntroStepControllers : public QWidget {
    Q_OBJECT
public:
    ZanthIntroStepControllers(KitContext& kit, IntroState& state, QWidget* parent = nullptr);
};

// Where a step's column stands: inset from both sides, its top or its bottom edge at a height.
struct IntroPlacement {
    double inset = 12;
    bool above = false;
    // Above: the column's bottom edge this far above the layer's bottom; below: its top edge.
    double edge = 0;
    // Above: placed by its top edge at this height instead.
    std::optional<double> top;
};

// Pointer points whose x is the window's (from the focus's centre or the screen's width) moved
// into the bubble's own x: the bubble stands at the step layer's left plus the column's inset.
// Kept on the bubble's straight edge, so the pointer always shows.
PointsTriangle pointerOnBubble(const PointsTriangle& windowPoints, QSizeF screen, double inset, double radius);

// A step's main layer: the bubble and the controls in one column placed by the placement.
QWidget* introStepLayer(KitContext& kit, IntroState& state, ZanthIntroMessage::Settings bubble,
                        IntroPlacement placement);

// The running tour over the window: the step's background screen, its blurred and dimmed copy
// cut by the hole, the tap area that advances and the step's bubble with its controls.
class ZanthIntro : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        // From 640 wide: the background inside the program's frame with its rail; none: alone.
        std::function<QWidget*(QWidget* substrate)> wideFrame;
    };

    static constexpr int kWideFrom = 640;
    static constexpr int kStepLayerLeftWide = 100;
    static constexpr double kSigma = 10;

    ZanthIntro(KitContext& kit, IntroState& state, Settings settings = {}, QWidget* parent = nullptr);

    QWidget* substrateLayer() const { return m_substrateLayer; }
    QWidget* clipperLayer() const;
    QWidget* tapLayer() const { return m_tap; }
    QWidget* stepLayer() const { return m_stepLayer; }
    // By the width of the screen the tour runs over.
    bool isWide() const;
    // The blurred grab the dim is drawn over; null in the optimized mode.
    const QImage& blurred() const { return m_blurred; }
    int blurCount() const { return m_blurs; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Tab and Backtab go round the step's controls: nothing under the overlay takes the keyboard.
    bool focusNextPrevChild(bool next) override;

private:
    class Clipper;
    // The step's controls that Tab stops at, in their order.
    QList<QWidget*> stepControls() const;
    bool holdsFocus(QWidget* focused) const;
    // To the step's control that had the keyboard last, else to the overlay.
    void takeFocusBack();
    void takeSubstrate(QWidget* substrate);
    void takeMain(QWidget* main);
    void place();
    void grabBlur();

    KitContext& m_kit;
    IntroState& m_state;
    Settings m_settings;
    QWidget* m_substrateLayer = nullptr;
    QPointer<QWidget> m_substrateFrame;
    Clipper* m_clipper = nullptr;
    QWidget* m_tap = nullptr;
    QWidget* m_stepLayer = nullptr;
    QGraphicsOpacityEffect* m_fade = nullptr;
    QPointer<QWidget> m_main;
    QImage m_blurred;
    int m_blurredStep = -1;
    QSize m_blurredSize;
    int m_blurs = 0;
    bool m_wasWide = false;
    bool m_detached = false;
    // The step control that had the keyboard last, found again by its name in the next step.
    QString m_focusedControl;
};

} // namespace zanth::intro
