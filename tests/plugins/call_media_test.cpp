// Two call sessions in one process over the program's media engine on the WebRTC plug-in, on
// loopback with test tones and the test pattern: the events each side sends reach the other as a
// sync would hand them on. Voice both ways, mute through the stream metadata, a network change
// mended by a new offer and answer, video both ways, and the hang-up leaving no pipeline.
#include "app/zanth_messenger/voip/voip_harness.h"

#include "common/run_sync.h"
#include "zanth_common/utils/async/spawn.h"
#include "plugins/webrtc/webrtc_plugin.h"
#include "plugins/webrtc/webrtc_service.h"
#include "zanth_core/engine_web_rtc.h"

#include <gtest/gtest.h>

#include <QTest>

#include <cmath>

namespace {

using namespace testing_support;
using namespace testing_support::voip;

constexpr int kLimitMs = 30000;

class TwoSessions : public ::testing::Test {
protected:
    void SetUp() override {
        service = plugins::createWebRtcService();
        zanth::EngineWebRtc::Options options;
        options.iceLocalAddresses = {QStringLiteral("127.0.0.1")};
        options.videoTestSource = true;
        engine = std::make_unique<zanth::EngineWebRtc>(*service, options);
        ivan = std::make_unique<CallHarness>(timers, kIvanId, QStringLiteral("DESKTOP-1"), engine.get());
        pavel = std::make_unique<CallHarness>(timers, kPavelId, QStringLiteral("PAVEL-PC"), engine.get());
        // No TURN server: nothing to resolve, loopback host candidates only.
        ivan->server.failTurn = true;
        pavel->server.failTurn = true;
    }
    void TearDown() override {
        for (CallHarness* side : {ivan.get(), pavel.get()}) {
            if (auto session = side->session(); session && !session->callHasEnded())
                runSync(session->hangup());
        }
        relayUntil([] { return true; });
        ivan.reset();
        pavel.reset();
        EXPECT_TRUE(QTest::qWaitFor([this] { return service->livePipelines() == 0; }, kLimitMs));
    }

    // The test tone of the next capture; playback is measured, not played.
    void tone(double frequency) {
        plugins::WebRtcMediaSources sources;
        sources.videoTestSource = true;
        sources.silentPlayback = true;
        sources.audioTestFrequency = frequency;
        service->setSources(sources);
    }

    // Hands each side's new events to the other until the condition holds.
    bool relayUntil(const std::function<bool()>& condition, int ms = kLimitMs) {
        return QTest::qWaitFor(
            [&] {
                relay(*ivan, *pavel, fromIvan);
                relay(*pavel, *ivan, fromPavel);
                return condition();
            },
            ms);
    }
    void relay(CallHarness& from, CallHarness& to, std::size_t& next) {
        while (next < from.server.sent.size()) {
            const RecordingHomeserver::Sent sent = from.server.sent[next++];
            bj::object event = from.server.asEvent(sent, from.me);
            // Sent just now, so within the invite's lifetime; both sides count their transactions
            // alike, so the id names its sender as a homeserver's would differ.
            event["origin_server_ts"] = timers.now().toMSecsSinceEpoch();
            event["event_id"] = ("$" + from.me + "/" + sent.txnId).toStdString();
            // An invite reaches the callee through the push that names it, never through a sync.
            if (sent.type == QLatin1String("m.call.invite")) {
                if (auto invite = CallEvent::fromMatrixEvent(event))
                    zanth::spawn(&to.hub(), to.hub().onCallInvite(*invite), "the relayed invite");
                continue;
            }
            to.deliver(event);
            // The sender's own sync brings it back too: a hang-up ends the call at its echo.
            from.deliver(event);
        }
    }

    // Ivan calls, Pavel's call rings and he answers; both connect.
    void call(CallType type) {
        tone(440);
        runSync(ivan->hub().inviteToCall(kRoom, type));
        ASSERT_TRUE(ivan->session());
        // Pavel's microphone opens as his call rings.
        tone(880);
        ASSERT_TRUE(relayUntil([this] { return pavel->session() && pavel->session()->isRinging(); }))
            << "Pavel's call never rang";
        runSync(pavel->session()->answer());
        ASSERT_TRUE(relayUntil([this] { return ivan->session()->isConnected() && pavel->session()->isConnected(); }))
            << "the call did not connect";
    }

    static std::optional<plugins::WebRtcAudioLevel> heard(CallHarness& side) {
        auto session = side.session();
        if (!session || !session->peerConnection())
            return std::nullopt;
        return zanth::EngineWebRtc::receivedAudio(*session->peerConnection());
    }
    static bool hears(CallHarness& side, double frequency) {
        const auto level = heard(side);
        return level && level->rmsDb > -40 && std::abs(level->frequency - frequency) < frequency * 0.05;
    }
    static bool silent(CallHarness& side) {
        const auto level = heard(side);
        return level && level->rmsDb < -60;
    }
    static std::string describe(CallHarness& side) {
        const auto level = heard(side);
        return level ? std::to_string(level->frequency) + " Hz at " + std::to_string(level->rmsDb) + " dB" : "nothing";
    }

    ManualTimers timers;
    std::unique_ptr<plugins::WebRtcService> service;
    std::unique_ptr<zanth::EngineWebRtc> engine;
    std::unique_ptr<CallHarness> ivan;
    std::unique_ptr<CallHarness> pavel;
    std::size_t fromIvan = 0;
    std::size_t fromPavel = 0;
};

TEST_F(TwoSessions, AVoiceCallCarriesEachSidesToneMutesThroughTheMetadataAndMendsANetworkChange) {
    ASSERT_NO_FATAL_FAILURE(call(CallType::voice));
    EXPECT_TRUE(relayUntil([this] { return hears(*ivan, 880) && hears(*pavel, 440); }))
        << "Ivan hears " << describe(*ivan) << ", Pavel " << describe(*pavel);
    ASSERT_TRUE(pavel->session()->remoteUserMediaStream()) << "Ivan's stream was not named by his metadata";
    EXPECT_TRUE(ivan->session()->remoteUserMediaStream());

    ivan->session()->setMicrophoneMuted(true);
    EXPECT_TRUE(relayUntil([this] { return pavel->session()->remoteUserMediaStream()->isAudioMuted() && silent(*pavel); }))
        << "Pavel hears " << describe(*pavel);
    EXPECT_TRUE(hears(*ivan, 880)) << "one side's mute leaves the other side's sound";
    ivan->session()->setMicrophoneMuted(false);
    EXPECT_TRUE(relayUntil([this] { return !pavel->session()->remoteUserMediaStream()->isAudioMuted() && hears(*pavel, 440); }));

    // A network change on Ivan's side: his new offer and Pavel's answer, and the call goes on.
    const auto negotiations = [](CallHarness& side) { return side.server.types().count("m.call.negotiate"); };
    ivan->platform.network.change(zanth::ConnectivityKind::ethernet);
    ASSERT_TRUE(relayUntil([&] { return negotiations(*ivan) == 1 && negotiations(*pavel) == 1; }));
    EXPECT_EQ(ivan->server.lastOf("m.call.negotiate")->content.at("description").as_object().at("type"), "offer");
    EXPECT_EQ(pavel->server.lastOf("m.call.negotiate")->content.at("description").as_object().at("type"), "answer");
    EXPECT_TRUE(relayUntil([this] {
        return ivan->session()->peerConnection()->signalingState() == RtcSignalingState::stable &&
               pavel->session()->peerConnection()->signalingState() == RtcSignalingState::stable;
    }));
    EXPECT_TRUE(ivan->session()->isConnected());
    EXPECT_TRUE(pavel->session()->isConnected());
    EXPECT_TRUE(relayUntil([this] { return hears(*ivan, 880) && hears(*pavel, 440); }))
        << "after the network change Ivan hears " << describe(*ivan) << ", Pavel " << describe(*pavel);

    // Pavel hangs up: both calls end and no pipeline stays.
    runSync(pavel->session()->hangup());
    EXPECT_TRUE(relayUntil([this] { return ivan->session()->callHasEnded() && pavel->session()->callHasEnded(); }));
    EXPECT_TRUE(QTest::qWaitFor([this] { return service->livePipelines() == 0; }, kLimitMs));
}

TEST_F(TwoSessions, AVideoCallShowsEachSidesTestPattern) {
    ASSERT_NO_FATAL_FAILURE(call(CallType::video));
    const auto pictures = [](CallHarness& side) -> std::pair<qint64, QSize> {
        auto remote = side.session()->remoteUserMediaStream();
        if (!remote || !remote->renderer())
            return {0, {}};
        return {remote->renderer()->frameCount(), remote->renderer()->frame().size()};
    };
    EXPECT_TRUE(relayUntil([&] { return pictures(*ivan).first >= 30 && pictures(*pavel).first >= 30; }))
        << pictures(*ivan).first << " and " << pictures(*pavel).first << " pictures";
    EXPECT_EQ(pictures(*ivan).second, QSize(640, 360));
    EXPECT_EQ(pictures(*pavel).second, QSize(640, 360));
    // The own camera's picture reaches the own stream's renderer too.
    auto own = ivan->session()->localUserMediaStream();
    ASSERT_TRUE(own && own->renderer());
    EXPECT_TRUE(relayUntil([&own] { return own->renderer()->frameCount() > 0; }));

    // Ivan's camera off: Pavel's wrapper learns it from the metadata.
    ivan->session()->setLocalVideoMuted(true);
    EXPECT_TRUE(relayUntil([this] { return pavel->session()->remoteUserMediaStream()->isVideoMuted(); }));
}

} // namespace
