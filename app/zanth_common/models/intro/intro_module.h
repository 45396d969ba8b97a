#pragma once

#include <QString>

namespace zanth {

// The guided tours. Each is a list of versions of steps; its current version is the number of
// those versions, and the version a user completed is kept under its key on the server (group
// "INTRO") and in the local map of completed tours.
enum class IntroModule { messenger, calendar, scoreMotivation };

// "MESSENGER_INTRO", "CALENDAR_INTRO", "SCORES_INTRO".
QString introModuleKey(IntroModule module);
// The tour's current version: 5, 1 and 1.
int introModuleVersion(IntroModule module);

} // namespace zanth
