#include "web_rtc.h"

#include <array>
#include <stdexcept>

namespace zanth::messenger::voip {

namespace {

class EmptyRenderer final : public VideoRenderer {
public:
    QCoro::Task<void> initialize() override { co_return; }
    void setSrcObject(MediaStreamPtr) override {}
    QCoro::Task<void> dispose() override { co_return; }
    int videoWidth() const override { return 0; }
    int videoHeight() const override { return 0; }
    int rotation() const override { return 0; }
};

} // namespace

QString toString(RtcIceGatheringState state) {
    static constexpr std::array names{"RTCIceGatheringStateNew", "RTCIceGatheringStateGathering",
                                      "RTCIceGatheringStateComplete"};
    return QStringLiteral("RTCIceGatheringState.") + QString::fromLatin1(names.at(std::size_t(state)));
}

QString toString(RtcIceConnectionState state) {
    static constexpr std::array names{"RTCIceConnectionStateNew",       "RTCIceConnectionStateChecking",
                                      "RTCIceConnectionStateConnected", "RTCIceConnectionStateCompleted",
                                      "RTCIceConnectionStateFailed",    "RTCIceConnectionStateDisconnected",
                                      "RTCIceConnectionStateClosed",    "RTCIceConnectionStateCount"};
    return QStringLiteral("RTCIceConnectionState.") + QString::fromLatin1(names.at(std::size_t(state)));
}

QString toString(RtcTransceiverDirection direction) {
    static constexpr std::array names{"null", "sendrecv", "sendonly", "recvonly", "inactive"};
    return QString::fromLatin1(names.at(std::size_t(direction)));
}

QCoro::Task<PeerConnectionPtr> UnavailableWebRtc::createPeerConnection(boost::json::object) {
    throw std::runtime_error("this build has no media engine");
    co_return {};
}

std::unique_ptr<VideoRenderer> UnavailableWebRtc::createRenderer() {
    return std::make_unique<EmptyRenderer>();
}

QCoro::Task<MediaStreamPtr> UnavailableWebRtc::getUserMedia(boost::json::object) {
    throw std::runtime_error("this build has no media engine");
    co_return {};
}

QCoro::Task<MediaStreamPtr> UnavailableWebRtc::getDisplayMedia(boost::json::object) {
    throw std::runtime_error("this build has no media engine");
    co_return {};
}

} // namespace zanth::messenger::voip
