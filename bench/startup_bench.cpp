// Start-up of the real program: process start to the first paint of the window with the stand-in
// application library, and to the first painted sign-in page with the real one against a fresh
// local test back end (run side by side: the difference is what the application's start costs),
// and a second start's exit.

#include "../tests/common/program_install.h"
#include "host_paths.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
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
        const QString port = line.section(' ', 2, 2);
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
