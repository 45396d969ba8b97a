#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace plugins {

struct WebRtcIceServer {
    QStringList urls;
    QString username;
    QString credential;
};

struct WebRtcConnectionConfig {
    QList<WebRtcIceServer> iceServers;
    // The only host addresses ICE gathers on (UPnP off as well); empty: the machine's own.
    QStringList localAddresses;
};

// Where a capture takes its sound and picture from. The defaults are the user's devices: the
// default audio source and the first camera of the device monitor.
struct WebRtcMediaSources {
    // videotestsrc in place of the camera.
    bool videoTestSource = false;
    // Above zero: a sine of this frequency in place of the microphone.
    double audioTestFrequency = 0;
    // Received sound is measured but not played (a machine without a sound server).
    bool silentPlayback = false;
};

enum class WebRtcGatheringState { newState, gathering, complete };
enum class WebRtcIceState { newState, checking, connected, completed, failed, disconnected, closed };
enum class WebRtcDirection { none, sendrecv, sendonly, recvonly, inactive };
enum class WebRtcSignalingState { stable, haveLocalOffer, haveRemoteOffer, haveLocalPranswer, haveRemotePranswer, closed };

// What was heard of the received sound lately (the last tenth of a second).
struct WebRtcAudioLevel {
    double rmsDb = -100; // dBFS; -100 when nothing arrived
    double frequency = 0; // the main frequency in Hz, 0 when silent
    qint64 buffers = 0;  // decoded buffers so far
};

// One microphone and, for a video capture, one camera. The sources run inside each connection
// that sends the capture; a disabled track sends silence or no picture.
class WebRtcCapture {
public:
    virtual ~WebRtcCapture() = default;
    virtual QString streamId() const = 0;
    // Empty when the capture has no such track.
    virtual QString audioTrackId() const = 0;
    virtual QString videoTrackId() const = 0;
    virtual bool trackEnabled(const QString& trackId) const = 0;
    virtual void setTrackEnabled(const QString& trackId, bool enabled) = 0;
    // The track sends nothing more, for good.
    virtual void stopTrack(const QString& trackId) = 0;
    virtual bool trackStopped(const QString& trackId) const = 0;

    // The own camera's picture as sent, on the UI thread.
    std::function<void(const QImage& frame)> onPreviewFrame;
    // A device went away during the call (the camera unplugged), on the UI thread.
    std::function<void(const QString& trackId, const QString& reason)> onTrackEnded;
};

// A peer connection over webrtcbin. Every callback runs on the UI thread, posted there from
// GStreamer's threads; none of the calls waits for GStreamer on the UI thread.
class WebRtcConnection {
public:
    virtual ~WebRtcConnection() = default;

    using DescriptionResult = std::function<void(bool ok, QString type, QString sdp, QString error)>;
    using Result = std::function<void(bool ok, QString error)>;

    virtual void requestOffer(DescriptionResult done) = 0;
    virtual void requestAnswer(DescriptionResult done) = 0;
    virtual void applyLocalDescription(const QString& type, const QString& sdp, Result done) = 0;
    virtual void applyRemoteDescription(const QString& type, const QString& sdp, Result done) = 0;
    // The m-line is taken from `sdpMid` in the remote description, or from `mLineIndex` when the
    // mid is empty. False with `error` when neither names an m-line.
    virtual bool addIceCandidate(const QString& sdpMid, int mLineIndex, const QString& candidate, QString* error) = 0;
    // Sends the capture's track; the sink pad carries the capture's stream id as msid.
    virtual bool addTrack(const std::shared_ptr<WebRtcCapture>& capture, const QString& trackId, QString* error) = 0;
    virtual void stopSending(const QString& trackId) = 0;
    virtual WebRtcSignalingState signalingState() const = 0;
    virtual WebRtcIceState iceState() const = 0;
    // Each transceiver's negotiated direction, in m-line order.
    virtual std::vector<WebRtcDirection> transceiverDirections() const = 0;
    virtual WebRtcAudioLevel receivedAudio() const = 0;
    // Ends the pipeline; nothing is called back after it.
    virtual void close() = 0;

    std::function<void(const QString& sdpMid, int mLineIndex, const QString& candidate)> onIceCandidate;
    std::function<void(WebRtcGatheringState)> onGatheringState;
    std::function<void(WebRtcIceState)> onIceState;
    std::function<void()> onNegotiationNeeded;
    // A remote track: the msid its stream was announced with (empty when none), its own id and
    // "audio" or "video".
    std::function<void(const QString& streamId, const QString& trackId, const QString& kind)> onTrack;
    std::function<void(const QString& trackId, const QImage& frame)> onRemoteFrame;
    // The pipeline failed for good (an element error); the connection is unusable.
    std::function<void(const QString& reason)> onFailure;
};

class WebRtcService {
public:
    static constexpr const char* serviceName = "webrtc";

    virtual ~WebRtcService() = default;
    virtual void setSources(const WebRtcMediaSources& sources) = 0;
    // Null with `error` when the microphone (or, with `video`, the camera) cannot be had.
    virtual std::shared_ptr<WebRtcCapture> openCapture(bool audio, bool video, QString* error) = 0;
    // Null with `error` when GStreamer lacks an element the call needs.
    virtual std::unique_ptr<WebRtcConnection> createConnection(const WebRtcConnectionConfig& config, QString* error) = 0;
    // Pipelines alive now, for the checks that a call leaves none behind.
    virtual int livePipelines() const = 0;
};

} // namespace plugins
