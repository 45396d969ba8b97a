#pragma once

// The claims area's tiles and status tags. The tiles stay pastel in both themes, so their
// near-black titles read on either; the tags pair a light wash with a strong text colour, and in
// the dark theme the wash darkens while the text keeps its hue.

#include "app_colors.h"
#include "text_tones.h"

namespace zanth {

struct ClaimsStyle {
    Argb claimsTile = 0xFF7DC15D;
    Argb certificatesTile = 0xFFCDB5F9;
    Argb passBlockingTile = 0xFFCEF2FD;
    Argb serviceDeskTile = 0xFF68D2FF;
    Argb tileTitle = 0xFF1C1C1C;

    // A tag's icon is a code point of the kit's icon font, drawn in the foreground colour; 0: none.
    struct Tag {
        ArgbPair background;
        ArgbPair foreground;
        char32_t icon = 0;
    };
    static constexpr char32_t kTagPending = 0xE8F9;
    static constexpr char32_t kTagRefused = 0xE895;
    static constexpr char32_t kTagDone = 0xE85B;
    Tag check{{0xFFFDF1E5, 0xFF4A3421}, {orangeTextOnLight, 0xFFFF9C45}, kTagPending};
    Tag containsViruses{{0xFFFFECEC, 0xFF4A2424}, {redTagTextOnLight, 0xFFFF7A7A}, kTagRefused};
    Tag registered{{0xFFE5F1FF, 0xFF1F2F45}, {blueTagTextOnLight, 0xFF7AA7EC}, kTagPending};
    Tag inWork{{0xFFFDF1E5, 0xFF4A3421}, {orangeTextOnLight, 0xFFFF9C45}, kTagPending};
    Tag completed{{0xFFE2F6E2, 0xFF1F3A20}, {greenTagTextOnLight, 0xFF6BCB6D}, kTagDone};
    Tag rejected{{0xFFFFECEC, 0xFF4A2424}, {redTagTextOnLight, 0xFFFF7A7A}, kTagRefused};
    Tag draft{{0xFFEBEDF0, 0xFF3A3D42}, {0xFF000000, 0xFFFFFFFF}};
    Tag closed{{0xFFEBEDF0, 0xFF3A3D42}, {greyTagTextOnLight, 0xFFB0B1B2}};

    ArgbPair cardBorder{0xFFE0E1E3, 0xFF3A3D42};
    ArgbPair numberLine{0xFF7D7E7F, 0xFFB0B1B2};
    ArgbPair menuBorder{0xFFC9CACC, 0xFF4A4D52};

    // The thread: an own comment's status colours, the others' dot, the dashes, texts and pencil.
    Argb commentOrange = 0xFFFF881B;
    Argb commentRed = 0xFFF23030;
    Argb commentGreen = 0xFF40A642;
    Argb commentGrey = 0xFF7D7E7F;
    Argb othersMarker = 0xFFB0B1B2;
    // The same grey as text (the creation line, a comment's date): 2:1 on the light page, so the
    // light theme takes a darker tone of it.
    ArgbPair othersCaption{paleGreyTextOnLight, 0xFFB0B1B2};
    ArgbPair stepDash{0xFFE2E4E5, 0xFF969696};
    ArgbPair commentText{0xFF7D7E7F, 0xFFBDBDBD};
    ArgbPair editPencil{0xFF1C1C1C, 0xFFFFFFFF};
    ArgbPair answerPage{0xFFFFFFFF, 0xFF161616};
    ArgbPair detailLink{0xFF42AB44, 0xFF5CC45E}; // the brand green reads 4.11:1 on the dark page
    // A form's orange notice (the material aid's terms) as its text and glyph: the orange reads
    // 2.02:1 on its wash in the light theme, which takes the darker tone of it.
    ArgbPair noticeOrange{orangeTextOnLight, 0xFFFF881B};
};

inline constexpr ClaimsStyle kClaimsStyle{};

} // namespace zanth
