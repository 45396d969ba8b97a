// Start-up of the real program: process start to the first paint of the window with the stand-in
// application library, and to the first painted sign-in page with the real one against a fresh
// local test back end (run side by side: the difference is what the application's start costs),
// a signed-in start with its session kept to the first sync it sends, and a second start's exit.

#include "../tests/common/program_install.h"
#include "host_paths.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

using testing_support::ProgramInstall;

namespace {

ProgramInstall& install() {
    static ProgramInstall instance(host_paths::binDir(), host_paths::probeAppPath());
    return instance;
}

ProgramInstall& realInstall() {
    static ProgramInstall instance(host_paths::binDir(),
                                   host_paths::binDir() + QStringLiteral("/data/app.so"));
    static const bool fonts = QFile::link(host_paths::binDir() + QStringLiteral("/data/fonts"),
                                          instance.filePath(QStringLiteral("data/fonts")));
    (void)fonts;
    return instance;
}

// The local test back end and a deployment pointing at it, for the whole run.
struct StandForBench {
    StandForBench() {
        stand.setProcessChannelMode(QProcess::MergedChannels);
        stand.start(host_paths::binDir() + QStringLiteral("/teststand"), {});
        const QString line = ProgramInstall::waitLine(stand, QStringLiteral("teststand port "));
        port = line.section(' ', 2, 2);
        if (port.isEmpty())
            return;
        deployment = dir.filePath(QStringLiteral("deployment.json"));
        QProcess writing;
        writing.start(QStringLiteral("bash"),
                      {host_paths::sourceDir() + QStringLiteral("/scripts/write-deployment.sh"), deployment,
                       QStringLiteral("http://127.0.0.1:") + port});
        ok = writing.waitForFinished(10000) && writing.exitCode() == 0;
    }
    ~StandForBench() {
        stand.kill();
        stand.waitForFinished(3000);
    }
    QTemporaryDir dir;
    QProcess stand;
    QString deployment;
    QString port;
    bool ok = false;
};

void stop(QProcess& process) {
    process.write("final\n");
    if (!process.waitForFinished(5000))
        process.kill();
}

void BM_StartToFirstPaint(benchmark::State& state) {
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        auto process = install().start();
        const bool painted = !ProgramInstall::waitLine(*process, "painted").isEmpty();
        const double seconds = timer.nsecsElapsed() / 1e9;
        state.PauseTiming();
        stop(*process);
        state.ResumeTiming();
        if (!painted) {
            state.SkipWithError("no first paint");
            break;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_StartToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_RealAppStartToFirstSignInPaint(benchmark::State& state) {
    static StandForBench stand;
    if (!stand.ok || !realInstall().isValid()) {
        state.SkipWithError("no test back end or no program");
        return;
    }
    for (auto _ : state) {
        // Nothing stored: each start is a first start on sign-in.
        QTemporaryDir home;
        QProcessEnvironment env = realInstall().environment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
        env.insert(QStringLiteral("LUMO_DEPLOYMENT_FILE"), stand.deployment);
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("lumo.root.info=true"));
        QProcess process;
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        QElapsedTimer timer;
        timer.start();
        process.start(realInstall().program(), {});
        const bool painted =
            !ProgramInstall::waitLine(process, QStringLiteral("lumo.root: first page painted at /login"))
                 .isEmpty();
        const double seconds = timer.nsecsElapsed() / 1e9;
        state.PauseTiming();
        process.kill();
        process.waitForFinished(5000);
        state.ResumeTiming();
        if (!painted) {
            state.SkipWithError("no painted sign-in page");
            break;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_RealAppStartToFirstSignInPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// A signed-in user's start: the session (tokens, the PIN, the messenger's cache) from an earlier
// run, the PIN typed as soon as its page is painted, up to the first "/sync" the stand records;
// `shell_to_sync_ms` is the part from the splash's end (the shell's first location) to that sync,
// what the user waits for the chats to come up to date once the window is theirs (goal: under
// 3 s).
// It types on a real X display and keeps the session in a keyring: run it as
//   dbus-run-session -- bash -c 'eval "$(echo -n pw | gnome-keyring-daemon --unlock
//     --components=secrets)"; xvfb-run -a build/bin/startup_bench'
struct SignedInSession {
    QTemporaryDir home;
    QString error;

    QProcessEnvironment environment(const QString& deployment) const {
        QProcessEnvironment env = realInstall().environment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
        env.insert(QStringLiteral("LUMO_DEPLOYMENT_FILE"), deployment);
        env.insert(QStringLiteral("QT_LOGGING_RULES"),
                   QStringLiteral("lumo.root.info=true;lumo.router.info=true"));
        return env;
    }
    static bool type(const QStringList& arguments) {
        QProcess tool;
        tool.start(QStringLiteral("xdotool"), arguments);
        return tool.waitForFinished(20000) && tool.exitCode() == 0;
    }
    static bool typeText(const QString& text) {
        return type({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
    }
    static bool keys(const QStringList& names) {
        return type(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30")} +
                    names);
    }
    // A virtual display has no window manager to give the new window the keyboard.
    static bool focusWindow() {
        return type({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                     QStringLiteral("--name"), QStringLiteral("LUMO Messenger"),
                     QStringLiteral("windowfocus"), QStringLiteral("--sync")});
    }
    static int syncsAt(const QString& standUrl) {
        QProcess curl;
        curl.start(QStringLiteral("curl"),
                   {QStringLiteral("-s"),
                    standUrl + QStringLiteral("/_stand/requests?path=/_matrix/client/v3/sync")});
        curl.waitForFinished(5000);
        return int(curl.readAllStandardOutput().count("\"id\":"));
    }
    static bool waitForSyncs(const QString& standUrl, int count, int timeoutMs) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < timeoutMs) {
            if (syncsAt(standUrl) >= count)
                return true;
            QThread::msleep(5);
        }
        return false;
    }

    // The first sign-in, typed, on to the shell and its first syncs; then the program is ended
    // the hard way, which keeps what it stored.
    SignedInSession(const QString& deployment, const QString& standUrl) {
        if (qEnvironmentVariableIsEmpty("DISPLAY") ||
            qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") ||
            QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
            error = QStringLiteral("needs an X display, a session bus with an unlocked keyring and xdotool");
            return;
        }
        QProcess process;
        process.setProcessEnvironment(environment(deployment));
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(realInstall().program(), {});
        const auto fail = [&](const char* why) {
            error = QString::fromLatin1(why);
            process.kill();
            process.waitForFinished(5000);
        };
        if (ProgramInstall::waitLine(process, QStringLiteral("lumo.root: first page painted at /login"),
                                     30000)
                .isEmpty()) {
            fail("no sign-in page");
            return;
        }
        focusWindow();
        // The fields take their focus a moment after the first paint.
        QThread::msleep(1000);
        if (!typeText(QStringLiteral("ivan.petrov")) ||
            !keys({QStringLiteral("Tab"), QStringLiteral("Return")})) {
            fail("xdotool failed");
            return;
        }
        QThread::msleep(500);
        keys({QStringLiteral("Return")});
        QThread::msleep(500);
        keys({QStringLiteral("Tab")});
        typeText(QStringLiteral("Lumo-2024!"));
        keys({QStringLiteral("Return")});
        if (ProgramInstall::waitLine(process, QStringLiteral("lumo.router: location /login/set-pin-code"),
                                     20000)
                .isEmpty()) {
            fail("no PIN page after the sign-in");
            return;
        }
        QThread::msleep(500);
        typeText(QStringLiteral("13579"));
        QThread::msleep(500);
        typeText(QStringLiteral("13579"));
        if (ProgramInstall::waitLine(
                process, QStringLiteral("lumo.router: location /login/finish-installation"), 20000)
                .isEmpty()) {
            fail("no finish page");
            return;
        }
        QThread::msleep(500);
        keys({QStringLiteral("Return")});
        const int before = syncsAt(standUrl);
        if (!waitForSyncs(standUrl, before + 3, 30000)) {
            fail("the shell never synced");
            return;
        }
        // The keyring's writes and the cache's are done well within this.
        QThread::msleep(2000);
        process.kill();
        process.waitForFinished(5000);
    }
};

void BM_RealAppStartToFirstSyncSignedInWithACachedSession(benchmark::State& state) {
    static StandForBench stand;
    if (!stand.ok || !realInstall().isValid()) {
        state.SkipWithError("no test back end or no program");
        return;
    }
    const QString standUrl = QStringLiteral("http://127.0.0.1:") + stand.port;
    static SignedInSession session(stand.deployment, standUrl);
    if (!session.error.isEmpty()) {
        state.SkipWithError(session.error.toStdString().c_str());
        return;
    }
    double shellToSyncMs = 0;
    for (auto _ : state) {
        const int before = SignedInSession::syncsAt(standUrl);
        QProcess process;
        process.setProcessEnvironment(session.environment(stand.deployment));
        process.setProcessChannelMode(QProcess::MergedChannels);
        QElapsedTimer timer;
        timer.start();
        process.start(realInstall().program(), {});
        bool synced = !ProgramInstall::waitLine(
                           process, QStringLiteral("lumo.root: first page painted at /auth"), 30000)
                           .isEmpty();
        synced =
            synced && SignedInSession::focusWindow() && SignedInSession::typeText(QStringLiteral("13579"));
        // The location after the splash's is the shell's.
        synced = synced && !ProgramInstall::waitLine(process, QStringLiteral("lumo.router: location /splash"), 30000)
                                .isEmpty();
        synced = synced && !ProgramInstall::waitLine(process, QStringLiteral("lumo.router: location "), 30000).isEmpty();
        QElapsedTimer fromShell;
        fromShell.start();
        synced = synced && SignedInSession::waitForSyncs(standUrl, before + 1, 30000);
        const double seconds = timer.nsecsElapsed() / 1e9;
        shellToSyncMs += double(fromShell.elapsed());
        state.PauseTiming();
        QThread::msleep(500);
        process.kill();
        process.waitForFinished(5000);
        state.ResumeTiming();
        if (!synced) {
            state.SkipWithError("no sync after the PIN");
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["shell_to_sync_ms"] = benchmark::Counter(shellToSyncMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RealAppStartToFirstSyncSignedInWithACachedSession)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_SecondInstanceExit(benchmark::State& state) {
    auto first = install().start();
    if (ProgramInstall::waitLine(*first, "ready").isEmpty()) {
        state.SkipWithError("first instance did not start");
        return;
    }
    for (auto _ : state) {
        auto second = install().start();
        second->waitForFinished(5000);
    }
    stop(*first);
}
BENCHMARK(BM_SecondInstanceExit)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!install().isValid())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
