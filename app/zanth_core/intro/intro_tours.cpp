#include "intro_tours.h"

#include "zanth_core/intro/calendar_intro.h"
#include "zanth_core/intro/score_motivation_intro.h"

namespace zanth::intro {

IntroVersions programIntroVersions(IntroModule module) {
    switch (module) {
    case IntroModule::calendar:
        return calendarIntroVersions();
    case IntroModule::scoreMotivation:
        return scoreMotivationIntroVersions();
    case IntroModule::messenger:
        // Its tour is still to be written: nothing to show.
        break;
    }
    return {};
}

} // namespace zanth::intro
