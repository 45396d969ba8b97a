// A PNG read row by row and scaled as it is read: the colours of what it covers, every kind of PNG
// Qt writes, an interlaced one written here, and broken ones refused with a reason.
#include "zanth_common/services/network/image_decoder.h"
#include "zanth_common/services/network/png_row_decoder.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <QtEndian>

#include <array>
#include <vector>

namespace {

using zanth::decodeImage;
using zanth::decodePngScaledByRows;
using zanth::DecodedImage;

// Qt's writer takes the PNG's colour type and depth from the image's format, so a caller picks the
// kind of file under test by converting the picture first.
QByteArray pngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Four quadrants: red, green, blue, and white at half opacity.
QImage quadrants(QSize size, QImage::Format format) {
    // Painted in ARGB32 whatever format was asked for, since QPainter cannot draw on an indexed
    // image; the conversion comes last.
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels. Starting from transparent lets the half-opaque white
    // land with alpha 128 instead of blending with leftovers.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // For odd sizes the right column and the bottom row take the spare pixel: 643 x 481 splits
    // into 321 and 322 across, 240 and 241 down, so no strip is left unpainted.
    const int w = size.width() / 2, h = size.height() / 2;
    painter.fillRect(0, 0, w, h, Qt::red);
    painter.fillRect(w, 0, size.width() - w, h, Qt::green);
    painter.fillRect(0, h, w, size.height() - h, Qt::blue);
    painter.fillRect(w, h, size.width() - w, size.height() - h, QColor(255, 255, 255, 128));
    painter.end();
    return image.convertToFormat(format);
}

// The CRC-32 that ends each PNG chunk, worked out bit by bit: it starts from all ones, uses the
// reflected polynomial and is inverted at the end. For the four letters IEND alone it gives
// 0xAE426082.
quint32 crc32(const QByteArray& data) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : data) {
        // The cast matters where char is signed: a byte of 0x80 or more would otherwise be
        // sign-extended and flip the upper 24 bits too.
        crc ^= quint8(c);
        // Subtracting the low bit from zero gives a mask, all ones for 1 and zero for 0, so the
        // polynomial is mixed in just when a one is shifted out.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Writes length, type, data and CRC. The length counts the data alone, while the CRC covers type
// and data, hence the joined `typed`. The type must be exactly four characters. An IHDR of 13
// bytes therefore takes 25 in the file.
void appendChunk(QByteArray& png, const char* type, const QByteArray& data) {
    std::array<char, 4> length{};
    qToBigEndian(quint32(data.size()), length.data());
    png.append(length.data(), 4);
    const QByteArray typed = QByteArray(type) + data;
    png.append(typed);
    std::array<char, 4> crc{};
    qToBigEndian(crc32(typed), crc.data());
    png.append(crc.data(), 4);
}

// An 8-bit RGBA PNG written by hand, Adam7-interlaced when asked (Qt writes none), rows unfiltered.
QByteArray handWrittenPng(const QImage& picture, bool interlaced) {
    // RGBA8888 keeps its bytes in the order R, G, B, A on any machine, which is the order of PNG
    // samples, so pixels can be copied straight from the scan line.
    const QImage image = picture.convertToFormat(QImage::Format_RGBA8888);
    QByteArray raw;
    // Each row starts with its filter byte, 0 for none, followed by the pixels x0, x0 + dx and so
    // on. The plain picture is the case x0 = 0, dx = 1.
    const auto addRow = [&](int y, int x0, int dx) {
        raw.append('\0');
        for (int x = x0; x < image.width(); x += dx)
            raw.append(reinterpret_cast<const char*>(image.constScanLine(y)) + 4 * x, 4);
    };
    if (!interlaced) {
        for (int y = 0; y < image.height(); ++y)
            addRow(y, 0, 1);
    } else {
        // The seven Adam7 passes as first x, first y, step in x, step in y. The first takes every
        // eighth pixel both ways, so a 643 x 481 picture has a first pass of 81 x 61.
        const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                  {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto& pass : passes) {
            // A pass without columns must add nothing, not even filter bytes, or every later row
            // would be read from the wrong place. A picture 4 wide skips the second pass, which
            // starts at x = 4. A pass without rows needs no check, as its loop does not run.
            if (pass[0] >= image.width())
                continue;
            for (int y = pass[1]; y < image.height(); y += pass[3])
                addRow(y, pass[0], pass[2]);
        }
    }
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    // Width and height fill the first eight bytes, big-endian. Bytes 10 and 11, the compression
    // and filter methods, stay 0, the one value PNG defines for them; byte 12 set to 1 means
    // Adam7.
    QByteArray header(13, '\0');
    qToBigEndian(quint32(image.width()), header.data());
    qToBigEndian(quint32(image.height()), header.data() + 4);
    header[8] = 8;  // bits a channel
    header[9] = 6;  // RGBA
    header[12] = interlaced ? 1 : 0;
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", qCompress(raw).mid(4)); // qCompress puts the length before the zlib stream
    appendChunk(png, "IEND", {});
    return png;
}

// The colour at the middle of each quadrant of a scaled picture.
std::array<QRgb, 4> quadrantColours(const QImage& scaled) {
    // Brought to one format so that palette, grey and 16-bit pictures all give plain 8-bit values
    // that can be compared.
    const QImage image = scaled.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    // Quarter points keep well away from the seams, where scaling mixes neighbours: 64 x 48 is
    // read at x 16 and 48 and y 12 and 36, with the seams at 32 and 24.
    return {image.pixel(w / 4, h / 4), image.pixel(3 * w / 4, h / 4), image.pixel(w / 4, 3 * h / 4),
            image.pixel(3 * w / 4, 3 * h / 4)};
}

// Each quadrant's middle reads the source's colour there.
void expectQuadrantsOf(const QImage& scaled, const QImage& source, const std::string& what) {
    const std::array<QRgb, 4> got = quadrantColours(scaled);
    const std::array<QRgb, 4> wanted = quadrantColours(source);
    // The tolerance of 2 leaves room for rounding in scaling and in changes of depth. Colours are
    // compared without premultiplying, which works because no quadrant of these sources is fully
    // transparent.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(qRed(got[i]), qRed(wanted[i]), 2) << what << ", quadrant " << i;
        EXPECT_NEAR(qGreen(got[i]), qGreen(wanted[i]), 2) << what << ", quadrant " << i;
        EXPECT_NEAR(qBlue(got[i]), qBlue(wanted[i]), 2) << what << ", quadrant " << i;
        EXPECT_NEAR(qAlpha(got[i]), qAlpha(wanted[i]), 2) << what << ", quadrant " << i;
    }
}

TEST(PngRowDecoder, ScalesEveryKindOfPngToTheColoursItCovers) {
    struct Kind {
        const char* name;
        QImage::Format format;
    };
    const Kind kinds[] = {
        {"RGB", QImage::Format_RGB32},          {"RGBA", QImage::Format_ARGB32},
        {"palette", QImage::Format_Indexed8},   {"gray", QImage::Format_Grayscale8},
        {"16-bit RGBA", QImage::Format_RGBA64},
    };
    for (const Kind& kind : kinds) {
        // The expected colours come from the converted source, so a format without alpha or
        // without colour is held to what the conversion left, not to what was painted.
        const QImage source = quadrants({640, 480}, kind.format);
        QString error;
        const QImage scaled = decodePngScaledByRows(pngOf(source), {64, 48}, &error);
        // A refused picture is null and has no size, so it stops here with the decoder's reason
        // before any pixel is read.
        ASSERT_EQ(scaled.size(), QSize(64, 48)) << kind.name << ": " << error.toStdString();
        expectQuadrantsOf(scaled, source, kind.name);
    }
    // Written by hand, plain and interlaced: an interlaced one gives its first pass.
    const QImage source = quadrants({643, 481}, QImage::Format_ARGB32);
    for (bool interlaced : {false, true}) {
        QString error;
        // 60 x 45 fits inside the 81 x 61 first pass of the interlaced file, so that pass alone
        // has enough pixels to scale down from.
        const QImage scaled = decodePngScaledByRows(handWrittenPng(source, interlaced), {60, 45}, &error);
        ASSERT_EQ(scaled.size(), QSize(60, 45)) << error.toStdString();
        expectQuadrantsOf(scaled, source, interlaced ? "interlaced" : "hand-written");
    }
}

// Each quadrant's middle shows the colour wanted there, compared as it is drawn (premultiplied): a
// transparent pixel's colour is none.
void expectQuadrantsShow(const QImage& decoded, const std::array<QRgb, 4>& wanted, const std::string& what) {
    const std::array<QRgb, 4> got = quadrantColours(decoded);
    for (std::size_t i = 0; i < 4; ++i) {
        // White at alpha 0 and black at alpha 0 both premultiply to four zeros, so a reader may
        // drop the hidden colour and still match.
        const QRgb g = qPremultiply(got[i]);
        const QRgb w = qPremultiply(wanted[i]);
        EXPECT_NEAR(qRed(g), qRed(w), 2) << what << ", quadrant " << i;
        EXPECT_NEAR(qGreen(g), qGreen(w), 2) << what << ", quadrant " << i;
        EXPECT_NEAR(qBlue(g), qBlue(w), 2) << what << ", quadrant " << i;
        EXPECT_NEAR(qAlpha(g), qAlpha(w), 2) << what << ", quadrant " << i;
    }
}

// A PNG of any colour type and bit depth written by hand, rows unfiltered, its four quadrants
// each of one colour (RGBA, eight bits a channel) that the kind can hold.
struct PngKind {
    const char* name;
    int colourType; // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
    int depth;      // bits a sample (a palette index's bits for type 3)
    // Gives the white palette entries alpha 0 and adds the tRNS chunk that says so. It is read for
    // colour type 3 alone.
    bool transparentPalette = false;
};

std::array<QRgb, 4> quadrantColoursOf(const PngKind& kind) {
    // The highest level a sample can hold, in at most eight bits: 1, 3, 15 or 255. A depth of 16
    // also counts as 255 here and is widened when the samples are written.
    const int max = (1 << std::min(kind.depth, 8)) - 1;
    const auto grey = [max](int level) {
        const int v = level * 255 / max;
        return qRgba(v, v, v, 255);
    };
    switch (kind.colourType) {
    case 0:
        // One bit has two levels, and a third of 1 rounds to 0, so the general rule below would
        // make three quadrants black. Black and white are laid out diagonally instead.
        if (kind.depth == 1)
            return {grey(0), grey(1), grey(1), grey(0)};
        // 3, 15 and 255 all divide by three, so these levels are exact: two bits give 0, 3, 1, 2,
        // which become 0, 255, 85, 170, and the other depths come to the same greys.
        return {grey(0), grey(max), grey(max / 3), grey(2 * max / 3)};
    case 3:
        if (kind.depth == 1)
            return {qRgba(0x42, 0xAB, 0x44, 255), qRgba(0xFF, 0xFF, 0xFF, kind.transparentPalette ? 0 : 255),
                    qRgba(0xFF, 0xFF, 0xFF, kind.transparentPalette ? 0 : 255), qRgba(0x42, 0xAB, 0x44, 255)};
        return {qRgba(0xFF, 0, 0, 255), qRgba(0, 0xFF, 0, 255), qRgba(0, 0, 0xFF, 255),
                qRgba(0xFF, 0xFF, 0xFF, kind.transparentPalette ? 0 : 255)};
    case 4:
        return {qRgba(0, 0, 0, 255), qRgba(255, 255, 255, 255), qRgba(0x80, 0x80, 0x80, 255),
                qRgba(255, 255, 255, 0)};
    default:
        return {qRgba(0xFF, 0, 0, 255), qRgba(0, 0xFF, 0, 255), qRgba(0, 0, 0xFF, 255),
                qRgba(0xFF, 0xFF, 0xFF, kind.colourType == 6 ? 0 : 255)};
    }
}

// Writes the colours of quadrantColoursOf as samples of the kind's depth. The two must agree on
// the palette order and the grey levels, or the file would hold a different picture from the one
// expected.
QByteArray pngOfKind(const PngKind& kind, QSize size) {
    const std::array<QRgb, 4> colours = quadrantColoursOf(kind);
    const int max = (1 << std::min(kind.depth, 8)) - 1;
    // The samples of one pixel of quadrant q, each 0..255 (or a palette index, or a grey level).
    const auto samples = [&](int q) -> std::vector<int> {
        const QRgb c = colours[std::size_t(q)];
        switch (kind.colourType) {
        case 0:
            // Undoes the grey scaling exactly: 85 at two bits is 85 * 3 / 255 = 1, and at four
            // bits 5.
            return {qRed(c) * max / 255};
        case 2:
            return {qRed(c), qGreen(c), qBlue(c)};
        case 3:
            // The palette is written in quadrant order, so the index is the quadrant's number.
            // With one bit there are two entries, and quadrants 3 and 2 share those of 0 and 1.
            return {kind.depth == 1 ? (q == 0 || q == 3 ? 0 : 1) : q};
        case 4:
            return {qRed(c), qAlpha(c)};
        default:
            return {qRed(c), qGreen(c), qBlue(c), qAlpha(c)};
        }
    };
    QByteArray raw;
    for (int y = 0; y < size.height(); ++y) {
        raw.append('\0');
        // Samples under eight bits collect here across pixels. Both variables start afresh with
        // each row because a PNG row begins on a whole byte.
        quint32 bits = 0;
        int held = 0;
        for (int x = 0; x < size.width(); ++x) {
            const int q = (y < size.height() / 2 ? 0 : 2) + (x < size.width() / 2 ? 0 : 1);
            for (int sample : samples(q)) {
                if (kind.depth == 16) {
                    // Both forms spread 0..255 over 0..65535 by repeating the byte: 0x80 becomes
                    // 0x8080, and grey 85 becomes 21845, or 0x5555. The high byte goes out first.
                    const int wide = kind.colourType == 0 ? sample * 65535 / max : sample * 257;
                    raw.append(char(wide >> 8));
                    raw.append(char(wide & 0xFF));
                } else if (kind.depth == 8) {
                    raw.append(char(sample));
                } else {
                    // The leftmost pixel ends up in the highest bits: the two-bit indices 0, 0, 1,
                    // 1 make 0x05. Depths 1, 2 and 4 divide 8, so `held` lands on 8 exactly.
                    bits = (bits << kind.depth) | quint32(sample);
                    held += kind.depth;
                    if (held == 8) {
                        raw.append(char(bits));
                        bits = 0;
                        held = 0;
                    }
                }
            }
        }
        // The last byte of a row is padded on its low side. At one bit, 403 pixels leave 3 bits
        // over, which move up by 5.
        if (held > 0)
            raw.append(char(bits << (8 - held)));
    }
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header(13, '\0');
    qToBigEndian(quint32(size.width()), header.data());
    qToBigEndian(quint32(size.height()), header.data() + 4);
    header[8] = char(kind.depth);
    header[9] = char(kind.colourType);
    appendChunk(png, "IHDR", header);
    // PNG wants PLTE before the image data and tRNS between the two. Without tRNS every entry is
    // opaque.
    if (kind.colourType == 3) {
        QByteArray palette;
        QByteArray alphas;
        // Four entries are enough even at eight bits, since no index written above exceeds 3.
        const int entries = kind.depth == 1 ? 2 : 4;
        for (int i = 0; i < entries; ++i) {
            const QRgb c = colours[std::size_t(i)];
            palette.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
            alphas.append(char(qAlpha(c)));
        }
        appendChunk(png, "PLTE", palette);
        if (kind.transparentPalette)
            appendChunk(png, "tRNS", alphas);
    }
    appendChunk(png, "IDAT", qCompress(raw).mid(4));
    appendChunk(png, "IEND", {});
    return png;
}

// Every bit depth and colour type reads as the same picture whole, scaled by Qt's reader and
// scaled row by row: a 1-bit one once drew as black-and-white noise when scaled.
TEST(PngRowDecoder, EveryBitDepthAndColourTypeScalesToThePictureItHolds) {
    const PngKind kinds[] = {
        {"1-bit grey", 0, 1},       {"2-bit grey", 0, 2},        {"4-bit grey", 0, 4},
        {"8-bit grey", 0, 8},       {"16-bit grey", 0, 16},      {"1-bit palette", 3, 1},
        {"1-bit palette with alpha", 3, 1, true},                {"2-bit palette", 3, 2},
        {"4-bit palette", 3, 4},    {"8-bit palette", 3, 8},     {"8-bit palette with alpha", 3, 8, true},
        {"8-bit RGB", 2, 8},        {"16-bit RGB", 2, 16},       {"8-bit grey and alpha", 4, 8},
        {"16-bit grey and alpha", 4, 16},                        {"8-bit RGBA", 6, 8},
        {"16-bit RGBA", 6, 16},
    };
    // The odd width makes rows of 1, 2 and 4 bits end in a part-filled byte, so the padding is
    // tested too.
    const QSize size(403, 301);
    const QSize target(40, 30);
    zanth::ImageDecodeLimits byRows;
    // At four bytes a pixel the source takes 485,212 bytes, well past this limit, while the 40 x
    // 30 result takes 4,800.
    byRows.maxDecodedBytes = 64 * 1024;
    for (const PngKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const QByteArray png = pngOfKind(kind, size);
        const std::array<QRgb, 4> colours = quadrantColoursOf(kind);
        // The whole picture is checked first: a failure here points at the written file or the
        // plain decoding, not at the scaling.
        const DecodedImage whole = decodeImage(png);
        ASSERT_TRUE(whole.isOk()) << whole.error.toStdString();
        expectQuadrantsShow(whole.image, colours, std::string(kind.name) + ", whole");

        // 403 x 301 is not quite 4:3, so the aspect ratio must be ignored for the result to be
        // exactly 40 x 30.
        const DecodedImage scaled = decodeImage(png, target, Qt::IgnoreAspectRatio);
        ASSERT_TRUE(scaled.isOk()) << scaled.error.toStdString();
        EXPECT_EQ(scaled.image.size(), target);
        expectQuadrantsShow(scaled.image, colours, std::string(kind.name) + ", scaled");

        const DecodedImage rows = decodeImage(png, target, Qt::IgnoreAspectRatio, byRows);
        ASSERT_TRUE(rows.isOk()) << rows.error.toStdString();
        EXPECT_EQ(rows.image.size(), target);
        expectQuadrantsShow(rows.image, colours, std::string(kind.name) + ", by rows");
        QString error;
        // Called directly as well, so the row decoder is tested whichever way decodeImage chose
        // above.
        const QImage direct = decodePngScaledByRows(png, target, &error);
        ASSERT_FALSE(direct.isNull()) << error.toStdString();
        expectQuadrantsShow(direct, colours, std::string(kind.name) + ", row decoder");
    }
}

TEST(PngRowDecoder, RefusesWhatItCannotReadWithAReason) {
    const QByteArray whole = pngOf(quadrants({300, 200}, QImage::Format_RGB32));
    QByteArray corrupt = whole;
    // The write detaches `corrupt` from `whole`, which the cases below still need intact. XOR with
    // a nonzero value is sure to change the byte, whatever it was.
    corrupt[corrupt.size() / 2] = char(corrupt[corrupt.size() / 2] ^ 0x5A);
    struct Case {
        const char* name;
        QByteArray bytes;
        QSize target;
    };
    // Twenty bytes are the signature, the IHDR length and type, and the width, so that cut falls
    // just before the height.
    const Case cases[] = {
        {"empty", QByteArray(), {30, 20}},
        {"not a PNG", QByteArray("GIF89a and more bytes"), {30, 20}},
        {"only the signature", whole.left(8), {30, 20}},
        {"cut in the header", whole.left(20), {30, 20}},
        {"cut in the rows", whole.left(whole.size() / 2), {30, 20}},
        {"a byte changed", corrupt, {30, 20}},
        {"no size", whole, {0, 0}},
        // The first pass of an interlaced 300 x 200 picture is 38 x 25: too small for 100 x 50.
        {"interlaced, too small a first pass",
         handWrittenPng(quadrants({300, 200}, QImage::Format_ARGB32), true), {100, 50}},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so that a reason left by an earlier one cannot pass for
        // this one's.
        QString error;
        EXPECT_TRUE(decodePngScaledByRows(c.bytes, c.target, &error).isNull()) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
}

// Past what a PNG may take decoded whole, one asked for smaller is read by rows instead of refused;
// asked for whole, or larger than the picture limits, it is still refused.
TEST(PngRowDecoder, APngTooLargeToDecodeWholeShowsAtTheSizeAsked) {
    // 17,640,000 pixels, or 70,560,000 bytes at four a pixel, yet a small file because a single
    // colour compresses well.
    QImage picture(4200, 4200, QImage::Format_RGB32);
    picture.fill(QColor(0x42, 0xAB, 0x44));
    const QByteArray png = pngOf(picture);
    const DecodedImage avatar = decodeImage(png, QSize(96, 96));
    ASSERT_TRUE(avatar.isOk()) << avatar.error.toStdString();
    EXPECT_EQ(avatar.image.size(), QSize(96, 96));
    EXPECT_EQ(avatar.sourceSize, QSize(4200, 4200));
    // Compared without tolerance: every source pixel is the same, so averaging them cannot shift
    // the colour.
    EXPECT_EQ(QColor(avatar.image.pixel(48, 48)), QColor(0x42, 0xAB, 0x44));

    const DecodedImage whole = decodeImage(png);
    EXPECT_FALSE(whole.isOk());
    EXPECT_TRUE(whole.error.contains("MB to decode")) << whole.error.toStdString();

    zanth::ImageDecodeLimits limits;
    // One pixel fewer than the picture has, which tests the limit at its edge; asking for a small
    // size does not get round it.
    limits.maxPixels = 4200 * 4200 - 1;
    const DecodedImage beyond = decodeImage(png, QSize(96, 96), Qt::KeepAspectRatioByExpanding, limits);
    EXPECT_FALSE(beyond.isOk());
    EXPECT_TRUE(beyond.error.contains("too large")) << beyond.error.toStdString();
}

} // namespace
