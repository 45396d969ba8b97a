#pragma once

#include "camera_icon_rotation_state.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QMetaObject>
#include <QObject>
#include <QProperty>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace zanth {

class CameraCapture;
class OpenedCamera;
class OrientationSource;

// The camera page's own store: opens the first camera, follows the device's turns for the icons,
// takes a photo into the photos folder and keeps it until it is accepted or thrown away. Failures
// are posted on the event bus unshown; those that leave no camera close the page.
class CameraStateLocal : public QObject {
    Q_OBJECT
public:
    struct Links {
        CameraCapture* capture = nullptr;
        // None: a desktop without a motion sensor, the angle stays 0.
        OrientationSource* orientation = nullptr;
        // Closes the page (through the router).
        std::function<void()> close;
        // Where photos are written; empty: attachmentsFolder().
        QString folder;
    };

    // A reading turns the device only beyond this, along its stronger axis.
    static constexpr double kTurnThreshold = 5;

    explicit CameraStateLocal(Links links, QObject* parent = nullptr);
    ~CameraStateLocal() override;

    OpenedCamera* activeCamera() const { return m_activeCamera.get(); }
    CameraIconRotationState& iconRotationState() { return m_iconRotationState; }
    bool isInitialized() const { return m_isInitialized; }
    QBindable<bool> bindableIsInitialized() { return &m_isInitialized; }
    std::optional<QString> image() const { return m_image; }
    QBindable<std::optional<QString>> bindableImage() { return &m_image; }
    int angle() const { return m_angle; }
    bool showPicture() const { return m_image.value().has_value(); }

    void initialize();
    QCoro::Task<void> takePicture();
    // Back to the live picture for a retake; the photo thrown away is deleted.
    void clearImage();
    // The photo handed to the opener: from now on it is the opener's and stays on disk.
    std::optional<QString> acceptImage();
    QCoro::Task<void> dispose();

Q_SIGNALS:
    void isInitializedChanged();
    void imageChanged();

private:
    QCoro::Task<void> openFirstCamera();
    void onReading(double x, double y);
    // The taken photo turned upright for the device's angle, written over the taken file.
    bool rotateImage(const QString& path) const;
    void failAndClose(const std::optional<QString>& text);
    QString photosFolder() const;

    Links m_links;
    std::unique_ptr<OpenedCamera> m_activeCamera;
    CameraIconRotationState m_iconRotationState;
    QMetaObject::Connection m_orientationSubscription;
    Lifetime m_lifetime;
    int m_angle = 0;
    bool m_taking = false;
    bool m_disposed = false;
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(CameraStateLocal, bool, m_isInitialized, false,
                                         &CameraStateLocal::isInitializedChanged)
    Q_OBJECT_BINDABLE_PROPERTY(CameraStateLocal, std::optional<QString>, m_image, &CameraStateLocal::imageChanged)
};

} // namespace zanth
