#include "zanth_common/ui/primitives/decoration.h"
#include "zanth_common/ui/primitives/box_blur.h"

#include <algorithm>
#include <cstdlib>

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace zanth;

namespace {

QImage paintDecoration(const Decoration& d, QSize canvas = QSize(120, 120),
                       QRectF box = QRectF(20, 20, 80, 80)) {
    QImage image(canvas, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    decoration::paint(p, box, d);
    return image;
}

TEST(Decoration, PerCornerRadiiLeaveOnlyTheirCornersOpen) {
    Decoration d;
    d.fill = QColor(Qt::red);
    d.radii = {30, 0, 30, 0};
    const QImage image = paintDecoration(d);
    EXPECT_EQ(qAlpha(image.pixel(21, 21)), 0);       // top left rounded
    EXPECT_EQ(image.pixel(98, 21), qRgb(255, 0, 0)); // top right square
    EXPECT_EQ(qAlpha(image.pixel(98, 98)), 0);       // bottom right rounded
    EXPECT_EQ(image.pixel(21, 98), qRgb(255, 0, 0)); // bottom left square
    EXPECT_EQ(image.pixel(60, 60), qRgb(255, 0, 0));
}

TEST(Decoration, GradientRunsFromStartToEnd) {
    Decoration d;
    d.gradient = Gradient::vertical(QColor(0, 0, 255), QColor(0, 255, 0));
    const QImage image = paintDecoration(d);
    EXPECT_GT(qBlue(image.pixel(60, 20)), 240);
    EXPECT_GT(qGreen(image.pixel(60, 99)), 240);
}

TEST(Decoration, BorderLiesInsideTheBox) {
    Decoration d;
    d.fill = QColor(Qt::white);
    d.border = Border{QColor(Qt::black), 2};
    const QImage image = paintDecoration(d);
    EXPECT_EQ(image.pixel(20, 60), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(21, 60), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(23, 60), qRgb(255, 255, 255));
    EXPECT_EQ(qAlpha(image.pixel(19, 60)), 0);
}

TEST(Decoration, ShadowsAreBlurredOutsideAndCachedByShape) {
    decoration::clearShadowCache();
    Decoration d;
    d.fill = QColor(Qt::white);
    d.shadows = {BoxShadow{QColor(0, 0, 0, 200), QPointF(0, 10), 10, 0},
                 BoxShadow{QColor(255, 0, 0, 200), QPointF(-10, 0), 4, 2}};
    const QImage image = paintDecoration(d, QSize(160, 160), QRectF(40, 40, 80, 80));
    // Below the box: the black shadow, fading with distance.
    const int near = qAlpha(image.pixel(80, 124));
    const int far = qAlpha(image.pixel(80, 138));
    EXPECT_GT(near, far);
    EXPECT_GT(near, 20);
    // Left of the box: the red one.
    EXPECT_GT(qRed(image.pixel(34, 80)), qBlue(image.pixel(34, 80)));
    EXPECT_EQ(decoration::cachedShadowCount(), 2);
    paintDecoration(d, QSize(160, 160), QRectF(10, 10, 80, 80)); // same size elsewhere: cached
    EXPECT_EQ(decoration::cachedShadowCount(), 2);
    // A box large enough for its shadow to be stretched shares the small box's pictures.
    paintDecoration(d, QSize(160, 160), QRectF(10, 10, 81, 80));
    EXPECT_EQ(decoration::cachedShadowCount(), 2);
    // Smaller ones are built whole, each size of its own.
    paintDecoration(d, QSize(160, 160), QRectF(10, 10, 20, 20));
    paintDecoration(d, QSize(160, 160), QRectF(10, 10, 21, 20));
    EXPECT_EQ(decoration::cachedShadowCount(), 6);
}

// A large card's shadow, stretched from a small box's, matches the same shadow built whole for
// the card (within a level or two of rounding), at both scales and with uneven corners.
TEST(Decoration, AStretchedShadowMatchesTheShadowBuiltWhole) {
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        decoration::clearShadowCache();
        const BoxShadow shadow{QColor(0, 0, 0, 255), QPointF(0, 0), 18, 0};
        const CornerRadii radii{16, 4, 24, 0};
        const QRectF box(60, 50, 300, 180);
        const QSize canvas(420, 290);
        QImage stretched(canvas * scale, QImage::Format_ARGB32_Premultiplied);
        stretched.setDevicePixelRatio(scale);
        stretched.fill(Qt::transparent);
        {
            QPainter p(&stretched);
            decoration::paintShadows(p, box, radii, false, {shadow});
        }
        QImage whole(canvas * scale, QImage::Format_Alpha8);
        whole.fill(0);
        {
            QPainter p(&whole);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            p.scale(scale, scale);
            p.drawPath(decoration::shape(box, radii));
        }
        boxBlurAlpha(whole, shadow.sigma() * scale);
        int worst = 0;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                worst = std::max(worst, std::abs(qAlpha(stretched.pixel(x, y)) - whole.constScanLine(y)[x]));
        EXPECT_LE(worst, 2);
    }
}

} // namespace
