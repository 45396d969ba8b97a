/*
 * Looks up the engine's WebRTC service, giving null without an engine.
 */
#include "web_rtc_service.h"

#include "engine/engine.h"

namespace zanth {

plugins::WebRtcService* platformWebRtcService(engine::Engine* engine) {
    return engine ? engine->service<plugins::WebRtcService>() : nullptr;
}

} // namespace zanth
