// Scrolling and blurring at 1280x720, drawn offscreen.
//   BM_VirtualListScroll/<rows>: one scroll step of 48 px and the frame it draws, over rows of
//   widgets; 100, 1,000 and 10,000 rows should cost the same.
//   BM_WindowBlur/<sigma>: the backdrop of a dialog, a whole window blurred (goal: a frame, 16.7 ms).

#include "widget_bench_main.h"
#include "zanth_common/ui/primitives/gaussian_blur.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/ui/theme/app_fonts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QStringListModel>
#include <benchmark/benchmark.h>

namespace {

void BM_VirtualListScroll(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    QStringList texts;
    for (int i = 0; i < rows; ++i)
        texts << QStringLiteral("Сотрудник %1, отдел разработки").arg(i);
    // Declared before the list, so it is destroyed after it. The list keeps a pointer to the
    // model, and the filling callback below holds a reference to it.
    QStringListModel model(texts);
    zanth::VirtualList list;
    list.resize(1280, 720);
    // The row height equals the scroll step, so a step moves the list by one row, and 720 / 48 =
    // 15 rows fill the window.
    list.setRowHeight(48);
    // The first callback builds an empty row and the second fills a row for an index, which lets
    // one widget serve different rows.
    list.setWidgetRows(
        [](QWidget* parent) {
            auto* row = new QWidget(parent);
            auto* layout = new QHBoxLayout(row);
            layout->setContentsMargins(16, 8, 16, 8);
            // This label must be created before the arrow: the filling callback uses findChild(),
            // which returns the first label among the children, and would otherwise overwrite the
            // arrow.
            layout->addWidget(new QLabel(row));
            layout->addWidget(new QLabel(QStringLiteral("›"), row));
            return row;
        },
        [&model](QWidget* widget, int row) {
            widget->findChild<QLabel*>()->setText(model.index(row).data().toString());
        });
    list.setModel(&model);
    list.show();
    QCoreApplication::processEvents();
    QImage frame(list.size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = list.verticalScrollBar();
    int step = 48;
    for (auto _ : state) {
        // The direction turns at either end, so scrolling goes on for as many iterations as
        // needed. With a maximum of 4080, a bar at 4080 would reach 4128, so the step becomes -48
        // and the value 4032.
        if (bar->value() + step > bar->maximum() || bar->value() + step < 0)
            step = -step;
        bar->setValue(bar->value() + step);
        QPainter painter(&frame);
        list.render(&painter);
        benchmark::DoNotOptimize(frame.constBits());
    }
    // If rows are reused, this stays near the number of visible rows for all three sizes instead
    // of growing with the model.
    state.counters["widgets"] = list.createdWidgetCount();
}
BENCHMARK(BM_VirtualListScroll)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_WindowBlur(benchmark::State& state) {
    QImage window(1280, 720, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&window);
    for (int y = 0; y < 720; y += 24)
        painter.fillRect(0, y, 1280, 12, QColor(0x42, 0xAB, 0x44));
    // Ended explicitly because the painter lives until the function returns, while the loop below
    // reads the image.
    painter.end();
    const double sigma = static_cast<double>(state.range(0));
    for (auto _ : state) {
        // The result is created and released within the iteration, so its memory handling counts
        // in the time too.
        const QImage blurred = zanth::gaussianBlur(window, sigma);
        benchmark::DoNotOptimize(blurred.constBits());
    }
}
BENCHMARK(BM_WindowBlur)->Arg(5)->Arg(8)->Arg(10)->Arg(15)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runWidgetBenchmarks(argc, argv);
}
