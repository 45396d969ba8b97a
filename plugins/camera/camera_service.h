#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

namespace plugins {

struct CameraDevice {
    QString id;
    QString description;
};

enum class CameraFailure { accessDenied, other };

// One opened camera, at its highest resolution and without sound. Every callback runs on the UI
// thread, never inside the call that caused it; none runs once the session is gone.
class CameraSession {
public:
    virtual ~CameraSession() = default;

    // Starts the picture: onReady once the first frame came, or onError.
    virtual void start() = 0;
    // The size frames come in; empty before the first.
    virtual QSize resolution() const = 0;
    // The next frame written to `path` as a JPEG of this quality (0 to 100). done(true) once the
    // file is complete; done(false, why) leaves no file. One picture at a time.
    virtual void capture(const QString& path, int quality,
                             std::function<void(bool ok, QString error)> done) = 0;

    std::function<void()> onReady;
    std::function<void(CameraFailure failure, QString text)> onError;
    std::function<void(const QImage& frame)> onFrame;
};

// The computer's cameras, through Qt Multimedia; with none and the fallback on, GStreamer's
// moving test pattern is the one camera.
class CameraService {
public:
    static constexpr const char* serviceName = "camera";
    static constexpr const char* testPatternId = "test-pattern";

    virtual ~CameraService() = default;
    virtual void setTestPatternFallback(bool on) = 0;
    virtual QList<CameraDevice> devices() = 0;
    // Null with `error` when the id names no camera.
    virtual std::unique_ptr<CameraSession> open(const QString& id, QString* error) = 0;
};

} // namespace plugins
