// Pictures that are cheap to send and costly to decode: a 6000x6000 PNG of a few tens of kilobytes
// asked for as a 96-pixel avatar, read row by row and scaled as it is read (goals: shown, under
// 100 ms and under 20 MB more memory), and a list of
// 50 of them decoded together (goal: peak under 200 MB more). Beside each, the same picture decoded
// whole and scaled, as an unguarded reader does: the ratio shows what the guard saves.
//
// Memory is the process's peak resident size (VmHWM), reset before each measure, with large blocks
// mapped and unmapped as they come and go; run the benchmark alone on the machine for steady
// figures.

#include "common/run_sync.h"
#include "zanth_common/services/network/image_decoder.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <vector>

namespace {

// A picture mostly of one colour compresses to almost nothing.
const QByteArray& hugePng() {
    static const QByteArray bytes = [] {
        QImage image(6000, 6000, QImage::Format_RGB32);
        image.fill(QColor(0x42, 0xAB, 0x44));
        QPainter painter(&image);
        painter.fillRect(1000, 1000, 2000, 2000, Qt::white);
        painter.end();
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG", 100);
        return out;
    }();
    return bytes;
}

qint64 kilobytesOf(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// Peak resident size since the last reset, in MB above what was resident at the reset.
struct PeakMemory {
    qint64 startKb = 0;
    PeakMemory() {
        QFile refs(QStringLiteral("/proc/self/clear_refs"));
        if (refs.open(QIODevice::WriteOnly))
            refs.write("5");
        startKb = kilobytesOf("VmRSS:");
    }
    double extraMb() const { return (kilobytesOf("VmHWM:") - startKb) / 1024.0; }
};

void BM_HugePngAsAvatar(benchmark::State& state) {
    const QByteArray& bytes = hugePng();
    double worstMb = 0;
    for (auto _ : state) {
        PeakMemory peak;
        const zanth::DecodedImage decoded = zanth::decodeImage(bytes, QSize(96, 96));
        benchmark::DoNotOptimize(decoded.image);
        worstMb = std::max(worstMb, peak.extraMb());
        if (!decoded.isOk()) {
            state.SkipWithError(("the avatar was not decoded: " + decoded.error).toStdString().c_str());
            return;
        }
    }
    state.counters["png_kb"] = bytes.size() / 1024.0;
    state.counters["peak_extra_mb"] = worstMb;
}
BENCHMARK(BM_HugePngAsAvatar)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: the whole picture decoded, then scaled.
void BM_HugePngDecodedWhole(benchmark::State& state) {
    const QByteArray& bytes = hugePng();
    double worstMb = 0;
    for (auto _ : state) {
        PeakMemory peak;
        QImage image =
            QImage::fromData(bytes).scaled(96, 96, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(image);
        worstMb = std::max(worstMb, peak.extraMb());
    }
    state.counters["peak_extra_mb"] = worstMb;
}
BENCHMARK(BM_HugePngDecodedWhole)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// A member list: 50 such avatars asked for at once, through the decoding workers.
void BM_FiftyHugeAvatarsAtOnce(benchmark::State& state) {
    const QByteArray& bytes = hugePng();
    double worstMb = 0;
    for (auto _ : state) {
        PeakMemory peak;
        std::vector<QCoro::Task<zanth::DecodedImage>> decodes;
        for (int i = 0; i < 50; ++i)
            decodes.push_back(zanth::decodeImageOnWorker(bytes, QSize(96, 96)));
        for (auto& decode : decodes)
            benchmark::DoNotOptimize(
                testing_support::runSync(std::move(decode), std::chrono::minutes(5)).image);
        worstMb = std::max(worstMb, peak.extraMb());
    }
    state.counters["peak_extra_mb"] = worstMb;
}
BENCHMARK(BM_FiftyHugeAvatarsAtOnce)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// A picture the guard lets through (2000x2000, 16 MB whole) fifty times over, two workers at a time:
// PNG scales while it reads, so the peak stays far below one whole picture.
void BM_FiftyAllowedPicturesAtOnce(benchmark::State& state) {
    static const QByteArray bytes = [] {
        QImage image(2000, 2000, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return out;
    }();
    double worstMb = 0;
    for (auto _ : state) {
        PeakMemory peak;
        std::vector<QCoro::Task<zanth::DecodedImage>> decodes;
        for (int i = 0; i < 50; ++i)
            decodes.push_back(zanth::decodeImageOnWorker(bytes, QSize(96, 96)));
        for (auto& decode : decodes)
            benchmark::DoNotOptimize(
                testing_support::runSync(std::move(decode), std::chrono::minutes(5)).image);
        worstMb = std::max(worstMb, peak.extraMb());
    }
    state.counters["peak_extra_mb"] = worstMb;
}
BENCHMARK(BM_FiftyAllowedPicturesAtOnce)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    // Every large block straight from the system and back to it when freed: otherwise glibc keeps
    // freed pictures resident and later ones reuse them unseen by the peak.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024);
    QCoreApplication app(argc, argv);
    hugePng();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
