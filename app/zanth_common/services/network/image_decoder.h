#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QSize>
#include <QString>
#include <QThreadPool>

namespace zanth {

// What a picture may take before it is decoded at all.
struct ImageDecodeLimits {
    int maxSidePx = 16384;
    qint64 maxPixels = 40'000'000;
    // QImageReader's own cap on one allocation, against sizes a file lies about.
    int allocationLimitMb = 256;
    // What decoding at the size asked may take in memory: a picture that is cheap to send may
    // decode into hundreds of megabytes.
    qint64 maxDecodedBytes = 64LL * 1024 * 1024;
};

struct DecodedImage {
    QImage image;     // null on failure
    QSize sourceSize; // as the file states it, when it could be read
    QString error;

    bool isOk() const { return !image.isNull(); }
};

// Reads the picture's size first and refuses one beyond the limits, then decodes it no larger than
// needed to fill `drawnSize` (physical pixels; covering it, or fitting inside it with
// Qt::KeepAspectRatio), never enlarged. An empty drawnSize decodes at the picture's own size. Only
// some formats decode at a smaller size (JPEG, WebP, SVG); the others go through every pixel of the
// whole picture, which counts against maxDecodedBytes as if it were decoded whole, except a PNG
// asked for smaller: past that limit it is read row by row and scaled as it is read.
// Empty, truncated or unreadable bytes fail with the reader's reason.
DecodedImage decodeImage(const QByteArray& bytes, QSize drawnSize = {},
                         Qt::AspectRatioMode mode = Qt::KeepAspectRatioByExpanding,
                         const ImageDecodeLimits& limits = {});

// The workers of picture decoding: two, so that a list full of costly pictures takes neither
// every core nor the memory of all of them at once.
QThreadPool& imageDecodePool();

// The same on a worker of imageDecodePool(); the result arrives on the caller's thread.
QCoro::Task<DecodedImage> decodeImageOnWorker(QByteArray bytes, QSize drawnSize = {},
                                              Qt::AspectRatioMode mode = Qt::KeepAspectRatioByExpanding,
                                              ImageDecodeLimits limits = {});

} // namespace zanth
