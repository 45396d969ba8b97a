#include "voice_record_state.h"

#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/helpers.h"
#include "zanth_common/stores/base/binding_storage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <utility>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace zanth {

namespace {

constexpr qsizetype kWavHeaderSizeBytes = 44;
constexpr qsizetype kNotRiffWindowCount = 125;
constexpr double kQuietLift = 31.0;

void postFailure() {
    AppException failure;
    failure.message = QString::fromUtf8(VoiceRecordState::kFailureMessage);
    failure.show = false;
    EventBus::instance().post(failure);
}

void removeFile(const QString& path) {
    if (!path.isEmpty())
        QFile::remove(path);
}

} // namespace

std::optional<QList<double>> getAmplitudesByBytesFile(const QByteArray& bytes) {
    if (bytes.size() < kWavHeaderSizeBytes)
        return std::nullopt;
    if (!bytes.startsWith("RIFF"))
        return QList<double>(kNotRiffWindowCount, 0.0);
    const auto* header = reinterpret_cast<const uchar*>(bytes.constData());
    const quint16 channels = qFromLittleEndian<quint16>(header + 22);
    const quint32 sampleRate = qFromLittleEndian<quint32>(header + 24);
    // sampleRate * 0.1 rounded down, without the floating point.
    const qsizetype windowSize = qsizetype(sampleRate / 10);
    QList<double> windows;
    if (windowSize == 0)
        return windows;

    const uchar* data = header + kWavHeaderSizeBytes;
    const qsizetype dataSize = bytes.size() - kWavHeaderSizeBytes;
    // Mono keeps every byte, anything else the bytes at even positions.
    const qsizetype stride = channels == 1 ? 1 : 2;
    const qsizetype sampleCount = (dataSize + stride - 1) / stride;
    const qsizetype windowCount = sampleCount / windowSize;
    windows.reserve(windowCount);
    for (qsizetype w = 0; w < windowCount; ++w) {
        quint64 sum = 0;
        const qsizetype first = w * windowSize;
        for (qsizetype i = first; i < first + windowSize; ++i)
            sum += data[i * stride];
        windows.append(double(sum) / double(windowSize));
    }
    return windows;
}

QList<double> normalizeWaveDataWindows(const QList<double>& windows, double highest) {
    QList<double> waveform;
    if (windows.isEmpty())
        return waveform;
    const double average = std::accumulate(windows.begin(), windows.end(), 0.0) / double(windows.size());
    const double lift = highest < kQuietLift ? kQuietLift - highest : 0.0;
    waveform.reserve(windows.size());
    for (const double value : windows) {
        double delta = value - average;
        if (value == 0.0 || std::isinf(value) || delta < 1.0)
            delta = 0.0;
        waveform.append(delta > 0.0 ? std::max(0.0, delta + lift) : 0.0);
    }
    return waveform;
}

VoiceRecordState::VoiceRecordState(std::unique_ptr<AudioRecorder> recorder,
                                   std::chrono::milliseconds maxDuration, QString recordingsFolder,
                                   QObject* parent)
    : QObject(parent), m_recorder(std::move(recorder)), m_maxDuration(maxDuration),
      m_recordingsFolder(std::move(recordingsFolder)) {
    reserveBindingStorage(this, m_isRecording, m_durationMs, m_formatedDuration, m_isRecordGranted, m_result);
    if (!m_recorder)
        throw std::invalid_argument("VoiceRecordState: a recorder is required");
    m_formatedDuration.setBinding(
        [this] { return helpers::prettifyDuration(std::chrono::milliseconds(m_durationMs.value())); });
}

VoiceRecordState::~VoiceRecordState() {
    m_lifetime.end();
    // The recorder stops when it goes (unless an action still awaits it and stops it itself);
    // only then may its file be deleted.
    m_recorder.reset();
    removeFile(m_pendingPath);
}

QString VoiceRecordState::privateRecordingsFolder() {
#ifdef Q_OS_UNIX
    const QString name = QStringLiteral("voice-recordings-") + QString::number(::getuid());
#else
    const QString name = QStringLiteral("voice-recordings");
#endif
    const QString path = QDir::tempPath() + QLatin1Char('/') + name;
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    QDir().mkdir(path, ownerOnly);
    const QFileInfo info(path);
    // Someone else's folder, or a link planted under the expected name, is not ours to write into.
    if (info.isSymLink() || !info.isDir())
        return {};
#ifdef Q_OS_UNIX
    if (info.ownerId() != ::getuid())
        return {};
#endif
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    if (info.permissions().testAnyFlags(others) && !QFile::setPermissions(path, ownerOnly))
        return {};
    return path;
}

QString VoiceRecordState::generateFilePath(const QString& folder) const {
    const qint64 micros = clock::now().toMSecsSinceEpoch() * 1000;
    return folder + QStringLiteral("/recording") + QString::number(micros) + QStringLiteral(".wav");
}

QCoro::Task<void> VoiceRecordState::initialize() {
    m_lifetime.restart();
    // A stop of the previous run never comes back to say it is done.
    m_stopping = false;
    reset();
    co_return;
}

QCoro::Task<void> VoiceRecordState::record() {
    const auto guard = m_lifetime.guard();
    // Disposed: nothing records until the store is initialised again. A second start would
    // orphan the running recording and its file.
    if (!guard.alive() || m_isRecording || m_stopping)
        co_return;
    reset();
    const std::shared_ptr<AudioRecorder> recorder = m_recorder;
    QString path;
    try {
        auto asking = recorder->hasPermission();
        const bool granted = co_await std::move(asking);
        if (!guard.alive())
            co_return;
        if (!granted) {
            m_isRecordGranted = false;
            co_return;
        }
        {
            PropertyBatch batch;
            m_isRecordGranted = true;
            m_isRecording = true;
        }
        const QString folder = m_recordingsFolder.isEmpty() ? privateRecordingsFolder() : m_recordingsFolder;
        bool started = false;
        if (!folder.isEmpty() && QDir().mkpath(folder)) {
            path = generateFilePath(folder);
            m_pendingPath = path;
            auto starting = recorder->start(path);
            started = co_await std::move(starting);
            if (!guard.alive()) {
                // Disposed while it started: it may run on past the dispose's stop, so stop it here.
                if (started) {
                    auto discarding = discardRecording(recorder, path);
                    co_await std::move(discarding);
                } else {
                    removeFile(path);
                }
                co_return;
            }
        }
        if (started) {
            if (m_isRecording)
                startTimer();
            co_return;
        }
    } catch (...) {
        if (!guard.alive()) {
            removeFile(path);
            co_return;
        }
    }
    PropertyBatch batch;
    m_isRecording = false;
    m_isRecordGranted = false;
    removeFile(std::exchange(m_pendingPath, {}));
}

QCoro::Task<void> VoiceRecordState::discardRecording(std::shared_ptr<AudioRecorder> recorder, QString path) {
    QString written;
    try {
        auto stopping = recorder->stop();
        const RecorderStopResult stopped = co_await std::move(stopping);
        written = stopped.path.value_or(QString());
    } catch (...) {
    }
    removeFile(path);
    if (written != path)
        removeFile(written);
}

void VoiceRecordState::startTimer() {
    if (!m_isRecording)
        return;
    m_timer = m_lifetime.repeat(kTick, [this] { tick(); });
}

void VoiceRecordState::stopTimer() {
    m_timer.cancel();
    m_timer = {};
}

void VoiceRecordState::tick() {
    // Counted in ticks, not read from a clock.
    m_durationMs = m_durationMs.value() + kTick.count();
    if (m_durationMs.value() >= m_maxDuration.count())
        spawn(this, stop(), "VoiceRecordState::stop");
}

QCoro::Task<void> VoiceRecordState::stop(bool dismiss) {
    const auto guard = m_lifetime.guard();
    if (!m_isRecording || m_stopping)
        co_return;
    stopTimer();
    m_stopping = true;
    const QString pending = std::exchange(m_pendingPath, {});
    const std::shared_ptr<AudioRecorder> recorder = m_recorder;
    RecorderStopResult stopped;
    bool stopFailed = false;
    try {
        auto stopping = recorder->stop();
        stopped = co_await std::move(stopping);
        stopFailed = stopped.failed;
    } catch (...) {
        stopFailed = true;
    }
    const QString path = stopped.path.value_or(QString());
    if (!guard.alive()) {
        removeFile(pending);
        removeFile(path);
        co_return;
    }
    if (stopFailed || dismiss || path.isEmpty())
        m_result = std::nullopt;
    else
        readResult(path);
    // Read or not, the recording does not stay on disk.
    removeFile(pending);
    if (path != pending)
        removeFile(path);
    m_stopping = false;
    reset(false);
}

void VoiceRecordState::readResult(const QString& path) {
    QFile file(path);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    const std::optional<QList<double>> windows =
        bytes.isEmpty() ? std::nullopt : getAmplitudesByBytesFile(bytes);
    if (!windows || windows->isEmpty()) {
        m_result = std::nullopt;
        postFailure();
        return;
    }
    m_windowValues = *windows;
    m_highestWindowValue = *std::max_element(windows->begin(), windows->end());
    VoiceRecordResult result;
    result.bytes = bytes;
    result.fileName = QFileInfo(path).fileName();
    result.duration = duration();
    result.waveform = normalizeWaveDataWindows(m_windowValues, *m_highestWindowValue);
    m_result = std::move(result);
}

void VoiceRecordState::reset(bool removeResult) {
    PropertyBatch batch;
    m_windowValues.clear();
    stopTimer();
    m_durationMs = 0;
    m_isRecording = false;
    m_highestWindowValue.reset();
    m_isRecordGranted = false;
    if (removeResult)
        m_result = std::nullopt;
}

QCoro::Task<void> VoiceRecordState::dispose() {
    reset();
    m_lifetime.end();
    // A stop still out never comes back to say it is done.
    m_stopping = false;
    // From here on nothing of the store is touched: it may be destroyed while the recorder stops.
    const std::shared_ptr<AudioRecorder> recorder = m_recorder;
    const QString pending = std::exchange(m_pendingPath, {});
    QString path;
    try {
        auto stopping = recorder->stop();
        const RecorderStopResult stopped = co_await std::move(stopping);
        path = stopped.path.value_or(QString());
    } catch (...) {
    }
    removeFile(pending);
    removeFile(path);
    try {
        auto disposing = recorder->dispose();
        co_await std::move(disposing);
    } catch (...) {
    }
}

} // namespace zanth
