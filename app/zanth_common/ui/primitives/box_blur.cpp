#include "box_blur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace zanth {

namespace {

// Widths of three boxes whose run matches a Gaussian's variance (each box of odd width w adds
// (w*w - 1) / 12): the lower odd width for the first m, two more for the rest.
std::array<int, 3> boxWidths(double sigma) {
    const double ideal = std::sqrt(4 * sigma * sigma + 1);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    lower = std::max(1, lower);
    const int upper = lower + 2;
    const double m = (12 * sigma * sigma - 3.0 * lower * lower - 12.0 * lower - 9) / (-4.0 * lower - 4);
    const int firstLower = std::clamp(static_cast<int>(std::lround(m)), 0, 3);
    std::array<int, 3> widths{};
    for (int i = 0; i < 3; ++i)
        widths[i] = i < firstLower ? lower : upper;
    return widths;
}

// A division by the box's width as a multiplication, rounded to nearest: exact enough for sums
// below 2^32 and fast in the loops.
std::uint64_t reciprocal(int width) {
    return ((std::uint64_t{1} << 32) + static_cast<std::uint64_t>(width) / 2) / static_cast<std::uint64_t>(width);
}

std::uint32_t divide(std::uint32_t sum, std::uint64_t reciprocal) {
    return static_cast<std::uint32_t>((sum * reciprocal + (std::uint64_t{1} << 31)) >> 32);
}

// One box of odd width over `length` values, zero outside, by a running sum (which holds any
// width a mask of 16384 pixels can need).
void boxPass(const std::uint32_t* in, std::uint32_t* out, int length, int width) {
    const int radius = width / 2;
    if (radius == 0) {
        std::copy(in, in + length, out);
        return;
    }
    std::uint32_t sum = 0;
    for (int i = 0; i < std::min(radius, length); ++i)
        sum += in[i];
    const std::uint64_t scale = reciprocal(width);
    for (int i = 0; i < length; ++i) {
        if (i + radius < length)
            sum += in[i + radius];
        if (i - radius - 1 >= 0)
            sum -= in[i - radius - 1];
        out[i] = divide(sum, scale);
    }
}

} // namespace

void boxBlurAlpha(QImage& mask, double sigma) {
    if (!(sigma > 0) || mask.isNull() || mask.format() != QImage::Format_Alpha8)
        return;
    const auto widths = boxWidths(sigma);
    if (widths[0] == 1 && widths[1] == 1 && widths[2] == 1)
        return;
    const int w = mask.width();
    const int h = mask.height();
    // Values carry eight bits of fraction between the passes, so three roundings cost nothing seen.
    std::vector<std::uint32_t> a(static_cast<std::size_t>(std::max(w, h)));
    std::vector<std::uint32_t> b(a.size());
    auto blurLine = [&](int length) {
        boxPass(a.data(), b.data(), length, widths[0]);
        boxPass(b.data(), a.data(), length, widths[1]);
        boxPass(a.data(), b.data(), length, widths[2]);
    };
    auto put = [](std::uint32_t v) { return static_cast<uchar>(std::min<std::uint32_t>(255, (v + 128) >> 8)); };
    uchar* const bits = mask.bits();
    const auto stride = static_cast<std::ptrdiff_t>(mask.bytesPerLine());
    // The rows' result keeps its fraction for the columns' passes.
    std::vector<std::uint32_t> planeA(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    std::vector<std::uint32_t> planeB(planeA.size());
    for (int y = 0; y < h; ++y) {
        const uchar* row = bits + y * stride;
        for (int x = 0; x < w; ++x)
            a[x] = static_cast<std::uint32_t>(row[x]) << 8;
        blurLine(w);
        std::copy(b.begin(), b.begin() + w, planeA.begin() + static_cast<std::ptrdiff_t>(y) * w);
    }
    // Down the columns a row at a time, each column keeping its own running sum, so the image
    // is read in memory order.
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(w));
    auto columnPass = [&](const std::vector<std::uint32_t>& in, std::vector<std::uint32_t>& out, int width) {
        const int radius = width / 2;
        if (radius == 0) {
            out = in;
            return;
        }
        auto rowOf = [&](const std::vector<std::uint32_t>& plane, int y) {
            return plane.data() + static_cast<std::size_t>(y) * w;
        };
        std::fill(sums.begin(), sums.end(), 0);
        for (int y = 0; y < std::min(radius, h); ++y) {
            const std::uint32_t* r = rowOf(in, y);
            for (int x = 0; x < w; ++x)
                sums[x] += r[x];
        }
        const std::uint64_t scale = reciprocal(width);
        for (int y = 0; y < h; ++y) {
            if (y + radius < h) {
                const std::uint32_t* r = rowOf(in, y + radius);
                for (int x = 0; x < w; ++x)
                    sums[x] += r[x];
            }
            if (y - radius - 1 >= 0) {
                const std::uint32_t* r = rowOf(in, y - radius - 1);
                for (int x = 0; x < w; ++x)
                    sums[x] -= r[x];
            }
            std::uint32_t* o = out.data() + static_cast<std::size_t>(y) * w;
            for (int x = 0; x < w; ++x)
                o[x] = divide(sums[x], scale);
        }
    };
    columnPass(planeA, planeB, widths[0]);
    columnPass(planeB, planeA, widths[1]);
    columnPass(planeA, planeB, widths[2]);
    for (int y = 0; y < h; ++y) {
        uchar* row = bits + y * stride;
        const std::uint32_t* from = planeB.data() + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x)
            row[x] = put(from[x]);
    }
}

} // namespace zanth
