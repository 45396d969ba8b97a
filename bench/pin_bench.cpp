// The PIN check: one Argon2id verification with the stored limits (goal 50 to 500 ms here), and
// the lock screen's longest UI-thread gap and frame while a verification runs on a worker
// (goal: no gap over 16.7 ms).

#include "widget_bench_main.h"
#include "zanth_common/pages/lock_screen/lock_screen.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/services/settings/pin_hash.h"

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace {

const QString& storedPinForBench() {
    static const QString stored = zanth::pin_hash::hash(QStringLiteral("13579"));
    return stored;
}

void BM_PinVerify(benchmark::State& state) {
    const QString& stored = storedPinForBench();
    for (auto _ : state) {
        const bool right = zanth::pin_hash::verify(stored, QStringLiteral("13579"));
        benchmark::DoNotOptimize(right);
    }
}
BENCHMARK(BM_PinVerify)->Unit(benchmark::kMillisecond)->UseRealTime();

// Turns the event loop and paints the lock screen until the worker's verification ends; reports
// the longest gap between two turns and the longest frame.
void BM_LockScreenWhileVerifying(benchmark::State& state) {
    const QString& stored = storedPinForBench();
    zanth::KitContext kit;
    zanth::LockScreen::Settings settings;
    settings.title = QStringLiteral("Код доступа");
    zanth::LockScreen screen(kit, settings);
    screen.resize(1280, 800);
    screen.show();
    QApplication::processEvents();
    double longestGap = 0;
    double longestFrame = 0;
    for (auto _ : state) {
        QFuture<bool> checking =
            QtConcurrent::run([&stored] { return zanth::pin_hash::verify(stored, QStringLiteral("13579")); });
        QElapsedTimer turn;
        turn.start();
        while (!checking.isFinished()) {
            QElapsedTimer frame;
            frame.start();
            screen.update();
            screen.repaint();
            QApplication::processEvents();
            longestFrame = std::max(longestFrame, frame.nsecsElapsed() / 1e6);
            longestGap = std::max(longestGap, turn.nsecsElapsed() / 1e6);
            turn.restart();
        }
        benchmark::DoNotOptimize(checking.result());
    }
    state.counters["longest_gap_ms"] = longestGap;
    state.counters["longest_frame_ms"] = longestFrame;
}
BENCHMARK(BM_LockScreenWhileVerifying)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    return bench::runWidgetBenchmarks(argc, argv);
}
