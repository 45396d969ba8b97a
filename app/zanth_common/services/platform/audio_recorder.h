#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace engine {
class Engine;
}

namespace plugins {
class RecordService;
}

namespace zanth {

struct RecorderStopResult {
    std::optional<QString> path; // the written file; none when nothing was recording
    bool failed = false;         // stopping itself went wrong
};

// The microphone as the voice store sees it: one WAV recording at a time.
class AudioRecorder {
public:
    virtual ~AudioRecorder() = default;
    virtual QCoro::Task<bool> hasPermission() = 0;
    // True once a WAV recording into `path` runs.
    virtual QCoro::Task<bool> start(QString path) = 0;
    virtual QCoro::Task<RecorderStopResult> stop() = 0;
    virtual QCoro::Task<void> dispose() = 0;
};

// The host's record plug-in behind the interface. It never touches the service when it goes:
// the engine may have released the plug-in by then (the registry's stores outlive it at exit).
class PluginAudioRecorder final : public AudioRecorder {
public:
    explicit PluginAudioRecorder(plugins::RecordService* service);
    QCoro::Task<bool> hasPermission() override;
    QCoro::Task<bool> start(QString path) override;
    QCoro::Task<RecorderStopResult> stop() override;
    QCoro::Task<void> dispose() override;

private:
    plugins::RecordService* m_service;
};

// A host without the plug-in: the microphone is never granted.
class NoAudioRecorder final : public AudioRecorder {
public:
    QCoro::Task<bool> hasPermission() override;
    QCoro::Task<bool> start(QString path) override;
    QCoro::Task<RecorderStopResult> stop() override;
    QCoro::Task<void> dispose() override;
};

std::unique_ptr<AudioRecorder> makePlatformAudioRecorder(engine::Engine* engine);

} // namespace zanth
