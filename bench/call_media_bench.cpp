// From the answer to the first decoded sound of the other side, between two call sessions over the
// program's media engine and between two bare connections of the WebRTC plug-in, in one process on
// loopback, side by side with two bare webrtcbins wired to each other directly (the same codecs,
// the same loopback-only ICE).
// BM_CallScreenFrame640x480: a new 640 × 480 picture of the other side reaches the call screen of
// a connected video call in a 1280 × 720 window and the screen is drawn (goal: under 16.7 ms).
// BM_VoiceCallCpu against BM_BareDuplexCpu: the process's CPU time per second of a connected voice
// call, two call sessions with their call screens shown against two bare webrtcbins that carry a
// tone each way (goal: within 1.5x). Their "time" is CPU milliseconds per second of call.
#include <ostream>

#include "app/zanth_messenger/voip/voip_harness.h"
#include "common/run_sync.h"
#include "ratio_reporter.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/theme/app_fonts.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_core/engine_web_rtc.h"
#include "zanth_messenger/models/voip/call_contents.h"
#include "zanth_messenger/pages/voip/calling_page.h"

#include "plugins/webrtc/webrtc_plugin.h"
#include "plugins/webrtc/webrtc_service.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QEventLoop>
#include <QTimer>

#define GST_USE_UNSTABLE_API
#include <gst/gst.h>
#include <gst/sdp/sdp.h>
#include <gst/webrtc/webrtc.h>

#include <agent.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <ctime>
#include <functional>

namespace {

using namespace plugins;

// The condition is tested before the first turn of the loop, so one that already holds returns at
// once. It is called again after each turn and may do work of its own, as the relaying in
// SessionPair does. The time limit is checked between turns, and false means it ran out.
bool spinUntil(const std::function<bool()>& condition, int ms = 30000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// One service carries both the plug-in calls and the call sessions. It is made on first use, which
// has to come after gst_init in main. A test tone stands in for the microphone and playback is
// silent, so no sound device affects the timing.
WebRtcService& service() {
    static std::unique_ptr<WebRtcService> made = [] {
        auto service = createWebRtcService();
        WebRtcMediaSources sources;
        sources.audioTestFrequency = 440;
        sources.silentPlayback = true;
        service->setSources(sources);
        return service;
    }();
    return *made;
}

// One call through the plug-in: the seconds from the caller taking the answer to the callee's
// first decoded buffer.
double pluginCall() {
    WebRtcConnectionConfig config;
    config.localAddresses = {QStringLiteral("127.0.0.1")};
    QString error;
    auto caller = service().createConnection(config, &error);
    auto callee = service().createConnection(config, &error);
    auto capture = service().openCapture(true, false, &error);
    auto answerCapture = service().openCapture(true, false, &error);
    // An ICE candidate can arrive before its receiver has the remote description. These flags tell
    // when each side is ready, and candidates that come earlier wait in the queue for that side.
    bool callerRemote = false, calleeRemote = false;
    QList<std::tuple<QString, int, QString>> toCaller, toCallee;
    // Makes the handler for one direction. It holds references to the flag and the queue, which
    // are locals of this function, so the connections are released before the function returns.
    const auto route = [](WebRtcConnection& to, bool& ready, QList<std::tuple<QString, int, QString>>& queue) {
        return [&to, &ready, &queue](const QString& mid, int line, const QString& candidate) {
            QString error;
            if (ready)
                to.addIceCandidate(mid, line, candidate, &error);
            else
                queue.append({mid, line, candidate});
        };
    };
    const auto flush = [](WebRtcConnection& to, QList<std::tuple<QString, int, QString>>& queue) {
        QString error;
        for (const auto& [mid, line, candidate] : queue)
            to.addIceCandidate(mid, line, candidate, &error);
        queue.clear();
    };
    // Set before the offer is requested, because applying a local description starts the gathering
    // of candidates, and one reported without a handler would be lost.
    caller->onIceCandidate = route(*callee, calleeRemote, toCallee);
    callee->onIceCandidate = route(*caller, callerRemote, toCaller);
    // The track is added before the offer is made, so the offer has an audio section to answer.
    caller->addTrack(capture, capture->audioTrackId(), &error);
    QElapsedTimer clock;
    // Each step starts in the callback of the one before: offer, the callee's remote description,
    // answer, the caller's remote description. The callbacks use this function's locals by
    // reference, which is why the function stays in the event loop until sound arrives or time
    // runs out.
    caller->requestOffer([&](bool, QString type, QString sdp, QString) {
        caller->applyLocalDescription(type, sdp, [](bool, QString) {});
        callee->applyRemoteDescription(type, sdp, [&](bool, QString) {
            // The flag goes up before the queue is flushed, so a candidate reported from now on is
            // passed straight to the callee.
            calleeRemote = true;
            flush(*callee, toCallee);
            callee->addTrack(answerCapture, answerCapture->audioTrackId(), &error);
            callee->requestAnswer([&](bool, QString type, QString sdp, QString) {
                callee->applyLocalDescription(type, sdp, [](bool, QString) {});
                // The clock starts with the answer in hand. Making the offer and the answer is
                // left out; what counts is applying the answer, connecting, and getting the first
                // sound through the decoder.
                clock.start();
                caller->applyRemoteDescription(type, sdp, [&](bool, QString) {
                    callerRemote = true;
                    flush(*caller, toCaller);
                });
            });
        });
    });
    // An unstarted clock is not valid, so the received audio is asked for only once the answer
    // exists.
    spinUntil([&] { return clock.isValid() && callee->receivedAudio().buffers > 0; });
    const double seconds = clock.isValid() ? clock.nsecsElapsed() / 1e9 : 0;
    caller.reset();
    callee.reset();
    // Waits until the service has no pipeline left, so the next measurement does not share the
    // processor with this one's teardown.
    spinUntil([] { return service().livePipelines() == 0; });
    return seconds;
}

// One call between two call sessions over the program's media engine, their events handed to
// each other as a sync would: the seconds from the callee's answer to the callee's first decoded
// sound of the caller.
class SessionPair {
public:
    // Both sides use one engine and one set of manual timers. The engine is limited to the
    // loopback address, as the bare pairs are, so the compared calls take the same kind of network
    // path.
    SessionPair() {
        zanth::EngineWebRtc::Options options;
        options.iceLocalAddresses = {QStringLiteral("127.0.0.1")};
        engine = std::make_unique<zanth::EngineWebRtc>(service(), options);
        ivan = std::make_unique<testing_support::voip::CallHarness>(timers, testing_support::voip::kIvanId,
                                                                    QStringLiteral("DESKTOP-1"), engine.get());
        pavel = std::make_unique<testing_support::voip::CallHarness>(timers, testing_support::voip::kPavelId,
                                                                     QStringLiteral("PAVEL-PC"), engine.get());
        ivan->server.failTurn = true;
        pavel->server.failTurn = true;
    }

    // The process's CPU seconds per second of a connected call, held for `hold`, with each side's
    // call screen shown and the talk timer ticking each second; 0 when the call did not connect.
    double cpuPerSecondOfCall(std::chrono::milliseconds hold) {
        // The test tone belongs to the shared service and not to a side, so it is set just before
        // each side acts: 440 for the caller's invite, then 880 for the callee's answer.
        tone(440);
        testing_support::runSync(ivan->hub().inviteToCall(testing_support::voip::kRoom));
        tone(880);
        if (!relayUntil([this] { return pavel->session() && pavel->session()->isRinging(); }))
            return 0;
        // The answer is started but not waited for here. Its messages reach the other side through
        // relayUntil below, and runSync collects the result once the relaying has done its part.
        auto answering = pavel->session()->answer();
        // A missing session or peer connection counts as hearing nothing, so this can be asked at
        // any moment of the connecting.
        const auto hears = [](const std::shared_ptr<zanth::messenger::voip::CallSession>& session) {
            const auto heard = session && session->peerConnection()
                                   ? zanth::EngineWebRtc::receivedAudio(*session->peerConnection())
                                   : std::nullopt;
            return heard && heard->buffers > 0;
        };
        // Both directions must have decoded sound before the measurement, so the cost of
        // connecting stays out of it.
        const bool connected = relayUntil([&] { return hears(ivan->session()) && hears(pavel->session()); });
        testing_support::runSync(std::move(answering));
        double perSecond = 0;
        if (connected) {
            // The kit is declared outside the inner block, so it outlives the screens, and the
            // screens are gone before the call is hung up.
            zanth::KitContext kit;
            {
                zanth::messenger::CallingPage ivanScreen(kit, ivan->session(), [] { return false; });
                zanth::messenger::CallingPage pavelScreen(kit, pavel->session(), [] { return false; });
                for (QWidget* screen : {static_cast<QWidget*>(&ivanScreen), static_cast<QWidget*>(&pavelScreen)}) {
                    screen->resize(1280, 720);
                    screen->show();
                }
                QCoreApplication::processEvents();
                // The event loop waits as the program's does, between the relay's turns and the
                // talk timer's seconds; a spinning loop would be all that is measured.
                QEventLoop loop;
                QTimer relaying;
                // Later signalling still has to cross while the call is held. Twenty relays a
                // second carry it and leave the loop asleep between them.
                relaying.setInterval(50);
                QObject::connect(&relaying, &QTimer::timeout, [this] {
                    relay(*ivan, *pavel, fromIvan);
                    relay(*pavel, *ivan, fromPavel);
                });
                QTimer seconds;
                seconds.setInterval(1000);
                // The manual timers stand still unless advanced, so one real second moves them by
                // one second and the talk timer ticks as in a real call.
                QObject::connect(&seconds, &QTimer::timeout, [this] { timers.advance(std::chrono::seconds(1)); });
                QTimer::singleShot(hold, &loop, &QEventLoop::quit);
                relaying.start();
                seconds.start();
                // Read after the screens were shown and their first events handled, so building
                // them is not counted.
                const double cpuBefore = processCpuSeconds();
                QElapsedTimer wall;
                wall.start();
                loop.exec();
                // Divided by the measured time and not by the requested hold, since the loop may
                // end a little late. For example, 0.4 CPU seconds over 5 seconds give 0.08.
                perSecond = (processCpuSeconds() - cpuBefore) / (wall.nsecsElapsed() / 1e9);
            }
        }
        // Hanging up sends a message that the relay must carry, so both sessions are awaited
        // before the pipelines are. This also ends a call that did not connect.
        testing_support::runSync(pavel->session()->hangup());
        relayUntil([this] { return ivan->session()->callHasEnded() && pavel->session()->callHasEnded(); });
        spinUntil([] { return service().livePipelines() == 0; });
        return perSecond;
    }

    // The process clock adds up the CPU time of all threads, so the streaming threads of GStreamer
    // count as well as the main one. It is public and static because the bare pair is measured
    // with it too.
    static double processCpuSeconds() {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return double(now.tv_sec) + now.tv_nsec / 1e9;
    }

    double call() {
        namespace voip = zanth::messenger::voip;
        tone(440);
        testing_support::runSync(ivan->hub().inviteToCall(testing_support::voip::kRoom));
        tone(880);
        if (!relayUntil([this] { return pavel->session() && pavel->session()->isRinging(); }))
            return 0;
        // The clock starts before answer() is called, so the session's own work of making and
        // sending the answer is part of the figure.
        QElapsedTimer clock;
        clock.start();
        auto answering = pavel->session()->answer();
        // The callee's hearing alone ends this wait, the same event that pluginCall and bareCall
        // stop at.
        relayUntil([this] {
            auto session = pavel->session();
            const auto heard = session && session->peerConnection()
                                   ? zanth::EngineWebRtc::receivedAudio(*session->peerConnection())
                                   : std::nullopt;
            return heard && heard->buffers > 0;
        });
        // Taken before the answer's task is collected and the call is ended, so neither adds to
        // the time.
        const double seconds = clock.nsecsElapsed() / 1e9;
        testing_support::runSync(std::move(answering));
        testing_support::runSync(pavel->session()->hangup());
        relayUntil([this] { return ivan->session()->callHasEnded() && pavel->session()->callHasEnded(); });
        spinUntil([] { return service().livePipelines() == 0; });
        return seconds;
    }

private:
    // The sources are replaced as a whole, so silent playback has to be asked for again along with
    // the new frequency.
    static void tone(double frequency) {
        WebRtcMediaSources sources;
        sources.audioTestFrequency = frequency;
        sources.silentPlayback = true;
        service().setSources(sources);
    }
    // Messages are passed both ways before the condition is tested, so the test sees what they
    // caused.
    bool relayUntil(const std::function<bool()>& condition) {
        return spinUntil([&] {
            relay(*ivan, *pavel, fromIvan);
            relay(*pavel, *ivan, fromPavel);
            return condition();
        });
    }
    // Passes on what one side has sent since the last call. The index is kept between calls, so a
    // message is relayed once.
    void relay(testing_support::voip::CallHarness& from, testing_support::voip::CallHarness& to, std::size_t& next) {
        namespace voip = zanth::messenger::voip;
        // The size is read again on each turn, because delivering a message can make its sender
        // send more; those go out in the same pass.
        while (next < from.server.sent.size()) {
            // The entry is copied, since a message added during delivery could move the list's
            // storage.
            const auto sent = from.server.sent[next++];
            boost::json::object event = from.server.asEvent(sent, from.me);
            // The time comes from the shared manual timers, so the age of an event is judged by
            // the same clock that runs the sessions.
            event["origin_server_ts"] = timers.now().toMSecsSinceEpoch();
            // The sender and its transaction id together make the event id, which keeps the two
            // sides' messages apart.
            event["event_id"] = ("$" + from.me + "/" + sent.txnId).toStdString();
            // An invite goes to the callee's hub, which has the task of opening a session for it.
            // One that cannot be read as a call event is passed over.
            if (sent.type == QLatin1String("m.call.invite")) {
                if (auto invite = voip::CallEvent::fromMatrixEvent(event))
                    zanth::spawn(&to.hub(), to.hub().onCallInvite(*invite), "the relayed invite");
                continue;
            }
            // Other events go to both sides, because a sync also returns a sender's own events to
            // it.
            to.deliver(event);
            from.deliver(event);
        }
    }

    // The timers and the engine are declared before the two harnesses that use them, so they are
    // destroyed after them.
    testing_support::ManualTimers timers;
    std::unique_ptr<zanth::EngineWebRtc> engine;
    std::unique_ptr<testing_support::voip::CallHarness> ivan;
    std::unique_ptr<testing_support::voip::CallHarness> pavel;
    std::size_t fromIvan = 0;
    std::size_t fromPavel = 0;
};

// The stack probe's pair: two webrtcbins in one pipeline, signalled directly.
struct BarePair {
    GstElement* pipeline = nullptr;
    GstElement* a = nullptr;
    GstElement* b = nullptr;
    // Both times are nanoseconds of the clock below, and 0 means not yet. The first buffer is
    // noted on a streaming thread and read on the main one, hence the atomics.
    std::atomic<qint64> answeredAt{0};
    std::atomic<qint64> firstBufferAt{0};
    QElapsedTimer clock;
};

// Reaches through webrtcbin to the libnice agent under it. Once an agent is given a local address
// it gathers on that address and not on all interfaces. This has to be done before the pipeline
// starts to gather.
void loopbackOnly(GstElement* webrtc) {
    GstWebRTCICE* ice = nullptr;
    g_object_get(webrtc, "ice-agent", &ice, nullptr);
    NiceAgent* agent = nullptr;
    g_object_get(ice, "agent", &agent, nullptr);
    NiceAddress address;
    nice_address_init(&address);
    nice_address_set_from_string(&address, "127.0.0.1");
    nice_agent_add_local_address(agent, &address);
    // Without this the agent could spend time looking for a router to map ports on, which a
    // loopback call has no use for.
    g_object_set(agent, "upnp", FALSE, nullptr);
    // Reading an object property gives a new reference, so both the agent and its wrapper are
    // released here.
    g_object_unref(agent);
    gst_object_unref(ice);
}

// Blocks until the promise is answered, takes a copy of the description out of the reply and gives
// up the promise. The caller owns the copy and frees it.
GstWebRTCSessionDescription* takeDescription(GstPromise* promise, const char* field) {
    gst_promise_wait(promise);
    GstWebRTCSessionDescription* description = nullptr;
    gst_structure_get(gst_promise_get_reply(promise), field, GST_TYPE_WEBRTC_SESSION_DESCRIPTION, &description, nullptr);
    gst_promise_unref(promise);
    return description;
}

double bareCall() {
    BarePair pair;
    GError* error = nullptr;
    // Sound flows one way here: only a has a source, and b receives it. The caps before a name the
    // codec and payload, which gives webrtcbin what it needs to offer an audio section.
    pair.pipeline = gst_parse_launch(
        "webrtcbin name=a bundle-policy=max-bundle webrtcbin name=b bundle-policy=max-bundle "
        "audiotestsrc is-live=true freq=440 ! audioconvert ! audioresample ! opusenc ! rtpopuspay ! "
        "application/x-rtp,media=audio,encoding-name=OPUS,payload=96 ! a. ",
        &error);
    if (error)
        g_error_free(error);
    pair.a = gst_bin_get_by_name(GST_BIN(pair.pipeline), "a");
    pair.b = gst_bin_get_by_name(GST_BIN(pair.pipeline), "b");
    loopbackOnly(pair.a);
    loopbackOnly(pair.b);
    // The user data is the opposite element, so a candidate goes directly from one to the other.
    // The plus sign turns the lambda into a plain function pointer, which the callback cast
    // requires.
    g_signal_connect(pair.a, "on-ice-candidate", G_CALLBACK(+[](GstElement*, guint line, gchar* candidate, gpointer b) {
                         g_signal_emit_by_name(GST_ELEMENT(b), "add-ice-candidate", line, candidate);
                     }),
                     pair.b);
    g_signal_connect(pair.b, "on-ice-candidate", G_CALLBACK(+[](GstElement*, guint line, gchar* candidate, gpointer a) {
                         g_signal_emit_by_name(GST_ELEMENT(a), "add-ice-candidate", line, candidate);
                     }),
                     pair.a);
    g_signal_connect(pair.b, "pad-added", G_CALLBACK(+[](GstElement* b, GstPad* pad, gpointer data) {
                         // Only source pads bring received media out of webrtcbin; the sink pad
                         // made for sending is reported by the same signal.
                         if (GST_PAD_DIRECTION(pad) != GST_PAD_SRC)
                             return;
                         GstElement* decode = gst_element_factory_make("decodebin", nullptr);
                         gst_bin_add(GST_BIN(GST_ELEMENT_PARENT(b)), decode);
                         // Connected before the decoder gets any data, so the decoded pad cannot
                         // appear unnoticed.
                         g_signal_connect(decode, "pad-added", G_CALLBACK(+[](GstElement* decodebin, GstPad* decoded, gpointer data) {
                                              GstElement* sink = gst_element_factory_make("fakesink", nullptr);
                                              // The sink takes a buffer as soon as it comes
                                              // instead of holding it until its play time, which
                                              // would add to the delay being measured.
                                              g_object_set(sink, "sync", FALSE, nullptr);
                                              gst_bin_add(GST_BIN(GST_ELEMENT_PARENT(decodebin)), sink);
                                              // An element added to a running pipeline does not
                                              // follow its state by itself. Left stopped, the sink
                                              // would refuse the data.
                                              gst_element_sync_state_with_parent(sink);
                                              GstPad* in = gst_element_get_static_pad(sink, "sink");
                                              gst_pad_add_probe(in, GST_PAD_PROBE_TYPE_BUFFER,
                                                                [](GstPad*, GstPadProbeInfo*, gpointer data) {
                                                                    auto* pair = static_cast<BarePair*>(data);
                                                                    qint64 none = 0;
                                                                    // The exchange succeeds only while the value is
                                                                    // still 0, so the first time stands even if a second
                                                                    // decoded pad reports later. The probe then removes
                                                                    // itself.
                                                                    pair->firstBufferAt.compare_exchange_strong(
                                                                        none, pair->clock.nsecsElapsed());
                                                                    return GST_PAD_PROBE_REMOVE;
                                                                },
                                                                data, nullptr);
                                              gst_pad_link(decoded, in);
                                              gst_object_unref(in);
                                          }),
                                          data);
                         gst_element_sync_state_with_parent(decode);
                         GstPad* in = gst_element_get_static_pad(decode, "sink");
                         gst_pad_link(pad, in);
                         gst_object_unref(in);
                     }),
                     &pair);
    // Started before the pipeline plays, because the streaming threads read this clock.
    pair.clock.start();
    gst_element_set_state(pair.pipeline, GST_STATE_PLAYING);
    // Offer and answer in order, each waited for: the same steps the plug-in's callers take.
    GstPromise* promise = gst_promise_new();
    g_signal_emit_by_name(pair.a, "create-offer", nullptr, promise);
    // The offer is used by both sides and then freed once, after b has taken it as its remote
    // description.
    GstWebRTCSessionDescription* offer = takeDescription(promise, "offer");
    promise = gst_promise_new();
    g_signal_emit_by_name(pair.a, "set-local-description", offer, promise);
    gst_promise_wait(promise);
    gst_promise_unref(promise);
    promise = gst_promise_new();
    g_signal_emit_by_name(pair.b, "set-remote-description", offer, promise);
    gst_promise_wait(promise);
    gst_promise_unref(promise);
    gst_webrtc_session_description_free(offer);
    promise = gst_promise_new();
    g_signal_emit_by_name(pair.b, "create-answer", nullptr, promise);
    GstWebRTCSessionDescription* answer = takeDescription(promise, "answer");
    promise = gst_promise_new();
    g_signal_emit_by_name(pair.b, "set-local-description", answer, promise);
    gst_promise_wait(promise);
    gst_promise_unref(promise);
    // Noted just before a applies the answer, the same point at which pluginCall starts its clock.
    pair.answeredAt = pair.clock.nsecsElapsed();
    promise = gst_promise_new();
    g_signal_emit_by_name(pair.a, "set-remote-description", answer, promise);
    gst_promise_wait(promise);
    gst_promise_unref(promise);
    gst_webrtc_session_description_free(answer);
    spinUntil([&pair] { return pair.firstBufferAt.load() != 0; });
    // Both times are on one clock, so their difference is the wait: an answer at 130 ms and a
    // first buffer at 412 ms give 0.282 seconds.
    const double seconds = (pair.firstBufferAt.load() - pair.answeredAt.load()) / 1e9;
    // GStreamer needs an element stopped before its last reference goes. Stopping also ends the
    // streaming threads, whose callbacks point at the pair on this function's stack.
    gst_element_set_state(pair.pipeline, GST_STATE_NULL);
    gst_object_unref(pair.a);
    gst_object_unref(pair.b);
    gst_object_unref(pair.pipeline);
    return seconds;
}

// Two webrtcbins in one pipeline, each sending a tone to the other over loopback and decoding
// what it gets into a sink that keeps time, as a call's two sides do in one process: the CPU
// seconds per second of it, held for `hold` once both sides decode.
double bareDuplexCpuPerSecond(std::chrono::milliseconds hold) {
    // Counts the decoded streams that have delivered their first buffer. The two directions run on
    // different threads, so the count is atomic.
    struct Duplex {
        std::atomic<int> decoding{0};
    } duplex;
    GError* error = nullptr;
    // Both ends have a source, 440 into a and 880 into b, so each one encodes, sends, receives and
    // decodes as a side of a call does.
    GstElement* pipeline = gst_parse_launch(
        "webrtcbin name=a bundle-policy=max-bundle webrtcbin name=b bundle-policy=max-bundle "
        "audiotestsrc is-live=true freq=440 ! audioconvert ! audioresample ! opusenc ! rtpopuspay ! "
        "application/x-rtp,media=audio,encoding-name=OPUS,payload=96 ! a. "
        "audiotestsrc is-live=true freq=880 ! audioconvert ! audioresample ! opusenc ! rtpopuspay ! "
        "application/x-rtp,media=audio,encoding-name=OPUS,payload=96 ! b. ",
        &error);
    // The result 0 tells the benchmark that nothing was measured, and it skips with an error.
    if (error) {
        g_error_free(error);
        return 0;
    }
    GstElement* a = gst_bin_get_by_name(GST_BIN(pipeline), "a");
    GstElement* b = gst_bin_get_by_name(GST_BIN(pipeline), "b");
    loopbackOnly(a);
    loopbackOnly(b);
    g_signal_connect(a, "on-ice-candidate", G_CALLBACK(+[](GstElement*, guint line, gchar* candidate, gpointer to) {
                         g_signal_emit_by_name(GST_ELEMENT(to), "add-ice-candidate", line, candidate);
                     }),
                     b);
    g_signal_connect(b, "on-ice-candidate", G_CALLBACK(+[](GstElement*, guint line, gchar* candidate, gpointer to) {
                         g_signal_emit_by_name(GST_ELEMENT(to), "add-ice-candidate", line, candidate);
                     }),
                     a);
    // One handler serves both ends, since what it builds depends on the element and pad it is
    // given.
    const auto padAdded = +[](GstElement* webrtc, GstPad* pad, gpointer data) {
        if (GST_PAD_DIRECTION(pad) != GST_PAD_SRC)
            return;
        GstElement* decode = gst_element_factory_make("decodebin", nullptr);
        gst_bin_add(GST_BIN(GST_ELEMENT_PARENT(webrtc)), decode);
        g_signal_connect(decode, "pad-added", G_CALLBACK(+[](GstElement* decodebin, GstPad* decoded, gpointer data) {
                             GstBin* bin = GST_BIN(GST_ELEMENT_PARENT(decodebin));
                             GstElement* convert = gst_element_factory_make("audioconvert", nullptr);
                             GstElement* resample = gst_element_factory_make("audioresample", nullptr);
                             GstElement* sink = gst_element_factory_make("fakesink", nullptr);
                             // Buffers are held until their play time, so the chain runs at the
                             // pace of real playback. bareCall turns this off because it measures
                             // delay, not load.
                             g_object_set(sink, "sync", TRUE, nullptr);
                             gst_bin_add_many(bin, convert, resample, sink, nullptr);
                             gst_element_link_many(convert, resample, sink, nullptr);
                             for (GstElement* element : {convert, resample, sink})
                                 gst_element_sync_state_with_parent(element);
                             GstPad* in = gst_element_get_static_pad(sink, "sink");
                             // The probe counts the first buffer of its stream and then removes
                             // itself, so it adds nothing to the CPU time measured later.
                             gst_pad_add_probe(in, GST_PAD_PROBE_TYPE_BUFFER,
                                               [](GstPad*, GstPadProbeInfo*, gpointer data) {
                                                   static_cast<Duplex*>(data)->decoding++;
                                                   return GST_PAD_PROBE_REMOVE;
                                               },
                                               data, nullptr);
                             gst_object_unref(in);
                             GstPad* convertIn = gst_element_get_static_pad(convert, "sink");
                             // Linked last, once the converters and the sink are running, so the
                             // first decoded buffer finds a chain ready to take it.
                             gst_pad_link(decoded, convertIn);
                             gst_object_unref(convertIn);
                         }),
                         data);
        gst_element_sync_state_with_parent(decode);
        GstPad* in = gst_element_get_static_pad(decode, "sink");
        gst_pad_link(pad, in);
        gst_object_unref(in);
    };
    g_signal_connect(a, "pad-added", G_CALLBACK(padAdded), &duplex);
    g_signal_connect(b, "pad-added", G_CALLBACK(padAdded), &duplex);
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstPromise* promise = gst_promise_new();
    g_signal_emit_by_name(a, "create-offer", nullptr, promise);
    GstWebRTCSessionDescription* offer = takeDescription(promise, "offer");
    // The order matters: a adopts the offer as its own description before b takes it as the remote
    // one. Each step is waited for, so the next finds the state it needs.
    for (GstElement* side : {a, b}) {
        promise = gst_promise_new();
        g_signal_emit_by_name(side, side == a ? "set-local-description" : "set-remote-description", offer, promise);
        gst_promise_wait(promise);
        gst_promise_unref(promise);
    }
    gst_webrtc_session_description_free(offer);
    promise = gst_promise_new();
    g_signal_emit_by_name(b, "create-answer", nullptr, promise);
    GstWebRTCSessionDescription* answer = takeDescription(promise, "answer");
    // The answer goes the other way round, first to b, which made it, and then to a.
    for (GstElement* side : {b, a}) {
        promise = gst_promise_new();
        g_signal_emit_by_name(side, side == b ? "set-local-description" : "set-remote-description", answer, promise);
        gst_promise_wait(promise);
        gst_promise_unref(promise);
    }
    gst_webrtc_session_description_free(answer);
    double perSecond = 0;
    // One decoded stream is expected at each end, so a count of two means both directions work.
    // The CPU time is read after that, with connecting left out.
    if (spinUntil([&duplex] { return duplex.decoding.load() >= 2; })) {
        // The main thread sleeps in this loop, so nearly all the CPU time measured belongs to the
        // media threads.
        QEventLoop loop;
        QTimer::singleShot(hold, &loop, &QEventLoop::quit);
        const double cpuBefore = SessionPair::processCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        loop.exec();
        perSecond = (SessionPair::processCpuSeconds() - cpuBefore) / (wall.nsecsElapsed() / 1e9);
    }
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(a);
    gst_object_unref(b);
    gst_object_unref(pipeline);
    return perSecond;
}

// Long enough to even out short bursts of work. With three iterations, each of the two CPU
// benchmarks holds its pair for 15 seconds in all.
constexpr std::chrono::milliseconds kCpuHold(5000);

void BM_BareDuplexCpu(benchmark::State& state) {
    for (auto _ : state) {
        const double perSecond = bareDuplexCpuPerSecond(kCpuHold);
        if (perSecond <= 0) {
            state.SkipWithError("the bare webrtcbins did not decode each other's tone");
            return;
        }
        // The CPU seconds per second are handed over as if they were the iteration's duration, so
        // 0.08 is shown as 80 ms.
        state.SetIterationTime(perSecond);
    }
}
// The count is fixed because the library would otherwise choose it from the reported time. It
// would take 0.08 for a short pass and repeat the five-second hold many times.
BENCHMARK(BM_BareDuplexCpu)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_VoiceCallCpu(benchmark::State& state) {
    for (auto _ : state) {
        // A new pair for each pass, so no session or relay position is carried over from the call
        // before.
        SessionPair pair;
        const double perSecond = pair.cpuPerSecondOfCall(kCpuHold);
        if (perSecond <= 0) {
            state.SkipWithError("the call sessions did not hear each other");
            return;
        }
        state.SetIterationTime(perSecond);
    }
}
BENCHMARK(BM_VoiceCallCpu)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_BareWebrtcbinPair(benchmark::State& state) {
    for (auto _ : state)
        state.SetIterationTime(bareCall());
}
// The time comes from bareCall itself, which leaves out building and stopping the pipeline. The
// three answer-to-sound benchmarks all use eight iterations, so their averages rest on equally
// many calls.
BENCHMARK(BM_BareWebrtcbinPair)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

void BM_CallSessions(benchmark::State& state) {
    for (auto _ : state) {
        // The pair is built outside the time that call() returns, so setting up the engine and
        // both sides is not counted.
        SessionPair pair;
        state.SetIterationTime(pair.call());
    }
}
BENCHMARK(BM_CallSessions)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

void BM_PluginConnections(benchmark::State& state) {
    for (auto _ : state)
        state.SetIterationTime(pluginCall());
}
BENCHMARK(BM_PluginConnections)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

// The other side's camera as the renderer gets it: a gradient with a moving bar, so no two
// pictures are alike.
QImage cameraPicture(int step) {
    QImage picture(640, 480, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 640, 480);
    gradient.setColorAt(0, QColor(0xFF3A6EA5));
    gradient.setColorAt(1, QColor(0xFF1B2F45));
    painter.fillRect(picture.rect(), gradient);
    // The bar moves 16 pixels a picture, so the 30 pictures used here put it from 0 to 464 without
    // wrapping around.
    painter.fillRect(QRect((step * 16) % 640, 0, 40, 480), QColor(255, 255, 255, 120));
    return picture;
}

// The call runs over fake streams and a fake renderer, with no media pipeline. What is timed is
// the path from a pushed picture to the drawn screen, free of decoding and network.
void BM_CallScreenFrame640x480(benchmark::State& state) {
    using namespace testing_support::voip;
    namespace voip = zanth::messenger::voip;
    testing_support::ManualTimers timers;
    CallHarness ivan(timers);
    testing_support::runSync(ivan.hub().inviteToCall(kRoom, voip::CallType::video));
    auto call = ivan.session();
    ivan.settle();
    voip::SDPStreamMetadata metadata;
    // The stream id announced here is the one given to the fake stream below. It is what ties the
    // arriving track to its purpose as the other side's camera.
    metadata.streams.emplace_back(QStringLiteral("pavel-cam"), voip::SDPStreamPurpose{"m.usermedia", false, false});
    ivan.deliver(CallHarness::event("m.call.answer", kPavelId,
                                    voip::contents::answer(kRoom, call->callId(), "PAVEL-PC", "v=0\r\n", "answer",
                                                           voip::CallCapabilities{}, metadata),
                                    "$answer"));
    // The order follows a real call: the answer, then the ICE connection, then the track. The
    // session should be connected and have a remote stream after these.
    ivan.webRtc.last().setIce(voip::RtcIceConnectionState::connected);
    auto pavel = std::make_shared<FakeStream>(QStringLiteral("pavel-cam"), true);
    ivan.webRtc.last().onTrack(voip::RtcTrackEvent{pavel->audioTracks().front(), {pavel}});
    ivan.settle();
    auto remote = call->remoteUserMediaStream();
    // The cast gives null for a missing or different renderer, and the check that follows ends the
    // benchmark before the loop.
    auto* renderer = remote ? dynamic_cast<FakeRenderer*>(remote->renderer()) : nullptr;
    if (call->state() != voip::CallState::connected || !renderer) {
        state.SkipWithError("the call did not connect with the other side's stream");
        return;
    }
    // Painted ahead of the loop, so drawing the gradients is not part of a frame's time.
    std::vector<QImage> pictures;
    for (int i = 0; i < 30; ++i)
        pictures.push_back(cameraPicture(i));

    zanth::KitContext kit;
    zanth::messenger::CallingPage page(kit, call, [] { return false; });
    page.resize(1280, 720);
    page.show();
    // One picture is shown before the timing starts, so the layout change it brings is already
    // done.
    renderer->push(pictures.front());
    ivan.settle();
    QImage target(page.size(), QImage::Format_ARGB32_Premultiplied);
    std::size_t next = 1;
    for (auto _ : state) {
        // The index wraps over the 30 pictures, and as it starts at 1, the first timed picture
        // differs from the one already shown.
        renderer->push(pictures[next++ % pictures.size()]);
        // Lets updates queued by the push take effect before the screen is drawn.
        QCoreApplication::processEvents();
        page.render(&target);
    }
    // Confirms that the pictures reached the main view; otherwise the loop would have timed an
    // empty screen.
    if (!page.content()->primaryView().picture)
        state.SkipWithError("the call screen did not draw the picture");
}
BENCHMARK(BM_CallScreenFrame640x480)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Must be set before the application object is made, since Qt picks its platform plug-in then.
    // A platform chosen by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zanth::registerAppFonts();
    // GStreamer has to be initialized before any element is made; the shared service and the bare
    // pipelines come later, when the benchmarks run.
    gst_init(nullptr, nullptr);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter("BM_BareWebrtcbinPair", "BM_PluginConnections",
                                  "answer to first decoded sound, plug-in over bare webrtcbins");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio();
    // The bare pair is the base for both the plug-in and the call sessions, so the two ratios show
    // what each layer adds.
    reporter.printRatio("BM_BareWebrtcbinPair", "BM_CallSessions",
                        "answer to first decoded sound, call sessions over bare webrtcbins");
    // The manual time of these two is CPU per second of call: their "wall" ratio is the one to read.
    reporter.printRatio("BM_BareDuplexCpu", "BM_VoiceCallCpu",
                        "CPU per second of a voice call, call sessions with screens over bare webrtcbins (read wall)");
    return 0;
}
