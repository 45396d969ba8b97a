#pragma once

// Files of chosen sizes in a folder of the test's own, and a file dialog and permissions that
// answer as scripted.

#include "support/ui/manual_animation_driver.h"
#include "support/ui/surface_taps.h"
#include "zanth_common/models/files/storage_file.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_media/platform/file_picker.h"
#include "zanth_media/platform/permission_service.h"

#include <QFile>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <chrono>
#include <map>
#include <memory>
#include <stdexcept>

namespace testsupport {

inline constexpr std::int64_t kMebibyte = 1048576;

// A stored picture of the form, by its id.
inline zanth::StorageFile storedPicture(std::int64_t id) {
    zanth::StorageFile file;
    file.id = id;
    file.filename = QStringLiteral("stored%1.png").arg(id);
    file.fileType = QStringLiteral("png");
    file.size = 100;
    file.fileStatus = zanth::FileStatus::done;
    return file;
}

class MediaFiles {
public:
    // A file of exactly `bytes` (sparse: nothing is written but its length).
    QString sized(const QString& name, std::int64_t bytes) {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(bytes))
            throw std::runtime_error("cannot make " + path.toStdString());
        return path;
    }
    // A picture the codecs read.
    QString picture(const QString& name, QSize size = {60, 40}) {
        const QString path = m_folder.filePath(name);
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(int(qHash(name) % 360), 180, 200));
        image.save(path);
        return path;
    }
    QString path(const QString& name) const { return m_folder.filePath(name); }

private:
    QTemporaryDir m_folder;
};

// A window with the program's overlay and dialogs, its animations run by hand.
struct MediaWindow {
    explicit MediaWindow(QSize size) {
        window.resize(size);
        host = new zanth::ZanthOverlayHost(kit, &window);
        modals = std::make_unique<zanth::ZanthModals>(kit, *host);
        window.show();
    }
    // Lets the slides end and the awaiting routines resume.
    void run() {
        animations.advanceBy(std::chrono::milliseconds(400));
        settle();
    }

    ManualAnimationDriver animations;
    zanth::KitContext kit;
    QWidget window;
    zanth::ZanthOverlayHost* host = nullptr;
    std::unique_ptr<zanth::ZanthModals> modals;
};

// Answers each pick with the next scripted list (empty when the script ran out), or throws.
class ScriptedFilePicker final : public zanth::FilePicker {
public:
    QList<QStringList> answers;
    bool fails = false;
    QList<zanth::FilePickRequest> requests;

    QCoro::Task<QStringList> pick(zanth::FilePickRequest request) override {
        requests.append(request);
        if (fails)
            throw std::runtime_error("Не удалось открыть выбор файлов");
        co_return answers.isEmpty() ? QStringList() : answers.takeFirst();
    }
};

class ScriptedPermissions final : public zanth::PermissionService {
public:
    std::map<zanth::MediaPermission, zanth::PermissionStatus> statuses;
    // What a request turns each into; unset: unchanged.
    std::map<zanth::MediaPermission, zanth::PermissionStatus> afterRequest;
    QList<zanth::MediaPermission> requested;
    int settingsOpened = 0;

    QCoro::Task<zanth::PermissionStatus> status(zanth::MediaPermission permission) override {
        const auto found = statuses.find(permission);
        co_return found == statuses.end() ? zanth::PermissionStatus::granted : found->second;
    }
    QCoro::Task<zanth::PermissionStatus> request(zanth::MediaPermission permission) override {
        requested.append(permission);
        if (const auto found = afterRequest.find(permission); found != afterRequest.end())
            statuses[permission] = found->second;
        auto checking = status(permission);
        co_return co_await std::move(checking);
    }
    void openAppSettings() override { ++settingsOpened; }
};

} // namespace testsupport
