#pragma once

#include "zanth_common/models/calendar/day.h"

#include <QRgb>
#include <QString>

namespace zanth::calendar {

// What the production calendar calls a kind of day, and the colour its number takes.
QString dayKindName(DayType type);
// An ordinary working day is the text's own black or white.
QRgb dayKindColour(DayType type, bool isLightTheme);
// A holiday, a weekend or a vacation; a shortened day works.
inline bool isNonWorking(DayType type) {
    return type != DayType::SHORT && type != DayType::WORKDAY;
}

} // namespace zanth::calendar
