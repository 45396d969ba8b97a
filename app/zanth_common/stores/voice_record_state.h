#pragma once

#include "zanth_common/models/settings_groups/ui_value_models.h"
#include "zanth_common/services/platform/audio_recorder.h"
#include "zanth_common/stores/base/lifecycle.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QProperty>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace zanth {

// The mean of the sample bytes per 0.1 s window of a WAV file: 125 zeros when it does not
// begin with "RIFF", none when it is shorter than its 44-byte header.
std::optional<QList<double>> getAmplitudesByBytesFile(const QByteArray& bytes);
// Only windows at least 1 above the mean show a bar; quiet recordings are lifted to 31.
QList<double> normalizeWaveDataWindows(const QList<double>& windows, double highest);

// Records one voice message at a time into a WAV file, counts its length and stops by itself
// at the maximum; the result holds the file's bytes and a waveform read from them.
class VoiceRecordState : public QObject, public Initializable, public Disposable {
    Q_OBJECT
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY isRecordingChanged BINDABLE bindableIsRecording)
    Q_PROPERTY(qint64 durationMs READ durationMs NOTIFY durationChanged BINDABLE bindableDurationMs)
    Q_PROPERTY(QString formatedDuration READ formatedDuration NOTIFY formatedDurationChanged BINDABLE
                   bindableFormatedDuration)
    Q_PROPERTY(bool isRecordGranted READ isRecordGranted NOTIFY isRecordGrantedChanged BINDABLE
                   bindableIsRecordGranted)
public:
    static constexpr std::chrono::milliseconds kMaxDuration{120000};
    static constexpr std::chrono::milliseconds kTick{10};
    static constexpr const char* kFailureMessage = "Не удалось сделать запись, проверьте микрофон";

    // `recorder` is required (std::invalid_argument otherwise): makePlatformAudioRecorder gives the
    // host's, or one that is never granted the microphone. `recordingsFolder` empty: a private folder
    // of the user's own below the temporary folder.
    explicit VoiceRecordState(std::unique_ptr<AudioRecorder> recorder,
                              std::chrono::milliseconds maxDuration = kMaxDuration,
                              QString recordingsFolder = {}, QObject* parent = nullptr);
    ~VoiceRecordState() override;

    bool isRecording() const { return m_isRecording; }
    QBindable<bool> bindableIsRecording() { return &m_isRecording; }
    std::chrono::milliseconds duration() const { return std::chrono::milliseconds(m_durationMs.value()); }
    qint64 durationMs() const { return m_durationMs; }
    QBindable<qint64> bindableDurationMs() { return &m_durationMs; }
    QString formatedDuration() const { return m_formatedDuration; }
    QBindable<QString> bindableFormatedDuration() { return &m_formatedDuration; }
    bool isRecordGranted() const { return m_isRecordGranted; }
    QBindable<bool> bindableIsRecordGranted() { return &m_isRecordGranted; }
    std::optional<VoiceRecordResult> result() const { return m_result; }
    QBindable<std::optional<VoiceRecordResult>> bindableResult() { return &m_result; }

    QCoro::Task<void> initialize() override;
    QCoro::Task<void> record();
    QCoro::Task<void> stop(bool dismiss = false);
    // Drops the recording, its file and what a record or stop still out would bring back.
    QCoro::Task<void> dispose() override;

    // The folder below the temporary folder that only this user may enter; empty when it
    // cannot be made so.
    static QString privateRecordingsFolder();
    // Where this recorder writes: the folder it was given, else the private one.
    QString recordingsFolder() const {
        return m_recordingsFolder.isEmpty() ? privateRecordingsFolder() : m_recordingsFolder;
    }

Q_SIGNALS:
    void isRecordingChanged();
    void durationChanged();
    void formatedDurationChanged();
    void isRecordGrantedChanged();
    void resultChanged();

private:
    void reset(bool removeResult = true);
    void startTimer();
    void stopTimer();
    void tick();
    QString generateFilePath(const QString& folder) const;
    void readResult(const QString& path);
    // Stops a recording that nobody wants any more and deletes what it wrote; touches no store.
    static QCoro::Task<void> discardRecording(std::shared_ptr<AudioRecorder> recorder, QString path);

    // Shared with the actions that await it, so it outlives a store destroyed meanwhile.
    std::shared_ptr<AudioRecorder> m_recorder;
    std::chrono::milliseconds m_maxDuration;
    QString m_recordingsFolder;
    Lifetime::TimerHandle m_timer;
    QList<double> m_windowValues;
    std::optional<double> m_highestWindowValue;
    QString m_pendingPath;   // the file of the running recording, deleted however it ends
    bool m_stopping = false; // a stop awaits the recorder

    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(VoiceRecordState, bool, m_isRecording, false,
                                         &VoiceRecordState::isRecordingChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(VoiceRecordState, qint64, m_durationMs, 0,
                                         &VoiceRecordState::durationChanged)
    Q_OBJECT_BINDABLE_PROPERTY(VoiceRecordState, QString, m_formatedDuration,
                               &VoiceRecordState::formatedDurationChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(VoiceRecordState, bool, m_isRecordGranted, false,
                                         &VoiceRecordState::isRecordGrantedChanged)
    Q_OBJECT_BINDABLE_PROPERTY(VoiceRecordState, std::optional<VoiceRecordResult>, m_result,
                               &VoiceRecordState::resultChanged)

    // Holds the duration timer.
    Lifetime m_lifetime;
};

} // namespace zanth
