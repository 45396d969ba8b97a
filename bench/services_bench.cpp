// The services tab built and painted offscreen, as the router builds it on a tap of the rail.
//   BM_ServicesPageFirstFrame/0: the office grid (three sections, 21 tiles) built from its facts,
//   laid out at 1200x720 and painted once; /1 the Vesk grid (one section, 7 tiles), side by side
//   (goal: under 100 ms).

#include "widget_bench_main.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_workspace/services/pages/services_page.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

void BM_ServicesPageFirstFrame(benchmark::State& state) {
    const bool vesk = state.range(0) != 0;
    zanth::KitContext kit;
    QWidget window;
    window.resize(1200, 720);
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show();
    QCoreApplication::processEvents();
    zanth::workspace::ServicesFacts facts;
    facts.vesk = vesk;
    facts.domain = zanth::LoginDomain::go;
    facts.showLegacyQuizzes = true;
    facts.travelUrl = QStringLiteral("https://travel.example.invalid/search/?certificate=1");
    facts.travelTitle = QStringLiteral("Свои Края");
    QImage frame(window.size(), QImage::Format_ARGB32_Premultiplied);
    int tiles = 0;
    for (auto _ : state) {
        zanth::workspace::ServicesPagesContext context;
        context.kit = &kit;
        context.facts = facts;
        context.open = [](zanth::workspace::ServiceAction) {};
        auto* page = new zanth::workspace::ServicesPage(std::move(context), &window);
        page->setGeometry(window.rect());
        page->show();
        QPainter painter(&frame);
        window.render(&painter);
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
        tiles = int(page->tiles().size());
        state.PauseTiming();
        delete page;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.SetLabel(QStringLiteral("%1, %2 tiles").arg(vesk ? "Vesk" : "office").arg(tiles).toStdString());
}
BENCHMARK(BM_ServicesPageFirstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runWidgetBenchmarks(argc, argv);
}
