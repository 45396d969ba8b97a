#pragma once

#include "app_colors.h"
#include "text_tones.h"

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
    ArgbPair listEmptyDay{paleGreyTextOnLight, 0xFFBDBDBD};
    ArgbPair title{0xFF1C1C1C, 0xFFFFFFFF};
    ArgbPair pastTitle{0xFF7D7E7F, 0xFFBDBDBD};
    ArgbPair time{0xFF7D7E7F, 0xFFBDBDBD};
    ArgbPair pastTime{paleGreyTextOnLight, 0xFFBDBDBD};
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
    // The timetables: their grid lines, the current time, a tile's title and a past one, the
    // ground of a conflict still ahead, the hours' column and the time's badge behind it.
    ArgbPair gridLine{0xFFD8D8D8, 0x26C9CACC};
    Argb now = 0xFF42AB44;
    Argb conflict = 0xFFF23030;
    ArgbPair conflictFill{0xFFFFECEC, 0x26F23030};
    ArgbPair hoursGround{0xFFF5F7F9, 0xFF161616};
    ArgbPair hourText{0xFF1C1C1C, 0xFFFFFFFF};
    // A tile's ground in the light theme by its legend: taking part, tentative, past, not answered
    // (the dark theme takes the legend's own dark ground).
    Argb participantFill = 0xFFE2F6E2;
    Argb tentativeFill = 0xFFE5F1FF;
    Argb pastFill = 0xFFE2E4E5;
    Argb notConfirmedFill = 0xFFFDF1E5;
    // The new meeting's tile while it is dragged.
    ArgbPair newMeeting{0xFF0047FF, 0xFF6DABF3};
    // Its texts (and those of the tour's picture of it): white reads 2.4:1 on the half-clear blue
    // over the light page, so the light theme writes a deep tone of the blue; the dark theme's
    // tile is deep enough for white.
    ArgbPair newMeetingText{0xFF002080, 0xFFFFFFFF};
    // The all-day band: its ground and label; a coming event's text and fill, a past one's.
    ArgbPair allDayBand{0xFFE2E4E5, 0x26C9CACC};
    ArgbPair allDayLabel{0xFF7D7E7F, 0xFFBDBDBD};
    ArgbPair allDayText{0xFF4781D9, 0xFFDAE7FF};
    ArgbPair allDayFill{0xFFE5F1FF, 0xFF2B5279};
    ArgbPair allDayPastText{0xFF585757, 0xFFF5F5F5};
    ArgbPair allDayPastFill{0xFFF0F2F4, 0xFF585757};
    // The week's five-or-seven switch.
    Argb weekSwitch = 0xFF42AB44;
};
inline constexpr CalendarStyle kCalendarStyle{};

// The calendar tour's still picture: today's ring, the sample meeting's dot, the new meeting's
// tile (the timetable's blue at 40 %) and the tile's soft shadow.
struct CalendarMockStyle {
    Argb todayRing = 0xFF42AB44;
    Argb sampleDot = 0xFFFF881B;
    Argb newMeetingTile = 0x660047FF;
    ArgbPair tileShadow{0x29000000, 0x66000000};
};
inline constexpr CalendarMockStyle kCalendarMockStyle{};

// The event's info dialog, its quick actions and the notices of an answer.
struct CalendarAnswerStyle {
    // The actions' panel and the lines between its rows (the dark panel at opacity 0.6).
    ArgbPair actionsPanel{0xB2FFFFFF, 0x99585757};
    ArgbPair actionsDivider{0xFFD8D8D8, 0x26C9CACC};
    // The actions' tiles: accept, decline, delegate, tentative.
    Argb acceptTile = 0xFFDADDFD;
    Argb declineTile = 0xFFFFD0D0;
    Argb delegateTile = 0xFFCEFDD9;
    Argb tentativeTile = 0xFFCEF2FD;
    // The notices of a taken and of a declined invitation, and the box of their icon.
    Argb taken = 0xFF78B979;
    Argb declined = 0xFFF16C6C;
    Argb noticeIconBox = 0xFFF5F7F9;
    // The participants' count and the "+N" beside the avatars.
    ArgbPair participants{0xFF42AB44, 0xFF5CC45E}; // the brand green reads 4.11:1 on the dark page
    ArgbPair moreUsers{0xFF969696, 0xFFF5F5F5};
    // The banner of unanswered invitations: its accent and its light ground (the dark one is
    // the accent at 12 %); the captions of their cards.
    Argb bannerAccent = 0xFFFF881B;
    // The accent as the banner's action text: 2.15:1 on the light wash, 4.22:1 on the dark one,
    // so each theme takes a tone of the orange that reads there.
    ArgbPair bannerAction{orangeTextOnLight, 0xFFFFA552};
    Argb bannerGround = 0xFFFDF1E5;
    Argb caption = 0xFF7D7E7F;
};
inline constexpr CalendarAnswerStyle kCalendarAnswerStyle{};

// The decline and delegate dialogs and the calendar owner's sheet.
struct CalendarChoiceStyle {
    // The dialogs' descriptions and the delegate's empty choice.
    ArgbPair description{0xFF7D7E7F, 0xFFBDBDBD};
    // The outline of "Отмена" in the decline's and in the delegate's dialog.
    ArgbPair declineCancelBorder{0xFF969696, 0xFFF5F5F5};
    ArgbPair delegateCancelBorder{0xFFC9CACC, 0xFFBDBDBD};
    // The delegate's choice field.
    Argb fieldBorder = 0xFFD8D8D8;
    Argb chevron = 0xFF7D7E7F;
    // The shown calendar's check in the owner's sheet.
    Argb checked = 0xFF42AB44;
    // The soft shadow under the delegate's colleague search.
    Argb selectorShadow = 0x28000000;
};
inline constexpr CalendarChoiceStyle kCalendarChoiceStyle{};

} // namespace zanth
