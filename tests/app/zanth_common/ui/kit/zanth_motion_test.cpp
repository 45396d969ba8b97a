/*
 * Checks the kit's animated and blurring widgets by reading their values and pixels at chosen
 * moments. The fixture supplies a clock that moves only when a test advances it, and a kit context
 * that carries the optimized graphics switch. An animation test shows its widget, steps the clock
 * to a point inside the run and then past its end, and reads the widget after each step. Where the
 * optimized mode matters, the switch is thrown before a second widget is built, so that one meets
 * it from the start.
 */
#include "support/ui/manual_animation_driver.h"
#include "zanth_common/ui/kit/animated_fade.h"
#include "zanth_common/ui/kit/gap.h"
#include "zanth_common/ui/kit/scale_animation_wrapper.h"
#include "zanth_common/ui/kit/zanth_blur.h"
#include "zanth_common/ui/kit/zanth_rotated_icon.h"
#include "zanth_common/ui/primitives/backdrop_blur.h"
#include "zanth_common/ui/primitives/gap_layout.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace zanth;

namespace {

// A solid block of known size: layout sums can be written out by hand, and any pixel that lacks
// its colour is one it does not cover.
class MotionBox : public QWidget {
public:
    explicit MotionBox(QSize size, QColor colour = Qt::red) : m_colour(colour) { setFixedSize(size); }

protected:
    // The painter is a temporary, so it ends its painting at the semicolon, before the event
    // handler returns.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_colour); }

private:
    QColor m_colour;
};

class MotionTest : public ::testing::Test {
protected:
    // Renders the children without the widget's own background, so a spot that no child covers
    // stays transparent instead of taking the palette's colour.
    static QImage grab(QWidget& w) {
        QImage image(w.size(), QImage::Format_ARGB32);
        // A new QImage holds uninitialised memory; without the fill an uncovered pixel could have
        // any value.
        image.fill(Qt::transparent);
        w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }

    // Declared before the kit, so it is built first and destroyed last; widgets local to a test
    // body are gone before either.
    testsupport::ManualAnimationDriver clock;
    KitContext kit;
};

TEST_F(MotionTest, GapPutsBoxesBetweenChildrenAndAfterTheLastWhenAsked) {
    struct Case {
        Qt::Orientation axis;
        double gap;
        bool afterLast;
        int extent; // along the axis: three children of 10 and the gaps
    };
    // Three boxes make 30; two gaps of 8 add 16 and a third after the last box makes it 24. A gap
    // of -4 counts as none, so the extent stays 30.
    for (const Case c : {Case{Qt::Horizontal, 8, false, 30 + 16}, Case{Qt::Horizontal, 8, true, 30 + 24},
                         Case{Qt::Vertical, 8, false, 30 + 16}, Case{Qt::Vertical, 8, true, 30 + 24},
                         Case{Qt::Horizontal, 0, true, 30}, Case{Qt::Vertical, -4, false, 30}}) {
        SCOPED_TRACE(testing::Message() << (c.axis == Qt::Horizontal ? "row" : "column") << " gap " << c.gap
                                        << (c.afterLast ? " after last" : ""));
        Gap::Settings s;
        s.axis = c.axis;
        s.gap = c.gap;
        s.gapAfterLast = c.afterLast;
        s.mainAxisSize = Gap::MainAxisSize::min;
        QList<QWidget*> children = {new MotionBox({10, 10}), new MotionBox({10, 10}),
                                    new MotionBox({10, 10})};
        Gap gap(s, children);
        const QSize hint = gap.sizeHint();
        EXPECT_EQ(c.axis == Qt::Horizontal ? hint.width() : hint.height(), c.extent);
        gap.resize(hint);
        gap.show();
        QCoreApplication::processEvents();
        // With a gap of 8 the boxes start at 0, 18 and 36; with -4 the gap is held at 0 and they
        // start at 0, 10 and 20.
        const int step = 10 + std::max(0, static_cast<int>(c.gap));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(c.axis == Qt::Horizontal ? children[i]->x() : children[i]->y(), i * step);
    }
    Gap empty({}, {});
    EXPECT_EQ(empty.gapLayout()->childCount(), 0);
    EXPECT_EQ(empty.gapLayout()->sizeHint().height(), 0);
}

TEST_F(MotionTest, FadeRunsOnceAndStartsAtItsEndInTheOptimizedMode) {
    AnimatedFade fade(kit, new MotionBox({40, 40}), 400, 0.5);
    EXPECT_DOUBLE_EQ(fade.opacity(), 1.0); // nothing runs before it is shown
    fade.show();
    EXPECT_DOUBLE_EQ(fade.opacity(), 0.5);
    // Halfway through the 400 ms only the bounds are checked, so the test does not depend on the
    // easing curve.
    clock.advanceBy(200ms);
    EXPECT_GT(fade.opacity(), 0.5);
    EXPECT_LT(fade.opacity(), 1.0);
    // 500 ms in all, past the 400 ms of the fade.
    clock.advanceBy(300ms);
    EXPECT_DOUBLE_EQ(fade.opacity(), 1.0);
    EXPECT_EQ(fade.graphicsEffect(), nullptr); // painted directly again
    // Shown again after it has faded: no second fade.
    fade.hide();
    fade.show();
    EXPECT_DOUBLE_EQ(fade.opacity(), 1.0);
    EXPECT_FALSE(fade.isAnimating());

    kit.setOptimizedGraphics(true);
    AnimatedFade still(kit, new MotionBox({40, 40}));
    still.show();
    EXPECT_DOUBLE_EQ(still.opacity(), 1.0);
    EXPECT_FALSE(still.isAnimating());
}

TEST_F(MotionTest, ScaleWrapperGrowsFromItsStartScaleOnce) {
    ScaleAnimationWrapper grow(kit, new MotionBox({100, 100}));
    grow.resize(100, 100);
    grow.show();
    EXPECT_DOUBLE_EQ(grow.scale(), 0.96);
    // One short step puts the animation under way. At a scale near 0.96 the box of 100 leaves a
    // margin of up to 2 px on each side, so pixel (0, 0) is bare while the centre stays red.
    clock.advanceBy(16ms);
    // Drawn from a snapshot, shrunk about the centre: the corner shows what is behind.
    const QImage during = grab(grow);
    EXPECT_NE(during.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(during.pixelColor(50, 50), QColor(Qt::red));
    clock.advanceBy(200ms);
    EXPECT_DOUBLE_EQ(grow.scale(), 1.0);
    EXPECT_EQ(grow.graphicsEffect(), nullptr);
    EXPECT_EQ(grab(grow).pixelColor(0, 0), QColor(Qt::red));

    kit.setOptimizedGraphics(true);
    ScaleAnimationWrapper still(kit, new MotionBox({50, 50}));
    still.show();
    EXPECT_DOUBLE_EQ(still.scale(), 1.0);
}

TEST_F(MotionTest, RotatedIconTurnsHalfATurnAndBack) {
    ZanthRotatedIcon icon(59412, 24, Qt::black);
    icon.show();
    icon.runAnimation();
    EXPECT_TRUE(icon.isExpanded());
    clock.advanceBy(150ms);
    // A quarter turn is the middle of the way from 0 to 0.5; the tolerance leaves room for the
    // curve.
    EXPECT_NEAR(icon.turns(), 0.25, 0.02);
    clock.advanceBy(200ms);
    EXPECT_DOUBLE_EQ(icon.turns(), 0.5);

    icon.runAnimation();
    EXPECT_FALSE(icon.isExpanded());
    clock.advanceBy(350ms);
    EXPECT_DOUBLE_EQ(icon.turns(), 0.0);

    // Twice in quick succession: out and straight back, flag cleared.
    icon.runAnimation();
    // The icon is only 60 ms into its turn, so the 100 ms below suffice for the way back. A return
    // as long as a full turn, which is merely half done at 150 ms, would still be running.
    clock.advanceBy(60ms);
    icon.runAnimation();
    EXPECT_FALSE(icon.isExpanded());
    clock.advanceBy(100ms);
    EXPECT_DOUBLE_EQ(icon.turns(), 0.0);
    EXPECT_FALSE(icon.isAnimating());
}

TEST_F(MotionTest, BlurFrostsTheChildUnderHalfTheOverlayColour) {
    // Black fills x 0 to 39 and white x 40 to 79, so the pixels read at 38 and 42 lie close to the
    // edge on either side.
    auto makeStripes = [] {
        auto* w = new QWidget;
        w->setFixedSize(80, 40);
        auto* left = new MotionBox({40, 40}, Qt::black);
        left->setParent(w);
        auto* right = new MotionBox({40, 40}, Qt::white);
        right->setParent(w);
        right->move(40, 0);
        return w;
    };
    ZanthBlur blur(kit, makeStripes(), QColor(Qt::white), 12.0);
    EXPECT_EQ(blur.tint().rgb(), QColor(Qt::white).rgb());
    EXPECT_NEAR(blur.tint().alphaF(), 0.5, 0.01);
    blur.resize(80, 40);
    blur.show();
    QCoreApplication::processEvents();
    const QImage frosted = blur.grab().toImage();
    EXPECT_FALSE(blur.glass()->lastBackdrop().isNull());
    // The black and white edge is smeared: grey on both sides of it.
    const int nearEdge = qGray(frosted.pixel(38, 20));
    // A white tint at half strength turns a grey g into (g + 255) / 2. Unblurred black gives about
    // 128, so a value above 138 needs white to have bled into it.
    EXPECT_GT(nearEdge, 128 + 10); // black, blurred, then whitened by the tint
    // White under a white tint stays 255 unless some black was blurred into it.
    EXPECT_LT(qGray(frosted.pixel(42, 20)), 255);
    EXPECT_FALSE(blur.mask().contains(QPoint(0, 0))); // the corners are clipped

    // Optimized: nothing blurred, the tint stays.
    kit.setOptimizedGraphics(true);
    ZanthBlur plain(kit, makeStripes(), QColor(Qt::white));
    plain.resize(80, 40);
    plain.show();
    QCoreApplication::processEvents();
    const QImage flat = plain.grab().toImage();
    EXPECT_TRUE(plain.glass()->lastBackdrop().isNull());
    // Sharp black under the half white tint comes to about 128, and the white beside it keeps its
    // full 255.
    EXPECT_NEAR(qGray(flat.pixel(38, 20)), 128, 3);
    EXPECT_EQ(qGray(flat.pixel(42, 20)), 255);
}

} // namespace
