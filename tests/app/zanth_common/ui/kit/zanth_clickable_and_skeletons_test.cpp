/*
 * Drives the pressable card and the skeleton placeholders on an animation clock moved by hand, so
 * that press scale and shimmer can be read at chosen moments without waiting. A press, an advance
 * and a release, in that order, take a card through its states, and two grabs with an advance
 * between them show whether a skeleton moves. The optimized mode is a switch on the KitContext and
 * stills both effects.
 */
#include "common/manual_timers.h"
#include "support/ui/manual_animation_driver.h"
#include "zanth_common/ui/kit/scale_tap.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_common/ui/theme/app_fonts.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace zanth;

namespace {

class ClickableTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerAppFonts(); }
    // Declared before kit, so it is in place before anything animates and is destroyed after it.
    testsupport::ManualAnimationDriver clock;
    KitContext kit;
};

TEST_F(ClickableTest, ScaleOnPressHoldsTheScaleAndRightClickIsALongPress) {
    int taps = 0, longPresses = 0;
    ZanthClickable::Settings settings;
    settings.onTap = [&] { ++taps; };
    settings.onLongPress = [&] { ++longPresses; };
    settings.scaleOnPress = true;
    ZanthClickable clickable(kit, new QLabel("x"), settings);
    clickable.resize(120, 60);
    clickable.show();
    QWidget* surface = clickable.scaleTap();
    ASSERT_NE(surface, nullptr);
    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(60, 30));
    // This moves the animation clock and not the long-press timer, so the release below still
    // counts as a tap although 500 ms of animation have passed.
    clock.advanceBy(500ms);
    EXPECT_DOUBLE_EQ(clickable.pressScale(), 0.95);
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(60, 30));
    clock.advanceBy(500ms);
    EXPECT_DOUBLE_EQ(clickable.pressScale(), 1.0);
    EXPECT_EQ(taps, 1);
    QTest::mouseClick(surface, Qt::RightButton, {}, QPoint(60, 30));
    EXPECT_EQ(longPresses, 1);
    EXPECT_EQ(taps, 1);

    // In the optimized mode the press scale stays still.
    kit.setOptimizedGraphics(true);
    // The mode was switched after the clickable was built, so it has to take effect on an existing
    // widget and not just on new ones.
    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(60, 30));
    clock.advanceBy(500ms);
    EXPECT_DOUBLE_EQ(clickable.pressScale(), 1.0);
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(60, 30));
}

// The shrinking clickable is the scale-tap card around its decorated child: it takes the child's
// size, and a held press is its long press, not a tap.
TEST_F(ClickableTest, ScaleOnPressTakesTheChildsSizeAndAHeldPressIsTheLongPress) {
    // Must exist before the press starts the long-press timer, or the hold would have to be waited
    // out in real time.
    testing_support::ManualTimers timers;
    int taps = 0, longPresses = 0;
    ZanthClickable::Settings settings;
    settings.onTap = [&] { ++taps; };
    settings.onLongPress = [&] { ++longPresses; };
    settings.scaleOnPress = true;
    auto* child = new QWidget;
    child->setFixedSize(90, 44);
    ZanthClickable clickable(kit, child, settings);
    EXPECT_EQ(clickable.sizeHint(), QSize(90, 44));
    clickable.show();
    ScaleTap* card = clickable.scaleTap();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isAncestorOf(child));
    // The press goes to the child and not to the card, so this also covers a press that reaches
    // the card through what it wraps.
    QTest::mousePress(child, Qt::LeftButton, {}, QPoint(45, 22));
    timers.advance(std::chrono::milliseconds(ScaleTap::kLongPressMs));
    EXPECT_EQ(longPresses, 1);
    QTest::mouseRelease(child, Qt::LeftButton, {}, QPoint(45, 22));
    EXPECT_EQ(taps, 0);
    clock.advanceBy(500ms);
    EXPECT_DOUBLE_EQ(clickable.pressScale(), 1.0);
}

TEST_F(ClickableTest, BorderOfWidthZeroKeepsTheCornersWithoutAnOutline) {
    ZanthClickable::Settings settings;
    // One struct carries both corners and outline. Width 0 drops the outline alone: the radii
    // still reach the decoration, and width 1 brings the red line back.
    settings.border = ZanthClickableBorder{CornerRadii::all(12), QColor(Qt::red), 0};
    settings.background = QColor(Qt::white);
    const Decoration d = ZanthClickable::decorationFor(settings);
    EXPECT_FALSE(d.border.has_value());
    EXPECT_EQ(d.radii, CornerRadii::all(12));
    settings.border->width = 1;
    const Decoration outlined = ZanthClickable::decorationFor(settings);
    ASSERT_TRUE(outlined.border.has_value());
    EXPECT_EQ(outlined.border->colour, QColor(Qt::red));
}

ZanthSkeletonCards::Settings cardsOf(int count, double height = 120, bool after = true, double radius = 0) {
    ZanthSkeletonCards::Settings s;
    s.count = count;
    s.cardHeight = height;
    s.spacingAfterLast = after;
    s.radius = radius;
    return s;
}

TEST_F(ClickableTest, SkeletonCardsStopAtTen) {
    // 25 asked for gives 10, while a count under the limit such as 3 is kept.
    ZanthSkeletonCards many(kit, cardsOf(25));
    EXPECT_EQ(many.cardCount(), 10);
    ZanthSkeletonCards few(kit, cardsOf(3, 80));
    EXPECT_EQ(few.cardCount(), 3);
    EXPECT_EQ(few.sizeHint().height(), 3 * 80 + 3 * 12); // the spacing after the last card too
    // With no spacing after the last card only the two gaps between cards count: 240 + 24 = 264,
    // against 276 above.
    ZanthSkeletonCards tight(kit, cardsOf(3, 80, false));
    EXPECT_EQ(tight.sizeHint().height(), 3 * 80 + 2 * 12);
}

TEST_F(ClickableTest, SkeletonsStandStillInTheOptimizedMode) {
    // Equal grabs 500 ms apart mean that nothing moved. The window is local to the lambda, so its
    // end also removes the skeletons, which the last check of the test relies on.
    auto grabsAfter = [this](bool optimized) {
        kit.setOptimizedGraphics(optimized);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* cards = new ZanthSkeletonCards(kit, cardsOf(2, 60, true, 12));
        layout->addWidget(cards);
        window.resize(300, 200);
        window.show();
        // A short step after showing, so that a shimmer is already under way at the first grab.
        clock.advanceBy(20ms);
        const QImage first = cards->grab().toImage();
        // Has to be read while the window exists: once it is gone the clock stands still in either
        // mode.
        const bool running = kit.shimmerClock().isRunning();
        clock.advanceBy(500ms);
        const QImage second = cards->grab().toImage();
        return std::tuple(first == second, running);
    };
    const auto [stillEqual, stillRunning] = grabsAfter(true);
    EXPECT_TRUE(stillEqual);
    EXPECT_FALSE(stillRunning);
    const auto [movingEqual, movingRunning] = grabsAfter(false);
    EXPECT_FALSE(movingEqual);
    EXPECT_TRUE(movingRunning);
    EXPECT_FALSE(kit.shimmerClock().isRunning()); // the window is gone
}

} // namespace
