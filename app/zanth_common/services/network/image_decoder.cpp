#include "image_decoder.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QImageReader>
#include <QtConcurrent>

#include <algorithm>
#include <cmath>

namespace zanth {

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
    if (drawnSize.isValid() && !drawnSize.isEmpty()) {
        const QSize wanted = size.scaled(drawnSize, mode);
        if (wanted.width() < size.width() && wanted.height() < size.height())
            reader.setScaledSize(wanted);
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        result.error = QStringLiteral("the picture cannot be decoded: ") + reader.errorString();
        return result;
    }
    result.image = std::move(image);
    return result;
}

QCoro::Task<DecodedImage> decodeImageOnWorker(QByteArray bytes, QSize drawnSize, Qt::AspectRatioMode mode,
                                              ImageDecodeLimits limits) {
    QFuture<DecodedImage> decoding = QtConcurrent::run([bytes = std::move(bytes), drawnSize, mode, limits] {
        return decodeImage(bytes, drawnSize, mode, limits);
    });
    co_return co_await decoding;
}

} // namespace zanth
