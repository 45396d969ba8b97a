// The one real recording and the one real playback: the record plug-in captures through
// QAudioSource from the null source, and the audio player plug-in plays into the null sink, of a
// PulseAudio daemon that the test starts in a folder of its own.

#include "common/qt_printers.h"
#include "common/run_sync.h"
#include "engine/engine.h"
#include "engine/plugin_registrar.h"
#include "plugins/audio_player/audio_player_service.h"
#include "plugins/record/record_service.h"
#include "wav_bytes.h"
#include "zanth_common/services/platform/audio_player.h"
#include "zanth_common/stores/audio_player_state.h"
#include "zanth_common/services/platform/audio_recorder.h"
#include "zanth_common/stores/voice_record_state.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLibrary>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtEndian>
#include <gtest/gtest.h>

#include <chrono>
#include <map>

#include <csignal>
#include <sys/prctl.h>

using namespace std::chrono_literals;
using namespace zanth;

namespace {

// Sets environment variables for the test's lifetime and puts the old values back.
class ScopedEnvironment {
public:
    // A variable that was not set before is removed again rather than left empty, since programs
    // can tell the two apart.
    ~ScopedEnvironment() {
        for (const auto& [name, old] : m_saved) {
            if (old.has_value())
                qputenv(name.c_str(), *old);
            else
                qunsetenv(name.c_str());
        }
    }
    // Only the first call for a name saves the old value. A second call would otherwise save the
    // test's own value and the destructor would restore that.
    void set(const char* name, const QString& value) {
        if (!m_saved.count(name))
            m_saved[name] = qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
        qputenv(name, value.toUtf8());
    }

private:
    std::map<std::string, std::optional<QByteArray>> m_saved;
};

// Gives each test a sound daemon of its own with one null sink and one null source. SetUp returns
// normally only once the daemon's socket exists and this process points to it, so a test body can
// open audio at once.
class PulseCapture : public ::testing::Test {
protected:
    void SetUp() override {
        const QString pulseaudio = QStandardPaths::findExecutable("pulseaudio");
        // A skip here also keeps the test body from running, but TearDown still runs, with a
        // daemon that was not started.
        if (pulseaudio.isEmpty())
            GTEST_SKIP() << "pulseaudio is not installed (scripts/install-deps.sh installs it)";
        ASSERT_TRUE(dir.isValid());
        for (const char* sub : {"home", "runtime", "config", "state", "recordings"})
            ASSERT_TRUE(QDir().mkpath(dir.filePath(sub)));
        // A runtime folder in the XDG sense has to be accessible to its owner alone.
        QFile::setPermissions(dir.filePath("runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        socket = dir.filePath("runtime/native");
        QFile clientConf(dir.filePath("client.conf"));
        ASSERT_TRUE(clientConf.open(QIODevice::WriteOnly));
        // Keeps the client library from starting a daemon by itself if the connection fails, which
        // would hide the failure.
        clientConf.write("autospawn = no\n");
        clientConf.close();

        // The daemon and this process both stay out of the real home and runtime folders.
        QProcessEnvironment daemonEnv = QProcessEnvironment::systemEnvironment();
        daemonEnv.insert("HOME", dir.filePath("home"));
        daemonEnv.insert("XDG_RUNTIME_DIR", dir.filePath("runtime"));
        daemonEnv.insert("XDG_CONFIG_HOME", dir.filePath("config"));
        daemonEnv.insert("XDG_STATE_HOME", dir.filePath("state"));
        daemonEnv.insert("PULSE_RUNTIME_PATH", dir.filePath("runtime/pulse"));
        daemonEnv.insert("PULSE_STATE_PATH", dir.filePath("state/pulse"));
        daemonEnv.insert("PULSE_COOKIE", dir.filePath("cookie"));
        daemon.setProcessEnvironment(daemonEnv);
        // The daemon logs to stderr; merging the channels lets readAll below put that log into the
        // failure message.
        daemon.setProcessChannelMode(QProcess::MergedChannels);
        // Should this test crash, the daemon goes with it.
        daemon.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        // With -n the default script is not read, so the modules named here are what gets loaded.
        // Staying in the foreground keeps the daemon a child that QProcess can watch and end, and
        // the idle time of -1 keeps it alive while no client is connected.
        daemon.start(pulseaudio, {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                                  "--disable-shm=yes", "--log-target=stderr",
                                  "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket,
                                  "--load=module-null-sink sink_name=nullsink",
                                  "--load=module-null-source source_name=nullsrc"});
        ASSERT_TRUE(daemon.waitForStarted(5000)) << daemon.errorString();
        // A started process does not yet listen. The loop waits for the socket and gives up after
        // 10 s, or at once if the daemon has exited.
        const QDeadlineTimer deadline(10s);
        while (!QFile::exists(socket) && !deadline.hasExpired() && daemon.state() == QProcess::Running)
            QThread::msleep(20);
        ASSERT_TRUE(QFile::exists(socket)) << daemon.readAll().toStdString();

        // These must be set before anything in this process opens audio, as the libraries read
        // them when they connect or load.
        environment.set("PULSE_SERVER", "unix:" + socket);
        environment.set("PULSE_CLIENTCONFIG", dir.filePath("client.conf"));
        environment.set("PULSE_COOKIE", dir.filePath("cookie"));
        environment.set("PULSE_RUNTIME_PATH", dir.filePath("runtime/pulse"));
        environment.set("QT_MEDIA_BACKEND", "gstreamer");
    }

    void TearDown() override {
        // Also covers a SetUp that ended early. The daemon is asked to end first and killed after
        // 5 s, so that none outlives its test.
        if (daemon.state() != QProcess::NotRunning) {
            daemon.terminate();
            if (!daemon.waitForFinished(5000)) {
                daemon.kill();
                daemon.waitForFinished(2000);
            }
        }
    }

    // Declared first and so destroyed last: the folder goes only after the daemon object and the
    // environment that refer to it.
    QTemporaryDir dir;
    QString socket;
    QProcess daemon;
    ScopedEnvironment environment;
};

} // namespace

// Runs the whole way from the plug-in library through the engine's service to the store. The test
// does not call stop: the recording has to end at its limit of 1000 ms.
TEST_F(PulseCapture, ARealRecordingStopsByItselfWithAWavFileAndItsWaveform) {
    // The plug-in as the host loads it, from beside this program.
    QLibrary library(QCoreApplication::applicationDirPath() + "/librecord_plugin.so");
    ASSERT_TRUE(library.load()) << library.errorString();
    using Register = void (*)(EnginePluginRegistrarRef);
    // The library is resolved by name, so the compiler cannot check the signature; the cast has to
    // match the exported function. The null check must come before the call.
    const auto registerPlugin =
        reinterpret_cast<Register>(library.resolve("RecordPluginRegisterWithRegistrar"));
    ASSERT_NE(registerPlugin, nullptr);
    engine::Engine engine;
    registerPlugin(engine.registrarForPlugin("RecordPlugin")->handle());
    // Registering must have left the service in the engine, as the recorder made below is built on
    // that engine.
    ASSERT_NE(engine.service<plugins::RecordService>(), nullptr);

    const QString folder = dir.filePath("recordings");
    VoiceRecordState state(makePlatformAudioRecorder(&engine), 1000ms, folder);
    testing_support::runSync(state.record());
    ASSERT_TRUE(state.isRecordGranted()) << "the null source is a microphone";
    ASSERT_TRUE(state.isRecording());

    std::optional<VoiceRecordResult> result;
    QEventLoop loop;
    // The notifier has to stay in scope, since the callback is dropped with it.
    auto notifier = state.bindableIsRecording().addNotifier([&] {
        if (!state.isRecording())
            loop.quit();
    });
    // Bounds the wait. If this timer ends the loop, the store is still recording and the next
    // check fails instead of the test hanging.
    QTimer::singleShot(20s, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_FALSE(state.isRecording()) << "the recording did not stop by itself";
    result = state.result();
    ASSERT_TRUE(result.has_value()) << "no result from the captured file";

    const QByteArray& bytes = result->bytes;
    // The header takes 44 bytes, so more means that samples were captured. It also guards the
    // reads at fixed offsets below.
    ASSERT_GT(bytes.size(), 44);
    EXPECT_TRUE(bytes.startsWith("RIFF"));
    EXPECT_EQ(bytes.mid(8, 8), "WAVEfmt ");
    const auto* header = reinterpret_cast<const uchar*>(bytes.constData());
    // The size at offset 4 leaves out the first 8 bytes and the one at offset 40 the whole header.
    // With 32000 bytes of samples the file has 32044 bytes and the fields hold 32036 and 32000.
    EXPECT_EQ(qFromLittleEndian<quint32>(header + 4), quint32(bytes.size() - 8));
    EXPECT_EQ(qFromLittleEndian<quint32>(header + 40), quint32(bytes.size() - 44));
    const quint16 channels = qFromLittleEndian<quint16>(header + 22);
    const quint32 sampleRate = qFromLittleEndian<quint32>(header + 24);
    // Channels and rate depend on the device, so only lower bounds are checked.
    EXPECT_GE(channels, 1);
    EXPECT_GE(sampleRate, 8000u);
    EXPECT_EQ(result->duration, 1000ms);
    EXPECT_TRUE(result->fileName.startsWith("recording"));
    EXPECT_FALSE(result->waveform.isEmpty());
    // Normalizing changes the values but keeps one per window, so only the counts can be compared.
    EXPECT_EQ(result->waveform.size(), getAmplitudesByBytesFile(bytes)->size());
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty()) << "the recording was deleted once read";

    // The store goes first, because its recorder was made from the engine that is shut down next.
    testing_support::runSync(state.dispose());
    engine.shutdown();
}

TEST_F(PulseCapture, ARealPlayerPlaysAWavToItsEndAndReportsCompletionOnce) {
    QLibrary library(QCoreApplication::applicationDirPath() + "/libaudio_player_plugin.so");
    ASSERT_TRUE(library.load()) << library.errorString();
    using Register = void (*)(EnginePluginRegistrarRef);
    const auto registerPlugin =
        reinterpret_cast<Register>(library.resolve("AudioPlayer2PluginRegisterWithRegistrar"));
    ASSERT_NE(registerPlugin, nullptr);
    engine::Engine engine;
    registerPlugin(engine.registrarForPlugin("AudioPlayer2Plugin")->handle());
    ASSERT_NE(engine.service<plugins::AudioPlayerService>(), nullptr);

    // 2.5 s of a quiet tone, 16 kHz mono.
    QByteArray samples;
    // 40000 samples at 16000 a second make 2.5 s, matching the 2500 passed to the store below. The
    // sign flips every 20 samples, so a period takes 40 and the tone is 400 Hz.
    for (int i = 0; i < 40000; ++i) {
        const qint16 sample = qint16((i % 40 < 20) ? 800 : -800);
        samples.append(reinterpret_cast<const char*>(&sample), 2);
    }
    const QString path = dir.filePath("tone.wav");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(testing_support::wavFile(1, 16000, samples));
    file.close();

    int completions = 0;
    QEventLoop loop;
    // The callback refers to the counter and the loop, so both are declared before the store and
    // outlive it.
    AudioPlayerState state(makePlatformAudioPlayer(&engine), 2500, [&] {
        ++completions;
        loop.quit();
    });
    testing_support::runSync(state.initialize());
    testing_support::runSync(state.setFileSource(path));
    testing_support::runSync(state.play());
    QTimer::singleShot(20s, &loop, &QEventLoop::quit);
    loop.exec();
    // Had the 20 s timer ended the loop, the count would still be 0.
    ASSERT_EQ(completions, 1) << "the file did not play to its end";
    EXPECT_FALSE(state.isPlaying());
    // Nothing more is reported for the same end.
    QEventLoop after;
    // The loop turns for one more second, so that a second report of the same end would have time
    // to arrive and be counted.
    QTimer::singleShot(1s, &after, &QEventLoop::quit);
    after.exec();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(state.completedDuration().count(), 0);
    testing_support::runSync(state.dispose());
    engine.shutdown();
}
