// A form's attachments. The control's update after one more file joins nine (ten tiles: goal under
// 16.7 ms, a frame at 60 Hz), from the store's change to the control drawn. The store's adding of
// 1,000 picked paths beside stat-ing the same paths alone (goal: the ratio under 2).

#include "ratio_reporter.h"
#include "widget_bench_main.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_media/stores/attach_files_state.h"
#include "zanth_media/ui/attach_files_node.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <memory>

namespace {

// The directory is made on the first call and shared by every fixture here; QTemporaryDir removes
// it with its contents when the static is destroyed at exit.
QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

// The library may call a benchmark function several times while it settles the iteration count, so
// a picture already on disk is reused and not encoded again.
QStringList pictures(int count) {
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path = scratch().filePath(QStringLiteral("photo-%1.jpg").arg(i));
        if (!QFileInfo::exists(path)) {
            QImage image(1280, 960, QImage::Format_RGB32);
            // Ten pictures get ten different hues: i = 9 gives 333, and the modulo would only wrap
            // from i = 10 (370 becomes 10).
            image.fill(QColor::fromHsv((i * 37) % 360, 160, 200));
            image.save(path, "JPG", 85);
        }
        paths << path;
    }
    return paths;
}

// The files are written once, by whichever benchmark asks first and before its timed loop. Their
// content is plain 'x' bytes, so only the names are those of PNG files.
const QStringList& thousandFiles() {
    static const QStringList paths = [] {
        QStringList out;
        for (int i = 0; i < 1000; ++i) {
            const QString path = scratch().filePath(QStringLiteral("picked-%1.png").arg(i));
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            // Sizes run from 64 to 1,063 bytes. The QFile closes at the end of each pass, so the
            // bytes are written out before anything stats the path.
            file.write(QByteArray(64 + i, 'x'));
            out << path;
        }
        return out;
    }();
    return paths;
}

// Deleting a stored file is answered with success straight away, so no back end is needed.
zanth::AttachFilesState::Collaborators collaborators() {
    zanth::AttachFilesState::Collaborators c;
    c.deleteStored = [](QString) -> QCoro::Task<zanth::LoadResult<bool>> {
        co_return zanth::LoadResult<bool>::success(true);
    };
    return c;
}

// Outside a running event loop processEvents leaves deleteLater objects alive, hence the explicit
// DeferredDelete pass. Repeating the pair lets work posted by one round run in the next.
void drain() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void BM_ControlOneMoreFile(benchmark::State& state) {
    const QStringList photos = pictures(10);
    zanth::KitContext kit;
    zanth::AttachFilesState store({"jpg", "jpeg", "png"}, 100, 20, collaborators());
    store.addFiles(photos.mid(0, 9));
    zanth::AttachFilesNode::Hooks hooks;
    hooks.kit = &kit;
    // Declared after the kit and the store it refers to, the node is destroyed before them.
    auto node = std::unique_ptr<zanth::AttachFilesNode>(
        zanth::AttachFilesNode::withMaxFilesCountAndSizeDescription(store, hooks, {}));
    node->resize(600, 900);
    node->show();
    drain();
    QImage frame(600, 900, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        store.addFiles({photos.at(9)});
        drain();
        node->render(&frame);
        // The removal and its clean-up stay off the clock. Index 9 is the tenth file, so the next
        // iteration again starts from nine.
        state.PauseTiming();
        store.removeFromAttachedAt(9);
        drain();
        state.ResumeTiming();
    }
    if (store.files().size() != 9)
        state.SkipWithError("the tenth file was not taken back");
}

void BM_StatThousandPaths(benchmark::State& state) {
    const QStringList& paths = thousandFiles();
    for (auto _ : state) {
        std::int64_t total = 0;
        for (const QString& path : paths) {
            // A new QFileInfo for each path and iteration keeps no cached answer from the previous
            // round.
            const QFileInfo info(path);
            if (info.isFile())
                total += info.size();
        }
        benchmark::DoNotOptimize(total);
    }
}

void BM_AddThousandPaths(benchmark::State& state) {
    const QStringList& paths = thousandFiles();
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration needs an empty store, as the paths would otherwise already be held from
        // the round before. Building and destroying it are both left out of the time.
        auto store = std::make_unique<zanth::AttachFilesState>(QStringList{"png"}, 25, 5, collaborators());
        state.ResumeTiming();
        benchmark::DoNotOptimize(store->addFiles(paths));
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_ControlOneMoreFile)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_StatThousandPaths)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_AddThousandPaths)->Unit(benchmark::kMillisecond)->MinTime(0.5);

int main(int argc, char** argv) {
    // The two strings must match the registered benchmark names, so renaming either function means
    // changing them here too.
    bench::RatioReporter reporter("BM_StatThousandPaths", "BM_AddThousandPaths",
                                  "adding 1,000 picked paths over stat-ing them alone");
    const int result = bench::runWidgetBenchmarks(argc, argv, &reporter);
    reporter.printRatio();
    return result;
}
