#pragma once

#include "zanth_messenger/models/voip/call_event.h"

#include <boost/json/object.hpp>

#include <QCoroTask>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The WebRTC platform as the call session uses it. The media issue puts it on GStreamer; until
// then the program has none (UnavailableWebRtc) and the tests script a fake.
namespace zanth::messenger::voip {

enum class RtcSignalingState { stable, haveLocalOffer, haveRemoteOffer, haveLocalPranswer, haveRemotePranswer, closed };
enum class RtcIceGatheringState { newState, gathering, complete };
enum class RtcIceConnectionState { newState, checking, connected, completed, failed, disconnected, closed, count };
// A transceiver's negotiated direction; none before its first negotiation.
enum class RtcTransceiverDirection { none, sendrecv, sendonly, recvonly, inactive };

QString toString(RtcIceGatheringState state);
QString toString(RtcIceConnectionState state);
QString toString(RtcTransceiverDirection direction);

class MediaStreamTrack {
public:
    virtual ~MediaStreamTrack() = default;
    virtual QString id() const = 0;
    // "audio" or "video".
    virtual QString kind() const = 0;
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual void enableSpeakerphone(bool on) = 0;
    virtual QCoro::Task<void> stop() = 0;
};
using MediaStreamTrackPtr = std::shared_ptr<MediaStreamTrack>;

class MediaStream {
public:
    virtual ~MediaStream() = default;
    virtual QString id() const = 0;
    virtual std::vector<MediaStreamTrackPtr> audioTracks() const = 0;
    virtual std::vector<MediaStreamTrackPtr> videoTracks() const = 0;
    // Releases the microphone, camera or screen behind it.
    virtual QCoro::Task<void> dispose() = 0;
};
using MediaStreamPtr = std::shared_ptr<MediaStream>;

class RtpSender {
public:
    virtual ~RtpSender() = default;
    virtual MediaStreamTrackPtr track() const = 0;
};
using RtpSenderPtr = std::shared_ptr<RtpSender>;

struct RtcTrackEvent {
    MediaStreamTrackPtr track;
    std::vector<MediaStreamPtr> streams;
};

class PeerConnection {
public:
    virtual ~PeerConnection() = default;

    virtual QCoro::Task<std::optional<SessionDescription>> createOffer(boost::json::object constraints) = 0;
    virtual QCoro::Task<std::optional<SessionDescription>> createAnswer(boost::json::object constraints) = 0;
    virtual QCoro::Task<void> setLocalDescription(SessionDescription description) = 0;
    virtual QCoro::Task<void> setRemoteDescription(SessionDescription description) = 0;
    virtual QCoro::Task<void> addCandidate(IceCandidate candidate) = 0;
    virtual QCoro::Task<RtpSenderPtr> addTrack(MediaStreamTrackPtr track, MediaStreamPtr stream) = 0;
    virtual QCoro::Task<void> removeTrack(RtpSenderPtr sender) = 0;
    virtual RtcSignalingState signalingState() const = 0;
    virtual RtcIceConnectionState iceConnectionState() const = 0;
    // The current direction of each transceiver, in m-line order.
    virtual std::vector<RtcTransceiverDirection> transceiverDirections() const = 0;
    virtual QCoro::Task<void> close() = 0;
    virtual QCoro::Task<void> dispose() = 0;

    // Set by the session; called on the UI thread between its waits.
    std::function<void(const IceCandidate&)> onIceCandidate;
    std::function<void(RtcIceGatheringState)> onIceGatheringState;
    std::function<void(RtcIceConnectionState)> onIceConnectionState;
    std::function<void(const RtcTrackEvent&)> onTrack;
    std::function<void()> onRenegotiationNeeded;
};
using PeerConnectionPtr = std::shared_ptr<PeerConnection>;

class VideoRenderer {
public:
    virtual ~VideoRenderer() = default;
    virtual QCoro::Task<void> initialize() = 0;
    virtual void setSrcObject(MediaStreamPtr stream) = 0;
    virtual QCoro::Task<void> dispose() = 0;
    // 0 × 0 with rotation 0 until a frame arrives.
    virtual int videoWidth() const = 0;
    virtual int videoHeight() const = 0;
    virtual int rotation() const = 0;
    // The latest picture; null before the first.
    virtual QImage frame() const { return {}; }
    virtual qint64 frameCount() const { return 0; }

    // Called on the UI thread after each new picture.
    std::function<void()> onFrame;
};

class MediaDevices {
public:
    virtual ~MediaDevices() = default;
    // Throws when the device cannot be had.
    virtual QCoro::Task<MediaStreamPtr> getUserMedia(boost::json::object constraints) = 0;
    virtual QCoro::Task<MediaStreamPtr> getDisplayMedia(boost::json::object constraints) = 0;
};

class WebRtcPlatform {
public:
    virtual ~WebRtcPlatform() = default;
    // Throws when no connection can be made.
    virtual QCoro::Task<PeerConnectionPtr> createPeerConnection(boost::json::object configuration) = 0;
    virtual MediaDevices& mediaDevices() = 0;
    virtual std::unique_ptr<VideoRenderer> createRenderer() = 0;
};

// A build without a media engine: every request fails, so a call ends with its failure reason.
class UnavailableWebRtc final : public WebRtcPlatform, private MediaDevices {
public:
    QCoro::Task<PeerConnectionPtr> createPeerConnection(boost::json::object configuration) override;
    MediaDevices& mediaDevices() override { return *this; }
    std::unique_ptr<VideoRenderer> createRenderer() override;

private:
    QCoro::Task<MediaStreamPtr> getUserMedia(boost::json::object constraints) override;
    QCoro::Task<MediaStreamPtr> getDisplayMedia(boost::json::object constraints) override;
};

} // namespace zanth::messenger::voip
