#include "voice_record_state.h"

#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/helpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <numeric>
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
    : QObject(parent), m_recorder(recorder ? std::move(recorder) : std::make_unique<NoAudioRecorder>()),
      m_maxDuration(maxDuration), m_recordingsFolder(std::move(recordingsFolder)) {
    m_formatedDuration.setBinding(
        [this] { return helpers::prettifyDuration(std::chrono::milliseconds(m_durationMs.value())); });
}

VoiceRecordState::~VoiceRecordState() {
    m_timer.reset();
    // The recorder stops when it goes; only then may its file be deleted.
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
    reset();
    co_return;
}

QCoro::Task<void> VoiceRecordState::record() {
    // A second start would orphan the running recording and its file.
    if (m_isRecording || m_stopping)
        co_return;
    reset();
    QPointer<VoiceRecordState> self(this);
    QString path;
    try {
        auto asking = m_recorder->hasPermission();
        const bool granted = co_await std::move(asking);
        if (!self)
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
            auto starting = m_recorder->start(path);
            started = co_await std::move(starting);
            if (!self) {
                removeFile(path);
                co_return;
            }
        }
        if (started) {
            if (m_isRecording)
                startTimer();
            co_return;
        }
    } catch (...) {
        if (!self) {
            removeFile(path);
            co_return;
        }
    }
    PropertyBatch batch;
    m_isRecording = false;
    m_isRecordGranted = false;
    removeFile(std::exchange(m_pendingPath, {}));
}

void VoiceRecordState::startTimer() {
    if (!m_isRecording)
        return;
    m_timer = timers::periodic(kTick, [this] { tick(); });
}

void VoiceRecordState::stopTimer() {
    m_timer.reset();
}

void VoiceRecordState::tick() {
    // Counted in ticks, not read from a clock.
    m_durationMs = m_durationMs.value() + kTick.count();
    if (m_durationMs.value() >= m_maxDuration.count()) {
        auto stopping = stop();
        Q_UNUSED(stopping)
    }
}

QCoro::Task<void> VoiceRecordState::stop(bool dismiss) {
    if (!m_isRecording || m_stopping)
        co_return;
    stopTimer();
    m_stopping = true;
    const QString pending = std::exchange(m_pendingPath, {});
    QPointer<VoiceRecordState> self(this);
    RecorderStopResult stopped;
    bool stopFailed = false;
    try {
        auto stopping = m_recorder->stop();
        stopped = co_await std::move(stopping);
        stopFailed = stopped.failed;
    } catch (...) {
        stopFailed = true;
    }
    const QString path = stopped.path.value_or(QString());
    if (!self) {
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
    m_stopping = true;
    const QString pending = std::exchange(m_pendingPath, {});
    QPointer<VoiceRecordState> self(this);
    QString path;
    try {
        auto stopping = m_recorder->stop();
        const RecorderStopResult stopped = co_await std::move(stopping);
        path = stopped.path.value_or(QString());
    } catch (...) {
    }
    removeFile(pending);
    removeFile(path);
    if (!self)
        co_return;
    try {
        auto disposing = m_recorder->dispose();
        co_await std::move(disposing);
    } catch (...) {
    }
    if (self)
        m_stopping = false;
}

} // namespace zanth
