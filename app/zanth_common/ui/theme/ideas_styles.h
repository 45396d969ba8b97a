#pragma once

// The ideas area's status tags, cards and story tiles. The tags pair a light wash with a strong
// text colour; in the dark theme the wash darkens while the text keeps its hue.

#include "app_colors.h"
#include "text_tones.h"

namespace zanth {

struct IdeasStyle {
    struct Tag {
        ArgbPair background;
        ArgbPair foreground;
    };
    Tag orange{{0xFFFDF1E5, 0xFF4A3421}, {orangeTextOnLight, 0xFFFF9C45}};
    Tag green{{0xFFE2F6E2, 0xFF1F3A20}, {greenTagTextOnLight, 0xFF6BCB6D}};
    Tag red{{0xFFFFECEC, 0xFF4A2424}, {redTagTextOnLight, 0xFFFF7A7A}};
    Tag grey{{0xFFF5F7F9, 0xFF3A3D42}, {greyTagTextOnLight, 0xFFB0B1B2}};
    // A voting's grey tag lies on the page's own grey, where the idea tag's wash vanishes and its
    // text falls short of a readable contrast: a darker wash from the card border, darker text.
    Tag voteGrey{{0xFFE0E1E3, 0xFF3A3D42}, {0xFF585757, 0xFFB0B1B2}};

    ArgbPair cardBorder{0xFFE0E1E3, 0xFF3A3D42};
    ArgbPair numberLine{0xFF7D7E7F, 0xFFB0B1B2};
    // The success story's tilted decoration and its vote counter.
    ArgbPair storyShape{0xFFE2F6E2, 0xFF1F3A20};
    ArgbPair votes{0xFF42AB44, 0xFF6BCB6D};
    ArgbPair storyCard{0xFFF5F7F9, 0xFF26292E};
    ArgbPair createCard{0xFFE2F6E2, 0xFF1F3A20};
    // The card's "Оценить": the green tag's wash under a green deep enough to read on it.
    ArgbPair estimateText{0xFF2E7D32, 0xFF6BCB6D};
    // A voting's end-date label: blue while it runs, grey once over; the line of a vote counted.
    ArgbPair voteDateRunning{0xFF6DABF3, 0xFF6DABF3};
    ArgbPair voteDateOver{0xFFBDBDBD, 0xFF585757};
    ArgbPair voteDateText{0xFFFFFFFF, 0xFFFFFFFF};
    ArgbPair voteCounted{0xFF42AB44, 0xFF42AB44};
    // A question's answer on its card: the grey reads 2.96:1 on the dark card.
    ArgbPair faqAnswer{0xFF969696, 0xFFF5F5F5};
    ArgbPair heartLiked{0xFFF23030, 0xFFFF5C5C};
    // The bottom bar: the selected item green, the others near-black or white.
    // The selected tab of the bottom bar: the brand green, lighter on the dark page to read there.
    ArgbPair barSelected{0xFF42AB44, 0xFF5CC45E};
    ArgbPair barUnselected{0xFF1C1C1C, 0xFFFFFFFF};
};

inline constexpr IdeasStyle kIdeasStyle{};

} // namespace zanth
