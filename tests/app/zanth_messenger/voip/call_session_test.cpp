// Calls scripted on the fake peer connection and manual timers: the states, timers and hang-up
// reasons of a session, and what the hub routes to it.
#include "voip_harness.h"

#include "common/run_sync.h"
#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_messenger/models/voip/call_contents.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

using namespace testing_support;
using namespace testing_support::voip;

// The party argument is the answering device's id. The session keeps it as the remote party, so
// the value given here decides which later events count as coming from the answering device.
bj::object callAnswerFrom(const QString& callId, const QString& party) {
    return contents::answer(kRoom, callId, party, "v=0\r\n", "answer", CallCapabilities{}, SDPStreamMetadata{});
}

// Builds Pavel's invite to Ivan. The stream metadata is taken out so that the call type has to
// come from the SDP; a test that needs metadata puts its own back under the same key.
bj::object callInviteContent(const QString& callId, std::optional<std::int64_t> lifetime = std::nullopt,
                         const QString& sdp = kVoiceOffer) {
    bj::object content = contents::invite(kRoom, callId, "PAVEL-PC", QString("Павел Кузнецов"), kPavelId, "Lumo",
                                          kIvanId, sdp, CallCapabilities{}, SDPStreamMetadata{});
    content.erase(std::string(kStreamMetadataKey));
    // The lifetime key is removed, not set to zero, when no value is given, because an absent key
    // is the case in which the session falls back to its own default.
    if (lifetime)
        content["lifetime"] = *lifetime;
    else
        content.erase("lifetime");
    return content;
}

// Ivan calls Pavel: the invite and the push go out, Pavel answers, ICE connects, Ivan hangs up
// after 59.9 s and the echo of his hang-up ends the call.
TEST(CallSessionScript, AnsweredOutgoingCallRunsItsWholeRoad) {
    // Time moves only when a test advances it. The timers are declared before the harness that
    // runs on them, so they are destroyed after it.
    ManualTimers timers;
    LogCapture log;
    CallHarness ivan(timers);
    runSync(ivan.hub().inviteToCall(kRoom));
    auto session = ivan.session();
    ASSERT_TRUE(session);
    // The id is "cid" plus the clock's milliseconds. The manual clock has not moved since the
    // invite, so the exact value can be compared.
    EXPECT_EQ(session->callId(), QString("cid%1").arg(timers.now().toMSecsSinceEpoch()));
    EXPECT_EQ(session->state(), CallState::inviteSent);
    EXPECT_EQ(ivan.screens, QStringList{session->callId()});
    // A fatal check, because the next line takes the front of the sent list and needs at least one
    // entry there.
    ASSERT_EQ(ivan.server.types(), QStringList{"m.call.invite"});
    const bj::object& invite = ivan.server.sent.front().content;
    EXPECT_EQ(invite.at("caller_id"), kIvanId.toStdString().c_str());
    EXPECT_EQ(invite.at("caller_name"), "Иван Петров");
    EXPECT_EQ(invite.at("invitee_id"), kPavelId.toStdString().c_str());
    EXPECT_EQ(invite.at("party_id"), "DESKTOP-1");
    EXPECT_EQ(invite.at("app_name"), "Lumo");
    ASSERT_EQ(ivan.pushes.size(), 1u);
    EXPECT_EQ(ivan.pushes.front().first, "pavel.kuznetsov@rf.lumo.test");
    // Comparing serialized text pins the set of keys, their order and the value types at once, so
    // adding or moving a key in the push fails here. The event_id is the server's id for the
    // invite, "$" plus its transaction id, so the push can be built only after the invite has been
    // sent.
    EXPECT_EQ(bj::serialize(ivan.pushes.front().second),
              bj::serialize(bj::object{{"call_id", session->callId().toStdString()},
                                       {"room_id", kRoom.toStdString()},
                                       {"event_id", ("$" + ivan.server.sent.front().txnId).toStdString()},
                                       {"party_id", "DESKTOP-1"},
                                       {"lifetime", 30000},
                                       {"caller_id", kIvanId.toStdString()},
                                       {"caller_name", "Иван Петров"},
                                       {"invitee_id", kPavelId.toStdString()},
                                       {"has_video", false}}));
    // The outgoing call switched the proximity sensor on for a voice call.
    EXPECT_EQ(ivan.service.proximity, 1);
    // The busy list is a history, not a current value: one true so far, and a false is expected as
    // its last entry once the call has ended.
    EXPECT_EQ(ivan.service.busy, QList<bool>{true});

    // gather() makes the fake connection produce its candidates, and settle() lets the resulting
    // send finish. They leave together in one m.call.candidates event, after the invite.
    ivan.webRtc.last().gather();
    ivan.settle();
    EXPECT_EQ(ivan.server.types(), (QStringList{"m.call.invite", "m.call.candidates"}));

    // The answer binds the call to PAVEL-PC. The session replies with select_answer naming that
    // device, which is how Pavel's other devices can learn that they were not chosen.
    ivan.deliver(CallHarness::event("m.call.answer", kPavelId, callAnswerFrom(session->callId(), "PAVEL-PC"), "$answer"));
    EXPECT_EQ(session->state(), CallState::connecting);
    EXPECT_EQ(session->remotePartyId(), "PAVEL-PC");
    ASSERT_EQ(ivan.server.types().last(), "m.call.select_answer");
    EXPECT_EQ(ivan.server.sent.back().content.at("selected_party_id"), "PAVEL-PC");

    ivan.webRtc.last().setIce(RtcIceConnectionState::connected);
    ivan.settle();
    EXPECT_EQ(session->state(), CallState::connected);
    // The log entry is written on connecting, not on ending. In it callerName holds the other
    // side's display name, while callerId is the user who placed the call, so the two fields refer
    // to different people.
    ASSERT_EQ(ivan.service.log.size(), 1u);
    EXPECT_EQ(ivan.service.log.front().callerName, "Павел Кузнецов");
    EXPECT_EQ(ivan.service.log.front().callerId, kIvanId);
    EXPECT_EQ(ivan.service.log.front().inviteeId, kPavelId);

    // Talk time counts whole seconds and drops the rest: 59900 ms gives 59, not 60. The hang-up
    // event below must carry the same number as its duration.
    ivan.advance(std::chrono::milliseconds(59900));
    EXPECT_EQ(session->talkDuration(), std::chrono::seconds(59));
    // hangup() sends the event and marks it as sent, but leaves the state at connected. The call
    // ends when that event comes back from the room.
    runSync(session->hangup());
    EXPECT_TRUE(session->hangupSent());
    EXPECT_EQ(session->state(), CallState::connected);
    const auto* hangup = ivan.server.lastOf("m.call.hangup");
    ASSERT_TRUE(hangup);
    EXPECT_EQ(hangup->content.at("duration"), 59);
    EXPECT_EQ(hangup->content.at("reason"), "user_hangup");

    // Counts hang-up events from here on. The echo of the own hang-up must end the call without
    // raising one, unlike a hang-up from the other side, which raises one.
    int hangupEvents = 0;
    QObject::connect(session.get(), &CallSession::callEvent, [&](CallEventType type) {
        hangupEvents += type == CallEventType::hangup;
    });
    // The recorded send is turned into a room event with Ivan as its sender, which makes it the
    // echo of his own hang-up.
    ivan.deliver(ivan.server.asEvent(*hangup, kIvanId));
    EXPECT_EQ(session->state(), CallState::ended);
    EXPECT_EQ(hangupEvents, 0);
    EXPECT_FALSE(ivan.hub().currentCallId());
    // The hub has let go of the session by now; the shared pointer taken at the start of the test
    // keeps it alive for the checks.
    EXPECT_TRUE(ivan.hub().sessions().empty());
    EXPECT_EQ(ivan.hidden, 1);
    EXPECT_EQ(ivan.service.busy.last(), false);
    EXPECT_TRUE(ivan.webRtc.last().calls.contains("close"));
    // The log shows the whole order of states, including createOffer, which has already passed by
    // the time inviteToCall returns and so can't be read from state().
    EXPECT_EQ(statesIn(log), (QStringList{"createOffer", "inviteSent", "connecting", "connected", "ended"}));
}

TEST(CallSessionScript, UnansweredCallsHangUpWithInviteTimeout) {
    {
        ManualTimers timers;
        CallHarness ivan(timers);
        runSync(ivan.hub().inviteToCall(kRoom));
        // The caller waits 60000 ms, twice the 30000 ms lifetime it puts in its push. The two
        // steps check both sides of the limit: nothing at 59999 ms, the hang-up at 60000 ms.
        ivan.advance(std::chrono::milliseconds(59999));
        EXPECT_FALSE(ivan.server.lastOf("m.call.hangup"));
        ivan.advance(std::chrono::milliseconds(1));
        const auto* hangup = ivan.server.lastOf("m.call.hangup");
        ASSERT_TRUE(hangup);
        EXPECT_EQ(hangup->content.at("reason"), "invite_timeout");
        // The call was not connected, so there is no talk time to report and the duration is 0.
        EXPECT_EQ(hangup->content.at("duration"), 0);
    }
    // An incoming call rings for the invite's lifetime, 30000 ms when it gives none.
    const std::vector<std::pair<std::optional<std::int64_t>, std::int64_t>> lifetimes{{std::nullopt, 30000}, {5000, 5000}};
    // Each row gets fresh timers and a fresh harness, so time spent in one can't count towards the
    // other. With no lifetime the hang-up comes between 29999 and 30000 ms; with 5000 it comes
    // between 4999 and 5000 ms.
    for (const auto& [given, expected] : lifetimes) {
        ManualTimers timers;
        CallHarness ivan(timers);
        // The invite is handed straight to the hub instead of through deliver(), and runSync
        // returns once the hub has handled it, so the session exists on the next line.
        runSync(ivan.hub().onCallInvite(*CallEvent::fromMatrixEvent(
            CallHarness::event("m.call.invite", kPavelId, callInviteContent("c1", given), "$invite"))));
        auto session = ivan.session();
        ASSERT_EQ(session->state(), CallState::ringing);
        ivan.advance(std::chrono::milliseconds(expected - 1));
        EXPECT_FALSE(ivan.server.lastOf("m.call.hangup"));
        ivan.advance(std::chrono::milliseconds(1));
        const auto* hangup = ivan.server.lastOf("m.call.hangup");
        // The expected lifetime is printed on failure to show which row of the table broke.
        ASSERT_TRUE(hangup) << expected;
        EXPECT_EQ(hangup->content.at("reason"), "invite_timeout");
    }
}

TEST(CallSessionScript, IncomingCallAnswersOnceAndRejectsOnlyWhileRinging) {
    ManualTimers timers;
    LogCapture log;
    CallHarness ivan(timers);
    runSync(ivan.hub().onCallInvite(
        *CallEvent::fromMatrixEvent(CallHarness::event("m.call.invite", kPavelId, callInviteContent("c1"), "$invite"))));
    auto session = ivan.session();
    ASSERT_EQ(session->state(), CallState::ringing);
    EXPECT_EQ(ivan.screens, QStringList{"c1"});
    EXPECT_TRUE(log.contains("[VoIP] Warning: Playing sound not implemented for this platform!"));
    // Pavel's candidates wait for the answer, then go in in their order.
    ivan.deliver(CallHarness::event("m.call.candidates", kPavelId,
                                    contents::candidates(kRoom, "c1", "PAVEL-PC",
                                                         {IceCandidate{QString("cand-a"), QString("0"), 0},
                                                          IceCandidate{QString("cand-b"), QString("0"), 0}}),
                                    "$cands"));
    // The candidates arrive while the call still rings, so the session holds both back instead of
    // giving them to the connection.
    EXPECT_EQ(session->pendingRemoteCandidates().size(), 2);

    // Both calls are made before either is awaited, as with a double press on the answer button.
    // The second must finish without an error and without a second m.call.answer.
    auto first = session->answer();
    auto second = session->answer();
    runSync(std::move(first));
    runSync(std::move(second));
    EXPECT_EQ(ivan.server.types().count("m.call.answer"), 1);
    EXPECT_EQ(session->state(), CallState::connecting);
    // The fake records its operations in the order they happen, so the positions in this list show
    // that the held candidates were added first come, first served.
    const QStringList calls = ivan.webRtc.last().calls;
    EXPECT_LT(calls.indexOf("addCandidate cand-a"), calls.indexOf("addCandidate cand-b"));

    // Rejecting is tied to the ringing state. Once the call is connecting, the attempt leaves a
    // log entry, but it changes no state and sends nothing to the other side.
    session->reject();
    EXPECT_TRUE(log.contains("[VoIP] Error: Call must be in 'ringing' state to reject!"));
    EXPECT_EQ(session->state(), CallState::connecting);
    EXPECT_FALSE(ivan.server.lastOf("m.call.reject"));

    // Incoming calls are not logged.
    ivan.webRtc.last().setIce(RtcIceConnectionState::connected);
    ivan.settle();
    EXPECT_EQ(session->state(), CallState::connected);
    EXPECT_TRUE(ivan.service.log.empty());
}

TEST(CallSessionScript, ASecondHangupBeforeTheEchoEndsTheCallLocally) {
    ManualTimers timers;
    CallHarness ivan(timers);
    runSync(ivan.hub().inviteToCall(kRoom));
    auto session = ivan.session();
    // The first hang-up sends its event and waits for the echo, so the state stays at inviteSent.
    // The second finds the event already sent and ends the call at once without sending another,
    // so a user is not stuck in a call whose echo doesn't come.
    runSync(session->hangup());
    EXPECT_TRUE(session->hangupSent());
    EXPECT_EQ(session->state(), CallState::inviteSent);
    runSync(session->hangup());
    EXPECT_EQ(session->state(), CallState::ended);
    EXPECT_EQ(ivan.server.types().count("m.call.hangup"), 1);
    // The late echo finds nothing to end.
    ivan.deliver(ivan.server.asEvent(*ivan.server.lastOf("m.call.hangup"), kIvanId));
    EXPECT_EQ(session->state(), CallState::ended);
}

TEST(CallSessionScript, SelectAnswerForAnotherPartyEndsTheCallAsAnsweredElsewhere) {
    ManualTimers timers;
    LogCapture log;
    CallHarness ivan(timers);
    runSync(ivan.hub().onCallInvite(
        *CallEvent::fromMatrixEvent(CallHarness::event("m.call.invite", kPavelId, callInviteContent("c1"), "$invite"))));
    auto session = ivan.session();
    runSync(session->answer());
    // DESKTOP-1 is this device's own party id, so being selected leaves the call as it is. The two
    // select_answer events need different event ids, since an event id already seen is not handled
    // again.
    ivan.deliver(CallHarness::event("m.call.select_answer", kPavelId,
                                    contents::selectAnswer(kRoom, "c1", "PAVEL-PC", "DESKTOP-1"), "$sel1"));
    EXPECT_EQ(session->state(), CallState::connecting);
    ivan.deliver(CallHarness::event("m.call.select_answer", kPavelId,
                                    contents::selectAnswer(kRoom, "c1", "PAVEL-PC", "LAPTOP-2"), "$sel2"));
    // LAPTOP-2 is another device, so this one gives up the call even though it had already sent an
    // answer of its own.
    EXPECT_EQ(session->state(), CallState::ended);
    EXPECT_TRUE(log.contains("Terminate call with reason => answered_elsewhere"));
}

TEST(CallSessionScript, LocalFailuresAfterTheInviteTellTheOtherSide) {
    ManualTimers timers;
    CallHarness ivan(timers);
    runSync(ivan.hub().inviteToCall(kRoom));
    auto session = ivan.session();
    // Unlike a user's hang-up, a local failure does not wait for an echo: the session ends at
    // once, and the hang-up event tells the other side why.
    ivan.webRtc.last().setIce(RtcIceConnectionState::failed);
    ivan.settle();
    EXPECT_EQ(session->state(), CallState::ended);
    const auto* hangup = ivan.server.lastOf("m.call.hangup");
    ASSERT_TRUE(hangup);
    EXPECT_EQ(hangup->content.at("reason"), "ice_failed");

    // A failed push after a sent invite: the call ends as local_offer_failed, and the invitee hears it.
    ManualTimers timers2;
    // No user id is passed, so this harness runs as the default user, Ivan, in spite of its name.
    CallHarness olga(timers2);
    // This must be set before inviteToCall, because the push goes out within that call, after the
    // invite event.
    olga.pushSucceeds = false;
    runSync(olga.hub().inviteToCall(kRoom));
    olga.settle();
    // The harness still returns the session after it has ended, which is what lets the test read
    // its state and its last error.
    EXPECT_EQ(olga.session()->state(), CallState::ended);
    ASSERT_TRUE(olga.server.lastOf("m.call.hangup"));
    EXPECT_EQ(olga.server.lastOf("m.call.hangup")->content.at("reason"), "local_offer_failed");
    EXPECT_EQ(olga.session()->lastError()->code, "local_offer_failed");
}

TEST(CallSessionScript, ASecondIceConnectedChangesNothing) {
    ManualTimers timers;
    CallHarness ivan(timers);
    runSync(ivan.hub().inviteToCall(kRoom));
    auto session = ivan.session();
    ivan.deliver(CallHarness::event("m.call.answer", kPavelId, callAnswerFrom(session->callId(), "PAVEL-PC"), "$a"));
    ivan.webRtc.last().setIce(RtcIceConnectionState::connected);
    // The ten seconds lie between the first connect and the reconnect. If the second connected
    // state restarted the talk clock, the duration below would be 0 instead of 10, and a second
    // log entry would appear.
    ivan.advance(std::chrono::seconds(10));
    ivan.webRtc.last().setIce(RtcIceConnectionState::disconnected);
    ivan.webRtc.last().setIce(RtcIceConnectionState::connected);
    ivan.settle();
    EXPECT_EQ(session->talkDuration(), std::chrono::seconds(10));
    EXPECT_EQ(ivan.service.log.size(), 1u);
}

// Some agents go from "checking" straight to "completed"; the call is connected all the same.
TEST(CallSessionScript, IceCompletedWithoutConnectedConnectsTheCall) {
    ManualTimers timers;
    CallHarness ivan(timers);
    runSync(ivan.hub().inviteToCall(kRoom));
    auto session = ivan.session();
    ivan.deliver(CallHarness::event("m.call.answer", kPavelId, callAnswerFrom(session->callId(), "PAVEL-PC"), "$a"));
    ivan.webRtc.last().setIce(RtcIceConnectionState::checking);
    // No connected state is reported at all here, so completed alone has to bring the session to
    // connected and write the log entry, once.
    ivan.webRtc.last().setIce(RtcIceConnectionState::completed);
    ivan.settle();
    EXPECT_EQ(session->state(), CallState::connected);
    EXPECT_EQ(ivan.service.log.size(), 1u);
}

TEST(CallRouting, BusyInvitesOwnEventsAndStrangersChangeNothing) {
    ManualTimers timers;
    CallHarness ivan(timers);
    // Olga is put in the member list so that her events come from a known third member and not
    // from an unknown sender.
    ivan.members << member(kOlgaId, "Ольга Смирнова");
    runSync(ivan.hub().inviteToCall(kRoom));
    auto session = ivan.session();
    const QString callId = session->callId();

    // A second call while one runs is rejected as busy; the running call stays current.
    runSync(ivan.hub().onCallInvite(
        *CallEvent::fromMatrixEvent(CallHarness::event("m.call.invite", kOlgaId, callInviteContent("other"), "$i2"))));
    // The rejection carries the call id from the new invite, "other", so that it can't be taken
    // for the end of the running call. The invite's content still names Pavel as the caller; Olga
    // is only the event's sender.
    const auto* busy = ivan.server.lastOf("m.call.reject");
    ASSERT_TRUE(busy);
    EXPECT_EQ(busy->content.at("call_id"), "other");
    EXPECT_EQ(busy->content.at("reason"), "user_busy");
    EXPECT_EQ(ivan.hub().currentCallId(), callId);

    // An answer from the own id or from a third member is dropped.
    ivan.deliver(CallHarness::event("m.call.answer", kIvanId, callAnswerFrom(callId, "DESKTOP-9"), "$own"));
    ivan.deliver(CallHarness::event("m.call.answer", kOlgaId, callAnswerFrom(callId, "OLGA-PC"), "$olga"));
    EXPECT_EQ(session->state(), CallState::inviteSent);
    // A dropped answer must not leave its device id behind: the id stored here decides whose later
    // hang-ups count.
    EXPECT_FALSE(session->remotePartyId());

    ivan.deliver(CallHarness::event("m.call.answer", kPavelId, callAnswerFrom(callId, "PAVEL-PC"), "$pavel"));
    EXPECT_EQ(session->state(), CallState::connecting);
    // Once Pavel answered, only Pavel's device counts.
    ivan.deliver(CallHarness::event("m.call.hangup", kOlgaId,
                                    contents::hangup(kRoom, callId, "OLGA-PC", {}, "user_hangup"), "$h1"));
    // The right user is not enough. PAVEL-TABLET is Pavel's too, but the call was answered by
    // PAVEL-PC, so this hang-up is ignored like Olga's.
    ivan.deliver(CallHarness::event("m.call.hangup", kPavelId,
                                    contents::hangup(kRoom, callId, "PAVEL-TABLET", {}, "user_hangup"), "$h2"));
    EXPECT_EQ(session->state(), CallState::connecting);
    // The same event delivered twice is handled once.
    const bj::object pavelHangup =
        CallHarness::event("m.call.hangup", kPavelId, contents::hangup(kRoom, callId, "PAVEL-PC", {}, "user_hangup"), "$h3");
    int hangupEvents = 0;
    QObject::connect(session.get(), &CallSession::callEvent,
                     [&](CallEventType type) { hangupEvents += type == CallEventType::hangup; });
    // Both copies share the id "$h3" and arrive in one batch. The first ends the call and raises
    // the hang-up event; the second must not raise it again, so the count is 1.
    ivan.deliver(bj::array{pavelHangup, pavelHangup});
    EXPECT_EQ(session->state(), CallState::ended);
    EXPECT_EQ(hangupEvents, 1);
}

TEST(CallRouting, TheCallTypeFollowsTheMetadataThenTheOffer) {
    // Here the type is read from the offer alone. Text that can't be read as SDP counts as a voice
    // call instead of failing.
    EXPECT_EQ(VoIP::getCallType(kVideoOffer), CallType::video);
    EXPECT_EQ(VoIP::getCallType(kVoiceOffer), CallType::voice);
    EXPECT_EQ(VoIP::getCallType("not an sdp at all"), CallType::voice);
    EXPECT_EQ(VoIP::getCallType(""), CallType::voice);

    ManualTimers timers;
    CallHarness ivan(timers);
    bj::object content = callInviteContent("c1", std::nullopt, kVideoOffer);
    // The offer has video, but both declared streams have it muted. The metadata wins over the
    // SDP, so the call is a voice call.
    content[kStreamMetadataKey] = bj::parse(R"({"s1": {"purpose": "m.usermedia", "video_muted": true},
                                                 "s2": {"purpose": "m.screenshare", "video_muted": true}})");
    runSync(ivan.hub().onCallInvite(*CallEvent::fromMatrixEvent(CallHarness::event("m.call.invite", kPavelId, content, "$i"))));
    EXPECT_EQ(ivan.session()->options().type, CallType::voice);
}

TEST(CallRouting, AFailedTurnRequestLeavesAnEmptyIceListAndAQuietFailure) {
    ManualTimers timers;
    LogCapture log;
    CallHarness ivan(timers);
    QStringList posted;
    QObject context;
    // Subscribed before the invite, so nothing posted during it is missed. " shown" is added when
    // an exception asks to be displayed; the exact comparison below therefore also proves that
    // show is off.
    auto subscription = zanth::EventBus::instance().subscribe<zanth::AppException>(
        &context, [&](const zanth::AppException& e) { posted << e.message.value_or("") + (e.show ? " shown" : ""); });
    ivan.server.failTurn = true;
    runSync(ivan.hub().inviteToCall(kRoom));
    ivan.settle();
    EXPECT_TRUE(log.contains("[VoIP] Error: getTurnServerCredentials => "));
    EXPECT_EQ(posted, QStringList{"Не удалось установить соединение"});
    // The iceServers key stays in the configuration as an empty list. Without TURN credentials the
    // connection is still created and the invite still goes out.
    EXPECT_EQ(bj::serialize(ivan.webRtc.last().configuration),
              R"({"iceServers":[],"sdpSemantics":"unified-plan"})");
    EXPECT_EQ(ivan.session()->state(), CallState::inviteSent);
}

TEST(CallRouting, TurnCredentialsHoldForTheirTimeToLive) {
    ManualTimers timers;
    CallHarness ivan(timers);
    const auto first = runSync(ivan.hub().getIceServers());
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(bj::serialize(first.front()),
              R"({"urls":"turn:turn.lumo.test:3478","username":"u","credential":"p"})");
    // The credentials are reused at 59 s, with one request so far, and fetched again at exactly 60
    // s, which makes two. The end of the time to live already counts as expired.
    timers.advance(std::chrono::seconds(59));
    runSync(ivan.hub().getIceServers());
    EXPECT_EQ(ivan.server.turnRequests, 1);
    timers.advance(std::chrono::seconds(1));
    runSync(ivan.hub().getIceServers());
    EXPECT_EQ(ivan.server.turnRequests, 2);
    // A reply without its URIs is no credential: nothing is kept and the list is empty.
    ivan.server.turn = bj::parse(R"({"username": "u", "password": "p", "ttl": 60})");
    // The credentials from the second request must run out first. Otherwise the hub would answer
    // from what it holds and the incomplete reply would not be requested.
    timers.advance(std::chrono::seconds(60));
    EXPECT_TRUE(runSync(ivan.hub().getIceServers()).isEmpty());
}

TEST(CallRouting, TwoSendsInOneMillisecondAreTwoTransactions) {
    ManualTimers timers;
    CallHarness ivan(timers);
    const QString a = ivan.hub().nextTransactionId();
    const QString b = ivan.hub().nextTransactionId();
    // The clock stands still between the two calls, so the millisecond stamp is the same in both
    // ids and something after it has to tell them apart.
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.startsWith(QString("txid%1").arg(timers.now().toMSecsSinceEpoch())));
}

TEST(VoipHolder, NetworkChangesRestartIceOnEveryCallAndTheBackgroundHidesTheScreen) {
    ManualTimers timers;
    CallHarness ivan(timers);
    ivan.settle();
    runSync(ivan.hub().onCallInvite(
        *CallEvent::fromMatrixEvent(CallHarness::event("m.call.invite", kPavelId, callInviteContent("c1"), "$invite"))));
    // Counts the recorded connection calls whose text contains IceRestart. It reads the list anew
    // on each use, so the checks below compare running totals.
    const auto restarts = [&] {
        return ivan.webRtc.last().calls.filter("IceRestart").size();
    };
    ivan.platform.network.change(zanth::ConnectivityKind::ethernet);
    ivan.settle();
    EXPECT_EQ(restarts(), 1);
    // The same kind of network reported again is not a change, so the total stays at 1.
    ivan.platform.network.change(zanth::ConnectivityKind::ethernet);
    ivan.settle();
    EXPECT_EQ(restarts(), 1);

    CallHarness olga(timers, kOlgaId);
    // The app is paused before the call starts. The invite is still sent and the state moves on as
    // usual, but no call screen is opened.
    olga.platform.setLifecycle(AppLifecycleState::paused);
    EXPECT_TRUE(olga.plugin->isBackground());
    runSync(olga.hub().inviteToCall(kRoom));
    EXPECT_EQ(olga.session()->state(), CallState::inviteSent);
    EXPECT_TRUE(olga.screens.isEmpty());
    // Inactive counts as foreground here; of the two states tried, only paused is background.
    olga.platform.setLifecycle(AppLifecycleState::inactive);
    EXPECT_FALSE(olga.plugin->isBackground());
}

TEST(VoipLogger, EntriesCarryTheirPrefixAndDebugPrintsNothing) {
    LogCapture log;
    voipLog().i("one");
    voipLog().w("two");
    // The further arguments follow the message, each on its own line, in one log entry. The exact
    // list below also shows that d() adds no entry.
    voipLog().w("three", QString("failure"), QString("stack"));
    voipLog().e("four");
    voipLog().d("five");
    EXPECT_EQ(log.entries, (QStringList{"[VoIP] one", "[VoIP] Warning: two", "[VoIP] Warning: three\nfailure\nstack",
                                        "[VoIP] Error: four"}));
}

TEST(CallSessionScript, LateCandidatesAndNetworkChangesReachTheOtherSide) {
    ManualTimers timers;
    CallHarness ivan(timers);
    runSync(ivan.hub().inviteToCall(kRoom));
    auto session = ivan.session();
    ivan.settle();
    ivan.webRtc.last().gather();
    ivan.settle();
    ivan.deliver(CallHarness::event("m.call.answer", kPavelId, callAnswerFrom(session->callId(), "PAVEL-PC"), "$answer"));
    ivan.webRtc.last().setIce(RtcIceConnectionState::connected);
    ivan.settle();
    ASSERT_EQ(session->state(), CallState::connected);
    // The base for the next step: one candidates event so far, so a second one can only come from
    // the late candidate.
    ASSERT_EQ(ivan.server.types().count("m.call.candidates"), 1);

    // A candidate found after the first send goes in an event of its own, with nothing resent.
    ivan.webRtc.last().onIceCandidate(IceCandidate{QString("candidate:late"), QString("0"), 0});
    ivan.settle();
    ASSERT_EQ(ivan.server.types().count("m.call.candidates"), 2);
    const auto* late = ivan.server.lastOf("m.call.candidates");
    // Exactly one entry shows that the candidates already sent are not sent again.
    ASSERT_EQ(late->content.at("candidates").as_array().size(), 1u);
    EXPECT_EQ(late->content.at("candidates").as_array().front().as_object().at("candidate"), "candidate:late");

    // A network change offers anew through the room, and the answer to it is applied.
    ivan.platform.network.change(zanth::ConnectivityKind::ethernet);
    ivan.settle();
    const auto* negotiate = ivan.server.lastOf("m.call.negotiate");
    ASSERT_TRUE(negotiate);
    EXPECT_EQ(negotiate->content.at("description").as_object().at("type"), "offer");
    EXPECT_TRUE(negotiate->content.contains(kStreamMetadataKey));
    // The answer starts as a copy of the sent offer event, so the call id and the other shared
    // fields match. The party id must become PAVEL-PC, the device that answered the call, as
    // events from another device are ignored.
    bj::object answer = negotiate->content;
    answer["party_id"] = "PAVEL-PC";
    answer["description"] = bj::object{{"type", "answer"}, {"sdp", "v=0\r\no=- 3 3 IN IP4 127.0.0.1\r\ns=-\r\nt=0 0\r\n"}};
    ivan.deliver(CallHarness::event("m.call.negotiate", kPavelId, answer, "$negotiated"));
    // The remote answer is the last thing done to the connection, and the call stays connected
    // throughout: a renegotiation does not go back to connecting.
    EXPECT_EQ(ivan.webRtc.last().calls.last(), "setRemoteDescription answer");
    EXPECT_EQ(session->state(), CallState::connected);
}

// Ivan's call to Pavel, answered with the given metadata and connected.
std::shared_ptr<CallSession> connectedCall(CallHarness& ivan, const SDPStreamMetadata& metadata) {
    runSync(ivan.hub().inviteToCall(kRoom));
    auto session = ivan.session();
    ivan.settle();
    ivan.deliver(CallHarness::event(
        "m.call.answer", kPavelId,
        contents::answer(kRoom, session->callId(), "PAVEL-PC", "v=0\r\n", "answer", CallCapabilities{}, metadata),
        "$answer"));
    ivan.webRtc.last().setIce(RtcIceConnectionState::connected);
    ivan.settle();
    // Fatal GoogleTest assertions need a function that returns void, so this helper checks nothing
    // itself. Its callers assert the connected state before they go on.
    return session;
}

// Declares each given id as a user-media stream. The ids must match those of the fake streams that
// arrive later, since that match decides whether a stream is shown.
SDPStreamMetadata userMediaOf(std::initializer_list<const char*> ids) {
    SDPStreamMetadata metadata;
    for (const char* id : ids)
        metadata.streams.emplace_back(QString::fromLatin1(id), SDPStreamPurpose{"m.usermedia", false, false});
    return metadata;
}

// Remote media is shown only as the other side declares it: an undeclared stream is left out, a
// second user-media stream takes the one wrapper's place, and metadata without the stream removes it.
TEST(CallSessionStreams, RemoteStreamsFollowTheirMetadata) {
    ManualTimers timers;
    CallHarness ivan(timers);
    auto session = connectedCall(ivan, userMediaOf({"pavel-cam"}));
    ASSERT_EQ(session->state(), CallState::connected);
    auto& connection = ivan.webRtc.last();
    // Picks the remote wrappers from the session's current list each time it is called, so every
    // check sees replacements and removals made since the last one.
    const auto remote = [&session] {
        std::vector<std::shared_ptr<WrappedMediaStream>> found;
        for (const auto& wrapper : session->streams()) {
            if (!wrapper->isLocal())
                found.push_back(wrapper);
        }
        return found;
    };
    // Reports a track the way the peer connection would. It takes the stream's first audio track,
    // so a stream passed here must have one.
    const auto arrive = [&](const std::shared_ptr<FakeStream>& stream) {
        connection.onTrack(RtcTrackEvent{stream->audioTracks().front(), {stream}});
        ivan.settle();
    };

    arrive(std::make_shared<FakeStream>("undeclared", true));
    EXPECT_TRUE(remote().empty());

    auto camera = std::make_shared<FakeStream>("pavel-cam", true);
    arrive(camera);
    ASSERT_EQ(remote().size(), 1u);
    EXPECT_EQ(remote().front()->stream(), camera);
    EXPECT_EQ(remote().front()->userId(), kPavelId);

    // The new metadata has to come before the track: "pavel-cam-2" is accepted only because it is
    // declared by the time it arrives.
    ivan.deliver(CallHarness::event(
        "org.matrix.call.sdp_stream_metadata_changed", kPavelId,
        contents::streamMetadataChanged(kRoom, session->callId(), "PAVEL-PC", userMediaOf({"pavel-cam", "pavel-cam-2"})),
        "$meta1"));
    auto second = std::make_shared<FakeStream>("pavel-cam-2", true);
    arrive(second);
    ASSERT_EQ(remote().size(), 1u);
    // Comparing the stream pointers shows that the wrapper now holds the new stream; the size
    // alone would look the same without a replacement.
    EXPECT_EQ(remote().front()->stream(), second);

    // This metadata names only "pavel-cam", whose place was already taken by "pavel-cam-2". The
    // stream now shown is no longer declared, so it goes, and the earlier one does not come back.
    ivan.deliver(CallHarness::event(
        "org.matrix.call.sdp_stream_metadata_changed", kPavelId,
        contents::streamMetadataChanged(kRoom, session->callId(), "PAVEL-PC", userMediaOf({"pavel-cam"})), "$meta2"));
    EXPECT_TRUE(remote().empty());
    EXPECT_FALSE(session->remoteUserMediaStream());
}

// The other side's offer that leaves every transceiver receiving only puts the call on hold here;
// the next one that sends again takes the hold off. A failed offer changes nothing.
TEST(CallSessionStreams, ARemoteOfferThatStopsSendingHoldsTheCall) {
    ManualTimers timers;
    CallHarness ivan(timers);
    auto session = connectedCall(ivan, userMediaOf({"pavel-cam"}));
    ASSERT_EQ(session->state(), CallState::connected);
    auto& connection = ivan.webRtc.last();
    // Counts changes of the hold in both directions, so it should read 1 after the hold, still 1
    // after a repeated offer and 2 after the release.
    int holdEvents = 0;
    QObject::connect(session.get(), &CallSession::callEvent, [&holdEvents](CallEventType type) {
        if (type == CallEventType::localHoldUnhold)
            ++holdEvents;
    });
    // The hold is read once the answer is set, after its send.
    const auto offer = [&](const char* id) {
        const auto answersSet = [&connection] { return connection.calls.count("setLocalDescription answer"); };
        const auto before = answersSet();
        ivan.deliver(CallHarness::event(
            "m.call.negotiate", kPavelId,
            contents::negotiate(kRoom, session->callId(), "PAVEL-PC", "v=0\r\n", "offer", std::nullopt, std::nullopt),
            id));
        // Waits in real time, up to 5000 ms, while Qt events run. It compares with the count taken
        // before the offer, so an answer set in an earlier round can't satisfy it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return answersSet() > before; }, 5000));
        ivan.settle();
    };
    EXPECT_FALSE(session->isLocalOnHold());

    using Direction = RtcTransceiverDirection;
    // These are the directions the fake's transceivers report after the next remote description.
    // Neither recvonly nor inactive sends, so the session treats the call as held.
    connection.directionsAfterRemote = std::vector<Direction>{Direction::recvonly, Direction::inactive};
    offer("$hold");
    EXPECT_TRUE(session->localHold());
    EXPECT_EQ(holdEvents, 1);
    EXPECT_EQ(ivan.server.lastOf("m.call.negotiate")->content.at("description").as_object().at("type"), "answer");

    // The directions are unchanged, so the call stays on hold and no second event is raised.
    offer("$still");
    EXPECT_EQ(holdEvents, 1);

    // One sending transceiver is enough to take the hold off, even though the other stays
    // inactive.
    connection.directionsAfterRemote = std::vector<Direction>{Direction::sendrecv, Direction::inactive};
    offer("$resume");
    EXPECT_FALSE(session->localHold());
    EXPECT_EQ(holdEvents, 2);
}

} // namespace
