/*
 * Builds WebRTC calls on GStreamer's webrtcbin and offers them as a service. A capture holds a
 * local stream's track ids and switches; adding a track to a connection builds a source-to-RTP
 * branch in that connection's own pipeline, and received pads are decoded towards playback, a
 * level meter and picture callbacks. Signals, promises and bus errors arrive on GStreamer's
 * threads, which touch only the shared core and post the rest through its mailbox. Candidates need
 * a remote description first, and tracks added after a remote offer join its m-lines. Closing
 * shuts the mailbox before the pipeline is stopped on a separate thread.
 */
#include "webrtc_plugin.h"

#include "webrtc_service.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/sdp/sdp.h>
#include <gst/webrtc/webrtc.h>

#include <agent.h>

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QRandomGenerator>
#include <QUrl>
#include <QUuid>

#include <atomic>
#include <cmath>
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <mutex>
#include <thread>
#include <vector>

namespace {

Q_LOGGING_CATEGORY(lcWebRtc, "lumo.webrtc")

std::atomic<int> g_livePipelines{0};

// Posts work from GStreamer's threads to the UI thread, and nothing once closed: a connection
// closes its mailbox before it stops the pipeline, so a late callback finds no receiver.
class Mailbox {
public:
    explicit Mailbox(QObject* receiver) : m_receiver(receiver) {}

    // The work is queued even when the caller is already on the receiver's thread, so it does not
    // run while the lock is held. A direct call could reach close() from inside the work and lock
    // the same mutex twice.
    void post(std::function<void()> work) {
        // Held across both the check and the posting: once close() has returned, no post can be
        // halfway between the two. What was queued earlier is still pending then, and
        // Connection::close() removes it separately.
        std::lock_guard lock(m_mutex);
        if (m_receiver)
            QMetaObject::invokeMethod(m_receiver, std::move(work), Qt::QueuedConnection);
    }
    void close() {
        std::lock_guard lock(m_mutex);
        m_receiver = nullptr;
    }

private:
    std::mutex m_mutex;
    // Not owned. Its thread is the one whose event loop runs the posted work; null means closed,
    // and nothing sets it again.
    QObject* m_receiver;
};
using MailboxPtr = std::shared_ptr<Mailbox>;

QString fromUtf8(const gchar* text) {
    return text ? QString::fromUtf8(text) : QString();
}

// Takes over a string the caller has to free, such as the result of gst_pad_get_name. Null gives a
// null QString, and g_free accepts null too. Strings that GStreamer only lends go through fromUtf8
// instead.
QString takeString(gchar* text) {
    QString result = fromUtf8(text);
    g_free(text);
    return result;
}

// Returns null after a warning when the factory is missing. Callers check for null before they set
// properties, but may put the null straight into a chain, since addChain refuses such a chain as a
// whole.
GstElement* make(const char* factory, const char* name = nullptr) {
    GstElement* element = gst_element_factory_make(factory, name);
    if (!element)
        qCWarning(lcWebRtc) << "GStreamer has no element" << factory;
    return element;
}

void setCaps(GstElement* filter, const char* caps) {
    GstCaps* parsed = gst_caps_from_string(caps);
    // The filter takes its own reference to the caps, so the parsed ones are released right after.
    g_object_set(filter, "caps", parsed, nullptr);
    gst_caps_unref(parsed);
}

void setCaps(GstElement* filter, const QByteArray& caps) {
    setCaps(filter, caps.constData());
}

// A sent track's RTP caps with an SSRC of its own: webrtcbin writes the sink pad's msid into the
// SDP only beside a known SSRC ("a=ssrc:<ssrc> msid:<stream> <track>").
QByteArray rtpCaps(const char* media) {
    // The upper bound is exclusive, so the SSRC lies between 1 and 0x7ffffffe and is never 0.
    const quint32 ssrc = QRandomGenerator::global()->bounded(1u, 0x7fffffffu);
    // The argument may carry further fields behind the media name:
    // "audio,encoding-name=OPUS,payload=96" becomes
    // "application/x-rtp,media=audio,encoding-name=OPUS,payload=96,ssrc=(uint)…".
    return QByteArray("application/x-rtp,media=") + media + ",ssrc=(uint)" + QByteArray::number(ssrc);
}

// Adds the elements to the bin and links them in order; on failure nothing stays in the bin.
bool addChain(GstBin* bin, const std::vector<GstElement*>& chain) {
    // All elements are checked before the first one joins the bin, so a missing element needs no
    // removal, only the release of the others.
    for (GstElement* element : chain) {
        if (!element) {
            for (GstElement* other : chain) {
                if (other)
                    gst_object_unref(other);
            }
            return false;
        }
    }
    for (GstElement* element : chain)
        gst_bin_add(bin, element);
    for (std::size_t i = 1; i < chain.size(); ++i) {
        if (!gst_element_link(chain[i - 1], chain[i])) {
            for (GstElement* element : chain) {
                // An element has to be in the NULL state before its last reference goes, and
                // removing it from the bin may drop that reference.
                gst_element_set_state(element, GST_STATE_NULL);
                gst_bin_remove(bin, element);
            }
            return false;
        }
    }
    return true;
}

void syncChain(const std::vector<GstElement*>& chain) {
    // From the sink end, so no element pushes into one that is not ready yet. The pipeline plays
    // from its start; while webrtcbin changes its own elements the pipeline may report a passing
    // PAUSED, which a live source taking the parent's state would keep for good.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        gst_element_set_state(*it, GST_STATE_PLAYING);
}

// A user name or password inside a TURN URL: everything but unreserved characters escaped, so a
// ":" or "@" in them cannot end the field early.
QString escapeCredential(const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// "turn:host:port?transport=udp" with its credentials as webrtcbin takes it, or empty when the
// URL is not a TURN or STUN address of a plain host.
QString iceServerUrl(const QString& url, const QString& username, const QString& credential, bool* isTurn) {
    static const QStringList schemes{QStringLiteral("turns:"), QStringLiteral("turn:"), QStringLiteral("stun:")};
    for (const QString& scheme : schemes) {
        if (!url.startsWith(scheme))
            continue;
        QString rest = url.mid(scheme.size());
        if (rest.startsWith(QStringLiteral("//")))
            rest = rest.mid(2);
        const QString host = rest.section(QLatin1Char('?'), 0, 0);
        // An "@" in the host would move the point where the credentials end, and a "/" would start
        // a path, so such an address is refused instead of escaped.
        if (host.isEmpty() || host.contains(QLatin1Char('@')) || host.contains(QLatin1Char('/')) ||
            host.contains(QLatin1Char(' ')))
            return {};
        // Everything from the first "?" on, the mark included. Only a TURN address keeps it; for
        // STUN the query is dropped.
        const QString query = rest.contains(QLatin1Char('?')) ? QLatin1Char('?') + rest.section(QLatin1Char('?'), 1) : QString();
        *isTurn = scheme != QLatin1String("stun:");
        if (!*isTurn)
            return QStringLiteral("stun://") + host;
        return scheme.chopped(1) + QStringLiteral("://") + escapeCredential(username) + QLatin1Char(':') +
               escapeCredential(credential) + QLatin1Char('@') + host + query;
    }
    return {};
}

QString sdpTypeName(GstWebRTCSDPType type) {
    return fromUtf8(gst_webrtc_sdp_type_to_string(type));
}

// The match is exact, case included. Any other name gives no value, which setDescription reports
// as a description that does not parse.
std::optional<GstWebRTCSDPType> sdpType(const QString& name) {
    if (name == QLatin1String("offer"))
        return GST_WEBRTC_SDP_TYPE_OFFER;
    if (name == QLatin1String("answer"))
        return GST_WEBRTC_SDP_TYPE_ANSWER;
    if (name == QLatin1String("pranswer"))
        return GST_WEBRTC_SDP_TYPE_PRANSWER;
    if (name == QLatin1String("rollback"))
        return GST_WEBRTC_SDP_TYPE_ROLLBACK;
    return std::nullopt;
}

// Empty text means success, so each failure must yield some text. Called from the promises' change
// functions, where the promise is already settled and the wait returns at once.
QString promiseError(GstPromise* promise) {
    // A promise can also end as interrupted or expired, and then there is no reply to read.
    if (gst_promise_wait(promise) != GST_PROMISE_RESULT_REPLIED)
        return QStringLiteral("webrtcbin gave no reply");
    const GstStructure* reply = gst_promise_get_reply(promise);
    if (reply && gst_structure_has_field(reply, "error")) {
        GError* error = nullptr;
        gst_structure_get(reply, "error", G_TYPE_ERROR, &error, nullptr);
        QString text = error ? fromUtf8(error->message) : QStringLiteral("unknown error");
        if (error)
            g_error_free(error);
        // An error whose message is empty would otherwise look like success to the caller.
        return text.isEmpty() ? QStringLiteral("unknown error") : text;
    }
    return {};
}

// ---------------------------------------------------------------------------------------------
// Captures

class Capture;

// One local track, shared by all connections that send it. "enabled" can go back and forth, while
// "stopped" is set once and nothing clears it.
struct TrackState {
    QString id;
    QString kind;
    bool enabled = true;
    bool stopped = false;
    // The element in each sending connection that silences the track: a volume or a valve.
    std::vector<GstElement*> gates;
};

// Brings one gate in line with the track's switches. A stopped track stays off even if it is
// enabled again: enabled = true with stopped = true still gives off. A muted volume goes on
// passing silent samples to the encoder, while a closed valve passes no pictures at all.
void applyGate(GstElement* gate, const TrackState& track) {
    const bool off = !track.enabled || track.stopped;
    if (track.kind == QLatin1String("audio"))
        g_object_set(gate, "mute", off ? TRUE : FALSE, nullptr);
    else
        g_object_set(gate, "drop", off ? TRUE : FALSE, nullptr);
}

// A local stream with at most one audio and one video track. It runs no pipeline itself: each
// connection asks it for a fresh source element and registers a gate, through which the switches
// here act on all connections at once. No lock guards the tracks; GStreamer's threads reach them
// only by way of a connection's mailbox.
class Capture final : public plugins::WebRtcCapture {
public:
    // Takes over the caller's reference to the camera, which may be null. The track list is filled
    // here and not changed in length later, so the pointers find() hands out stay valid as long as
    // the capture.
    Capture(bool audio, bool video, plugins::WebRtcMediaSources sources, GstDevice* camera)
        : m_streamId(QUuid::createUuid().toString(QUuid::WithoutBraces)), m_sources(sources), m_camera(camera) {
        if (audio)
            m_tracks.push_back({QUuid::createUuid().toString(QUuid::WithoutBraces), QStringLiteral("audio"), true, false, {}});
        if (video)
            m_tracks.push_back({QUuid::createUuid().toString(QUuid::WithoutBraces), QStringLiteral("video"), true, false, {}});
    }
    // Gates of connections that are still open are referenced here too, so they are released with
    // the capture; the elements themselves live on in their pipelines.
    ~Capture() override {
        for (TrackState& track : m_tracks) {
            for (GstElement* gate : track.gates)
                gst_object_unref(gate);
        }
        if (m_camera)
            gst_object_unref(m_camera);
    }

    QString streamId() const override { return m_streamId; }
    QString audioTrackId() const override { return trackOfKind(QStringLiteral("audio")); }
    QString videoTrackId() const override { return trackOfKind(QStringLiteral("video")); }
    // An unknown id counts as not enabled here and as stopped in trackStopped(), so a caller with
    // a stale id sees a dead track.
    bool trackEnabled(const QString& trackId) const override {
        const TrackState* track = find(trackId);
        return track && track->enabled;
    }
    void setTrackEnabled(const QString& trackId, bool enabled) override {
        if (TrackState* track = find(trackId)) {
            track->enabled = enabled;
            for (GstElement* gate : track->gates)
                applyGate(gate, *track);
        }
    }
    // Silences the track in each connection but leaves their branches running. It calls no
    // callback; only endTrack() reports an end.
    void stopTrack(const QString& trackId) override {
        if (TrackState* track = find(trackId)) {
            track->stopped = true;
            for (GstElement* gate : track->gates)
                applyGate(gate, *track);
        }
    }
    bool trackStopped(const QString& trackId) const override {
        const TrackState* track = find(trackId);
        return !track || track->stopped;
    }

    TrackState* find(const QString& trackId) {
        for (TrackState& track : m_tracks) {
            if (track.id == trackId)
                return &track;
        }
        return nullptr;
    }
    const TrackState* find(const QString& trackId) const { return const_cast<Capture*>(this)->find(trackId); }

    // Keeps a reference of its own to the gate and applies the current switches at once, so a
    // track that was disabled before it was added starts out silent.
    void addGate(const QString& trackId, GstElement* gate) {
        if (TrackState* track = find(trackId)) {
            track->gates.push_back(GST_ELEMENT(gst_object_ref(gate)));
            applyGate(gate, *track);
        }
    }
    // Compares pointers only, so a gate that was removed already or belongs to another capture is
    // left alone. Afterwards the switches here no longer reach that connection.
    void removeGate(GstElement* gate) {
        for (TrackState& track : m_tracks) {
            auto it = std::find(track.gates.begin(), track.gates.end(), gate);
            if (it != track.gates.end()) {
                gst_object_unref(*it);
                track.gates.erase(it);
            }
        }
    }

    // The source elements of a track; the caller owns them until they join a bin.
    GstElement* makeSource(const TrackState& track) const {
        if (track.kind == QLatin1String("audio")) {
            if (m_sources.audioTestFrequency > 0) {
                GstElement* tone = make("audiotestsrc");
                // A live source produces at clock speed; without it the generator would run as
                // fast as the elements behind it accept data.
                if (tone)
                    g_object_set(tone, "is-live", TRUE, "freq", m_sources.audioTestFrequency, "volume", 0.4, nullptr);
                return tone;
            }
            return make("pulsesrc");
        }
        // Must stay the same condition as in testVideo(): addTrack() picks the size caps by that
        // method, and the fixed size meant for the pattern would otherwise be forced on a camera.
        if (m_sources.videoTestSource || !m_camera) {
            GstElement* pattern = make("videotestsrc");
            if (pattern)
                g_object_set(pattern, "is-live", TRUE, nullptr);
            return pattern;
        }
        return gst_device_create_element(m_camera, nullptr);
    }

    bool testVideo() const { return m_sources.videoTestSource || !m_camera; }
    // Ends a track whose device failed. A failing source can post several errors, so a track that
    // is stopped already is not reported again.
    void endTrack(const QString& trackId, const QString& reason) {
        TrackState* track = find(trackId);
        if (!track || track->stopped)
            return;
        // Stopped before the callback runs, so the callback already sees trackStopped() as true.
        stopTrack(trackId);
        if (onTrackEnded)
            onTrackEnded(trackId, reason);
    }

private:
    QString trackOfKind(const QString& kind) const {
        for (const TrackState& track : m_tracks) {
            if (track.kind == kind)
                return track.id;
        }
        return {};
    }

    QString m_streamId;
    plugins::WebRtcMediaSources m_sources;
    GstDevice* m_camera;
    std::vector<TrackState> m_tracks;
};

// Expects four bytes per pixel in BGRx order without padding at the row ends, which is what the
// caps filters in front of both appsinks ask for. Returns a null image if caps, size or data are
// missing; the callers then skip the frame.
QImage frameImage(GstSample* sample) {
    // Caps and buffer are lent by the sample, so they are not released here and must not be used
    // after it is.
    GstCaps* caps = gst_sample_get_caps(sample);
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    if (!caps || !buffer)
        return {};
    const GstStructure* structure = gst_caps_get_structure(caps, 0);
    int width = 0, height = 0;
    gst_structure_get_int(structure, "width", &width);
    gst_structure_get_int(structure, "height", &height);
    if (width <= 0 || height <= 0)
        return {};
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_READ))
        return {};
    QImage image;
    const qsizetype stride = qsizetype(width) * 4;
    // A buffer shorter than the caps promise would be read past its end. A 640 × 360 frame needs
    // 2560 × 360 = 921600 bytes. The copy is needed because the QImage only wraps the mapped
    // memory, which goes away with the unmap below.
    if (map.size >= std::size_t(stride * height))
        image = QImage(map.data, width, height, stride, QImage::Format_RGB32).copy();
    gst_buffer_unmap(buffer, &map);
    return image;
}

// ---------------------------------------------------------------------------------------------
// Connections

class AudioMeter {
public:
    // Called on a streaming thread while level() may run on another, hence the lock.
    void add(const gint16* samples, std::size_t count, int rate) {
        std::lock_guard lock(m_mutex);
        m_rate = rate;
        m_window.insert(m_window.end(), samples, samples + count);
        // The window holds the last tenth of a second: at 48000 samples per second that is 4800
        // samples. Older ones are cut from the front, also when a single buffer is longer than the
        // window.
        const std::size_t keep = std::size_t(rate / 10);
        if (m_window.size() > keep)
            m_window.erase(m_window.begin(), m_window.end() - std::ptrdiff_t(keep));
        ++m_buffers;
    }
    // Computes loudness and pitch from the window on each call, so its cost falls on the caller
    // and not on the streaming thread. Before the first samples only the buffer count is filled
    // in.
    plugins::WebRtcAudioLevel level() const {
        std::lock_guard lock(m_mutex);
        plugins::WebRtcAudioLevel level;
        level.buffers = m_buffers;
        if (m_window.empty())
            return level;
        double sum = 0;
        int crossings = 0;
        for (std::size_t i = 0; i < m_window.size(); ++i) {
            sum += double(m_window[i]) * m_window[i];
            // Zero counts as positive, so a run of zeros adds no crossings of its own.
            if (i > 0 && ((m_window[i - 1] < 0) != (m_window[i] < 0)))
                ++crossings;
        }
        const double rms = std::sqrt(sum / double(m_window.size()));
        // Relative to full scale, 32768. A sine with a peak of 0.4 has an RMS of about 0.283,
        // which gives about -11 dB. Pure silence has no logarithm and is set to the floor of -100.
        level.rmsDb = rms > 0 ? std::max(-100.0, 20 * std::log10(rms / 32768.0)) : -100.0;
        if (level.rmsDb > -60)
            level.frequency = crossings / 2.0 / (double(m_window.size()) / m_rate);
        return level;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<gint16> m_window;
    int m_rate = 48000;
    qint64 m_buffers = 0;
};

class Connection;

// What GStreamer's threads use of a connection. It outlives the connection while the stopping
// pipeline still runs a callback; the connection itself is reached only through the mailbox.
struct Core {
    MailboxPtr mailbox;
    plugins::WebRtcMediaSources sources;
    AudioMeter meter;
};
using CorePtr = std::shared_ptr<Core>;

// What a signal of webrtcbin holds.
struct Link {
    CorePtr core;
    // Not owned and possibly gone already. A GStreamer thread may copy this pointer into posted
    // work but must not dereference it; only the work itself, run from the mailbox, does so.
    Connection* connection;
};

// Reads the local description because the candidates this side gathers belong to its own m-lines.
// Empty if there is no description yet, the line is out of range or it has no mid.
QString midOfMLine(GstElement* webrtc, guint line) {
    GstWebRTCSessionDescription* desc = nullptr;
    // Hands out a description of our own, which has to be freed on each path.
    g_object_get(webrtc, "local-description", &desc, nullptr);
    if (!desc)
        return {};
    QString mid;
    if (line < gst_sdp_message_medias_len(desc->sdp))
        mid = fromUtf8(gst_sdp_media_get_attribute_val(gst_sdp_message_get_media(desc->sdp, line), "mid"));
    gst_webrtc_session_description_free(desc);
    return mid;
}

// The default output, or a sink that only keeps time when there is no sound server: the call
// goes on without playback instead of failing.
GstElement* playbackSink(const plugins::WebRtcMediaSources& sources) {
    if (!sources.silentPlayback) {
        if (GstElement* pulse = gst_element_factory_make("pulsesink", nullptr)) {
            // READY makes the element connect to the sound server, which shows whether there is
            // one before the sink joins a running pipeline. It goes back to NULL either way: for
            // the chain to start it later, or because it is about to be released.
            if (gst_element_set_state(pulse, GST_STATE_READY) != GST_STATE_CHANGE_FAILURE) {
                gst_element_set_state(pulse, GST_STATE_NULL);
                return pulse;
            }
            gst_element_set_state(pulse, GST_STATE_NULL);
            gst_object_unref(pulse);
            qCWarning(lcWebRtc) << "no sound server: the received sound is not played";
        }
    }
    GstElement* sink = make("fakesink");
    // Without sync a fakesink swallows data at once; with it the buffers are consumed at the pace
    // of the clock, as by a real output.
    if (sink)
        g_object_set(sink, "sync", TRUE, nullptr);
    return sink;
}

// The stream id the other side announced for a received track: the msid of the track's m-line
// in the remote description ("a=msid:<stream> <track>"), else the pad's own msid.
QString remoteStreamId(GstElement* webrtc, GstPad* pad) {
    QString streamId;
    GstWebRTCRTPTransceiver* transceiver = nullptr;
    // Asking for a property that the class does not have makes GObject warn and leaves the
    // variable as it was, so its presence is checked first.
    if (g_object_class_find_property(G_OBJECT_GET_CLASS(pad), "transceiver"))
        g_object_get(pad, "transceiver", &transceiver, nullptr);
    if (transceiver) {
        guint line = G_MAXUINT;
        g_object_get(transceiver, "mlineindex", &line, nullptr);
        GstWebRTCSessionDescription* desc = nullptr;
        g_object_get(webrtc, "remote-description", &desc, nullptr);
        // The line stays at G_MAXUINT while the transceiver has no m-line, and this comparison
        // rejects that value as well.
        if (desc && line < gst_sdp_message_medias_len(desc->sdp)) {
            const GstSDPMedia* media = gst_sdp_message_get_media(desc->sdp, line);
            // The value is "<stream> <track>": "s1 t1" gives "s1".
            if (const gchar* msid = gst_sdp_media_get_attribute_val(media, "msid"))
                streamId = fromUtf8(msid).section(QLatin1Char(' '), 0, 0);
            // The older form, looked at only if the m-line has no msid of its own. An ssrc
            // attribute of "1234 msid:s1 t1" is cut after " msid:" to "s1 t1" and then at the
            // space to "s1"; others such as "1234 cname:x" are skipped.
            for (guint i = 0; streamId.isEmpty() && i < gst_sdp_media_attributes_len(media); ++i) {
                const GstSDPAttribute* attribute = gst_sdp_media_get_attribute(media, i);
                const QString value = fromUtf8(attribute->value);
                if (QByteArray(attribute->key) == "ssrc" && value.contains(QLatin1String(" msid:")))
                    streamId = value.section(QLatin1String(" msid:"), 1).section(QLatin1Char(' '), 0, 0);
            }
        }
        if (desc)
            gst_webrtc_session_description_free(desc);
        gst_object_unref(transceiver);
    }
    if (streamId.isEmpty() && g_object_class_find_property(G_OBJECT_GET_CLASS(pad), "msid")) {
        gchar* msid = nullptr;
        g_object_get(pad, "msid", &msid, nullptr);
        streamId = takeString(msid);
    }
    return streamId;
}

// With a field, that field's text, such as "video" for "media"; with null, the media type itself,
// such as "audio/x-raw". Only the first structure of the caps counts.
QString capsName(GstPad* pad, const char* field) {
    GstCaps* caps = gst_pad_get_current_caps(pad);
    // A pad that has not negotiated yet has no current caps, but can still tell what it may carry.
    if (!caps)
        caps = gst_pad_query_caps(pad, nullptr);
    QString value;
    if (caps && gst_caps_get_size(caps) > 0) {
        const GstStructure* structure = gst_caps_get_structure(caps, 0);
        value = fromUtf8(field ? gst_structure_get_string(structure, field) : gst_structure_get_name(structure));
    }
    if (caps)
        gst_caps_unref(caps);
    return value;
}

// What the decoder's callback and the video sink's callback need for one received track. Each of
// the two owns a copy, freed together with the handler it belongs to, and the rule for the
// connection pointer in Link holds here too.
struct TrackLink {
    CorePtr core;
    Connection* connection;
    QString trackId;
};

// Only declared here: its body uses Connection, which is not a complete type until further down.
void deliverFrame(const TrackLink& link, const QImage& frame);

// A decoded remote stream: sound to the speakers and the meter, pictures to the renderer.
void decodedPad(GstElement* decodebin, GstPad* decoded, TrackLink* link) {
    const QString name = capsName(decoded, nullptr);
    GstBin* bin = GST_BIN(GST_ELEMENT_PARENT(decodebin));
    std::vector<GstElement*> chain;
    if (name.startsWith(QLatin1String("audio/"))) {
        GstElement* format = make("capsfilter");
        // The meter reads the samples as 16-bit mono at 48000 per second, so format, rate and
        // channel count are fixed here. Changing them means changing the numbers passed to
        // AudioMeter::add too.
        if (format)
            setCaps(format, "audio/x-raw,format=S16LE,rate=48000,channels=1");
        GstElement* tee = make("tee");
        chain = {make("audioconvert"), make("audioresample"), format, tee, make("queue"), playbackSink(link->core->sources)};
        if (!addChain(bin, chain))
            return;
        // The meter gets a queue and thus a thread of its own, so the playback sink, which waits
        // for the clock, does not hold it up.
        GstElement* meterQueue = make("queue");
        GstElement* meter = make("appsink");
        if (meter)
            g_object_set(meter, "sync", FALSE, nullptr);
        const std::vector<GstElement*> branch{meterQueue, meter};
        // The meter is optional: if its branch cannot be made, the sound still goes to the
        // playback chain.
        if (addChain(bin, branch) && gst_element_link(tee, meterQueue)) {
            GstAppSinkCallbacks callbacks{};
            callbacks.new_sample = [](GstAppSink* appsink, gpointer data) -> GstFlowReturn {
                auto* core = static_cast<CorePtr*>(data);
                // Null when the stream has ended or the sink is being stopped, which is no error
                // for the stream.
                GstSample* sample = gst_app_sink_pull_sample(appsink);
                if (!sample)
                    return GST_FLOW_OK;
                if (GstBuffer* buffer = gst_sample_get_buffer(sample)) {
                    GstMapInfo map;
                    if (gst_buffer_map(buffer, &map, GST_MAP_READ)) {
                        (*core)->meter.add(reinterpret_cast<const gint16*>(map.data), map.size / 2, 48000);
                        gst_buffer_unmap(buffer, &map);
                    }
                }
                gst_sample_unref(sample);
                return GST_FLOW_OK;
            };
            // The sink owns this copy of the core pointer and deletes it through the notify. That
            // keeps the meter alive while a callback still runs during the shutdown.
            gst_app_sink_set_callbacks(GST_APP_SINK(meter), &callbacks, new CorePtr(link->core),
                                       [](gpointer data) { delete static_cast<CorePtr*>(data); });
            syncChain(branch);
        }
    } else if (name.startsWith(QLatin1String("video/"))) {
        GstElement* format = make("capsfilter");
        if (format)
            setCaps(format, "video/x-raw,format=BGRx");
        GstElement* sink = make("appsink");
        // A full sink drops its oldest picture instead of blocking the decoder, so a slow reader
        // loses frames but the call does not fall behind.
        if (sink)
            g_object_set(sink, "sync", FALSE, "drop", TRUE, "max-buffers", 2, nullptr);
        chain = {make("queue"), make("videoconvert"), format, sink};
        if (!addChain(bin, chain))
            return;
        GstAppSinkCallbacks callbacks{};
        callbacks.new_sample = [](GstAppSink* appsink, gpointer data) -> GstFlowReturn {
            auto* link = static_cast<TrackLink*>(data);
            GstSample* sample = gst_app_sink_pull_sample(appsink);
            if (!sample)
                return GST_FLOW_OK;
            // The frame is a deep copy, so the sample can go back before the picture travels to
            // the UI thread.
            const QImage frame = frameImage(sample);
            gst_sample_unref(sample);
            if (!frame.isNull())
                deliverFrame(*link, frame);
            return GST_FLOW_OK;
        };
        gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, new TrackLink(*link),
                                   [](gpointer data) { delete static_cast<TrackLink*>(data); });
    } else {
        return;
    }
    // The pad comes with a reference, dropped once the link is made.
    GstPad* sink = gst_element_get_static_pad(chain.front(), "sink");
    gst_pad_link(decoded, sink);
    gst_object_unref(sink);
    syncChain(chain);
}

// One peer connection with a pipeline of its own. The public methods and all callbacks belong to
// the thread that created it; the static thunks run on GStreamer's threads and only read from the
// objects they are handed, then post. A null m_webrtc marks the closed state, which the methods
// check before they use it.
class Connection final : public plugins::WebRtcConnection {
public:
    explicit Connection(plugins::WebRtcMediaSources sources) {
        m_core = std::make_shared<Core>();
        m_core->mailbox = std::make_shared<Mailbox>(&m_receiver);
        m_core->sources = sources;
    }
    ~Connection() override { close(); }

    // Must succeed before the connection is used. On failure the error is set and no pipeline is
    // left to the object, so destroying it afterwards has nothing to stop.
    bool start(const plugins::WebRtcConnectionConfig& config, QString* error) {
        m_pipeline = gst_pipeline_new(nullptr);
        m_webrtc = make("webrtcbin", "webrtc");
        if (!m_pipeline || !m_webrtc) {
            *error = QStringLiteral("GStreamer has no webrtcbin (gstreamer1.0-plugins-bad, gstreamer1.0-nice)");
            // Neither element has joined a bin yet, so each has to be released by itself.
            if (m_webrtc)
                gst_object_unref(m_webrtc);
            m_webrtc = nullptr;
            if (m_pipeline)
                gst_object_unref(m_pipeline);
            m_pipeline = nullptr;
            return false;
        }
        // Counted only from here, past the early return. Later failures go through close(), which
        // counts down again.
        ++g_livePipelines;
        // From now on the pipeline owns webrtcbin, and m_webrtc is a borrowed pointer that is
        // valid only as long as m_pipeline.
        gst_bin_add(GST_BIN(m_pipeline), m_webrtc);
        gst_util_set_object_arg(G_OBJECT(m_webrtc), "bundle-policy", "max-bundle");
        for (const plugins::WebRtcIceServer& server : config.iceServers) {
            for (const QString& url : server.urls) {
                bool turn = false;
                const QString value = iceServerUrl(url, server.username, server.credential, &turn);
                // One unusable address does not fail the call; the remaining servers are still
                // set.
                if (value.isEmpty()) {
                    qCWarning(lcWebRtc) << "an ICE server address is not usable and is left out";
                    continue;
                }
                if (turn) {
                    // TURN servers are added one by one through the signal, while the STUN server
                    // is a single property, so of several STUN addresses the last one stays.
                    gboolean added = FALSE;
                    g_signal_emit_by_name(m_webrtc, "add-turn-server", value.toUtf8().constData(), &added);
                } else {
                    g_object_set(m_webrtc, "stun-server", value.toUtf8().constData(), nullptr);
                }
            }
        }
        // Before the pipeline plays and a description is set, so the ICE agent knows the addresses
        // before it gathers candidates.
        if (!config.localAddresses.isEmpty())
            restrictAddresses(config.localAddresses);

        // All handlers are in place before the pipeline starts, so no early signal is missed.
        connectSignal("on-ice-candidate", G_CALLBACK(&Connection::iceCandidateThunk));
        connectSignal("notify::ice-gathering-state", G_CALLBACK(&Connection::gatheringThunk));
        connectSignal("notify::ice-connection-state", G_CALLBACK(&Connection::iceStateThunk));
        connectSignal("on-negotiation-needed", G_CALLBACK(&Connection::negotiationThunk));
        connectSignal("pad-added", G_CALLBACK(&Connection::padAddedThunk));

        GstBus* bus = gst_element_get_bus(m_pipeline);
        // A sync handler runs on the thread that posts the message, so errors arrive without a
        // GLib main loop watching the bus.
        gst_bus_set_sync_handler(bus, &Connection::busThunk, new Link{m_core, this},
                                 [](gpointer data) { delete static_cast<Link*>(data); });
        gst_object_unref(bus);

        if (gst_element_set_state(m_pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
            *error = QStringLiteral("the call's pipeline did not start");
            close();
            return false;
        }
        return true;
    }

    void requestOffer(DescriptionResult done) override { create(true, std::move(done)); }
    void requestAnswer(DescriptionResult done) override { create(false, std::move(done)); }

    void applyLocalDescription(const QString& type, const QString& sdp, Result done) override {
        setDescription("set-local-description", type, sdp, std::move(done));
    }
    void applyRemoteDescription(const QString& type, const QString& sdp, Result done) override {
        setDescription("set-remote-description", type, sdp, std::move(done));
    }

    // A mid takes precedence over the index, and an unknown mid is an error instead of a fallback
    // to the index. Both are checked against the remote description, so candidates that come
    // before it are refused and the caller has to keep them. True means handed to webrtcbin, not
    // that the candidate works.
    bool addIceCandidate(const QString& sdpMid, int mLineIndex, const QString& candidate, QString* error) override {
        if (!m_webrtc) {
            *error = QStringLiteral("the connection is closed");
            return false;
        }
        int line = -1;
        if (!sdpMid.isEmpty()) {
            line = mLineOfMid(sdpMid);
            if (line < 0) {
                *error = QStringLiteral("no m-line has the mid ") + sdpMid;
                return false;
            }
        } else if (mLineIndex >= 0 && mLineIndex < remoteMediaCount()) {
            line = mLineIndex;
        } else {
            *error = QStringLiteral("the candidate names no m-line");
            return false;
        }
        QString text = candidate;
        // Accepts the attribute as it stands in an SDP: "a=candidate:…" becomes "candidate:…".
        if (text.startsWith(QLatin1String("a=")))
            text = text.mid(2);
        g_signal_emit_by_name(m_webrtc, "add-ice-candidate", guint(line), text.toUtf8().constData());
        return true;
    }

    // Builds the whole branch first, then asks webrtcbin for a pad, so elements that cannot be
    // made do not leave a transceiver behind. Fails without changes for a foreign capture, an
    // unknown track or one that this connection sends already.
    bool addTrack(const std::shared_ptr<plugins::WebRtcCapture>& capture, const QString& trackId,
                  QString* error) override {
        auto own = std::dynamic_pointer_cast<Capture>(capture);
        TrackState* track = own ? own->find(trackId) : nullptr;
        if (!m_webrtc || !track) {
            *error = QStringLiteral("no such track");
            return false;
        }
        for (const Sent& sent : m_sent) {
            if (sent.trackId == trackId) {
                *error = QStringLiteral("the track is sent already");
                return false;
            }
        }
        const bool audio = track->kind == QLatin1String("audio");
        // The name ties an element to its track: onError() recognises a failing capture by the
        // prefix "cap-<track id>". An element added to this branch without it would have its
        // errors ignored.
        const QString prefix = QStringLiteral("cap-") + trackId;
        const auto named = [&prefix](const char* factory, const char* role) {
            return make(factory, (prefix + QLatin1Char('-') + QLatin1String(role)).toUtf8().constData());
        };
        GstElement* source = own->makeSource(*track);
        if (source)
            gst_object_set_name(GST_OBJECT(source), (prefix + QStringLiteral("-source")).toUtf8().constData());
        std::vector<GstElement*> chain;
        GstElement* gate = nullptr;
        GstElement* previewTee = nullptr;
        if (audio) {
            gate = named("volume", "gate");
            GstElement* caps = named("capsfilter", "rtpcaps");
            if (caps)
                setCaps(caps, rtpCaps("audio,encoding-name=OPUS,payload=96"));
            chain = {source, named("audioconvert", "convert"), named("audioresample", "resample"), gate,
                     named("opusenc", "encode"), named("rtpopuspay", "pay"), caps};
        } else {
            GstElement* size = named("capsfilter", "size");
            if (size) {
                // The camera's own size, 1280 × 720 where it offers that; the test pattern a fixed one.
                setCaps(size, own->testVideo() ? "video/x-raw,width=640,height=360,framerate=30/1"
                                               : "video/x-raw,width=1280,height=720;video/x-raw");
            }
            // The tee sits before the gate, so the preview goes on while the track is disabled.
            // The queue behind it moves the encoding to a thread of its own.
            previewTee = named("tee", "tee");
            gate = named("valve", "gate");
            GstElement* encoder = named("vp8enc", "encode");
            // These arguments are variadic, so the deadline must be passed as a 64-bit value to
            // match its property. A key frame comes at least every 30 frames, once a second at the
            // test pattern's 30 frames per second, which lets a receiver that lost data recover.
            if (encoder)
                g_object_set(encoder, "deadline", gint64(1), "keyframe-max-dist", 30, nullptr);
            GstElement* caps = named("capsfilter", "rtpcaps");
            if (caps)
                setCaps(caps, rtpCaps("video,encoding-name=VP8,payload=97"));
            chain = {source, size, named("videoconvert", "convert"), previewTee, named("queue", "queue"), gate,
                     encoder, named("rtpvp8pay", "pay"), caps};
        }
        if (!addChain(GST_BIN(m_pipeline), chain)) {
            *error = QStringLiteral("the track's elements cannot be made or linked");
            return false;
        }
        GstPad* sink = requestSinkPad(audio);
        GstPad* out = gst_element_get_static_pad(chain.back(), "src");
        bool linked = false;
        if (sink) {
            // Audio and video of one capture carry the same stream id, which lets the other side
            // group them into one stream.
            g_object_set(sink, "msid", own->streamId().toUtf8().constData(), nullptr);
            linked = gst_pad_link(out, sink) == GST_PAD_LINK_OK;
        }
        gst_object_unref(out);
        if (!linked) {
            if (sink) {
                // Releasing the requested pad and dropping our reference are two separate steps,
                // and both are needed.
                gst_element_release_request_pad(m_webrtc, sink);
                gst_object_unref(sink);
            }
            removeChain(chain);
            *error = QStringLiteral("webrtcbin took no further track of this kind");
            return false;
        }
        if (previewTee)
            addPreview(own, previewTee);
        // The gate gets the track's present state before the chain starts, so no sound or picture
        // of a disabled track slips out at the beginning.
        own->addGate(trackId, gate);
        syncChain(chain);
        // The sink pad's reference passes to this entry and is released in stopSending() or
        // close(). The gate is borrowed from the pipeline.
        m_sent.push_back({own, trackId, gate, sink});
        return true;
    }

    // Ends the sending in this connection only; the capture and its other connections go on. An id
    // that is not being sent changes nothing.
    void stopSending(const QString& trackId) override {
        for (auto it = m_sent.begin(); it != m_sent.end(); ++it) {
            if (it->trackId != trackId)
                continue;
            // The branch stays silent in the pipeline: webrtcbin keeps the transceiver, which
            // then sends nothing.
            if (auto capture = it->capture.lock())
                capture->removeGate(it->gate);
            // The kind is read off the gate, because the capture that knows it may be gone: only
            // the volume element has a "mute" property.
            const bool audio = g_object_class_find_property(G_OBJECT_GET_CLASS(it->gate), "mute") != nullptr;
            g_object_set(it->gate, audio ? "mute" : "drop", TRUE, nullptr);
            gst_object_unref(it->sink);
            m_sent.erase(it);
            return;
        }
    }

    // Asked from webrtcbin at each call. iceState() instead returns the value last delivered
    // through the mailbox, so it changes together with the callback.
    plugins::WebRtcSignalingState signalingState() const override {
        if (!m_webrtc)
            return plugins::WebRtcSignalingState::closed;
        GstWebRTCSignalingState state = GST_WEBRTC_SIGNALING_STATE_STABLE;
        g_object_get(m_webrtc, "signaling-state", &state, nullptr);
        switch (state) {
        case GST_WEBRTC_SIGNALING_STATE_STABLE: return plugins::WebRtcSignalingState::stable;
        case GST_WEBRTC_SIGNALING_STATE_HAVE_LOCAL_OFFER: return plugins::WebRtcSignalingState::haveLocalOffer;
        case GST_WEBRTC_SIGNALING_STATE_HAVE_REMOTE_OFFER: return plugins::WebRtcSignalingState::haveRemoteOffer;
        case GST_WEBRTC_SIGNALING_STATE_HAVE_LOCAL_PRANSWER: return plugins::WebRtcSignalingState::haveLocalPranswer;
        case GST_WEBRTC_SIGNALING_STATE_HAVE_REMOTE_PRANSWER: return plugins::WebRtcSignalingState::haveRemotePranswer;
        default: return plugins::WebRtcSignalingState::closed;
        }
    }
    plugins::WebRtcIceState iceState() const override { return m_iceState; }
    // The negotiated directions in the order of the m-lines, whatever order webrtcbin lists its
    // transceivers in. Empty if the connection is closed.
    std::vector<plugins::WebRtcDirection> transceiverDirections() const override {
        std::vector<std::pair<guint, plugins::WebRtcDirection>> lines;
        GArray* transceivers = nullptr;
        if (m_webrtc)
            g_signal_emit_by_name(m_webrtc, "get-transceivers", &transceivers);
        if (!transceivers)
            return {};
        for (guint i = 0; i < transceivers->len; ++i) {
            // Borrowed from the array, so only the array is released at the end.
            GstWebRTCRTPTransceiver* transceiver = g_array_index(transceivers, GstWebRTCRTPTransceiver*, i);
            GstWebRTCRTPTransceiverDirection current = GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_NONE;
            guint index = G_MAXUINT;
            g_object_get(transceiver, "current-direction", &current, "mlineindex", &index, nullptr);
            plugins::WebRtcDirection direction = plugins::WebRtcDirection::none;
            switch (current) {
            case GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_INACTIVE: direction = plugins::WebRtcDirection::inactive; break;
            case GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_SENDONLY: direction = plugins::WebRtcDirection::sendonly; break;
            case GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_RECVONLY: direction = plugins::WebRtcDirection::recvonly; break;
            case GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_SENDRECV: direction = plugins::WebRtcDirection::sendrecv; break;
            default: break;
            }
            lines.emplace_back(index, direction);
        }
        g_array_unref(transceivers);
        std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<plugins::WebRtcDirection> directions;
        for (const auto& [index, direction] : lines)
            directions.push_back(direction);
        return directions;
    }
    plugins::WebRtcAudioLevel receivedAudio() const override { return m_core->meter.level(); }

    // May be called repeatedly, and the destructor calls it too; only the first call finds a
    // pipeline. Results still pending are discarded, so their callbacks are not run, and the
    // closed ICE state is set without a callback.
    void close() override {
        if (!m_pipeline)
            return;
        // Must come before the queued events are removed: the other way round, a GStreamer thread
        // could post in between, and that work would run on a connection that is already closed or
        // destroyed.
        m_core->mailbox->close();
        // What GStreamer posted before the close is not delivered either.
        QCoreApplication::removePostedEvents(&m_receiver);
        for (Sent& sent : m_sent) {
            // The capture may outlive this connection and would otherwise keep a reference to the
            // gate and go on setting it.
            if (auto capture = sent.capture.lock())
                capture->removeGate(sent.gate);
            gst_object_unref(sent.sink);
        }
        m_sent.clear();
        // Needs webrtcbin alive, so it comes before the pipeline is handed to the thread.
        // Disconnecting also lets each handler's Link be freed.
        for (gulong id : m_handlers)
            g_signal_handler_disconnect(m_webrtc, id);
        m_handlers.clear();
        GstElement* pipeline = m_pipeline;
        m_pipeline = nullptr;
        m_webrtc = nullptr;
        m_iceState = plugins::WebRtcIceState::closed;
        // Stopping joins the streaming threads, which can take a while on a busy machine: the UI
        // thread does not wait for it.
        std::thread([pipeline] {
            gst_element_set_state(pipeline, GST_STATE_NULL);
            gst_object_unref(pipeline);
            // Counted down last, so livePipelines() includes pipelines that are still stopping.
            --g_livePipelines;
        }).detach();
    }

    // Reached from the mailbox only, so on the UI thread while the connection lives.
    void deliver(const QString& trackId, const QImage& frame) {
        if (onRemoteFrame)
            onRemoteFrame(trackId, frame);
    }

private:
    struct Sent {
        // Weak, so sending a track does not keep the capture alive; the users of this field lock
        // it and skip a capture that is gone.
        std::weak_ptr<Capture> capture;
        QString trackId;
        GstElement* gate;
        GstPad* sink;
    };

    void connectSignal(const char* signal, GCallback callback) {
        // Each handler owns its own Link, deleted when the handler goes. The Link's share of the
        // core keeps the mailbox and the meter valid for a callback that is still running.
        m_handlers.push_back(g_signal_connect_data(m_webrtc, signal, callback, new Link{m_core, this},
                                                   [](gpointer data, GClosure*) { delete static_cast<Link*>(data); },
                                                   GConnectFlags(0)));
    }

    // Limits ICE to the given local addresses: once the agent has been given some, it no longer
    // gathers on all interfaces. It needs the libnice agent behind webrtcbin's ICE object; if that
    // is not exposed, a warning is logged and nothing is limited.
    void restrictAddresses(const QStringList& addresses) {
        GstWebRTCICE* ice = nullptr;
        g_object_get(m_webrtc, "ice-agent", &ice, nullptr);
        if (!ice)
            return;
        NiceAgent* agent = nullptr;
        if (g_object_class_find_property(G_OBJECT_GET_CLASS(ice), "agent"))
            g_object_get(ice, "agent", &agent, nullptr);
        if (agent) {
            for (const QString& address : addresses) {
                NiceAddress nice;
                nice_address_init(&nice);
                if (nice_address_set_from_string(&nice, address.toUtf8().constData()))
                    nice_agent_add_local_address(agent, &nice);
                else
                    qCWarning(lcWebRtc) << "not an address for ICE:" << address;
            }
            g_object_set(agent, "upnp", FALSE, nullptr);
            g_object_unref(agent);
        } else {
            qCWarning(lcWebRtc) << "the ICE agent cannot be restricted to the given addresses";
        }
        gst_object_unref(ice);
    }

    int remoteMediaCount() const {
        GstWebRTCSessionDescription* desc = nullptr;
        g_object_get(m_webrtc, "remote-description", &desc, nullptr);
        if (!desc)
            return 0;
        const int count = int(gst_sdp_message_medias_len(desc->sdp));
        gst_webrtc_session_description_free(desc);
        return count;
    }
    // Returns the first m-line with this mid, or -1 if there is none or no remote description yet.
    int mLineOfMid(const QString& mid) const {
        GstWebRTCSessionDescription* desc = nullptr;
        g_object_get(m_webrtc, "remote-description", &desc, nullptr);
        if (!desc)
            return -1;
        int found = -1;
        const QByteArray wanted = mid.toUtf8();
        for (guint i = 0; i < gst_sdp_message_medias_len(desc->sdp) && found < 0; ++i) {
            const gchar* value = gst_sdp_media_get_attribute_val(gst_sdp_message_get_media(desc->sdp, i), "mid");
            if (value && wanted == value)
                found = int(i);
        }
        gst_webrtc_session_description_free(desc);
        return found;
    }

    // After a remote offer the pad joins the offer's transceiver of the same kind, so the answer
    // sends on the m-line the other side offered; before it, a new transceiver.
    GstPad* requestSinkPad(bool audio) {
        GArray* transceivers = nullptr;
        g_signal_emit_by_name(m_webrtc, "get-transceivers", &transceivers);
        std::optional<guint> line;
        if (transceivers) {
            for (guint i = 0; i < transceivers->len && !line; ++i) {
                GstWebRTCRTPTransceiver* transceiver = g_array_index(transceivers, GstWebRTCRTPTransceiver*, i);
                GstWebRTCKind kind = GST_WEBRTC_KIND_UNKNOWN;
                guint index = G_MAXUINT;
                g_object_get(transceiver, "kind", &kind, "mlineindex", &index, nullptr);
                const bool sameKind = kind == (audio ? GST_WEBRTC_KIND_AUDIO : GST_WEBRTC_KIND_VIDEO);
                // A transceiver without an m-line does not come from a negotiated description, and
                // a used line already carries one of our tracks.
                if (!sameKind || index == G_MAXUINT || m_usedLines.count(index))
                    continue;
                g_object_set(transceiver, "direction", GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_SENDRECV, nullptr);
                line = index;
            }
            g_array_unref(transceivers);
        }
        if (line) {
            m_usedLines.insert(*line);
            return gst_element_request_pad_simple(m_webrtc, QStringLiteral("sink_%1").arg(*line).toUtf8().constData());
        }
        GstPad* pad = gst_element_request_pad_simple(m_webrtc, "sink_%u");
        if (pad) {
            // The pad's own number is the m-line webrtcbin gives its transceiver.
            const QString name = takeString(gst_pad_get_name(pad));
            // "sink_2" gives 2. Recorded so that a later track does not take this line for a free
            // one once it is negotiated.
            m_usedLines.insert(name.section(QLatin1Char('_'), 1).toUInt());
        }
        return pad;
    }

    // Asks webrtcbin for an offer or an answer. It only creates the text; the caller still has to
    // apply it as the local description. The result comes later through the mailbox, and a
    // connection closed in the meantime drops it without calling back.
    void create(bool offer, DescriptionResult done) {
        if (!m_webrtc) {
            // Called directly, because the mailbox of a closed connection delivers nothing.
            done(false, {}, {}, QStringLiteral("the connection is closed"));
            return;
        }
        struct Pending {
            MailboxPtr mailbox;
            DescriptionResult done;
            const char* field;
        };
        // Holds the mailbox and not the connection, so the promise may settle after the connection
        // is gone. The promise frees it through the notify function.
        auto* pending = new Pending{m_core->mailbox, std::move(done), offer ? "offer" : "answer"};
        GstPromise* promise = gst_promise_new_with_change_func(
            [](GstPromise* promise, gpointer data) {
                auto* pending = static_cast<Pending*>(data);
                QString error = promiseError(promise);
                QString type, text;
                if (error.isEmpty()) {
                    GstWebRTCSessionDescription* desc = nullptr;
                    // The reply names its description after the request, "offer" or "answer",
                    // hence the field kept in Pending.
                    gst_structure_get(gst_promise_get_reply(promise), pending->field,
                                      GST_TYPE_WEBRTC_SESSION_DESCRIPTION, &desc, nullptr);
                    if (desc) {
                        type = sdpTypeName(desc->type);
                        text = takeString(gst_sdp_message_as_text(desc->sdp));
                        gst_webrtc_session_description_free(desc);
                    } else {
                        error = QStringLiteral("webrtcbin gave no description");
                    }
                }
                pending->mailbox->post([done = pending->done, error, type, text] {
                    done(error.isEmpty(), type, text, error);
                });
            },
            pending, [](gpointer data) { delete static_cast<Pending*>(data); });
        g_signal_emit_by_name(m_webrtc, offer ? "create-offer" : "create-answer", nullptr, promise);
        gst_promise_unref(promise);
    }

    // Shared by the local and the remote side, which differ only in the signal's name. Success is
    // reported once webrtcbin has settled the promise, not when this method returns.
    void setDescription(const char* signal, const QString& typeName, const QString& sdpText, Result done) {
        if (!m_webrtc) {
            done(false, QStringLiteral("the connection is closed"));
            return;
        }
        const std::optional<GstWebRTCSDPType> type = sdpType(typeName);
        GstSDPMessage* sdp = nullptr;
        // A text without any m-line is refused too, so a lenient parse of arbitrary text does not
        // reach webrtcbin.
        if (!type || sdpText.trimmed().isEmpty() ||
            gst_sdp_message_new_from_text(sdpText.toUtf8().constData(), &sdp) != GST_SDP_OK || !sdp ||
            gst_sdp_message_medias_len(sdp) == 0) {
            if (sdp)
                gst_sdp_message_free(sdp);
            // Reported from the event loop like every other result, so callers see one order.
            m_core->mailbox->post([done] { done(false, QStringLiteral("the session description does not parse")); });
            return;
        }
        // The description takes over the parsed message, so freeing the description at the end
        // frees both.
        GstWebRTCSessionDescription* desc = gst_webrtc_session_description_new(*type, sdp);
        struct Pending {
            MailboxPtr mailbox;
            Result done;
        };
        auto* pending = new Pending{m_core->mailbox, std::move(done)};
        GstPromise* promise = gst_promise_new_with_change_func(
            [](GstPromise* promise, gpointer data) {
                auto* pending = static_cast<Pending*>(data);
                const QString error = promiseError(promise);
                pending->mailbox->post([done = pending->done, error] { done(error.isEmpty(), error); });
            },
            pending, [](gpointer data) { delete static_cast<Pending*>(data); });
        g_signal_emit_by_name(m_webrtc, signal, desc, promise);
        gst_promise_unref(promise);
        gst_webrtc_session_description_free(desc);
    }

    // Undoes a successful addChain(). The pipeline may hold the last references, so the pointers
    // in the chain are invalid afterwards.
    void removeChain(const std::vector<GstElement*>& chain) {
        for (GstElement* element : chain) {
            gst_element_set_state(element, GST_STATE_NULL);
            gst_bin_remove(GST_BIN(m_pipeline), element);
        }
    }

    // Hangs the local picture on the tee of a sent video track. Optional: if it fails, the track
    // is sent without a preview. Each connection that sends the track has its own preview, so with
    // two of them the capture's callback gets frames from both.
    void addPreview(const std::shared_ptr<Capture>& capture, GstElement* tee) {
        GstElement* queue = make("queue");
        GstElement* caps = make("capsfilter");
        GstElement* sink = make("appsink");
        if (caps)
            setCaps(caps, "video/x-raw,format=BGRx");
        // A tee waits for its slowest branch. This queue drops pictures when it is full instead of
        // blocking, so a slow preview does not hold back the encoder.
        if (queue)
            g_object_set(queue, "leaky", 2, "max-size-buffers", 2u, nullptr);
        if (sink)
            g_object_set(sink, "sync", FALSE, "drop", TRUE, "max-buffers", 1u, nullptr);
        const std::vector<GstElement*> chain{queue, make("videoconvert"), caps, sink};
        if (!addChain(GST_BIN(m_pipeline), chain) || !gst_element_link(tee, queue))
            return;
        struct PreviewLink {
            MailboxPtr mailbox;
            // Weak, because the running pipeline should not keep the capture alive; frames that
            // arrive after it is gone are thrown away.
            std::weak_ptr<Capture> capture;
        };
        GstAppSinkCallbacks callbacks{};
        callbacks.new_sample = [](GstAppSink* appsink, gpointer data) -> GstFlowReturn {
            auto* link = static_cast<PreviewLink*>(data);
            GstSample* sample = gst_app_sink_pull_sample(appsink);
            if (!sample)
                return GST_FLOW_OK;
            QImage frame = frameImage(sample);
            gst_sample_unref(sample);
            if (frame.isNull())
                return GST_FLOW_OK;
            link->mailbox->post([capture = link->capture, frame] {
                if (auto own = capture.lock(); own && own->onPreviewFrame)
                    own->onPreviewFrame(frame);
            });
            return GST_FLOW_OK;
        };
        gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, new PreviewLink{m_core->mailbox, capture},
                                   [](gpointer data) { delete static_cast<PreviewLink*>(data); });
        syncChain(chain);
    }

    // --- GStreamer threads ---

    static void iceCandidateThunk(GstElement* webrtc, guint line, gchar* candidate, gpointer data) {
        auto* link = static_cast<Link*>(data);
        const QString mid = midOfMLine(webrtc, line);
        const QString text = fromUtf8(candidate);
        link->core->mailbox->post([connection = link->connection, mid, line, text] {
            if (connection->onIceCandidate)
                connection->onIceCandidate(mid, int(line), text);
        });
    }
    static void gatheringThunk(GstElement* webrtc, GParamSpec*, gpointer data) {
        auto* link = static_cast<Link*>(data);
        GstWebRTCICEGatheringState state = GST_WEBRTC_ICE_GATHERING_STATE_NEW;
        // The notification carries no value, so the state is read now and may already be a later
        // one than the one that caused it.
        g_object_get(webrtc, "ice-gathering-state", &state, nullptr);
        const auto mapped = state == GST_WEBRTC_ICE_GATHERING_STATE_COMPLETE    ? plugins::WebRtcGatheringState::complete
                            : state == GST_WEBRTC_ICE_GATHERING_STATE_GATHERING ? plugins::WebRtcGatheringState::gathering
                                                                                : plugins::WebRtcGatheringState::newState;
        link->core->mailbox->post([connection = link->connection, mapped] {
            if (connection->onGatheringState)
                connection->onGatheringState(mapped);
        });
    }
    static void iceStateThunk(GstElement* webrtc, GParamSpec*, gpointer data) {
        auto* link = static_cast<Link*>(data);
        GstWebRTCICEConnectionState state = GST_WEBRTC_ICE_CONNECTION_STATE_NEW;
        g_object_get(webrtc, "ice-connection-state", &state, nullptr);
        plugins::WebRtcIceState mapped = plugins::WebRtcIceState::newState;
        switch (state) {
        case GST_WEBRTC_ICE_CONNECTION_STATE_CHECKING: mapped = plugins::WebRtcIceState::checking; break;
        case GST_WEBRTC_ICE_CONNECTION_STATE_CONNECTED: mapped = plugins::WebRtcIceState::connected; break;
        case GST_WEBRTC_ICE_CONNECTION_STATE_COMPLETED: mapped = plugins::WebRtcIceState::completed; break;
        case GST_WEBRTC_ICE_CONNECTION_STATE_FAILED: mapped = plugins::WebRtcIceState::failed; break;
        case GST_WEBRTC_ICE_CONNECTION_STATE_DISCONNECTED: mapped = plugins::WebRtcIceState::disconnected; break;
        case GST_WEBRTC_ICE_CONNECTION_STATE_CLOSED: mapped = plugins::WebRtcIceState::closed; break;
        default: break;
        }
        link->core->mailbox->post([connection = link->connection, mapped] {
            // Set on the UI thread just before the callback, so iceState() called inside the
            // callback agrees with its argument.
            connection->m_iceState = mapped;
            if (connection->onIceState)
                connection->onIceState(mapped);
        });
    }
    static void negotiationThunk(GstElement*, gpointer data) {
        auto* link = static_cast<Link*>(data);
        link->core->mailbox->post([connection = link->connection] {
            if (connection->onNegotiationNeeded)
                connection->onNegotiationNeeded();
        });
    }
    // Called for each pad webrtcbin gains, including the sink pads that addTrack() requests, which
    // are left aside here. For a received stream it puts a decodebin behind the pad and reports
    // the track.
    static void padAddedThunk(GstElement* webrtc, GstPad* pad, gpointer data) {
        if (GST_PAD_DIRECTION(pad) != GST_PAD_SRC)
            return;
        auto* link = static_cast<Link*>(data);
        const QString streamId = remoteStreamId(webrtc, pad);
        const QString kind =
            capsName(pad, "media") == QLatin1String("video") ? QStringLiteral("video") : QStringLiteral("audio");
        // The pad's name serves as the track id, both in onTrack and with each delivered frame, so
        // the receiver can match the two.
        const QString trackId = takeString(gst_pad_get_name(pad));
        GstElement* decode = make("decodebin");
        if (!decode)
            return;
        gst_bin_add(GST_BIN(GST_ELEMENT_PARENT(webrtc)), decode);
        // Connected before the decoder gets any data, since it may expose its pad as soon as it
        // has recognised the stream.
        g_signal_connect_data(decode, "pad-added",
                              G_CALLBACK(+[](GstElement* decodebin, GstPad* decoded, gpointer data) {
                                  decodedPad(decodebin, decoded, static_cast<TrackLink*>(data));
                              }),
                              new TrackLink{link->core, link->connection, trackId},
                              [](gpointer data, GClosure*) { delete static_cast<TrackLink*>(data); }, GConnectFlags(0));
        gst_element_set_state(decode, GST_STATE_PLAYING);
        GstPad* sink = gst_element_get_static_pad(decode, "sink");
        gst_pad_link(pad, sink);
        gst_object_unref(sink);
        link->core->mailbox->post([connection = link->connection, streamId, trackId, kind] {
            if (connection->onTrack)
                connection->onTrack(streamId, trackId, kind);
        });
    }

    static GstBusSyncReply busThunk(GstBus*, GstMessage* message, gpointer data) {
        // Nothing reads the bus, so other messages are dropped here instead of piling up in its
        // queue.
        if (GST_MESSAGE_TYPE(message) != GST_MESSAGE_ERROR)
            return GST_BUS_DROP;
        auto* link = static_cast<Link*>(data);
        GError* error = nullptr;
        gchar* debug = nullptr;
        gst_message_parse_error(message, &error, &debug);
        const QString text = error ? fromUtf8(error->message) : QStringLiteral("unknown error");
        if (error)
            g_error_free(error);
        g_free(debug);
        const QString source = takeString(gst_object_get_name(GST_MESSAGE_SRC(message)));
        qCWarning(lcWebRtc).noquote() << "pipeline error in" << source << ":" << text;
        link->core->mailbox->post([connection = link->connection, source, text] { connection->onError(source, text); });
        return GST_BUS_DROP;
    }

    // Sorts errors by the name of the element that posted them. Those from the transport, meaning
    // webrtcbin itself or elements named "nice…" or "dtls…", fail the whole call; errors from
    // elsewhere, such as the preview or playback, are only in the log.
    void onError(const QString& source, const QString& text) {
        // A capture's device failing ends that track; the call goes on without it.
        for (const Sent& sent : m_sent) {
            // "cap-<track id>-source" matches, as does any other named element of the branch.
            // endTrack() ignores repeats, so several errors of one branch end the track once.
            if (source.startsWith(QStringLiteral("cap-") + sent.trackId)) {
                if (auto capture = sent.capture.lock())
                    capture->endTrack(sent.trackId, text);
                return;
            }
        }
        if (source == QLatin1String("webrtc") || source.startsWith(QLatin1String("nice")) ||
            source.startsWith(QLatin1String("dtls"))) {
            if (onFailure)
                onFailure(text);
        }
    }

    // The target of all posted work, so it must live in a thread with an event loop. Destroyed
    // after the core, since members go in reverse order, and only once close() has emptied the
    // mailbox.
    QObject m_receiver;
    CorePtr m_core;
    // Owned by the connection until close() hands it to the stopping thread; null before start()
    // and after close().
    GstElement* m_pipeline = nullptr;
    GstElement* m_webrtc = nullptr;
    std::vector<gulong> m_handlers;
    std::vector<Sent> m_sent;
    // The m-lines that carry a track of ours. stopSending() leaves its line in here, because the
    // silent branch still occupies the transceiver.
    std::set<guint> m_usedLines;
    plugins::WebRtcIceState m_iceState = plugins::WebRtcIceState::newState;
};

void deliverFrame(const TrackLink& link, const QImage& frame) {
    // The frame is copied into the work; QImage shares its pixels, so this costs no second copy of
    // the picture.
    link.core->mailbox->post([connection = link.connection, trackId = link.trackId, frame] {
        connection->deliver(trackId, frame);
    });
}
// ---------------------------------------------------------------------------------------------

class WebRtcPlugin final : public engine::Plugin, public plugins::WebRtcService {
public:
    WebRtcPlugin() {
        GError* error = nullptr;
        // Unlike gst_init, this returns on failure instead of ending the process. The service then
        // still exists, but opens no capture and no connection.
        m_ready = gst_init_check(nullptr, nullptr, &error);
        if (!m_ready)
            qCWarning(lcWebRtc) << "GStreamer did not start:" << (error ? error->message : "");
        if (error)
            g_error_free(error);
    }

    // Takes effect for captures and connections made from now on; existing ones hold a copy of the
    // earlier settings.
    void setSources(const plugins::WebRtcMediaSources& sources) override { m_sources = sources; }

    // Checks the devices up front, so a missing microphone or camera is reported here and not as a
    // pipeline error during the call. One missing device fails the whole request, even if the
    // other one is there.
    std::shared_ptr<plugins::WebRtcCapture> openCapture(bool audio, bool video, QString* error) override {
        if (!m_ready) {
            *error = QStringLiteral("GStreamer did not start");
            return nullptr;
        }
        // A test frequency above 0 replaces the microphone, so the sound server is not asked in
        // that case.
        if (audio && m_sources.audioTestFrequency <= 0 && !microphoneReachable()) {
            *error = QStringLiteral("no microphone: the sound server cannot be reached");
            return nullptr;
        }
        GstDevice* camera = nullptr;
        if (video && !m_sources.videoTestSource) {
            camera = firstCamera();
            if (!camera) {
                *error = QStringLiteral("no camera");
                return nullptr;
            }
        }
        // The camera's reference passes to the capture. It is null if no video is wanted or the
        // test pattern is used.
        return std::make_shared<Capture>(audio, video, m_sources, camera);
    }

    std::unique_ptr<plugins::WebRtcConnection> createConnection(const plugins::WebRtcConnectionConfig& config,
                                                                QString* error) override {
        if (!m_ready) {
            *error = QStringLiteral("GStreamer did not start");
            return nullptr;
        }
        auto connection = std::make_unique<Connection>(m_sources);
        if (!connection->start(config, error))
            return nullptr;
        return connection;
    }

    int livePipelines() const override { return g_livePipelines.load(); }

private:
    // Opens the source only as far as READY, which connects to the sound server without recording,
    // and closes it again. The answer holds for this moment; a later loss shows up as an error of
    // the track.
    static bool microphoneReachable() {
        GstElement* source = gst_element_factory_make("pulsesrc", nullptr);
        if (!source)
            return false;
        const bool reachable = gst_element_set_state(source, GST_STATE_READY) != GST_STATE_CHANGE_FAILURE;
        gst_element_set_state(source, GST_STATE_NULL);
        gst_object_unref(source);
        return reachable;
    }

    // Returns the first video source the monitor lists, with a reference the caller must release,
    // or null if there is none or the monitor does not start.
    static GstDevice* firstCamera() {
        GstDeviceMonitor* monitor = gst_device_monitor_new();
        gst_device_monitor_add_filter(monitor, "Video/Source", nullptr);
        GstDevice* camera = nullptr;
        if (gst_device_monitor_start(monitor)) {
            GList* devices = gst_device_monitor_get_devices(monitor);
            if (devices)
                camera = GST_DEVICE(gst_object_ref(devices->data));
            g_list_free_full(devices, gst_object_unref);
            gst_device_monitor_stop(monitor);
        }
        gst_object_unref(monitor);
        return camera;
    }

    bool m_ready = false;
    plugins::WebRtcMediaSources m_sources;
};

} // namespace

QString plugins::webRtcIceServerAddress(const QString& url, const QString& username, const QString& credential,
                                        bool* isTurn) {
    // iceServerUrl writes through its pointer without a check, so it gets a local flag; the
    // caller's pointer may be null and is set to false for an address that cannot be used.
    bool turn = false;
    const QString address = iceServerUrl(url, username, credential, &turn);
    if (isTurn)
        *isTurn = turn;
    return address;
}

std::unique_ptr<plugins::WebRtcService> plugins::createWebRtcService() {
    // Each service has its own sources and its own ready flag, but the count of live pipelines is
    // shared by all services in the process.
    return std::make_unique<WebRtcPlugin>();
}

void WebRtcPluginRegisterWithRegistrar(EnginePluginRegistrarRef handle) {
    auto* registrar = engine::PluginRegistrar::fromHandle(handle);
    if (!registrar)
        return;
    auto plugin = std::make_unique<WebRtcPlugin>();
    // Published before the plugin is moved: afterwards the local pointer is empty. The registry
    // gets a plain pointer here, and ownership goes to the registrar with the next call.
    registrar->publishService<plugins::WebRtcService>(plugin.get());
    registrar->addPlugin(std::move(plugin));
}
