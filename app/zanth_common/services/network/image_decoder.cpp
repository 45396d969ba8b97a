#include "image_decoder.h"

#include "png_row_decoder.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPointer>
#include <QCoroFuture>
#include <QImageReader>
#include <QtConcurrent>

#include <algorithm>
#include <cmath>

namespace zanth {

namespace {

qint64 decodedBytesOf(QSize size, int bytesPerPixel) {
    return static_cast<qint64>(size.width()) * size.height() * bytesPerPixel;
}

// What decoding a picture for the target size costs, counted in the memory of the pixels it goes
// through. JPEG decodes at an eighth of its size at the least, then scales; WebP and SVG decode at
// the target itself; every other format (PNG, GIF, BMP...) inflates every pixel of the whole
// picture, scaled while read or after, so its cost follows the whole size, in time as in memory.
qint64 bytesToDecode(QImageReader& reader, QSize source, QSize target) {
    const QImage::Format format = reader.imageFormat();
    const int depth = format == QImage::Format_Invalid
                          ? 32
                          : std::max(32, static_cast<int>(QImage::toPixelFormat(format).bitsPerPixel()));
    const int perPixel = depth / 8;
    const QByteArray kind = reader.format().toLower();
    if (target == source)
        return decodedBytesOf(source, perPixel);
    if (kind == "webp" || kind == "svg" || kind == "svgz")
        return decodedBytesOf(target, perPixel);
    if (kind == "jpeg" || kind == "jpg") {
        const QSize eighth((source.width() + 7) / 8, (source.height() + 7) / 8);
        const QSize stage(std::max(std::min(source.width(), 2 * target.width()), eighth.width()),
                          std::max(std::min(source.height(), 2 * target.height()), eighth.height()));
        return decodedBytesOf(stage, perPixel) + decodedBytesOf(target, perPixel);
    }
    return decodedBytesOf(source, perPixel) + decodedBytesOf(target, perPixel);
}

} // namespace

QThreadPool& imageDecodePool() {
    // Owned by the application, which waits for its workers when it goes: a pool left to the
    // end of the process has its threads stopped under Qt's torn-down statics.
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(2);
        pool->setObjectName(QStringLiteral("image decoding"));
    }
    return *pool;
}

DecodedImage decodeImage(const QByteArray& bytes, QSize drawnSize, Qt::AspectRatioMode mode,
                         const ImageDecodeLimits& limits) {
    DecodedImage result;
    if (bytes.isEmpty()) {
        result.error = QStringLiteral("the picture is empty");
        return result;
    }
    QByteArray data = bytes; // shared, not copied
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(limits.allocationLimitMb);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) {
        result.error = QStringLiteral("not a picture: ") + reader.errorString();
        return result;
    }
    result.sourceSize = size;
    if (size.width() > limits.maxSidePx || size.height() > limits.maxSidePx ||
        static_cast<qint64>(size.width()) * size.height() > limits.maxPixels) {
        result.error = QStringLiteral("the picture is too large: %1x%2").arg(size.width()).arg(size.height());
        return result;
    }
    QSize target = size;
    // Qt's reader scales a picture of one bit a pixel (a two-colour palette PNG) by its bits, not
    // by the colours they stand for: black-and-white noise. Such a picture is read whole and scaled
    // here from its colours; it costs what the reader's own scaling of a PNG costs.
    QSize scaledAfterReading;
    if (drawnSize.isValid() && !drawnSize.isEmpty()) {
        const QSize wanted = size.scaled(drawnSize, mode);
        if (wanted.width() < size.width() && wanted.height() < size.height()) {
            const QImage::Format format = reader.imageFormat();
            if (format == QImage::Format_Mono || format == QImage::Format_MonoLSB)
                scaledAfterReading = wanted;
            else
                reader.setScaledSize(wanted);
            target = wanted;
        }
    }
    const qint64 needed = bytesToDecode(reader, size, target);
    // A PNG too large to inflate whole is read row by row and scaled as it is read: only a row and
    // the result are held, so a 6000x6000 avatar shows at its 96 pixels.
    if (needed > limits.maxDecodedBytes && target != size && reader.format().toLower() == "png" &&
        pngRowDecodeBytes(size, target) <= limits.maxDecodedBytes) {
        QString error;
        QImage image = decodePngScaledByRows(bytes, target, &error);
        if (image.isNull()) {
            result.error = QStringLiteral("the picture cannot be decoded: ") + error;
            return result;
        }
        result.image = std::move(image);
        return result;
    }
    if (needed > limits.maxDecodedBytes) {
        result.error = QStringLiteral("the picture would take %1 MB to decode at %2x%3")
                           .arg((needed + (1 << 20) - 1) >> 20)
                           .arg(target.width())
                           .arg(target.height());
        return result;
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        result.error = QStringLiteral("the picture cannot be decoded: ") + reader.errorString();
        return result;
    }
    if (scaledAfterReading.isValid() && image.size() != scaledAfterReading)
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32)
                    .scaled(scaledAfterReading, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    result.image = std::move(image);
    return result;
}

QCoro::Task<DecodedImage> decodeImageOnWorker(QByteArray bytes, QSize drawnSize, Qt::AspectRatioMode mode,
                                              ImageDecodeLimits limits) {
    QFuture<DecodedImage> decoding =
        QtConcurrent::run(&imageDecodePool(), [bytes = std::move(bytes), drawnSize, mode, limits] {
            return decodeImage(bytes, drawnSize, mode, limits);
        });
    co_return co_await decoding;
}

} // namespace zanth
