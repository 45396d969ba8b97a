// Start-up of the real program (with the stand-in application library):
// process start to the first paint of the window, and a second start's exit.

#include "../tests/common/program_install.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

using testing_support::ProgramInstall;

namespace {

ProgramInstall& install() {
    static ProgramInstall instance(QStringLiteral(LUMO_BIN_DIR), QStringLiteral(PROBE_APP_PATH));
    return instance;
}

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
