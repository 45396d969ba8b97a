/*
 * Adapts the engine's WebRTC plug-in to the application's call interfaces. EngineWebRtc opens
 * captures and connections through the plug-in service and wraps them as streams, tracks, peer
 * connections and renderers. Plug-in callbacks become awaitable results through Pending, and a
 * failed call surfaces as a std::runtime_error carrying the plug-in's text. Pictures travel from a
 * capture or a connection into the FrameFeed of their stream, and from there to each renderer
 * attached to it. Closing a connection first closes the plug-in side and then wakes the calls
 * still waiting on it.
 */
#include "engine_web_rtc.h"

#include "zanth_common/services/platform/web_rtc_service.h"
#include "zanth_common/utils/json.h"

#include <QLoggingCategory>
#include <QPointer>

#include <coroutine>
#include <stdexcept>

namespace zanth {

namespace {

Q_LOGGING_CATEGORY(lcEngineWebRtc, "lumo.webrtc.app")

namespace bj = boost::json;
using namespace messenger::voip;

// A result that a plug-in callback delivers on the UI thread, awaited by one coroutine. The
// connection settles every pending one when it closes, so no call waits for good.
template <typename T> class Pending {
public:
    // Shared between the awaiting coroutine and the callbacks, so a callback that comes after the
    // coroutine has ended still writes to live memory.
    struct State {
        std::optional<T> value;
        std::coroutine_handle<> waiter;
    };

    Pending() : m_state(std::make_shared<State>()) {}

    // Takes the first value only.
    std::function<void(T)> settle() const {
        // May be called more than once: the plug-in's answer and the settling at close both use
        // it, and the later one does nothing.
        return [state = m_state](T value) {
            if (state->value)
                return;
            // Stored before the waiter is resumed, because the coroutine reads it as soon as it
            // runs.
            state->value = std::move(value);
            // The handle is cleared before resuming, so the coroutine cannot be resumed twice. It
            // continues inside the callback that delivered the value.
            if (auto waiter = std::exchange(state->waiter, {}))
                waiter.resume();
        };
    }

    // True if the plug-in answered during the request itself; the coroutine then goes on without
    // suspending.
    bool await_ready() const noexcept { return m_state->value.has_value(); }
    void await_suspend(std::coroutine_handle<> waiter) { m_state->waiter = waiter; }
    // Moves the value out, so a Pending can be awaited once.
    T await_resume() { return std::move(*m_state->value); }

private:
    std::shared_ptr<State> m_state;
};

// What a plug-in callback reports: the error counts when ok is false, and the description is
// filled in by an offer or an answer alone.
struct Outcome {
    bool ok = false;
    QString error;
    SessionDescription description;
};

// Listeners of a stream's pictures, by renderer.
class FrameFeed {
public:
    using Listener = std::function<void(const QImage&)>;
    // Numbers start at 1, so EngineRenderer can use 0 for "not listening".
    int add(Listener listener) {
        m_listeners.emplace(++m_next, std::move(listener));
        return m_next;
    }
    void remove(int id) { m_listeners.erase(id); }
    void push(const QImage& frame) {
        // Works on a copy, so a listener may add or remove listeners while a picture is being
        // handed round without breaking the loop.
        const auto listeners = m_listeners;
        for (const auto& [id, listener] : listeners)
            listener(frame);
    }

private:
    std::map<int, Listener> m_listeners;
    int m_next = 0;
};

// A local track shares the capture that produces it and passes switching and stopping on to it; a
// received track has no capture and just keeps its flags here.
class EngineTrack final : public MediaStreamTrack {
public:
    EngineTrack(QString id, QString kind, std::shared_ptr<plugins::WebRtcCapture> capture)
        : m_id(std::move(id)), m_kind(std::move(kind)), m_capture(std::move(capture)) {}

    QString id() const override { return m_id; }
    QString kind() const override { return m_kind; }
    // The capture's own state is preferred, so two track objects for the same id agree.
    bool enabled() const override { return m_capture ? m_capture->trackEnabled(m_id) : m_enabled; }
    void setEnabled(bool enabled) override {
        if (m_capture)
            m_capture->setTrackEnabled(m_id, enabled);
        m_enabled = enabled;
    }
    void enableSpeakerphone(bool on) override { m_speakerphone = on; }
    QCoro::Task<void> stop() override {
        if (m_capture)
            m_capture->stopTrack(m_id);
        co_return;
    }

    const std::shared_ptr<plugins::WebRtcCapture>& capture() const { return m_capture; }
    bool speakerphone() const { return m_speakerphone; }

private:
    QString m_id;
    QString m_kind;
    std::shared_ptr<plugins::WebRtcCapture> m_capture; // none for a received track
    bool m_enabled = true;
    bool m_speakerphone = false;
};

class EngineStream final : public MediaStream {
public:
    // The capture is copied into the member, not moved, because the body still reads it. A track
    // is made for each non-empty id, so an audio-only capture gives one track; without a capture
    // the stream begins empty and fills through addRemoteTrack.
    EngineStream(QString id, std::shared_ptr<plugins::WebRtcCapture> capture) : m_id(std::move(id)), m_capture(capture) {
        if (!capture)
            return;
        if (!capture->audioTrackId().isEmpty())
            m_tracks.push_back(std::make_shared<EngineTrack>(capture->audioTrackId(), QStringLiteral("audio"), capture));
        if (!capture->videoTrackId().isEmpty())
            m_tracks.push_back(std::make_shared<EngineTrack>(capture->videoTrackId(), QStringLiteral("video"), capture));
    }

    QString id() const override { return m_id; }
    std::vector<MediaStreamTrackPtr> audioTracks() const override { return ofKind(QStringLiteral("audio")); }
    std::vector<MediaStreamTrackPtr> videoTracks() const override { return ofKind(QStringLiteral("video")); }
    QCoro::Task<void> dispose() override {
        if (m_capture) {
            for (const auto& track : m_tracks)
                m_capture->stopTrack(track->id());
            // Dropping the callback stops the preview pictures from flowing into the feed.
            m_capture->onPreviewFrame = {};
        }
        co_return;
    }

    // The same track can be announced again; a known id is ignored, so the list holds no
    // duplicates.
    void addRemoteTrack(const QString& trackId, const QString& kind) {
        for (const auto& track : m_tracks) {
            if (track->id() == trackId)
                return;
        }
        m_tracks.push_back(std::make_shared<EngineTrack>(trackId, kind, nullptr));
    }
    bool hasTrack(const QString& trackId) const {
        return std::any_of(m_tracks.begin(), m_tracks.end(), [&](const auto& track) { return track->id() == trackId; });
    }
    MediaStreamTrackPtr track(const QString& trackId) const {
        for (const auto& track : m_tracks) {
            if (track->id() == trackId)
                return track;
        }
        return nullptr;
    }
    FrameFeed& feed() { return m_feed; }
    bool isLocal() const { return m_capture != nullptr; }
    // Which connection a received stream came through.
    void setConnection(plugins::WebRtcConnection* connection) { m_connection = connection; }
    // Not owned. EnginePeerConnection clears it when it shuts, since others may hold the stream
    // longer than the connection lives.
    plugins::WebRtcConnection* connection() const { return m_connection; }

private:
    std::vector<MediaStreamTrackPtr> ofKind(const QString& kind) const {
        std::vector<MediaStreamTrackPtr> result;
        for (const auto& track : m_tracks) {
            if (track->kind() == kind)
                result.push_back(track);
        }
        return result;
    }

    QString m_id;
    std::shared_ptr<plugins::WebRtcCapture> m_capture;
    std::vector<MediaStreamTrackPtr> m_tracks;
    FrameFeed m_feed;
    plugins::WebRtcConnection* m_connection = nullptr;
};

// Remembers the track that was added, so that removeTrack can later find the id to stop sending.
class EngineSender final : public RtpSender {
public:
    explicit EngineSender(MediaStreamTrackPtr track) : m_track(std::move(track)) {}
    MediaStreamTrackPtr track() const override { return m_track; }

private:
    MediaStreamTrackPtr m_track;
};

RtcIceConnectionState iceState(plugins::WebRtcIceState state) {
    switch (state) {
    case plugins::WebRtcIceState::newState: return RtcIceConnectionState::newState;
    case plugins::WebRtcIceState::checking: return RtcIceConnectionState::checking;
    case plugins::WebRtcIceState::connected: return RtcIceConnectionState::connected;
    case plugins::WebRtcIceState::completed: return RtcIceConnectionState::completed;
    case plugins::WebRtcIceState::failed: return RtcIceConnectionState::failed;
    case plugins::WebRtcIceState::disconnected: return RtcIceConnectionState::disconnected;
    case plugins::WebRtcIceState::closed: return RtcIceConnectionState::closed;
    }
    // Reached only by a value outside the enumeration. The switch has no default, so the compiler
    // can warn when a state is added and not handled.
    return RtcIceConnectionState::newState;
}

// A missing key and a value that is not a string both give an empty string.
QString text(const bj::object& object, const char* key) {
    const bj::value* value = object.if_contains(key);
    return value && value->is_string() ? json::toQString(value->get_string()) : QString();
}

// Reads the "iceServers" list leniently: a missing or malformed list leaves the servers empty, and
// a malformed entry is skipped without failing the call.
plugins::WebRtcConnectionConfig connectionConfig(const bj::object& configuration, const QStringList& addresses) {
    plugins::WebRtcConnectionConfig config;
    config.localAddresses = addresses;
    const bj::value* servers = configuration.if_contains("iceServers");
    if (!servers || !servers->is_array())
        return config;
    for (const bj::value& entry : servers->get_array()) {
        if (!entry.is_object())
            continue;
        const bj::object& server = entry.get_object();
        plugins::WebRtcIceServer ice;
        // "urls" may be a single string or an array of strings. An array such as ["a", 5, "b"]
        // gives a and b; the number is passed over.
        if (const bj::value* urls = server.if_contains("urls")) {
            if (urls->is_string())
                ice.urls << json::toQString(urls->get_string());
            else if (urls->is_array()) {
                for (const bj::value& url : urls->get_array()) {
                    if (url.is_string())
                        ice.urls << json::toQString(url.get_string());
                }
            }
        }
        ice.username = text(server, "username");
        ice.credential = text(server, "credential");
        // A server without a usable address is left out, even if it has a user name.
        if (!ice.urls.isEmpty())
            config.iceServers << ice;
    }
    return config;
}

class EnginePeerConnection final : public PeerConnection {
public:
    // The callbacks capture this, so the object must stay where it is and has to close the
    // connection before its members go away; the destructor does that through shut().
    explicit EnginePeerConnection(std::unique_ptr<plugins::WebRtcConnection> connection)
        : m_connection(std::move(connection)) {
        // An empty mid becomes "no mid" here, and addCandidate turns "no mid" back into an empty
        // string for the plug-in.
        m_connection->onIceCandidate = [this](const QString& mid, int line, const QString& candidate) {
            if (onIceCandidate)
                onIceCandidate(IceCandidate{candidate, mid.isEmpty() ? std::nullopt : std::optional<QString>(mid),
                                            std::int64_t(line)});
        };
        m_connection->onGatheringState = [this](plugins::WebRtcGatheringState state) {
            if (!onIceGatheringState)
                return;
            onIceGatheringState(state == plugins::WebRtcGatheringState::complete    ? RtcIceGatheringState::complete
                                : state == plugins::WebRtcGatheringState::gathering ? RtcIceGatheringState::gathering
                                                                                    : RtcIceGatheringState::newState);
        };
        // The state is stored before the listener is told, so a listener that asks
        // iceConnectionState() gets the new value.
        m_connection->onIceState = [this](plugins::WebRtcIceState state) {
            m_iceState = iceState(state);
            if (onIceConnectionState)
                onIceConnectionState(m_iceState);
        };
        m_connection->onNegotiationNeeded = [this] {
            if (onRenegotiationNeeded)
                onRenegotiationNeeded();
        };
        // The track is added to its stream before the event goes out, so the listener finds it
        // there. Audio and video with the same stream id end up in one stream.
        m_connection->onTrack = [this](const QString& streamId, const QString& trackId, const QString& kind) {
            auto stream = remoteStream(streamId);
            stream->addRemoteTrack(trackId, kind);
            if (onTrack)
                onTrack(RtcTrackEvent{stream->track(trackId), {stream}});
        };
        // A picture arrives with its track id alone, so the stream is found by searching; a
        // picture of an unknown track is dropped.
        m_connection->onRemoteFrame = [this](const QString& trackId, const QImage& frame) {
            for (const auto& stream : m_remoteStreams) {
                if (stream->hasTrack(trackId)) {
                    stream->feed().push(frame);
                    return;
                }
            }
        };
        // A failure of the plug-in is shown as a failed ICE state, so the caller needs just one
        // way to notice a lost call.
        m_connection->onFailure = [this](const QString& reason) {
            qCWarning(lcEngineWebRtc).noquote() << "the call's connection failed:" << reason;
            m_iceState = RtcIceConnectionState::failed;
            if (onIceConnectionState)
                onIceConnectionState(m_iceState);
        };
    }
    ~EnginePeerConnection() override { shut(); }

    QCoro::Task<std::optional<SessionDescription>> createOffer(bj::object) override {
        auto creating = describe(true);
        co_return co_await std::move(creating);
    }
    QCoro::Task<std::optional<SessionDescription>> createAnswer(bj::object) override {
        auto creating = describe(false);
        co_return co_await std::move(creating);
    }
    QCoro::Task<void> setLocalDescription(SessionDescription description) override {
        auto setting = apply(true, std::move(description));
        co_await std::move(setting);
    }
    QCoro::Task<void> setRemoteDescription(SessionDescription description) override {
        auto setting = apply(false, std::move(description));
        co_await std::move(setting);
    }
    // Missing parts are passed on as an empty mid and line -1. A refusal by the plug-in is thrown
    // to whoever awaits the call.
    QCoro::Task<void> addCandidate(IceCandidate candidate) override {
        QString error;
        if (!m_connection || !candidate.candidate)
            throw std::runtime_error("no candidate to add");
        // An empty candidate only marks the end of the other side's candidates.
        if (candidate.candidate->isEmpty())
            co_return;
        if (!m_connection->addIceCandidate(candidate.sdpMid.value_or(QString()),
                                           int(candidate.sdpMLineIndex.value_or(-1)), *candidate.candidate, &error))
            throw std::runtime_error(error.toStdString());
        co_return;
    }
    // Accepts only tracks that come from a capture of this device; a received track has none and
    // is refused. The stream argument is not used.
    QCoro::Task<RtpSenderPtr> addTrack(MediaStreamTrackPtr track, MediaStreamPtr) override {
        auto own = std::dynamic_pointer_cast<EngineTrack>(track);
        QString error;
        if (!m_connection || !own || !own->capture())
            throw std::runtime_error("not a track of this device");
        if (!m_connection->addTrack(own->capture(), own->id(), &error))
            throw std::runtime_error(error.toStdString());
        co_return std::make_shared<EngineSender>(track);
    }
    // A missing sender or track is ignored without an error.
    QCoro::Task<void> removeTrack(RtpSenderPtr sender) override {
        if (m_connection && sender && sender->track())
            m_connection->stopSending(sender->track()->id());
        co_return;
    }
    RtcSignalingState signalingState() const override {
        if (!m_connection)
            return RtcSignalingState::closed;
        // Converted by number, so both enumerations must list their states in the same order.
        return RtcSignalingState(int(m_connection->signalingState()));
    }
    RtcIceConnectionState iceConnectionState() const override { return m_iceState; }
    // Keeps the plug-in's order of transceivers, one entry for each known direction.
    std::vector<RtcTransceiverDirection> transceiverDirections() const override {
        std::vector<RtcTransceiverDirection> directions;
        if (!m_connection)
            return directions;
        for (const plugins::WebRtcDirection direction : m_connection->transceiverDirections()) {
            switch (direction) {
            case plugins::WebRtcDirection::none: directions.push_back(RtcTransceiverDirection::none); break;
            case plugins::WebRtcDirection::sendrecv: directions.push_back(RtcTransceiverDirection::sendrecv); break;
            case plugins::WebRtcDirection::sendonly: directions.push_back(RtcTransceiverDirection::sendonly); break;
            case plugins::WebRtcDirection::recvonly: directions.push_back(RtcTransceiverDirection::recvonly); break;
            case plugins::WebRtcDirection::inactive: directions.push_back(RtcTransceiverDirection::inactive); break;
            }
        }
        return directions;
    }
    QCoro::Task<void> close() override {
        shut();
        co_return;
    }
    QCoro::Task<void> dispose() override {
        shut();
        co_return;
    }

    plugins::WebRtcConnection* connection() const { return m_connection.get(); }

private:
    // Finds the stream by id or makes it at its first track, so later tracks and pictures reach
    // the same object.
    std::shared_ptr<EngineStream> remoteStream(const QString& id) {
        for (const auto& stream : m_remoteStreams) {
            if (stream->id() == id)
                return stream;
        }
        auto stream = std::make_shared<EngineStream>(id, nullptr);
        stream->setConnection(m_connection.get());
        m_remoteStreams.push_back(stream);
        return stream;
    }

    // Makes an offer or an answer: starts the request, waits for the callback or for the close,
    // and throws if the outcome is not ok.
    QCoro::Task<std::optional<SessionDescription>> describe(bool offer) {
        if (!m_connection)
            throw std::runtime_error("the connection is closed");
        Pending<Outcome> pending;
        auto settle = pending.settle();
        // Registered before the request starts, so a close at any moment after that wakes this
        // call. Once the plug-in has answered, the entry does nothing.
        m_settlers.push_back([settle] { settle(Outcome{false, QStringLiteral("the connection closed"), {}}); });
        // The callback delivers the type before the SDP, while SessionDescription takes the SDP
        // first; both are strings, so a swap would compile unnoticed.
        auto done = [settle](bool ok, QString type, QString sdp, QString error) {
            settle(Outcome{ok, error, SessionDescription{sdp, type}});
        };
        if (offer)
            m_connection->requestOffer(done);
        else
            m_connection->requestAnswer(done);
        Outcome outcome = co_await pending;
        if (!outcome.ok)
            throw std::runtime_error(outcome.error.toStdString());
        co_return outcome.description;
    }

    // Follows the same steps as describe(), but the callback brings no description back, just
    // success or an error.
    QCoro::Task<void> apply(bool local, SessionDescription description) {
        if (!m_connection)
            throw std::runtime_error("the connection is closed");
        Pending<Outcome> pending;
        auto settle = pending.settle();
        m_settlers.push_back([settle] { settle(Outcome{false, QStringLiteral("the connection closed"), {}}); });
        auto done = [settle](bool ok, QString error) { settle(Outcome{ok, error, {}}); };
        // A missing type or SDP goes to the plug-in as an empty string, which leaves the judgement
        // to it.
        const QString type = description.type.value_or(QString());
        const QString sdp = description.sdp.value_or(QString());
        if (local)
            m_connection->applyLocalDescription(type, sdp, done);
        else
            m_connection->applyRemoteDescription(type, sdp, done);
        Outcome outcome = co_await pending;
        if (!outcome.ok)
            throw std::runtime_error(outcome.error.toStdString());
    }

    // Shared by close(), dispose() and the destructor.
    void shut() {
        if (!m_connection)
            return;
        m_connection->close();
        // Set before the waiting calls are resumed, so they already read closed if they look at
        // the state.
        m_iceState = RtcIceConnectionState::closed;
        // Settled after the close, so a waiting call sees the connection gone.
        auto settlers = std::move(m_settlers);
        for (const auto& settle : settlers)
            settle();
        // Streams handed out in track events may still be held elsewhere; after this they no
        // longer point at the connection.
        for (const auto& stream : m_remoteStreams)
            stream->setConnection(nullptr);
    }

    std::unique_ptr<plugins::WebRtcConnection> m_connection;
    std::vector<std::shared_ptr<EngineStream>> m_remoteStreams;
    // One entry for each offer, answer or description requested, run by shut(). They are moved out
    // before running, because a resumed call could add a new one during the loop.
    std::vector<std::function<void()>> m_settlers;
    RtcIceConnectionState m_iceState = RtcIceConnectionState::newState;
};

class EngineRenderer final : public VideoRenderer {
public:
    // The feed holds a listener that captures this renderer, so it has to be removed before the
    // renderer is gone.
    ~EngineRenderer() override { detach(); }

    QCoro::Task<void> initialize() override { co_return; }
    void setSrcObject(MediaStreamPtr stream) override {
        // Leaves the old stream first, so a renderer listens to one feed at a time, even when it
        // is given the same stream again.
        detach();
        // A null stream, or one of another implementation, leaves the renderer detached. The last
        // picture stays available, as detach() does not clear it.
        m_stream = std::dynamic_pointer_cast<EngineStream>(stream);
        if (!m_stream)
            return;
        auto take = [this](const QImage& frame) {
            // A picture without size is left out: the view keeps the last good one.
            if (frame.isNull() || frame.width() <= 0 || frame.height() <= 0)
                return;
            m_frame = frame;
            // Counts accepted pictures across streams and is not reset on a change, so a larger
            // number means a newer picture.
            ++m_frames;
            if (onFrame)
                onFrame();
        };
        m_listener = m_stream->feed().add(take);
        if (m_stream->isLocal()) {
            // Weak, because the stream owns the capture and the capture will hold this callback; a
            // strong pointer would close the circle and keep both alive.
            std::weak_ptr<EngineStream> weak = m_stream;
            // The local stream's capture feeds its own pictures; the feed spreads them.
            if (const auto tracks = m_stream->videoTracks(); !tracks.empty()) {
                if (auto track = std::dynamic_pointer_cast<EngineTrack>(tracks.front())) {
                    // The capture has one slot for this callback. A second renderer of the same
                    // stream replaces it with an equal one, and both still get pictures because
                    // each listens to the feed.
                    track->capture()->onPreviewFrame = [weak](const QImage& frame) {
                        if (auto stream = weak.lock())
                            stream->feed().push(frame);
                    };
                }
            }
        }
    }
    QCoro::Task<void> dispose() override {
        detach();
        co_return;
    }
    int videoWidth() const override { return m_frame.width(); }
    int videoHeight() const override { return m_frame.height(); }
    int rotation() const override { return 0; }
    QImage frame() const override { return m_frame; }
    qint64 frameCount() const override { return m_frames; }

private:
    // Can be called repeatedly: after the first call the number is 0 and the stream is empty.
    void detach() {
        if (m_stream && m_listener)
            m_stream->feed().remove(m_listener);
        m_listener = 0;
        m_stream.reset();
    }

    std::shared_ptr<EngineStream> m_stream;
    int m_listener = 0;
    QImage m_frame;
    qint64 m_frames = 0;
};

// Video has to be asked for: true or an object of constraints turns it on, while a missing key,
// false or another type leaves it off.
bool wantsVideo(const bj::object& constraints) {
    const bj::value* video = constraints.if_contains("video");
    if (!video)
        return false;
    if (video->is_bool())
        return video->get_bool();
    return video->is_object();
}

} // namespace

class EngineWebRtc::Devices final : public MediaDevices {
public:
    explicit Devices(plugins::WebRtcService& service) : m_service(service) {}

    // Size constraints are not applied: the camera gives its own size (1280 × 720 where it
    // offers it), so a landscape webcam never ends a video call.
    QCoro::Task<MediaStreamPtr> getUserMedia(bj::object constraints) override {
        const bj::value* audio = constraints.if_contains("audio");
        // Audio is on unless it is exactly false. So {} opens sound alone, and {"audio": false,
        // "video": {"width": 640}} opens the camera alone.
        const bool wantsAudio = !audio || !audio->is_bool() || audio->get_bool();
        QString error;
        auto capture = m_service.openCapture(wantsAudio, wantsVideo(constraints), &error);
        if (!capture)
            throw std::runtime_error(error.toStdString());
        // The stream takes a share of the capture, which keeps it open for as long as the stream
        // or one of its tracks is held.
        co_return std::make_shared<EngineStream>(capture->streamId(), capture);
    }
    QCoro::Task<MediaStreamPtr> getDisplayMedia(bj::object) override {
        throw std::runtime_error("screen sharing is not available");
        // Makes the function a coroutine although it is not reached; the error then arrives when
        // the task is awaited, not from the call itself.
        co_return {};
    }

private:
    // A reference, so the service must outlive this object and the EngineWebRtc that owns it.
    plugins::WebRtcService& m_service;
};

EngineWebRtc::EngineWebRtc(plugins::WebRtcService& service, Options options)
    : m_service(service), m_options(std::move(options)), m_devices(std::make_unique<Devices>(service)) {
    // The media sources are set during construction, before a capture can be opened through
    // mediaDevices().
    plugins::WebRtcMediaSources sources;
    sources.videoTestSource = m_options.videoTestSource;
    m_service.setSources(sources);
}

// Defined here because destroying the Devices pointer needs the complete class, which this source
// file alone knows.
EngineWebRtc::~EngineWebRtc() = default;

// The local addresses from the options go into each connection's configuration beside the servers
// the caller gives.
QCoro::Task<PeerConnectionPtr> EngineWebRtc::createPeerConnection(bj::object configuration) {
    QString error;
    auto connection = m_service.createConnection(connectionConfig(configuration, m_options.iceLocalAddresses), &error);
    if (!connection)
        throw std::runtime_error(error.toStdString());
    co_return std::make_shared<EnginePeerConnection>(std::move(connection));
}

MediaDevices& EngineWebRtc::mediaDevices() {
    return *m_devices;
}

std::unique_ptr<VideoRenderer> EngineWebRtc::createRenderer() {
    return std::make_unique<EngineRenderer>();
}

std::optional<plugins::WebRtcAudioLevel> EngineWebRtc::receivedAudio(const PeerConnection& connection) {
    // A connection of another implementation gives no level instead of an error, so a caller can
    // pass whichever connection it holds.
    const auto* own = dynamic_cast<const EnginePeerConnection*>(&connection);
    if (!own || !own->connection())
        return std::nullopt;
    return own->connection()->receivedAudio();
}

} // namespace zanth
