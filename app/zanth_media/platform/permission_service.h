#pragma once

#include <QCoroTask>

#include <functional>

namespace zanth {

class AudioRecorder;

// What the program may reach of the computer.
enum class MediaPermission { photos, camera, storage, microphone };

// "limited" counts as allowed for photos and files, never for the camera.
enum class PermissionStatus { granted, limited, denied };

// What the computer lets the program read of the user's files.
using StorageAccess = PermissionStatus;

inline bool allowsPhotos(PermissionStatus status) {
    return status == PermissionStatus::granted || status == PermissionStatus::limited;
}

// The permissions of the computer: their state, asking for one, and the program's page in the
// system's settings. Tests hand in a scripted one.
class PermissionService {
public:
    virtual ~PermissionService() = default;
    virtual QCoro::Task<PermissionStatus> status(MediaPermission permission) = 0;
    // Asks the user where the system asks; the state afterwards.
    virtual QCoro::Task<PermissionStatus> request(MediaPermission permission) = 0;
    virtual void openAppSettings() = 0;
};

// A desktop's: the user's photos and files are the user's own and the camera page itself says
// when there is no camera; the microphone is what the recorder says. There is no settings page
// of the program to open.
class DesktopPermissionService final : public PermissionService {
public:
    // The recorder is looked up at each check; none: no microphone.
    explicit DesktopPermissionService(std::function<AudioRecorder*()> recorder = {});
    QCoro::Task<PermissionStatus> status(MediaPermission permission) override;
    QCoro::Task<PermissionStatus> request(MediaPermission permission) override;
    void openAppSettings() override {}

private:
    std::function<AudioRecorder*()> m_recorder;
};

} // namespace zanth
