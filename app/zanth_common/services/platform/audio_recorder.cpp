/*
 * Adapts the host's record service to the AudioRecorder interface. The service calls are
 * synchronous, so each task is finished when it returns; error texts from start and stop go to the
 * log, and callers see only flags and the path. The service pointer is borrowed, and the factory
 * creates the plug-in recorder only when it is not null.
 */
#include "audio_recorder.h"

#include "engine/engine.h"
#include "plugins/record/record_service.h"

#include <QFile>
#include <QLoggingCategory>

namespace zanth {

namespace {
Q_LOGGING_CATEGORY(lcRecorder, "lumo.recorder")
}

PluginAudioRecorder::PluginAudioRecorder(plugins::RecordService* service) : m_service(service) {}

QCoro::Task<bool> PluginAudioRecorder::hasPermission() {
    co_return m_service->hasPermission();
}

QCoro::Task<bool> PluginAudioRecorder::start(QString path) {
    QString errorText;
    const bool started = m_service->start(path, &errorText);
    if (!started)
        qCWarning(lcRecorder) << "recording did not start:" << errorText;
    co_return started;
}

QCoro::Task<RecorderStopResult> PluginAudioRecorder::stop() {
    QString path;
    QString errorText;
    RecorderStopResult result;
    // Three outcomes: a failed stop sets failed, a stop with a path returns it, and a stop with an
    // empty path leaves both unset.
    if (!m_service->stop(&path, &errorText)) {
        qCWarning(lcRecorder) << "recording did not stop cleanly:" << errorText;
        result.failed = true;
    } else if (!path.isEmpty()) {
        result.path = path;
    }
    co_return result;
}

QCoro::Task<void> PluginAudioRecorder::dispose() {
    // The plug-in lives as long as the engine; it only has to stop.
    if (m_service->isRecording()) {
        // Disposing discards a running recording: the file is deleted, not handed over. If the
        // stop fails, nothing is deleted and nothing is logged.
        QString path;
        if (m_service->stop(&path, nullptr) && !path.isEmpty())
            QFile::remove(path);
    }
    co_return;
}

QCoro::Task<bool> NoAudioRecorder::hasPermission() {
    co_return false;
}

QCoro::Task<bool> NoAudioRecorder::start(QString) {
    co_return false;
}

QCoro::Task<RecorderStopResult> NoAudioRecorder::stop() {
    // The same empty result as a stop that yields no path: not a failure.
    co_return RecorderStopResult{};
}

QCoro::Task<void> NoAudioRecorder::dispose() {
    co_return;
}

std::unique_ptr<AudioRecorder> makePlatformAudioRecorder(engine::Engine* engine) {
    auto* service = engine ? engine->service<plugins::RecordService>() : nullptr;
    if (service)
        return std::make_unique<PluginAudioRecorder>(service);
    qCWarning(lcRecorder) << "the host publishes no record service: voice messages cannot be recorded";
    return std::make_unique<NoAudioRecorder>();
}

} // namespace zanth
