#include "intro_tours.h"

namespace zanth::intro {

IntroVersions programIntroVersions(IntroModule) {
    // The tours join here as they are written; until then a module has no steps to show.
    return {};
}

} // namespace zanth::intro
