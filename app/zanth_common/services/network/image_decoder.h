#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QSize>
#include <QString>

namespace zanth {

// What a picture may take before it is decoded at all.
struct ImageDecodeLimits {
    int maxSidePx = 16384;
    qint64 maxPixels = 40'000'000;
    // QImageReader's own cap on one allocation, against sizes a file lies about.
    int allocationLimitMb = 256;
};

struct DecodedImage {
    QImage image;     // null on failure
    QSize sourceSize; // as the file states it, when it could be read
    QString error;

    bool isOk() const { return !image.isNull(); }
};

// Reads the picture's size first and refuses one beyond the limits, then decodes it no larger than
// needed to fill `drawnSize` (physical pixels; covering it, or fitting inside it with
// Qt::KeepAspectRatio), never enlarged. An empty drawnSize decodes at the picture's own size.
// Empty, truncated or unreadable bytes fail with the reader's reason.
DecodedImage decodeImage(const QByteArray& bytes, QSize drawnSize = {},
                         Qt::AspectRatioMode mode = Qt::KeepAspectRatioByExpanding,
                         const ImageDecodeLimits& limits = {});

// The same on a worker thread; the result arrives on the caller's thread.
QCoro::Task<DecodedImage> decodeImageOnWorker(QByteArray bytes, QSize drawnSize = {},
                                              Qt::AspectRatioMode mode = Qt::KeepAspectRatioByExpanding,
                                              ImageDecodeLimits limits = {});

} // namespace zanth
