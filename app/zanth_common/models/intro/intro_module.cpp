#include "intro_module.h"

namespace zanth {

QString introModuleKey(IntroModule module) {
    switch (module) {
    case IntroModule::messenger:
        return QStringLiteral("MESSENGER_INTRO");
    case IntroModule::calendar:
        return QStringLiteral("CALENDAR_INTRO");
    case IntroModule::scoreMotivation:
        return QStringLiteral("SCORES_INTRO");
    }
    return {};
}

int introModuleVersion(IntroModule module) {
    switch (module) {
    case IntroModule::messenger:
        return 5;
    case IntroModule::calendar:
    case IntroModule::scoreMotivation:
        return 1;
    }
    return 0;
}

} // namespace zanth
