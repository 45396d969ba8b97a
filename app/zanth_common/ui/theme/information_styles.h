#pragma once

// The company information pages: the pastel cards of the information page and the first steps'
// circles and path; the popular materials' cards and the education page's tiles. The cards keep their pastels in the dark theme, with the dark title on them.

#include "app_colors.h"

namespace zanth {

struct InformationStyle {
    Argb history = 0xFFCDB5F9;
    Argb mission = 0xFF7DC15D;
    Argb insurance = 0xFFF2BA9B;
    Argb offers = 0xFFF4FCD7;
    Argb aid = 0xFFCDB5F9;
    Argb discounts = 0xFFFDE3E3;
    // The main-page instructions' cards by their place.
    Argb instruction[3] = {0xFF7DC15D, 0xFFCDB5F9, 0xFFDADDFD};
    Argb cardTitle = 0xFF1C1C1C;
    // The documents' rows cycle through these washes.
    Argb documentRow[4] = {0xFFE2F6E2, 0xFFEDE5FD, 0xFFFDF1E5, 0xFFE5F0FD};
    ArgbPair documentRowDark{0xFFE2F6E2, 0xFF26292E};

    // The first steps.
    Argb passed = 0xFF42AB44;
    Argb edge = 0xFFC9CACC;
    Argb path = 0xFFC9CACC;
    ArgbPair inner{0xFFEBEDF0, 0x26C9CACC};
    ArgbPair muted{0xFF7D7E7F, 0xFFBDBDBD};
    ArgbPair strong{0xFF1C1C1C, 0xFFFFFFFF};
    Argb badgeShadow = 0x19313131;
    // The welcome tip's green wash.
    ArgbPair welcome{0xFFE2F6E2, 0xFF1F3A20};

    // The popular materials' cards, in reading order: a light two-colour wash each, the wide one
    // plain.
    Argb materialFrom[5] = {0xFFE2F6E2, 0xFFEDE5FD, 0xFFFDF1E5, 0xFFE5F0FD, 0xFFEEF0F2};
    Argb materialTo[5] = {0xFFF4FCD7, 0xFFE5F0FD, 0xFFFDE3E3, 0xFFE2F6E2, 0xFFEEF0F2};

    // The education page: the trainings' icon squares and the university app's pill.
    Argb externalTrainingTile = 0xFFE2F6E2;
    Argb internalTrainingTile = 0xFFEDE5FD;
    Argb downloadPill = 0xFF42AB44;
    Argb downloadPillText = 0xFFFFFFFF;
};

inline constexpr InformationStyle kInformationStyle{};

} // namespace zanth
