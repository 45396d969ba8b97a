// Modal surfaces over a full page at 1280x720, drawn offscreen.
//   BM_AlertDialogFirstFrame/0: the failure dialog opened over the page and its first frame,
//   the sigma-10 backdrop blur included; /1 the same in the optimized mode (no blur), side by
//   side (goal: under 100 ms).

#include "widget_bench_main.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/app_fonts.h"

#include <QApplication>
#include <QGridLayout>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

// A page full of text rows and coloured boxes, as a list page looks under a dialog.
QWidget* fullPage(zanth::KitContext& kit) {
    // The page comes back without a parent, so the caller has to give it one, as both benchmarks
    // do with setParent(&window). Adding the 24 x 4 = 96 text views to the grid makes them
    // children of the page, and they go when it goes.
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    for (int row = 0; row < 24; ++row) {
        for (int column = 0; column < 4; ++column) {
            grid->addWidget(new zanth::TextView(QStringLiteral("Сотрудник %1, отдел %2").arg(row).arg(column),
                                                kit.theme().text(zanth::TextRole::bodyLarge)),
                            row, column);
        }
    }
    return page;
}

// The argument picks the mode: 0 keeps the blur, other values turn on optimized graphics. The
// measured part runs from building the dialog to the end of painting; closing it and deleting what
// it left behind happen with the timer paused.
void BM_AlertDialogFirstFrame(benchmark::State& state) {
    const bool optimized = state.range(0) != 0;
    zanth::KitContext kit;
    kit.setOptimizedGraphics(optimized);
    QWidget window;
    window.resize(1280, 720);
    QWidget* page = fullPage(kit);
    page->setParent(&window);
    page->setGeometry(window.rect());
    // The window owns the host, while modals is a local declared after the window and so is
    // destroyed before both. The kit is declared first and outlives them all; keep this order of
    // declarations.
    auto* host = new zanth::ZanthOverlayHost(kit, &window);
    zanth::ZanthModals modals(kit, *host);
    window.show();
    // Showing and laying out the page is dealt with here, so that the first measured iteration
    // does not pay for it.
    QCoreApplication::processEvents();
    QImage frame(window.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto shown = modals.showAlertDialog(modals.failureDialog(
            QStringLiteral("Не удалось загрузить данные"), QStringLiteral("5f1c2a9e-77d0")));
        QPainter painter(&frame);
        window.render(&painter);
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        for (const auto& route : host->routes())
            route->close();
        QCoreApplication::processEvents();
        // processEvents() does not deliver deleteLater() requests made at this same loop level, so
        // they are sent explicitly. Otherwise objects released that way would pile up from one
        // iteration to the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.SetLabel(optimized ? "optimized: no blur" : "blur sigma 10");
}
BENCHMARK(BM_AlertDialogFirstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Optimized graphics are on here so that the blur does not hide the cost of the long description.
// The steps are otherwise those of BM_AlertDialogFirstFrame, with the same split between timed and
// paused work.
void BM_AlertDialogLongText(benchmark::State& state) {
    zanth::KitContext kit;
    kit.setOptimizedGraphics(true);
    QWidget window;
    window.resize(1280, 720);
    QWidget* page = fullPage(kit);
    page->setParent(&window);
    page->setGeometry(window.rect());
    auto* host = new zanth::ZanthOverlayHost(kit, &window);
    zanth::ZanthModals modals(kit, *host);
    window.show();
    QCoreApplication::processEvents();
    const QString words = QStringLiteral("Длинное описание ошибки с подробностями ");
    // The size is counted in UTF-16 units of two bytes, hence the last division by 2. The phrase
    // has 40 units: 1048576 / 40 = 26214, halved to 13107 repeats, which gives 524280 units or
    // 1048560 bytes. The string is built before the loop, so making it is not measured.
    const QString megabyte = words.repeated(1024 * 1024 / words.size() / 2);
    QImage frame(window.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto shown = modals.showAlertDialog(modals.failureDialog(megabyte, QStringLiteral("5f1c2a9e-77d0")));
        QPainter painter(&frame);
        window.render(&painter);
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        for (const auto& route : host->routes())
            route->close();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.SetLabel("1 MB description");
}
BENCHMARK(BM_AlertDialogLongText)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runWidgetBenchmarks(argc, argv);
}
