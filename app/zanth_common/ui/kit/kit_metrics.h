#pragma once

#include <cmath>

namespace zanth {

// A design size in logical pixels, rounded to the pixel grid widgets live on.
inline int kitPx(double logical) {
    return static_cast<int>(std::lround(logical));
}

} // namespace zanth
