// The picture viewers and the PDF viewer. Over a 4000x3000 photo shown at 1280x800: one zoom step
// (the wheel's 1.1, redrawn) and one pan frame of the zoomed photo (goal for both: under 16.7 ms, a
// frame at 60 Hz); the zoomed photo is drawn from its pixels, the part in view only. Beside a bare
// QPainter scale of the whole photo into the same window. The PDF viewer from its store getting
// the file to the first page drawn at 1280 wide, beside QPdfDocument::render of that page alone
// (goal: the ratio under 1.3).

#include "ratio_reporter.h"
#include "widget_bench_main.h"
#include "zanth_common/models/content/cms_base.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_media/viewers/pdf_view_page.h"
#include "zanth_media/viewers/pdf_view_state_local.h"
#include "zanth_media/viewers/zanth_image_viewer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfPageRenderer>
#include <QPdfView>
#include <QPdfWriter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

// A photo with detail everywhere, so that no part of it is cheap to scale.
const QString& photoPath() {
    static const QString path = [] {
        QImage image(4000, 3000, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = qRgb((x * 7) & 0xFF, (y * 5) & 0xFF, ((x ^ y) * 3) & 0xFF);
        }
        const QString out = scratch().filePath(QStringLiteral("photo-4000x3000.jpg"));
        image.save(out, "JPG", 90);
        return out;
    }();
    return path;
}

struct Viewer {
    zanth::KitContext kit;
    std::unique_ptr<zanth::ZanthImageViewer> page;
    QImage frame{1280, 800, QImage::Format_ARGB32_Premultiplied};

    bool open() {
        kit.setOptimizedGraphics(true);
        page = std::make_unique<zanth::ZanthImageViewer>(kit, QList<QString>{photoPath()}, std::nullopt, 0,
                                                         [](QVariant) {});
        page->resize(1280, 800);
        page->show();
        auto* picture = qobject_cast<zanth::UIImageView*>(page->pager()->pictureAt(0));
        return picture && QTest::qWaitFor([picture] { return !picture->loadedImage().isNull(); }, 20000);
    }
    void draw() { page->pager()->render(&frame); }
};

void BM_ZoomStep(benchmark::State& state) {
    Viewer viewer;
    if (!viewer.open()) {
        state.SkipWithError("the photo did not load");
        return;
    }
    zanth::PhotoPager* pager = viewer.page->pager();
    pager->zoomBy(2.0);
    bool in = true;
    for (auto _ : state) {
        // In and out by turns, so that the scale stays about 2.
        pager->zoomBy(in ? 1.1 : 1 / 1.1, QPointF(500, 300));
        in = !in;
        viewer.draw();
    }
    if (!pager->drawsZoomed())
        state.SkipWithError("the zoomed photo was not drawn from its pixels");
}

void BM_PanFrame(benchmark::State& state) {
    Viewer viewer;
    if (!viewer.open()) {
        state.SkipWithError("the photo did not load");
        return;
    }
    zanth::PhotoPager* pager = viewer.page->pager();
    pager->zoomBy(3.0);
    int step = 0;
    for (auto _ : state) {
        pager->panBy((step++ / 20) % 2 ? QPointF(-24, -12) : QPointF(24, 12));
        viewer.draw();
    }
}

// The whole photo scaled into the window by a painter, as a view that keeps no scaled copy would.
void BM_BarePainterScale(benchmark::State& state) {
    const QImage photo(photoPath());
    QImage frame(1280, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&frame);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(106, 0, 1067, 800), photo);
    }
}

const QByteArray& pdfBytes() {
    static const QByteArray bytes = [] {
        const QString path = scratch().filePath(QStringLiteral("page.pdf"));
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(150);
        QPainter p(&writer);
        QFont font = p.font();
        font.setPointSize(10);
        p.setFont(font);
        for (int row = 0; row < 60; ++row)
            p.drawText(QPointF(60, 80 + row * 26), QStringLiteral("Начислено за октябрь 2023 г., строка %1").arg(row));
        p.drawRect(40, 40, 1100, 1620);
        p.end();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    return bytes;
}

QSize pageSizeAt(QPdfDocument& document, int width) {
    const QSizeF points = document.pagePointSize(0);
    return QSize(width, int(width * points.height() / points.width()));
}

void BM_PdfRenderAlone(benchmark::State& state) {
    for (auto _ : state) {
        QBuffer buffer;
        buffer.setData(pdfBytes());
        buffer.open(QIODevice::ReadOnly);
        QPdfDocument document;
        document.load(&buffer);
        const QImage image = document.render(0, pageSizeAt(document, 1280));
        benchmark::DoNotOptimize(image);
    }
}

void BM_PdfViewerFirstPage(benchmark::State& state) {
    zanth::KitContext kit;
    int serial = 0;
    for (auto _ : state) {
        // Each store deletes its file when it goes: every opening gets its own.
        const QString path = scratch().filePath(QStringLiteral("payslip-%1.pdf").arg(serial++));
        auto* store = new zanth::PdfViewStateLocal([path](QString, QString) -> QCoro::Task<zanth::LoadResult<QString>> {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(pdfBytes());
            file.close();
            co_return zanth::LoadResult<QString>::success(path);
        });
        auto page = std::make_unique<zanth::PdfViewPage>(
            kit, zanth::Attachment{QStringLiteral("Расчетный лист"), QStringLiteral("https://stand/rl.pdf")}, store);
        page->resize(1280 + page->view()->verticalScrollBar()->sizeHint().width(), 900);
        page->show();
        auto* renderer = page->view()->findChild<QPdfPageRenderer*>();
        if (!renderer) {
            state.SkipWithError("the viewer has no page renderer");
            return;
        }
        // Waits in the event loop for the first page, without the polling's sleeps.
        QEventLoop waiting;
        bool drawn = false;
        QObject::connect(renderer, &QPdfPageRenderer::pageRendered, &waiting, [&](int number) {
            if (number == 0) {
                drawn = true;
                waiting.quit();
            }
        });
        QTimer::singleShot(10000, &waiting, &QEventLoop::quit);
        waiting.exec();
        if (!drawn) {
            state.SkipWithError("the viewer drew no page");
            return;
        }
        // The rendered page reaches the screen in the next paint.
        page->view()->viewport()->repaint();
        state.PauseTiming();
        page.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_ZoomStep)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PanFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_BarePainterScale)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PdfRenderAlone)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PdfViewerFirstPage)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

int main(int argc, char** argv) {
    bench::RatioReporter reporter("BM_PdfRenderAlone", "BM_PdfViewerFirstPage",
                                  "the PDF viewer's first page over QPdfDocument::render");
    const int result = bench::runWidgetBenchmarks(argc, argv, &reporter);
    reporter.printRatio("BM_BarePainterScale", "BM_ZoomStep", "a zoom step over a bare painter scale");
    reporter.printRatio();
    return result;
}
