#pragma once

// The services grid's tile colours and the full-window update notice's wash. Each pair is the
// light theme's value and the dark theme's; the tiles stay pastel in both, so their near-black
// titles read on either.

#include "app_colors.h"

#include <array>

namespace zanth {

struct ServicesPageStyle {
    // The tiles' own colours, by their place in the grid, top left first.
    std::array<ArgbPair, 19> pastel{
        ArgbPair{0xFFE2F6E2, 0xFFCDEBCE}, ArgbPair{0xFFFFF3D6, 0xFFF2E2BC}, ArgbPair{0xFFE5F1FF, 0xFFCCDFF5},
        ArgbPair{0xFFFDE3E3, 0xFFF0CDCD}, ArgbPair{0xFFEDE7FF, 0xFFD9D0F5}, ArgbPair{0xFFE0F7F6, 0xFFC7E8E6},
        ArgbPair{0xFFFFEBDD, 0xFFF2D6C3}, ArgbPair{0xFFF4FCD7, 0xFFE3EFB9}, ArgbPair{0xFFE5F1FF, 0xFFCCDFF5},
        ArgbPair{0xFFE2F6E2, 0xFFCDEBCE}, ArgbPair{0xFFFDE3E3, 0xFFF0CDCD}, ArgbPair{0xFFFFF3D6, 0xFFF2E2BC},
        ArgbPair{0xFFEDE7FF, 0xFFD9D0F5}, ArgbPair{0xFFE0F7F6, 0xFFC7E8E6}, ArgbPair{0xFFFFEBDD, 0xFFF2D6C3},
        ArgbPair{0xFFE5F1FF, 0xFFCCDFF5}, ArgbPair{0xFFF4FCD7, 0xFFE3EFB9}, ArgbPair{0xFFE2F6E2, 0xFFCDEBCE},
        ArgbPair{0xFFFDE3E3, 0xFFF0CDCD}};
    // The tile whose title is white; every other tile's is near-black.
    Argb darkTile = 0xFF2E3234;
    Argb darkTileTitle = 0xFFFFFFFF;
    Argb tileTitle = 0xFF1C1C1C;
    // The Vesk section's two-colour diagonals (top left, bottom right), one per tile.
    std::array<ArgbPair, 7> veskGradient{ArgbPair{0xFFE2F6E2, 0xFFB9E6BA}, ArgbPair{0xFFFFF3D6, 0xFFFFDC8F},
                                         ArgbPair{0xFFE5F1FF, 0xFFB7D3FF}, ArgbPair{0xFFFDE3E3, 0xFFF6B9B9},
                                         ArgbPair{0xFFEDE7FF, 0xFFCBBDF7}, ArgbPair{0xFFE0F7F6, 0xFFA9E3DF},
                                         ArgbPair{0xFFFFEBDD, 0xFFFFC9A3}};
};
inline constexpr ServicesPageStyle kServicesPageStyle{};

// The forced-update page: a wash from the top colour to the bottom one.
struct UpdateAppPageStyle {
    ArgbPair washTop{0xFFEAF8FD, 0xFF16242A};
    ArgbPair washBottom{0xFFF7FDFF, 0xFF101719};
};
inline constexpr UpdateAppPageStyle kUpdateAppPageStyle{};

} // namespace zanth
