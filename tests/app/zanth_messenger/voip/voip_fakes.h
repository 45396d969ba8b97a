/*
 * Replaces the surroundings of a call with in-memory objects whose coroutines finish without
 * suspending. A test scripts them through public fields, then reads the public lists and counters
 * they fill. FakeWebRtc builds the peer connections and streams and keeps shared ownership, so a
 * test can still inspect them after the session has let go. Nothing arrives by itself: gather(),
 * setIce(), push(), change() and setLifecycle() store the new state and run the callbacks or
 * signals at once. RecordingHomeserver plugs in as the HTTP function of a real MatrixApiExt, so it
 * sees the paths and bodies that client builds.
 */
#pragma once

// A scripted WebRTC platform, a desktop stand-in and a homeserver that records what the call
// signalling sends, for the call tests.
#include "zanth_messenger/services/matrix_api_ext.h"
#include "zanth_messenger/voip/call_platform.h"
#include "zanth_messenger/voip/call_session.h"
#include "zanth_messenger/voip/voip.h"
#include "zanth_messenger/voip/voip_links.h"
#include "zanth_messenger/voip/voip_logs.h"
#include "zanth_messenger/voip/web_rtc.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <QCoroTask>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <stdexcept>
#include <vector>

namespace testing_support::voip {

using namespace zanth::messenger::voip;
namespace bj = boost::json;

// Ends in a line break so that a further media section can be appended to it as it stands.
inline const QString kVoiceOffer = QStringLiteral(
    "v=0\r\no=- 4611731400430051336 2 IN IP4 127.0.0.1\r\ns=-\r\nt=0 0\r\nm=audio 9 UDP/TLS/RTP/SAVPF 111\r\n");
// Has to stay below kVoiceOffer: it is built from that string during static initialisation, which
// follows the order of definition within this header.
inline const QString kVideoOffer = kVoiceOffer + QStringLiteral("m=video 9 UDP/TLS/RTP/SAVPF 96\r\n");

// Holds no media. The flags are written by the code under test and read by the tests.
class FakeTrack final : public MediaStreamTrack {
public:
    FakeTrack(QString id, QString kind) : m_id(std::move(id)), m_kind(std::move(kind)) {}
    QString id() const override { return m_id; }
    QString kind() const override { return m_kind; }
    bool enabled() const override { return m_enabled; }
    void setEnabled(bool enabled) override { m_enabled = enabled; }
    void enableSpeakerphone(bool on) override { speakerphone = on; }
    // QCoro::Task starts eagerly, so the flag is set by the call itself, even when the caller
    // drops the task without awaiting it. The enabled state is left as it was.
    QCoro::Task<void> stop() override {
        stopped = true;
        co_return;
    }
    bool speakerphone = false;
    bool stopped = false;

private:
    QString m_id;
    QString m_kind;
    bool m_enabled = true;
};

class FakeStream final : public MediaStream {
public:
    FakeStream(QString id, bool video) : m_id(std::move(id)) {
        // A stream has an audio track whether or not video was asked for. Track ids derive from
        // the stream's: "stream1" gives "stream1-a" and, with video, "stream1-v".
        m_audio.push_back(std::make_shared<FakeTrack>(m_id + "-a", "audio"));
        if (video)
            m_video.push_back(std::make_shared<FakeTrack>(m_id + "-v", "video"));
    }
    QString id() const override { return m_id; }
    std::vector<MediaStreamTrackPtr> audioTracks() const override { return m_audio; }
    std::vector<MediaStreamTrackPtr> videoTracks() const override { return m_video; }
    // Leaves the tracks alone, so a test can tell a disposed stream from one whose tracks were
    // stopped as well.
    QCoro::Task<void> dispose() override {
        disposed = true;
        co_return;
    }
    bool disposed = false;

private:
    QString m_id;
    std::vector<MediaStreamTrackPtr> m_audio;
    std::vector<MediaStreamTrackPtr> m_video;
};

class FakeSender final : public RtpSender {
public:
    explicit FakeSender(MediaStreamTrackPtr track) : m_track(std::move(track)) {}
    MediaStreamTrackPtr track() const override { return m_track; }

private:
    MediaStreamTrackPtr m_track;
};

// Answers at once; every call is written to `calls`; the test plays the network's part with
// gather() and setIce().
class FakePeerConnection final : public PeerConnection {
public:
    // Inside the parentheses `configuration` names the parameter, not the member it initialises.
    // The offer text is fixed here, so changing FakeWebRtc::offerSdp later affects new connections
    // but not this one.
    explicit FakePeerConnection(bj::object configuration, QString offerSdp)
        : configuration(std::move(configuration)), m_offerSdp(std::move(offerSdp)) {}

    QCoro::Task<std::optional<SessionDescription>> createOffer(bj::object constraints) override {
        // Empty constraints log plain "createOffer"; otherwise their JSON follows after a space,
        // as in createOffer {"a":true}.
        calls << "createOffer" + QString(constraints.empty() ? "" : " " + QString::fromStdString(bj::serialize(constraints)));
        // Thrown inside a coroutine, so the exception is kept in the task and comes out where the
        // caller awaits it. The attempt is already in `calls` by then.
        if (failOffer)
            throw std::runtime_error("offer refused");
        co_return SessionDescription{m_offerSdp, QStringLiteral("offer")};
    }
    QCoro::Task<std::optional<SessionDescription>> createAnswer(bj::object) override {
        calls << "createAnswer";
        // The same answer whatever was offered: session lines without a media section.
        co_return SessionDescription{QStringLiteral("v=0\r\no=- 2 2 IN IP4 127.0.0.1\r\ns=-\r\nt=0 0\r\n"),
                                     QStringLiteral("answer")};
    }
    QCoro::Task<void> setLocalDescription(SessionDescription description) override {
        // Logs the type and not the SDP, as in "setLocalDescription offer". A description without
        // a type leaves the trailing space in the entry, which matters to a test that compares
        // whole strings.
        calls << "setLocalDescription " + description.type.value_or("");
        co_return;
    }
    QCoro::Task<void> setRemoteDescription(SessionDescription description) override {
        calls << "setRemoteDescription " + description.type.value_or("");
        // Works once: the exchange takes the scripted directions and clears them, so a second
        // remote description leaves `directions` unchanged unless the test scripts it again.
        if (directionsAfterRemote)
            directions = *std::exchange(directionsAfterRemote, std::nullopt);
        co_return;
    }
    QCoro::Task<void> addCandidate(IceCandidate candidate) override {
        calls << "addCandidate " + candidate.candidate.value_or("");
        co_return;
    }
    QCoro::Task<RtpSenderPtr> addTrack(MediaStreamTrackPtr track, MediaStreamPtr) override {
        // The track is dereferenced for its kind, so it must not be null. The stream argument is
        // ignored, and each call makes a new sender.
        calls << "addTrack " + track->kind();
        co_return std::make_shared<FakeSender>(track);
    }
    QCoro::Task<void> removeTrack(RtpSenderPtr) override {
        // `directions` does not follow from adding or removing tracks; a test that needs other
        // values sets them itself.
        calls << "removeTrack";
        co_return;
    }
    // Stays stable whatever descriptions were set, so a caller that branches on it takes the
    // stable path.
    RtcSignalingState signalingState() const override { return RtcSignalingState::stable; }
    RtcIceConnectionState iceConnectionState() const override { return ice; }
    std::vector<RtcTransceiverDirection> transceiverDirections() const override { return directions; }
    QCoro::Task<void> close() override {
        // Neither close() nor dispose() clears the callbacks or changes `ice`, so a test can still
        // fire late events at a closed connection.
        calls << "close";
        co_return;
    }
    QCoro::Task<void> dispose() override {
        calls << "dispose";
        co_return;
    }

    // Two local candidates, then the end of gathering.
    void gather(QStringList candidates = {"candidate:1 1 udp 2122260223 127.0.0.1 50000 typ host"}) {
        // Callbacks run synchronously, in the order gathering, candidates, complete. Each one is
        // checked just before its call, so a handler removed midway is skipped. An empty list
        // gives the two state changes without a candidate.
        if (onIceGatheringState)
            onIceGatheringState(RtcIceGatheringState::gathering);
        for (const QString& c : candidates) {
            if (onIceCandidate)
                onIceCandidate(IceCandidate{c, QStringLiteral("0"), 0});
        }
        if (onIceGatheringState)
            onIceGatheringState(RtcIceGatheringState::complete);
    }
    void setIce(RtcIceConnectionState state) {
        // Stored before the callback, so a handler that asks iceConnectionState() sees the new
        // state and not the one before.
        ice = state;
        if (onIceConnectionState)
            onIceConnectionState(state);
    }

    bj::object configuration;
    QStringList calls;
    bool failOffer = false;
    RtcIceConnectionState ice = RtcIceConnectionState::newState;
    // A single transceiver in both directions to start with, which setRemoteDescription() replaces
    // when directionsAfterRemote is set.
    std::vector<RtcTransceiverDirection> directions{RtcTransceiverDirection::sendrecv};
    // What the next remote description leaves the transceivers at.
    std::optional<std::vector<RtcTransceiverDirection>> directionsAfterRemote;

private:
    QString m_offerSdp;
};

// Takes the pictures a test hands it.
class FakeRenderer final : public VideoRenderer {
public:
    QCoro::Task<void> initialize() override { co_return; }
    void setSrcObject(MediaStreamPtr) override {}
    QCoro::Task<void> dispose() override { co_return; }
    // Until the first push() the image is null, so both width and height are 0.
    int videoWidth() const override { return m_frame.width(); }
    int videoHeight() const override { return m_frame.height(); }
    int rotation() const override { return 0; }
    QImage frame() const override { return m_frame; }
    qint64 frameCount() const override { return m_frames; }

    void push(QImage frame) {
        // The picture and the count change before onFrame runs, so the handler reads the new frame
        // from frame() and frameCount().
        m_frame = std::move(frame);
        ++m_frames;
        if (onFrame)
            onFrame();
    }

private:
    QImage m_frame;
    qint64 m_frames = 0;
};

// Plays both the platform and its media devices, so mediaDevices() hands out this same object, and
// that reference is good for as long as the fake lives.
class FakeWebRtc final : public WebRtcPlatform, public MediaDevices {
public:
    QCoro::Task<PeerConnectionPtr> createPeerConnection(bj::object configuration) override {
        auto connection = std::make_shared<FakePeerConnection>(std::move(configuration), offerSdp);
        // The second owner behind last(): the recorded calls, "close" and "dispose" among them,
        // stay readable after the session drops its pointer.
        connections.push_back(connection);
        co_return connection;
    }
    MediaDevices& mediaDevices() override { return *this; }
    std::unique_ptr<VideoRenderer> createRenderer() override { return std::make_unique<FakeRenderer>(); }
    QCoro::Task<MediaStreamPtr> getUserMedia(bj::object constraints) override {
        // Refused before anything is built, so neither `streams` nor the id counter moves.
        if (denyMedia)
            throw std::runtime_error("NotAllowedError");
        const bj::value* video = constraints.if_contains("video");
        // Video is off when the key is missing or false; true, or an object of detailed
        // constraints, turns it on. Ids count from 1: "stream1", "stream2".
        auto stream = std::make_shared<FakeStream>(QStringLiteral("stream%1").arg(++m_streams),
                                                   video && !(video->is_bool() && !video->get_bool()));
        streams.push_back(stream);
        co_return stream;
    }
    // Has no co_return, so this is a plain function and the exception leaves the call itself
    // instead of waiting in a task.
    QCoro::Task<MediaStreamPtr> getDisplayMedia(bj::object) override { throw std::runtime_error("no screen"); }

    // Needs at least one connection to have been created; on an empty vector back() is undefined.
    FakePeerConnection& last() { return *connections.back(); }

    QString offerSdp = kVoiceOffer;
    bool denyMedia = false;
    std::vector<std::shared_ptr<FakePeerConnection>> connections;
    std::vector<std::shared_ptr<FakeStream>> streams;

private:
    int m_streams = 0;
};

class FakeConnectivity final : public zanth::Connectivity {
public:
    QCoro::Task<zanth::ConnectivityKind> checkConnectivity() override { co_return kind; }
    void change(zanth::ConnectivityKind next) {
        // Set before the signal, so a slot that calls checkConnectivity() gets the kind it was
        // just told. The signal goes out even when the kind is unchanged.
        kind = next;
        Q_EMIT changed(next);
    }
    zanth::ConnectivityKind kind = zanth::ConnectivityKind::wifi;
};

class FakeCallPlatform final : public CallPlatform {
public:
    std::optional<QString> deviceId() const override { return device; }
    QCoro::Task<bool> isWakeLockOn() override { co_return wakeLock; }
    QCoro::Task<void> setWakeLock(bool on) override {
        wakeLock = on;
        // Records each request, also one that repeats the current state, so a test can check the
        // sequence and not just the final value.
        wakeLockSwitches << on;
        co_return;
    }
    std::shared_ptr<void> subscribeProximity(std::function<void(int)>) override {
        // The callback is dropped and no proximity value ever reaches it. The returned handle is a
        // dummy, but not null, so the caller holds something that looks like a live subscription.
        ++proximitySubscriptions;
        return std::make_shared<int>(0);
    }
    void showIncomingCall(const QString& id, const bj::object& parameters) override {
        shownCalls.push_back({id, parameters});
    }
    QCoro::Task<void> endAllCalls() override {
        ++endAllCount;
        co_return;
    }
    MicrophonePermission microphoneStatus() override { return microphone; }
    QCoro::Task<MicrophonePermission> requestMicrophone() override {
        // Answers with `microphoneAnswer` without changing `microphone`, so after a granted
        // request microphoneStatus() still reports the old status.
        ++microphoneRequests;
        co_return microphoneAnswer;
    }
    bool showMicrophoneDialog(const QString& description) override {
        dialogs << description;
        return true;
    }
    AppLifecycleState lifecycleState() const override { return lifecycle; }
    zanth::Connectivity* connectivity() override { return &network; }
    void setLifecycle(AppLifecycleState state) {
        // Stored first, so a slot reading lifecycleState() agrees with the signal's argument.
        lifecycle = state;
        Q_EMIT lifecycleChanged(state);
    }

    std::optional<QString> device = QStringLiteral("DESKTOP-1");
    bool wakeLock = false;
    QList<bool> wakeLockSwitches;
    int proximitySubscriptions = 0;
    std::vector<std::pair<QString, bj::object>> shownCalls;
    int endAllCount = 0;
    MicrophonePermission microphone = MicrophonePermission::granted;
    MicrophonePermission microphoneAnswer = MicrophonePermission::denied;
    int microphoneRequests = 0;
    QStringList dialogs;
    AppLifecycleState lifecycle = AppLifecycleState::resumed;
    FakeConnectivity network;
};

// A homeserver in memory: a send answers a new event id and is kept; the TURN request answers
// `turn` (or fails while failTurn is set).
class RecordingHomeserver {
public:
    struct Sent {
        QString roomId;
        QString type;
        QString txnId;
        bj::object content;
    };

    RecordingHomeserver()
        : client(QUrl("http://homeserver.test/"), "token", [this](zanth::HttpRequest request) {
              return answer(std::move(request));
          }) {}

    QStringList types() const {
        QStringList out;
        for (const Sent& s : sent)
            out << s.type;
        return out;
    }
    const Sent* lastOf(const QString& type) const {
        // Walks backwards to find the newest send of that type, and gives null when there is none.
        // The pointer leads into `sent`, so a later send may invalidate it.
        for (auto it = sent.rbegin(); it != sent.rend(); ++it) {
            if (it->type == type)
                return &*it;
        }
        return nullptr;
    }

    // The event as the other side's sync would carry it.
    bj::object asEvent(const Sent& s, const QString& sender) const {
        // The event id is built as in answer(), "$" plus the transaction id, so an echoed event
        // carries the id the sender got in reply to its send.
        return bj::object{{"type", s.type.toStdString()},
                          {"sender", sender.toStdString()},
                          {"event_id", ("$" + s.txnId).toStdString()},
                          {"origin_server_ts", 1},
                          {"room_id", s.roomId.toStdString()},
                          {"content", s.content}};
    }

    std::vector<Sent> sent;
    int turnRequests = 0;
    bool failTurn = false;
    bool failSends = false;
    bj::value turn = bj::parse(R"({"username": "u", "password": "p", "uris": ["turn:turn.lumo.test:3478"], "ttl": 60})");
    // Being declared after the fields that answer() uses, the client is built after them and
    // destroyed before them.
    zanth::MatrixApiExt client;

private:
    static bj::object bodyOf(const zanth::HttpRequest& request) {
        // A JSON object is preferred, then the raw body. Raw text that is malformed or not an
        // object throws; a request with neither gives an empty object.
        if (request.json && request.json->is_object())
            return request.json->get_object();
        if (request.raw)
            return bj::parse(request.raw->toStdString()).as_object();
        return {};
    }
    QCoro::Task<zanth::HttpReply> answer(zanth::HttpRequest request) {
        zanth::HttpReply reply;
        reply.request = request;
        reply.statusCode = 200;
        const QString path = QUrl(request.url).path();
        if (path.endsWith("/voip/turnServer")) {
            // Counted before the failure check, so refused requests count too.
            ++turnRequests;
            if (failTurn) {
                reply.statusCode = 500;
                reply.json = bj::parse(R"({"errcode": "M_UNKNOWN", "error": "down"})");
            } else {
                reply.json = turn;
            }
            co_return reply;
        }
        if (request.method == "PUT" && path.contains("/send/")) {
            // A refused send is not kept, so `sent`, types() and lastOf() show accepted events
            // only.
            if (failSends) {
                reply.statusCode = 500;
                reply.json = bj::parse(R"({"errcode": "M_UNKNOWN", "error": "down"})");
                co_return reply;
            }
            // Counted from the end, so the prefix does not matter: for
            // .../rooms/!r:t/send/m.call.invite/t1 the last part is t1, the second from the end
            // the type and the fourth from the end the room.
            const QStringList parts = path.split('/');
            Sent s{QUrl::fromPercentEncoding(parts.at(parts.size() - 4).toUtf8()),
                   QUrl::fromPercentEncoding(parts.at(parts.size() - 2).toUtf8()),
                   QUrl::fromPercentEncoding(parts.last().toUtf8()),
                   bodyOf(request)};
            sent.push_back(s);
            reply.json = bj::object{{"event_id", ("$" + s.txnId).toStdString()}};
            co_return reply;
        }
        // Other routes end here, the fetch of an event among them, which is how a test gets a
        // failing fetch without scripting one.
        reply.statusCode = 404;
        reply.json = bj::parse(R"({"errcode": "M_UNRECOGNIZED", "error": "no such route"})");
        co_return reply;
    }
};

// What a session asks of the call service, recorded.
class RecordingService final : public CallServiceLink {
public:
    QCoro::Task<void> initialize() override {
        ++initializations;
        co_return;
    }
    QCoro::Task<void> dispose() override {
        ++disposals;
        co_return;
    }
    QCoro::Task<void> saveToCallsLog(zanth::CallLog entry) override {
        log.push_back(entry);
        co_return;
    }
    QCoro::Task<void> switchWakelock(bool on) override {
        wakeLock << on;
        co_return;
    }
    void enableProximity() override { ++proximity; }
    std::optional<QString> currentUserId() override { return userId; }
    void setVoipBusy(bool value) override { busy << value; }

    // Empty until a test or the harness fills it in; currentUserId() returns it as it is.
    std::optional<QString> userId;
    int initializations = 0;
    int disposals = 0;
    std::vector<zanth::CallLog> log;
    QList<bool> wakeLock;
    int proximity = 0;
    QList<bool> busy;
};

// Every "[VoIP]" entry written while it lives.
class LogCapture {
public:
    LogCapture() {
        // Takes the place of the current sink in the shared VoipLogs and keeps the old one for the
        // destructor. Nested captures must therefore end in reverse order, and an inner one keeps
        // its entries from the outer. The sink captures `this`, so a capture must not move.
        m_previous = VoipLogs::instance().setSink([this](const QString& entry) { entries << entry; });
    }
    ~LogCapture() { VoipLogs::instance().setSink(m_previous); }
    bool contains(const QString& text) const {
        for (const QString& e : entries) {
            if (e.contains(text))
                return true;
        }
        return false;
    }
    QStringList entries;

private:
    VoipLogs::Sink m_previous;
};

} // namespace testing_support::voip
