/*
 * Runs one call from set-up to clean-up: it prepares the peer connection, captures and attaches
 * media, exchanges offer, answer and candidates through the VoIP hub, and follows ICE to the
 * connected state. An outgoing call goes initOutboundCall, negotiate, gotLocalOffer,
 * onAnswerReceived; an incoming one goes initWithInvite, then answer or reject. Endings on this
 * side and rejections meet in terminate, which acts once and frees everything through cleanUp.
 * Coroutines here may overlap at a wait, so they hold a shared pointer to the session and test
 * callHasEnded again after waiting. Listeners learn of changes through fireCallEvent.
 */
#include "call_session.h"

#include "call_platform.h"
#include "voip.h"
#include "voip_logs.h"

#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/json.h"

#include <boost/json/serialize.hpp>

#include <QWidget>
#include <QApplication>

#include <exception>

namespace zanth::messenger::voip {

namespace {

namespace bj = boost::json;

// Turns a caught exception into text that outlives the catch block. C++ forbids co_await inside a
// handler, so callers keep the text and deal with the failure after the block. The pointer must
// not be null.
QString failureText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

// Failures that end a call on this side only; once the invite or the answer went out the other
// side hears them as a hang-up, so that it stops ringing or waiting.
bool isLocalFailure(const QString& reason) {
    // These codes must match the reasons passed to terminate letter for letter. "user_hangup",
    // "invite_timeout" and "answered_elsewhere" are not among them, so ending with those sends no
    // hang-up from terminate.
    static const QStringList reasons{QStringLiteral("ice_failed"),      QStringLiteral("local_offer_failed"),
                                     QStringLiteral("set_local_description"), QStringLiteral("send_invite"),
                                     QStringLiteral("no_user_media"),   QStringLiteral("fail_get_current_user_id")};
    return reasons.contains(reason);
}

// Voice asks for the microphone alone; any other type also asks for the camera that faces the
// user.
bj::object userMediaConstraints(CallType type) {
    if (type == CallType::voice)
        return bj::object{{"audio", true}, {"video", false}};
    // Preferred sizes only: a landscape webcam gives its own instead of ending the call.
    return bj::object{{"audio", true},
                      {"video", bj::object{{"facingMode", "user"},
                                           {"width", bj::object{{"ideal", 1280}}},
                                           {"height", bj::object{{"ideal", 720}}}}}};
}

// Stands in wherever a hang-up or a reject arrives without a reason.
const QString kSessionUserHangup = QStringLiteral("user_hangup");
// hangup compares against this one: an expired invite is sent to the other side even though the
// call is not connected.
const QString kInviteTimeoutReason = QStringLiteral("invite_timeout");

} // namespace

QString CallError::toString() const {
    // For example "[send_invite] message, err: cause".
    return QLatin1Char('[') + code + QStringLiteral("] ") + message + QStringLiteral(", err: ") + error;
}

// Just stores its parts; the renderer shows nothing until initialize has run. The renderer may be
// null, and the methods below test for that.
WrappedMediaStream::WrappedMediaStream(QString userId, MediaStreamPtr stream, QString purpose, bool isLocal,
                                       bool audioMuted, bool videoMuted, std::unique_ptr<VideoRenderer> renderer)
    : m_userId(std::move(userId)), m_stream(std::move(stream)), m_purpose(std::move(purpose)), m_isLocal(isLocal),
      m_audioMuted(audioMuted), m_videoMuted(videoMuted), m_renderer(std::move(renderer)) {}

QCoro::Task<void> WrappedMediaStream::initialize() {
    if (!m_renderer)
        co_return;
    auto initializing = m_renderer->initialize();
    // The renderer has to finish its own set-up before it is given a stream.
    co_await std::move(initializing);
    m_renderer->setSrcObject(m_stream);
}

// Goes from the outside in: the renderer lets go of the stream, then a local stream is disposed,
// then the renderer itself.
QCoro::Task<void> WrappedMediaStream::dispose() {
    if (m_renderer)
        m_renderer->setSrcObject(nullptr);
    // A remote stream is neither disposed nor forgotten here. Its pointer stays set, and
    // tryRemoveStoppedStreams relies on that, since it removes stopped wrappers that still have a
    // stream.
    if (m_isLocal && m_stream) {
        // The member is emptied before the wait, so a second dispose that comes in meanwhile finds
        // no stream to dispose again.
        MediaStreamPtr stream = std::exchange(m_stream, nullptr);
        auto disposing = stream->dispose();
        co_await std::move(disposing);
    }
    if (m_renderer) {
        auto disposing = m_renderer->dispose();
        co_await std::move(disposing);
    }
}

// Swaps the stream under the same wrapper, so the renderer and whoever holds the wrapper carry on
// with the new one.
void WrappedMediaStream::setNewStream(MediaStreamPtr stream) {
    m_stream = std::move(stream);
    if (m_renderer)
        m_renderer->setSrcObject(m_stream);
}

CallSession::CallSession(CallOptions options) : m_options(std::move(options)) {}

CallSession::~CallSession() {
    // Something else may still hold the connection. With its handlers emptied, it has nothing left
    // to call once the session is gone.
    if (m_peerConnection) {
        m_peerConnection->onIceCandidate = {};
        m_peerConnection->onIceGatheringState = {};
        m_peerConnection->onIceConnectionState = {};
        m_peerConnection->onTrack = {};
        m_peerConnection->onRenegotiationNeeded = {};
    }
}

// Both tests are needed, since a local screen share is also local and a remote camera has the same
// purpose. Null until addLocalStream has added the wrapper, and again after cleanUp.
std::shared_ptr<WrappedMediaStream> CallSession::localUserMediaStream() const {
    for (const auto& stream : m_streams) {
        if (stream->isLocal() && stream->purpose() == kUserMediaPurpose)
            return stream;
    }
    return nullptr;
}

// Stores the state first and fires the event last, so listeners find the talk timer and the
// speaker already set. Repeating any state but connected goes through and fires again.
void CallSession::setCallState(CallState newState) {
    // ICE may report "connected" again after a reconnection; the call is the same call, so its
    // talk time and the calls log stay as they are.
    if (newState == CallState::connected && m_state == CallState::connected)
        return;
    m_state = newState;
    if (newState == CallState::connected) {
        // An outgoing call switched its sensors on in initialize; an incoming one does so when it
        // connects.
        if (!isOutgoing())
            enableSensors();
        runTalkTimer();
        // The calls log gets an entry only when the companion is known by name. getParticipants
        // looks the companion up while the invite is being prepared.
        if (m_companion && m_companion->displayName()) {
            CallLog entry;
            entry.callId = callId();
            entry.callerName = m_companion->displayName();
            entry.roomId = m_options.roomId;
            entry.callerId = m_localParticipant ? std::optional<QString>(m_localParticipant->memberId())
                                                : std::nullopt;
            entry.inviteeId = m_companion->memberId();
            entry.hasVideo = !isVoiceOnly();
            if (CallServiceLink* service = m_options.voip->links().service) {
                // The entry is copied into the task, so saving does not hold up the state change.
                spawn(
                    this, [service, entry]() { return service->saveToCallsLog(entry); },
                    "CallSession::saveToCallsLog");
            }
        }
        // A video call talks through the loudspeaker; for a voice call onIceConnectionState
        // switches it off right after this method returns.
        if (!isVoiceOnly())
            enableSpeaker();
    }
    voipLog().i(QStringLiteral("CallState => ") + voip::toString(newState));
    fireCallEvent(CallEventType::state);
}

// Starts the talk time afresh in two forms: m_talkDuration grows by one second per tick, while
// m_talkStartedAt lets talkTime measure by the clock. Late ticks make the first lag but not the
// second.
void CallSession::runTalkTimer() {
    m_talkTimer.reset();
    m_talkDuration = std::chrono::seconds(0);
    m_talkStartedAt = clock::now();
    m_talkTimer = timers::periodic(std::chrono::seconds(1), [this] {
        m_talkDuration = m_talkDuration.value() + std::chrono::seconds(1);
    });
}

std::chrono::milliseconds CallSession::talkTime() const {
    // A call that never connected has no start time and reports 0.
    if (!m_talkStartedAt.isValid())
        return std::chrono::milliseconds(0);
    // The system clock may be set back during a call. A start at 12:00:05 read at 12:00:00 would
    // give -5000 ms, which becomes 0.
    return std::chrono::milliseconds(std::max<qint64>(0, m_talkStartedAt.msecsTo(clock::now())));
}

void CallSession::enableSensors() {
    CallServiceLink* service = m_options.voip->links().service;
    if (!service)
        return;
    // A video call keeps the screen awake, a voice call watches the proximity sensor instead.
    // cleanUp switches the wake lock off again under the same video test.
    if (!isVoiceOnly()) {
        spawn(
            this, [service]() { return service->switchWakelock(true); }, "CallSession::switchWakelock");
    } else {
        service->enableProximity();
    }
}

void CallSession::setVoipBusy(bool busy) {
    if (CallServiceLink* service = m_options.voip->links().service)
        service->setVoipBusy(busy);
}

// Does the session's own part for an event and only then emits the signal. For an error,
// m_lastError has to be set beforehand, or the posted failure carries the general text.
void CallSession::fireCallEvent(CallEventType type) {
    voipLog().i(QStringLiteral("CallEvent => ") + voip::toString(type));
    switch (type) {
    case CallEventType::error: {
        AppException failure;
        failure.message = m_lastError && !m_lastError->message.isEmpty() ? m_lastError->message
                                                                          : QStringLiteral("Непредвиденная ошибка");
        failure.show = false;
        EventBus::instance().post(failure);
        break;
    }
    case CallEventType::localHoldUnhold:
        voipLog().i(QStringLiteral("Call hold event, local %1, remote %2")
                        .arg(m_localHold ? "true" : "false", m_remoteOnHold ? "true" : "false"));
        break;
    case CallEventType::feedsChanged:
        // Stopped wrappers leave the list before the signal goes out, so listeners do not meet
        // them. This changes m_streams, and a loop over the streams that fires this event must
        // therefore run on a copy.
        tryRemoveStoppedStreams();
        break;
    default:
        break;
    }
    Q_EMIT callEvent(type);
}

QCoro::Task<void> CallSession::initialize() {
    voipLog().i(QStringLiteral("Call session initialize"));
    // Focus exists only with widgets; under a plain QCoreApplication the cast gives null and the
    // step is skipped.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        if (QWidget* focused = app->focusWidget())
            focused->clearFocus();
    }
    // Marks the service busy until terminate or dispose clears it.
    setVoipBusy(true);
    if (CallServiceLink* service = m_options.voip->links().service) {
        // Service set-up runs on its own; this method does not wait for it to finish.
        spawn(
            this, [service]() { return service->initialize(); }, "VoipService::initialize");
    }
    if (isOutgoing())
        enableSensors();
    co_return;
}

// The order is fixed: connection, microphone and camera, tracks, then the offer. An offer
// describes the tracks attached at the time it is made, so negotiating earlier would leave them
// out.
QCoro::Task<void> CallSession::initOutboundCall() {
    auto self = shared_from_this();
    auto preparing = preparePeerConnection();
    co_await std::move(preparing);
    // The user may hang up during any wait, and terminate then releases the connection, so the
    // test is repeated after each one.
    if (callHasEnded())
        co_return;
    // gotLocalOffer reads this state to decide that the offer goes out as an invite and not as a
    // renegotiation.
    setCallState(CallState::createOffer);
    auto media = getUserMedia(m_options.type);
    MediaStreamPtr stream = co_await std::move(media);
    if (callHasEnded())
        co_return;
    // A null stream means the capture failed, and getUserMedia has then already begun to end the
    // call.
    if (stream) {
        auto adding = addLocalStream(stream, kUserMediaPurpose);
        co_await std::move(adding);
        if (callHasEnded())
            co_return;
    }
    // preparePeerConnection only logs its failure, leaving the connection null, so it is tested
    // here.
    if (!m_peerConnection)
        co_return;
    auto negotiating = negotiate();
    co_await std::move(negotiating);
}

QCoro::Task<void> CallSession::initWithInvite(CallType, SessionDescription offer,
                                              std::optional<SDPStreamMetadata> metadata, std::int64_t lifetimeMs) {
    auto self = shared_from_this();
    auto preparing = preparePeerConnection();
    co_await std::move(preparing);
    if (callHasEnded())
        co_return;
    // Must come before the offer is applied: that step can report remote tracks, and
    // addRemoteStream ignores a stream it has no metadata for.
    if (metadata)
        updateRemoteSDPStreamMetadata(*metadata);
    if (m_peerConnection) {
        std::optional<QString> failure;
        try {
            auto setting = m_peerConnection->setRemoteDescription(offer);
            co_await std::move(setting);
        } catch (...) {
            failure = failureText(std::current_exception());
        }
        if (failure) {
            getLocalOfferFailed(*failure);
            co_return;
        }
    }
    if (callHasEnded())
        co_return;
    auto media = getUserMedia(m_options.type);
    MediaStreamPtr stream = co_await std::move(media);
    // A session that ended meanwhile (no microphone) goes no further: nothing would ring for it.
    if (callHasEnded())
        co_return;
    if (stream) {
        auto adding = addLocalStream(stream, kUserMediaPurpose);
        co_await std::move(adding);
        if (callHasEnded())
            co_return;
    }
    // Set once media is ready, and required by reject, which refuses any other state.
    setCallState(CallState::ringing);
    // The session owns the timer, so a strong pointer in its handler would keep the session alive;
    // the weak one lets it go.
    std::weak_ptr<CallSession> weak = self;
    // Rings for as long as the invite is valid: a lifetime of 30000 gives 30 seconds. If the call
    // is answered or ended by then, the handler finds another state and hangs up nothing.
    m_ringingTimer = timers::singleShot(std::chrono::milliseconds(lifetimeMs), [weak] {
        auto session = weak.lock();
        if (!session)
            return;
        const bool stillRinging = session->m_state == CallState::ringing;
        if (stillRinging) {
            voipLog().d(QStringLiteral("Call invite has expired. Hanging up."));
            session->fireCallEvent(CallEventType::hangup);
            spawn(
                session.get(), [session]() { return session->hangup(kInviteTimeoutReason); }, "CallSession::ringingTimeout");
        }
        if (session->m_ringingTimer)
            session->m_ringingTimer->cancel();
    });
}

// Creates the answer, sends it, and only then applies it locally. The candidates that came while
// ringing are added first; the remote description they need was set by initWithInvite.
QCoro::Task<void> CallSession::answer() {
    auto self = shared_from_this();
    // Once the answer is out, a further press changes nothing.
    if (m_offerOrAnswerSent)
        co_return;
    auto stopping = m_options.voip->plugin().stopRingtone();
    co_await std::move(stopping);
    if (isOutgoing() || !m_peerConnection)
        co_return;
    // A second press while this one waits does nothing.
    if (m_answering)
        co_return;
    m_answering = true;
    std::optional<SessionDescription> answer;
    std::optional<QString> failure;
    try {
        auto creating = m_peerConnection->createAnswer({});
        answer = co_await std::move(creating);
        // Loops over a copy, because candidates arriving during a wait are appended to the member
        // list.
        for (const IceCandidate& candidate : QList<IceCandidate>(m_pendingRemoteCandidates)) {
            auto adding = m_peerConnection->addCandidate(candidate);
            co_await std::move(adding);
        }
    } catch (...) {
        failure = failureText(std::current_exception());
    }
    m_answering = false;
    // Ending the call during the waits may itself have caused the failure, so this is tested
    // before the failure is reported.
    if (callHasEnded())
        co_return;
    const auto local = localUserMediaStream();
    // An answer without text, type or a local stream cannot be sent; it ends the call the same way
    // as an exception.
    if (failure || !answer || !answer->sdp || !answer->type || !local || !local->stream()) {
        getLocalOfferFailed(failure.value_or(QStringLiteral("Error while creating answer")));
        co_return;
    }
    setCallState(CallState::createAnswer);
    const CallCapabilities capabilities{false, false};
    SDPStreamMetadata metadata;
    // A kind of media with no track is announced as muted: a voice call sends audio not muted and
    // video muted.
    metadata.streams.emplace_back(local->stream()->id(),
                                  SDPStreamPurpose{kUserMediaPurpose, local->stream()->audioTracks().empty(),
                                                   local->stream()->videoTracks().empty()});
    std::optional<QString> eventId;
    try {
        auto sending = m_options.voip->sendAnswerCall(m_options.roomId, callId(), *answer->sdp, m_options.localPartyId,
                                                      capabilities, metadata, *answer->type);
        eventId = co_await std::move(sending);
    } catch (...) {
        failure = failureText(std::current_exception());
    }
    if (failure) {
        voipLog().e(QStringLiteral("CallSession::answer => ") + *failure);
        co_return;
    }
    // Set as soon as the answer is out and before the test for an ended call: from here a local
    // failure has to be told to the other side, and sendHangupBeforeLocalEnd checks this flag.
    m_signalledOtherSide = true;
    voipLog().i(QStringLiteral("Answer => ") + eventId.value_or(QString()));
    if (callHasEnded())
        co_return;
    try {
        // Applying the description is what starts candidate gathering, so this side's candidates
        // follow the answer and do not overtake it.
        auto setting = m_peerConnection->setLocalDescription(*answer);
        co_await std::move(setting);
    } catch (...) {
        failure = failureText(std::current_exception());
    }
    if (failure) {
        getLocalOfferFailed(*failure);
        co_return;
    }
    if (callHasEnded())
        co_return;
    setCallState(CallState::connecting);
    // From here onCandidatesReceived may hand candidates straight to the connection, and answer
    // does nothing when called again.
    m_offerOrAnswerSent = true;
    m_answeredLocally = true;
}

// Ends the call on this side at once and sends the rejection separately, so a slow or failing send
// does not keep the call open.
void CallSession::reject() {
    if (m_state != CallState::ringing) {
        voipLog().e(QStringLiteral("Call must be in 'ringing' state to reject!"));
        return;
    }
    voipLog().i(QStringLiteral("Rejecting call: ") + callId());
    startTerminate(CallParty::local, kSessionUserHangup, true);
    VoIP* hub = m_options.voip;
    const QString roomId = m_options.roomId;
    const QString id = callId();
    const QString party = m_options.localPartyId;
    // The task works on copies and the hub alone, since terminate takes the session out of the hub
    // and it may be gone before the send completes.
    spawn(
        hub, [hub, roomId, id, party]() -> QCoro::Task<void> {
            auto sending = hub->sendCallReject(roomId, id, party);
            co_await std::move(sending);
        },
        "CallSession::reject");
}

// Either ends the call here or sends a hang-up event. After a successful send this method does not
// terminate the session; it sets m_hangupSent, and a second hangup then ends it locally.
QCoro::Task<void> CallSession::hangup(std::optional<QString> reason, bool suppressEvent) {
    auto self = shared_from_this();
    auto stopping = m_options.voip->plugin().stopRingtone();
    co_await std::move(stopping);
    // Tested after the ringtone wait, in which another path may have ended the call.
    if (callHasEnded())
        co_return;
    const QString given = reason.value_or(kSessionUserHangup);
    // The timer that runs while the call waits to be picked up: the invite timer for an outgoing
    // call, the ringing timer for an incoming one.
    const TimerPtr& ownTimer = isOutgoing() ? m_inviteTimer : m_ringingTimer;
    const bool ownTimerSet = ownTimer && ownTimer->isActive();
    // Ends locally after an earlier hang-up, on an ICE failure, or when the call is neither
    // connected nor waiting on its timer. Hanging up while the offer is still being made ends
    // locally; with the invite timer running or the call connected, an event is sent. An expired
    // invite is also sent, unless a hang-up already went out.
    const bool endLocally = m_hangupSent || given == QStringLiteral("ice_failed") ||
                            (given != kInviteTimeoutReason && m_state != CallState::connected && !ownTimerSet);
    if (endLocally) {
        auto terminating = terminate(CallParty::local, given, !suppressEvent);
        co_await std::move(terminating);
        co_return;
    }
    std::optional<QString> eventId;
    std::optional<QString> failure;
    try {
        auto sending = m_options.voip->sendHangupCall(callId(), talkTime(), m_options.localPartyId, given,
                                                      m_options.roomId);
        eventId = co_await std::move(sending);
    } catch (...) {
        failure = failureText(std::current_exception());
    }
    // When the event cannot be sent the call still ends here, so the user is not left in it.
    if (failure) {
        voipLog().e(QStringLiteral("CallSession::hangup => ") + *failure);
        auto terminating = terminate(CallParty::local, given, !suppressEvent);
        co_await std::move(terminating);
        co_return;
    }
    voipLog().i(QStringLiteral("Hangup => ") + eventId.value_or(QString()));
    if (eventId)
        m_hangupSent = true;
}

// Lets terminate tell the other side about a failure on this one. Does nothing if no invite or
// answer went out, as nobody is waiting then, or if a hang-up was already sent.
QCoro::Task<void> CallSession::sendHangupBeforeLocalEnd(QString reason) {
    if (!m_signalledOtherSide || m_hangupSent)
        co_return;
    // Set before the send, so another ending that comes in during the wait does not send a second
    // one.
    m_hangupSent = true;
    try {
        auto sending = m_options.voip->sendHangupCall(callId(), talkTime(), m_options.localPartyId, reason,
                                                      m_options.roomId);
        co_await std::move(sending);
    } catch (const std::exception& e) {
        voipLog().e(QStringLiteral("CallSession::hangup => ") + QString::fromUtf8(e.what()));
    }
}

// Lets plain functions begin the ending without waiting for it. The task holds the session, which
// might otherwise be freed when the hub removes it.
void CallSession::startTerminate(CallParty party, QString reason, bool emitHangup) {
    auto self = shared_from_this();
    spawn(
        this, [self, party, reason, emitHangup]() { return self->terminate(party, reason, emitHangup); },
        "CallSession::terminate");
}

// The one way to the ended state in this code. The order matters: mark as ended, leave the hub,
// tell the other side if needed, release media and connection, then announce the hang-up.
// emitHangup is false where an error event was already fired.
QCoro::Task<void> CallSession::terminate(CallParty party, QString reason, bool emitHangup) {
    auto self = shared_from_this();
    // The state becomes ended before the first wait, so overlapping calls from a timer, ICE or the
    // user stop here and the clean-up runs once.
    if (m_state == CallState::ended)
        co_return;
    m_talkTimer.reset();
    m_inviteTimer.reset();
    m_ringingTimer.reset();
    m_candidatesTimer.reset();
    voipLog().i(QStringLiteral("Terminate call with reason => ") + reason);
    // Only an ending on this side with one of the local failure codes needs telling. With party
    // remote the other side already knows.
    const bool tellOtherSide = party == CallParty::local && isLocalFailure(reason);
    setCallState(CallState::ended);
    VoIP* hub = m_options.voip;
    // The hub may have moved on to another call, whose id must not be cleared.
    if (hub->currentCallId() == callId())
        hub->setCurrentCallId(std::nullopt);
    // The hub's hold on the session may be the last one outside; self keeps it alive for the rest
    // of this method.
    hub->removeSession(callId());
    if (tellOtherSide) {
        auto telling = sendHangupBeforeLocalEnd(reason);
        co_await std::move(telling);
    }
    auto cleaning = cleanUp();
    co_await std::move(cleaning);
    VoipPlugin* plugin = &hub->plugin();
    spawn(
        plugin, [plugin]() { return plugin->handleCallEnded(); }, "VoipPlugin::handleCallEnded");
    // Comes after the clean-up, so listeners see the session with its streams and connection gone.
    if (emitHangup)
        fireCallEvent(CallEventType::hangup);
    setVoipBusy(false);
}

// Frees the wake lock, the streams and the connection. Both terminate and dispose call it; a later
// run finds no streams and a null connection, and so has little left to do.
QCoro::Task<void> CallSession::cleanUp() {
    auto self = shared_from_this();
    if (!isVoiceOnly()) {
        if (CallServiceLink* service = m_options.voip->links().service) {
            auto switching = service->switchWakelock(false);
            co_await std::move(switching);
        }
    }
    try {
        // Disposing waits, and another coroutine may add or remove streams meanwhile, which would
        // break a loop over the member itself.
        for (const auto& stream : std::vector(m_streams)) {
            auto disposing = stream->dispose();
            co_await std::move(disposing);
        }
    } catch (const std::exception& e) {
        voipLog().e(QStringLiteral("CallSession::cleanUp => ") + QString::fromUtf8(e.what()));
    }
    m_streams.clear();
    // The member is emptied first, so coroutines that wake up during the closing see that there is
    // no connection.
    if (PeerConnectionPtr connection = std::exchange(m_peerConnection, nullptr)) {
        // Closing changes the connection's states; with the handlers emptied those changes do not
        // come back into a call that is ending.
        connection->onIceCandidate = {};
        connection->onIceGatheringState = {};
        connection->onIceConnectionState = {};
        connection->onTrack = {};
        connection->onRenegotiationNeeded = {};
        try {
            auto closing = connection->close();
            co_await std::move(closing);
            auto disposing = connection->dispose();
            co_await std::move(disposing);
        } catch (const std::exception& e) {
            voipLog().e(QStringLiteral("CallSession::cleanUp => ") + QString::fromUtf8(e.what()));
        }
    }
}

// Releases resources without ending the call in the protocol's sense: the state stays as it is,
// nothing is sent and the hub is not told. terminate does those things.
QCoro::Task<void> CallSession::dispose() {
    auto self = shared_from_this();
    voipLog().i(QStringLiteral("Call session dispose"));
    if (CallPlatform* platform = m_options.voip->links().platform) {
        auto ending = platform->endAllCalls();
        co_await std::move(ending);
    }
    auto cleaning = cleanUp();
    co_await std::move(cleaning);
    if (CallServiceLink* service = m_options.voip->links().service) {
        auto disposing = service->dispose();
        co_await std::move(disposing);
    }
    setVoipBusy(false);
}

// A reject counts only while the call is waiting to be answered: invite sent, ringing, or an
// incoming call still in its first state. One that arrives after connecting, say, is logged and
// ignored.
QCoro::Task<void> CallSession::onRejectReceived(std::optional<QString> reason) {
    auto self = shared_from_this();
    voipLog().i(QStringLiteral("Reject received for call ID ") + callId());
    const bool waiting = m_state == CallState::inviteSent || m_state == CallState::ringing ||
                         (m_state == CallState::fledgling && !isOutgoing());
    if (!waiting) {
        voipLog().e(QStringLiteral("Call is in state: ") + voip::toString(m_state.value()) +
                    QStringLiteral(", ignoring reject"));
        co_return;
    }
    // The remote party ended it, so terminate sends no hang-up back.
    auto terminating = terminate(CallParty::remote, reason.value_or(kSessionUserHangup), true);
    co_await std::move(terminating);
}

// The caller names the one device whose answer it took. If an incoming call here is "A" and the
// event selects "B", this device stops with "answered_elsewhere"; if it selects "A", nothing
// changes.
void CallSession::onSelectAnswerReceived(std::optional<QString> selectedPartyId) {
    if (isOutgoing()) {
        voipLog().w(QStringLiteral("Got select_answer for an outbound call, ignoring"));
        return;
    }
    if (!selectedPartyId) {
        voipLog().w(QStringLiteral("Got nonsensical select_answer with null/undefined selected_party_id, ignoring"));
        return;
    }
    if (*selectedPartyId != m_options.localPartyId) {
        voipLog().w(QStringLiteral("Got select_answer for party ID ") + *selectedPartyId +
                    QStringLiteral(", we are party ID ") + m_options.localPartyId + QStringLiteral("."));
        startTerminate(CallParty::remote, QStringLiteral("answered_elsewhere"), true);
    }
}

QCoro::Task<void> CallSession::onAssertedIdentityReceived(AssertedIdentity) {
    // The identity itself is not kept; listeners are only told that one arrived.
    fireCallEvent(CallEventType::assertedIdentityChanged);
    co_return;
}

// The peer connection and negotiation.

QCoro::Task<void> CallSession::preparePeerConnection() {
    auto self = shared_from_this();
    WebRtcPlatform* webRtc = m_options.voip->links().webRtc;
    PeerConnectionPtr connection;
    std::optional<QString> failure;
    try {
        // Thrown so that a missing platform takes the same path as a failed creation: it is logged
        // and m_peerConnection stays null, which callers test.
        if (!webRtc)
            throw std::runtime_error("no WebRTC platform");
        bj::array servers;
        for (const bj::object& server : m_options.iceServers)
            servers.push_back(server);
        auto creating =
            webRtc->createPeerConnection(bj::object{{"iceServers", std::move(servers)}, {"sdpSemantics", "unified-plan"}});
        connection = co_await std::move(creating);
    } catch (...) {
        failure = failureText(std::current_exception());
    }
    if (failure || !connection) {
        voipLog().e(QStringLiteral("CallSession::prepareMediaStream => ") + failure.value_or(QStringLiteral("none")));
        co_return;
    }
    m_peerConnection = connection;
    // The session owns the connection and the connection owns these handlers. Strong pointers here
    // would form a ring that keeps both alive, so each handler locks a weak one and does nothing
    // once the session is gone.
    std::weak_ptr<CallSession> weak = self;
    connection->onTrack = [weak](const RtcTrackEvent& event) {
        auto session = weak.lock();
        if (!session || event.streams.empty())
            return;
        // Only the first stream of a track is used; an event without streams was dropped above.
        MediaStreamPtr stream = event.streams.front();
        spawn(
            session.get(), [session, stream]() { return session->addRemoteStream(stream); },
            "CallSession::addRemoteStream");
    };
    // Only logged: new offers are made by negotiate and restartIce, not from here.
    connection->onRenegotiationNeeded = [weak] {
        if (auto session = weak.lock())
            voipLog().i(QString::fromLatin1(session->isOutgoing() ? "Remote" : "Local") +
                        QStringLiteral(" negotiation needed"));
    };
    connection->onIceCandidate = [weak](const IceCandidate& candidate) {
        auto session = weak.lock();
        if (!session)
            return;
        voipLog().d(QStringLiteral("onIceCandidate => ") +
                    QString::fromStdString(bj::serialize(candidate.toJson())));
        // Queued before the test below. If candidateReady is running, its loop picks the candidate
        // up; if the first batch has not gone yet, it waits for that.
        session->m_localCandidates.append(candidate);
        // Gathered after the first send: in an event of its own, or the other side may never
        // learn the address that works.
        if (session->m_candidatesSent && !session->m_candidatesSending) {
            spawn(
                session.get(), [session]() { return session->candidateReady(); }, "CallSession::candidateReady");
        }
    };
    connection->onIceGatheringState = [weak](RtcIceGatheringState state) {
        if (auto session = weak.lock())
            session->onIceGatheringState(state);
    };
    connection->onIceConnectionState = [weak](RtcIceConnectionState state) {
        if (auto session = weak.lock())
            session->onIceConnectionState(state);
    };
}

// Decides when the first batch of candidates goes: after kCandidatesDelay, or as soon as gathering
// is complete if that is sooner. Whichever comes first sets m_candidatesSent, and the other then
// finds it set and sends nothing.
void CallSession::onIceGatheringState(RtcIceGatheringState state) {
    voipLog().d(QStringLiteral("IceGatheringState => ") + voip::toString(state));
    auto self = shared_from_this();
    if (state == RtcIceGatheringState::gathering) {
        std::weak_ptr<CallSession> weak = self;
        m_candidatesTimer = timers::singleShot(kCandidatesDelay, [weak] {
            auto session = weak.lock();
            if (!session || session->m_candidatesSent)
                return;
            session->m_candidatesSent = true;
            spawn(
                session.get(), [session]() { return session->candidateReady(); }, "CallSession::candidateReady");
        });
    } else if (state == RtcIceGatheringState::complete && !m_candidatesSent) {
        m_candidatesSent = true;
        spawn(
            this, [self]() { return self->candidateReady(); }, "CallSession::candidateReady");
    }
}

QCoro::Task<void> CallSession::candidateReady() {
    auto self = shared_from_this();
    if (callHasEnded() || m_candidatesSending)
        co_return;
    // Those that arrive while this send runs go in the next one.
    m_candidatesSending = true;
    // With three candidates queued and two more arriving during the send, the first event carries
    // three and the loop goes round for the other two.
    while (!m_localCandidates.isEmpty() && !callHasEnded()) {
        // Takes the queue and empties it in one step, so candidates arriving during the wait
        // collect in a new list and none is sent twice.
        const QList<IceCandidate> batch = std::exchange(m_localCandidates, {});
        try {
            auto sending =
                m_options.voip->sendCallCandidates(m_options.roomId, callId(), m_options.localPartyId, batch);
            const std::optional<QString> eventId = co_await std::move(sending);
            voipLog().d(QStringLiteral("sendCallCandidates => ") + eventId.value_or(QString()));
        } catch (const std::exception& e) {
            voipLog().e(QStringLiteral("CallSession::sendCallCandidates => ") + QString::fromUtf8(e.what()));
        }
    }
    m_candidatesSending = false;
}

// Turns the connection's state into the call's. A disconnected state changes nothing here;
// onCandidatesReceived looks for it and restarts ICE.
void CallSession::onIceConnectionState(RtcIceConnectionState state) {
    voipLog().d(QStringLiteral("RTCIceConnectionState => ") + voip::toString(state));
    if (callHasEnded())
        return;
    // An agent that finishes its checks at once may pass straight from "checking" to "completed".
    if (state == RtcIceConnectionState::connected || state == RtcIceConnectionState::completed) {
        // Media is flowing, so candidates still queued on either side are no longer needed.
        m_localCandidates.clear();
        m_pendingRemoteCandidates.clear();
        setCallState(CallState::connected);
        // Must follow setCallState, which chooses the loudspeaker for video only; here a voice
        // call goes to the earpiece.
        if (isVoiceOnly())
            disableSpeaker();
    } else if (state == RtcIceConnectionState::failed) {
        auto self = shared_from_this();
        // "ice_failed" makes hangup end the call locally, and terminate then tells the other side,
        // because the reason is on the local failure list.
        spawn(
            this, [self]() { return self->hangup(QStringLiteral("ice_failed"), false); }, "CallSession::iceFailed");
    }
}

QCoro::Task<void> CallSession::negotiate() {
    auto self = shared_from_this();
    voipLog().i(QStringLiteral("Negotiation!"));
    // Stays set until the offer has been made and sent. onNegotiateReceived reads it to see that
    // an offer from the other side collides with ours.
    m_offerInProgress = true;
    std::optional<QString> failure;
    try {
        if (!m_peerConnection)
            throw std::runtime_error("no peer connection");
        auto creating = m_peerConnection->createOffer({});
        std::optional<SessionDescription> offer = co_await std::move(creating);
        if (offer) {
            auto handling = gotLocalOffer(*offer);
            co_await std::move(handling);
        }
    } catch (...) {
        failure = failureText(std::current_exception());
    }
    if (failure)
        getLocalOfferFailed(*failure);
    m_offerInProgress = false;
}

// Applies the offer locally, then sends it: as an invite with a push notification while the call
// is being set up, or as a renegotiation in any other state.
QCoro::Task<void> CallSession::gotLocalOffer(SessionDescription offer) {
    auto self = shared_from_this();
    if (callHasEnded()) {
        voipLog().w(QStringLiteral("Ignoring newly created offer on call ID ") + callId() +
                    QStringLiteral(" because the call has ended"));
        co_return;
    }
    std::optional<QString> failure;
    try {
        // Applying the offer starts candidate gathering. The candidates wait in m_localCandidates
        // until the gathering handler lets them go.
        auto setting = m_peerConnection->setLocalDescription(offer);
        co_await std::move(setting);
    } catch (...) {
        failure = failureText(std::current_exception());
    }
    if (failure) {
        voipLog().e(QStringLiteral("Setting local description! ") + *failure);
        startTerminate(CallParty::local, QStringLiteral("set_local_description"), true);
        co_return;
    }
    if (callHasEnded())
        co_return;
    const CallCapabilities capabilities{false, false};
    const SDPStreamMetadata metadata = localSDPStreamMetadata();
    // Still in createOffer means the other side has not heard of the call yet, so it needs an
    // invite.
    if (m_state == CallState::createOffer) {
        auto finding = getParticipants();
        const bool found = co_await std::move(finding);
        if (callHasEnded())
            co_return;
        if (!found) {
            // getParticipants has already put the reason into m_lastError. The error event tells
            // the user, so terminate is asked not to fire a hang-up as well.
            fireCallEvent(CallEventType::error);
            startTerminate(CallParty::local, QStringLiteral("send_invite"), false);
            co_return;
        }
        const QString inviteeId = m_companion ? m_companion->memberId() : kUnknownUserId;
        auto sending = m_options.voip->sendInviteToCall(
            m_options.roomId, callId(), m_options.localPartyId,
            m_localParticipant ? m_localParticipant->displayName() : std::nullopt, inviteeId,
            offer.sdp.value_or(QString()), capabilities, metadata);
        const std::optional<QString> eventId = co_await std::move(sending);
        // Recorded before the test for an ended call: the other side may now be ringing, and a
        // later failure here must reach it as a hang-up.
        m_signalledOtherSide = true;
        if (callHasEnded())
            co_return;
        CallServiceLink* service = m_options.voip->links().service;
        bj::object data{{"call_id", json::fromQString(callId())},
                        {"room_id", json::fromQString(m_options.roomId)},
                        {"event_id", json::fromQString(eventId.value_or(QString()))},
                        {"party_id", json::fromQString(m_options.localPartyId)},
                        {"lifetime", 30000},
                        {"caller_id", json::fromQString(service ? service->currentUserId().value_or(QString())
                                                                : m_options.voip->userId())},
                        {"caller_name", m_localParticipant && m_localParticipant->displayName()
                                            ? bj::value(json::fromQString(*m_localParticipant->displayName()))
                                            : bj::value(nullptr)},
                        {"invitee_id", json::fromQString(inviteeId)},
                        {"has_video", !isVoiceOnly()}};
        const QString upn = fetchUserUpn(inviteeId).value_or(QString());
        // Starts out as a failure, so a hub without a push function ends the call just like a push
        // that did not go through.
        LoadResult<bool> pushed = LoadResult<bool>::failure(QStringLiteral("Не удалось отправить уведомление"));
        if (const auto& push = m_options.voip->links().sendPush) {
            auto pushing = push(upn, std::move(data));
            pushed = co_await std::move(pushing);
        }
        if (callHasEnded())
            co_return;
        if (pushed.isSuccess()) {
            // Together with the remote party id, this lets incoming candidates go to the
            // connection once the answer is applied.
            m_offerOrAnswerSent = true;
            setCallState(CallState::inviteSent);
            std::weak_ptr<CallSession> weak = self;
            // Gives the other side kInviteTimeout to answer. The state is tested when it fires, so
            // a call that was answered meanwhile is left alone.
            m_inviteTimer = timers::singleShot(kInviteTimeout, [weak] {
                auto session = weak.lock();
                if (!session)
                    return;
                if (session->m_state == CallState::inviteSent) {
                    spawn(
                        session.get(), [session]() { return session->hangup(kInviteTimeoutReason, false); },
                        "CallSession::inviteTimeout");
                }
                if (session->m_inviteTimer)
                    session->m_inviteTimer->cancel();
            });
        } else {
            // The invite is already out at this point. The code local_offer_failed is on the local
            // failure list and m_signalledOtherSide is set, so terminate sends a hang-up that
            // stops the ringing.
            getLocalOfferFailed(pushed.errorMessage());
        }
        co_return;
    }
    // Reached in every state but createOffer: the other side knows the call and gets the new offer
    // as a negotiate event.
    auto sending = m_options.voip->sendCallNegotiate(m_options.roomId, callId(), m_options.localPartyId,
                                                     offer.sdp.value_or(QString()), offer.type.value_or(QString()),
                                                     capabilities, metadata);
    co_await std::move(sending);
}

// Fills m_localParticipant and m_companion from the room's members. False leaves the reason in
// m_lastError, for the error event that the caller fires.
QCoro::Task<bool> CallSession::getParticipants() {
    auto self = shared_from_this();
    const auto& members = m_options.voip->links().roomMembers;
    LoadResult<QList<User>> loaded = LoadResult<QList<User>>::failure(QStringLiteral("Не найден собеседник"));
    if (members) {
        auto loading = members(m_options.roomId);
        loaded = co_await std::move(loading);
    }
    if (!loaded.isSuccess() || !loaded.data || loaded.data->isEmpty()) {
        voipLog().e(QStringLiteral("CallSession::_getParticipants => ") + loaded.errorMessage());
        m_lastError = CallError{QStringLiteral("send_invite"), QStringLiteral("Не удалось получить участников звонка"),
                                loaded.errorMessage()};
        co_return false;
    }
    CallServiceLink* service = m_options.voip->links().service;
    const QString me = service ? service->currentUserId().value_or(m_options.voip->userId()) : m_options.voip->userId();
    // Cleared first, so people found by an earlier run do not survive a list they are not in.
    m_localParticipant.reset();
    m_companion.reset();
    // Takes the first suitable member for each role. From a service account, the user, Анна and
    // Борис, in that order, the companion is Анна.
    for (const User& member : *loaded.data) {
        if (member.isServiceAccount())
            continue;
        if (member.memberId() == me) {
            if (!m_localParticipant)
                m_localParticipant = member;
        } else if (!m_companion) {
            m_companion = member;
        }
    }
    // The companion must also have a UPN, because the push notification is addressed by it.
    if (m_companion && fetchUserUpn(m_companion->memberId()))
        co_return true;
    voipLog().e(QStringLiteral("CallSession::_getParticipants => Не найден собеседник"));
    m_lastError = CallError{QStringLiteral("send_invite"), QStringLiteral("Не удалось получить участников звонка"),
                            QStringLiteral("Не найден собеседник")};
    co_return false;
}

// The common end for failures in setting up or renegotiating, answers included. The error is
// stored before the event, which reads it, and terminate is told not to add a hang-up event.
void CallSession::getLocalOfferFailed(const QString& failure) {
    voipLog().e(QStringLiteral("Failed to get local offer ") + failure);
    m_lastError = CallError{QStringLiteral("local_offer_failed"), QStringLiteral("Не удалось установить соединение"),
                            failure};
    fireCallEvent(CallEventType::error);
    startTerminate(CallParty::local, QStringLiteral("local_offer_failed"), false);
}

QCoro::Task<void> CallSession::onAnswerReceived(SessionDescription answer, std::optional<SDPStreamMetadata> metadata) {
    auto self = shared_from_this();
    // Stored before the answer is applied, since applying it can report remote tracks that
    // addRemoteStream looks up here.
    if (metadata)
        updateRemoteSDPStreamMetadata(*metadata);
    if (!isOutgoing() || callHasEnded())
        co_return;
    setCallState(CallState::connecting);
    if (!m_peerConnection)
        co_return;
    // Held in a local, because ending the call during a wait sets the member to null.
    PeerConnectionPtr connection = m_peerConnection;
    // Candidates cannot be added until the remote description is in place. While this is set,
    // onCandidatesReceived queues them.
    m_applyingAnswer = true;
    try {
        auto setting = connection->setRemoteDescription(answer);
        co_await std::move(setting);
    } catch (...) {
        // Cleared before passing the failure on; otherwise later candidates would go on being
        // queued.
        m_applyingAnswer = false;
        throw;
    }
    m_applyingAnswer = false;
    // Adds what was queued before the answer took effect. The loop runs on a copy, since the
    // member list can change during the waits.
    for (const IceCandidate& candidate : QList<IceCandidate>(m_pendingRemoteCandidates)) {
        auto adding = connection->addCandidate(candidate);
        co_await std::move(adding);
    }
}

// Handles an offer or an answer sent during a call. An offer is answered at once; an answer is
// just applied.
QCoro::Task<void> CallSession::onNegotiateReceived(SessionDescription description,
                                                   std::optional<SDPStreamMetadata> metadata) {
    auto self = shared_from_this();
    // An offer collides when ours is still being made or the connection has not settled from an
    // earlier exchange.
    const bool collides =
        description.type == QStringLiteral("offer") &&
        (m_offerInProgress || !m_peerConnection || m_peerConnection->signalingState() != RtcSignalingState::stable);
    // One side has to give way. The caller keeps its own offer and ignores the other; the called
    // side carries on and takes the caller's.
    m_ignoringOffer = collides && isOutgoing();
    if (m_ignoringOffer) {
        voipLog().i(QStringLiteral("Ignoring colliding negotiate event because we're impolite"));
        co_return;
    }
    // Read before the new description is applied, because applying it can change the directions
    // this is worked out from.
    const bool heldBefore = isLocalOnHold();
    if (metadata)
        updateRemoteSDPStreamMetadata(*metadata);
    std::optional<QString> failure;
    try {
        if (!m_peerConnection)
            throw std::runtime_error("no peer connection");
        PeerConnectionPtr connection = m_peerConnection;
        auto setting = connection->setRemoteDescription(description);
        co_await std::move(setting);
        // Only an offer needs a reply; for an answer the exchange is finished once it is applied.
        if (description.type == QStringLiteral("offer")) {
            auto creating = connection->createAnswer({});
            const std::optional<SessionDescription> answer = co_await std::move(creating);
            if (answer && answer->sdp && answer->type) {
                auto sending = m_options.voip->sendCallNegotiate(m_options.roomId, callId(), m_options.localPartyId,
                                                                 *answer->sdp, *answer->type);
                co_await std::move(sending);
                auto settingLocal = connection->setLocalDescription(*answer);
                co_await std::move(settingLocal);
            }
        }
    } catch (...) {
        failure = failureText(std::current_exception());
    }
    if (failure) {
        getLocalOfferFailed(QStringLiteral("CallSession::onNegotiateReceived => ") + *failure);
        co_return;
    }
    const bool heldAfter = isLocalOnHold();
    // The event fires on a change alone, so a renegotiation that leaves the hold as it was stays
    // silent.
    if (heldAfter != heldBefore) {
        m_localHold = heldAfter;
        fireCallEvent(CallEventType::localHoldUnhold);
    }
}

// On hold means that no transceiver sends. Directions recvonly and inactive give true; one
// sendrecv among them gives false. Before the call is connected the result is false whatever the
// directions.
bool CallSession::isLocalOnHold() const {
    if (m_state != CallState::connected || !m_peerConnection)
        return false;
    bool held = true;
    for (const RtcTransceiverDirection direction : m_peerConnection->transceiverDirections()) {
        voipLog().d(QStringLiteral("Is local on hold, transceiver.currentDirection = ") + voip::toString(direction));
        if (direction != RtcTransceiverDirection::inactive && direction != RtcTransceiverDirection::recvonly)
            held = false;
    }
    return held;
}

// Adds the other side's candidates or keeps them for later, then restarts ICE if the connection
// has dropped, as new candidates can mean that the other side changed networks.
QCoro::Task<void> CallSession::onCandidatesReceived(QList<IceCandidate> candidates) {
    auto self = shared_from_this();
    for (const IceCandidate& candidate : candidates) {
        if (callHasEnded())
            co_return;
        // A candidate waits while there is no connection, no offer or answer sent, no known remote
        // party, or an answer being applied. answer and onAnswerReceived add the waiting ones.
        if (!m_peerConnection || !m_offerOrAnswerSent || !m_remotePartyId || m_applyingAnswer) {
            m_pendingRemoteCandidates.append(candidate);
            continue;
        }
        try {
            PeerConnectionPtr connection = m_peerConnection;
            auto adding = connection->addCandidate(candidate);
            co_await std::move(adding);
        } catch (const std::exception& e) {
            voipLog().e(QStringLiteral("CallSession::onCandidatesReceived => ") + QString::fromUtf8(e.what()));
        }
    }
    if (m_peerConnection && m_peerConnection->iceConnectionState() == RtcIceConnectionState::disconnected) {
        auto restarting = restartIce();
        co_await std::move(restarting);
    }
}

// Makes an offer that asks ICE to look for a path again. It is applied locally in any case but
// sent only in an established call.
QCoro::Task<void> CallSession::restartIce() {
    auto self = shared_from_this();
    voipLog().i(QStringLiteral("Ice restart!"));
    // Reset so that the gathering started by the new offer can send its first batch again.
    m_candidatesSent = false;
    if (!m_peerConnection)
        co_return;
    // Established means both sides have spoken and the call is connecting or connected. In that
    // case m_offerInProgress is set as in negotiate, so an offer from the other side in the
    // meantime counts as a collision.
    const bool established = m_offerOrAnswerSent && m_remotePartyId &&
                             (m_state == CallState::connecting || m_state == CallState::connected);
    if (established)
        m_offerInProgress = true;
    try {
        PeerConnectionPtr connection = m_peerConnection;
        auto creating = connection->createOffer(
            bj::object{{"mandatory", bj::object{{"IceRestart", true}}}, {"optional", bj::array()}});
        const std::optional<SessionDescription> offer = co_await std::move(creating);
        if (offer) {
            auto setting = connection->setLocalDescription(*offer);
            co_await std::move(setting);
            // Once both sides have spoken, the other side hears the new offer and answers it:
            // a network change then mends the call instead of ending it.
            if (established && offer->sdp && !callHasEnded()) {
                auto sending = m_options.voip->sendCallNegotiate(m_options.roomId, callId(), m_options.localPartyId,
                                                                 *offer->sdp, offer->type.value_or(QStringLiteral("offer")),
                                                                 CallCapabilities{false, false}, localSDPStreamMetadata());
                co_await std::move(sending);
            }
        }
    } catch (const std::exception& e) {
        voipLog().e(QStringLiteral("CallSession::restartIce => ") + QString::fromUtf8(e.what()));
    }
    // Tests the value taken at the start, not the present state, so only the run that set the flag
    // clears it.
    if (established)
        m_offerInProgress = false;
    m_localCandidates.clear();
}

// Media streams.

QCoro::Task<MediaStreamPtr> CallSession::getUserMedia(CallType type) {
    auto self = shared_from_this();
    std::optional<QString> failure;
    MediaStreamPtr stream;
    try {
        auto requesting = m_options.voip->plugin().mediaDevices().getUserMedia(userMediaConstraints(type));
        stream = co_await std::move(requesting);
    } catch (...) {
        failure = failureText(std::current_exception());
    }
    if (failure) {
        // Reports the failure and begins to end the call before returning null, so a caller only
        // has to test the stream and callHasEnded.
        getUserMediaFailed(*failure);
        co_return MediaStreamPtr();
    }
    co_return stream;
}

void CallSession::getUserMediaFailed(const QString& failure) {
    // A capture that fails during a connected call leaves the call running.
    if (m_state == CallState::connected)
        return;
    voipLog().w(QStringLiteral("Failed to get user media - ending call ") + failure);
    m_lastError = CallError{QStringLiteral("no_user_media"),
                            QStringLiteral("Не удалось получить доступ к микрофону, проверьте разрешения"), failure};
    fireCallEvent(CallEventType::error);
    startTerminate(CallParty::local, QStringLiteral("no_user_media"), false);
}

// Puts a local stream under its purpose and hands its tracks to the connection. A purpose already
// present keeps its wrapper and gets the new stream, so there is one local wrapper for each
// purpose.
QCoro::Task<void> CallSession::addLocalStream(MediaStreamPtr stream, QString purpose) {
    auto self = shared_from_this();
    std::shared_ptr<WrappedMediaStream> existing;
    for (const auto& wrapper : m_streams) {
        if (wrapper->isLocal() && wrapper->purpose() == purpose) {
            existing = wrapper;
            break;
        }
    }
    if (existing) {
        existing->setNewStream(stream);
    } else {
        CallServiceLink* service = m_options.voip->links().service;
        const std::optional<QString> userId = service ? service->currentUserId() : m_options.voip->userId();
        // A wrapper needs an owner, so without a user id the call ends.
        if (!userId) {
            startTerminate(CallParty::local, QStringLiteral("fail_get_current_user_id"), true);
            co_return;
        }
        auto wrapper = std::make_shared<WrappedMediaStream>(*userId, stream, purpose, true,
                                                            stream->audioTracks().empty(),
                                                            stream->videoTracks().empty(),
                                                            m_options.voip->plugin().createRenderer());
        // The renderer is made ready before the wrapper joins m_streams, so others do not find a
        // half-prepared one.
        auto initializing = wrapper->initialize();
        co_await std::move(initializing);
        m_streams.push_back(wrapper);
    }
    if (!m_peerConnection) {
        voipLog().e(QStringLiteral("CallSession::Add tracks to local stream"));
    } else {
        // A reference, so the list for this purpose is the one refilled. Senders of an earlier
        // stream are dropped first.
        auto& senders = purpose == kScreenSharePurpose ? m_screenShareSenders : m_userMediaSenders;
        senders.clear();
        std::vector<MediaStreamTrackPtr> tracks = stream->audioTracks();
        for (const auto& track : stream->videoTracks())
            tracks.push_back(track);
        // A local copy keeps the connection alive through the waits, even if the call ends and the
        // member is emptied.
        PeerConnectionPtr connection = m_peerConnection;
        for (const auto& track : tracks) {
            auto adding = connection->addTrack(track, stream);
            RtpSenderPtr sender = co_await std::move(adding);
            senders.push_back(sender);
        }
    }
    if (purpose == kUserMediaPurpose) {
        // Video starts on the loudspeaker and voice on the earpiece. The track is not touched
        // while the app is in the background, but the flag is set either way.
        m_speakerOn = !isVoiceOnly();
        if (!m_options.voip->plugin().isBackground() && !stream->audioTracks().empty())
            stream->audioTracks().front()->enableSpeakerphone(m_speakerOn);
    }
    fireCallEvent(CallEventType::feedsChanged);
}

QCoro::Task<void> CallSession::addRemoteStream(MediaStreamPtr stream) {
    auto self = shared_from_this();
    // Metadata says what a stream is for. Without an entry the stream is ignored, which is why the
    // code that applies a description stores the metadata first.
    const SDPStreamPurpose* entry = m_remoteStreamMetadata ? m_remoteStreamMetadata->find(stream->id()) : nullptr;
    if (!entry) {
        voipLog().i(QStringLiteral("Ignoring stream with id ") + stream->id() +
                    QStringLiteral(" because we didn't get any metadata about it"));
        co_return;
    }
    // Copied, because the metadata may be replaced while the renderer is being prepared, and the
    // pointer would then lead nowhere.
    const SDPStreamPurpose purpose = *entry;
    for (const auto& wrapper : m_streams) {
        // The purpose is what identifies a remote stream here: a new camera stream, for example,
        // takes the place of the old one in the same wrapper.
        if (!wrapper->isLocal() && wrapper->purpose() == purpose.purpose) {
            wrapper->setNewStream(stream);
            fireCallEvent(CallEventType::feedsChanged);
            co_return;
        }
    }
    auto wrapper = std::make_shared<WrappedMediaStream>(m_remoteUserId.value_or(QString()), stream, purpose.purpose,
                                                        false, purpose.audioMuted, purpose.videoMuted,
                                                        m_options.voip->plugin().createRenderer());
    auto initializing = wrapper->initialize();
    co_await std::move(initializing);
    m_streams.push_back(wrapper);
    fireCallEvent(CallEventType::feedsChanged);
    voipLog().i(QStringLiteral("Pushed remote stream (id=\"%1\", purpose=%2)").arg(stream->id(), purpose.purpose));
}

void CallSession::updateRemoteSDPStreamMetadata(const SDPStreamMetadata& metadata) {
    m_remoteStreamMetadata = metadata;
    // The loop needs a copy: the event fired below removes stopped wrappers from m_streams while
    // the loop is still running.
    for (const auto& wrapper : std::vector(m_streams)) {
        if (wrapper->isLocal() || !wrapper->stream())
            continue;
        const SDPStreamPurpose* entry = metadata.find(wrapper->stream()->id());
        if (!entry) {
            voipLog().i(QStringLiteral("Not found purpose for remote stream ") + wrapper->stream()->id() +
                        QStringLiteral(", remove it?"));
            // Set before the event, whose handling removes wrappers marked as stopped. The task
            // holds the wrapper itself, so it can finish disposing after the removal.
            wrapper->setStopped(true);
            spawn(
                this, [wrapper]() { return wrapper->dispose(); }, "WrappedMediaStream::dispose");
            fireCallEvent(CallEventType::feedsChanged);
        } else {
            // A stream still listed takes over the other side's current mute flags and purpose.
            wrapper->setAudioMuted(entry->audioMuted);
            wrapper->setVideoMuted(entry->videoMuted);
            wrapper->setPurpose(entry->purpose);
        }
    }
}

QCoro::Task<void> CallSession::onSDPStreamMetadataReceived(SDPStreamMetadata metadata) {
    updateRemoteSDPStreamMetadata(metadata);
    // Fired even when no stream went away, since the mute flags may have changed.
    fireCallEvent(CallEventType::feedsChanged);
    co_return;
}

// Describes the local streams for the other side, by stream id. The flags are the user's own mute
// choices; a hold by the other side is not mixed in.
SDPStreamMetadata CallSession::localSDPStreamMetadata() const {
    SDPStreamMetadata metadata;
    for (const auto& wrapper : m_streams) {
        if (wrapper->isLocal() && wrapper->stream())
            metadata.streams.emplace_back(wrapper->stream()->id(),
                                          SDPStreamPurpose{wrapper->purpose(), wrapper->audioMuted(), wrapper->videoMuted()});
    }
    return metadata;
}

void CallSession::tryRemoveStoppedStreams() {
    // A stopped remote wrapper keeps its stream pointer through dispose, so it passes this test.
    std::erase_if(m_streams, [](const auto& wrapper) { return wrapper->stream() && wrapper->stopped(); });
}

std::shared_ptr<WrappedMediaStream> CallSession::remoteUserMediaStream() const {
    for (const auto& wrapper : m_streams) {
        if (!wrapper->isLocal() && wrapper->purpose() == kUserMediaPurpose)
            return wrapper;
    }
    return nullptr;
}

bool CallSession::hasRemoteStreams() const {
    return std::any_of(m_streams.begin(), m_streams.end(), [](const auto& wrapper) { return !wrapper->isLocal(); });
}

bool CallSession::isMicrophoneMuted() const {
    const auto local = localUserMediaStream();
    // With no local stream yet, the answer is "not muted".
    return local && local->isAudioMuted();
}

bool CallSession::isLocalVideoMuted() const {
    const auto local = localUserMediaStream();
    return local && local->isVideoMuted();
}

std::optional<QString> CallSession::companionUserName() const {
    // The companion's name from the member list comes first; until it is known, the name given
    // with the call's options is used.
    if (m_companion && m_companion->displayName())
        return m_companion->displayName();
    return m_options.callerName;
}

// Changes the flag on the wrapper first; updateMuteStatus then reads it to switch the tracks and
// to tell the other side.
void CallSession::setMicrophoneMuted(bool muted) {
    if (const auto local = localUserMediaStream())
        local->setAudioMuted(muted);
    auto self = shared_from_this();
    spawn(
        this, [self]() { return self->updateMuteStatus(); }, "CallSession::updateMuteStatus");
}

void CallSession::setLocalVideoMuted(bool muted) {
    if (const auto local = localUserMediaStream())
        local->setVideoMuted(muted);
    auto self = shared_from_this();
    spawn(
        this, [self]() { return self->updateMuteStatus(); }, "CallSession::updateMuteStatus");
}

void CallSession::toggleSpeaker() {
    const bool on = !m_speakerOn;
    if (const auto local = localUserMediaStream(); local && local->stream() && !local->stream()->audioTracks().empty())
        local->stream()->audioTracks().front()->enableSpeakerphone(on);
    // The flag flips even without an audio track, so the control still shows the user's choice.
    m_speakerOn = on;
    Q_EMIT controlsChanged();
}

QCoro::Task<void> CallSession::updateMuteStatus() {
    auto self = shared_from_this();
    const auto local = localUserMediaStream();
    // A hold by the other side silences both tracks on top of the user's own mute. With the
    // microphone unmuted and the call held, the track is off, yet the wrapper still says unmuted,
    // so lifting the hold can restore it.
    const bool microphoneOff = (local && local->isAudioMuted()) || m_remoteOnHold;
    const bool cameraOff = (local && local->isVideoMuted()) || m_remoteOnHold;
    if (local && local->stream()) {
        for (const auto& track : local->stream()->audioTracks())
            track->setEnabled(!microphoneOff);
        for (const auto& track : local->stream()->videoTracks())
            track->setEnabled(!cameraOff);
    }
    Q_EMIT controlsChanged();
    // The tracks and the controls are updated in any state, but an ended call sends nothing more.
    if (callHasEnded())
        co_return;
    try {
        auto sending = m_options.voip->sendSDPStreamMetadataChanged(m_options.roomId, callId(), m_options.localPartyId,
                                                                    localSDPStreamMetadata());
        co_await std::move(sending);
    } catch (const std::exception& e) {
        voipLog().e(QStringLiteral("CallSession::updateMuteStatus => ") + QString::fromUtf8(e.what()));
    }
}

void CallSession::enableSpeaker() {
    // In the background neither the track nor the flag is changed.
    if (m_options.voip->plugin().isBackground())
        return;
    if (const auto local = localUserMediaStream(); local && local->stream() && !local->stream()->audioTracks().empty())
        local->stream()->audioTracks().front()->enableSpeakerphone(true);
    m_speakerOn = true;
}

// Does not look at the background state, unlike enableSpeaker. Without an audio track only the
// flag changes.
void CallSession::disableSpeaker() {
    if (const auto local = localUserMediaStream(); local && local->stream() && !local->stream()->audioTracks().empty())
        local->stream()->audioTracks().front()->enableSpeakerphone(false);
    m_speakerOn = false;
}

// A readable snapshot, one field to a line. The facing mode is a fixed value here, not read from
// the camera.
QString CallSession::toString() const {
    const auto flag = [](bool value) { return QString::fromLatin1(value ? "true" : "false"); };
    QStringList lines;
    lines << QStringLiteral("streams: %1").arg(m_streams.size()) << QStringLiteral("state: ") + voip::toString(m_state.value())
          << QStringLiteral("facingMode: ") + voip::toString(CallCameraFacingMode::user)
          << QStringLiteral("localHold: ") + flag(m_localHold) << QStringLiteral("remoteOnHold: ") + flag(m_remoteOnHold)
          << QStringLiteral("speakerOn: ") + flag(m_speakerOn) << QStringLiteral("isRinging: ") + flag(isRinging())
          << QStringLiteral("isConnected: ") + flag(isConnected())
          << QStringLiteral("callHasEnded: ") + flag(callHasEnded());
    return lines.join(QStringLiteral(",\n"));
}

} // namespace zanth::messenger::voip
