// Writes the program's icon: one 256x256 image, 32 bits per pixel, as an
// uncompressed bitmap inside an .ico file. Runs on the build machine.
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSizePx = 256;
constexpr int kCornerRadiusPx = 48;
constexpr int kMarginPx = 8;

void put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xff));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xff));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

bool insideRoundedSquare(int x, int y) {
    const int low = kMarginPx + kCornerRadiusPx;
    const int high = kSizePx - 1 - kMarginPx - kCornerRadiusPx;
    if (x < kMarginPx || y < kMarginPx || x > kSizePx - 1 - kMarginPx || y > kSizePx - 1 - kMarginPx)
        return false;
    const int dx = x < low ? low - x : (x > high ? x - high : 0);
    const int dy = y < low ? low - y : (y > high ? y - high : 0);
    return dx * dx + dy * dy <= kCornerRadiusPx * kCornerRadiusPx;
}

// A letter L, in image coordinates with y down.
bool insideLetter(int x, int y) {
    const bool stem = x >= 80 && x < 120 && y >= 56 && y < 200;
    const bool foot = x >= 80 && x < 184 && y >= 160 && y < 200;
    return stem || foot;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon OUTPUT.ico\n");
        return 2;
    }

    const std::uint32_t pixelBytes = kSizePx * kSizePx * 4;
    const std::uint32_t maskBytes = kSizePx * (kSizePx / 8); // 1 bit a pixel, rows already 32-bit aligned
    const std::uint32_t headerBytes = 40;
    const std::uint32_t imageBytes = headerBytes + pixelBytes + maskBytes;
    const std::uint32_t imageOffset = 6 + 16;

    std::vector<std::uint8_t> out;
    // Icon directory: reserved, type 1 (icon), one image.
    put16(out, 0);
    put16(out, 1);
    put16(out, 1);
    // Directory entry: 0 stands for 256 in width and height.
    out.push_back(0);
    out.push_back(0);
    out.push_back(0); // no palette
    out.push_back(0);
    put16(out, 1);  // colour planes
    put16(out, 32); // bits per pixel
    put32(out, imageBytes);
    put32(out, imageOffset);
    // Bitmap header; the height counts the colour rows and the mask rows.
    put32(out, headerBytes);
    put32(out, kSizePx);
    put32(out, kSizePx * 2);
    put16(out, 1);
    put16(out, 32);
    put32(out, 0); // uncompressed
    put32(out, pixelBytes + maskBytes);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    // Pixels, bottom row first, blue-green-red-alpha.
    for (int row = kSizePx - 1; row >= 0; --row) {
        for (int x = 0; x < kSizePx; ++x) {
            if (!insideRoundedSquare(x, row)) {
                put32(out, 0);
                continue;
            }
            if (insideLetter(x, row)) {
                put32(out, 0xffffffffu);
                continue;
            }
            const std::uint32_t shade = static_cast<std::uint32_t>(row) * 64 / kSizePx;
            const std::uint32_t blue = 0xd0 - shade;
            const std::uint32_t green = 0x78 - shade / 2;
            const std::uint32_t red = 0x20;
            put32(out, 0xff000000u | (red << 16) | (green << 8) | blue);
        }
    }
    // The alpha channel decides; the mask stays all clear.
    out.insert(out.end(), maskBytes, 0);

    std::FILE* file = std::fopen(argv[1], "wb");
    if (file == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::fprintf(stderr, "make_icon: could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
