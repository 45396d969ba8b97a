// Two webrtcbin connections of the plug-in in one process, talking over loopback with test tones
// and the test pattern: negotiation, candidates, the received sound and picture, mute, bad input
// and the teardown.
#include "plugins/webrtc/webrtc_plugin.h"
#include "plugins/webrtc/webrtc_service.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <gst/gst.h>

#include <cmath>
#include <memory>
#include <mutex>

namespace {

using namespace plugins;

constexpr int kLimitMs = 30000;

WebRtcConnectionConfig loopbackOnly() {
    WebRtcConnectionConfig config;
    config.localAddresses = {QStringLiteral("127.0.0.1")};
    return config;
}

struct Side {
    std::unique_ptr<WebRtcConnection> connection;
    std::shared_ptr<WebRtcCapture> capture;
    QStringList candidates;
    QStringList mids;
    QStringList remoteStreams;
    QStringList remoteKinds;
    int frames = 0;
    QSize frameSize;
    bool gathered = false;
    bool remoteSet = false;
    QList<std::tuple<QString, int, QString>> queued;
};

class WebRtcPluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        service = createWebRtcService();
        WebRtcMediaSources sources;
        sources.silentPlayback = true;
        sources.videoTestSource = true;
        base = sources;
    }
    void TearDown() override {
        caller.connection.reset();
        callee.connection.reset();
        EXPECT_TRUE(QTest::qWaitFor([this] { return service->livePipelines() == 0; }, kLimitMs));
    }

    void open(Side& side, double frequency, bool video) {
        WebRtcMediaSources sources = base;
        sources.audioTestFrequency = frequency;
        service->setSources(sources);
        QString error;
        side.capture = service->openCapture(true, video, &error);
        ASSERT_TRUE(side.capture) << error.toStdString();
        side.connection = service->createConnection(loopbackOnly(), &error);
        ASSERT_TRUE(side.connection) << error.toStdString();
    }

    // Candidates go to the other side once it has a remote description, as signalling would.
    void wire(Side& from, Side& to) {
        from.connection->onIceCandidate = [&from, &to](const QString& mid, int line, const QString& candidate) {
            from.candidates << candidate;
            from.mids << mid;
            if (!to.remoteSet) {
                to.queued.append({mid, line, candidate});
                return;
            }
            QString error;
            EXPECT_TRUE(to.connection->addIceCandidate(mid, line, candidate, &error)) << error.toStdString();
        };
        from.connection->onGatheringState = [&from](WebRtcGatheringState state) {
            if (state == WebRtcGatheringState::complete)
                from.gathered = true;
        };
        from.connection->onTrack = [&from](const QString& streamId, const QString&, const QString& kind) {
            from.remoteStreams << streamId;
            from.remoteKinds << kind;
        };
        from.connection->onRemoteFrame = [&from](const QString&, const QImage& frame) {
            ++from.frames;
            from.frameSize = frame.size();
        };
    }

    static void flush(Side& side) {
        side.remoteSet = true;
        for (const auto& [mid, line, candidate] : side.queued) {
            QString error;
            EXPECT_TRUE(side.connection->addIceCandidate(mid, line, candidate, &error)) << error.toStdString();
        }
        side.queued.clear();
    }

    static void send(Side& side) {
        QString error;
        for (const QString& track : {side.capture->audioTrackId(), side.capture->videoTrackId()}) {
            if (!track.isEmpty()) {
                ASSERT_TRUE(side.connection->addTrack(side.capture, track, &error)) << error.toStdString();
            }
        }
    }

    // Offer, answer and candidates in the order a call sends them; the callee adds its tracks
    // after the offer, as an answering call does.
    void negotiate() {
        wire(caller, callee);
        wire(callee, caller);
        send(caller);
        bool answered = false;
        caller.connection->requestOffer([&](bool ok, QString type, QString sdp, QString error) {
            ASSERT_TRUE(ok) << error.toStdString();
            caller.connection->applyLocalDescription(type, sdp, [](bool ok, QString error) {
                ASSERT_TRUE(ok) << error.toStdString();
            });
            callee.connection->applyRemoteDescription(type, sdp, [&](bool ok, QString error) {
                ASSERT_TRUE(ok) << error.toStdString();
                flush(callee);
                send(callee);
                callee.connection->requestAnswer([&](bool ok, QString type, QString sdp, QString error) {
                    ASSERT_TRUE(ok) << error.toStdString();
                    callee.connection->applyLocalDescription(type, sdp, [](bool ok, QString error) {
                        ASSERT_TRUE(ok) << error.toStdString();
                    });
                    caller.connection->applyRemoteDescription(type, sdp, [&](bool ok, QString error) {
                        ASSERT_TRUE(ok) << error.toStdString();
                        flush(caller);
                        answered = true;
                    });
                });
            });
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, kLimitMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return connected(caller) && connected(callee); }, kLimitMs));
    }

    static bool connected(const Side& side) {
        const WebRtcIceState state = side.connection->iceState();
        return state == WebRtcIceState::connected || state == WebRtcIceState::completed;
    }

    static bool hears(const Side& side, double frequency) {
        const WebRtcAudioLevel level = side.connection->receivedAudio();
        return level.rmsDb > -40 && std::abs(level.frequency - frequency) < frequency * 0.05;
    }

    std::unique_ptr<WebRtcService> service;
    WebRtcMediaSources base;
    Side caller;
    Side callee;
};

TEST_F(WebRtcPluginTest, VoiceCallCarriesEachSidesToneAndMuteSilencesIt) {
    open(caller, 440, false);
    open(callee, 880, false);
    negotiate();

    EXPECT_TRUE(QTest::qWaitFor([this] { return hears(callee, 440) && hears(caller, 880); }, kLimitMs))
        << "caller hears " << caller.connection->receivedAudio().frequency << " Hz at "
        << caller.connection->receivedAudio().rmsDb << " dB, callee " << callee.connection->receivedAudio().frequency
        << " Hz at " << callee.connection->receivedAudio().rmsDb << " dB";
    // Both sides send and receive on their one m-line: nobody holds the call.
    EXPECT_EQ(caller.connection->transceiverDirections(), std::vector<WebRtcDirection>{WebRtcDirection::sendrecv});
    EXPECT_EQ(callee.connection->transceiverDirections(), std::vector<WebRtcDirection>{WebRtcDirection::sendrecv});
    // The remote stream carries the sender's stream id, which keys the call's stream metadata.
    EXPECT_EQ(callee.remoteStreams, QStringList{caller.capture->streamId()});
    EXPECT_EQ(caller.remoteStreams, QStringList{callee.capture->streamId()});

    caller.capture->setTrackEnabled(caller.capture->audioTrackId(), false);
    EXPECT_TRUE(QTest::qWaitFor([this] { return callee.connection->receivedAudio().rmsDb < -60; }, kLimitMs));
    EXPECT_TRUE(hears(caller, 880)) << "muting one side leaves the other side's sound";
    caller.capture->setTrackEnabled(caller.capture->audioTrackId(), true);
    EXPECT_TRUE(QTest::qWaitFor([this] { return hears(callee, 440); }, kLimitMs));

    // Loopback only: every candidate is a host candidate on 127.0.0.1 with the mid of its m-line.
    EXPECT_TRUE(QTest::qWaitFor([this] { return caller.gathered && callee.gathered; }, kLimitMs));
    ASSERT_FALSE(caller.candidates.isEmpty());
    for (const Side* side : {&caller, &callee}) {
        for (qsizetype i = 0; i < side->candidates.size(); ++i) {
            EXPECT_TRUE(side->candidates[i].contains(QStringLiteral(" 127.0.0.1 "))) << side->candidates[i].toStdString();
            EXPECT_TRUE(side->candidates[i].contains(QStringLiteral(" typ host"))) << side->candidates[i].toStdString();
            EXPECT_FALSE(side->mids[i].isEmpty());
        }
    }
}

TEST_F(WebRtcPluginTest, VideoCallDeliversTheTestPatternBothWays) {
    open(caller, 440, true);
    open(callee, 880, true);
    QList<QSize> previews;
    caller.capture->onPreviewFrame = [&previews](const QImage& frame) { previews << frame.size(); };
    negotiate();

    EXPECT_TRUE(QTest::qWaitFor([this] { return caller.frames >= 30 && callee.frames >= 30; }, kLimitMs))
        << caller.frames << " and " << callee.frames << " frames";
    EXPECT_EQ(callee.frameSize, QSize(640, 360));
    EXPECT_EQ(caller.frameSize, QSize(640, 360));
    EXPECT_TRUE(callee.remoteKinds.contains(QStringLiteral("video")));
    EXPECT_TRUE(callee.remoteKinds.contains(QStringLiteral("audio")));
    EXPECT_TRUE(QTest::qWaitFor([&previews] { return !previews.isEmpty(); }, kLimitMs));
    EXPECT_EQ(previews.first(), QSize(640, 360));
    EXPECT_TRUE(QTest::qWaitFor([this] { return hears(callee, 440) && hears(caller, 880); }, kLimitMs));
}

// Without a sound server the microphone is refused with its reason, and the received sound goes
// into a sink that only keeps time: a call with test tones carries them all the same.
TEST_F(WebRtcPluginTest, WithoutASoundServerTheMicrophoneIsRefusedAndSoundStillArrives) {
    const QByteArray previous = qgetenv("PULSE_SERVER");
    const bool hadPrevious = qEnvironmentVariableIsSet("PULSE_SERVER");
    qputenv("PULSE_SERVER", "unix:/nonexistent/lumo-no-sound-server");
    struct Restore {
        QByteArray value;
        bool had;
        ~Restore() {
            if (had)
                qputenv("PULSE_SERVER", value);
            else
                qunsetenv("PULSE_SERVER");
        }
    } restore{previous, hadPrevious};

    base.silentPlayback = false;
    service->setSources(base);
    QString error;
    EXPECT_FALSE(service->openCapture(true, false, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("sound server"))) << error.toStdString();

    open(caller, 440, false);
    open(callee, 880, false);
    negotiate();
    EXPECT_TRUE(QTest::qWaitFor([this] { return hears(callee, 440) && hears(caller, 880); }, kLimitMs))
        << "caller hears " << caller.connection->receivedAudio().frequency << " Hz, callee "
        << callee.connection->receivedAudio().frequency << " Hz";
}

// Holds the first element of the given name that any bin takes in, whichever thread adds it.
class ElementCatcher {
public:
    explicit ElementCatcher(QByteArray name) : m_name(std::move(name)) {
        g_type_class_unref(g_type_class_ref(GST_TYPE_BIN));
        m_signal = g_signal_lookup("element-added", GST_TYPE_BIN);
        m_hook = g_signal_add_emission_hook(m_signal, 0, &ElementCatcher::added, this, nullptr);
    }
    ~ElementCatcher() {
        g_signal_remove_emission_hook(m_signal, m_hook);
        if (m_element)
            gst_object_unref(m_element);
    }
    GstElement* element() {
        std::lock_guard lock(m_mutex);
        return m_element;
    }

private:
    static gboolean added(GSignalInvocationHint*, guint count, const GValue* values, gpointer data) {
        auto* self = static_cast<ElementCatcher*>(data);
        if (count < 2)
            return TRUE;
        auto* element = GST_ELEMENT(g_value_get_object(&values[1]));
        gchar* name = gst_object_get_name(GST_OBJECT(element));
        std::lock_guard lock(self->m_mutex);
        if (!self->m_element && name && self->m_name == name)
            self->m_element = GST_ELEMENT(gst_object_ref(element));
        g_free(name);
        return TRUE;
    }

    QByteArray m_name;
    guint m_signal = 0;
    gulong m_hook = 0;
    std::mutex m_mutex;
    GstElement* m_element = nullptr;
};

// A camera that goes away mid-call posts a device error from its source, as an unplugged one
// does: that track ends and is reported, and the call carries its sound on both ways.
TEST_F(WebRtcPluginTest, ACameraGoneEndsItsTrackAndTheCallGoesOn) {
    open(caller, 440, true);
    open(callee, 880, false);
    const QString video = caller.capture->videoTrackId();
    ASSERT_FALSE(video.isEmpty());
    ElementCatcher source("cap-" + video.toUtf8() + "-source");
    QStringList ended;
    caller.capture->onTrackEnded = [&ended](const QString& trackId, const QString& reason) {
        EXPECT_FALSE(reason.isEmpty());
        ended << trackId;
    };
    negotiate();
    ASSERT_TRUE(QTest::qWaitFor([this] { return callee.frames > 0; }, kLimitMs));
    ASSERT_TRUE(source.element());

    GError* error = g_error_new_literal(GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_READ,
                                        "Could not read from resource: the device went away");
    gst_element_post_message(source.element(),
                             gst_message_new_error(GST_OBJECT(source.element()), error, "the camera was unplugged"));
    g_error_free(error);

    ASSERT_TRUE(QTest::qWaitFor([&ended] { return !ended.isEmpty(); }, kLimitMs));
    EXPECT_EQ(ended, QStringList{video});
    EXPECT_TRUE(caller.capture->trackStopped(video));
    EXPECT_FALSE(caller.capture->trackStopped(caller.capture->audioTrackId()));
    EXPECT_TRUE(connected(caller) && connected(callee));
    EXPECT_TRUE(QTest::qWaitFor([this] { return hears(callee, 440) && hears(caller, 880); }, kLimitMs))
        << "caller hears " << caller.connection->receivedAudio().frequency << " Hz, callee "
        << callee.connection->receivedAudio().frequency << " Hz";
}

TEST_F(WebRtcPluginTest, BadDescriptionsAndCandidatesAreRefusedWithAReason) {
    open(caller, 440, false);
    struct Case {
        const char* type;
        const char* sdp;
    };
    const Case cases[] = {
        {"offer", "this is not a session description"},
        {"offer", ""},
        {"sideways", "v=0\r\no=- 1 1 IN IP4 0.0.0.0\r\ns=-\r\nt=0 0\r\nm=audio 9 UDP/TLS/RTP/SAVPF 96\r\n"},
    };
    for (const Case& bad : cases) {
        std::optional<QString> failure;
        caller.connection->applyRemoteDescription(QString::fromLatin1(bad.type), QString::fromLatin1(bad.sdp),
                                                [&failure](bool ok, QString error) {
                                                    failure = ok ? QString() : error;
                                                });
        ASSERT_TRUE(QTest::qWaitFor([&failure] { return failure.has_value(); }, kLimitMs)) << bad.sdp;
        EXPECT_FALSE(failure->isEmpty()) << bad.sdp;
    }
    QString error;
    EXPECT_FALSE(caller.connection->addIceCandidate(QStringLiteral("nowhere"), 0,
                                                    QStringLiteral("candidate:1 1 UDP 1 127.0.0.1 9 typ host"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(caller.connection->addIceCandidate(QString(), 3, QStringLiteral("candidate:1 1 UDP 1 127.0.0.1 9 typ host"),
                                                    &error));
    // The connection is still usable after all of it.
    bool offered = false;
    send(caller);
    caller.connection->requestOffer([&offered](bool ok, QString, QString sdp, QString) {
        offered = ok && sdp.contains(QStringLiteral("OPUS"));
    });
    EXPECT_TRUE(QTest::qWaitFor([&offered] { return offered; }, kLimitMs));
}

TEST_F(WebRtcPluginTest, ClosingEndsThePipelineAndCallsNothingBack) {
    open(caller, 440, true);
    int calls = 0;
    caller.connection->onGatheringState = [&calls](WebRtcGatheringState) { ++calls; };
    caller.connection->onNegotiationNeeded = [&calls] { ++calls; };
    send(caller);
    caller.connection->requestOffer([&calls](bool, QString, QString, QString) { ++calls; });
    caller.connection->close();
    EXPECT_TRUE(QTest::qWaitFor([this] { return service->livePipelines() == 0; }, kLimitMs));
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
    QString error;
    EXPECT_FALSE(caller.connection->addIceCandidate(QStringLiteral("0"), 0, QStringLiteral("candidate:x"), &error));
}

TEST(WebRtcIceServerAddress, CredentialsAreEscapedAndOddAddressesLeftOut) {
    struct Case {
        const char* url;
        const char* user;
        const char* password;
        const char* address;
        bool turn;
    };
    const Case cases[] = {
        {"turn:turn.example.test:3478?transport=udp", "1700000000:@ivan", "p@ss:w/rd",
         "turn://1700000000%3A%40ivan:p%40ss%3Aw%2Frd@turn.example.test:3478?transport=udp", true},
        {"turns:turn.example.test:5349", "u", "p", "turns://u:p@turn.example.test:5349", true},
        {"stun:stun.example.test:19302", "", "", "stun://stun.example.test:19302", false},
        {"turn:evil@host:3478", "u", "p", "", true},
        {"http://host", "u", "p", "", false},
        {"turn:", "u", "p", "", false},
    };
    for (const Case& c : cases) {
        bool turn = false;
        const QString address = webRtcIceServerAddress(QString::fromLatin1(c.url), QString::fromLatin1(c.user),
                                                       QString::fromLatin1(c.password), &turn);
        EXPECT_EQ(address.toStdString(), c.address) << c.url;
        if (!address.isEmpty()) {
            EXPECT_EQ(turn, c.turn) << c.url;
        }
    }
}

} // namespace
