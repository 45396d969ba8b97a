#include "zanth_common/ui/primitives/pressed_card.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <gtest/gtest.h>

using namespace zanth;

namespace {

QMouseEvent mouse(QEvent::Type type, Qt::MouseButton button, QPointF at) {
    return QMouseEvent(type, at, at, button, button, Qt::NoModifier);
}

// A press and what follows it, and whether a tap comes of them.
TEST(CardPress, ATapIsAHeldPressLetGoOverTheCard) {
    const QRect card(0, 0, 100, 60);
    struct Case {
        const char* what;
        Qt::MouseButton button;
        bool takesTaps;
        bool leaves;
        QPointF releasedAt;
        bool tap;
    };
    const Case cases[] = {
        {"pressed and let go over it", Qt::LeftButton, true, false, {50, 30}, true},
        {"let go beside it", Qt::LeftButton, true, false, {150, 30}, false},
        {"the mouse left it first", Qt::LeftButton, true, true, {50, 30}, false},
        {"the right button", Qt::RightButton, true, false, {50, 30}, false},
        {"a card that takes no taps", Qt::LeftButton, false, false, {50, 30}, false},
    };
    for (const Case& c : cases) {
        CardPress press;
        const bool began = press.press(mouse(QEvent::MouseButtonPress, c.button, {50, 30}), c.takesTaps);
        EXPECT_EQ(press.pressed(), began) << c.what;
        if (c.leaves) {
            EXPECT_TRUE(press.cancel()) << c.what;
        }
        EXPECT_EQ(press.release(mouse(QEvent::MouseButtonRelease, c.button, c.releasedAt), card), c.tap) << c.what;
        EXPECT_FALSE(press.pressed()) << c.what;
        EXPECT_FALSE(press.cancel()) << c.what;
    }
}

// Pressed, the frame shrinks about its centre: its corner pixel is the page's, its centre the card's.
TEST(CardFrame, PressedItShrinksAboutItsCentre) {
    auto draw = [](bool pressed) {
        QImage image(200, 100, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        paintCardFrame(p, QRectF(0.5, 0.5, 199, 99), pressed, 0.9, QColor(0, 0, 255), QColor(255, 0, 0));
        return image;
    };
    const QImage resting = draw(false);
    const QImage pressed = draw(true);
    EXPECT_EQ(resting.pixelColor(100, 50), QColor(0, 0, 255));
    EXPECT_EQ(pressed.pixelColor(100, 50), QColor(0, 0, 255));
    // The top edge's middle is the border at rest and the page once shrunk.
    EXPECT_GT(resting.pixelColor(100, 0).red(), 200);
    EXPECT_EQ(resting.pixelColor(100, 0).blue(), 0);
    EXPECT_EQ(pressed.pixelColor(100, 0), QColor(Qt::white));
}

} // namespace
