/*
 * Sends synthetic mouse events to two press surfaces and checks their scale, ink look and tap and
 * long-press counts. Time is stepped with advanceBy on a ManualAnimationDriver, so a state can be
 * read halfway through an animation and again once it has settled. A press starts the visual
 * change, while a tap is counted at the release. The spring curve is checked apart from the
 * widgets, as a plain function of progress.
 */
#include "support/ui/manual_animation_driver.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/scale_surface.h"
#include "zanth_common/ui/primitives/spring_curve.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace zanth;

namespace {

TEST(PressSpring, StartsAtRestOvershootsAndEndsAtOne) {
    EXPECT_DOUBLE_EQ(pressSpringProgress(0), 0);
    EXPECT_DOUBLE_EQ(pressSpringProgress(1), 1);
    double peak = 0;
    // A grid of 0.01 can miss the true peak but never exceed it. Damping 0.7 gives exp(-0.7π /
    // sqrt(1 - 0.49)), about 0.046, so the peak lies near 1.046, between the bounds.
    for (int i = 0; i <= 100; ++i)
        peak = std::max(peak, pressSpringProgress(i / 100.0));
    EXPECT_GT(peak, 1.02); // damping 0.7 overshoots some 4.6 %
    EXPECT_LT(peak, 1.06);
    EXPECT_EQ(pressSpringCurve().type(), QEasingCurve::Custom);
}

class ScaleSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface.resize(100, 60);
        surface.setOnTap([this] { ++taps; });
        surface.setOnLongPress([this](QPoint) { ++longPresses; });
        surface.show();
    }
    // Declared before the surface, so it is constructed first and destroyed after it.
    testsupport::ManualAnimationDriver clock;
    ScaleSurface surface;
    int taps = 0;
    int longPresses = 0;
};

TEST_F(ScaleSurfaceTest, HoldsThePressedScaleAndSpringsBack) {
    QTest::mousePress(&surface, Qt::LeftButton, {}, QPoint(50, 30));
    clock.advanceBy(100ms);
    EXPECT_LT(surface.scale(), 1.0);
    EXPECT_TRUE(surface.isAnimating());
    EXPECT_NE(surface.graphicsEffect(), nullptr); // drawn from the snapshot meanwhile
    // 500 ms after the press the motion is over, yet the button is still down, so the scale rests
    // at 0.95.
    clock.advanceBy(400ms);
    EXPECT_DOUBLE_EQ(surface.scale(), 0.95);
    EXPECT_FALSE(surface.isAnimating());
    QTest::mouseRelease(&surface, Qt::LeftButton, {}, QPoint(50, 30));
    EXPECT_EQ(taps, 1);
    clock.advanceBy(400ms);
    EXPECT_DOUBLE_EQ(surface.scale(), 1.0);
    EXPECT_EQ(surface.graphicsEffect(), nullptr); // live again
}

TEST_F(ScaleSurfaceTest, RightClickIsALongPressAndReleaseOutsideIsNoTap) {
    QTest::mouseClick(&surface, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(longPresses, 1);
    EXPECT_EQ(taps, 0);
    QTest::mousePress(&surface, Qt::LeftButton, {}, QPoint(50, 30));
    // The surface is 100 px wide, so x = 150 lies beside it.
    QTest::mouseRelease(&surface, Qt::LeftButton, {}, QPoint(150, 30));
    EXPECT_EQ(taps, 0);
}

TEST_F(ScaleSurfaceTest, StaysStillWhenAskedToAtPressTime) {
    bool still = true;
    surface.setStill([&still] { return still; });
    QTest::mousePress(&surface, Qt::LeftButton, {}, QPoint(50, 30));
    clock.advanceBy(400ms);
    EXPECT_DOUBLE_EQ(surface.scale(), 1.0);
    EXPECT_FALSE(surface.isAnimating());
    // Staying still suppresses the motion, not the tap.
    QTest::mouseRelease(&surface, Qt::LeftButton, {}, QPoint(50, 30));
    EXPECT_EQ(taps, 1);
}

TEST(InkSurface, TapsLongPressesAndSplashesOnlyWhenInteractive) {
    testsupport::ManualAnimationDriver clock;
    InkSurface ink;
    ink.resize(120, 40);
    ink.show();
    QTest::mousePress(&ink, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(ink.look(), InkSurface::Look::idle); // no callbacks: no ink
    QTest::mouseRelease(&ink, Qt::LeftButton, {}, QPoint(10, 10));

    int taps = 0, longPresses = 0;
    ink.setOnTap([&] { ++taps; });
    ink.setOnLongPress([&](QPoint) { ++longPresses; });
    QTest::mousePress(&ink, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(ink.look(), InkSurface::Look::pressed);
    clock.advanceBy(100ms);
    QTest::mouseRelease(&ink, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(taps, 1);
    QTest::mouseClick(&ink, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(longPresses, 1);
    EXPECT_EQ(taps, 1);
    // Both callbacks stay set, so the unchanged count comes from the disabled state alone.
    ink.setEnabled(false);
    QTest::mouseClick(&ink, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(taps, 1);
}

} // namespace
