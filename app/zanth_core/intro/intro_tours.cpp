#include "intro_tours.h"

#include "zanth_core/intro/calendar_intro.h"

namespace zanth::intro {

IntroVersions programIntroVersions(IntroModule module) {
    switch (module) {
    case IntroModule::calendar:
        return calendarIntroVersions();
    case IntroModule::messenger:
    case IntroModule::scoreMotivation:
        // Their tours are still to be written: nothing to show.
        break;
    }
    return {};
}

} // namespace zanth::intro
