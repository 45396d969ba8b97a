/*
 * Compares the in-place alpha blur with the exact Gaussian on a padded rounded box, for closeness
 * and total weight, then checks the inputs it must leave untouched.
 */
#include "zanth_common/ui/primitives/box_blur.h"
#include "zanth_common/ui/primitives/gaussian_blur.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace zanth;

namespace {

// A rounded box with room of four sigmas on every side, as a shadow's mask is padded.
QImage boxMask(double sigma) {
    // Sigma 1.2 gives ceil(4.8) + 2 = 7, so a 74 by 54 mask; with less room the tails would be cut
    // off and the sum would drop.
    const int pad = static_cast<int>(std::ceil(4 * sigma)) + 2;
    QImage mask(60 + 2 * pad, 40 + 2 * pad, QImage::Format_Alpha8);
    // A new QImage has uninitialised pixels, and the antialiased edge blends with what lies
    // beneath.
    mask.fill(0);
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRectF(pad, pad, 60, 40), 8, 8);
    return mask;
}

TEST(BoxBlur, ComesWithinAFewLevelsOfTheGaussianAndKeepsTheShadowsWeight) {
    for (double sigma : {1.2, 3.0, 6.5, 14.0, 31.0}) {
        SCOPED_TRACE(sigma);
        QImage boxed = boxMask(sigma);
        long before = 0;
        for (int y = 0; y < boxed.height(); ++y)
            for (int x = 0; x < boxed.width(); ++x)
                before += boxed.constScanLine(y)[x];
        // The reference: the exact kernel over the same mask as ARGB, its alpha compared.
        const QImage exact = gaussianBlurExact(boxed.convertToFormat(QImage::Format_ARGB32_Premultiplied), sigma);
        // Overwrites the mask, so the sum and the reference have to be taken first.
        boxBlurAlpha(boxed, sigma);
        int worst = 0;
        long after = 0;
        for (int y = 0; y < boxed.height(); ++y) {
            for (int x = 0; x < boxed.width(); ++x) {
                const int v = boxed.constScanLine(y)[x];
                after += v;
                worst = std::max(worst, std::abs(v - qAlpha(exact.pixel(x, y))));
            }
        }
        EXPECT_LE(worst, 8);
        // One percent of the sum allows for rounding in 8-bit levels.
        EXPECT_NEAR(static_cast<double>(after), static_cast<double>(before), before * 0.01);
    }
}

TEST(BoxBlur, LeavesAMaskAloneForNoSigmaOrAnotherFormat) {
    QImage mask = boxMask(2);
    const QImage same = mask;
    boxBlurAlpha(mask, 0);
    EXPECT_EQ(mask, same);
    QImage argb = mask.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage argbSame = argb;
    // With a nonzero sigma, only the format can be what stops the blur.
    boxBlurAlpha(argb, 5);
    EXPECT_EQ(argb, argbSame);
}

} // namespace
