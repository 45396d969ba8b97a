#pragma once

#include "call_platform.h"
#include "voip_links.h"

#include "zanth_messenger/models/voip/call_enums.h"
#include "zanth_messenger/models/voip/call_event.h"
#include "zanth_common/services/platform/connectivity.h"

#include <boost/json/object.hpp>

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <deque>
#include <vector>

namespace zanth::messenger::voip {

class CallSession;
class VoIP;
class VideoRenderer;
class MediaDevices;
struct CallOptions;

// Binds one user's signalling hub to the app and the platform: the background flag, ICE restarts on
// network changes, the call screen and the ringtone.
class VoipPlugin : public QObject {
    Q_OBJECT
public:
    VoipPlugin(QString userId, QString deviceId, VoipLinks links, QObject* parent = nullptr);
    ~VoipPlugin() override;

    const QString& userId() const { return m_userId; }
    const QString& deviceId() const { return m_deviceId; }
    VoIP& voip() { return *m_voip; }
    const VoipLinks& links() const { return m_links; }
    bool isBackground() const { return m_background; }
    std::optional<ConnectivityKind> lastConnectivity() const { return m_lastConnectivity; }

    void didChangeAppLifecycleState(AppLifecycleState state);
    QCoro::Task<void> handleNewCall(std::shared_ptr<CallSession> session);
    QCoro::Task<void> handleCallEnded();
    QCoro::Task<void> playRingtone();
    QCoro::Task<void> stopRingtone();
    std::unique_ptr<VideoRenderer> createRenderer();
    MediaDevices& mediaDevices();

private:
    void handleNetworkChanged(ConnectivityKind kind);

    QString m_userId;
    QString m_deviceId;
    VoipLinks m_links;
    std::unique_ptr<VoIP> m_voip;
    bool m_background = false;
    std::optional<ConnectivityKind> m_lastConnectivity;
};

// The signalling hub of one signed-in user: the sessions by call id, the current call, the
// routing of received call events and the send of each kind.
class VoIP : public QObject {
    Q_OBJECT
public:
    VoIP(QString userId, VoipPlugin& plugin, QString partyId);
    ~VoIP() override;

    const QString& userId() const { return m_userId; }
    const QString& partyId() const { return m_partyId; }
    VoipPlugin& plugin() { return m_plugin; }
    const VoipLinks& links() const { return m_plugin.links(); }

    const std::optional<QString>& currentCallId() const { return m_currentCallId; }
    void setCurrentCallId(std::optional<QString> callId) { m_currentCallId = std::move(callId); }
    std::shared_ptr<CallSession> session(const QString& callId) const;
    std::vector<std::shared_ptr<CallSession>> sessions() const;
    // The last session created, also once it ended (what the call screen and tests look at).
    std::shared_ptr<CallSession> lastSession() const { return m_lastSession; }

    // The product places voice calls; a video call is for the end-to-end tests only.
    QCoro::Task<void> inviteToCall(QString roomId, CallType type = CallType::voice);
    std::shared_ptr<CallSession> createNewCall(const CallOptions& options);
    void removeSession(const QString& callId);
    QCoro::Task<void> hangupCurrentCall();
    QCoro::Task<QList<boost::json::object>> getIceServers();
    static CallType getCallType(const QString& sdp);

    QCoro::Task<void> onCallInvite(CallEvent event);
    QCoro::Task<void> onCallAnswer(CallEvent event);
    QCoro::Task<void> onCallCandidates(CallEvent event);
    QCoro::Task<void> onCallHangup(CallEvent event);
    QCoro::Task<void> onCallReject(CallEvent event);
    QCoro::Task<void> onCallSelectAnswer(CallEvent event);
    QCoro::Task<void> onCallNegotiate(CallEvent event);
    QCoro::Task<void> onCallReplaces(CallEvent event);
    QCoro::Task<void> onAssertedIdentityReceived(CallEvent event);
    QCoro::Task<void> onSDPStreamMetadataChangedReceived(CallEvent event);

    // Each gives the new event's id; a failed request throws to the session that asked.
    QCoro::Task<std::optional<QString>> sendInviteToCall(QString roomId, QString callId, QString partyId,
                                                         std::optional<QString> callerName,
                                                         std::optional<QString> inviteeId, QString offerSdp,
                                                         CallCapabilities capabilities,
                                                         SDPStreamMetadata metadata);
    QCoro::Task<std::optional<QString>> sendAnswerCall(QString roomId, QString callId, QString answerSdp,
                                                       QString partyId, CallCapabilities capabilities,
                                                       SDPStreamMetadata metadata, QString sdpType);
    QCoro::Task<std::optional<QString>> sendCallCandidates(QString roomId, QString callId, QString partyId,
                                                           QList<IceCandidate> candidates);
    QCoro::Task<std::optional<QString>> sendHangupCall(QString callId, std::chrono::milliseconds talkDuration,
                                                       QString partyId, QString reason, QString roomId);
    QCoro::Task<std::optional<QString>> sendCallReject(QString roomId, QString callId, QString partyId,
                                                       std::optional<QString> reason = std::nullopt);
    QCoro::Task<std::optional<QString>> sendSelectCallAnswer(QString roomId, QString callId, QString partyId,
                                                             QString selectedPartyId);
    QCoro::Task<std::optional<QString>> sendCallNegotiate(QString roomId, QString callId, QString partyId,
                                                          QString sdp, QString sdpType,
                                                          std::optional<CallCapabilities> capabilities = {},
                                                          std::optional<SDPStreamMetadata> metadata = {});
    QCoro::Task<std::optional<QString>> sendSDPStreamMetadataChanged(QString roomId, QString callId,
                                                                     QString partyId, SDPStreamMetadata metadata);

    // "txid", the milliseconds since the epoch and a counter, so two sends in one millisecond
    // stay two transactions.
    QString nextTransactionId();
    // False for an event id handed on before: the two sync loops may both deliver one event.
    bool takeFirstSight(const std::optional<QString>& eventId);

private:
    struct TurnCredentials {
        QString username;
        QString password;
        QStringList uris;
        std::chrono::seconds ttl{0};
        QDateTime fetchedAt;
    };

    QCoro::Task<std::optional<QString>> sendContent(QString roomId, QString eventType, boost::json::object content,
                                                    QString txnId);
    // The session of the event when the event may act on it: from the other party once it is
    // known, never from the own user (but the own hang-up).
    std::shared_ptr<CallSession> sessionFor(const CallEvent& event, bool ownAllowed = false) const;

    QString m_userId;
    VoipPlugin& m_plugin;
    QString m_partyId;
    std::vector<std::shared_ptr<CallSession>> m_sessions; // in the order they were filed
    std::shared_ptr<CallSession> m_lastSession;
    std::optional<TurnCredentials> m_turn;
    std::optional<QString> m_currentCallId;
    std::deque<QString> m_seenEvents;
    qint64 m_lastTxnMs = 0;
    int m_txnCounter = 0;
};

} // namespace zanth::messenger::voip
