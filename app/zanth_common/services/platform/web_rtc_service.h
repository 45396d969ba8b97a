#pragma once

#include "plugins/webrtc/webrtc_service.h"

namespace engine {
class Engine;
}

namespace zanth {

// The host's WebRTC plug-in; null when the host has none.
plugins::WebRtcService* platformWebRtcService(engine::Engine* engine);

} // namespace zanth
