#include "room_voice_state.h"

namespace zanth::messenger {

RoomVoiceState::RoomVoiceState(Collaborators collaborators, QObject* parent)
    : QObject(parent), m_collaborators(std::move(collaborators)) {}

VoiceRecordState* RoomVoiceState::recorder() const {
    return m_collaborators.recorder ? m_collaborators.recorder() : nullptr;
}

bool RoomVoiceState::isVoiceRecording() const {
    const VoiceRecordState* voice = recorder();
    return voice && (voice->isRecording() || voice->result().has_value());
}

std::optional<VoiceRecordResult> RoomVoiceState::lastRecordResult() const {
    const VoiceRecordState* voice = recorder();
    return voice ? voice->result() : std::nullopt;
}

QCoro::Task<void> RoomVoiceState::startVoiceRecording() {
    if (m_collaborators.muteAll) {
        auto muting = m_collaborators.muteAll();
        co_await std::move(muting);
    }
    VoiceRecordState* voice = recorder();
    if (!voice)
        co_return;
    auto resetting = voice->initialize();
    co_await std::move(resetting);
    auto recording = voice->record();
    co_await std::move(recording);
}

QCoro::Task<void> RoomVoiceState::stopVoiceRecording() {
    if (VoiceRecordState* voice = recorder()) {
        auto stopping = voice->stop();
        co_await std::move(stopping);
    }
}

QCoro::Task<void> RoomVoiceState::dismissVoiceRecording() {
    if (VoiceRecordState* voice = recorder()) {
        auto disposing = voice->dispose();
        co_await std::move(disposing);
    }
}

} // namespace zanth::messenger
