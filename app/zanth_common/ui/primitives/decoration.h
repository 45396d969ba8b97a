#pragma once

#include <QBrush>
#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <optional>

class QPainter;

namespace zanth {

struct CornerRadii {
    double topLeft = 0;
    double topRight = 0;
    double bottomRight = 0;
    double bottomLeft = 0;

    static CornerRadii all(double radius) { return {radius, radius, radius, radius}; }
    static CornerRadii top(double radius) { return {radius, radius, 0, 0}; }
    static CornerRadii left(double radius) { return {radius, 0, 0, radius}; }
    static CornerRadii right(double radius) { return {0, radius, radius, 0}; }
    bool isZero() const { return topLeft <= 0 && topRight <= 0 && bottomRight <= 0 && bottomLeft <= 0; }
    bool operator==(const CornerRadii&) const = default;
};

// A shadow as a design tool gives it: the blur radius is converted to a Gaussian sigma
// (0.57735 x radius + 0.5), the spread grows the shape on every side.
struct BoxShadow {
    QColor colour = QColor(0, 0, 0, 64);
    QPointF offset;
    double blurRadius = 0;
    double spreadRadius = 0;

    double sigma() const { return blurRadius > 0 ? blurRadius * 0.57735 + 0.5 : 0; }
    bool operator==(const BoxShadow&) const = default;
};

// A gradient across the box. Points are fractions of the box (0,0 top left, 1,1 bottom right);
// a radial gradient's radius is in pixels.
struct Gradient {
    enum class Kind { linear, radial };
    Kind kind = Kind::linear;
    QPointF start{0.5, 0};
    QPointF end{0.5, 1};
    QPointF centre{0.5, 0.5};
    double radiusPx = 0;
    QGradientStops stops;

    static Gradient vertical(const QColor& top, const QColor& bottom);
    static Gradient horizontal(const QColor& left, const QColor& right);
    bool operator==(const Gradient&) const = default;
};

struct Border {
    QColor colour;
    // 0 is a hairline: one device pixel whatever the scale.
    double width = 1;
    bool operator==(const Border&) const = default;
};

// What DecorationPainter paints behind a box: shadows, then the fill or gradient, then the border,
// all in the shape of the radii (or a circle).
struct Decoration {
    std::optional<QColor> fill;
    std::optional<Gradient> gradient;
    CornerRadii radii;
    bool circle = false;
    std::optional<Border> border;
    QList<BoxShadow> shadows;

    bool operator==(const Decoration&) const = default;
};

namespace decoration {

// The box's outline with per-corner radii (each clamped to half the shorter side).
QPainterPath shape(const QRectF& rect, const CornerRadii& radii, bool circle = false);
// Everything of the decoration in the rectangle.
void paint(QPainter& painter, const QRectF& rect, const Decoration& decoration);
// Only the shadows; each comes from a blurred picture cached by size, shape and shadow.
void paintShadows(QPainter& painter, const QRectF& rect, const CornerRadii& radii, bool circle,
                  const QList<BoxShadow>& shadows);
// Cached blurred shadow pictures right now (for tests and benchmarks).
int cachedShadowCount();
void clearShadowCache();

} // namespace decoration

} // namespace zanth
