#pragma once

#include "zanth_core/intro/intro_step.h"

namespace zanth::intro {

// The messenger tour over the pictures of the messenger, in five versions: none, the main page
// (7 steps), members by region, department or position (5), attachments, forwarding and links
// (9), favourites in chats (3). Built once, at the first use.
const IntroVersions& messengerIntroVersions();

} // namespace zanth::intro
