#pragma once

// The surveys and tests: the list's status tags and tile captions, the answer cards, the matrix
// scale and the results' marks. The tags pair a light wash with a strong text colour; in the dark
// theme the wash darkens while the text keeps its hue.

#include "app_colors.h"
#include "text_tones.h"

namespace zanth {

struct QuizStyle {
    struct Tag {
        ArgbPair background;
        ArgbPair foreground;
    };
    Tag active{{0xFFE2F6E2, 0xFF1F3A20}, {greenTagTextOnLight, 0xFF6BCB6D}};
    Tag outdated{{0xFFFFECEC, 0xFF4A2424}, {redTagTextOnLight, 0xFFFF7A7A}};
    Tag completed{{0xFFF5F7F9, 0xFF3A3D42}, {greyTagTextOnLight, 0xFFB0B1B2}};
    // A trial run's tag on the orange in both themes, its text near black in both: white on the
    // orange reads 2.39:1.
    Argb trialBackground = 0xFFFF881B;
    ArgbPair trialText{0xFF1C1C1C, 0xFF1C1C1C};
    ArgbPair description{paleGreyTextOnLight, 0xFFBDBDBD};
    ArgbPair tileFill{0xFFFFFFFF, 0xFF26292E};

    // Answer cards: a single answer's card, selected and not.
    ArgbPair singleSelected{0xFFE2F6E2, 0xFF42AB44};
    ArgbPair singleUnselected{0xFFF0F2F4, 0x26C9CACC};
    // The matrix: five segments run red to green, any other count takes one green.
    Argb matrixScale[5] = {0xFFF23030, 0xFFFF881B, 0xFFFFCB05, 0xFF7DC15D, 0xFF42AB44};
    Argb matrixDefault = 0xFF79D019;
    ArgbPair matrixUnselected{0xFFFFFFFF, 0xFF444444};
    ArgbPair matrixUnselectedText{0xFF7D7E7F, 0xFFFFFFFF};
    Argb matrixBorder = 0xFF7D7E7F;

    // The dialogs' round picture holder.
    Argb dialogCircle = 0xFFDADDFD;
    // The orange reads 2.15:1 on its light wash and 4.18:1 on its dark one: a tone of it each.
    ArgbPair deadline{orangeTextOnLight, 0xFFFFA552};

    // The results: outline and fill of an answer by its mark.
    Argb markGreen = 0xFF41AB43;
    Argb markGreenFill = 0xFFE2F5E2;
    Argb markRed = 0xFFF23030;
    Argb markRedFill = 0xFFFFDEDE;
    ArgbPair markNeutral{0xFFEBEDF0, 0x26C9CACC};
    Argb progressTrack = 0xFFEBEDF0;
    Argb progressFill = 0xFF7DC15D;
    ArgbPair correctCount{0xFF42AB44, 0xFF5CC45E}; // the brand green reads 4.11:1 on the dark page
    Argb answerText = 0xFF1C1C1C;
};

inline constexpr QuizStyle kQuizStyle{};

} // namespace zanth
