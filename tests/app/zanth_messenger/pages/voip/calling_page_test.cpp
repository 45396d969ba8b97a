// The call screen offscreen: its buttons by state and direction, their sizes, the hang-up debounce,
// the hold notice, the talk duration and the picture-in-picture frame's corners and drag.
#include "app/zanth_messenger/voip/voip_harness.h"

#include "common/manual_timers.h"
#include "common/run_sync.h"
#include "zanth_common/ui/kit/avatar.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_messenger/pages/voip/calling_page.h"
#include "zanth_messenger/pages/voip/pip_view.h"
#include "zanth_messenger/models/voip/call_contents.h"
#include "zanth_messenger/voip/call_session.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>

namespace {

using zanth::messenger::CallButton;
using zanth::messenger::CallingPageContent;
using zanth::messenger::CallingPagePipView;
using zanth::messenger::PIPViewCorner;
using zanth::messenger::PipLayout;
using zanth::messenger::callButtonsFor;
using zanth::messenger::formatTalkDuration;
using zanth::messenger::voip::CallCapabilities;
using zanth::messenger::voip::CallDirection;
using zanth::messenger::voip::CallEvent;
using zanth::messenger::voip::CallOptions;
using zanth::messenger::voip::CallSession;
using zanth::messenger::voip::CallState;
using zanth::messenger::voip::CallType;
using zanth::messenger::voip::SDPStreamMetadata;
using testing_support::ManualTimers;
using testing_support::runSync;
using testing_support::voip::CallHarness;
using testing_support::voip::kIvanId;
using testing_support::voip::kPavelId;
using testing_support::voip::kRoom;
using testing_support::voip::kVoiceOffer;
namespace contents = zanth::messenger::voip::contents;

// The helper is given an empty SDPStreamMetadata, and its key is then erased from the content. The
// invite therefore carries no stream metadata at all, which is a different message from one that
// carries an empty list. The call id is "c1", the caller is Pavel and the addressee is Ivan, whose
// side the harness plays.
boost::json::object ringingInvite() {
    boost::json::object content = contents::invite(kRoom, "c1", "PAVEL-PC", QString("Павел Кузнецов"), kPavelId, "Lumo",
                                          kIvanId, kVoiceOffer, CallCapabilities{}, SDPStreamMetadata{});
    content.erase(std::string(zanth::messenger::voip::kStreamMetadataKey));
    return content;
}

// The table is indexed by the enum's integer value, so its order has to follow the declaration of
// CallButton; an enumerator put in the middle would make each later lookup return the wrong
// button. findChild also returns hidden children, which lets a test ask whether a button is
// invisible. It returns null for a name that no child has, and the callers dereference the result
// without a check.
QAbstractButton* buttonOf(const QWidget& content, CallButton which) {
    static const char* const names[] = {"CallingPage__muteMicrophone", "CallingPage__speaker",
                                        "CallingPage__switchCamera",   "CallingPage__muteCamera",
                                        "CallingPage__hangUp",         "CallingPage__answer"};
    return content.findChild<QAbstractButton*>(QString::fromLatin1(names[int(which)]));
}

// The session is built directly and not through the hub's inviteToCall, so a test can put it into
// a state with setCallState without exchanging any events. It is given a plain pointer to the
// harness's hub, so the harness has to outlive it; in the fixture tests the session is a local and
// goes first.
std::shared_ptr<CallSession> sessionOf(CallHarness& harness, CallType type, CallDirection direction) {
    CallOptions options;
    options.callId = QStringLiteral("c1");
    options.type = type;
    options.direction = direction;
    options.localPartyId = QStringLiteral("DESKTOP-1");
    options.voip = &harness.hub();
    options.roomId = kRoom;
    options.callerName = QStringLiteral("Павел Кузнецов");
    return std::make_shared<CallSession>(options);
}

// The expected lists are vectors, so the comparison covers the order of the buttons as well as
// their presence. Outside the connected state only the direction matters, inside it only the call
// type, hence the two loops.
TEST(CallingPageButtons, FollowTheStateAndTheDirection) {
    using B = CallButton;
    using S = CallState;
    const std::vector<B> none;
    const std::vector<B> hangUp{B::hangUp};
    const std::vector<B> answerOrHangUp{B::answer, B::hangUp};
    const std::vector<B> voice{B::muteMicrophone, B::speaker, B::hangUp};
    const std::vector<B> video{B::muteMicrophone, B::speaker, B::switchCamera, B::muteCamera, B::hangUp};
    struct Row {
        S state;
        std::vector<B> outgoing;
        std::vector<B> incoming;
    };
    // Before the invite is sent the caller has nothing to press, while the called side can already
    // hang up. For example, S::ringing gives {hangUp} to the outgoing side and {answer, hangUp} to
    // the incoming one. S::connected is left out because its buttons depend on voice or video.
    const Row rows[] = {
        {S::fledgling, none, hangUp},          {S::createOffer, none, hangUp},
        {S::inviteSent, hangUp, answerOrHangUp}, {S::createAnswer, hangUp, answerOrHangUp},
        {S::ringing, hangUp, answerOrHangUp},  {S::connecting, hangUp, hangUp},
        {S::ended, hangUp, hangUp},
    };
    for (const Row& row : rows) {
        // Each row is tried with the video flag off and on against the same expected lists, so a
        // state that began to differ by call type would fail here.
        for (bool isVideo : {false, true}) {
            EXPECT_EQ(callButtonsFor(row.state, true, isVideo), row.outgoing) << int(row.state);
            EXPECT_EQ(callButtonsFor(row.state, false, isVideo), row.incoming) << int(row.state);
        }
    }
    // Once connected, the two directions have to agree: three buttons for voice and five for
    // video, whoever placed the call.
    for (bool outgoing : {true, false}) {
        EXPECT_EQ(callButtonsFor(S::connected, outgoing, false), voice);
        EXPECT_EQ(callButtonsFor(S::connected, outgoing, true), video);
    }
}

// Minutes are not carried into hours: 65 * 60 + 3 = 3903 seconds reads "65:03". Seconds are padded
// to two digits and minutes are not, so 5 seconds reads "0:05".
TEST(CallingPageButtons, TalkDurationKeepsMinutesWhole) {
    EXPECT_EQ(formatTalkDuration(std::chrono::seconds(5)), "0:05");
    EXPECT_EQ(formatTalkDuration(std::chrono::seconds(65 * 60 + 3)), "65:03");
    EXPECT_EQ(formatTalkDuration(std::chrono::seconds(0)), "0:00");
}

// The order of the members matters. The harness is constructed from timers, so timers has to be
// declared before it, and it is destroyed after it. GoogleTest builds a new fixture for each test,
// so no call or clock is carried from one test to the next.
class CallingPageScreen : public ::testing::Test {
protected:
    ManualTimers timers;
    zanth::KitContext kit;
    CallHarness ivan{timers};
};

// The first half keeps one screen and changes the session under it; the second builds a new
// session and screen for each width. The screen is shown before the checks because isVisible() is
// false for a child of a window that is not shown.
TEST_F(CallingPageScreen, ShowsTheButtonsOfItsStateWithNamesAndSizes) {
    auto call = sessionOf(ivan, CallType::voice, CallDirection::incoming);
    call->setCallState(CallState::ringing);
    CallingPageContent content(kit, call, [] { return false; });
    content.resize(1280, 720);
    content.show();
    // The list that the screen reports and the real visibility of the widgets are checked
    // separately, so a list that is right while the widgets lag behind still fails.
    EXPECT_EQ(content.visibleButtons(), (std::vector<CallButton>{CallButton::answer, CallButton::hangUp}));
    EXPECT_EQ(buttonOf(content, CallButton::answer)->accessibleName(), "Принять");
    EXPECT_EQ(buttonOf(content, CallButton::hangUp)->accessibleName(), "Сбросить");
    EXPECT_TRUE(buttonOf(content, CallButton::answer)->isVisible());
    EXPECT_FALSE(buttonOf(content, CallButton::speaker)->isVisible());

    // There is no refresh() between this change and the checks, so the screen has to follow the
    // session's state by itself.
    call->setCallState(CallState::connected);
    EXPECT_EQ(content.visibleButtons().size(), 3u);
    EXPECT_FALSE(content.buttonsSmall());
    EXPECT_EQ(buttonOf(content, CallButton::speaker)->accessibleName(), "Включить динамик");
    // A voice call's buttons are small from 168 px down; a video call's from 280 px.
    struct Width {
        CallType type;
        int width;
        bool small;
    };
    // The widths stand in pairs one pixel apart on each side of the limit, so a limit moved by a
    // single pixel, or a "<" in place of "<=", fails one of them.
    for (const Width& w : {Width{CallType::voice, 168, true}, Width{CallType::voice, 169, false},
                           Width{CallType::video, 280, true}, Width{CallType::video, 281, false}}) {
        auto sized = sessionOf(ivan, w.type, CallDirection::outgoing);
        sized->setCallState(CallState::connected);
        CallingPageContent narrow(kit, sized, [] { return false; });
        narrow.resize(w.width, 600);
        narrow.show();
        EXPECT_EQ(narrow.buttonsSmall(), w.small) << w.width;
        // A narrow window changes only the size of the buttons; the count stays at three or five.
        EXPECT_EQ(narrow.visibleButtons().size(), w.type == CallType::video ? 5u : 3u);
    }
}

// On a narrow window the companion's name wraps; the column must make room for its lines instead of
// drawing them over the avatar and the talk duration.
TEST_F(CallingPageScreen, AWrappedNameKeepsClearOfTheAvatarAndTheDuration) {
    auto call = sessionOf(ivan, CallType::voice, CallDirection::outgoing);
    call->setCallState(CallState::connected);
    CallingPageContent content(kit, call, [] { return false; });
    content.resize(168, 480);
    content.show();
    // Layout requests are posted events in Qt. Without this turn of the event loop the geometry
    // read below could still be the one from before the resize.
    QCoreApplication::processEvents();
    const auto* name = content.findChild<QLabel*>(QStringLiteral("CallingPage__companionName"));
    const auto* duration = content.findChild<QLabel*>(QStringLiteral("CallingPage__talkDuration"));
    const auto* avatar = content.findChild<zanth::Avatar*>();
    ASSERT_TRUE(name && duration && avatar);
    // The avatar's column shows once a stream is chosen; this session has none, so show it here.
    name->parentWidget()->show();
    QCoreApplication::processEvents();
    // The three widgets need not share a parent, so their own geometry() values cannot be
    // compared. Each rectangle is mapped to the coordinates of the screen first.
    const auto placed = [&](const QWidget* w) { return QRect(w->mapTo(&content, QPoint(0, 0)), w->size()); };
    // This guards the premise: the height needed at this width has to exceed one line of the font.
    // If the name fitted on one line, the checks below would pass without testing any wrapping.
    ASSERT_GT(name->heightForWidth(name->width()), name->fontMetrics().height()) << "the name should wrap here";
    // A label cut to less than its wrapped height would overlap nothing and still lose text, so
    // its height is checked as well as its place.
    EXPECT_GE(name->height(), name->heightForWidth(name->width()));
    EXPECT_FALSE(placed(name).intersects(placed(avatar)));
    EXPECT_FALSE(placed(name).intersects(placed(duration)));
}

TEST_F(CallingPageScreen, TheMinimiseButtonNeedsAStoredPinAndAConnectedCall) {
    auto call = sessionOf(ivan, CallType::voice, CallDirection::outgoing);
    call->setCallState(CallState::connected);
    bool pin = false;
    // The lambda captures pin by reference, so the screen sees a later change of the variable
    // whenever it asks again.
    CallingPageContent content(kit, call, [&pin] { return pin; });
    content.resize(800, 600);
    content.show();
    auto* minimise = content.findChild<QAbstractButton*>("CallingPage__minimise");
    ASSERT_TRUE(minimise);
    EXPECT_FALSE(minimise->isVisible());
    // Setting the variable tells the screen nothing. The button appears only after refresh() asks
    // the callback again, so the two lines have to stay in this order.
    pin = true;
    content.refresh();
    EXPECT_TRUE(minimise->isVisible());
    // The manual timers have not been advanced since the call connected, so the duration still
    // stands at zero.
    EXPECT_EQ(content.findChild<QLabel*>("CallingPage__talkDuration")->text(), "0:00");
}

// The second press starts the half second anew. With the first press at 0 ms and the second at 300
// ms, nothing has been sent at 799 ms and the hang-up goes out at 800 ms. If the first press's
// wait had counted, the event would have been there from 500 ms and the check at 799 ms would
// fail. The last two seconds show that no second hang-up follows.
TEST_F(CallingPageScreen, TwoHangUpPressesWithinHalfASecondHangUpOnce) {
    // The call is placed through the hub, so the hang-up leaves as an event the harness's server
    // can count.
    runSync(ivan.hub().inviteToCall(kRoom));
    auto call = ivan.session();
    ASSERT_EQ(call->state(), CallState::inviteSent);
    CallingPageContent content(kit, call, [] { return false; });
    content.show();
    buttonOf(content, CallButton::hangUp)->click();
    ivan.advance(std::chrono::milliseconds(300));
    buttonOf(content, CallButton::hangUp)->click();
    ivan.advance(std::chrono::milliseconds(499));
    EXPECT_EQ(ivan.server.types().count("m.call.hangup"), 0);
    ivan.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(ivan.server.types().count("m.call.hangup"), 1);
    ivan.advance(std::chrono::seconds(2));
    EXPECT_EQ(ivan.server.types().count("m.call.hangup"), 1);
}

// The same button sends a different event by state: pressed while an incoming call rings, it sends
// m.call.reject. The second check matters as much as the first, as sending both events would
// otherwise pass.
TEST_F(CallingPageScreen, HangUpWhileRingingRejects) {
    runSync(ivan.hub().onCallInvite(
        *CallEvent::fromMatrixEvent(CallHarness::event("m.call.invite", kPavelId, ringingInvite(), "$invite"))));
    auto call = ivan.session();
    ASSERT_EQ(call->state(), CallState::ringing);
    CallingPageContent content(kit, call, [] { return false; });
    content.show();
    buttonOf(content, CallButton::hangUp)->click();
    ivan.settle();
    EXPECT_TRUE(ivan.server.lastOf("m.call.reject"));
    EXPECT_FALSE(ivan.server.lastOf("m.call.hangup"));
}

// Ivan's call of the type to Pavel, answered with Pavel's camera declared and connected; Pavel's
// stream has arrived.
std::shared_ptr<CallSession> connectedWithPavel(CallHarness& ivan, CallType type, bool pavelVideoMuted = false) {
    // The steps follow the order of a real call: invite, answer, ICE connection, then the track.
    // The id of the session comes from the hub's invite, so the answer has to be built from
    // call->callId() and not from a fixed text.
    runSync(ivan.hub().inviteToCall(kRoom, type));
    auto call = ivan.session();
    ivan.settle();
    SDPStreamMetadata metadata;
    // The stream id here has to equal the id of the FakeStream made below. It is what ties the
    // declared purpose and muted flags to the stream when it arrives.
    metadata.streams.emplace_back("pavel-cam", zanth::messenger::voip::SDPStreamPurpose{"m.usermedia", false, pavelVideoMuted});
    ivan.deliver(CallHarness::event(
        "m.call.answer", kPavelId,
        contents::answer(kRoom, call->callId(), "PAVEL-PC", "v=0\r\n", "answer", CallCapabilities{}, metadata),
        "$answer"));
    ivan.webRtc.last().setIce(zanth::messenger::voip::RtcIceConnectionState::connected);
    // Only a video call's stream gets a video track. The event is raised for the audio track, but
    // it carries the whole stream, so one onTrack call is enough for both kinds.
    auto pavel = std::make_shared<testing_support::voip::FakeStream>("pavel-cam", type == CallType::video);
    ivan.webRtc.last().onTrack(zanth::messenger::voip::RtcTrackEvent{pavel->audioTracks().front(), {pavel}});
    ivan.settle();
    return call;
}

// The result is null both for a missing stream and for a renderer of another type, so callers
// check it before pushing a picture.
testing_support::voip::FakeRenderer* rendererOf(const std::shared_ptr<zanth::messenger::voip::WrappedMediaStream>& stream) {
    return stream ? dynamic_cast<testing_support::voip::FakeRenderer*>(stream->renderer()) : nullptr;
}

// Until the other side's first picture arrives the avatar and name stand in its place, never an
// empty screen; the picture then replaces them, and a muted camera brings them back.
TEST_F(CallingPageScreen, TheAvatarStandsUntilTheFirstPictureAndForAMutedCamera) {
    auto call = connectedWithPavel(ivan, CallType::video);
    ASSERT_EQ(call->state(), CallState::connected);
    ASSERT_TRUE(call->remoteUserMediaStream());
    CallingPageContent content(kit, call, [] { return false; });
    content.resize(640, 480);
    content.show();
    // The view is held as a copy, so it is fetched again after each change; the old one would keep
    // its first answers.
    auto view = content.primaryView();
    EXPECT_TRUE(view.placeholder);
    EXPECT_FALSE(view.picture);

    auto* renderer = rendererOf(call->remoteUserMediaStream());
    ASSERT_TRUE(renderer);
    QImage picture(640, 360, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    renderer->push(picture);
    // The pushed picture may reach the screen only after the event loop has turned. Both flags are
    // awaited together so that the checks below do not catch the screen between them.
    ASSERT_TRUE(QTest::qWaitFor(
        [&content] { return content.primaryView().picture && !content.primaryView().placeholder; }, 5000));
    view = content.primaryView();
    EXPECT_FALSE(view.placeholder);
    EXPECT_FALSE(view.localStream);
    // One push counts as one frame, so a picture delivered twice would show here.
    EXPECT_EQ(view.frames, 1);
    // The picture covers the view: its middle is the picture's colour.
    const QImage drawn = content.grab().toImage();
    EXPECT_EQ(QColor(drawn.pixel(320, 240)), QColor(Qt::darkCyan));

    // The flag is set on the remote stream itself. The picture pushed earlier still exists, so
    // this also shows that a muted camera's last picture does not stay on the screen.
    call->remoteUserMediaStream()->setVideoMuted(true);
    content.refresh();
    view = content.primaryView();
    EXPECT_TRUE(view.placeholder);
    EXPECT_FALSE(view.picture);
}

// The own tile of a video call shows the own avatar until the own camera's first picture, and
// again while the own camera is off.
TEST_F(CallingPageScreen, TheOwnTileShowsTheOwnAvatarWithoutAPicture) {
    auto call = connectedWithPavel(ivan, CallType::video);
    ASSERT_TRUE(call->localUserMediaStream());
    CallingPageContent content(kit, call, [] { return false; });
    content.resize(640, 480);
    content.show();
    auto* tile = content.findChild<QWidget*>(QStringLiteral("CallingPage__secondaryView"));
    ASSERT_TRUE(tile);
    // The avatar is looked up at each use and no pointer to it is kept, so the checks still hold
    // if the screen replaces the widget.
    const auto avatarOf = [tile] { return tile->findChild<zanth::Avatar*>(QStringLiteral("CallingPage__ownAvatar")); };
    ASSERT_TRUE(tile->isVisible());
    ASSERT_TRUE(avatarOf());
    EXPECT_TRUE(avatarOf()->isVisible());
    EXPECT_EQ(avatarOf()->settings().size, 40);
    // The own name from the room's members: Ivan's initials, not the other party's.
    EXPECT_EQ(avatarOf()->settings().initials, QStringLiteral("ИП"));
    // Both centres are in the tile's coordinates. They are compared as QRectF because integer
    // centres are rounded, and one pixel is allowed because a 40 pixel avatar cannot sit exactly
    // in the middle of an odd width: in 101 pixels it starts at 30 or 31, its centre at 50 or 51
    // against 50.5.
    EXPECT_LE((QRectF(avatarOf()->geometry()).center() - QRectF(tile->rect()).center()).manhattanLength(), 1.0);

    auto* renderer = rendererOf(call->localUserMediaStream());
    ASSERT_TRUE(renderer);
    QImage picture(640, 360, QImage::Format_RGB32);
    picture.fill(Qt::darkYellow);
    renderer->push(picture);
    ASSERT_TRUE(QTest::qWaitFor([&] { return avatarOf() && !avatarOf()->isVisible(); }, 5000));
    const QImage drawn = content.grab().toImage();
    // A picture of one flat colour keeps that colour when scaled, so a single pixel at the tile's
    // centre tells whether the picture is drawn there.
    EXPECT_EQ(QColor(drawn.pixel(tile->geometry().center())), QColor(Qt::darkYellow));

    // The own camera is muted through the call, while the remote stream's flag was set on the
    // stream.
    call->setLocalVideoMuted(true);
    content.refresh();
    EXPECT_TRUE(avatarOf()->isVisible());
    // Floating, the screen shows its primary view alone.
    content.setFloating(true);
    // The tile is hidden although the own camera is still off and its avatar would have something
    // to show, so floating takes precedence.
    EXPECT_FALSE(tile->isVisible());
}

// Tab reaches every control of a connected video call in the order they stand, each with the name
// a screen reader reads.
TEST_F(CallingPageScreen, TabReachesEveryButtonWithItsName) {
    auto call = connectedWithPavel(ivan, CallType::video);
    CallingPageContent content(kit, call, [] { return true; });
    content.resize(640, 480);
    content.show();
    QStringList reached;
    // The focus chain is a ring, so the walk starts at the screen and ends when it comes back to
    // it; a do-while is needed because the first and last widgets are the same. Hidden buttons
    // such as the answer button stay in the ring, hence the filter on visibility, enabled state
    // and focus policy. The pin callback returns true here so that the minimise button is part of
    // the order.
    QWidget* widget = &content;
    do {
        widget = widget->nextInFocusChain();
        if (widget != &content && widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus))
            reached << widget->accessibleName();
    } while (widget != &content);
    // The names tell what a press would do. Here the speaker's name offers to switch it off, while
    // the voice call in the button test offers to switch it on.
    EXPECT_EQ(reached, (QStringList{"Свернуть", "Выключить микрофон", "Выключить динамик", "Сменить камеру",
                                    "Выключить камеру", "Сбросить"}));
}

// With the other side's offer leaving this side only receiving, the primary view shows the hold
// notice alone.
TEST_F(CallingPageScreen, OnHoldThePrimaryViewShowsOnlyTheNotice) {
    auto call = connectedWithPavel(ivan, CallType::voice);
    CallingPageContent content(kit, call, [] { return false; });
    content.resize(640, 480);
    content.show();
    ASSERT_FALSE(content.primaryView().hold);
    // The directions have to be set before the offer is delivered, because the fake connection
    // reports them once the remote description has been applied. Receiving only is what the
    // session reads as being on hold.
    ivan.webRtc.last().directionsAfterRemote =
        std::vector<zanth::messenger::voip::RtcTransceiverDirection>{zanth::messenger::voip::RtcTransceiverDirection::recvonly};
    ivan.deliver(CallHarness::event(
        "m.call.negotiate", kPavelId,
        contents::negotiate(kRoom, call->callId(), "PAVEL-PC", "v=0\r\n", "offer", std::nullopt, std::nullopt),
        "$hold"));
    ASSERT_TRUE(QTest::qWaitFor([&call] { return call->localHold(); }, 5000));
    const auto view = content.primaryView();
    EXPECT_TRUE(view.hold);
    EXPECT_FALSE(view.placeholder);
    EXPECT_FALSE(view.picture);
    bool noticeShown = false;
    // The notice is found by its text. The flag starts false, so a missing label fails just as a
    // hidden one does.
    for (const QLabel* label : content.findChildren<QLabel*>()) {
        if (label->text() == QStringLiteral("Вы поставили звонок на удержание."))
            noticeShown = label->isVisible();
    }
    EXPECT_TRUE(noticeShown);
}

// Turns the event loop until a tenth of a second passes without a paint of the screen, for five
// seconds at most: a screen that never rests fails the checks after it.
void settlePaints(const CallingPageContent& content) {
    // The count is compared with the one from a tenth of a second before, and -1 lets the first
    // round run since no count equals it. With counts of 3, 5, 5 the loop stops after the third
    // reading. Fifty rounds of 100 ms make the five seconds.
    for (qint64 seen = -1, round = 0; seen != content.paints() && round < 50; ++round) {
        seen = content.paints();
        QTest::qWait(100);
    }
}

// The paints a change cost; the screen rests again after it.
qint64 paintsAfter(const CallingPageContent& content, const std::function<void()>& change) {
    // The count is read before the change, so a paint made directly inside change() is counted
    // too. From 7 paints to 8 the result is 1, and any further paint in the next 100 ms fails the
    // check. EXPECT is used throughout because GoogleTest's ASSERT macros cannot stand in a
    // function that returns a value.
    const qint64 before = content.paints();
    change();
    EXPECT_TRUE(QTest::qWaitFor([&] { return content.paints() > before; }, 5000)) << "no paint after the change";
    const qint64 after = content.paints();
    QTest::qWait(100);
    EXPECT_EQ(content.paints(), after) << "the screen went on painting";
    return after - before;
}

// The screen paints when what it shows changes, never on its own: a connected call that nothing
// happens in costs no paint; the talk timer's second, a button's state, a picture of a video call
// each repaint once.
TEST_F(CallingPageScreen, PaintsOnlyWhenSomethingShownChanged) {
    auto voice = connectedWithPavel(ivan, CallType::voice);
    CallingPageContent content(kit, voice, [] { return false; });
    content.resize(640, 480);
    content.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&content));
    settlePaints(content);
    // The talk timer runs on the manual timers, so 300 ms of real time do not move it. Any paint
    // counted here would come from the screen itself.
    const qint64 idle = content.paints();
    QTest::qWait(300);
    EXPECT_EQ(content.paints(), idle);

    const auto* duration = content.findChild<QLabel*>(QStringLiteral("CallingPage__talkDuration"));
    ASSERT_TRUE(duration && duration->isVisible());
    // Only now does the talk timer move. One second changes the text from "0:00" to "0:01", and
    // that has to cause a paint.
    EXPECT_GE(paintsAfter(content, [&] { ivan.advance(std::chrono::seconds(1)); }), 1);
    EXPECT_EQ(duration->text(), "0:01");
    EXPECT_GE(paintsAfter(content, [&] { buttonOf(content, CallButton::muteMicrophone)->click(); }), 1);
    EXPECT_TRUE(voice->isMicrophoneMuted());
    // A refresh that finds nothing new paints nothing.
    const qint64 before = content.paints();
    content.refresh();
    QTest::qWait(100);
    EXPECT_EQ(content.paints(), before);
}

TEST_F(CallingPageScreen, AVideoCallPaintsEachNewPicture) {
    auto call = connectedWithPavel(ivan, CallType::video);
    CallingPageContent content(kit, call, [] { return false; });
    content.resize(640, 480);
    content.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&content));
    auto* renderer = rendererOf(call->remoteUserMediaStream());
    ASSERT_TRUE(renderer);
    QImage picture(640, 360, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    renderer->push(picture);
    ASSERT_TRUE(QTest::qWaitFor([&content] { return content.primaryView().picture; }, 5000));
    // The first picture's paints have to be over before the idle count is taken, otherwise they
    // would be counted against the idle screen.
    settlePaints(content);
    const qint64 idle = content.paints();
    QTest::qWait(300);
    EXPECT_EQ(content.paints(), idle);
    // QImage shares its data until it is written to, so this fill detaches the image and leaves
    // any copy of the first picture as it was.
    picture.fill(Qt::darkMagenta);
    EXPECT_GE(paintsAfter(content, [&] { renderer->push(picture); }), 1);
    EXPECT_EQ(QColor(content.grab().toImage().pixel(320, 240)), QColor(Qt::darkMagenta));
}

// Floating, the call takes the pointer only over its small window: a click beside it reaches the
// program under the call layer, and typed text reaches the field clicked.
TEST_F(CallingPageScreen, FloatingTheCallTakesOnlyItsOwnArea) {
    auto call = connectedWithPavel(ivan, CallType::voice);
    QWidget window;
    window.resize(1280, 720);
    auto* field = new QLineEdit(&window);
    field->setGeometry(400, 600, 400, 40);
    // Siblings in Qt stack in the order they are made, so the layer lies above the field. It lets
    // the pointer through by itself, so whatever blocks the field afterwards comes from the call.
    auto* layer = new QWidget(&window);
    layer->setAttribute(Qt::WA_TransparentForMouseEvents);
    layer->setGeometry(window.rect());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* page = new zanth::messenger::CallingPage(kit, call, [] { return true; });
    ASSERT_TRUE(zanth::messenger::VoipOverlay::showVoipOverlay(layer, page));
    QCoreApplication::processEvents();
    const QPoint onField = field->geometry().center();
    // Full size, the call covers the program.
    EXPECT_NE(window.childAt(onField), field);

    auto* minimise = page->findChild<QAbstractButton*>(QStringLiteral("CallingPage__minimise"));
    ASSERT_TRUE(minimise && minimise->isVisible());
    minimise->click();
    // Both conditions are needed: during the animation windowRect() is still moving, and a centre
    // taken then would miss the final window.
    ASSERT_TRUE(QTest::qWaitFor([page] { return page->pipView()->isFloating() && !page->pipView()->isAnimating(); },
                                5000));
    const QPoint onCall = page->pipView()->windowRect().center().toPoint();
    EXPECT_EQ(window.childAt(onField), field);
    EXPECT_EQ(window.childAt(onCall), page->pipView());
    // The click goes to the native window and not to the field, so Qt's own search for the widget
    // under the pointer decides who gets it. A click sent straight to the field would pass even if
    // the call covered it.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, onField);
    // Keys sent to the window go to the widget with the focus, so typing has to wait until the
    // click has moved the focus.
    ASSERT_TRUE(QTest::qWaitFor([field] { return field->hasFocus(); }, 5000));
    for (Qt::Key key : {Qt::Key_O, Qt::Key_K})
        QTest::keyClick(window.windowHandle(), key);
    EXPECT_EQ(field->text(), QStringLiteral("ok"));

    // Back at full size the call takes the whole window again.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, onCall);
    ASSERT_TRUE(QTest::qWaitFor([page] { return !page->pipView()->isFloating() && !page->pipView()->isAnimating(); },
                                5000));
    EXPECT_NE(window.childAt(onField), field);
    zanth::messenger::VoipOverlay::hideVoipOverlay();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.childAt(onField), field);
}

namespace {

// A part of the page under the call (the messenger column, a row of it) that notes what of it was
// painted, in the window's coordinates.
class PaintedArea : public QWidget {
public:
    using QWidget::QWidget;
    // The region grows with each paint until a test clears it, so it tells what was painted at
    // least once since then.
    QRegion painted;

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter(this).fillRect(event->rect(), Qt::white);
        // The event's region is noted, and not its bounding rectangle, so gaps between separate
        // dirty parts are not taken for painted. A row at (0, 120) that paints itself whole adds
        // (0, 120, 400, 72) to its region.
        painted += event->region().translated(mapTo(window(), QPoint(0, 0)));
    }
};

} // namespace

// A video call shrinks into its floating window: the page under it is painted again wherever the
// call no longer covers it, as it shrinks and once it floats, the column and each of its rows.
TEST_F(CallingPageScreen, ThePageUnderTheShrinkingCallIsPaintedWhole) {
    auto call = connectedWithPavel(ivan, CallType::video);
    QWidget window;
    window.resize(1280, 720);
    auto* column = new PaintedArea(&window);
    column->setGeometry(0, 0, 400, 720);
    auto* row = new PaintedArea(column);
    row->setGeometry(0, 120, 400, 72);
    auto* layer = new QWidget(&window);
    layer->setAttribute(Qt::WA_TransparentForMouseEvents);
    layer->setGeometry(window.rect());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* page = new zanth::messenger::CallingPage(kit, call, [] { return true; });
    ASSERT_TRUE(zanth::messenger::VoipOverlay::showVoipOverlay(layer, page));
    if (auto* renderer = rendererOf(call->remoteUserMediaStream())) {
        QImage picture(640, 360, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        renderer->push(picture);
    }
    QCoreApplication::processEvents();
    auto* minimise = page->findChild<QAbstractButton*>(QStringLiteral("CallingPage__minimise"));
    ASSERT_TRUE(minimise && minimise->isVisible());

    // The paints made while the window opened and the call came up are dropped here. Only those
    // caused by the shrinking may count, so the reset has to come just before the click.
    column->painted = {};
    row->painted = {};
    // Each step of the call on its way to the corner.
    QList<QRect> steps;
    // The handler captures the local list by reference, so the list has to outlive the last
    // signal. It notes the rectangle of each step, which later shows that the call really moved
    // gradually.
    QObject::connect(page->pipView(), &CallingPagePipView::takenAreaChanged, page->pipView(), [&] {
        steps << page->pipView()->windowRect().toAlignedRect();
    });
    minimise->click();
    ASSERT_TRUE(QTest::qWaitFor([page] { return page->pipView()->isFloating() && !page->pipView()->isAnimating(); },
                                5000));
    ASSERT_GT(steps.size(), 2) << "the call shrank in one step";
    QTest::qWait(50); // the last step's paint
    // The rectangle is rounded outwards and widened by one pixel, so the page is not asked to have
    // painted the call's blended edge. A window at (1164, 16) of 100 by 56.25 becomes (1163, 15)
    // of 102 by 59.
    const QRect floating = page->pipView()->windowRect().toAlignedRect().adjusted(-1, -1, 1, 1);
    for (PaintedArea* area : {column, row}) {
        SCOPED_TRACE(area == column ? "the column" : "a row");
        // What has to be painted is the widget's area less the floating call. For the column this
        // includes the part under its row, so the row's paint does not stand in for the column's.
        const QRegion under = QRegion(QRect(area->mapTo(&window, QPoint(0, 0)), area->size())) - floating;
        const QRegion unpainted = under - area->painted;
        EXPECT_TRUE(unpainted.isEmpty()) << "left unpainted: " << unpainted.boundingRect().x() << ','
                                         << unpainted.boundingRect().y() << ' ' << unpainted.boundingRect().width()
                                         << 'x' << unpainted.boundingRect().height();
    }
    zanth::messenger::VoipOverlay::hideVoipOverlay();
    QCoreApplication::processEvents();
}

TEST(PipLayoutTest, CornersOfA1280By720Window) {
    const QSizeF window(1280, 720);
    // The height follows from 16:9, 100 * 9 / 16 = 56.25, and the corners keep a margin of 16: on
    // the right 1280 - 100 - 16 = 1164, at the bottom 720 - 56.25 - 16 = 647.75.
    EXPECT_EQ(PipLayout::floatingSize(window), QSizeF(100, 56.25));
    const auto corners = PipLayout::cornerOffsets(window, {});
    EXPECT_EQ(corners[std::size_t(PIPViewCorner::topRight)], QPointF(1164, 16));
    EXPECT_EQ(corners[std::size_t(PIPViewCorner::bottomLeft)], QPointF(16, 720 - 56.25 - 16));
    struct Release {
        QPointF at;
        PIPViewCorner corner;
    };
    // The first release lies exactly halfway between the two top corners, at x = 590, and the tie
    // goes to the left one. The others are clearly nearer to one corner: (40, 600) is 24 across
    // and 47.75 up from the bottom left.
    for (const Release& r : {Release{QPointF((16 + 1164) / 2.0, 16), PIPViewCorner::topLeft},
                             Release{QPointF(40, 600), PIPViewCorner::bottomLeft},
                             Release{QPointF(1000, 500), PIPViewCorner::bottomRight},
                             Release{QPointF(1100, 30), PIPViewCorner::topRight}}) {
        EXPECT_EQ(PipLayout::nearestCorner(r.at, corners), r.corner) << r.at.x() << "," << r.at.y();
    }
}

TEST(PipViewTest, SnapsAfterADragIgnoresFloatingMeanwhileAndCancelsAtOnce) {
    auto* content = new QWidget;
    CallingPagePipView view([content](bool) { return content; });
    view.resize(1280, 720);
    view.show();
    view.setFloating();
    ASSERT_TRUE(QTest::qWaitFor([&view] { return !view.isAnimating(); }, 5000));
    EXPECT_TRUE(view.isFloating());
    EXPECT_EQ(view.windowRect(), QRectF(1164, 16, 100, 56.25));

    view.panStart();
    // The window starts at (1164, 16), so the drag takes it to (64, 616), and the bottom left
    // corner at (16, 647.75) is the nearest.
    view.panUpdate(QPointF(-1100, 600));
    view.panEnd();
    EXPECT_EQ(view.corner(), PIPViewCorner::bottomLeft);
    EXPECT_TRUE(view.isAnimating());
    view.stopFloating(); // ignored during the snap
    // The window still floats after the snap, so the request made during it was dropped and not
    // kept for later.
    ASSERT_TRUE(QTest::qWaitFor([&view] { return !view.isAnimating(); }, 5000));
    EXPECT_TRUE(view.isFloating());
    EXPECT_EQ(view.windowRect().topLeft(), QPointF(16, 720 - 56.25 - 16));

    // A cancelled drag is back in its corner at once.
    view.panStart();
    view.panUpdate(QPointF(500, -300));
    view.panCancel();
    // There is no wait before these checks: a cancel has to restore the corner without an
    // animation, while the release above had to start one.
    EXPECT_FALSE(view.isAnimating());
    EXPECT_EQ(view.windowRect().topLeft(), QPointF(16, 720 - 56.25 - 16));

    // The same call that was ignored during the snap works now that the view is at rest.
    view.stopFloating();
    ASSERT_TRUE(QTest::qWaitFor([&view] { return !view.isAnimating(); }, 5000));
    EXPECT_FALSE(view.isFloating());
    EXPECT_TRUE(content->isVisible());
}

} // namespace
