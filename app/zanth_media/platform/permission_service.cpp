/*
 * Answers permission checks on a desktop: the microphone depends on the recorder, other
 * permissions are granted at once. Asking gives the same answer as checking, and limited is never
 * returned.
 */
#include "permission_service.h"

#include "zanth_common/services/platform/audio_recorder.h"

namespace zanth {

DesktopPermissionService::DesktopPermissionService(std::function<AudioRecorder*()> recorder)
    : m_recorder(std::move(recorder)) {}

QCoro::Task<PermissionStatus> DesktopPermissionService::status(MediaPermission permission) {
    if (permission != MediaPermission::microphone)
        co_return PermissionStatus::granted;
    // Looked up anew on each call, so a recorder that appears later is noticed without rebuilding
    // the service.
    AudioRecorder* recorder = m_recorder ? m_recorder() : nullptr;
    if (!recorder)
        co_return PermissionStatus::denied;
    auto asking = recorder->hasPermission();
    const bool granted = co_await std::move(asking);
    co_return granted ? PermissionStatus::granted : PermissionStatus::denied;
}

QCoro::Task<PermissionStatus> DesktopPermissionService::request(MediaPermission permission) {
    // Nothing to ask on a desktop: the state is the answer.
    return status(permission);
}

} // namespace zanth
