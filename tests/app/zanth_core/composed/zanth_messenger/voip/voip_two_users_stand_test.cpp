// Two users' call hubs in one process against the stand's homeserver, each with its own token:
// Ivan calls Pavel in a direct room, the silent push reaches Pavel's call service, Pavel answers,
// both connect, Pavel hangs up.
#include "app/zanth_messenger/voip/voip_fakes.h"

#include "app/zanth_common/services/settings/settings_fixture.h"
#include "app/zanth_messenger/services/messenger_stand_fixture.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/repositories/push_repository_api.h"
#include "zanth_common/utils/completer.h"
#include "zanth_messenger/services/matrix_api_ext_wrapper.h"
#include "zanth_messenger/models/voip/call_contents.h"
#include "zanth_messenger/voip/voip_service.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryDir>

namespace {

using namespace testing_support;
using namespace testing_support::voip;

// Plays a whole call between two users in one process, with the stand's homeserver between them
// and fakes for WebRTC and the platform. Ivan's side is a bare plugin wired by hand; Pavel's is a
// full call service that gets its plugin only when the push arrives. Events really go to the
// homeserver, but no sync loop is started: syncBoth reads the room's timeline and gives it to both
// hubs, so the test decides when each side learns something. The third member, Sergey, is there to
// send an answer that must be ignored.
const QString kSergeyId = QStringLiteral("@sergey.zaitsev_go.lumo.test:lumo.test");

// A plain transport for the second user's client.
class VoipPlainTransport {
public:
    // The request is taken by value, so it lives in the coroutine's frame while the reply is
    // awaited.
    QCoro::Task<zanth::HttpReply> send(zanth::HttpRequest request) {
        QNetworkRequest outgoing{QUrl(request.url)};
        for (const auto& [name, value] : request.headers)
            outgoing.setRawHeader(name.toUtf8(), value.toUtf8());
        QNetworkReply* reply = m_network.sendCustomRequest(outgoing, request.method, request.raw.value_or(QByteArray()));
        // Shared between the coroutine and the finished handler, so it exists for as long as
        // either of them needs it.
        auto done = std::make_shared<zanth::Completer>();
        QObject::connect(reply, &QNetworkReply::finished, [done] { done->complete(); });
        auto waiting = done->wait();
        co_await waiting;
        zanth::HttpReply out;
        out.request = request;
        // If no HTTP answer came, the attribute is an invalid variant and the status becomes 0.
        out.statusCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        out.rawBody = reply->readAll();
        // The body is read before this; the reply is deleted later by the event loop, not inside
        // its own finished signal.
        reply->deleteLater();
        co_return out;
    }

private:
    QNetworkAccessManager m_network;
};

// Ivan uses the clients of the base stand, while Pavel has his own token, transport, settings and
// fakes, so the two hubs share nothing but the homeserver. The fakes and settings are declared
// before the hub that points to them and so outlive it.
class TwoUsersCall : public MessengerStand {
protected:
    void SetUp() override {
        MessengerStand::SetUp();
        // The room is marked direct but has three members, so the call has to find Pavel as the
        // companion although Sergey is there too.
        direct = newRoom(R"({"creator": "ivan.petrov@go.lumo.test", "preset": "trusted_private_chat",
                             "is_direct": true, "members": ["pavel.kuznetsov@rf.lumo.test", "sergey.zaitsev@go.lumo.test"]})");
        // These values come back in the test as the ICE servers of Ivan's connection.
        stand.control("PUT", "/_stand/homeserver/turn",
                      R"({"username": "turn-user", "password": "turn-secret", "uris": ["turn:127.0.0.1:3478"], "ttl": 3600})");
        pavelClient = std::make_unique<zanth::MatrixApiExt>(
            settings->baseMatrixUri().value_or(QUrl()), tokenOf("pavel.kuznetsov@rf.lumo.test", "a+b&c=d%e"),
            [this](zanth::HttpRequest request) { return transport.send(std::move(request)); });

        VoipLinks ivanLinks;
        ivanLinks.client = [] { return &zanth::ServiceRegistry::instance().get<zanth::MatrixApiExtWrapper>().matrix(); };
        // The lambda reads push when a call is made, not now, so it may be wired before push is
        // created below.
        ivanLinks.sendPush = [this](QString upn, bj::object data) -> QCoro::Task<zanth::LoadResult<bool>> {
            auto sending = push->send(std::move(upn), std::move(data));
            co_return co_await std::move(sending);
        };
        ivanLinks.roomMembers = [this](QString room) { return repository().fetchRoomParticipants(std::move(room)); };
        ivanLinks.appName = [] { return QStringLiteral("Lumo"); };
        ivanLinks.platform = &ivanPlatform;
        ivanLinks.webRtc = &ivanWebRtc;
        ivanService.userId = kMe;
        ivanLinks.service = &ivanService;
        push = std::make_unique<zanth::PushRepositoryApi>(api(), userErrors());
        ivan = std::make_unique<VoipPlugin>(kMe, "IVAN-PC", std::move(ivanLinks));

        // A settings file of his own keeps Pavel's user id apart from Ivan's, which is in the base
        // stand's settings.
        pavelSettings = makeSettings(pavelDir.filePath("prefs.ini"), std::make_shared<zanth::InMemorySecureStore>());
        pavelSettings->setMatrixUserId(kPavel);
        MessengerSyncVoipState::Links loop;
        loop.settings = pavelSettings.get();
        VoipService::Links links;
        links.settings = pavelSettings.get();
        links.platform = &pavelPlatform;
        pavelPlatform.device = QStringLiteral("PAVEL-PC");
        // The service calls this to get the links of its hub. They carry no push sender and no
        // member lookup, as Pavel only receives a call here.
        links.hubLinks = [this] {
            VoipLinks hub;
            hub.client = [this] { return pavelClient.get(); };
            hub.webRtc = &pavelWebRtc;
            return hub;
        };
        pavel = std::make_unique<VoipService>(std::move(links), std::make_unique<MessengerSyncVoipState>(loop));
    }
    void TearDown() override {
        // Both hubs go before the base stand, whose clients and settings they were given.
        pavel.reset();
        ivan.reset();
        MessengerStand::TearDown();
    }

    QString tokenOf(const QString& login, const QString& password) {
        QByteArray form;
        const std::vector<std::pair<QString, QString>> fields{{"grant_type", "password"},
                                                              {"client_id", "lumo-mobile-app"},
                                                              {"client_secret", "8d3f2a61-4c7e-4b9a-a2d5-6e1f0c9b7a34"},
                                                              {"username", login},
                                                              {"password", password}};
        // Builds a form such as grant_type=password&client_id=..., with no separator before the
        // first pair. The values are percent-encoded because a password may hold signs with a
        // meaning of their own in a form: an & inside one is sent as %26 and does not start a new
        // field.
        for (const auto& [name, value] : fields)
            form += (form.isEmpty() ? "" : "&") + name.toUtf8() + "=" + QUrl::toPercentEncoding(value);
        QNetworkAccessManager network;
        QNetworkRequest request(stand.url("/auth/realms/lumo-tst/protocol/openid-connect/token"));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        QNetworkReply* reply = network.post(request, form);
        // EXPECT is used because ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000));
        const QByteArray body = reply->readAll();
        reply->deleteLater();
        return text(body, "access_token");
    }

    // Each side's sync, as the events stand in the room's timeline now.
    bj::array timeline() {
        // The room id goes into the path as one encoded segment.
        return parsed(stand.control("GET", "/_stand/homeserver/rooms/" + zanth::pathSegment(direct)))
            .at("timeline")
            .as_array();
    }
    // Keeps the order of the timeline and drops events that are not about calls, so the final
    // check can compare the whole course of the call.
    QStringList callTypes() {
        QStringList types;
        for (const bj::value& event : timeline()) {
            const QString type = QString::fromStdString(std::string(event.at("type").as_string()));
            if (type.startsWith("m.call."))
                types << type;
        }
        return types;
    }
    void syncBoth() {
        // One snapshot serves both sides, so they see the same events in the same order. It is the
        // whole timeline each time, not only what is new since the last call.
        const bj::array events = timeline();
        dispatchCallEvents(ivan->voip(), events);
        // Pavel's service has no plugin until the invitation has reached it.
        if (pavel->plugin())
            dispatchCallEvents(pavel->plugin()->voip(), events);
        settle();
    }
    void settle() {
        // Several rounds, because handling one event may post another.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    bool waitFor(const std::function<bool()>& done) {
        return QTest::qWaitFor(done, 10000);
    }

    QString direct;
    VoipPlainTransport transport;
    std::unique_ptr<zanth::MatrixApiExt> pavelClient;
    std::unique_ptr<zanth::PushRepositoryApi> push;
    FakeCallPlatform ivanPlatform;
    FakeWebRtc ivanWebRtc;
    RecordingService ivanService;
    std::unique_ptr<VoipPlugin> ivan;
    QTemporaryDir pavelDir;
    std::shared_ptr<zanth::Settings> pavelSettings;
    FakeCallPlatform pavelPlatform;
    FakeWebRtc pavelWebRtc;
    std::unique_ptr<VoipService> pavel;
};

TEST_F(TwoUsersCall, IvanCallsPavelWhoAnswersAndHangsUp) {
    runSync(ivan->voip().inviteToCall(direct));
    auto outgoing = ivan->voip().lastSession();
    ASSERT_EQ(outgoing->state(), CallState::inviteSent);
    ASSERT_TRUE(outgoing->companion());
    ASSERT_EQ(outgoing->companion()->memberId(), kPavel);
    // The homeserver's uris and password appear under the names WebRTC expects, urls and
    // credential.
    EXPECT_EQ(bj::serialize(ivanWebRtc.last().configuration.at("iceServers")),
              R"([{"urls":"turn:127.0.0.1:3478","username":"turn-user","credential":"turn-secret"}])");

    const auto pushes = stand.requests("/notifier-service/rest/notification/send/synchronized");
    // Only one push goes out, to Pavel; Sergey is in the room but is not called.
    ASSERT_EQ(pushes.size(), 1u);
    const bj::value pushBody = parsed(pushes.front().body);
    EXPECT_EQ(pushBody.at("receivers").at(0).at("receiverIdentifier"), "pavel.kuznetsov@rf.lumo.test");
    // The content is JSON kept as a string inside the JSON body, so it is parsed a second time.
    const bj::object data = bj::parse(pushBody.at("meta").at("content").as_string()).as_object();
    // Stands for the delivery of the push: Pavel's service gets the very data that Ivan's side
    // sent.
    runSync(pavel->onCallInvite(data));
    ASSERT_TRUE(pavel->plugin());
    auto incoming = pavel->plugin()->voip().lastSession();
    ASSERT_TRUE(incoming);
    EXPECT_EQ(incoming->state(), CallState::ringing);
    EXPECT_EQ(incoming->remotePartyId(), "IVAN-PC");

    // Each side gathers its candidates now, and the wait for two events makes sure both are in the
    // timeline before any answer.
    ivanWebRtc.last().gather();
    pavelWebRtc.last().gather();
    ASSERT_TRUE(waitFor([&] { return callTypes().count("m.call.candidates") == 2; }));

    // A third member of the room answers first: Ivan's call does not take it.
    sendAs("sergey.zaitsev@go.lumo.test", direct, "m.call.answer",
           bj::serialize(contents::answer(direct, outgoing->callId(), "SERGEY-PC", "v=0\r\n", "answer", {}, {})));
    syncBoth();
    // Sergey's answer carries the right call id, so it is the sender that rules it out: the
    // companion is Pavel.
    EXPECT_EQ(outgoing->state(), CallState::inviteSent);

    runSync(incoming->answer());
    EXPECT_EQ(incoming->state(), CallState::connecting);
    syncBoth();
    // Ivan's side sends this after taking Pavel's answer, so it shows the answer was accepted.
    ASSERT_TRUE(waitFor([&] { return callTypes().contains("m.call.select_answer"); }));
    EXPECT_EQ(outgoing->state(), CallState::connecting);
    EXPECT_EQ(outgoing->remotePartyId(), "PAVEL-PC");
    // Brings the select_answer to Pavel's side before the connection is reported.
    syncBoth();

    // The fakes make no connection of their own, so each side is told that ICE is connected.
    ivanWebRtc.last().setIce(RtcIceConnectionState::connected);
    pavelWebRtc.last().setIce(RtcIceConnectionState::connected);
    settle();
    EXPECT_EQ(outgoing->state(), CallState::connected);
    EXPECT_EQ(incoming->state(), CallState::connected);

    runSync(incoming->hangup());
    ASSERT_TRUE(waitFor([&] { return callTypes().contains("m.call.hangup"); }));
    syncBoth();
    // Pavel ends the call himself; Ivan's session ends through the hangup event given to it by
    // syncBoth.
    ASSERT_TRUE(waitFor([&] { return outgoing->callHasEnded() && incoming->callHasEnded(); }));
    // The two answers are Sergey's and then Pavel's. The single hangup shows that Ivan's side does
    // not reply to it with one of its own.
    EXPECT_EQ(callTypes(), (QStringList{"m.call.invite", "m.call.candidates", "m.call.candidates", "m.call.answer",
                                        "m.call.answer", "m.call.select_answer", "m.call.hangup"}));
}

} // namespace
