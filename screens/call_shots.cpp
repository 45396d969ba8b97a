// The call screen in its states, over a session fed by a still picture in place of the media
// engine: ringing, connecting, connected voice and video (also with the own camera off), on hold,
// and floating in its corner.

#include "shots.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/pages/voip/calling_page.h"
#include "zanth_messenger/pages/voip/pip_view.h"
#include "zanth_messenger/voip/call_session.h"
#include "zanth_messenger/voip/voip.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>

using namespace zanth;
using namespace zanth::messenger;
using namespace zanth::messenger::voip;

namespace screens {

namespace {

// A picture as a camera would give one.
QImage stillFrame(QColor from, QColor to) {
    // A QImage made from a size and format starts with undefined pixels, so the gradient's
    // fillRect has to cover the whole rectangle before anything else is drawn. RGB32 carries no
    // alpha, so the result is opaque whatever is painted over it.
    QImage image(640, 360, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 640, 360);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(image.rect(), gradient);
    // White at alpha 90 of 255, about 35 percent, lets the gradient show through the figure, and
    // NoPen keeps the shapes without an outline.
    painter.setBrush(QColor(255, 255, 255, 90));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(320, 150), 70, 70);
    // The circle above spans y 80 to 220, so this shape starts 10 pixels below it. It runs to y
    // 390 while the picture ends at 360, so its last 30 rows are clipped and it reads as shoulders
    // cut off by the frame.
    painter.drawRoundedRect(QRectF(200, 230, 240, 160), 80, 80);
    return image;
}

// A track that holds nothing but its id and kind. Calls to setEnabled are ignored and enabled()
// stays true, so whatever must look muted in a shot has to get that from somewhere other than the
// track.
class StillTrack final : public MediaStreamTrack {
public:
    StillTrack(QString id, QString kind) : m_id(std::move(id)), m_kind(std::move(kind)) {}
    QString id() const override { return m_id; }
    QString kind() const override { return m_kind; }
    bool enabled() const override { return true; }
    void setEnabled(bool) override {}
    void enableSpeakerphone(bool) override {}
    QCoro::Task<void> stop() override { co_return; }

private:
    QString m_id;
    QString m_kind;
};

// The audio track is put in first and the video track, if there is one, second; audioTracks() and
// videoTracks() rely on that order. The picture is kept even for a stream without video, so a
// reader of frame() must ask videoTracks() first, as StillRenderer does.
class StillStream final : public MediaStream {
public:
    // The tracks' ids are built from m_id, since the parameter has already been moved from by the
    // time the body runs. The stream "own" gets "own-a" and, with video, "own-v".
    StillStream(QString id, bool video, QImage frame) : m_id(std::move(id)), m_frame(std::move(frame)) {
        m_tracks.push_back(std::make_shared<StillTrack>(m_id + QStringLiteral("-a"), QStringLiteral("audio")));
        if (video)
            m_tracks.push_back(std::make_shared<StillTrack>(m_id + QStringLiteral("-v"), QStringLiteral("video")));
    }
    QString id() const override { return m_id; }
    std::vector<MediaStreamTrackPtr> audioTracks() const override { return {m_tracks.front()}; }
    std::vector<MediaStreamTrackPtr> videoTracks() const override {
        // With a single track, back() would be the audio track, so the size is tested before it is
        // handed out as video.
        return m_tracks.size() > 1 ? std::vector<MediaStreamTrackPtr>{m_tracks.back()} : std::vector<MediaStreamTrackPtr>{};
    }
    QCoro::Task<void> dispose() override { co_return; }
    const QImage& frame() const { return m_frame; }

private:
    QString m_id;
    QImage m_frame;
    std::vector<MediaStreamTrackPtr> m_tracks;
};

class StillRenderer final : public VideoRenderer {
public:
    QCoro::Task<void> initialize() override { co_return; }
    void setSrcObject(MediaStreamPtr stream) override {
        // The cast gives null for an empty pointer and for a stream of another class. Both cases,
        // and a stream without a video track, clear the picture, so width and height fall to 0 and
        // frameCount() to 0 as well.
        auto still = std::dynamic_pointer_cast<StillStream>(stream);
        m_frame = still && !still->videoTracks().empty() ? still->frame() : QImage();
    }
    QCoro::Task<void> dispose() override { co_return; }
    int videoWidth() const override { return m_frame.width(); }
    int videoHeight() const override { return m_frame.height(); }
    int rotation() const override { return 0; }
    QImage frame() const override { return m_frame; }
    // The count goes to 1 with a picture and stays there, so a reader that compares counts sees
    // one new frame and then no more.
    qint64 frameCount() const override { return m_frame.isNull() ? 0 : 1; }

private:
    QImage m_frame;
};

// A connection that negotiates nothing: offers and answers come back empty, descriptions and
// candidates are dropped, and the state reads stable and connected from the start. Its one moving
// part is directions, which a remote description replaces.
class StillConnection final : public PeerConnection {
public:
    QCoro::Task<std::optional<SessionDescription>> createOffer(boost::json::object) override { co_return std::nullopt; }
    QCoro::Task<std::optional<SessionDescription>> createAnswer(boost::json::object) override { co_return std::nullopt; }
    QCoro::Task<void> setLocalDescription(SessionDescription) override { co_return; }
    // The description's text is not looked at. The swap happens before the task completes, so a
    // caller that awaits it and then reads transceiverDirections() gets the new value.
    QCoro::Task<void> setRemoteDescription(SessionDescription) override {
        directions = afterRemote;
        co_return;
    }
    QCoro::Task<void> addCandidate(IceCandidate) override { co_return; }
    QCoro::Task<RtpSenderPtr> addTrack(MediaStreamTrackPtr, MediaStreamPtr) override { co_return RtpSenderPtr(); }
    QCoro::Task<void> removeTrack(RtpSenderPtr) override { co_return; }
    RtcSignalingState signalingState() const override { return RtcSignalingState::stable; }
    RtcIceConnectionState iceConnectionState() const override { return RtcIceConnectionState::connected; }
    std::vector<RtcTransceiverDirection> transceiverDirections() const override { return directions; }
    QCoro::Task<void> close() override { co_return; }
    QCoro::Task<void> dispose() override { co_return; }

    std::vector<RtcTransceiverDirection> directions{RtcTransceiverDirection::sendrecv};
    // What the other side's next description leaves them at.
    std::vector<RtcTransceiverDirection> afterRemote{RtcTransceiverDirection::sendrecv};
};

// One object plays both the platform and its media devices, so mediaDevices() can return itself
// and both share a lifetime.
class StillWebRtc final : public WebRtcPlatform, public MediaDevices {
public:
    QCoro::Task<PeerConnectionPtr> createPeerConnection(boost::json::object) override {
        // Returned from a local: GCC 12 moves a member named in co_return, which would empty it.
        auto connection = std::make_shared<StillConnection>();
        // Kept so that hold() can set what the next remote description leads to. A later call
        // replaces it, so it speaks for the newest connection alone.
        last = connection;
        co_return connection;
    }
    MediaDevices& mediaDevices() override { return *this; }
    std::unique_ptr<VideoRenderer> createRenderer() override { return std::make_unique<StillRenderer>(); }
    QCoro::Task<MediaStreamPtr> getUserMedia(boost::json::object constraints) override {
        // Video is given only when the constraint is an object. A missing "video" makes
        // if_contains return null, and a plain true or false is no object, so both lead to an
        // audio stream.
        const boost::json::value* video = constraints.if_contains("video");
        co_return std::make_shared<StillStream>(QStringLiteral("own"), video && video->is_object(),
                                                stillFrame(QColor(0xFF3A6EA5), QColor(0xFF1B2F45)));
    }
    // There is no co_await or co_return in the body, so this is an ordinary function and the
    // exception leaves at the call itself, before there is a task to await.
    QCoro::Task<MediaStreamPtr> getDisplayMedia(boost::json::object) override {
        throw std::runtime_error("no screen sharing");
    }

    std::shared_ptr<StillConnection> last;
};

// The id joins two steps: ringing() announces it in the metadata and connect() delivers a stream
// carrying it. Both must use the same one.
const char* const kRemoteStream = "remote";

// Takes a call through its states for the shots. The order is ringing(), then connect(), then
// hold() if wanted, and draw() last, since connect() and hold() work on the connection that
// ringing() brings about.
struct CallScreens {
    explicit CallScreens(ScreensEnv& env) : kit(env.brightness()), dark(env.brightness() == Brightness::dark) {
        VoipLinks links;
        links.webRtc = &webRtc;
        links.appName = [] { return QStringLiteral("Lumo"); };
        plugin = std::make_unique<VoipPlugin>(QStringLiteral("@ivan.petrov:lumo.test"), QStringLiteral("DESKTOP-1"),
                                              std::move(links));
    }

    // An incoming call of the type, ringing, with the other side's stream announced.
    std::shared_ptr<CallSession> ringing(CallType type) {
        CallOptions options;
        // The counter is raised before use, so the ids run shot1, shot2 and so on, and calls made
        // by one instance don't share an id.
        options.callId = QStringLiteral("shot%1").arg(++calls);
        options.type = type;
        options.direction = CallDirection::incoming;
        options.localPartyId = QStringLiteral("DESKTOP-1");
        options.voip = &plugin->voip();
        options.roomId = QStringLiteral("!room:lumo.test");
        options.callerName = QStringLiteral("Павел Кузнецов");
        auto session = std::make_shared<CallSession>(options);
        session->setRemoteUserId(QStringLiteral("@pavel.kuznetsov:lumo.test"));
        SDPStreamMetadata metadata;
        metadata.streams.emplace_back(QString::fromLatin1(kRemoteStream),
                                      SDPStreamPurpose{QStringLiteral("m.usermedia"), false, type == CallType::voice});
        // The invite runs as a spawned task, so ringing is reached by the session's own handling
        // and not set by hand. The bare description is enough, because StillConnection ignores
        // what it says.
        spawn(
            session.get(),
            [session, type, metadata]() {
                return session->initWithInvite(
                    type, SessionDescription{QStringLiteral("v=0\r\n"), QStringLiteral("offer")}, metadata, 60000);
            },
            "the shot's call");
        settleUntil([&session] { return session->state() == CallState::ringing; }, 3000);
        if (!session->peerConnection())
            qWarning("call shots: the session has no connection");
        return session;
    }

    // Plays the media engine's part: the state is set directly, then the session's own onTrack
    // handler is called with a stream. Without a handler the shot still goes on, with a warning
    // and no picture of the other side.
    void connect(const std::shared_ptr<CallSession>& session) {
        session->setCallState(CallState::connected);
        const PeerConnectionPtr& connection = session->peerConnection();
        if (!connection || !connection->onTrack)
            qWarning("call shots: no connection takes the other side's stream");
        if (connection && connection->onTrack) {
            auto remote = std::make_shared<StillStream>(QString::fromLatin1(kRemoteStream), !session->isVoiceOnly(),
                                                        stillFrame(QColor(0xFF6B4E9B), QColor(0xFF2A1F3D)));
            // Only the audio track is reported, but the whole stream travels with it, and a
            // renderer finds the video through the stream.
            connection->onTrack(RtcTrackEvent{remote->audioTracks().front(), {remote}});
        }
        settle(50);
    }

    // The other side's offer leaves this side receiving only.
    void hold(const std::shared_ptr<CallSession>& session) {
        // Must come before the offer below: setRemoteDescription() copies afterRemote at that
        // moment, taking directions from sendrecv to recvonly. The session passed in has to be the
        // newest one, as last points to its connection.
        if (webRtc.last)
            webRtc.last->afterRemote = {RtcTransceiverDirection::recvonly};
        spawn(
            session.get(),
            [session]() {
                return session->onNegotiateReceived(
                    SessionDescription{QStringLiteral("v=0\r\n"), QStringLiteral("offer")}, std::nullopt);
            },
            "the shot's hold");
        settleUntil([&session] { return session->localHold(); }, 3000);
    }

    QImage draw(const std::shared_ptr<CallSession>& session, QSize size, bool floating = false) {
        page = std::make_unique<CallingPage>(kit, session, [] { return true; });
        // Lets show() lay the page out and make it visible to Qt without a window appearing on the
        // screen. It has to be set before show().
        page->setAttribute(Qt::WA_DontShowOnScreen);
        // What lies under the floating window stands in for the app's pages.
        QPalette palette = page->palette();
        palette.setColor(QPalette::Window, dark ? QColor(0xFF2B2D31) : QColor(0xFFE6E8EB));
        page->setPalette(palette);
        page->setAutoFillBackground(true);
        page->resize(size);
        page->show();
        // Floating is asked for once the page has its size and is shown. The picture waits for the
        // animation to stop, or it would catch the window on its way to the corner.
        if (floating) {
            page->pipView()->setFloating();
            settleUntil([this] { return !page->pipView()->isAnimating(); }, 3000);
        }
        settle(120);
        // What lies under the floating window stands in for the app's pages.
        QImage image(size, QImage::Format_RGB32);
        // The same colour as the page's palette, so parts the grab leaves transparent blend into
        // the same ground. It also gives the fresh image defined pixels.
        image.fill(dark ? QColor(0xFF2B2D31) : QColor(0xFFE6E8EB));
        QPainter painter(&image);
        painter.drawPixmap(0, 0, page->grab());
        painter.end();
        // The page goes before the caller lets go of the session, and the short settle lets events
        // left over from its teardown run before the next shot.
        page.reset();
        settle(10);
        return image;
    }

    KitContext kit;
    bool dark;
    // Declared before plugin and page, so it is destroyed after them: the plugin is given a raw
    // pointer to it through the links.
    StillWebRtc webRtc;
    std::unique_ptr<VoipPlugin> plugin;
    std::unique_ptr<CallingPage> page;
    int calls = 0;
};

} // namespace

// Nothing is drawn here; the lambdas run later and hold env by reference, so env must outlive the
// list. Each one makes a session of its own, so no shot depends on the state another left a call
// in.
void addCallShots(QList<Shot>& shots, ScreensEnv& env) {
    shots.append({QStringLiteral("call-ringing"), QStringLiteral("call, incoming and ringing"), kWide, [&env](QSize size) {
                      CallScreens& screens = env.use<CallScreens>();
                      return screens.draw(screens.ringing(CallType::voice), size);
                  }});
    shots.append({QStringLiteral("call-connecting"), QStringLiteral("call, connecting"), kWide, [&env](QSize size) {
                      CallScreens& screens = env.use<CallScreens>();
                      auto session = screens.ringing(CallType::voice);
                      // The state is set by hand and connect() is left out, so no stream from the
                      // other side reaches the page.
                      session->setCallState(CallState::connecting);
                      return screens.draw(session, size);
                  }});
    shots.append({QStringLiteral("call-voice"), QStringLiteral("call, voice, connected"), kWide, [&env](QSize size) {
                      CallScreens& screens = env.use<CallScreens>();
                      auto session = screens.ringing(CallType::voice);
                      screens.connect(session);
                      return screens.draw(session, size);
                  }});
    shots.append({QStringLiteral("call-video"), QStringLiteral("call, video, connected"), kWide, [&env](QSize size) {
                      CallScreens& screens = env.use<CallScreens>();
                      auto session = screens.ringing(CallType::video);
                      screens.connect(session);
                      return screens.draw(session, size);
                  }});
    shots.append({QStringLiteral("call-video-camera-off"), QStringLiteral("call, video, own camera off"), kWide,
                  [&env](QSize size) {
                      CallScreens& screens = env.use<CallScreens>();
                      auto session = screens.ringing(CallType::video);
                      screens.connect(session);
                      // Done after connecting, so the call is a full video call first. StillTrack
                      // reports enabled whatever it is told, so the look of a camera that is off
                      // can't come from the track.
                      session->setLocalVideoMuted(true);
                      return screens.draw(session, size);
                  }});
    shots.append({QStringLiteral("call-hold"), QStringLiteral("call, on hold"), kWide, [&env](QSize size) {
                      CallScreens& screens = env.use<CallScreens>();
                      auto session = screens.ringing(CallType::voice);
                      screens.connect(session);
                      screens.hold(session);
                      return screens.draw(session, size);
                  }});
    shots.append({QStringLiteral("call-voice-narrow"), QStringLiteral("call, voice, small buttons"), QSize(168, 480),
                  [&env](QSize size) {
                      CallScreens& screens = env.use<CallScreens>();
                      auto session = screens.ringing(CallType::voice);
                      screens.connect(session);
                      return screens.draw(session, size);
                  }});
    shots.append({QStringLiteral("call-floating"), QStringLiteral("call, floating in its corner"), kWide, [&env](QSize size) {
                      CallScreens& screens = env.use<CallScreens>();
                      auto session = screens.ringing(CallType::video);
                      screens.connect(session);
                      return screens.draw(session, size, true);
                  }});
}

const ShotsArea kCallShotsArea(QStringLiteral("call"), addCallShots, 70);

} // namespace screens
