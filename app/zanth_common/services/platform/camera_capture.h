#pragma once

#include <QCoroTask>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace engine {
class Engine;
}

namespace plugins {
class CameraService;
class CameraSession;
} // namespace plugins

namespace zanth {

struct CameraDescription {
    QString id;
    QString name;
};

// A failure of the camera itself, by its code.
struct CameraError {
    static constexpr const char* kAccessDenied = "CameraAccessDenied";
    static constexpr const char* kCameraError = "CameraError";

    QString code;
    QString description;
};

// The cameras found, or the camera error that kept the list from coming.
struct CameraList {
    QList<CameraDescription> cameras;
    std::optional<CameraError> error;
};

// One camera opened at its highest resolution, without sound. Its frames arrive on the UI thread.
class OpenedCamera : public QObject {
    Q_OBJECT
public:
    static constexpr int kJpegQuality = 90;

    // Starts the picture; none once it shows, or the camera error that stopped it.
    virtual QCoro::Task<std::optional<CameraError>> initialize() = 0;
    // The newest frame; null before the first.
    virtual QImage frame() const = 0;
    // Writes the picture as a JPEG (kJpegQuality) at `path`; false leaves no file.
    virtual QCoro::Task<bool> takePicture(QString path) = 0;
    // A desktop camera has no orientation to keep.
    virtual void lockCaptureOrientation(int angle) { Q_UNUSED(angle); }

Q_SIGNALS:
    void frameChanged();
};

// The computer's cameras as the camera page sees them.
class CameraCapture {
public:
    virtual ~CameraCapture() = default;
    virtual QCoro::Task<CameraList> availableCameras() = 0;
    virtual std::unique_ptr<OpenedCamera> open(const CameraDescription& camera) = 0;
};

// The host's camera plug-in. With no camera and the deployment's "cameraFallback":
// "test-pattern", its test pattern is the one camera.
class PluginCameraCapture final : public CameraCapture {
public:
    explicit PluginCameraCapture(plugins::CameraService* service);
    QCoro::Task<CameraList> availableCameras() override;
    std::unique_ptr<OpenedCamera> open(const CameraDescription& camera) override;

private:
    plugins::CameraService* m_service;
};

// A host without the plug-in: no camera at all.
class NoCameraCapture final : public CameraCapture {
public:
    QCoro::Task<CameraList> availableCameras() override;
    std::unique_ptr<OpenedCamera> open(const CameraDescription& camera) override;
};

std::shared_ptr<CameraCapture> makePlatformCameraCapture(engine::Engine* engine);

namespace camera_detail {

// One awaited answer of the plug-in, kept apart from the camera so that a camera closed while
// it is awaited ends the wait instead of leaving it forever.
class Answer : public QObject {
    Q_OBJECT
public:
    bool finished = false;
    bool ok = false;
    std::optional<CameraError> error;

    void finish(bool success, std::optional<CameraError> failure = std::nullopt) {
        if (finished)
            return;
        finished = true;
        ok = success;
        error = std::move(failure);
        Q_EMIT done();
    }

Q_SIGNALS:
    void done();
};

} // namespace camera_detail

} // namespace zanth
