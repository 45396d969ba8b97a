#include "image_preparation.h"

#include "zanth_messenger/utils/image_writers.h"

#include "zanth_common/utils/blurhash.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>

namespace zanth {

namespace {

enum class Writer { none, jpeg, png, tga, gif, tiff, bmp, ico };

struct Format {
    const char* reader; // null: Qt has none
    Writer writer;
};

std::optional<Format> formatOf(const QString& name) {
    const QString ext = QFileInfo(name.toLower()).suffix();
    if (ext == u"jpg" || ext == u"jpeg")
        return Format{"jpeg", Writer::jpeg};
    if (ext == u"png")
        return Format{"png", Writer::png};
    if (ext == u"tga")
        return Format{"tga", Writer::tga};
    if (ext == u"webp")
        return Format{"webp", Writer::none};
    if (ext == u"gif")
        return Format{"gif", Writer::gif};
    if (ext == u"tif" || ext == u"tiff")
        return Format{"tiff", Writer::tiff};
    if (ext == u"bmp")
        return Format{"bmp", Writer::bmp};
    if (ext == u"ico")
        return Format{"ico", Writer::ico};
    if (ext == u"psd" || ext == u"exr" || ext == u"pvr")
        return Format{nullptr, Writer::none};
    return std::nullopt;
}

QByteArray writeWithQt(const QImage& image, const char* format, int quality = -1) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(image))
        return {};
    return out;
}

QByteArray encode(const QImage& image, Writer writer) {
    switch (writer) {
    case Writer::jpeg:
        return writeWithQt(image.convertToFormat(QImage::Format_RGB32), "jpeg", 100);
    case Writer::png:
        return writeWithQt(image, "png");
    case Writer::tga:
        return messenger::image_writers::writeTga(image);
    case Writer::gif:
        return messenger::image_writers::writeGif(image);
    case Writer::tiff:
        return writeWithQt(image, "tiff");
    case Writer::bmp:
        return writeWithQt(image, "bmp");
    case Writer::ico:
        return writeWithQt(image, "ico");
    case Writer::none:
        break;
    }
    return {};
}

} // namespace

std::optional<messenger::MessengerImageFile> prepareImage(const QByteArray& bytes, const QString& name,
                                                          int maxSide, int allocationLimitMb) {
    const std::optional<Format> format = formatOf(name);
    if (!format || !format->reader || format->writer == Writer::none)
        return std::nullopt;
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format->reader);
    reader.setDecideFormatFromContent(false);
    reader.setAllocationLimit(allocationLimitMb);
    if (!reader.canRead())
        return std::nullopt;
    const QImage decoded = reader.read();
    if (decoded.isNull())
        return std::nullopt;

    const QString hash = blurhash::encode(decoded.scaledToWidth(120, Qt::SmoothTransformation), 4, 3);
    QImage sized = decoded;
    if (std::max(decoded.width(), decoded.height()) > maxSide) {
        sized = decoded.width() > decoded.height()
                    ? decoded.scaledToWidth(maxSide, Qt::SmoothTransformation)
                    : decoded.scaledToHeight(maxSide, Qt::SmoothTransformation);
    }
    const QByteArray written = encode(sized, format->writer);
    if (written.isEmpty())
        return std::nullopt;
    return messenger::MessengerImageFile(written, name, sized.width(), sized.height(),
                                         hash.isEmpty() ? std::nullopt : std::optional<QString>(hash));
}

QCoro::Task<std::optional<messenger::MessengerImageFile>> prepareImageOnWorker(QByteArray bytes,
                                                                               QString name) {
    // The pool's workers share no image with the UI thread: bytes go in, the prepared file comes back.
    auto preparing = QtConcurrent::run(
        [bytes = std::move(bytes), name = std::move(name)]() { return prepareImage(bytes, name); });
    std::optional<messenger::MessengerImageFile> prepared = co_await std::move(preparing);
    co_return prepared;
}

} // namespace zanth
