#pragma once

// The claim forms of their own: the pass-blocking reasons' squares, the feedback statuses' tags
// (their own texts and colours, not the claims list's) and the cards of the feedback list.

#include "app_colors.h"
#include "text_tones.h"

namespace zanth {

struct ClaimFormsStyle {
    Argb passLostSquare = 0xFFCDB5F9;
    Argb passOtherSquare = 0xFF7DC15D;
    Argb squareGlyph = 0xFFFFFFFF;
    Argb veil = 0x4D000000;

    struct Tag {
        ArgbPair background;
        ArgbPair foreground;
    };
    Tag feedbackCheck{{0xFFEBEDF0, 0xFF3A3D42}, {greyTagTextOnLight, 0xFFB0B1B2}};
    Tag feedbackFailed{{0xFFFDF1E5, 0xFF4A3421}, {orangeTextOnLight, 0xFFFF9C45}};
    Tag feedbackNew{{0xFFE5F1FF, 0xFF1F2F45}, {blueTagTextOnLight, 0xFF7AA7EC}};
    Tag feedbackInWork{{0xFFE2F6E2, 0xFF1F3A20}, {greenTagTextOnLight, 0xFF6BCB6D}};
    Tag feedbackCompleted{{0xFFE8E5FF, 0xFF2E2A4A}, {violetTagTextOnLight, 0xFFAE97F0}};
    Tag feedbackDraft{{0xFFEBEDF0, 0xFF3A3D42}, {0xFF000000, 0xFFFFFFFF}};
    Tag feedbackClosed{{0xFFFFECEC, 0xFF4A2424}, {redTagTextOnLight, 0xFFFF7A7A}};

    ArgbPair cardBorder{0xFFC9CACC, 0xFF4A4D52};
    ArgbPair cardTitle{0xFF7D7E7F, 0xFFB0B1B2};
    // The brand green as a caption: 4.11:1 on the dark page, so the dark theme lifts it.
    ArgbPair deleteText{0xFF42AB44, 0xFF5CC45E};
    ArgbPair instructions{0xFF5C5D5E, 0xFFB0B1B2};
    ArgbPair sectionCaption{0xFF7D7E7F, 0xFFB0B1B2};
};

inline constexpr ClaimFormsStyle kClaimFormsStyle{};

} // namespace zanth
