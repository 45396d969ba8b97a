#include "gaussian_blur.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace zanth {

namespace {

// Weights in 1/65536 that sum to 65536 exactly, from the centre outwards.
std::vector<std::uint32_t> kernel(double sigma) {
    const int radius = std::max(1, static_cast<int>(std::ceil(3.0 * sigma)));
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

// One pass along rows of `count` pixels `stride` apart, `lines` of them `lineStep` apart.
void blurLines(const QRgb* in, QRgb* out, int count, int stride, int lines, int lineStep,
               const std::vector<std::uint32_t>& weights) {
    const int radius = static_cast<int>(weights.size()) - 1;
    std::vector<QRgb> line(static_cast<std::size_t>(count));
    for (int l = 0; l < lines; ++l) {
        const QRgb* src = in + static_cast<std::ptrdiff_t>(l) * lineStep;
        QRgb* dst = out + static_cast<std::ptrdiff_t>(l) * lineStep;
        for (int i = 0; i < count; ++i)
            line[i] = src[static_cast<std::ptrdiff_t>(i) * stride];
        for (int i = 0; i < count; ++i) {
            std::uint32_t a = 0, r = 0, g = 0, b = 0;
            for (int k = -radius; k <= radius; ++k) {
                const QRgb p = line[std::clamp(i + k, 0, count - 1)];
                const std::uint32_t w = weights[k < 0 ? -k : k];
                a += w * qAlpha(p);
                r += w * qRed(p);
                g += w * qGreen(p);
                b += w * qBlue(p);
            }
            dst[static_cast<std::ptrdiff_t>(i) * stride] =
                qRgba(static_cast<int>((r + 32768) >> 16), static_cast<int>((g + 32768) >> 16),
                      static_cast<int>((b + 32768) >> 16), static_cast<int>((a + 32768) >> 16));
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
    // Below this the exact kernel is short enough; above it a reduced copy keeps the kernel short.
    constexpr double kExactUpTo = 6.0;
    if (!(sigma > kExactUpTo) || image.isNull())
        return gaussianBlurExact(image, sigma);
    const int factor = static_cast<int>(sigma / 3.0);
    const QSize full = image.size();
    const QSize reduced((full.width() + factor - 1) / factor, (full.height() + factor - 1) / factor);
    const QImage small = image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                             .scaled(reduced, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Averaging down and interpolating up each spread the picture: about f²/4 px² in all.
    const double rest = std::sqrt(std::max(1.0, sigma * sigma - factor * factor / 4.0)) / factor;
    QImage result =
        gaussianBlurExact(small, rest).scaled(full, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    result = result.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    result.setDevicePixelRatio(image.devicePixelRatio());
    return result;
}

} // namespace zanth
