#pragma once

#include "web_rtc.h"

#include "zanth_common/utils/timers.h"
#include "zanth_messenger/models/user.h"
#include "zanth_messenger/models/voip/call_enums.h"
#include "zanth_messenger/models/voip/call_event.h"

#include <boost/json/object.hpp>

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QProperty>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace zanth::messenger::voip {

class VoIP;

struct CallOptions {
    QString callId;
    CallType type = CallType::voice;
    CallDirection direction = CallDirection::outgoing;
    QString localPartyId;
    VoIP* voip = nullptr;
    QString roomId;
    std::optional<QString> callerName;
    QList<boost::json::object> iceServers;
};

struct CallError {
    QString code;
    QString message;
    QString error;

    QString toString() const;
};

// One local or remote media stream of a call with its renderer.
class WrappedMediaStream {
public:
    WrappedMediaStream(QString userId, MediaStreamPtr stream, QString purpose, bool isLocal, bool audioMuted,
                       bool videoMuted, std::unique_ptr<VideoRenderer> renderer);

    QCoro::Task<void> initialize();
    QCoro::Task<void> dispose();
    void setNewStream(MediaStreamPtr stream);
    // Null in a build without a media engine's renderer.
    VideoRenderer* renderer() const { return m_renderer.get(); }

    const QString& userId() const { return m_userId; }
    const MediaStreamPtr& stream() const { return m_stream; }
    const QString& purpose() const { return m_purpose; }
    void setPurpose(QString purpose) { m_purpose = std::move(purpose); }
    bool isLocal() const { return m_isLocal; }
    bool audioMuted() const { return m_audioMuted; }
    void setAudioMuted(bool muted) { m_audioMuted = muted; }
    bool videoMuted() const { return m_videoMuted; }
    void setVideoMuted(bool muted) { m_videoMuted = muted; }
    // A stream without audio (video) tracks counts as muted whatever was declared.
    bool isAudioMuted() const { return m_stream && m_stream->audioTracks().empty() ? true : m_audioMuted; }
    bool isVideoMuted() const { return m_stream && m_stream->videoTracks().empty() ? true : m_videoMuted; }
    bool stopped() const { return m_stopped; }
    void setStopped(bool stopped) { m_stopped = stopped; }

private:
    QString m_userId;
    MediaStreamPtr m_stream;
    QString m_purpose;
    bool m_isLocal = false;
    bool m_audioMuted = false;
    bool m_videoMuted = false;
    bool m_stopped = false;
    std::unique_ptr<VideoRenderer> m_renderer;
};

// One call between the user and the other member of a room: its peer connection, streams, timers
// and states. Everything runs on the UI thread; its waits interleave with received events, the
// timers and the peer connection's callbacks, guarded by the state, offerOrAnswerSent and
// hangupSent.
class CallSession : public QObject, public std::enable_shared_from_this<CallSession> {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kInviteTimeout{60};
    static constexpr std::chrono::seconds kCandidatesDelay{3};

    explicit CallSession(CallOptions options);
    ~CallSession() override;

    const CallOptions& options() const { return m_options; }
    const QString& callId() const { return m_options.callId; }
    bool isOutgoing() const { return m_options.direction == CallDirection::outgoing; }
    bool isVoiceOnly() const { return m_options.type == CallType::voice; }

    CallState state() const { return m_state; }
    QBindable<CallState> bindableState() { return &m_state; }
    std::chrono::seconds talkDuration() const { return m_talkDuration; }
    QBindable<std::chrono::seconds> bindableTalkDuration() { return &m_talkDuration; }
    bool speakerOn() const { return m_speakerOn; }
    bool localHold() const { return m_localHold; }
    bool isRinging() const { return m_state == CallState::ringing; }
    bool isConnected() const { return m_state == CallState::connected; }
    bool callHasEnded() const { return m_state == CallState::ended; }

    const std::optional<QString>& remoteUserId() const { return m_remoteUserId; }
    void setRemoteUserId(QString userId) { m_remoteUserId = std::move(userId); }
    const std::optional<QString>& remotePartyId() const { return m_remotePartyId; }
    void setRemotePartyId(std::optional<QString> partyId) { m_remotePartyId = std::move(partyId); }
    const std::optional<User>& companion() const { return m_companion; }
    const std::optional<User>& localParticipant() const { return m_localParticipant; }
    const std::optional<CallError>& lastError() const { return m_lastError; }
    const PeerConnectionPtr& peerConnection() const { return m_peerConnection; }
    const std::vector<std::shared_ptr<WrappedMediaStream>>& streams() const { return m_streams; }
    const std::optional<SDPStreamMetadata>& remoteStreamMetadata() const { return m_remoteStreamMetadata; }
    const QList<IceCandidate>& pendingRemoteCandidates() const { return m_pendingRemoteCandidates; }
    const QList<IceCandidate>& localCandidates() const { return m_localCandidates; }
    bool offerOrAnswerSent() const { return m_offerOrAnswerSent; }
    bool hangupSent() const { return m_hangupSent; }
    bool answeredLocally() const { return m_answeredLocally; }
    std::shared_ptr<WrappedMediaStream> localUserMediaStream() const;
    std::shared_ptr<WrappedMediaStream> remoteUserMediaStream() const;
    bool hasRemoteStreams() const;
    bool isMicrophoneMuted() const;
    bool isLocalVideoMuted() const;
    bool remoteOnHold() const { return m_remoteOnHold; }
    // Connected and sending nothing: every transceiver inactive or receiving only.
    bool isLocalOnHold() const;
    // The other party's display name: the companion's for an outgoing call, the invite's caller
    // name for an incoming one.
    std::optional<QString> companionUserName() const;

    // The call screen's controls. The track states change at once; the other side learns of
    // the mute from the stream metadata sent after it.
    void setMicrophoneMuted(bool muted);
    void setLocalVideoMuted(bool muted);
    void toggleSpeaker();

    QCoro::Task<void> initialize();
    QCoro::Task<void> initOutboundCall();
    QCoro::Task<void> initWithInvite(CallType type, SessionDescription offer,
                                     std::optional<SDPStreamMetadata> metadata, std::int64_t lifetimeMs);
    QCoro::Task<void> answer();
    void reject();
    QCoro::Task<void> hangup(std::optional<QString> reason = std::nullopt, bool suppressEvent = true);
    QCoro::Task<void> terminate(CallParty party, QString reason, bool emitHangup);
    QCoro::Task<void> dispose();

    QCoro::Task<void> onRejectReceived(std::optional<QString> reason);
    void onSelectAnswerReceived(std::optional<QString> selectedPartyId);
    QCoro::Task<void> onAssertedIdentityReceived(AssertedIdentity identity);
    QCoro::Task<void> onAnswerReceived(SessionDescription answer, std::optional<SDPStreamMetadata> metadata);
    QCoro::Task<void> onNegotiateReceived(SessionDescription description, std::optional<SDPStreamMetadata> metadata);
    QCoro::Task<void> onCandidatesReceived(QList<IceCandidate> candidates);
    QCoro::Task<void> onSDPStreamMetadataReceived(SDPStreamMetadata metadata);
    QCoro::Task<void> restartIce();

    void setCallState(CallState state);
    void setVoipBusy(bool busy);
    void fireCallEvent(CallEventType type);

    // The time since the call connected, to the millisecond (the hang-up's "duration").
    std::chrono::milliseconds talkTime() const;

    QString toString() const;

Q_SIGNALS:
    // Every fired call event, for the call screen.
    void callEvent(zanth::messenger::voip::CallEventType type);
    // A mute, speaker or hold flag changed.
    void controlsChanged();

private:
    QCoro::Task<void> preparePeerConnection();
    QCoro::Task<void> negotiate();
    QCoro::Task<void> gotLocalOffer(SessionDescription offer);
    void getLocalOfferFailed(const QString& failure);
    QCoro::Task<bool> getParticipants();
    QCoro::Task<void> candidateReady();
    void onIceConnectionState(RtcIceConnectionState state);
    void onIceGatheringState(RtcIceGatheringState state);
    QCoro::Task<MediaStreamPtr> getUserMedia(CallType type);
    void getUserMediaFailed(const QString& failure);
    QCoro::Task<void> addLocalStream(MediaStreamPtr stream, QString purpose);
    QCoro::Task<void> addRemoteStream(MediaStreamPtr stream);
    void updateRemoteSDPStreamMetadata(const SDPStreamMetadata& metadata);
    SDPStreamMetadata localSDPStreamMetadata() const;
    void tryRemoveStoppedStreams();
    QCoro::Task<void> updateMuteStatus();
    void enableSpeaker();
    void disableSpeaker();
    void runTalkTimer();
    void enableSensors();
    QCoro::Task<void> cleanUp();
    // Starts a terminate that the caller does not wait for.
    void startTerminate(CallParty party, QString reason, bool emitHangup);
    // The hang-up reason the other side must hear, sent once before a local end.
    QCoro::Task<void> sendHangupBeforeLocalEnd(QString reason);

    CallOptions m_options;
    std::optional<QString> m_remoteUserId;
    std::optional<QString> m_remotePartyId;
    std::optional<CallError> m_lastError;
    std::optional<User> m_companion;
    std::optional<User> m_localParticipant;
    PeerConnectionPtr m_peerConnection;
    std::optional<SDPStreamMetadata> m_remoteStreamMetadata;
    QList<IceCandidate> m_pendingRemoteCandidates;
    QList<IceCandidate> m_localCandidates;
    std::vector<RtpSenderPtr> m_userMediaSenders;
    std::vector<RtpSenderPtr> m_screenShareSenders;
    std::vector<std::shared_ptr<WrappedMediaStream>> m_streams;
    TimerPtr m_inviteTimer;
    TimerPtr m_ringingTimer;
    TimerPtr m_talkTimer;
    TimerPtr m_candidatesTimer;
    QProperty<std::chrono::seconds> m_talkDuration{std::chrono::seconds(0)};
    QProperty<CallState> m_state{CallState::fledgling};
    bool m_localHold = false;
    bool m_remoteOnHold = false;
    bool m_speakerOn = false;
    bool m_answeredLocally = false;
    bool m_offerInProgress = false;
    bool m_ignoringOffer = false;
    bool m_candidatesSent = false;
    bool m_candidatesSending = false;
    bool m_offerOrAnswerSent = false;
    bool m_hangupSent = false;
    bool m_answering = false;
    // Candidates that arrive while the answer is still being applied name m-lines the connection
    // does not know yet; they wait for it.
    bool m_applyingAnswer = false;
    // The invite or the answer reached the other side.
    bool m_signalledOtherSide = false;
    QDateTime m_talkStartedAt;
};

} // namespace zanth::messenger::voip
