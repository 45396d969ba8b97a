#include "gaussian_blur.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace zanth {

namespace {

// Weights in 1/65536 that sum to 65536 exactly, from the centre outwards.
std::vector<std::uint32_t> kernel(double sigma) {
    const int radius = std::max(1, static_cast<int>(std::ceil(3.5 * sigma)));
    std::vector<double> raw(static_cast<std::size_t>(radius) + 1);
    double sum = 0;
    for (int i = 0; i <= radius; ++i) {
        raw[i] = std::exp(-(i * i) / (2.0 * sigma * sigma));
        sum += i == 0 ? raw[i] : 2 * raw[i];
    }
    std::vector<std::uint32_t> weights(raw.size());
    std::uint32_t total = 0;
    for (int i = 0; i <= radius; ++i) {
        weights[i] = static_cast<std::uint32_t>(std::lround(raw[i] / sum * 65536.0));
        total += i == 0 ? weights[i] : 2 * weights[i];
    }
    // Rounding leftovers go to the centre, so a flat image stays exactly flat.
    weights[0] += 65536u - total;
    return weights;
}

// One pass along rows of `count` pixels `stride` apart, `lines` of them `lineStep` apart. Each line
// is copied out channel by channel with its edge pixels repeated past both ends, so the kernel
// runs without bounds checks, and pairs of taps share one multiplication.
void blurLines(const QRgb* in, QRgb* out, int count, int stride, int lines, int lineStep,
               const std::vector<std::uint32_t>& weights) {
    const int radius = static_cast<int>(weights.size()) - 1;
    const std::size_t padded = static_cast<std::size_t>(count) + 2 * static_cast<std::size_t>(radius);
    std::vector<std::uint32_t> channel[4];
    for (auto& c : channel)
        c.resize(padded);
    for (int l = 0; l < lines; ++l) {
        const QRgb* src = in + static_cast<std::ptrdiff_t>(l) * lineStep;
        QRgb* dst = out + static_cast<std::ptrdiff_t>(l) * lineStep;
        for (std::size_t i = 0; i < padded; ++i) {
            const int at = std::clamp(static_cast<int>(i) - radius, 0, count - 1);
            const QRgb p = src[static_cast<std::ptrdiff_t>(at) * stride];
            channel[0][i] = qAlpha(p);
            channel[1][i] = qRed(p);
            channel[2][i] = qGreen(p);
            channel[3][i] = qBlue(p);
        }
        for (int i = 0; i < count; ++i) {
            std::uint32_t sum[4];
            const std::size_t centre = static_cast<std::size_t>(i + radius);
            for (int c = 0; c < 4; ++c) {
                const std::uint32_t* v = channel[c].data();
                std::uint32_t acc = weights[0] * v[centre];
                for (int k = 1; k <= radius; ++k)
                    acc += weights[k] * (v[centre - k] + v[centre + k]);
                sum[c] = (acc + 32768) >> 16;
            }
            dst[static_cast<std::ptrdiff_t>(i) * stride] =
                qRgba(static_cast<int>(sum[1]), static_cast<int>(sum[2]), static_cast<int>(sum[3]),
                      static_cast<int>(sum[0]));
        }
    }
}

} // namespace

QImage gaussianBlurExact(const QImage& image, double sigma) {
    QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (!(sigma > 0) || source.isNull())
        return source;
    const auto weights = kernel(sigma);
    const int w = source.width();
    const int h = source.height();
    QImage pass(w, h, QImage::Format_ARGB32_Premultiplied);
    QImage result(w, h, QImage::Format_ARGB32_Premultiplied);
    const int rowStep = static_cast<int>(source.bytesPerLine() / sizeof(QRgb));
    const auto* in = reinterpret_cast<const QRgb*>(source.constBits());
    blurLines(in, reinterpret_cast<QRgb*>(pass.bits()), w, 1, h, rowStep, weights);
    blurLines(reinterpret_cast<const QRgb*>(pass.constBits()), reinterpret_cast<QRgb*>(result.bits()), h,
              rowStep, w, 1, weights);
    result.setDevicePixelRatio(image.devicePixelRatio());
    return result;
}

QImage gaussianBlur(const QImage& image, double sigma) {
    // Below this the exact kernel is short enough; above it a reduced copy keeps the kernel short,
    // with a sigma of 2.5 px or more left on it.
    constexpr double kExactUpTo = 4.0;
    const int factor = static_cast<int>(sigma / 2.5);
    if (!(sigma > kExactUpTo) || factor < 2 || image.isNull())
        return gaussianBlurExact(image, sigma);
    const QSize full = image.size();
    const QSize reduced((full.width() + factor - 1) / factor, (full.height() + factor - 1) / factor);
    const QImage small = image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                             .scaled(reduced, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double rest = sigma / factor;
    QImage result =
        gaussianBlurExact(small, rest).scaled(full, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    result = result.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    result.setDevicePixelRatio(image.devicePixelRatio());
    return result;
}

} // namespace zanth
