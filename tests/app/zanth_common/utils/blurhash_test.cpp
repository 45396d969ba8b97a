#include "common/qt_printers.h"
#include "zanth_common/utils/blurhash.h"
#include "zanth_common/utils/helpers.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

QImage twoColourImage() {
    QImage image(64, 48, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 32, 48, QColor(200, 40, 30));
    painter.fillRect(32, 0, 32, 48, QColor(30, 90, 220));
    return image;
}

QColor average(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    qint64 r = 0, g = 0, b = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            r += qRed(p), g += qGreen(p), b += qBlue(p);
        }
    }
    const qint64 n = qint64(image.width()) * image.height();
    return QColor(int(r / n), int(g / n), int(b / n));
}

QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

TEST(BlurhashTest, RoundTripKeepsAverageColourAndSides) {
    const QImage image = twoColourImage();
    const QString hash = zanth::blurhash::encode(image, 4, 3);
    ASSERT_EQ(hash.size(), 4 + 2 * 4 * 3);
    const QImage decoded = zanth::blurhash::decode(hash, 32, 24);
    ASSERT_EQ(decoded.size(), QSize(32, 24));

    // The DC term is the mean in linear light, so the sRGB averages differ a little.
    const QColor original = average(image);
    const QColor back = average(decoded);
    EXPECT_NEAR(back.red(), original.red(), 20);
    EXPECT_NEAR(back.green(), original.green(), 20);
    EXPECT_NEAR(back.blue(), original.blue(), 20);
    // Left stays red, right stays blue.
    EXPECT_GT(qRed(decoded.pixel(2, 12)), qBlue(decoded.pixel(2, 12)));
    EXPECT_GT(qBlue(decoded.pixel(29, 12)), qRed(decoded.pixel(29, 12)));
}

TEST(BlurhashTest, PlainColourEncodesItsColour) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 0));
    const QString hash = zanth::blurhash::encode(image, 1, 1);
    // Size flag 0, no AC components, DC 0xFF0000 in base 83.
    EXPECT_EQ(hash, "00TI:j");
    const QImage decoded = zanth::blurhash::decode(hash, 4, 4);
    EXPECT_EQ(decoded.pixel(1, 1), qRgb(255, 0, 0));
}

TEST(BlurhashTest, DecodesPublishedExampleAndRejectsBrokenHashes) {
    const QImage decoded = zanth::blurhash::decode(QStringLiteral("LEHV6nWB2yk8pyo0adR*.7kCMdnj"), 20, 12);
    EXPECT_FALSE(decoded.isNull());
    EXPECT_TRUE(zanth::blurhash::decode(QStringLiteral("LEHV6nWB2yk8"), 20, 12).isNull());
    EXPECT_TRUE(
        zanth::blurhash::decode(QStringLiteral("LEHV6nWB2yk8pyo0adR*.7kCMdn\u00e9"), 20, 12).isNull());
    EXPECT_TRUE(zanth::blurhash::decode(QString(), 20, 12).isNull());
}

TEST(BlurhashTest, BytesHelpersUseImageCodecs) {
    const auto hash = zanth::helpers::blurhashFromBytes(png(twoColourImage()));
    ASSERT_TRUE(hash);
    EXPECT_EQ(hash->size(), 28);
    EXPECT_FALSE(zanth::helpers::blurhashFromBytes(QByteArray("not an image")));

    const auto jpeg = zanth::helpers::bytesFromBlurhash(*hash);
    ASSERT_TRUE(jpeg);
    EXPECT_TRUE(jpeg->startsWith("\xFF\xD8"));
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(*jpeg));
    EXPECT_EQ(decoded.size(), QSize(20, 35));
    EXPECT_FALSE(zanth::helpers::bytesFromBlurhash(std::nullopt));
    EXPECT_FALSE(zanth::helpers::bytesFromBlurhash(QStringLiteral("broken")));
}
