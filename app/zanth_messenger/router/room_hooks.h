#pragma once

#include "zanth_common/router/redirects.h"

#include <functional>

namespace zanth::messenger {

class MessengerState;

// What going to a room asks of a room that is already open: its store scrolls to the event.
nav::RoomHooks roomStoreHooks(std::function<MessengerState*()> root);

} // namespace zanth::messenger
