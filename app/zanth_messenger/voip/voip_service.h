#pragma once

#include "messenger_sync_voip_state.h"
#include "voip.h"
#include "voip_links.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace zanth {
class StorageSettings;
}

namespace zanth::messenger::voip {

class CallPlatform;

// The app-wide entry point of calls, made at start-up with its call-event sync loop and kept
// until the process ends: the one plug-in holder of the signed-in user, outgoing calls, call
// pushes, the second sync loop while the messenger's own cannot carry call events, the wake lock
// and proximity for a session, and the calls log.
class VoipService : public QObject, public CallServiceLink {
    Q_OBJECT
public:
    static constexpr std::int64_t kPushLifetimeMs = 10000;
    inline static const QString kMicrophoneDescription =
        QStringLiteral("Для осуществления голосовых вызовов необходимо предоставить доступ к микрофону");

    struct Links {
        StorageSettings* settings = nullptr; // the PIN, the unlocked flag, the calls log
        CallPlatform* platform = nullptr;
        // What the holder of a user gets; the service puts itself in as the sessions' service.
        std::function<VoipLinks()> hubLinks;
        std::function<void(bool busy)> setVoipBusy;
    };

    VoipService(Links links, std::unique_ptr<MessengerSyncVoipState> syncState, QObject* parent = nullptr);
    ~VoipService() override;

    MessengerSyncVoipState& syncState() { return *m_syncState; }
    // The platform made after the service (it is the service's child in the program).
    void setPlatform(CallPlatform* platform) { m_links.platform = platform; }
    CallPlatform* platform() const { return m_links.platform; }
    VoipPlugin* plugin() const { return m_plugin.get(); }
    bool isInitialized() const { return m_initialized; }
    const std::optional<QString>& lastPushedCallId() const { return m_lastPushedCallId; }

    QCoro::Task<void> initialize() override;
    QCoro::Task<void> setVoipPlugin();
    QCoro::Task<void> handleOutgoingCall(QString roomId, CallType type = CallType::voice);
    QCoro::Task<bool> checkUsermediaPermissions();
    QCoro::Task<void> onCallInvite(boost::json::object data);
    void showCallkitIncoming(const QString& id, const boost::json::object& data);
    QCoro::Task<void> handleEndCall();
    QCoro::Task<void> saveToCallsLog(CallLog entry) override;
    QCoro::Task<void> switchWakelock(bool on) override;
    void enableProximity() override;
    QCoro::Task<void> dispose() override;
    std::optional<QString> currentUserId() override { return m_syncState->currentUserId(); }
    void setVoipBusy(bool busy) override;

private:
    Links m_links;
    std::unique_ptr<MessengerSyncVoipState> m_syncState;
    std::shared_ptr<void> m_proximity;
    std::optional<QString> m_lastPushedCallId;
    std::unique_ptr<VoipPlugin> m_plugin;
    bool m_initialized = false;
};

// Passes the current call's events of one room timeline to the signalling hub; nothing while no
// call is being set up or held. Both sync loops call it; an event both deliver counts once.
void parseCallEvents(VoipService& service, const boost::json::array& timeline);
// The same for one hub; afterHangup runs once a received hang-up was handled.
void dispatchCallEvents(VoIP& hub, const boost::json::array& timeline, std::function<void()> afterHangup = {});

} // namespace zanth::messenger::voip
