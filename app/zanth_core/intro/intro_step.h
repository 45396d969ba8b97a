#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace zanth::intro {

class IntroState;

// A rounded rectangle in window coordinates, one radius for all corners.
struct IntroRRect {
    QRectF rect;
    double radius = 0;

    bool operator==(const IntroRRect&) const = default;
    bool isZero() const { return rect.isNull() && radius == 0; }
    // The rectangle and the radius each t of the way from a to b.
    static IntroRRect lerp(const IntroRRect& a, const IntroRRect& b, double t);
};

// The edge of the bubble that carries its pointer.
enum class PositionTriangle { top, bottom };

// The pointer's three points in the coordinates of the bubble's pointer strip.
struct PointsTriangle {
    QPointF baseLeft;
    QPointF tip;
    QPointF baseRight;
    bool operator==(const PointsTriangle&) const = default;
};

// One step of a tour: the element it points at (the object name it carries on the step's
// background screen), that screen, the hole around the element and the bubble with its controls.
// The builders make a fresh view at every call; the overlay owns what they return.
struct IntroStep {
    QString targetKey;
    std::function<QWidget*(IntroState&)> substrateBuilder;
    std::function<IntroRRect(IntroState&)> focusBuilder;
    std::function<QWidget*(IntroState&)> mainLayerBuilder;

    // No shown widget inside the substrate carries the key: the step is passed over.
    bool skipStep(const QWidget* substrate) const;
};

using IntroStepPtr = std::shared_ptr<const IntroStep>;
// A tour: its versions in order, each a list of steps.
using IntroVersions = QList<QList<IntroStepPtr>>;

// The number of steps of the versions at the given positions (counted from 0); a position
// outside the list counts none.
int getTotalStepsLength(const IntroVersions& versions, const QList<int>& positions);

// The shown widget inside root named key, or null.
QWidget* keyedWidget(const QWidget* root, const QString& key);
// That widget's rectangle mapped to its window; the zero rectangle when it has no size or is
// not there.
QRectF keyedBox(const QWidget* root, const QString& key);

} // namespace zanth::intro
