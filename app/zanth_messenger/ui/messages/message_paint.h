#pragma once

#include "zanth_common/models/settings_groups/users_settings_groups.h"

#include <QColor>
#include <QFont>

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

} // namespace zanth::messenger
