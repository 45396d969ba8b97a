// The call service and its call-event sync loop on manual timers: pushes, the microphone, the
// calls log, and what the loop polls and hands on.
#include "voip_harness.h"

#include "app/zanth_common/services/settings/settings_fixture.h"
#include "common/run_sync.h"
#include "zanth_common/utils/completer.h"
#include "zanth_messenger/models/voip/call_contents.h"
#include "zanth_messenger/services/messenger_sync_mixin.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace testing_support;
using namespace testing_support::voip;

// A sync that answers when the test says so, recording what it was asked.
class VoipScriptedSync final : public zanth::MessengerSyncMixin {
public:
    // The base class is given a function that yields null; fetchSync() below answers from memory
    // and has no use for it.
    VoipScriptedSync() : MessengerSyncMixin([] { return nullptr; }) {}

    struct Asked {
        std::optional<QString> filter;
        bool forceFull = false;
        std::optional<QString> since;
    };

    QCoro::Task<zanth::SyncLoadResult> fetchSync(std::optional<QString> filter, bool forceFull,
                                                 std::optional<QString> lastSyncId) override {
        // Recorded before the wait, so a test can see that a request is under way while its reply
        // is still held back.
        asked.push_back({filter, forceFull, lastSyncId});
        if (!gates.empty()) {
            // The gate leaves the queue before the wait, so the next request does not wait on the
            // same one. The local shared pointer keeps the completer alive in the coroutine frame
            // until the wait is over.
            const std::shared_ptr<zanth::Completer> gate = gates.front();
            gates.erase(gates.begin());
            auto waiting = gate->wait();
            co_await waiting;
        }
        // Chosen after the wait, so a reply queued while the request is held is the one it gets.
        // With nothing queued the answer is an empty sync with the token "s1".
        const bj::value body = replies.empty() ? bj::parse(R"({"next_batch": "s1"})") : replies.front();
        if (!replies.empty())
            replies.erase(replies.begin());
        co_return zanth::SyncLoadResult(zanth::LoadResult<zanth::SyncReply>::success(zanth::SyncReply::read(body)));
    }

    // The next replies come at once unless a gate is queued for them.
    std::shared_ptr<zanth::Completer> holdNext() {
        // Call this before the request it should hold. Gates are used in the order they were
        // queued, one per request, and the held request goes on when the test calls complete().
        auto gate = std::make_shared<zanth::Completer>();
        gates.push_back(gate);
        return gate;
    }

    std::vector<Asked> asked;
    std::vector<std::shared_ptr<zanth::Completer>> gates;
    std::vector<bj::value> replies;
};

// Runs a real VoipService on the harness's fakes. The service has a plugin of its own, separate
// from the harness's, so the tests read calls from service->plugin() and not from
// harness.session().
class VoipServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The deployment outlives a single test, so when the tests share a process the later ones
        // find it installed and skip this.
        if (!deploymentInstalled())
            useDeployment(testDeployment());
        settings = makeSettings(dir.filePath("prefs.ini"), std::make_shared<zanth::InMemorySecureStore>());
        settings->setMatrixUserId(kIvanId);
        MessengerSyncVoipState::Links loop;
        loop.settings = settings.get();
        loop.sync = [this]() -> zanth::MessengerSyncMixin* { return &sync; };
        loop.onTimeline = [this](const bj::array& timeline) {
            // `service` is null until the end of SetUp() and again while TearDown() destroys it,
            // since reset() clears the pointer before deleting. A timeline that arrives then is
            // dropped.
            if (service)
                parseCallEvents(*service, timeline);
        };
        VoipService::Links links;
        links.settings = settings.get();
        links.platform = &harness.platform;
        links.hubLinks = [this] {
            VoipLinks hub = harness.plugin->links();
            // Keeps the harness's homeserver, WebRTC and platform but takes out its
            // RecordingService, so what a session asks of its service does not end up in that
            // recorder.
            hub.service = nullptr;
            return hub;
        };
        links.setVoipBusy = [this](bool busy) { busyFlags << busy; };
        service = std::make_unique<VoipService>(std::move(links), std::make_unique<MessengerSyncVoipState>(loop));
    }
    // The links reach back into the settings, the harness, the sync and busyFlags, so the service
    // goes first, while all of these still exist.
    void TearDown() override { service.reset(); }

    void settle() { harness.settle(); }

    // Must be declared above the harness, which keeps a reference to it.
    ManualTimers timers;
    QTemporaryDir dir;
    std::shared_ptr<zanth::Settings> settings;
    CallHarness harness{timers};
    VoipScriptedSync sync;
    QList<bool> busyFlags;
    std::unique_ptr<VoipService> service;
};

TEST_F(VoipServiceTest, APushOfTheLastCallIdIsIgnoredAlsoAfterThatCallEnded) {
    // No homeserver answers the invite's fetch here: the first push is taken, fails, ends the
    // notification's calls; the same call id again does nothing at all.
    const bj::object push = bj::parse(R"({"call_id": "c1", "room_id": "!r:t", "event_id": "$e"})").as_object();
    // The homeserver fake answers the event fetch with 404, which takes the push down its failure
    // path.
    runSync(service->onCallInvite(push));
    EXPECT_EQ(service->lastPushedCallId(), "c1");
    EXPECT_EQ(harness.platform.endAllCount, 1);
    runSync(service->onCallInvite(push));
    EXPECT_EQ(harness.platform.endAllCount, 1);
    // A call id that is no text names no call: nothing is fetched for it.
    runSync(service->onCallInvite(bj::object{{"call_id", 12}}));
    // The bad push also clears the remembered id, so "c1" is no longer the last one pushed.
    EXPECT_EQ(service->lastPushedCallId(), std::nullopt);
    EXPECT_EQ(harness.platform.endAllCount, 1);
}

TEST_F(VoipServiceTest, ARefusedMicrophoneShowsTheDialogAndStartsNoCall) {
    harness.platform.microphone = MicrophonePermission::denied;
    harness.platform.microphoneAnswer = MicrophonePermission::denied;
    runSync(service->handleOutgoingCall(kRoom));
    EXPECT_EQ(harness.platform.dialogs,
              QStringList{"Для осуществления голосовых вызовов необходимо предоставить доступ к микрофону"});
    // The refusal comes after the plugin is set up: the plugin exists, but it holds no session.
    ASSERT_TRUE(service->plugin());
    EXPECT_TRUE(service->plugin()->voip().sessions().empty());
    EXPECT_FALSE(service->plugin()->voip().lastSession());

    // The platform's status is still denied, so the second attempt asks again and goes by the new
    // answer. The one dialog counted below is left over from the first attempt.
    harness.platform.microphoneAnswer = MicrophonePermission::granted;
    runSync(service->handleOutgoingCall(kRoom));
    ASSERT_TRUE(service->plugin()->voip().lastSession());
    EXPECT_EQ(harness.platform.dialogs.size(), 1);
    // The holder's party id is the device's name.
    EXPECT_EQ(service->plugin()->deviceId(), "DESKTOP-1");
}

TEST_F(VoipServiceTest, TheCallsLogKeepsElevenAndMovesARepeatedCallToTheEnd) {
    // Fills the log to its limit with c0 to c10, each with its own caller and room.
    for (int i = 0; i < 11; ++i) {
        zanth::CallLog entry;
        entry.callId = QString("c%1").arg(i);
        entry.callerName = QString("Caller %1").arg(i);
        entry.roomId = QString("!r%1").arg(i);
        runSync(service->saveToCallsLog(entry));
    }
    zanth::CallLog twelfth;
    twelfth.callId = "c11";
    twelfth.callerName = "Caller 11";
    twelfth.roomId = "!r11";
    runSync(service->saveToCallsLog(twelfth));
    auto log = settings->callLogEntries();
    ASSERT_EQ(log.size(), 11u);
    // The twelfth entry pushed out the oldest, c0, so c1 is now in front.
    EXPECT_EQ(log.front().callId, "c1");
    zanth::CallLog again;
    // The call id is new while caller and room are those of c5, so the entry counts as a repeat by
    // these and not by its call id.
    again.callId = "c99";
    again.callerName = "Caller 5";
    again.roomId = "!r5";
    again.hasVideo = true;
    runSync(service->saveToCallsLog(again));
    log = settings->callLogEntries();
    // Eleven entries plus the new one, less ten left, means that two went and not just the
    // repeated one.
    EXPECT_EQ(log.size(), 10u);
    EXPECT_EQ(log.back().callId, "c99");
    EXPECT_TRUE(log.back().hasVideo);
}

TEST_F(VoipServiceTest, InitializeRunsTheSecondLoopOnlyWhileLockedOrInTheBackground) {
    runSync(service->initialize());
    runSync(service->initialize());
    settle();
    // Unlocked and in the foreground, initialising, even twice, asks for no sync.
    EXPECT_TRUE(sync.asked.empty());
    runSync(service->dispose());

    // A PIN that has been set but not entered is what makes the app count as locked.
    settings->setPinCode("1234");
    settings->setUnlocked(false);
    runSync(service->initialize());
    settle();
    ASSERT_EQ(sync.asked.size(), 1u);
    // The first request of a fresh loop is a full one without a since token.
    EXPECT_TRUE(sync.asked.front().forceFull);
    EXPECT_FALSE(sync.asked.front().since);
    runSync(service->dispose());
    EXPECT_FALSE(service->syncState().isRunning());
}

TEST_F(VoipServiceTest, TheLoopNeverOverlapsAndHandsOnOnlyTheCurrentCall) {
    runSync(service->setVoipPlugin());
    VoIP& hub = service->plugin()->voip();
    runSync(hub.inviteToCall(kRoom));
    auto session = hub.lastSession();
    ASSERT_EQ(session->state(), CallState::inviteSent);
    runSync(service->initialize());
    MessengerSyncVoipState& loop = service->syncState();
    // Started by hand, because the app is unlocked and in the foreground here and initialize()
    // alone would leave the loop idle.
    loop.runSync();
    settle();
    ASSERT_EQ(sync.asked.size(), 1u);
    EXPECT_TRUE(loop.isRunning());

    // A slow reply: the ticks that come meanwhile ask nothing.
    auto gate = sync.holdNext();
    timers.advance(std::chrono::milliseconds(1000));
    settle();
    ASSERT_EQ(sync.asked.size(), 2u);
    // The token comes from the default reply to the first request, and from here on the sync is
    // incremental.
    EXPECT_EQ(sync.asked.back().since, "s1");
    EXPECT_FALSE(sync.asked.back().forceFull);
    timers.advance(std::chrono::milliseconds(5000));
    settle();
    EXPECT_EQ(sync.asked.size(), 2u);
    // runSync while a request is under way starts no second loop.
    loop.runSync();
    settle();
    EXPECT_EQ(sync.asked.size(), 2u);

    // The reply carries an invite, an answer of another call and the current call's answer.
    const QString callId = session->callId();
    // Of the three events only the last may act on the session: the invite bears the current call
    // id but is no answer, and the second is an answer for the call "other".
    bj::array timeline{
        CallHarness::event("m.call.invite", kPavelId, bj::object{{"call_id", callId.toStdString()}}, "$inv"),
        CallHarness::event("m.call.answer", kPavelId,
                           contents::answer(kRoom, "other", "PAVEL-PC", "v=0", "answer", {}, {}), "$other"),
        CallHarness::event("m.call.answer", kPavelId,
                           contents::answer(kRoom, callId, "PAVEL-PC", "v=0", "answer", {}, {}), "$mine")};
    // Queued while the request is already waiting; fetchSync() picks its reply after the gate
    // opens, so this one still belongs to it.
    sync.replies.push_back(bj::object{
        {"next_batch", "s2"},
        {"rooms", bj::object{{"join", bj::object{{kRoom.toStdString(),
                                                  bj::object{{"timeline", bj::object{{"events", timeline}}}}}}}}}});
    gate->complete();
    settle();
    EXPECT_EQ(session->state(), CallState::connecting);
    // Exactly one, so the other call's answer did not set off a selection of its own.
    EXPECT_EQ(harness.server.types().count("m.call.select_answer"), 1);
    EXPECT_EQ(loop.sinceToken(), "s2");

    // A hang-up in the background disposes the service, which stops the loop.
    harness.platform.setLifecycle(AppLifecycleState::paused);
    sync.replies.push_back(bj::object{
        {"next_batch", "s3"},
        {"rooms",
         bj::object{{"join",
                     bj::object{{kRoom.toStdString(),
                                 bj::object{{"timeline",
                                             bj::object{{"events",
                                                         bj::array{CallHarness::event(
                                                             "m.call.hangup", kPavelId,
                                                             contents::hangup(kRoom, callId, "PAVEL-PC", {}, "user_hangup"),
                                                             "$bye")}}}}}}}}}}});
    timers.advance(std::chrono::milliseconds(1000));
    settle();
    EXPECT_EQ(session->state(), CallState::ended);
    EXPECT_FALSE(service->isInitialized());
    EXPECT_FALSE(loop.isRunning());
    // Taken after the loop has stopped; five more seconds of timer time must not add a request.
    const std::size_t asked = sync.asked.size();
    timers.advance(std::chrono::milliseconds(5000));
    settle();
    EXPECT_EQ(sync.asked.size(), asked);
}

TEST_F(VoipServiceTest, TheMessengerStoreGoingHangsUpTheCall) {
    runSync(service->setVoipPlugin());
    VoIP& hub = service->plugin()->voip();
    runSync(hub.inviteToCall(kRoom));
    runSync(service->handleEndCall());
    // Looks at what reached the homeserver, so the hang-up is proved by the event sent and not
    // just by the session's state.
    const auto* hangup = harness.server.lastOf("m.call.hangup");
    ASSERT_TRUE(hangup);
    EXPECT_EQ(hangup->content.at("reason"), "user_hangup");
}

} // namespace
