// The calendar's legend colours: data of the service's event kinds, the same in both themes.
#include "dazez_calendar_event.h"

namespace zanth {

// Participation not confirmed leaves the switch by break and takes the orange on the last line,
// which also serves a value outside the four cases, so the result is a valid colour for any
// argument.
QColor legendColor(DazezCalendarEventLegend legend) {
    switch (legend) {
    case DazezCalendarEventLegend::participant:
        return QColor::fromRgba(0xFF42AB44);
    case DazezCalendarEventLegend::participantTentative:
        return QColor::fromRgba(0xFF68D2FF);
    case DazezCalendarEventLegend::pastMeet:
        return QColor::fromRgba(0xFFB0B1B2);
    case DazezCalendarEventLegend::participationNotConfirmed:
        break;
    }
    return QColor::fromRgba(0xFFFF881B);
}

QColor legendBackgroundColorDarkTheme(DazezCalendarEventLegend legend) {
    QColor colour;
    switch (legend) {
    case DazezCalendarEventLegend::participant:
        colour = QColor::fromRgba(0xFF248341);
        // The alpha is set after fromRgba, which replaces the whole colour with its own alpha of
        // 0xFF; set before, the 0.6 would be lost.
        colour.setAlphaF(0.6f);
        break;
    case DazezCalendarEventLegend::participantTentative:
        colour = QColor::fromRgba(0xFF6DABF3);
        colour.setAlphaF(0.6f);
        break;
    case DazezCalendarEventLegend::pastMeet:
        colour = QColor::fromRgba(0xFF444444);
        break;
    case DazezCalendarEventLegend::participationNotConfirmed:
        colour = QColor::fromRgba(0xFFFF881B);
        colour.setAlphaF(0.5f);
        break;
    }
    return colour;
}

} // namespace zanth
