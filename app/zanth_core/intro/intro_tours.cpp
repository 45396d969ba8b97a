/*
 * Picks the tour that belongs to a module.
 */
#include "intro_tours.h"

#include "zanth_core/intro/calendar_intro.h"
#include "zanth_core/intro/messenger_intro.h"
#include "zanth_core/intro/score_motivation_intro.h"

namespace zanth::intro {

IntroVersions programIntroVersions(IntroModule module) {
    switch (module) {
    case IntroModule::calendar:
        return calendarIntroVersions();
    case IntroModule::scoreMotivation:
        return scoreMotivationIntroVersions();
    case IntroModule::messenger:
        return messengerIntroVersions();
    }
    // Reached only by a value that matches no case; the result is a tour without versions.
    return {};
}

} // namespace zanth::intro
