#include "zanth_common/ui/primitives/picture_box.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace zanth;

namespace {

QImage halvesPicture(QColor left, QColor right) {
    QImage image(40, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(right);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width() / 2; ++x)
            image.setPixelColor(x, y, left);
    return image;
}

QColor shownAt(PictureBox& box, QPoint at) {
    return box.grab().toImage().pixelColor(at);
}

// The picture is kept scaled to the size it was drawn at: a resize or a new picture must never
// show the old scale.
TEST(PictureBoxScale, AResizeOrANewPictureIsNeverDrawnFromTheOldScale) {
    PictureBox box;
    box.setFit(BoxFit::fill);
    box.setAttribute(Qt::WA_DontShowOnScreen);
    box.resize(100, 50);
    box.setImage(halvesPicture(Qt::red, Qt::blue));
    box.show();
    EXPECT_EQ(shownAt(box, {10, 25}), QColor(Qt::red));
    EXPECT_EQ(shownAt(box, {90, 25}), QColor(Qt::blue));

    box.resize(300, 50);
    EXPECT_EQ(shownAt(box, {140, 25}), QColor(Qt::red));
    EXPECT_EQ(shownAt(box, {160, 25}), QColor(Qt::blue));
    EXPECT_EQ(shownAt(box, {290, 25}), QColor(Qt::blue));

    box.setImage(halvesPicture(Qt::green, Qt::green));
    EXPECT_EQ(shownAt(box, {10, 25}), QColor(Qt::green));
    EXPECT_EQ(shownAt(box, {290, 25}), QColor(Qt::green));
}

} // namespace
