// A picture greyed by the BT.709 weights per pixel keeps each pixel's alpha.
#include "zanth_quiz_v2/ui/quiz_grey_picture.h"

#include <gtest/gtest.h>

namespace zanth::quiz {
namespace {

TEST(QuizGreyPicture, LuminanceByTheBt709WeightsAlphaKept) {
    // Not premultiplied, so the blue under alpha 10 is stored without loss.
    QImage image(4, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(255, 0, 0, 255));
    image.setPixel(1, 0, qRgba(0, 255, 0, 128));
    image.setPixel(2, 0, qRgba(0, 0, 255, 10));
    image.setPixel(3, 0, qRgba(255, 136, 27, 255));
    const QImage grey = quizGreyscale(image);
    const int expected[] = {54, 182, 18, int(std::lround(0.2126 * 255 + 0.7152 * 136 + 0.0722 * 27))};
    const int alpha[] = {255, 128, 10, 255};
    for (int x = 0; x < 4; ++x) {
        const QRgb p = grey.pixel(x, 0);
        EXPECT_EQ(qRed(p), expected[x]) << x;
        EXPECT_EQ(qGreen(p), expected[x]) << x;
        EXPECT_EQ(qBlue(p), expected[x]) << x;
        EXPECT_EQ(qAlpha(p), alpha[x]) << x;
    }
}

} // namespace
} // namespace zanth::quiz
