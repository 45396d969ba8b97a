// The offline runner at 1280x720, drawn offscreen.
//   BM_GameStepWithPaint: one game step (16 ms of play) and the page's paint (goal: under 16.7 ms).
//   BM_GamePageEmptyPaint: the paint of a plain widget of the same size, the baseline.

#include "widget_bench_main.h"
#include "zanth_common/pages/no_connection/game_page.h"
#include "zanth_common/ui/kit/kit_context.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

// Times one step of the runner plus the paint of its page, and the paint of an empty widget as the
// baseline. The ticker drops the callback it is given and keeps only a running flag, so no timer
// moves the game. The benchmark loop does that itself: it hands updateGame a growing elapsed time,
// then renders the page into an image.
class BenchGameTicker final : public zanth::GameTicker {
public:
    void setTick(Tick) override {}
    void restart() override { running = true; }
    void stop() override { running = false; }
    bool isRunning() const override { return running; }
    std::chrono::microseconds lastElapsed() const override { return std::chrono::microseconds(0); }
    bool running = false;
};

void BM_GameStepWithPaint(benchmark::State& state) {
    zanth::KitContext kit;
    zanth::GameState::Hooks hooks;
    // A fixed draw in place of chance keeps this input the same from run to run: a bound of 10
    // gives 5, a bound of 1 gives 0.
    hooks.randomInt = [](int bound) { return bound / 2; };
    auto game =
        std::make_unique<zanth::GameState>(QSizeF(1280, 720), std::make_unique<BenchGameTicker>(), hooks);
    zanth::GamePage page(kit, QStringLiteral("Проверьте подключение к сети и нажмите «Обновить»"),
                         std::move(game));
    page.resize(1280, 720);
    page.state().actionGame();
    QImage frame(page.size(), QImage::Format_ARGB32_Premultiplied);
    std::chrono::microseconds elapsed{0};
    for (auto _ : state) {
        // The game is given the running total, not the length of a step: 16667 us on the first
        // pass, 33334 on the second.
        elapsed += std::chrono::microseconds(16667);
        page.state().updateGame(elapsed);
        if (page.state().isStopGame()) // a collision: on with a new run
            page.state().actionGame();
        // Lives for one pass, so it has let go of the image before the next pass opens a painter
        // on it.
        QPainter painter(&frame);
        page.render(&painter);
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["score"] = page.state().score();
}
BENCHMARK(BM_GameStepWithPaint)->Unit(benchmark::kMillisecond);

void BM_GamePageEmptyPaint(benchmark::State& state) {
    QWidget page;
    page.resize(1280, 720);
    QImage frame(page.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&frame);
        page.render(&painter);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_GamePageEmptyPaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runWidgetBenchmarks(argc, argv);
}
