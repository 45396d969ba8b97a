/*
 * Opens a camera or a generated test pattern and passes its frames to the application as images. A
 * shared session base handles readiness, failure and one pending picture; one subclass takes
 * frames from a GStreamer pipeline, the other from Qt Multimedia, and both feed them into
 * deliver(). GStreamer frames arrive on a streaming thread and cross to the UI thread through a
 * hand-over object that keeps just the newest. The service starts GStreamer at construction, lists
 * the devices and creates the session that fits an id. A callback may delete its session, which
 * decides the order of several steps here.
 */
#include "camera_plugin.h"

#include "camera_service.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include <QCamera>
#include <QCameraDevice>
#include <QFileInfo>
#include <QImageWriter>
#include <QLoggingCategory>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QObject>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>

#include <atomic>
#include <mutex>

namespace {

Q_LOGGING_CATEGORY(lcCamera, "lumo.camera")

// A camera that has sent nothing in this time counts as broken.
constexpr int kFirstFrameMs = 10000;
// A picture is the next frame; a camera that stopped sending frames gives none.
constexpr int kPictureFrameMs = 3000;

// The rest of the code relies on this text: start() looks the sink up by its name, and rgbaFrame()
// assumes four bytes per pixel. With max-buffers=1 and drop=true the sink discards an old frame
// instead of blocking the source, and sync=false hands frames over without waiting for the clock.
constexpr const char* kTestPatternPipeline =
    "videotestsrc is-live=true pattern=ball ! videoconvert ! "
    "video/x-raw,format=RGBA,width=1280,height=720 ! appsink name=sink max-buffers=1 drop=true sync=false";

// Writes the frame whole or not at all: a failed write leaves no file behind.
bool writeJpeg(const QImage& frame, const QString& path, int quality, QString* error) {
    // QSaveFile writes to a temporary file that replaces the target in commit(), so an older
    // picture at this path survives a failed write.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot create %1: %2").arg(path, file.errorString());
        return false;
    }
    QImageWriter writer(&file, "jpeg");
    writer.setQuality(quality);
    // JPEG has no alpha channel, so the pixels are reduced to plain RGB before encoding.
    if (!writer.write(frame.convertToFormat(QImage::Format_RGB888))) {
        file.cancelWriting();
        *error = QStringLiteral("cannot encode the picture: %1").arg(writer.errorString());
        return false;
    }
    if (!file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

// What both kinds of camera share: readiness at the first frame, the frames to the page and a
// picture taken from the next frame.
class SessionBase : public QObject, public plugins::CameraSession {
public:
    SessionBase() {
        m_firstFrame.setSingleShot(true);
        m_firstFrame.setInterval(kFirstFrameMs);
        connect(&m_firstFrame, &QTimer::timeout, this,
                [this] { fail(plugins::CameraFailure::other, QStringLiteral("the camera sent no picture")); });
        m_pictureFrame.setSingleShot(true);
        m_pictureFrame.setInterval(kPictureFrameMs);
        connect(&m_pictureFrame, &QTimer::timeout, this, [this] {
            finishPicture(false, QStringLiteral("the camera sent no frame for the picture"));
        });
    }

    QSize resolution() const override { return m_resolution; }

    // Only stores the request: the next deliver() writes the file and answers, or the picture
    // timer answers with a failure after 3000 ms. A request made before the first frame waits
    // under the same limit. On a failed session deliver() drops the frames, so there the timer
    // gives the answer.
    void capture(const QString& path, int quality, std::function<void(bool, QString)> done) override {
        if (m_pictureDone) {
            // The refusal is posted so that done does not run inside capture(). With this as the
            // context, Qt drops the call if the session is destroyed first.
            QTimer::singleShot(0, this, [done = std::move(done)] {
                done(false, QStringLiteral("a picture is being taken"));
            });
            return;
        }
        m_picturePath = path;
        m_pictureQuality = quality;
        m_pictureDone = std::move(done);
        m_pictureFrame.start();
    }

protected:
    // Beginning the wait for the first frame; the subclass starts its source.
    void expectFirstFrame() { m_firstFrame.start(); }

    // Takes the frames of both subclasses, on the UI thread. The order is onReady, then a waiting
    // picture, then onFrame, so a capture() called from within onReady is served by this very
    // frame.
    void deliver(const QImage& frame) {
        if (frame.isNull() || m_failed)
            return;
        // Set before onReady, so resolution() already gives the real size inside that callback.
        m_resolution = frame.size();
        // A callback may end the session.
        const QPointer<QObject> alive(this);
        if (!m_ready) {
            // The flag is set and the timer stopped before the callback, because members may not
            // be touched once onReady has deleted the session.
            m_ready = true;
            m_firstFrame.stop();
            if (onReady)
                onReady();
            if (!alive)
                return;
        }
        if (m_pictureDone) {
            QString error;
            const bool ok = writeJpeg(frame, m_picturePath, m_pictureQuality, &error);
            finishPicture(ok, error);
            if (!alive)
                return;
        }
        if (onFrame)
            onFrame(frame);
    }

    // Before the camera is ready a failure ends the session; after it only the log hears.
    void fail(plugins::CameraFailure failure, const QString& text) {
        if (m_ready || m_failed) {
            qCWarning(lcCamera) << "the camera failed:" << text;
            return;
        }
        // Set before onError, so that later frames are dropped and a second failure is only
        // logged. The state is final: nothing resets it.
        m_failed = true;
        m_firstFrame.stop();
        if (onError)
            onError(failure, text);
    }

    // Posted, so that no callback runs inside the call that caused it.
    void failLater(plugins::CameraFailure failure, const QString& text) {
        QTimer::singleShot(0, this, [this, failure, text] { fail(failure, text); });
    }

private:
    void finishPicture(bool ok, const QString& error) {
        m_pictureFrame.stop();
        // The callback is moved out before it runs, so it is called at most once, and it may
        // request another picture at once or delete the session. Stopping the timer earlier
        // matters too: a new request made inside done starts it again.
        auto done = std::exchange(m_pictureDone, {});
        if (done)
            done(ok, error);
    }

    QTimer m_firstFrame;
    QTimer m_pictureFrame;
    QSize m_resolution;
    bool m_ready = false;
    bool m_failed = false;
    QString m_picturePath;
    int m_pictureQuality = 90;
    std::function<void(bool, QString)> m_pictureDone;
};

// Frames from GStreamer's streaming thread to the UI thread: only the newest waits, so a busy UI
// thread skips frames instead of queueing them.
struct FrameHandOver {
    std::mutex mutex;
    // The session that gets the frames; read and cleared under the mutex, since offer() runs on
    // the streaming thread.
    QPointer<QObject> receiver;
    std::function<void(const QImage&)> deliver; // read on the UI thread only
    QImage newest;
    bool posted = false;

    void offer(QImage frame) {
        std::lock_guard lock(mutex);
        // If frames A, B and C arrive while the UI thread is busy, A posts the call, B and C only
        // replace newest, and the call then delivers C.
        newest = std::move(frame);
        if (posted || !receiver)
            return;
        posted = true;
        // The plain this is enough here: the receiving session holds a reference to this object,
        // and Qt discards the queued call when the receiver is destroyed.
        QMetaObject::invokeMethod(
            receiver.data(),
            [this] {
                QImage frame;
                {
                    // Taking the frame and clearing posted under one lock lets the next offer()
                    // post again without losing a frame. The lock is released before deliver, so
                    // the streaming thread does not wait for the application's callbacks.
                    std::lock_guard lock(mutex);
                    frame = std::exchange(newest, {});
                    posted = false;
                }
                if (deliver)
                    deliver(frame);
            },
            Qt::QueuedConnection);
    }
    void close() {
        std::lock_guard lock(mutex);
        receiver = nullptr;
    }
};

// Copies a sample into an image that owns its pixels. Missing caps or buffer, a size that is not
// positive, a failed mapping or too little data all give a null image, which the caller skips.
QImage rgbaFrame(GstSample* sample) {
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
    // RGBA rows are whole words: GStreamer adds no padding to them.
    const qsizetype stride = qsizetype(width) * 4;
    // The inner QImage only borrows the mapped memory, so copy() must happen before the unmap
    // below. At 1280x720 the stride is 5120 bytes and the buffer must hold at least 3686400.
    if (map.size >= std::size_t(stride * height))
        image = QImage(map.data, width, height, stride, QImage::Format_RGBA8888).copy();
    gst_buffer_unmap(buffer, &map);
    return image;
}

// GStreamer's moving ball at 1280x720, for a machine without a camera.
class TestPatternSession final : public SessionBase {
public:
    TestPatternSession() : m_handOver(std::make_shared<FrameHandOver>()) {
        m_handOver->receiver = this;
        m_handOver->deliver = [this](const QImage& frame) { deliver(frame); };
    }

    ~TestPatternSession() override {
        // Closing comes first, so the streaming thread posts nothing more to a session that is
        // going away. The change to the NULL state then shuts the pipeline down before its last
        // reference here is released.
        m_handOver->close();
        m_busWatch.stop();
        if (m_pipeline) {
            gst_element_set_state(m_pipeline, GST_STATE_NULL);
            gst_object_unref(m_pipeline);
        }
    }

    void start() override {
        if (m_pipeline)
            return;
        GError* error = nullptr;
        m_pipeline = gst_parse_launch(kTestPatternPipeline, &error);
        if (error) {
            const QString text = QString::fromUtf8(error->message);
            g_error_free(error);
            // gst_parse_launch can return a partly built pipeline together with an error, so both
            // have to be released.
            if (m_pipeline) {
                gst_object_unref(m_pipeline);
                m_pipeline = nullptr;
            }
            failLater(plugins::CameraFailure::other, QStringLiteral("the test pattern did not start: ") + text);
            return;
        }
        GstElement* sink = gst_bin_get_by_name(GST_BIN(m_pipeline), "sink");
        GstAppSinkCallbacks callbacks{};
        // Runs on GStreamer's streaming thread, so it touches the hand-over and never the session.
        // A missing or unreadable sample still returns GST_FLOW_OK, which keeps the stream
        // running.
        callbacks.new_sample = [](GstAppSink* appsink, gpointer data) -> GstFlowReturn {
            GstSample* sample = gst_app_sink_pull_sample(appsink);
            if (!sample)
                return GST_FLOW_OK;
            QImage frame = rgbaFrame(sample);
            gst_sample_unref(sample);
            if (!frame.isNull())
                (*static_cast<std::shared_ptr<FrameHandOver>*>(data))->offer(std::move(frame));
            return GST_FLOW_OK;
        };
        // The sink gets a shared_ptr of its own on the heap, deleted by the destroy notification.
        // The hand-over therefore exists for as long as the callback can run, even if the session
        // has dropped its reference.
        gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, new std::shared_ptr<FrameHandOver>(m_handOver),
                                   [](gpointer data) { delete static_cast<std::shared_ptr<FrameHandOver>*>(data); });
        // gst_bin_get_by_name returned an extra reference; the pipeline still holds the element.
        gst_object_unref(sink);
        expectFirstFrame();
        if (gst_element_set_state(m_pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
            failLater(plugins::CameraFailure::other, QStringLiteral("the test pattern did not play"));
            return;
        }
        // Errors of the pipeline, read on the UI thread.
        connect(&m_busWatch, &QTimer::timeout, this, &TestPatternSession::readBus);
        // Polling every 100 ms needs no running GLib main loop, which a bus watch would depend on.
        m_busWatch.start(100);
    }

private:
    // Drains the waiting error and end-of-stream messages; the filtered pop discards messages of
    // other types.
    void readBus() {
        GstBus* bus = gst_element_get_bus(m_pipeline);
        while (GstMessage* message = gst_bus_pop_filtered(bus, GstMessageType(GST_MESSAGE_ERROR | GST_MESSAGE_EOS))) {
            QString text = QStringLiteral("the test pattern ended");
            if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
                GError* error = nullptr;
                gst_message_parse_error(message, &error, nullptr);
                text = error ? QString::fromUtf8(error->message) : QStringLiteral("the test pattern failed");
                if (error)
                    g_error_free(error);
            }
            // The message is released before fail(), whose onError may delete the session; text is
            // already a copy.
            gst_message_unref(message);
            fail(plugins::CameraFailure::other, text);
        }
        gst_object_unref(bus);
    }

    std::shared_ptr<FrameHandOver> m_handOver;
    GstElement* m_pipeline = nullptr;
    QTimer m_busWatch;
};

// A camera of the computer through Qt Multimedia, in its largest format.
class QtCameraSession final : public SessionBase {
public:
    explicit QtCameraSession(const QCameraDevice& device) : m_device(device) {}

    ~QtCameraSession() override {
        // The camera and the sink are children of this object and are deleted by QObject, after
        // the members are gone. Stopping here ends the capture while the capture session still
        // exists.
        if (m_camera)
            m_camera->stop();
    }

    void start() override {
        if (m_camera)
            return;
        // Qt 6.4 has no permission API: a device node this user may not open is a refusal.
        const QString node = QString::fromUtf8(m_device.id());
        // Only an id that is an existing path under /dev/ is checked; others go straight to
        // QCamera. Both rights are needed: a node that is readable but not writable is refused.
        if (node.startsWith(QLatin1String("/dev/")) && QFileInfo::exists(node) &&
            !(QFileInfo(node).isReadable() && QFileInfo(node).isWritable())) {
            failLater(plugins::CameraFailure::accessDenied, QStringLiteral("no access to ") + node);
            return;
        }
        m_camera = new QCamera(m_device, this);
        // The largest area wins and the frame rate settles equal sizes: of 1280x720 at 30,
        // 1920x1080 at 15 and 1920x1080 at 30, the last is chosen. The qint64 casts keep the
        // products from overflowing int.
        QCameraFormat best;
        for (const QCameraFormat& format : m_device.videoFormats()) {
            const QSize size = format.resolution();
            const QSize bestSize = best.resolution();
            if (best.isNull() || qint64(size.width()) * size.height() > qint64(bestSize.width()) * bestSize.height() ||
                (size == bestSize && format.maxFrameRate() > best.maxFrameRate()))
                best = format;
        }
        // A device that lists no formats keeps the camera's default one.
        if (!best.isNull())
            m_camera->setCameraFormat(best);
        m_sink = new QVideoSink(this);
        // No audio input: the session records no sound.
        m_session.setCamera(m_camera);
        m_session.setVideoSink(m_sink);
        connect(m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
            // A frame that cannot be converted becomes a null image, which deliver() ignores.
            deliver(frame.toImage());
        });
        connect(m_camera, &QCamera::errorOccurred, this, [this](QCamera::Error, const QString& text) {
            fail(plugins::CameraFailure::other, text);
        });
        expectFirstFrame();
        m_camera->start();
    }

private:
    QCameraDevice m_device;
    QMediaCaptureSession m_session;
    QCamera* m_camera = nullptr;
    QVideoSink* m_sink = nullptr;
};

class CameraServiceImpl : public plugins::CameraService {
public:
    CameraServiceImpl() {
        GError* error = nullptr;
        // Unlike gst_init, this reports a failure instead of ending the process, so real cameras
        // stay usable without GStreamer. The error may be null even on failure, hence the checks.
        m_gstReady = gst_init_check(nullptr, nullptr, &error);
        if (!m_gstReady)
            qCWarning(lcCamera) << "GStreamer did not start:" << (error ? error->message : "");
        if (error)
            g_error_free(error);
    }

    void setTestPatternFallback(bool on) override { m_testPattern = on; }

    QList<plugins::CameraDevice> devices() override {
        QList<plugins::CameraDevice> found;
        for (const QCameraDevice& device : QMediaDevices::videoInputs())
            found.append({QString::fromUtf8(device.id()), device.description()});
        // The pattern is offered only when no real camera is found, the fallback is on and
        // GStreamer has started.
        if (found.isEmpty() && m_testPattern && m_gstReady)
            found.append({QString::fromLatin1(testPatternId), QStringLiteral("Тестовая картинка")});
        return found;
    }

    std::unique_ptr<plugins::CameraSession> open(const QString& id, QString* error) override {
        // This branch does not look for real cameras, so the pattern's id opens even while some
        // are connected. With the fallback off or GStreamer not started it falls through to the
        // error below.
        if (id == QLatin1String(testPatternId)) {
            if (m_testPattern && m_gstReady)
                return std::make_unique<TestPatternSession>();
        } else {
            // The device list is read afresh, so a camera unplugged since devices() was called
            // gives null.
            for (const QCameraDevice& device : QMediaDevices::videoInputs()) {
                if (QString::fromUtf8(device.id()) == id)
                    return std::make_unique<QtCameraSession>(device);
            }
        }
        if (error)
            *error = QStringLiteral("no camera ") + id;
        return nullptr;
    }

private:
    bool m_gstReady = false;
    bool m_testPattern = false;
};

// Joins the service to the engine's plugin base; createCameraService() makes the same
// implementation without the engine.
class CameraPlugin final : public engine::Plugin, public CameraServiceImpl {};

} // namespace

namespace plugins {

std::unique_ptr<CameraService> createCameraService() {
    return std::make_unique<CameraServiceImpl>();
}

} // namespace plugins

void CameraPluginRegisterWithRegistrar(EnginePluginRegistrarRef handle) {
    auto* registrar = engine::PluginRegistrar::fromHandle(handle);
    if (!registrar)
        return;
    auto plugin = std::make_unique<CameraPlugin>();
    // The service pointer refers to the plugin object itself, so it is valid only while the plugin
    // lives.
    registrar->publishService<plugins::CameraService>(plugin.get());
    registrar->addPlugin(std::move(plugin));
}
