#pragma once

#include <QPainterPath>
#include <QRectF>

namespace zanth::score {

// A four-pointed sparkle filling the box, its tips at the middle of each side.
QPainterPath starPath(const QRectF& box);
// The home card's three stars on a canvas of that size.
QList<QPainterPath> starDecoration(double width, double height);
// The letter Б of the points sign, white on a square of that side.
QPainterPath pointLetterPath(double side);
// The band of the transaction sheet: the rectangle with a rounded notch cut into its bottom edge.
QPainterPath stackingCardClip(double width, double height);

} // namespace zanth::score
