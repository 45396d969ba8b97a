#pragma once

// One user's call hub over the recording homeserver, the scripted WebRTC and the desktop stand-in,
// on manual timers.
#include "voip_fakes.h"

#include "common/manual_timers.h"
#include "zanth_messenger/voip/voip_service.h"

#include <QCoreApplication>

namespace testing_support::voip {

inline const QString kIvanId = QStringLiteral("@ivan.petrov_go.lumo.test:lumo.test");
inline const QString kPavelId = QStringLiteral("@pavel.kuznetsov_rf.lumo.test:lumo.test");
inline const QString kOlgaId = QStringLiteral("@olga.smirnova_go.lumo.test:lumo.test");
inline const QString kRoom = QStringLiteral("!direct:lumo.test");

inline zanth::messenger::User member(const QString& id, const QString& name) {
    return zanth::messenger::User(id, zanth::messenger::Membership::join, name);
}

class CallHarness {
public:
    // `media` in place of the scripted WebRTC, for calls over a real media engine.
    explicit CallHarness(ManualTimers& timers, QString me = kIvanId, QString device = QStringLiteral("DESKTOP-1"),
                         WebRtcPlatform* media = nullptr)
        : timers(timers), me(std::move(me)) {
        service.userId = this->me;
        members = {member(kIvanId, "Иван Петров"), member(kPavelId, "Павел Кузнецов")};
        VoipLinks links;
        links.client = [this] { return &server.client; };
        links.sendPush = [this](QString upn, bj::object data) -> QCoro::Task<zanth::LoadResult<bool>> {
            pushes.push_back({upn, data});
            if (!pushSucceeds)
                co_return zanth::LoadResult<bool>::failure(QStringLiteral("Не удалось отправить уведомление"));
            co_return zanth::LoadResult<bool>::success(true);
        };
        links.roomMembers = [this](QString) -> QCoro::Task<zanth::LoadResult<QList<zanth::messenger::User>>> {
            co_return zanth::LoadResult<QList<zanth::messenger::User>>::success(members);
        };
        links.appName = [] { return QStringLiteral("Lumo"); };
        links.platform = &platform;
        links.webRtc = media ? media : &webRtc;
        links.service = &service;
        links.showCallScreen = [this](CallSession& session) { screens << session.callId(); };
        links.hideCallScreen = [this] { ++hidden; };
        plugin = std::make_unique<VoipPlugin>(this->me, std::move(device), std::move(links));
    }

    VoIP& hub() { return plugin->voip(); }
    std::shared_ptr<CallSession> session() { return hub().lastSession(); }

    // The events as a sync would hand them on.
    void deliver(const bj::array& events) {
        dispatchCallEvents(hub(), events);
        settle();
    }
    void deliver(const bj::object& event) { deliver(bj::array{event}); }
    // Lets what was started without being awaited run to its end (the fakes answer at once).
    void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    void advance(std::chrono::milliseconds by) {
        timers.advance(by);
        settle();
    }

    // A received event of the given type from a sender.
    static bj::object event(const QString& type, const QString& sender, bj::object content, const QString& id) {
        return bj::object{{"type", type.toStdString()},
                          {"sender", sender.toStdString()},
                          {"event_id", id.toStdString()},
                          {"origin_server_ts", 1},
                          {"room_id", kRoom.toStdString()},
                          {"content", std::move(content)}};
    }

    ManualTimers& timers;
    QString me;
    RecordingHomeserver server;
    FakeWebRtc webRtc;
    FakeCallPlatform platform;
    RecordingService service;
    QList<zanth::messenger::User> members;
    std::vector<std::pair<QString, bj::object>> pushes;
    bool pushSucceeds = true;
    QStringList screens;
    int hidden = 0;
    std::unique_ptr<VoipPlugin> plugin;
};

// The states a session went through, from the log of the call module.
inline QStringList statesIn(const LogCapture& log) {
    QStringList states;
    for (const QString& entry : log.entries) {
        if (entry.startsWith("[VoIP] CallState => CallState."))
            states << entry.mid(QString("[VoIP] CallState => CallState.").size());
    }
    return states;
}

} // namespace testing_support::voip
