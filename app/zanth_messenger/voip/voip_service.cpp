#include "voip_service.h"

#include "call_platform.h"
#include "call_session.h"
#include "voip_logs.h"

#include "zanth_common/services/settings/storage_settings.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/json.h"
#include "zanth_messenger/models/event.h"
#include "zanth_messenger/models/voip/call_event.h"
#include "zanth_messenger/services/matrix_api_ext.h"

#include <QUuid>

#include <exception>

namespace zanth::messenger::voip {

namespace {

namespace bj = boost::json;

std::optional<QString> textOf(const bj::object& data, std::string_view key) {
    const bj::value* v = data.if_contains(key);
    if (!v || !v->is_string())
        return std::nullopt;
    return json::toQString(v->get_string());
}

// The push's "lifetime" is a text of a number (a push carries texts); a number is taken too.
std::int64_t lifetimeOf(const bj::object& data) {
    const bj::value* v = data.if_contains("lifetime");
    if (v && v->is_int64())
        return v->get_int64();
    if (v && v->is_string()) {
        bool ok = false;
        const qint64 value = json::toQString(v->get_string()).toLongLong(&ok);
        if (ok)
            return value;
    }
    return VoipService::kPushLifetimeMs;
}

QString what(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

} // namespace

VoipService::VoipService(Links links, std::unique_ptr<MessengerSyncVoipState> syncState, QObject* parent)
    : QObject(parent), m_links(std::move(links)), m_syncState(std::move(syncState)) {}

VoipService::~VoipService() = default;

void VoipService::setVoipBusy(bool busy) {
    if (m_links.setVoipBusy)
        m_links.setVoipBusy(busy);
}

QCoro::Task<void> VoipService::initialize() {
    voipLog().i(QStringLiteral("VoipService init"));
    if (m_initialized)
        co_return;
    // Marked before the wait, so that a second session start does the work once.
    m_initialized = true;
    m_syncState->stopSync();
    QPointer<VoipService> alive(this);
    auto connecting = m_syncState->connect();
    co_await std::move(connecting);
    if (!alive || !m_initialized)
        co_return;
    StorageSettings* settings = m_links.settings;
    const bool locked = settings && !settings->pinCode().isEmpty() && !settings->isUnlocked();
    if ((m_plugin && m_plugin->isBackground()) || locked)
        m_syncState->runSync();
}

QCoro::Task<void> VoipService::setVoipPlugin() {
    QPointer<VoipService> alive(this);
    if (!m_syncState->currentUserId()) {
        auto connecting = m_syncState->connect();
        co_await std::move(connecting);
        if (!alive)
            co_return;
    }
    const std::optional<QString> userId = m_syncState->currentUserId();
    if (m_plugin || !userId)
        co_return;
    std::optional<QString> deviceId = m_links.platform ? m_links.platform->deviceId() : std::nullopt;
    if (!deviceId || deviceId->isEmpty())
        deviceId = *userId;
    VoipLinks links = m_links.hubLinks ? m_links.hubLinks() : VoipLinks{};
    links.service = this;
    if (!links.platform)
        links.platform = m_links.platform;
    m_plugin = std::make_unique<VoipPlugin>(*userId, *deviceId, std::move(links));
}

QCoro::Task<void> VoipService::handleOutgoingCall(QString roomId, CallType type) {
    QPointer<VoipService> alive(this);
    std::optional<QString> failure;
    try {
        if (!m_plugin) {
            auto setting = setVoipPlugin();
            co_await std::move(setting);
            if (!alive)
                co_return;
        }
        auto checking = checkUsermediaPermissions();
        const bool allowed = co_await std::move(checking);
        if (!alive || !allowed || !m_plugin)
            co_return;
        auto inviting = m_plugin->voip().inviteToCall(roomId, type);
        co_await std::move(inviting);
    } catch (...) {
        failure = what(std::current_exception());
    }
    if (failure)
        voipLog().e(QStringLiteral("State::handleOutgoingCall => ") + *failure);
}

QCoro::Task<bool> VoipService::checkUsermediaPermissions() {
    CallPlatform* platform = m_links.platform;
    if (!platform)
        co_return false;
    if (platform->microphoneStatus() == MicrophonePermission::granted)
        co_return true;
    QPointer<VoipService> alive(this);
    auto requesting = platform->requestMicrophone();
    const MicrophonePermission answer = co_await std::move(requesting);
    if (answer == MicrophonePermission::granted)
        co_return true;
    if (alive)
        platform->showMicrophoneDialog(kMicrophoneDescription);
    co_return false;
}

QCoro::Task<void> VoipService::onCallInvite(bj::object data) {
    const std::optional<QString> callId = textOf(data, "call_id");
    if (callId == m_lastPushedCallId)
        co_return;
    m_lastPushedCallId = callId;
    QPointer<VoipService> alive(this);
    CallPlatform* platform = m_links.platform;
    std::optional<QString> failure;
    bool endCalls = false;
    try {
        auto setting = setVoipPlugin();
        co_await std::move(setting);
        if (!alive)
            co_return;
        if (!m_plugin) {
            voipLog().e(QStringLiteral("Plugin is not setted up, exit"));
            endCalls = true;
        } else if (m_plugin->voip().currentCallId() != callId) {
            VoIP& hub = m_plugin->voip();
            MatrixApiExt* client = hub.links().client ? hub.links().client() : nullptr;
            if (!client)
                throw std::runtime_error("the Matrix client is not registered");
            auto fetching = client->getSingleEventByRoomId(textOf(data, "room_id").value_or(QString()),
                                                           textOf(data, "event_id").value_or(QString()));
            const Event invite = co_await std::move(fetching);
            if (!alive)
                co_return;
            const std::int64_t lifetime = lifetimeOf(data);
            const qint64 age = invite.originServerTs().msecsTo(clock::now());
            if (age <= lifetime) {
                std::optional<CallEvent> event = CallEvent::fromMatrixEvent(invite.toJson());
                if (!event) {
                    voipLog().e(QStringLiteral("Cannot convert call event"));
                    endCalls = true;
                } else {
                    auto receiving = hub.onCallInvite(std::move(*event));
                    co_await std::move(receiving);
                }
            }
        }
    } catch (...) {
        failure = what(std::current_exception());
    }
    if (failure) {
        voipLog().e(QStringLiteral("State::onCallInvite => ") + *failure);
        endCalls = true;
    }
    if (endCalls && alive && platform) {
        auto ending = platform->endAllCalls();
        co_await std::move(ending);
    }
}

void VoipService::showCallkitIncoming(const QString& id, const bj::object& data) {
    CallPlatform* platform = m_links.platform;
    if (!platform)
        return;
    const bj::value* hasVideo = data.if_contains("has_video");
    const bool video = hasVideo && (hasVideo->is_bool() ? hasVideo->get_bool()
                                                         : (hasVideo->is_string() && hasVideo->get_string() == "true"));
    const QString appName = textOf(data, "app_name").value_or(m_links.settings ? m_links.settings->appName() : QString());
    bj::object parameters{{"id", json::fromQString(id)},
                          {"nameCaller", json::fromQString(textOf(data, "caller_name").value_or(QString()))},
                          {"appName", json::fromQString(appName)},
                          {"handle", json::fromQString(appName)},
                          {"type", video ? 1 : 0},
                          {"duration", lifetimeOf(data)},
                          {"textAccept", "Принять"},
                          {"textDecline", "Отклонить"},
                          {"missedCallSubtitle", "Пропущенный вызов"},
                          {"callbackText", "Перезвонить"},
                          {"extra", data},
                          {"headers", bj::object{{"platform", "qt"}}}};
    platform->showIncomingCall(id, parameters);
}

QCoro::Task<void> VoipService::handleEndCall() {
    if (m_plugin) {
        auto hanging = m_plugin->voip().hangupCurrentCall();
        co_await std::move(hanging);
    }
    m_syncState->clearUserId();
}

QCoro::Task<void> VoipService::saveToCallsLog(CallLog entry) {
    try {
        StorageSettings* settings = m_links.settings;
        if (!settings)
            co_return;
        std::vector<CallLog> log = settings->callLogEntries();
        if (log.size() > 10)
            log.erase(log.begin());
        const auto same = std::find_if(log.begin(), log.end(), [&entry](const CallLog& stored) {
            return stored.callerName == entry.callerName && stored.roomId == entry.roomId;
        });
        if (same != log.end())
            log.erase(same);
        log.push_back(entry);
        std::vector<bj::object> texts;
        for (const CallLog& stored : log)
            texts.push_back(stored.toJson());
        settings->setCallsLog(std::move(texts));
    } catch (const std::exception& e) {
        voipLog().e(QStringLiteral("VoipService::saveToLog => ") + QString::fromUtf8(e.what()));
    }
}

QCoro::Task<void> VoipService::switchWakelock(bool on) {
    CallPlatform* platform = m_links.platform;
    if (!platform)
        co_return;
    std::optional<QString> failure;
    try {
        if (on) {
            auto asking = platform->isWakeLockOn();
            const bool isOn = co_await std::move(asking);
            if (!isOn) {
                auto switching = platform->setWakeLock(true);
                co_await std::move(switching);
            }
        } else {
            auto switching = platform->setWakeLock(false);
            co_await std::move(switching);
        }
    } catch (...) {
        failure = what(std::current_exception());
    }
    if (failure)
        voipLog().w(QStringLiteral("Wakelock cannot be ") + (on ? QStringLiteral("enabled") : QStringLiteral("disabled")) +
                    QStringLiteral(", ") + *failure);
}

void VoipService::enableProximity() {
    if (!m_links.platform)
        return;
    m_proximity = m_links.platform->subscribeProximity([](int value) {
        voipLog().d(QStringLiteral("Proximity: ") + (value >= 1 ? QStringLiteral("near") : QStringLiteral("far")));
    });
}

QCoro::Task<void> VoipService::dispose() {
    m_syncState->stopSync();
    m_proximity.reset();
    m_initialized = false;
    voipLog().i(QStringLiteral("VoipService disposed"));
    co_return;
}

void dispatchCallEvents(VoIP& hub, const bj::array& timeline, std::function<void()> afterHangup) {
    for (CallEvent& event : matrixEventsToCallEvents(timeline)) {
        const std::optional<QString>& current = hub.currentCallId();
        if (!current || event.content.callId != *current)
            continue;
        const QString& type = event.type;
        if (type == QStringLiteral("m.call.invite") || !hub.takeFirstSight(event.eventId))
            continue;
        if (type == QStringLiteral("m.call.answer")) {
            spawn(&hub, [&hub, event]() { return hub.onCallAnswer(event); }, "VoIP::onCallAnswer");
        } else if (type == QStringLiteral("m.call.reject")) {
            spawn(&hub, [&hub, event]() { return hub.onCallReject(event); }, "VoIP::onCallReject");
        } else if (type == QStringLiteral("m.call.hangup")) {
            spawn(
                &hub,
                [&hub, event, afterHangup]() -> QCoro::Task<void> {
                    auto hanging = hub.onCallHangup(event);
                    co_await std::move(hanging);
                    if (afterHangup)
                        afterHangup();
                },
                "VoIP::onCallHangup");
        } else if (type == QStringLiteral("m.call.candidates")) {
            spawn(&hub, [&hub, event]() { return hub.onCallCandidates(event); }, "VoIP::onCallCandidates");
        } else if (type == QStringLiteral("m.call.select_answer")) {
            spawn(&hub, [&hub, event]() { return hub.onCallSelectAnswer(event); }, "VoIP::onCallSelectAnswer");
        } else if (type == QStringLiteral("m.call.negotiate")) {
            spawn(&hub, [&hub, event]() { return hub.onCallNegotiate(event); }, "VoIP::onCallNegotiate");
        } else if (type == QStringLiteral("m.call.replaces")) {
            spawn(&hub, [&hub, event]() { return hub.onCallReplaces(event); }, "VoIP::onCallReplaces");
        } else if (type == QStringLiteral("m.call.asserted_identity") ||
                   type == QStringLiteral("org.matrix.call.asserted_identity")) {
            spawn(
                &hub, [&hub, event]() { return hub.onAssertedIdentityReceived(event); },
                "VoIP::onAssertedIdentityReceived");
        } else if (type == QStringLiteral("m.call.sdp_stream_metadata_changed") ||
                   type == QStringLiteral("org.matrix.call.sdp_stream_metadata_changed")) {
            spawn(
                &hub, [&hub, event]() { return hub.onSDPStreamMetadataChangedReceived(event); },
                "VoIP::onSDPStreamMetadataChangedReceived");
        }
    }
}

void parseCallEvents(VoipService& service, const bj::array& timeline) {
    VoipPlugin* plugin = service.plugin();
    if (!plugin || !service.isInitialized())
        return;
    // Cheap before any reading: most timelines hold no call event at all.
    if (!plugin->voip().currentCallId())
        return;
    QPointer<VoipService> alive(&service);
    dispatchCallEvents(plugin->voip(), timeline, [alive] {
        // A hang-up heard while the app is in the background ends the service's part too.
        if (alive && alive->plugin() && alive->plugin()->isBackground() && alive->isInitialized())
            spawn(
                alive.data(), [alive]() { return alive->dispose(); }, "VoipService::dispose");
    });
}

} // namespace zanth::messenger::voip
