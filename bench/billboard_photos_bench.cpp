// An ad's photos step over ten picked 4000x3000 JPEGs, drawn offscreen at 1280x720:
//   BM_BillboardPhotosFrames/4000: the step is built over the ten photos and frames are drawn, each
//   after one turn of the event loop, until every tile shows its picture; the iteration's time is
//   its longest frame once the photos are added (goal: under 16.7 ms, as they decode off the UI
//   thread);
//   BM_BillboardPhotosFrames/150: the same grid over ten ready 150x150 thumbnails, the baseline;
//   BM_BillboardPreviewSnapFrame: the preview's carousel over the ten photos moved on by one and
//   drawn, once per iteration (goal: under 16.7 ms).
// After the run a line gives the decoding grid's longest frame over the baseline's. On a shared
// machine compare runs of --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true.

#include "ratio_reporter.h"
#include "widget_bench_main.h"
#include "zanth_billboards/pages/billboard_create_page.h"
#include "zanth_billboards/stores/billboard_create_state.h"
#include "zanth_billboards/ui/billboard_photo_carousel.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/utils/async/spawn.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <map>
#include <memory>

using namespace zanth;
using namespace zanth::billboards;

namespace {

// Ten JPEGs of `side` pixels wide (4:3), a gradient with a pattern, so that they decode as photos do.
QList<PickedFile> photos(int side) {
    static QTemporaryDir dir;
    static std::map<int, QList<PickedFile>> made;
    if (made.count(side))
        return made[side];
    const int height = side == 150 ? 150 : side * 3 / 4;
    QList<PickedFile> files;
    for (int i = 0; i < 10; ++i) {
        QImage image(side, height, QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient fill(0, 0, side, height);
        fill.setColorAt(0, QColor::fromHsv(i * 36, 120, 230));
        fill.setColorAt(1, QColor::fromHsv((i * 36 + 90) % 360, 200, 120));
        p.fillRect(image.rect(), fill);
        p.setPen(QPen(Qt::white, std::max(1, side / 400)));
        for (int x = 0; x < side; x += std::max(8, side / 60))
            p.drawLine(x, 0, side - x, height);
        p.end();
        const QString path = dir.filePath(QStringLiteral("photo%1_%2.jpg").arg(side).arg(i));
        image.save(path, "JPEG", 85);
        files << PickedFile::fromPath(path);
    }
    made[side] = files;
    return files;
}

bool allShown(QWidget& page) {
    const auto views = page.findChildren<UIImageView*>();
    return !views.isEmpty() && std::all_of(views.begin(), views.end(), [](UIImageView* v) {
        return v->state() != UIImageView::State::loading;
    });
}

void BM_BillboardPhotosFrames(benchmark::State& state) {
    const QList<PickedFile> files = photos(static_cast<int>(state.range(0)));
    KitContext kit;
    kit.setOptimizedGraphics(true);
    BillboardsPagesContext context;
    context.kit = &kit;
    QImage frame(1280, 720, QImage::Format_ARGB32_Premultiplied);
    double worstOfAll = 0;
    for (auto _ : state) {
        auto page = std::make_unique<BillboardCreatePage>(context);
        page->resize(1280, 720);
        page->show();
        page->state().setStep(BillboardCreateSteps::attachPhotosStep);
        // The empty step is built and drawn first, outside the measure.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QPainter painter(&frame);
            page->render(&painter);
        }
        spawn(nullptr, page->state().addPhotos(files), "the bench's photos");
        double worst = 0;
        QDeadlineTimer deadline(20000);
        int frames = 0;
        // The first frames lay out the tiles; the grid then waits for its pictures.
        while ((frames < 2 || !allShown(*page)) && !deadline.hasExpired()) {
            QElapsedTimer clock;
            clock.start();
            QCoreApplication::processEvents();
            QPainter painter(&frame);
            page->render(&painter);
            worst = std::max(worst, clock.nsecsElapsed() / 1e9);
            ++frames;
        }
        state.SetIterationTime(worst);
        worstOfAll = std::max(worstOfAll, worst);
        state.counters["frames"] = frames;
    }
    state.counters["worst_ms"] = worstOfAll * 1000;
}
BENCHMARK(BM_BillboardPhotosFrames)->Arg(150)->Arg(4000)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_BillboardPreviewSnapFrame(benchmark::State& state) {
    KitContext kit;
    kit.setOptimizedGraphics(true);
    BillboardPhotoCarousel::Settings settings;
    for (const PickedFile& file : photos(4000))
        settings.urls << QUrl::fromLocalFile(file.path).toString();
    settings.pickedFiles = true;
    BillboardPhotoCarousel carousel(kit, settings);
    carousel.resize(832, 468);
    carousel.show();
    QDeadlineTimer deadline(20000);
    while (!allShown(carousel) && !deadline.hasExpired())
        QCoreApplication::processEvents();
    QImage frame(carousel.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        carousel.setIndex((carousel.index() + 1) % carousel.count());
        QCoreApplication::processEvents();
        QPainter painter(&frame);
        carousel.render(&painter);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_BillboardPreviewSnapFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter("BM_BillboardPhotosFrames/150",
                                  "BM_BillboardPhotosFrames/4000",
                                  "the longest frame while ten 4000x3000 photos decode over ten thumbnails");
    const int code = bench::runWidgetBenchmarks(argc, argv, &reporter);
    reporter.printRatio();
    return code;
}
