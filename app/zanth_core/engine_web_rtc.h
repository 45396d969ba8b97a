#pragma once

#include "zanth_messenger/voip/web_rtc.h"

#include <QStringList>

#include <memory>
#include <optional>

namespace plugins {
class WebRtcService;
struct WebRtcAudioLevel;
} // namespace plugins

namespace zanth {

// Calls over the host's WebRTC plug-in. Speakerphone is state only (the desktop has one
// output); there is one camera, so switching it does nothing, and no screen sharing.
class EngineWebRtc final : public messenger::voip::WebRtcPlatform {
public:
    struct Options {
        // The only addresses ICE gathers on; empty: the machine's own.
        QStringList iceLocalAddresses;
        // The outgoing picture is a test pattern instead of the camera.
        bool videoTestSource = false;
    };

    EngineWebRtc(plugins::WebRtcService& service, Options options);
    ~EngineWebRtc() override;

    QCoro::Task<messenger::voip::PeerConnectionPtr> createPeerConnection(boost::json::object configuration) override;
    messenger::voip::MediaDevices& mediaDevices() override;
    std::unique_ptr<messenger::voip::VideoRenderer> createRenderer() override;
    static bool isScreensharingAvailable() { return false; }

    plugins::WebRtcService& service() { return m_service; }

    // What a remote stream's connection hears lately, for the test control channel.
    static std::optional<plugins::WebRtcAudioLevel> receivedAudio(const messenger::voip::PeerConnection& connection);

private:
    class Devices;

    plugins::WebRtcService& m_service;
    Options m_options;
    std::unique_ptr<Devices> m_devices;
};

} // namespace zanth
