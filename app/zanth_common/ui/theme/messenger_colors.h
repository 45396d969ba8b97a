#pragma once

#include "zanth_theme.h"

namespace zanth {

// The messenger's own colours: the home column's rows, swipe panes and avatars.
struct MessengerColors {
    // The tile of the room open in the chat pane; the dark one keeps the tile's texts (white title,
    // near-white marks) readable.
    Argb openRoomTileLight = 0xFFE2F5E2;
    Argb openRoomTileDark = 0xFF2E4A2F;
    // The marks' grey reads on white but not on the light green: the open tile's are darker.
    Argb openRoomTileMarksLight = 0xFF616161;
    Argb invitePane = 0xFF0047FF;     // the start-side swipe pane
    Argb leavePane = 0xFFF23030;      // the end-side swipe pane
    Argb placeholderBackground = 0xFFF5F7F9;
    Argb placeholderTextLight = 0xFF1C1C1C;
    Argb marksLight = 0xFF969696;     // pinned and muted icons, dates, the last message
    Argb marksDark = 0xFFF5F5F5;
    Argb savedRoomStart = 0xFF9BE141; // the saved-messages room's avatar gradient
    Argb savedRoomEnd = 0xFF8CCC3B;
    Argb highlightFill = 0xFFE2F6E2;  // a search term inside a found message
    Argb onlineDot = 0xFF42AB44;
    // The "Корвейн" badge's veil (white at 200 of 255) over a black picture: its name is
    // darkened until it reads at 4.5:1 on this.
    Argb corvaneVeilOverBlack = 0xFFC8C8C8;
    Argb counterDark = 0xFF161616;    // the "+N" circle's text on a light theme
    Argb tickError = 0xFFF23030;
    // The muted counter's fill is the marks' colour, near white on a dark theme: its count then
    // needs dark text to stay readable.
    Argb mutedCounterTextLight = 0xFFFFFFFF;
    Argb mutedCounterTextDark = 0xFF161616;
    // The chat timeline's stand-in bubbles and the jump target's highlight.
    Argb ownBubbleLight = 0xFFE2F6E2;
    Argb ownBubbleDark = 0xFF2E4A2F;
    Argb otherBubbleLight = 0xFFF3F4F7;
    Argb otherBubbleDark = 0xFF2C2C2E;
    Argb jumpHighlight = 0x3342AB44;
    Argb recordingAlert = 0xFFF23030;
    // The floating date's pill: grey dark enough for its white date to read over any message.
    Argb dateLabelLight = 0xFF6E6F70;
    Argb dateLabelDark = 0xFF000000;

    Argb marks(const ZanthTheme& theme) const { return theme.pick(marksLight, marksDark); }
    Argb openRoomTile(const ZanthTheme& theme) const { return theme.pick(openRoomTileLight, openRoomTileDark); }
    Argb openRoomTileMarks(const ZanthTheme& theme) const { return theme.pick(openRoomTileMarksLight, marksDark); }
    Argb mutedCounterText(const ZanthTheme& theme) const {
        return theme.pick(mutedCounterTextLight, mutedCounterTextDark);
    }
};

inline const MessengerColors& messengerColors() {
    static const MessengerColors colors;
    return colors;
}

} // namespace zanth
