#pragma once

#include "zanth_common/models/game/game_objects.h"

#include <QColor>
#include <QRectF>

class QPainter;

namespace zanth {

// Our own vector drawings of the runner's sprites, fitted into the rectangle the object gives,
// in one ink colour (the page's text colour), so they follow the day and night colours.
void paintGameSprite(QPainter& painter, const GameSprite& sprite, const QRectF& rect, const QColor& ink);
// The round restart arrow shown after a run.
void paintGameRestart(QPainter& painter, const QRectF& rect, const QColor& ink);
// An outlined circle with a square: the stop button.
void paintGameStop(QPainter& painter, const QRectF& rect, const QColor& ink);

} // namespace zanth
