/*
 * Packs an image into a short base-83 string of cosine coefficients and paints a blurred image
 * back from such a string. encode() averages the linear-light pixels against each cosine pattern:
 * the first factor is the mean colour, stored as sRGB, and the others are scaled by a common
 * maximum and squeezed into 19 steps per channel. decode() reverses this and sums the patterns for
 * each output pixel. Both must agree on digit order, scaling and field layout, or existing hashes
 * change their meaning.
 */
#include "blurhash.h"

#include <QList>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>

namespace zanth::blurhash {

namespace {

// A character's position is its digit value, 0 to 82, so reordering the string breaks existing
// hashes.
constexpr char kDigits[] =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz#$%*+,-.:;=?@[]^_{|}~";

struct Rgb {
    double r = 0;
    double g = 0;
    double b = 0;
};

// Writes the most significant digit first, padded with '0' to `length`; a value that needs more
// digits loses its upper ones. With length 2, 100 becomes 100 / 83 = 1 and 100 % 83 = 17, giving
// "1H".
QString encode83(int value, int length) {
    QString out;
    for (int i = 1; i <= length; ++i) {
        int divisor = 1;
        for (int k = 0; k < length - i; ++k)
            divisor *= 83;
        out += QLatin1Char(kDigits[(value / divisor) % 83]);
    }
    return out;
}

std::optional<int> decode83(QStringView text) {
    int value = 0;
    for (const QChar c : text) {
        const char* found = c.unicode() < 128 ? std::strchr(kDigits, char(c.unicode())) : nullptr;
        // strchr also finds the terminator, so without the second test a NUL character would count
        // as digit 83.
        if (!found || *found == '\0')
            return std::nullopt;
        value = value * 83 + int(found - kDigits);
    }
    return value;
}

double srgbToLinear(int value) {
    const double v = value / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

int linearToSrgb(double value) {
    // Sums of cosines can overshoot the range, so values are clamped before they become a byte.
    const double v = std::clamp(value, 0.0, 1.0);
    if (v <= 0.0031308)
        return int(v * 12.92 * 255 + 0.5);
    return int((1.055 * std::pow(v, 1 / 2.4) - 0.055) * 255 + 0.5);
}

// The sign is put back afterwards, since std::pow of a negative base with a fractional exponent is
// NaN.
double signPow(double value, double exponent) {
    return std::copysign(std::pow(std::abs(value), exponent), value);
}

} // namespace

QString encode(const QImage& source, int xComponents, int yComponents) {
    // Nine components per axis is the limit because both counts share one digit: at 9 by 9 it
    // holds 8 + 8 * 9 = 80.
    if (source.isNull() || xComponents < 1 || xComponents > 9 || yComponents < 1 || yComponents > 9)
        return {};
    // A fixed 32-bit format lets the scan lines be read as QRgb whatever the source's format.
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int width = image.width();
    const int height = image.height();

    // Linear channels once, not once per component.
    std::vector<Rgb> linear(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            linear[std::size_t(y) * std::size_t(width) + std::size_t(x)] = {
                srgbToLinear(qRed(line[x])), srgbToLinear(qGreen(line[x])), srgbToLinear(qBlue(line[x]))};
        }
    }

    // Filled row by row with i running fastest, the order decode() relies on when it indexes i + j
    // * numX.
    QList<Rgb> factors;
    for (int j = 0; j < yComponents; ++j) {
        for (int i = 0; i < xComponents; ++i) {
            const double normalisation = (i == 0 && j == 0) ? 1.0 : 2.0;
            Rgb sum;
            for (int y = 0; y < height; ++y) {
                const double cy = std::cos(std::numbers::pi * j * y / height);
                for (int x = 0; x < width; ++x) {
                    const double basis = normalisation * std::cos(std::numbers::pi * i * x / width) * cy;
                    const Rgb& p = linear[std::size_t(y) * std::size_t(width) + std::size_t(x)];
                    sum.r += basis * p.r;
                    sum.g += basis * p.g;
                    sum.b += basis * p.b;
                }
            }
            const double scale = 1.0 / (double(width) * double(height));
            factors.append({sum.r * scale, sum.g * scale, sum.b * scale});
        }
    }

    // For 4 by 3 components this is 3 + 2 * 9 = 21, written "L"; decode() gets 21 % 9 + 1 = 4 and
    // 21 / 9 + 1 = 3 back.
    QString hash = encode83((xComponents - 1) + (yComponents - 1) * 9, 1);
    double maxValue = 1.0;
    if (factors.size() > 1) {
        double actualMax = 0;
        for (qsizetype k = 1; k < factors.size(); ++k)
            actualMax =
                std::max({actualMax, std::abs(factors[k].r), std::abs(factors[k].g), std::abs(factors[k].b)});
        const int quantisedMax = int(std::max(0.0, std::min(82.0, std::floor(actualMax * 166 - 0.5))));
        // Scaling uses the rounded maximum, the one decode() will see, not the exact one. An
        // actualMax of 0.3 gives floor(49.3) = 49 and so 50 / 166, about 0.301.
        maxValue = (quantisedMax + 1) / 166.0;
        hash += encode83(quantisedMax, 1);
    } else {
        hash += encode83(0, 1);
    }
    const Rgb& dc = factors.first();
    // The 24-bit colour fits because four digits reach 83^4 - 1, above 2^24.
    hash += encode83((linearToSrgb(dc.r) << 16) + (linearToSrgb(dc.g) << 8) + linearToSrgb(dc.b), 4);
    for (qsizetype k = 1; k < factors.size(); ++k) {
        auto quantise = [maxValue](double v) {
            // The square root spends more steps on small values: zero maps to 9, plus or minus
            // maxValue to 18 or 0, and a quarter of maxValue to floor(0.5 * 9 + 9.5) = 14. The
            // clamp catches values slightly above the rounded maximum.
            return int(std::max(0.0, std::min(18.0, std::floor(signPow(v / maxValue, 0.5) * 9 + 9.5))));
        };
        // Three 19-step channels make 6859 combinations, which just fit the 6889 values of two
        // digits.
        hash += encode83(
            quantise(factors[k].r) * 19 * 19 + quantise(factors[k].g) * 19 + quantise(factors[k].b), 2);
    }
    return hash;
}

QImage decode(const QString& hash, int width, int height, double punch) {
    if (hash.size() < 6 || width <= 0 || height <= 0)
        return {};
    const auto sizeFlag = decode83(QStringView(hash).left(1));
    if (!sizeFlag)
        return {};
    const int numX = *sizeFlag % 9 + 1;
    const int numY = *sizeFlag / 9 + 1;
    // The exact length check guarantees that each mid() below yields its full number of digits.
    if (hash.size() != 4 + 2 * numX * numY)
        return {};
    const auto quantisedMax = decode83(QStringView(hash).mid(1, 1));
    const auto dcValue = decode83(QStringView(hash).mid(2, 4));
    if (!quantisedMax || !dcValue)
        return {};
    // `punch` scales every factor but the mean colour, so it changes contrast around that mean.
    const double maxValue = (*quantisedMax + 1) / 166.0 * punch;

    std::vector<Rgb> colors;
    colors.push_back(
        {srgbToLinear(*dcValue >> 16), srgbToLinear((*dcValue >> 8) & 255), srgbToLinear(*dcValue & 255)});
    for (int k = 1; k < numX * numY; ++k) {
        // The first pair, k = 1, starts at index 6, after one size digit, one maximum digit and
        // four colour digits.
        const auto value = decode83(QStringView(hash).mid(4 + k * 2, 2));
        if (!value)
            return {};
        auto unquantise = [maxValue](int q) { return signPow((q - 9) / 9.0, 2.0) * maxValue; };
        colors.push_back(
            {unquantise(*value / (19 * 19)), unquantise((*value / 19) % 19), unquantise(*value % 19)});
    }

    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            Rgb pixel;
            for (int j = 0; j < numY; ++j) {
                for (int i = 0; i < numX; ++i) {
                    const double basis = std::cos(std::numbers::pi * x * i / width) *
                                         std::cos(std::numbers::pi * y * j / height);
                    const Rgb& c = colors[std::size_t(i + j * numX)];
                    pixel.r += c.r * basis;
                    pixel.g += c.g * basis;
                    pixel.b += c.b * basis;
                }
            }
            line[x] = qRgb(linearToSrgb(pixel.r), linearToSrgb(pixel.g), linearToSrgb(pixel.b));
        }
    }
    return image;
}

} // namespace zanth::blurhash
