#pragma once

#include "zanth_common/services/platform/audio_player.h"
#include "zanth_common/stores/voice_record_state.h"

#include <QCoroTask>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace zanth::messenger {

// The open room's face of the app-wide voice recorder: it holds no recording of its own, so every
// room sees the one recording of the app, and disposing any room discards it.
class RoomVoiceState : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kMaxMessageDuration{120000};
    static constexpr std::chrono::milliseconds kMaxDurationAlert{110000};

    struct Collaborators {
        // The app-wide recorder; empty or null: none this run.
        std::function<VoiceRecordState*()> recorder;
        // Pauses every playing voice and music message; awaited before a recording starts.
        std::function<QCoro::Task<void>()> muteAll;
        // The player a finished recording is heard through before it is sent; none: it stays silent.
        std::function<std::unique_ptr<AudioPlayer>()> makePlayer;
    };

    explicit RoomVoiceState(Collaborators collaborators = {}, QObject* parent = nullptr);

    // Recording, or a finished recording is held.
    bool isVoiceRecording() const;
    std::optional<VoiceRecordResult> lastRecordResult() const;

    QCoro::Task<void> startVoiceRecording();
    QCoro::Task<void> stopVoiceRecording();
    QCoro::Task<void> dismissVoiceRecording();
    QCoro::Task<void> dispose() { return dismissVoiceRecording(); }

    // The app-wide recorder the controls follow; null: none this run.
    VoiceRecordState* recorder() const;
    // A player for the recording's preview; null without one this run.
    std::unique_ptr<AudioPlayer> makePreviewPlayer() const {
        return m_collaborators.makePlayer ? m_collaborators.makePlayer() : nullptr;
    }

private:
    Collaborators m_collaborators;
};

} // namespace zanth::messenger
