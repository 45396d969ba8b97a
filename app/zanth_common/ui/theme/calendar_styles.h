#pragma once

#include "app_colors.h"

namespace zanth {

// The calendar's page, strips, grid and list. Pairs are light / dark.
struct CalendarStyle {
    // The selected day's round ground.
    ArgbPair selectedDay{0xFFE2F6E2, 0xFF2C4A2D};
    // A day's number: another month's, a weekend's, today's and any other day's.
    ArgbPair otherMonthDay{0xFF969696, 0xFFF5F5F5};
    ArgbPair weekendDay{0xFFBDBDBD, 0xFF585757};
    ArgbPair today{0xFF000000, 0xFFFFFFFF};
    ArgbPair day{0xFF7D7E7F, 0xFFBDBDBD};
    // The weekday names: Saturday and Sunday, and the others.
    ArgbPair weekendName{0xFFBDBDBD, 0xFF585757};
    ArgbPair weekdayName{0xFF7D7E7F, 0xFFBDBDBD};
    // The markers under a day: an invitation, a meeting taken part in, anything else.
    Argb markerInvitation = 0xFFFF881B;
    Argb markerParticipant = 0xFF42AB44;
    Argb markerOther = 0xFFB0B1B2;
    // The last update: fresh and stale.
    Argb fresh = 0xFF42AB44;
    Argb stale = 0xFFF23030;
    // The week grid's column lines over the strip.
    ArgbPair columnLine{0xFFD8D8D8, 0x26C9CACC};
    // The list: today's date, another day's with events, a day's without; a title, a past one,
    // a time, a past time; the all-day blue; the line between dots.
    ArgbPair listToday{0xFF1C1C1C, 0xFFFFFFFF};
    ArgbPair listDay{0xFF7D7E7F, 0xFFBDBDBD};
    ArgbPair listEmptyDay{0xFFB0B1B2, 0xFFBDBDBD};
    ArgbPair title{0xFF1C1C1C, 0xFFFFFFFF};
    ArgbPair pastTitle{0xFF7D7E7F, 0xFFBDBDBD};
    ArgbPair time{0xFF7D7E7F, 0xFFBDBDBD};
    ArgbPair pastTime{0xFFB0B1B2, 0xFFBDBDBD};
    Argb allDay = 0xFF4781D9;
    ArgbPair stepLine{0xFFD8D8D8, 0x26C9CACC};
    // The "changed" badge of a modified event, and once it is past.
    Argb modifiedBadge = 0xFFFF881B;
    Argb modifiedBadgePast = 0xFF7D7E7F;
    // The event card's shadow.
    ArgbPair cardShadow{0x14000000, 0x4C000000};
    // The view sheet: its tiles in the order of its rows, and the check of the current one.
    Argb timetableTile = 0xFFFFD0D0;
    Argb dayTile = 0xFFCDB5F9;
    Argb weekTile = 0xFFF2BA9B;
    Argb yearTile = 0xFF7DC15D;
    Argb check = 0xFF42AB44;
    // A form field's label.
    ArgbPair fieldLabel{0xFF7D7E7F, 0xFFBDBDBD};
};
inline constexpr CalendarStyle kCalendarStyle{};

} // namespace zanth
