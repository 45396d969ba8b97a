#pragma once

#include "engine/plugin_registrar.h"

#include <QString>

#include <memory>

#if defined(WEBRTC_PLUGIN_LIBRARY)
#define WEBRTC_PLUGIN_EXPORT Q_DECL_EXPORT
#else
#define WEBRTC_PLUGIN_EXPORT Q_DECL_IMPORT
#endif

namespace plugins {
class WebRtcService;

// The service without an engine, for the tests and the benchmark; made on the UI thread.
WEBRTC_PLUGIN_EXPORT std::unique_ptr<WebRtcService> createWebRtcService();

// An ICE server's address as webrtcbin takes it: "turn://user:password@host:port" with the
// credentials escaped, "stun://host:port", or empty for an address it cannot use.
WEBRTC_PLUGIN_EXPORT QString webRtcIceServerAddress(const QString& url, const QString& username,
                                                    const QString& credential, bool* isTurn);
} // namespace plugins

extern "C" WEBRTC_PLUGIN_EXPORT void WebRtcPluginRegisterWithRegistrar(EnginePluginRegistrarRef registrar);
