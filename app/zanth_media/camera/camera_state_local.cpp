#include "camera_state_local.h"

#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/crash_reports/crash_reporter.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/files/download_attachment.h"
#include "zanth_common/services/platform/camera_capture.h"
#include "zanth_common/services/platform/orientation_source.h"
#include "zanth_common/services/version/private_folder.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/stores/base/binding_storage.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QTransform>
#include <QUuid>

#include <cmath>
#include <stdexcept>

namespace zanth {

namespace {

Q_LOGGING_CATEGORY(lcCameraPage, "lumo.camera")

void postUnshown(const QString& text) {
    AppException e;
    e.message = text;
    e.show = false;
    EventBus::instance().post(e);
}

} // namespace

CameraStateLocal::CameraStateLocal(Links links, QObject* parent) : QObject(parent), m_links(std::move(links)) {
    reserveBindingStorage(this, m_isInitialized, m_image);
}

CameraStateLocal::~CameraStateLocal() {
    if (!m_disposed) {
        m_lifetime.end();
        m_activeCamera.reset();
    }
}

QString CameraStateLocal::photosFolder() const {
    return m_links.folder.isEmpty() ? attachmentsFolder() : m_links.folder;
}

void CameraStateLocal::initialize() {
    m_iconRotationState.initialize();
    if (m_links.orientation)
        m_orientationSubscription =
            connect(m_links.orientation, &OrientationSource::reading, this, &CameraStateLocal::onReading);
    spawn(this, openFirstCamera(), "CameraStateLocal::openFirstCamera");
}

void CameraStateLocal::onReading(double x, double y) {
    int next = m_angle;
    if (std::abs(x) > kTurnThreshold && std::abs(x) > std::abs(y))
        next = x > 0 ? 270 : 90;
    else if (std::abs(y) > kTurnThreshold && std::abs(y) > std::abs(x))
        next = y > 0 ? 0 : 180;
    if (next == m_angle)
        return;
    m_angle = next;
    m_iconRotationState.rotateIcon(m_angle);
}

void CameraStateLocal::failAndClose(const std::optional<QString>& text) {
    if (text && !text->isEmpty())
        postUnshown(*text);
    // In a later turn: the list may come back while the page is still being built.
    QMetaObject::invokeMethod(
        this,
        [this, guard = m_lifetime.guard()] {
            if (guard.alive() && m_links.close)
                m_links.close();
        },
        Qt::QueuedConnection);
}

QCoro::Task<void> CameraStateLocal::openFirstCamera() {
    const auto guard = m_lifetime.guard();
    CameraCapture* capture = m_links.capture;
    if (!capture) {
        failAndClose(QStringLiteral("Нет доступных камер"));
        co_return;
    }
    auto listing = capture->availableCameras();
    const CameraList list = co_await std::move(listing);
    if (!guard.alive())
        co_return;
    if (list.error) {
        failAndClose(list.error->description);
        co_return;
    }
    if (list.cameras.isEmpty()) {
        failAndClose(QStringLiteral("Нет доступных камер"));
        co_return;
    }
    m_activeCamera = capture->open(list.cameras.first());
    if (!m_activeCamera) {
        failAndClose(QStringLiteral("Не удалось получить фото"));
        co_return;
    }
    auto starting = m_activeCamera->initialize();
    const std::optional<CameraError> failure = co_await std::move(starting);
    if (!guard.alive())
        co_return;
    if (failure) {
        failAndClose(failure->code == QLatin1String(CameraError::kAccessDenied)
                         ? QStringLiteral("Не удалось получить доступ к камере")
                         : QStringLiteral("Не удалось получить фото"));
        co_return;
    }
    m_isInitialized = true;
    m_activeCamera->lockCaptureOrientation(m_angle);
}

QCoro::Task<void> CameraStateLocal::takePicture() {
    const auto guard = m_lifetime.guard();
    QString written;
    try {
        if (!m_activeCamera || m_taking)
            throw std::runtime_error("Не удалось выполнить фото");
        if (const auto why = private_folder::ensure(photosFolder()))
            throw std::runtime_error(why->toStdString());
        // A name of its own for every photo: a retake never overwrites what was handed over.
        written = QDir(photosFolder())
                      .filePath(QStringLiteral("photo-") + QUuid::createUuid().toString(QUuid::WithoutBraces) +
                                QStringLiteral(".jpg"));
        m_taking = true;
        auto taking = m_activeCamera->takePicture(written);
        const bool taken = co_await std::move(taking);
        if (!guard.alive()) {
            QFile::remove(written);
            co_return;
        }
        m_taking = false;
        if (!taken)
            throw std::runtime_error("Не удалось выполнить фото");
        if (m_angle != 0 && !rotateImage(written))
            throw std::runtime_error("Не удалось повернуть фото");
        const std::optional<QString> discarded = m_image;
        m_image = written;
        if (discarded && *discarded != written)
            QFile::remove(*discarded);
    } catch (const std::exception& failure) {
        if (!written.isEmpty())
            QFile::remove(written);
        if (guard.alive())
            m_taking = false;
        qCWarning(lcCameraPage) << "no photo:" << failure.what();
        postUnshown(QStringLiteral("Не удалось получить фото"));
        CrashReporter::instance().captureException(QString::fromUtf8(failure.what()));
    }
}

bool CameraStateLocal::rotateImage(const QString& path) const {
    QImageReader reader(path);
    const QImage taken = reader.read();
    if (taken.isNull())
        return false;
    // The icons turn back by the angle; so does the photo, to stand upright.
    const QImage upright = taken.transformed(QTransform().rotate(-m_angle));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !upright.save(&file, "JPG", OpenedCamera::kJpegQuality))
        return false;
    return file.commit();
}

void CameraStateLocal::clearImage() {
    const std::optional<QString> discarded = m_image;
    m_image = std::nullopt;
    if (discarded)
        QFile::remove(*discarded);
}

std::optional<QString> CameraStateLocal::acceptImage() {
    const std::optional<QString> accepted = m_image;
    // Handed over: nothing here deletes it any more.
    m_image.setValueBypassingBindings(std::nullopt);
    return accepted;
}

QCoro::Task<void> CameraStateLocal::dispose() {
    if (m_disposed)
        co_return;
    m_disposed = true;
    m_lifetime.end();
    m_activeCamera.reset();
    disconnect(m_orientationSubscription);
    m_iconRotationState.dispose();
    // A photo nobody accepted is not left behind.
    if (const std::optional<QString> left = m_image.value())
        QFile::remove(*left);
    co_return;
}

} // namespace zanth
