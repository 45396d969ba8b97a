/*
 * Lists the host's cameras and wraps an opened plug-in session as an OpenedCamera. The session
 * reports through callbacks, which complete shared Answer objects that the initialize and
 * takePicture coroutines wait on. Each Answer is held by its waiters as well as the camera, so
 * closing the camera can finish it and let them return. Failing to open is not reported by open
 * itself but by the later initialize.
 */
#include "camera_capture.h"

#include "engine/engine.h"
#include "plugins/camera/camera_service.h"
#include "zanth_common/services/settings/deployment.h"

#include <QCoroSignal>
#include <QLoggingCategory>
#include <QPointer>

namespace zanth {

namespace {

Q_LOGGING_CATEGORY(lcCameraCapture, "lumo.camera")

using camera_detail::Answer;

// The answer is taken by value so that it lives until the wait ends, even if the camera is deleted
// meanwhile.
QCoro::Task<void> awaitAnswer(std::shared_ptr<Answer> answer) {
    // An answer may be finished before anyone waits, and its signal would then be missed; the flag
    // has to be checked first.
    if (!answer->finished) {
        auto waiting = qCoro(answer.get(), &Answer::done);
        co_await std::move(waiting);
    }
}

// The plug-in's session behind the page's interface. Closing it (deleting it) ends what is being
// awaited: the camera never opened, and no picture.
class PluginOpenedCamera final : public OpenedCamera {
public:
    // A null session is allowed: no callbacks are set, and openError is kept for initialize to
    // return.
    PluginOpenedCamera(std::unique_ptr<plugins::CameraSession> session, QString openError)
        : m_session(std::move(session)), m_openError(std::move(openError)) {
        if (!m_session)
            return;
        QPointer<PluginOpenedCamera> self(this);
        m_session->onReady = [self] {
            if (self)
                self->m_started->finish(true);
        };
        m_session->onError = [self](plugins::CameraFailure failure, const QString& text) {
            if (!self)
                return;
            qCWarning(lcCameraCapture) << "the camera did not start:" << text;
            // Only accessDenied keeps its own code; every other failure becomes kCameraError. An
            // error arriving after onReady is logged but does not change the start's result,
            // because the first finish wins.
            self->m_started->finish(false, CameraError{failure == plugins::CameraFailure::accessDenied
                                                           ? QString::fromLatin1(CameraError::kAccessDenied)
                                                           : QString::fromLatin1(CameraError::kCameraError),
                                                       text});
        };
        m_session->onFrame = [self](const QImage& frame) {
            if (!self)
                return;
            self->m_frame = frame;
            Q_EMIT self->frameChanged();
        };
    }

    ~PluginOpenedCamera() override {
        // The session first: none of its callbacks runs any more.
        m_session.reset();
        const CameraError closed{QString::fromLatin1(CameraError::kCameraError), QStringLiteral("the camera was closed")};
        // The local copy keeps the answer alive while finish signals, whatever happens to
        // m_picture meanwhile.
        if (const std::shared_ptr<Answer> picture = m_picture)
            picture->finish(false, closed);
        // Has no effect if the start was already answered; otherwise it releases a waiting
        // initialize.
        m_started->finish(false, closed);
    }

    QCoro::Task<std::optional<CameraError>> initialize() override {
        // Held locally because the camera may be gone after the wait; from there on only this copy
        // is read.
        const std::shared_ptr<Answer> started = m_started;
        if (!m_session) {
            started->finish(false, CameraError{QString::fromLatin1(CameraError::kCameraError), m_openError});
        } else if (!m_starting) {
            // The session is started once. A further call shares the same answer, so a failed
            // start is returned again and not retried.
            m_starting = true;
            m_session->start();
        }
        auto waiting = awaitAnswer(started);
        co_await std::move(waiting);
        // No error means success here, so every finish(false) on m_started must carry an error, or
        // a failed start would read as a running camera.
        co_return started->ok ? std::nullopt : started->error;
    }

    QImage frame() const override { return m_frame; }

    QCoro::Task<bool> takePicture(QString path) override {
        // A non-null m_picture marks a capture in progress; a second request is refused, not
        // queued.
        if (!m_session || m_picture) {
            qCWarning(lcCameraCapture) << "no picture:" << (m_session ? "one is being taken" : "no camera");
            co_return false;
        }
        auto answer = std::make_shared<Answer>();
        m_picture = answer;
        // The callback holds the answer and not the camera, so it may run after the camera is
        // closed; finish then changes nothing, as the destructor has already answered.
        m_session->capture(path, kJpegQuality, [answer](bool ok, const QString& error) {
            if (!ok)
                qCWarning(lcCameraCapture) << "no picture:" << error;
            answer->finish(ok);
        });
        const QPointer<PluginOpenedCamera> self(this);
        auto waiting = awaitAnswer(answer);
        co_await std::move(waiting);
        // Clearing m_picture allows the next picture. It is done only if the camera still exists
        // and still holds this very answer.
        if (self && self->m_picture == answer)
            self->m_picture.reset();
        co_return answer->ok;
    }

private:
    std::unique_ptr<plugins::CameraSession> m_session;
    QString m_openError;
    std::shared_ptr<Answer> m_started = std::make_shared<Answer>();
    std::shared_ptr<Answer> m_picture;
    bool m_starting = false;
    QImage m_frame;
};

} // namespace

PluginCameraCapture::PluginCameraCapture(plugins::CameraService* service) : m_service(service) {}

// The fallback setting is passed on before the devices are asked for, so the list is built under
// the current setting. The list's error is never set here.
QCoro::Task<CameraList> PluginCameraCapture::availableCameras() {
    // Read on every look: the deployment may be loaded after this capture was made.
    m_service->setTestPatternFallback(Deployment::current().value({"cameraFallback"}) ==
                                      QLatin1String("test-pattern"));
    CameraList list;
    for (const plugins::CameraDevice& device : m_service->devices())
        list.cameras.append({device.id, device.description});
    co_return list;
}

std::unique_ptr<OpenedCamera> PluginCameraCapture::open(const CameraDescription& camera) {
    QString error;
    auto session = m_service->open(camera.id, &error);
    // Never returns null: after a failed open the camera carries the error text and a null
    // session.
    return std::make_unique<PluginOpenedCamera>(std::move(session), error);
}

QCoro::Task<CameraList> NoCameraCapture::availableCameras() {
    co_return CameraList{};
}

std::unique_ptr<OpenedCamera> NoCameraCapture::open(const CameraDescription&) {
    // Reuses the plug-in camera without a session, so initialize returns this text as a
    // kCameraError and takePicture returns false.
    return std::make_unique<PluginOpenedCamera>(nullptr, QStringLiteral("this computer has no camera"));
}

std::shared_ptr<CameraCapture> makePlatformCameraCapture(engine::Engine* engine) {
    auto* service = engine ? engine->service<plugins::CameraService>() : nullptr;
    if (service)
        return std::make_shared<PluginCameraCapture>(service);
    qCInfo(lcCameraCapture) << "the host publishes no camera service: the camera page finds no camera";
    return std::make_shared<NoCameraCapture>();
}

} // namespace zanth
