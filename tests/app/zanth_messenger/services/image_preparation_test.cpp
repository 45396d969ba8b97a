// Photos as they are prepared for upload: the reader by extension, the size limit, the BlurHash, the
// format written again (our own TGA and GIF writers included) and the memory limit on decoding.

#include "zanth_messenger/services/image_preparation.h"
#include "zanth_messenger/utils/image_writers.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

using namespace zanth;
using messenger::image_writers::writeGif;
using messenger::image_writers::writeTga;

namespace {

// A picture with gradients and a few shapes: thousands of colours, some of them transparent.
QImage picture(int width, int height, bool transparentCorner = false) {
    // Red follows x and green follows y, each from 0 to 255 over the whole side, and blue mixes
    // both, so neighbouring pixels differ. The divisor is at least 1 so that a side of one pixel
    // does not divide by zero.
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = qRgba((x * 255) / std::max(1, width - 1), (y * 255) / std::max(1, height - 1),
                           (x ^ y) & 0xff, 255);
    }
    if (transparentCorner) {
        // The top left quarter of each side becomes fully transparent. For a 257 by 131 picture
        // that is 64 by 32 pixels, which includes the pixel (3, 3) read by the GIF check.
        for (int y = 0; y < height / 4; ++y)
            for (int x = 0; x < width / 4; ++x)
                image.setPixel(x, y, qRgba(0, 0, 0, 0));
    }
    return image;
}

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    EXPECT_TRUE(writer.write(image)) << format << writer.errorString().toStdString();
    return out;
}

QImage decoded(const QByteArray& bytes, const char* format) {
    // QBuffer needs an array it may write to, hence the copy. Detection by content is off, so
    // bytes in another format are not quietly read as what they are, and a null image comes back.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    return reader.read();
}

} // namespace

TEST(ImagePreparation, EachFormatIsReadByItsNameShrunkToTheLimitAndWrittenAgain) {
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* readBack; // null: no image
        QSize size;
    };
    // The longer side is limited to 1600: 4000 by 3000 is scaled by 0.4 to 1600 by 1200, and 2400
    // by 800 becomes 1600 by 533. The tall picture is exactly at the limit and keeps its size.
    const QImage large = picture(4000, 3000);
    const QImage tall = picture(1000, 1600);
    const QImage small = picture(300, 200);
    // In the rows without a result most of the bytes are a valid PNG, so it is the name that makes
    // them fail. "lying.jpg" shows that the extension picks the reader and the content does not
    // correct it; "noise.png" has the right signature and nothing readable after it.
    const Case cases[] = {
        {"photo.JPG", encoded(large, "jpeg"), "jpeg", {1600, 1200}},
        {"tall.jpeg", encoded(tall, "jpeg"), "jpeg", {1000, 1600}},
        {"wide.png", encoded(picture(2400, 800), "png"), "png", {1600, 533}},
        {"high.bmp", encoded(picture(800, 2400), "bmp"), "bmp", {533, 1600}},
        {"scan.tiff", encoded(small, "tiff"), "tiff", {300, 200}},
        {"scan.tif", encoded(small, "tiff"), "tiff", {300, 200}},
        {"art.tga", writeTga(small), "tga", {300, 200}},
        {"anim.gif", writeGif(small), "gif", {300, 200}},
        {"sticker.webp", encoded(small, "webp"), nullptr, {}},
        {"layers.psd", encoded(small, "png"), nullptr, {}},
        {"render.exr", encoded(small, "png"), nullptr, {}},
        {"texture.pvr", encoded(small, "png"), nullptr, {}},
        {"lying.jpg", encoded(small, "png"), nullptr, {}},
        {"noise.png", QByteArray("\x89PNG\r\n\x1a\n not really", 20), nullptr, {}},
        {"no-extension", encoded(small, "png"), nullptr, {}},
        {"document.pdf", encoded(small, "png"), nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto prepared = prepareImage(c.bytes, QString::fromLatin1(c.name));
        if (!c.readBack) {
            EXPECT_FALSE(prepared.has_value());
            continue;
        }
        ASSERT_TRUE(prepared.has_value());
        EXPECT_EQ(prepared->name(), QString::fromLatin1(c.name));
        EXPECT_EQ(prepared->width(), c.size.width());
        EXPECT_EQ(prepared->height(), c.size.height());
        ASSERT_TRUE(prepared->blurhash().has_value());
        // A BlurHash takes one character for the component counts, one for the largest value, four
        // for the average colour and two for each other component: 1 + 1 + 4 + 2 * 11 = 28, the
        // same as this sum.
        EXPECT_EQ(prepared->blurhash()->size(), 4 + 2 * 4 * 3); // 4 x 3 components
        EXPECT_EQ(decoded(prepared->bytes(), c.readBack).size(), c.size);
    }
    EXPECT_EQ(prepareImage(encoded(large, "jpeg"), "photo.jpg")->mimeType(), "image/jpeg");
    // Written again at quality 100 also when the size stays.
    const QByteArray tallBytes = encoded(tall, "jpeg");
    EXPECT_NE(prepareImage(tallBytes, "tall.jpeg")->bytes(), tallBytes);
}

TEST(ImagePreparation, APictureAboveTheMemoryLimitGivesNoImage) {
    const QByteArray bytes = encoded(picture(4000, 3000), "png"); // 48 MB decoded
    // 4000 * 3000 * 4 bytes lies between the two limits of 32 and 64 MB, while the compressed
    // bytes are the same in both calls. Only the decoded size can decide.
    EXPECT_FALSE(prepareImage(bytes, "big.png", 1600, 32).has_value());
    EXPECT_TRUE(prepareImage(bytes, "big.png", 1600, 64).has_value());
}

TEST(ImageWriters, TgaAndGifReadBackThroughQtsOwnReaders) {
    const QImage image = picture(257, 131, true);
    // QImage's comparison includes the format, so the decoded picture is converted to the source's
    // format first.
    const QImage tga = decoded(writeTga(image), "tga").convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(tga, image); // lossless, alpha and row order included

    const QImage gif = decoded(writeGif(image), "gif").convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(gif.size(), image.size());
    EXPECT_EQ(qAlpha(gif.pixel(3, 3)), 0);
    // A pixel is far off when its three channel differences add up to more than 96. Of 257 * 131 =
    // 33667 pixels fewer than 673 may be, and the transparent ones are skipped because their
    // colour carries no meaning.
    int far = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb a = image.pixel(x, y);
            const QRgb b = gif.pixel(x, y);
            if (qAlpha(a) == 0)
                continue;
            EXPECT_EQ(qAlpha(b), 255);
            if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                    std::abs(qBlue(a) - qBlue(b)) >
                96)
                ++far;
        }
    }
    EXPECT_LT(far, image.width() * image.height() / 50); // 256 colours keep the picture

    // A few colours come back exactly, also across the codes' widening and the table's reset.
    QImage flat(1500, 1100, QImage::Format_RGB32);
    QPainter painter(&flat);
    painter.fillRect(flat.rect(), Qt::white);
    // Forty hues and white make 41 colours, well within a GIF's 256, so no colour has to be
    // approximated and the comparison can be exact.
    for (int i = 0; i < 40; ++i)
        painter.fillRect(QRect(i * 37, (i * 53) % 1000, 30 + i, 60), QColor::fromHsv(i * 9, 200, 200));
    // The painter has to be finished before the image is read by the writer.
    painter.end();
    EXPECT_EQ(decoded(writeGif(flat), "gif").convertToFormat(QImage::Format_RGB32), flat);

    // A null image gives empty bytes, not a file with a header and no pixels.
    EXPECT_TRUE(writeTga(QImage()).isEmpty());
    EXPECT_TRUE(writeGif(QImage()).isEmpty());
}
