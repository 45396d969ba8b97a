/*
 * Drives the voice recording store with a fake recorder and hand-turned timers, so that two
 * minutes pass without waiting. The fake writes real files into a temporary folder, which the
 * store reads, turns into a result with a waveform and deletes. Failures come back over the event
 * bus and are gathered by the fixture. The last tests call the two waveform functions directly
 * with small files and lists.
 */
#include "common/manual_timers.h"
#include "common/qt_printers.h"
#include "common/run_sync.h"
#include "wav_bytes.h"
#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/stores/voice_record_state.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>
#include <stdexcept>

using namespace std::chrono_literals;
using namespace zanth;
using testing_support::ManualTimers;
using testing_support::runSync;
using testing_support::wavFile;
using testing_support::windowsOf;

namespace {

// Writes the bytes it is given into the file when the recording stops.
class FakeRecorder final : public AudioRecorder {
public:
    // These switches are set by a test before the call they concern; the counters show which calls
    // the store really made.
    bool granted = true;
    bool startSucceeds = true;
    bool stopFails = false;
    bool throwOnPermission = false;
    QByteArray fileBytes;
    QString startedPath;
    int starts = 0, stops = 0, disposals = 0;
    // The call named here waits until the test calls release().
    enum class Hold { none, permission, start, stop } hold = Hold::none;
    // Filled in when a held call suspends, so it may be called only after that, and once for each
    // hold.
    std::function<void()> release;

    QCoro::Task<bool> hasPermission() override {
        // As this is a coroutine, the exception reaches the store when it awaits the task.
        if (throwOnPermission)
            throw std::runtime_error("no audio service");
        auto waiting = waitIf(Hold::permission);
        co_await std::move(waiting);
        co_return granted;
    }
    QCoro::Task<bool> start(QString path) override {
        // Counted before the wait, so a start that is still held shows up as 1.
        ++starts;
        startedPath = path;
        writeFile(QByteArray()); // like a real recorder, the file exists from the start
        auto waiting = waitIf(Hold::start);
        co_await std::move(waiting);
        co_return startSucceeds;
    }
    QCoro::Task<RecorderStopResult> stop() override {
        ++stops;
        auto waiting = waitIf(Hold::stop);
        co_await std::move(waiting);
        RecorderStopResult result;
        // Without an earlier start there is no path to write to, so the result goes back
        // untouched.
        if (startedPath.isEmpty())
            co_return result;
        // The file is written even when the stop is to fail, which lets a test check that the
        // store deletes it in that case too.
        writeFile(fileBytes);
        if (stopFails)
            result.failed = true;
        else
            result.path = startedPath;
        co_return result;
    }
    QCoro::Task<void> dispose() override {
        ++disposals;
        co_return;
    }

private:
    QCoro::Task<void> waitIf(Hold at) {
        if (hold != at)
            co_return;
        // Cleared before waiting, so just one call is held. The stop made by a dispose meanwhile
        // then passes straight through.
        hold = Hold::none;
        // Hands the suspended coroutine to release. Calling release resumes it on the caller's
        // stack, so the test sees the effects as soon as release returns.
        struct Awaiter {
            std::function<void()>* resume;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<> h) {
                *resume = [h] { h.resume(); };
            }
            void await_resume() const noexcept {}
        };
        Awaiter awaiter{&release};
        co_await awaiter;
    }
    // Truncating makes the final bytes replace the empty file made by start.
    void writeFile(const QByteArray& bytes) {
        QFile file(startedPath);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(bytes);
    }
};

class VoiceRecord : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        auto owned = std::make_unique<FakeRecorder>();
        // The store takes over the recorder below; this pointer stays usable for as long as the
        // store lives.
        recorder = owned.get();
        // 16 kHz mono: one window per 1600 bytes.
        recorder->fileBytes =
            wavFile(1, 16000, windowsOf(1600, {10, 10, 10, 50, 0}) + QByteArray(100, char(255)));
        state =
            std::make_unique<VoiceRecordState>(std::move(owned), VoiceRecordState::kMaxDuration, folder());
        subscription = EventBus::instance().subscribe<AppException>(
            &context, [this](const AppException& e) { failures.push_back(e); });
    }

    QString folder() const { return dir.filePath("voice"); }
    // Hidden files count as well, so a leftover cannot go unnoticed. A folder that does not exist
    // yields an empty list.
    QStringList filesLeft() const { return QDir(folder()).entryList(QDir::Files | QDir::Hidden); }
    // Reports on the bus arrive only when the event loop turns, so a test calls this before it
    // looks at failures, also when it expects none.
    void deliverEvents() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    void recordFor(std::chrono::milliseconds length, bool dismiss = false) {
        runSync(state->record());
        timers.advance(length);
        runSync(state->stop(dismiss));
    }

    // Declared ahead of the store, so the store is gone before the timers are.
    ManualTimers timers;
    QTemporaryDir dir;
    FakeRecorder* recorder = nullptr;
    std::unique_ptr<VoiceRecordState> state;
    QObject context;
    Subscription subscription;
    std::vector<AppException> failures;
};

} // namespace

TEST_F(VoiceRecord, StopsByItselfAfterTwoMinutesWithItsDurationAndTheWaveformOfTheFile) {
    EXPECT_EQ(state->formatedDuration(), "0:00,00");
    runSync(state->record());
    EXPECT_TRUE(state->isRecording());
    EXPECT_TRUE(state->isRecordGranted());
    EXPECT_TRUE(recorder->startedPath.startsWith(folder() + "/recording"));
    EXPECT_TRUE(recorder->startedPath.endsWith(".wav"));

    timers.advance(65300ms);
    // 65300 ms are 1 minute, 5 seconds and 30 hundredths.
    EXPECT_EQ(state->formatedDuration(), "1:05,30");
    // Goes on to 119990 ms, one 10 ms step short of the limit, where it must still be recording.
    timers.advance(120000ms - 65300ms - 10ms);
    EXPECT_TRUE(state->isRecording());
    EXPECT_EQ(state->formatedDuration(), "1:59,99");
    // Reaching 120000 ms stops the recording from within the timer. No runSync is needed, as the
    // fake holds nothing and the stop runs through at once.
    timers.advance(10ms);

    EXPECT_FALSE(state->isRecording());
    EXPECT_FALSE(state->isRecordGranted());
    EXPECT_EQ(state->formatedDuration(), "0:00,00");
    EXPECT_EQ(timers.activeCount(), 0);
    EXPECT_EQ(recorder->stops, 1);
    const auto result = state->result();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->duration, 120000ms);
    EXPECT_EQ(result->bytes, recorder->fileBytes);
    // The result carries the bare file name, without the folder.
    EXPECT_EQ(result->fileName, QFileInfo(recorder->startedPath).fileName());
    EXPECT_TRUE(result->text.isEmpty());
    // Mean 16, loud enough for no lift: only the 50-window stands 34 above it; the last
    // 100 bytes make no full window.
    EXPECT_EQ(result->waveform, (QList<double>{0, 0, 0, 34, 0}));
    EXPECT_TRUE(filesLeft().isEmpty()) << filesLeft().join(", ");
    deliverEvents();
    EXPECT_TRUE(failures.empty());
}

TEST_F(VoiceRecord, StopWhenIdleKeepsTheResultDismissDropsItAndARecordClearsIt) {
    recordFor(1500ms);
    ASSERT_TRUE(state->result().has_value());
    EXPECT_EQ(state->result()->duration, 1500ms);

    runSync(state->stop()); // not recording: nothing changes
    // The recorder is not asked again, so the count stays at the 1 from the first recording.
    EXPECT_EQ(recorder->stops, 1);
    ASSERT_TRUE(state->result().has_value());

    int resultChanges = 0;
    // Counts how often the result changes: starting a record must clear the old one in a single
    // step.
    auto notifier = state->bindableResult().addNotifier([&] { ++resultChanges; });
    runSync(state->record());
    EXPECT_FALSE(state->result().has_value());
    EXPECT_EQ(resultChanges, 1);

    timers.advance(300ms);
    runSync(state->stop(true));
    EXPECT_FALSE(state->result().has_value());
    EXPECT_EQ(recorder->stops, 2);
    EXPECT_TRUE(filesLeft().isEmpty()) << "a dismissed recording leaves no file";
    EXPECT_EQ(timers.activeCount(), 0);
}

TEST_F(VoiceRecord, UnusableFilesTakeTheRecordingFailurePath) {
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // Each file fails at another point. 1599 bytes are one short of a window at 16 kHz, and at a
    // rate of 9 a tenth of a second holds no whole sample, so there is no window size.
    const Case cases[] = {
        {"empty file", QByteArray()},
        {"shorter than its header", wavFile(1, 16000, {}).left(30)},
        {"header only", wavFile(1, 16000, {})},
        {"less than one window", wavFile(1, 16000, QByteArray(1599, char(40)))},
        {"sample rate below 10", wavFile(1, 9, QByteArray(500, char(40)))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one store, so each also shows that the failure before it left the store
        // able to record.
        failures.clear();
        recorder->fileBytes = c.bytes;
        recordFor(200ms);
        EXPECT_FALSE(state->result().has_value());
        EXPECT_FALSE(state->isRecording());
        deliverEvents();
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0].message, "Не удалось сделать запись, проверьте микрофон");
        EXPECT_FALSE(failures[0].show);
        EXPECT_TRUE(filesLeft().isEmpty());
    }

    failures.clear();
    // 3200 bytes make two full windows, so the file is usable and the missing result is due to the
    // failed stop alone.
    recorder->fileBytes = wavFile(1, 16000, QByteArray(3200, char(40)));
    recorder->stopFails = true;
    recordFor(200ms);
    EXPECT_FALSE(state->result().has_value());
    deliverEvents();
    EXPECT_TRUE(failures.empty()) << "a recorder that fails to stop is not reported";
    EXPECT_TRUE(filesLeft().isEmpty());
}

TEST_F(VoiceRecord, RefusedOrFailingStartsLeaveTheStoreIdle) {
    recorder->granted = false;
    runSync(state->record());
    EXPECT_FALSE(state->isRecording());
    EXPECT_FALSE(state->isRecordGranted());
    // A refusal ends the attempt before the recorder is started.
    EXPECT_EQ(recorder->starts, 0);

    recorder->granted = true;
    // Permission is given this time, yet the store must drop its granted flag once the start
    // fails.
    recorder->startSucceeds = false;
    runSync(state->record());
    EXPECT_FALSE(state->isRecording());
    EXPECT_FALSE(state->isRecordGranted());
    EXPECT_EQ(timers.activeCount(), 0);
    EXPECT_TRUE(filesLeft().isEmpty()) << "a failed start leaves no file behind";

    // The exception must not leave record; the store ends up idle as after a refusal.
    recorder->throwOnPermission = true;
    runSync(state->record());
    EXPECT_FALSE(state->isRecording());
    EXPECT_FALSE(state->isRecordGranted());
}

TEST_F(VoiceRecord, ASecondRecordWhileRecordingKeepsTheRunningOne) {
    runSync(state->record());
    timers.advance(500ms);
    runSync(state->record());
    EXPECT_EQ(recorder->starts, 1);
    EXPECT_TRUE(state->isRecording());
    // The running time was not set back to zero by the second call.
    EXPECT_EQ(state->duration(), 500ms);
}

TEST_F(VoiceRecord, DisposeStopsTheRecorderAndDeletesTheFile) {
    runSync(state->record());
    timers.advance(300ms);
    runSync(state->dispose());
    EXPECT_FALSE(state->isRecording());
    EXPECT_FALSE(state->result().has_value());
    EXPECT_EQ(recorder->stops, 1);
    EXPECT_EQ(recorder->disposals, 1);
    EXPECT_EQ(timers.activeCount(), 0);
    EXPECT_TRUE(filesLeft().isEmpty());
}

TEST_F(VoiceRecord, ADisposeWhileTheRecorderIsAskedLeavesNothingBehind) {
    using Hold = FakeRecorder::Hold;
    // While the permission is asked: nothing starts.
    recorder->hold = Hold::permission;
    // The tasks are not awaited: record runs up to the held permission and waits there, and
    // dispose is called in between.
    auto asking = state->record();
    auto disposing = state->dispose();
    // Record goes on after the dispose and has to notice it, or it would start a recorder nobody
    // stops.
    recorder->release();
    EXPECT_EQ(recorder->starts, 0);
    EXPECT_FALSE(state->isRecordGranted());
    EXPECT_FALSE(state->isRecording());
    runSync(state->record());
    EXPECT_EQ(recorder->starts, 0) << "a disposed store records again only once initialised";

    // While the recorder starts: the recording that starts after all is stopped and deleted.
    runSync(state->initialize());
    recorder->hold = Hold::start;
    auto starting = state->record();
    ASSERT_EQ(recorder->starts, 1);
    // A baseline, as the earlier dispose may have called stop already.
    const int stopsBefore = recorder->stops;
    auto disposingAgain = state->dispose();
    recorder->release();
    EXPECT_EQ(recorder->stops, stopsBefore + 2) << "the dispose's stop, then the late start's";
    EXPECT_FALSE(state->isRecording());
    EXPECT_EQ(timers.activeCount(), 0);
    EXPECT_TRUE(filesLeft().isEmpty()) << filesLeft().join(", ");

    // While the recorder stops: no result.
    runSync(state->initialize());
    runSync(state->record());
    timers.advance(500ms);
    // The file written after the release is usable, so only the dispose explains why no result
    // appears.
    recorder->hold = Hold::stop;
    auto stopping = state->stop();
    auto disposingThird = state->dispose();
    recorder->release();
    EXPECT_FALSE(state->result().has_value());
    EXPECT_TRUE(filesLeft().isEmpty()) << filesLeft().join(", ");
    deliverEvents();
    EXPECT_TRUE(failures.empty());

    // The next run works as before.
    runSync(state->initialize());
    recordFor(300ms);
    ASSERT_TRUE(state->result().has_value());
    EXPECT_EQ(state->result()->duration, 300ms);
}

TEST(VoiceRecordCollaborators, ARecorderIsRequired) {
    // The check is made at construction, so a missing recorder does not wait for the first
    // recording to show.
    EXPECT_THROW(VoiceRecordState(nullptr), std::invalid_argument);
}

TEST(VoiceRecordFolder, TheDefaultFolderIsTheUsersAlone) {
    const QString folder = VoiceRecordState::privateRecordingsFolder();
    ASSERT_FALSE(folder.isEmpty());
    const QFileInfo info(folder);
    EXPECT_TRUE(info.isDir());
    // A link is refused even if it leads to a folder, as the files would then land somewhere else.
    EXPECT_FALSE(info.isSymLink());
    // Masks out the owner's bits; what is left for the group and others has to be nothing.
    EXPECT_EQ(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                    QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
}

TEST(VoiceWaveform, WindowValuesOfAFile) {
    using testing_support::wavHeader;
    // A full-length header without the RIFF mark gives a flat line of 125 zeros, while a file too
    // short for its header gives no value, even if it starts with RIFF.
    EXPECT_EQ(getAmplitudesByBytesFile(QByteArray(44, 'x')), QList<double>(125, 0.0)) << "no RIFF";
    EXPECT_FALSE(getAmplitudesByBytesFile(QByteArray("RIFF", 4)).has_value()) << "shorter than the header";
    // Mono at 16 kHz: a window per 1600 bytes, leftovers ignored.
    EXPECT_EQ(getAmplitudesByBytesFile(wavFile(1, 16000, windowsOf(1600, {7, 9}) + QByteArray(1599, 100))),
              (QList<double>{7, 9}));
    // Stereo keeps the bytes at even positions only: 2 windows of 1600 kept bytes.
    QByteArray stereo;
    // Of 6400 bytes the 3200 at even positions are kept. Had the others been read, the value 200
    // would raise the means above 20.
    for (int i = 0; i < 6400; ++i)
        stereo.append(char(i % 2 == 0 ? 20 : 200));
    EXPECT_EQ(getAmplitudesByBytesFile(wavFile(2, 16000, stereo)), (QList<double>{20, 20}));
    // 44.1 kHz: 4410 bytes a window; the mean of a mixed window.
    QByteArray mixed = QByteArray(2205, char(0)) + QByteArray(2205, char(255));
    // Bytes count as 0 to 255, so half zeros and half 255 give 127.5; read as signed, 255 would be
    // -1.
    EXPECT_EQ(getAmplitudesByBytesFile(wavFile(1, 44100, mixed)), (QList<double>{127.5}));
    // An empty list, unlike no value: the file could be read but yields no windows.
    EXPECT_EQ(getAmplitudesByBytesFile(wavFile(1, 9, QByteArray(100, 1))), QList<double>())
        << "no window size";
}

// A window well above the mean becomes its distance to it, plus a lift when the highest window is
// below 31: 8 - 3.5 + 23 = 27.5. The others become 0, so a nearly even recording shows a flat
// line.
TEST(VoiceWaveform, OnlyWindowsAboveTheMeanShowAndQuietOnesAreLifted) {
    // Mean 3.5, highest 8: lifted by 31 - 8.
    EXPECT_EQ(normalizeWaveDataWindows({2, 2, 2, 8}, 8), (QList<double>{0, 0, 0, 4.5 + 23}));
    // Every window below mean + 1.
    EXPECT_EQ(normalizeWaveDataWindows({5, 5.5, 5, 5.5}, 5.5), (QList<double>{0, 0, 0, 0}));
    // Loud: no lift; a zero window stays 0 even far below the mean.
    EXPECT_EQ(normalizeWaveDataWindows({0, 40, 100}, 100), (QList<double>{0, 0, 100 - 140.0 / 3}));
    // Silence must stay flat: no window stands above the mean of 0, so the lift is not added to
    // any.
    EXPECT_EQ(normalizeWaveDataWindows(QList<double>(125, 0.0), 0), QList<double>(125, 0.0));
}
