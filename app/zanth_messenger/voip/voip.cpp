/*
 * Routes call signalling between the Matrix room and the call sessions, and ties it to the app's
 * lifecycle and the network. A received event goes through sessionFor, which finds the session by
 * call id and checks the sender, and then to the matching session method. The send methods build a
 * content, take a new transaction id and pass both to sendContent. The plugin owns the hub and the
 * hub refers back to it for the links, the background flag, the call screen and the ringtone. The
 * session list is shared state: handlers suspend at each await, so a session may have ended by the
 * time they resume.
 */
#include "voip.h"

#include "call_platform.h"
#include "call_session.h"
#include "sdp_media.h"
#include "voip_logs.h"
#include "voip_media_manager.h"
#include "web_rtc.h"

#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/clock.h"
#include "zanth_messenger/models/voip/call_contents.h"
#include "zanth_messenger/services/matrix_api_ext.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace zanth::messenger::voip {

namespace {

// Used when hanging up the current call and for a received hang-up that carries no reason.
const QString kDefaultHangupReason = QStringLiteral("user_hangup");

// Rethrows the stored exception to recover its type; the pointer must not be null.
QString whatOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

} // namespace

// VoipPlugin

VoipPlugin::VoipPlugin(QString userId, QString deviceId, VoipLinks links, QObject* parent)
    : QObject(parent), m_userId(std::move(userId)), m_deviceId(std::move(deviceId)), m_links(std::move(links)) {
    // The hub has to exist before the signals are connected, because handleNetworkChanged walks
    // its sessions. The device id serves as the party id of the calls.
    m_voip = std::make_unique<VoIP>(m_userId, *this, m_deviceId);
    CallPlatform* platform = m_links.platform;
    Connectivity* connectivity = platform ? platform->connectivity() : nullptr;
    if (connectivity) {
        connect(connectivity, &Connectivity::changed, this, &VoipPlugin::handleNetworkChanged);
        // The first check runs as a task of its own, since a constructor cannot await. The plugin
        // may be destroyed meanwhile, so the task tests the guarded pointer before it touches a
        // member.
        spawn(
            this, [this, connectivity, alive = QPointer<VoipPlugin>(this)]() -> QCoro::Task<void> {
                std::optional<ConnectivityKind> kind;
                try {
                    auto checking = connectivity->checkConnectivity();
                    kind = co_await std::move(checking);
                } catch (const std::exception&) {
                    // A failed check counts as no network, so the next signal with another kind is
                    // seen as a change.
                    kind = ConnectivityKind::none;
                }
                // A change signalled while the check was pending is newer than its answer and must
                // not be overwritten.
                if (alive && !m_lastConnectivity)
                    m_lastConnectivity = kind;
            },
            "VoipPlugin::checkConnectivity");
    } else {
        voipLog().w(QStringLiteral("Could not subscribe network updates"), QStringLiteral("no connectivity service"));
        m_lastConnectivity = ConnectivityKind::none;
    }
    if (platform) {
        connect(platform, &CallPlatform::lifecycleChanged, this, &VoipPlugin::didChangeAppLifecycleState);
        // The signal reports later changes only, so the present state is applied by hand once.
        didChangeAppLifecycleState(platform->lifecycleState());
    }
}

VoipPlugin::~VoipPlugin() = default;

// Any state other than paused or detached clears the flag. It decides whether a ringtone plays and
// whether an outgoing call gets its screen.
void VoipPlugin::didChangeAppLifecycleState(AppLifecycleState state) {
    m_background = state == AppLifecycleState::paused || state == AppLifecycleState::detached;
}

// A signal that repeats the last kind restarts nothing. While no kind is known yet, the comparison
// with the empty optional is unequal, so a first signal restarts ICE for the sessions already
// filed.
void VoipPlugin::handleNetworkChanged(ConnectivityKind kind) {
    if (m_lastConnectivity != kind) {
        // The loop runs over a copy of the list, so a session removed during a restart does not
        // disturb it. The lambda's own pointer keeps the session alive for the task.
        for (const auto& session : m_voip->sessions()) {
            spawn(
                session.get(), [session]() { return session->restartIce(); }, "CallSession::restartIce");
        }
    }
    m_lastConnectivity = kind;
}

// The session is initialized before the screen gets it, and a failure there leaves the screen
// unopened. The sound for an outgoing call is spawned rather than awaited, so the caller does not
// wait for it; an incoming call rings through playRingtone.
QCoro::Task<void> VoipPlugin::handleNewCall(std::shared_ptr<CallSession> session) {
    auto initializing = session->initialize();
    co_await std::move(initializing);
    if (m_links.showCallScreen)
        m_links.showCallScreen(*session);
    if (session->isOutgoing()) {
        spawn(
            this, [] { return VoipMediaManager::instance().playSound(); }, "VoipMediaManager::playSound");
    }
}

QCoro::Task<void> VoipPlugin::handleCallEnded() {
    if (m_links.hideCallScreen)
        m_links.hideCallScreen();
    auto stopping = stopRingtone();
    co_await std::move(stopping);
}

// Stays silent in the background. A playback failure derived from std::exception is logged and
// goes no further, so it cannot break the handling of the invite that awaits this.
QCoro::Task<void> VoipPlugin::playRingtone() {
    if (m_background)
        co_return;
    try {
        auto playing = VoipMediaManager::instance().playSound();
        co_await std::move(playing);
    } catch (const std::exception& e) {
        voipLog().e(QStringLiteral("playRingtone => ") + QString::fromUtf8(e.what()));
    }
}

QCoro::Task<void> VoipPlugin::stopRingtone() {
    // The media manager of this host plays nothing, so nothing is to be ended.
    co_return;
}

std::unique_ptr<VideoRenderer> VoipPlugin::createRenderer() {
    if (m_links.webRtc)
        return m_links.webRtc->createRenderer();
    // Without a WebRTC link, one shared fallback serves every later call.
    static UnavailableWebRtc none;
    return none.createRenderer();
}

MediaDevices& VoipPlugin::mediaDevices() {
    if (m_links.webRtc)
        return m_links.webRtc->mediaDevices();
    // Static because a reference to what it provides leaves this function and has to stay valid
    // afterwards.
    static UnavailableWebRtc none;
    return none.mediaDevices();
}

// VoIP

VoIP::VoIP(QString userId, VoipPlugin& plugin, QString partyId)
    : m_userId(std::move(userId)), m_plugin(plugin), m_partyId(std::move(partyId)) {}

VoIP::~VoIP() = default;

// Gives null for an unknown call id; sessionFor passes that on, and the handlers then drop the
// event.
std::shared_ptr<CallSession> VoIP::session(const QString& callId) const {
    for (const auto& session : m_sessions) {
        if (session->callId() == callId)
            return session;
    }
    return nullptr;
}

// Returns a copy whose pointers keep the sessions alive, so callers may await or remove sessions
// while they iterate.
std::vector<std::shared_ptr<CallSession>> VoIP::sessions() const {
    return m_sessions;
}

// Removing an entry with the same id first keeps call ids unique in the list. Appending keeps the
// newest session at the back, which hangupCurrentCall relies on.
std::shared_ptr<CallSession> VoIP::createNewCall(const CallOptions& options) {
    removeSession(options.callId);
    auto session = std::make_shared<CallSession>(options);
    m_sessions.push_back(session);
    m_lastSession = session;
    return session;
}

// Only takes the session off the list: it does not hang up, and m_lastSession may still hold the
// object. An unknown id changes nothing.
void VoIP::removeSession(const QString& callId) {
    std::erase_if(m_sessions, [&callId](const auto& session) { return session->callId() == callId; });
}

// The counter starts again with each new millisecond. Two sends at 1700000000000 get
// "txid1700000000000.0" and "txid1700000000000.1"; one at 1700000000001 ends in ".0" again.
QString VoIP::nextTransactionId() {
    const qint64 ms = clock::now().toMSecsSinceEpoch();
    if (ms != m_lastTxnMs) {
        m_lastTxnMs = ms;
        m_txnCounter = 0;
    }
    return QStringLiteral("txid%1.%2").arg(ms).arg(m_txnCounter++);
}

// Asking also records the id, so a second question about the same event gives false. An event
// without an id cannot be compared and passes each time.
bool VoIP::takeFirstSight(const std::optional<QString>& eventId) {
    if (!eventId)
        return true;
    if (std::find(m_seenEvents.begin(), m_seenEvents.end(), *eventId) != m_seenEvents.end())
        return false;
    m_seenEvents.push_back(*eventId);
    // Bounds the memory: the 513th id pushes out the oldest, which would then count as new again.
    if (m_seenEvents.size() > 512)
        m_seenEvents.pop_front();
    return true;
}

// The ICE servers are fetched before the session is created, because they are part of its options.
// An empty list does not stop the call.
QCoro::Task<void> VoIP::inviteToCall(QString roomId, CallType type) {
    const QString callId = QStringLiteral("cid%1").arg(clock::now().toMSecsSinceEpoch());
    auto fetching = getIceServers();
    QList<boost::json::object> servers = co_await std::move(fetching);
    CallOptions options;
    options.callId = callId;
    options.type = type;
    options.direction = CallDirection::outgoing;
    options.localPartyId = m_partyId;
    options.voip = this;
    options.roomId = roomId;
    options.iceServers = std::move(servers);
    std::shared_ptr<CallSession> session = createNewCall(options);
    // Set before the outbound start suspends, so the call is already the current one while its
    // invite is under way.
    m_currentCallId = callId;
    auto starting = session->initOutboundCall();
    co_await std::move(starting);
    // The call may have ended during the start; then no screen is opened for it.
    if (session->callHasEnded())
        co_return;
    if (!m_plugin.isBackground()) {
        auto handing = m_plugin.handleNewCall(session);
        co_await std::move(handing);
    }
    m_currentCallId = callId;
}

QCoro::Task<void> VoIP::hangupCurrentCall() {
    if (m_sessions.empty())
        co_return;
    // The local pointer keeps the session alive across the await, even if hanging up takes it off
    // the list.
    std::shared_ptr<CallSession> last = m_sessions.back();
    auto hanging = last->hangup(kDefaultHangupReason);
    co_await std::move(hanging);
}

// Gives the cached TURN credentials or requests new ones. A failure is logged and posted as an
// event instead of thrown, and the result is an empty list. Since nothing is cached then, the next
// call tries again.
QCoro::Task<QList<boost::json::object>> VoIP::getIceServers() {
    // The credentials hold for their time to live; after that the next call asks again.
    if (m_turn && m_turn->fetchedAt.addSecs(m_turn->ttl.count()) <= clock::now())
        m_turn.reset();
    if (!m_turn) {
        std::optional<QString> failure;
        try {
            MatrixApiExt* client = links().client ? links().client() : nullptr;
            if (!client)
                throw std::runtime_error("the Matrix client is not registered");
            auto requesting = client->getTurnServer();
            const TurnServerCredentials credentials = co_await std::move(requesting);
            m_turn = TurnCredentials{credentials.username, credentials.password, credentials.uris,
                                     std::chrono::seconds(credentials.ttl), clock::now()};
        } catch (...) {
            failure = whatOf(std::current_exception());
        }
        if (failure) {
            voipLog().e(QStringLiteral("getTurnServerCredentials => ") + *failure);
            AppException exception;
            exception.message = QStringLiteral("Не удалось установить соединение");
            exception.show = false;
            EventBus::instance().post(exception);
        }
    }
    QList<boost::json::object> servers;
    if (!m_turn)
        co_return servers;
    // Each URI becomes an entry of its own with the same user name and password, so two URIs give
    // two server objects.
    for (const QString& uri : m_turn->uris) {
        servers.append(boost::json::object{{"urls", json::fromQString(uri)},
                                           {"username", json::fromQString(m_turn->username)},
                                           {"credential", json::fromQString(m_turn->password)}});
    }
    co_return servers;
}

// A text with audio and video sections gives video, one with audio alone gives voice. An
// unreadable SDP also falls back to voice, so the call is not lost over it.
CallType VoIP::getCallType(const QString& sdp) {
    try {
        return sdpMediaTypes(sdp).contains(QStringLiteral("video")) ? CallType::video : CallType::voice;
    } catch (const std::exception& e) {
        voipLog().e(QStringLiteral("Failed to getCallType ") + QString::fromUtf8(e.what()));
        return CallType::voice;
    }
}

// Own events are echoed back by the sync and are refused unless the caller allows them. An allowed
// own event skips the party checks below, which apply to the other side only.
std::shared_ptr<CallSession> VoIP::sessionFor(const CallEvent& event, bool ownAllowed) const {
    if (event.senderId == m_userId && !ownAllowed)
        return nullptr;
    std::shared_ptr<CallSession> found = session(event.content.callId);
    if (!found || event.senderId == m_userId)
        return found;
    // Once the other party is known, only it may act on the call: the call id alone is known to
    // every member of the room.
    if (found->remoteUserId()) {
        // Both ids count: another device of the same user has the right sender id but a different
        // party id, and its events are dropped once one device's party id is stored.
        if (event.senderId != *found->remoteUserId())
            return nullptr;
        if (found->remotePartyId() && event.content.partyId != found->remotePartyId())
            return nullptr;
    } else if (found->isOutgoing() && found->companion() && event.senderId != found->companion()->memberId()) {
        return nullptr;
    }
    return found;
}

// Turns an invite into a filed, initialized and ringing session. Invites without a room or sender,
// and the user's own, are ignored.
QCoro::Task<void> VoIP::onCallInvite(CallEvent event) {
    if (!event.roomId || event.senderId.isEmpty() || event.senderId == m_userId)
        co_return;
    // One call at a time: while any session is filed, a further invite is declined as busy. A
    // failure to send that is only logged, and the running call stays untouched.
    if (!m_sessions.empty()) {
        auto rejecting = sendCallReject(*event.roomId, event.content.callId, m_partyId, QStringLiteral("user_busy"));
        try {
            co_await std::move(rejecting);
        } catch (const std::exception& e) {
            voipLog().e(QStringLiteral("VoIP::onCallInvite => ") + QString::fromUtf8(e.what()));
        }
        co_return;
    }
    m_currentCallId = event.content.callId;
    CallType type = CallType::voice;
    // Stream metadata takes precedence over the SDP: one stream whose video is not muted makes it
    // a video call, and the offer is then not read. Without either source the call stays a voice
    // call.
    if (event.content.sdpStreamMetadata) {
        for (const auto& [id, purpose] : event.content.sdpStreamMetadata->streams) {
            if (!purpose.videoMuted)
                type = CallType::video;
        }
    } else if (event.content.offer && event.content.offer->sdp) {
        type = getCallType(*event.content.offer->sdp);
    }
    auto fetching = getIceServers();
    QList<boost::json::object> servers = co_await std::move(fetching);
    CallOptions options;
    options.callId = event.content.callId;
    options.type = type;
    options.direction = CallDirection::incoming;
    options.localPartyId = m_partyId;
    options.voip = this;
    options.roomId = *event.roomId;
    options.callerName = event.content.callerName;
    options.iceServers = std::move(servers);
    std::shared_ptr<CallSession> session = createNewCall(options);
    // Nothing suspends between filing the session and setting these ids, so sessionFor never meets
    // this incoming call without its remote user and can hold later events to the caller.
    session->setRemotePartyId(event.content.partyId);
    session->setRemoteUserId(event.senderId);
    // A missing offer is passed as an empty description, and a missing lifetime as the default
    // one.
    auto starting = session->initWithInvite(type, event.content.offer.value_or(SessionDescription{}),
                                            event.content.sdpStreamMetadata,
                                            event.content.lifetime.value_or(contents::kLifetimeMs));
    co_await std::move(starting);
    // The caller may have hung up while the invite was processed; then neither screen nor ringtone
    // may start.
    if (session->callHasEnded())
        co_return;
    auto handing = m_plugin.handleNewCall(session);
    co_await std::move(handing);
    auto ringing = m_plugin.playRingtone();
    co_await std::move(ringing);
}

QCoro::Task<void> VoIP::onCallAnswer(CallEvent event) {
    if (!event.roomId || event.senderId.isEmpty() || event.senderId == m_userId)
        co_return;
    std::shared_ptr<CallSession> found = sessionFor(event);
    // An outgoing call takes its answer from the invitee only, and one answer only.
    if (!found || !found->isOutgoing() || !found->companion() || found->remotePartyId())
        co_return;
    if (!m_plugin.isBackground()) {
        auto stopping = m_plugin.stopRingtone();
        co_await std::move(stopping);
    }
    // Stored before the answer is processed, so a second answer that arrives during that await
    // finds a party id and is dropped by the check above.
    found->setRemotePartyId(event.content.partyId);
    found->setRemoteUserId(event.senderId);
    auto receiving = found->onAnswerReceived(event.content.answer.value_or(SessionDescription{}),
                                             event.content.sdpStreamMetadata);
    co_await std::move(receiving);
    // Tells the room which device's answer was taken, so the invitee's other devices can stop. It
    // is sent only after the session has processed the answer; a failure there skips it.
    auto selecting = sendSelectCallAnswer(*event.roomId, event.content.callId, m_partyId,
                                          found->remotePartyId().value_or(QString()));
    co_await std::move(selecting);
}

// Candidates for an unknown call are dropped here, not kept for a session that is created later.
QCoro::Task<void> VoIP::onCallCandidates(CallEvent event) {
    std::shared_ptr<CallSession> found = sessionFor(event);
    if (!found || !event.content.candidates)
        co_return;
    auto receiving = found->onCandidatesReceived(*event.content.candidates);
    co_await std::move(receiving);
}

QCoro::Task<void> VoIP::onCallHangup(CallEvent event) {
    // The own user is allowed here, so a hang-up sent from another of the user's devices ends the
    // call on this one too, as ended by the local party.
    std::shared_ptr<CallSession> found = sessionFor(event, true);
    if (found) {
        const QString reason = event.content.reason.value_or(kDefaultHangupReason);
        const bool own = event.senderId == m_userId;
        auto terminating = found->terminate(own ? CallParty::local : CallParty::remote, reason, !own);
        co_await std::move(terminating);
        // Compared after the await, because another call may have become the current one meanwhile
        // and must keep its id.
        if (m_currentCallId == event.content.callId)
            m_currentCallId.reset();
    }
}

QCoro::Task<void> VoIP::onCallReject(CallEvent event) {
    std::shared_ptr<CallSession> found = sessionFor(event);
    if (!found)
        co_return;
    if (!m_plugin.isBackground()) {
        auto stopping = m_plugin.stopRingtone();
        co_await std::move(stopping);
    }
    voipLog().i(QStringLiteral("Reject received for call ID ") + event.content.callId);
    // The reason is passed on as received, possibly absent; unlike a hang-up, no default is filled
    // in.
    auto receiving = found->onRejectReceived(event.content.reason);
    co_await std::move(receiving);
}

QCoro::Task<void> VoIP::onCallSelectAnswer(CallEvent event) {
    if (std::shared_ptr<CallSession> found = sessionFor(event))
        found->onSelectAnswerReceived(event.content.selectedPartyId);
    // Nothing is awaited here; the co_return is what makes the function a coroutine that yields a
    // task.
    co_return;
}

QCoro::Task<void> VoIP::onCallNegotiate(CallEvent event) {
    std::shared_ptr<CallSession> found = sessionFor(event);
    if (!found || !event.content.description)
        co_return;
    // A failed negotiation is logged and leaves the session filed, so the event's handler ends
    // normally.
    try {
        auto receiving = found->onNegotiateReceived(*event.content.description, event.content.sdpStreamMetadata);
        co_await std::move(receiving);
    } catch (const std::exception& e) {
        voipLog().e(QStringLiteral("Failed to complete negotiation ") + QString::fromUtf8(e.what()));
    }
}

QCoro::Task<void> VoIP::onCallReplaces(CallEvent) {
    voipLog().d(QStringLiteral("onCallReplaces: call transfer is not supported"));
    co_return;
}

QCoro::Task<void> VoIP::onAssertedIdentityReceived(CallEvent event) {
    std::shared_ptr<CallSession> found = sessionFor(event);
    if (!found || !event.content.assertedIdentity)
        co_return;
    // Reached only for a sender that sessionFor accepts, so another room member cannot change the
    // identity shown for a call whose remote user is known.
    auto receiving = found->onAssertedIdentityReceived(*event.content.assertedIdentity);
    co_await std::move(receiving);
}

QCoro::Task<void> VoIP::onSDPStreamMetadataChangedReceived(CallEvent event) {
    std::shared_ptr<CallSession> found = sessionFor(event);
    if (!found || !event.content.sdpStreamMetadata)
        co_return;
    // Needs a session and metadata; an event lacking either is ignored and the session keeps what
    // it had.
    auto receiving = found->onSDPStreamMetadataReceived(*event.content.sdpStreamMetadata);
    co_await std::move(receiving);
}

// Sends.

QCoro::Task<std::optional<QString>> VoIP::sendContent(QString roomId, QString eventType, boost::json::object content,
                                                      QString txnId) {
    // A content with a "ciphertext" key is already encrypted and has to go out under the encrypted
    // event type. The key is looked up before the content is moved into the request.
    const QString type = content.contains("ciphertext") ? QStringLiteral("m.room.encrypted") : eventType;
    MatrixApiExt* client = links().client ? links().client() : nullptr;
    // Thrown inside the coroutine, so it reaches whoever awaits the send, just as a failed request
    // does.
    if (!client)
        throw std::runtime_error("the Matrix client is not registered");
    auto sending = client->sendEvent(roomId, type, txnId, std::move(content));
    co_return co_await std::move(sending);
}

QCoro::Task<std::optional<QString>> VoIP::sendInviteToCall(QString roomId, QString callId, QString partyId,
                                                           std::optional<QString> callerName,
                                                           std::optional<QString> inviteeId, QString offerSdp,
                                                           CallCapabilities capabilities, SDPStreamMetadata metadata) {
    // The callback is optional; without it the invite carries an empty application name. This and
    // the following sends are plain functions that return sendContent's task; its parameters are
    // taken by value, so the temporaries built here need not outlive the call.
    const QString appName = links().appName ? links().appName() : QString();
    return sendContent(roomId, QStringLiteral("m.call.invite"),
                       contents::invite(roomId, callId, partyId, callerName, m_userId, appName, inviteeId, offerSdp,
                                        capabilities, metadata),
                       nextTransactionId());
}

QCoro::Task<std::optional<QString>> VoIP::sendAnswerCall(QString roomId, QString callId, QString answerSdp,
                                                         QString partyId, CallCapabilities capabilities,
                                                         SDPStreamMetadata metadata, QString sdpType) {
    // The builder takes the party id before the SDP, the reverse of this method's own order. Both
    // are strings, so a swap would still compile.
    return sendContent(roomId, QStringLiteral("m.call.answer"),
                       contents::answer(roomId, callId, partyId, answerSdp, sdpType, capabilities, metadata),
                       nextTransactionId());
}

QCoro::Task<std::optional<QString>> VoIP::sendCallCandidates(QString roomId, QString callId, QString partyId,
                                                             QList<IceCandidate> candidates) {
    return sendContent(roomId, QStringLiteral("m.call.candidates"),
                       contents::candidates(roomId, callId, partyId, candidates), nextTransactionId());
}

QCoro::Task<std::optional<QString>> VoIP::sendHangupCall(QString callId, std::chrono::milliseconds talkDuration,
                                                         QString partyId, QString reason, QString roomId) {
    // The room id comes last in this method's parameters but first in the builder's; keep the
    // order in mind when adding a call.
    return sendContent(roomId, QStringLiteral("m.call.hangup"),
                       contents::hangup(roomId, callId, partyId, talkDuration, reason), nextTransactionId());
}

QCoro::Task<std::optional<QString>> VoIP::sendCallReject(QString roomId, QString callId, QString partyId,
                                                         std::optional<QString> reason) {
    return sendContent(roomId, QStringLiteral("m.call.reject"), contents::reject(roomId, callId, partyId, reason),
                       nextTransactionId());
}

QCoro::Task<std::optional<QString>> VoIP::sendSelectCallAnswer(QString roomId, QString callId, QString partyId,
                                                               QString selectedPartyId) {
    // The first party id is this device's own, the second the one whose answer was accepted.
    return sendContent(roomId, QStringLiteral("m.call.select_answer"),
                       contents::selectAnswer(roomId, callId, partyId, selectedPartyId), nextTransactionId());
}

QCoro::Task<std::optional<QString>> VoIP::sendCallNegotiate(QString roomId, QString callId, QString partyId,
                                                            QString sdp, QString sdpType,
                                                            std::optional<CallCapabilities> capabilities,
                                                            std::optional<SDPStreamMetadata> metadata) {
    // Absent capabilities or metadata are handed to the builder as empty optionals, so a
    // renegotiation need not repeat them.
    return sendContent(roomId, QStringLiteral("m.call.negotiate"),
                       contents::negotiate(roomId, callId, partyId, sdp, sdpType, capabilities, metadata),
                       nextTransactionId());
}

QCoro::Task<std::optional<QString>> VoIP::sendSDPStreamMetadataChanged(QString roomId, QString callId,
                                                                       QString partyId, SDPStreamMetadata metadata) {
    // This type has the "org.matrix" prefix, unlike the other sends; event types are matched as
    // exact strings.
    return sendContent(roomId, QStringLiteral("org.matrix.call.sdp_stream_metadata_changed"),
                       contents::streamMetadataChanged(roomId, callId, partyId, metadata), nextTransactionId());
}

} // namespace zanth::messenger::voip
