/*
 * Encodes a QImage in memory as the bytes of a TGA or GIF file. Both writers return an empty array
 * for images that writable() refuses, then convert to ARGB32 so that pixels can be read as QRgb
 * whatever the input format was. writeGif() goes on to reduce the colours to a palette, gives one
 * entry to transparency if needed and passes the index image to lzw(), which sends its codes
 * through CodeWriter.
 */
#include "image_writers.h"

#include <QColor>
#include <QList>

#include <unordered_map>

namespace zanth::messenger::image_writers {

namespace {

// Both formats store width and height in unsigned 16-bit fields, and this is the largest value
// they hold.
constexpr int kMaxSide = 65535;

// Low byte first: 300, or 0x012c, goes out as 0x2c, 0x01.
void putLe16(QByteArray& out, int value) {
    out.append(static_cast<char>(value & 0xff));
    out.append(static_cast<char>((value >> 8) & 0xff));
}

bool writable(const QImage& image) {
    return !image.isNull() && image.width() <= kMaxSide && image.height() <= kMaxSide;
}

// LZW codes packed least significant bit first, cut into sub-blocks of at most 255 bytes.
class CodeWriter {
public:
    // New bits go in above the waiting ones. At most 7 bits wait between calls and codes here have
    // at most 12, so 32 bits are plenty. Code 256 in 9 bits gives the byte 0x00 and leaves a
    // single 1; code 5 in 9 bits then gives 0x0b.
    void write(int code, int bits) {
        m_acc |= static_cast<std::uint32_t>(code) << m_bits;
        m_bits += bits;
        while (m_bits >= 8) {
            m_bytes.append(static_cast<char>(m_acc & 0xff));
            m_acc >>= 8;
            m_bits -= 8;
        }
    }
    // Call it once, after the last code: it fills the last byte up with zero bits. 600 bytes
    // become blocks of 255, 255 and 90, each after its length byte, and a zero length ends the
    // data.
    QByteArray finish() {
        if (m_bits > 0)
            m_bytes.append(static_cast<char>(m_acc & 0xff));
        QByteArray blocks;
        for (qsizetype at = 0; at < m_bytes.size(); at += 255) {
            const qsizetype n = std::min<qsizetype>(255, m_bytes.size() - at);
            blocks.append(static_cast<char>(n));
            blocks.append(m_bytes.constData() + at, n);
        }
        blocks.append('\0');
        return blocks;
    }

private:
    QByteArray m_bytes;
    std::uint32_t m_acc = 0;
    int m_bits = 0;
};

// Expects one index byte per pixel. Codes 0 to 255 are single pixels, 256 clears the table and 257
// ends the data, so the first string stored gets 258. Four pixels of index 7 come out as 256, 7,
// 258, 7, 257.
QByteArray lzw(const QImage& indexed) {
    constexpr int minCodeSize = 8;
    constexpr int clearCode = 1 << minCodeSize;
    constexpr int endCode = clearCode + 1;
    CodeWriter out;
    std::unordered_map<std::uint32_t, int> table;
    table.reserve(4096);
    int codeSize = minCodeSize + 1;
    int lastCode = endCode;
    out.write(clearCode, codeSize);
    int current = -1;
    for (int y = 0; y < indexed.height(); ++y) {
        const uchar* row = indexed.constScanLine(y);
        for (int x = 0; x < indexed.width(); ++x) {
            const int pixel = row[x];
            if (current < 0) {
                current = pixel;
                continue;
            }
            // The code of the string so far sits above the 8 bits of the next pixel, so each pair
            // has its own key.
            const std::uint32_t key =
                (static_cast<std::uint32_t>(current) << 8) | static_cast<std::uint32_t>(pixel);
            if (const auto found = table.find(key); found != table.end()) {
                current = found->second;
                continue;
            }
            out.write(current, codeSize);
            table.emplace(key, ++lastCode);
            // The decoder learns each string one code later than it is stored here, so the width
            // grows when 512 is given out, not already at 511.
            if (lastCode >= (1 << codeSize))
                ++codeSize;
            // 4095 is the last code that fits 12 bits, the format's limit. The clear code still
            // goes out at the old width; only after it does the width return to 9.
            if (lastCode == 4095) {
                out.write(clearCode, codeSize);
                table.clear();
                codeSize = minCodeSize + 1;
                lastCode = endCode;
            }
            current = pixel;
        }
    }
    if (current >= 0)
        out.write(current, codeSize);
    out.write(endCode, codeSize);
    return out.finish();
}

} // namespace

QByteArray writeTga(const QImage& image) {
    if (!writable(image))
        return {};
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QByteArray out;
    out.reserve(18 + argb.width() * argb.height() * 4);
    out.append('\0');    // no image id
    out.append('\0');    // no colour map
    out.append('\2');    // uncompressed true colour
    out.append(5, '\0'); // colour map fields, unused
    putLe16(out, 0);     // x origin
    putLe16(out, 0);     // y origin
    putLe16(out, argb.width());
    putLe16(out, argb.height());
    out.append(static_cast<char>(32));
    out.append(static_cast<char>(0x28)); // 8 alpha bits, top row first
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb p = row[x];
            // TGA stores the channels as blue, green, red, alpha.
            out.append(static_cast<char>(qBlue(p)));
            out.append(static_cast<char>(qGreen(p)));
            out.append(static_cast<char>(qRed(p)));
            out.append(static_cast<char>(qAlpha(p)));
        }
    }
    // The TGA 2.0 footer (no extension or developer area): readers refuse files without it.
    out.append(8, '\0');
    // The text is 17 characters long; with the eight zero bytes before it and the one after it the
    // footer has 26 bytes.
    out.append("TRUEVISION-XFILE.", 17);
    out.append('\0');
    return out;
}

QByteArray writeGif(const QImage& image) {
    if (!writable(image))
        return {};
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    const bool hasTransparency = [&] {
        for (int y = 0; y < source.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
            for (int x = 0; x < source.width(); ++x) {
                // GIF knows no partial alpha: a pixel with alpha 1 to 255 is written opaque, and
                // only 0 counts as transparent.
                if (qAlpha(row[x]) == 0)
                    return true;
            }
        }
        return false;
    }();
    QImage indexed = source.convertToFormat(QImage::Format_RGB32)
                         .convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither | Qt::AvoidDither);
    QList<QRgb> palette = indexed.colorTable();
    int transparentIndex = -1;
    if (hasTransparency) {
        // One palette entry goes to transparency: with a full palette the last colour gives way.
        if (palette.size() >= 256) {
            indexed = source.convertToFormat(QImage::Format_RGB32)
                          .convertToFormat(QImage::Format_Indexed8, palette.mid(0, 255),
                                           Qt::DiffuseDither | Qt::AvoidDither);
            palette = indexed.colorTable();
        }
        // The new entry follows the colours: with 10 colours it is index 10, and with a palette
        // cut to 255 it is 255, the highest a byte can hold.
        transparentIndex = static_cast<int>(palette.size());
        palette << qRgba(0, 0, 0, 0);
        for (int y = 0; y < source.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
            uchar* target = indexed.scanLine(y);
            for (int x = 0; x < source.width(); ++x) {
                if (qAlpha(row[x]) == 0)
                    target[x] = static_cast<uchar>(transparentIndex);
            }
        }
    }
    // The header below announces 256 entries, so the table is filled up; no pixel uses the added
    // ones.
    while (palette.size() < 256)
        palette << qRgb(0, 0, 0);

    QByteArray out("GIF89a");
    putLe16(out, indexed.width());
    putLe16(out, indexed.height());
    out.append(static_cast<char>(0xf7)); // global colour table of 256 entries, 8 bits per primary
    out.append('\0');                    // background colour
    out.append('\0');                    // no aspect ratio
    for (const QRgb colour : palette) {
        out.append(static_cast<char>(qRed(colour)));
        out.append(static_cast<char>(qGreen(colour)));
        out.append(static_cast<char>(qBlue(colour)));
    }
    if (transparentIndex >= 0) {
        // The graphic control extension applies to the image after it, so it must precede the
        // descriptor. The flag byte 1 marks the index near the end as transparent.
        const char control[] = {
            '\x21', '\xf9', '\x04', '\x01', '\0', '\0', static_cast<char>(transparentIndex), '\0'};
        out.append(control, sizeof(control));
    }
    out.append(static_cast<char>(0x2c)); // image descriptor
    putLe16(out, 0);
    putLe16(out, 0);
    putLe16(out, indexed.width());
    putLe16(out, indexed.height());
    out.append('\0'); // no local colour table, not interlaced
    // The LZW minimum code size, which must equal minCodeSize in lzw().
    out.append(static_cast<char>(8));
    out.append(lzw(indexed));
    out.append(static_cast<char>(0x3b));
    return out;
}

} // namespace zanth::messenger::image_writers
