#include "png_row_decoder.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

namespace zanth {

namespace {

// More samples than this along each side of an output pixel add nothing one could see.
constexpr int kSamplesPerSide = 8;

struct Input {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    std::size_t at = 0;
};

struct Failure {
    char text[200] = {};
};

void readBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* input = static_cast<Input*>(png_get_io_ptr(png));
    if (count > input->size - input->at)
        png_error(png, "the picture is cut short");
    std::memcpy(out, input->data + input->at, count);
    input->at += count;
}

void onError(png_structp png, png_const_charp message) {
    auto* failure = static_cast<Failure*>(png_get_error_ptr(png));
    std::strncpy(failure->text, message ? message : "unknown", sizeof failure->text - 1);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

struct Header {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool interlaced = false;
    int channels = 0;
    png_size_t rowBytes = 0;
};

// Only plain values live in the frames between a setjmp and libpng's longjmp.
bool readHeader(png_structp png, png_infop info, Header* header) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &header->width, &header->height, &depth, &colour, &interlace, nullptr, nullptr);
    header->interlaced = interlace != PNG_INTERLACE_NONE;
    // Eight bits a channel, RGB or RGBA, whatever the file holds.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_read_update_info(png, info);
    header->channels = png_get_channels(png, info);
    header->rowBytes = png_get_rowbytes(png, info);
    return true;
}

// What the rows are summed into; every buffer is allocated before the reading starts.
struct Scaling {
    png_uint_32 rows = 0;       // source rows read (the first pass's of an interlaced picture)
    png_uint_32 sourceHeight = 0;
    int targetHeight = 0;
    int targetWidth = 0;
    int channels = 0;
    int rowStep = 1;
    unsigned char* row = nullptr;
    const int* sampledColumns = nullptr; // source column of each sample
    const int* sampleTarget = nullptr;   // the output column it adds to
    int samples = 0;
    const int* columnSamples = nullptr; // samples per output column
    quint32* sums = nullptr;            // premultiplied red, green, blue and alpha per output column
    QRgb* out = nullptr;
    qsizetype outStride = 0; // in pixels
};

void flushBand(const Scaling& s, int targetRow, int rowsSummed) {
    QRgb* line = s.out + targetRow * s.outStride;
    for (int x = 0; x < s.targetWidth; ++x) {
        quint32* sum = s.sums + 4 * x;
        const quint32 count = quint32(s.columnSamples[x]) * quint32(rowsSummed);
        if (count == 0) {
            line[x] = 0;
            continue;
        }
        const quint32 alpha = (sum[3] + count / 2) / count;
        const quint32 divisor = count * 255;
        line[x] = qRgba(int((sum[0] + divisor / 2) / divisor), int((sum[1] + divisor / 2) / divisor),
                        int((sum[2] + divisor / 2) / divisor), int(alpha));
        sum[0] = sum[1] = sum[2] = sum[3] = 0;
    }
}

bool readRows(png_structp png, const Scaling& s) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    int band = 0;
    int summed = 0;
    for (png_uint_32 y = 0; y < s.rows; ++y) {
        png_read_row(png, s.row, nullptr);
        const int targetRow = int(quint64(y) * quint64(s.targetHeight) / s.sourceHeight);
        if (targetRow != band) {
            flushBand(s, band, summed);
            band = targetRow;
            summed = 0;
        }
        if (y % png_uint_32(s.rowStep) != 0 && summed > 0)
            continue;
        ++summed;
        for (int i = 0; i < s.samples; ++i) {
            const unsigned char* pixel = s.row + std::size_t(s.sampledColumns[i]) * std::size_t(s.channels);
            const quint32 alpha = s.channels == 4 ? pixel[3] : 255;
            quint32* sum = s.sums + 4 * s.sampleTarget[i];
            sum[0] += pixel[0] * alpha;
            sum[1] += pixel[1] * alpha;
            sum[2] += pixel[2] * alpha;
            sum[3] += alpha;
        }
    }
    flushBand(s, band, summed);
    return true;
}

struct PngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    Failure failure;
    ~PngReader() {
        if (png)
            png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
};

} // namespace

qint64 pngRowDecodeBytes(QSize source, QSize target) {
    // A source row (four bytes a pixel at the most), the sums and sample tables, the result.
    return qint64(source.width()) * 4 + qint64(source.width()) * 2 * qint64(sizeof(int)) +
           qint64(target.width()) * (4 * qint64(sizeof(quint32)) + qint64(sizeof(int))) +
           qint64(target.width()) * target.height() * 4;
}

QImage decodePngScaledByRows(const QByteArray& bytes, QSize target, QString* error) {
    const auto failed = [error](const QString& reason) {
        if (error)
            *error = reason;
        return QImage();
    };
    if (target.isEmpty())
        return failed(QStringLiteral("no size to decode at"));
    if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.constData()), 0, 8) != 0)
        return failed(QStringLiteral("not a PNG"));

    PngReader reader;
    reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader.failure, onError, onWarning);
    if (!reader.png)
        return failed(QStringLiteral("no memory for the PNG reader"));
    reader.info = png_create_info_struct(reader.png);
    if (!reader.info)
        return failed(QStringLiteral("no memory for the PNG reader"));
    Input input{reinterpret_cast<const unsigned char*>(bytes.constData()), std::size_t(bytes.size()), 0};
    png_set_read_fn(reader.png, &input, readBytes);
#ifdef PNG_IGNORE_ADLER32
    // zlib's checksum of the inflated rows would take a third of the time: the chunks' CRCs
    // still guard the bytes.
    png_set_option(reader.png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif

    Header header;
    if (!readHeader(reader.png, reader.info, &header))
        return failed(QStringLiteral("the PNG cannot be read: ") + QString::fromUtf8(reader.failure.text));
    if (header.channels != 3 && header.channels != 4)
        return failed(QStringLiteral("the PNG has %1 channels").arg(header.channels));

    // An interlaced picture's first pass is the picture at an eighth of its size each way.
    const png_uint_32 width = header.interlaced ? (header.width + 7) / 8 : header.width;
    const png_uint_32 height = header.interlaced ? (header.height + 7) / 8 : header.height;
    if (width < png_uint_32(target.width()) || height < png_uint_32(target.height()))
        return failed(QStringLiteral("the interlaced PNG is too large to decode at %1x%2")
                          .arg(target.width())
                          .arg(target.height()));

    QImage image(target, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return failed(QStringLiteral("no memory for the picture"));
    // Sample every step-th pixel each way, so that an output pixel averages at most about
    // kSamplesPerSide squared of them.
    const double scale = std::max(double(width) / target.width(), double(height) / target.height());
    const int step = std::max(1, int(scale / kSamplesPerSide));
    std::vector<int> sampledColumns;
    std::vector<int> sampleTarget;
    std::vector<int> columnSamples(std::size_t(target.width()), 0);
    sampledColumns.reserve(width / png_uint_32(step) + 1);
    sampleTarget.reserve(width / png_uint_32(step) + 1);
    for (png_uint_32 x = 0; x < width; x += png_uint_32(step)) {
        const int column = int(quint64(x) * quint64(target.width()) / width);
        sampledColumns.push_back(int(x));
        sampleTarget.push_back(column);
        ++columnSamples[std::size_t(column)];
    }
    std::vector<unsigned char> row(header.rowBytes);
    std::vector<quint32> sums(std::size_t(target.width()) * 4, 0);

    Scaling scaling;
    scaling.rows = height;
    scaling.sourceHeight = height;
    scaling.targetHeight = target.height();
    scaling.targetWidth = target.width();
    scaling.channels = header.channels;
    scaling.rowStep = step;
    scaling.row = row.data();
    scaling.sampledColumns = sampledColumns.data();
    scaling.sampleTarget = sampleTarget.data();
    scaling.samples = int(sampledColumns.size());
    scaling.columnSamples = columnSamples.data();
    scaling.sums = sums.data();
    scaling.out = reinterpret_cast<QRgb*>(image.bits());
    scaling.outStride = image.bytesPerLine() / 4;
    if (!readRows(reader.png, scaling))
        return failed(QStringLiteral("the PNG cannot be decoded: ") + QString::fromUtf8(reader.failure.text));
    return image;
}

} // namespace zanth
