#pragma once

#include "zanth_common/models/settings_groups/users_settings_groups.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// What the message views share when they draw: the messenger's fonts at a scale, the time
// line's font and colours.
namespace zanth::messenger {

// The messenger content style at the scale: 14, 16 or 18 px.
QFont messageFont(MessengerScale scale, int weight = 400);
// Its line: 20, 20 or 22 px.
double contentLineHeight(MessengerScale scale);
// The secondary style: 10, 12 or 14 px.
QFont secondaryFont(MessengerScale scale, int weight = 400);
QColor secondaryColour(bool dark);
// The time and status line.
QFont metaFont();
QColor metaColour(bool dark);
// A failed send's mark in a time line: held as one character, drawn as the error-outline icon
// (14 px, in the line's colour).
QString failedSendMark();
// The width of a time line in the meta font, the mark counted as its icon.
double metaAdvance(const QString& time);
// Draws a time line in the painter's font and pen, as drawText would, the mark as its icon.
void drawMeta(QPainter& p, const QRectF& rect, int flags, const QString& time);

// The message views' own colours, in one place until they have slots in the theme.
QColor accentGreen();
// Green text: names, links, a card's green title; the accent itself reads under 4.5:1 on the dark page.
QColor accentText(bool dark);
QColor cardDividerColour(); // the dotted line of content cards
QColor accentTint();       // the accent at 20 %: the empty cover's square
QColor callRed();          // a missed or rejected call
QColor failureGrey(bool dark); // the text of a message that cannot be shown
QColor mutedGrey(bool dark);  // deleted lines and card labels
QColor placeholderGrey();  // avatars without a picture
QColor overflowFill();     // the "+N" circle of an avatar group
QColor overflowText();
QColor bubbleColour(bool mine, bool dark, const QColor& background);
// A text's colour on a bubble: on the own bubble of the dark theme, whose blue the greys, the green
// and the mentions' blue read on at under 4.5:1, lightened until it reads there at 4.5:1.
QColor onBubble(const QColor& text, bool mine, bool dark);

} // namespace zanth::messenger
