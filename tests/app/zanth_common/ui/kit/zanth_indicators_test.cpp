#include "support/ui/manual_animation_driver.h"
#include "zanth_common/ui/kit/progress_line.h"
#include "zanth_common/ui/kit/zanth_circular_activity_indicator.h"
#include "zanth_common/ui/kit/zanth_horizontal_dots_indicator.h"
#include "zanth_common/ui/kit/zanth_progress_line.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace zanth;

namespace {

class IndicatorsTest : public ::testing::Test {
protected:
    static QImage shownAt(QWidget& w, int width) {
        w.resize(width, w.hasHeightForWidth() ? w.heightForWidth(width) : w.sizeHint().height());
        w.show();
        QCoreApplication::processEvents();
        return w.grab().toImage();
    }
    KitContext kit;
};

TEST_F(IndicatorsTest, ActivityIndicatorStepsItsLightestTickAndDarkensTheRest) {
    testsupport::ManualAnimationDriver clock;
    ZanthCircularActivityIndicator spinner(kit);
    EXPECT_EQ(spinner.size(), QSize(80, 80));
    EXPECT_EQ(spinner.tickColour(0, 0), QColor(0xFF42AB44));
    EXPECT_EQ(spinner.tickColour(6, 0), QColor(0xFF248341));
    EXPECT_EQ(spinner.tickColour(11, 0), QColor(0xFF0B613E)); // t = 11/6, past the end
    EXPECT_EQ(spinner.tickColour(10, 1), spinner.tickColour(11, 0));

    // At step 0 the brand-green tick points left, at nine o'clock; the next one counter-clockwise
    // is a shade darker.
    const QImage first = spinner.grab().toImage();
    EXPECT_EQ(first.pixelColor(9, 40), QColor(0xFF42AB44));
    EXPECT_EQ(first.pixelColor(40 - 31, 40 + 18), spinner.tickColour(1, 0));

    kit.setOptimizedGraphics(true); // spinners still turn
    spinner.show();
    clock.advanceBy(1ms);
    EXPECT_TRUE(spinner.isTurning());
    EXPECT_EQ(spinner.step(), 0);
    clock.advanceBy(90ms);
    EXPECT_EQ(spinner.step(), 1);
    clock.advanceBy(1000ms);
    EXPECT_EQ(spinner.step(), 1); // once round, the same place
    spinner.hide();
    EXPECT_FALSE(spinner.isTurning());
}

TEST_F(IndicatorsTest, PollLineRoundsTheFullSegmentAndDrawsNothingForZero) {
    const ProgressPainter full({{QColor(0xFF42AB44), 100}});
    const auto shapes = full.segments(200);
    ASSERT_EQ(shapes.size(), 1);
    EXPECT_EQ(shapes[0].rect, QRectF(0, 0, 200, 8));
    EXPECT_EQ(shapes[0].radii, (CornerRadii{15, 16, 16, 15}));
    EXPECT_EQ(full.total(), 100);

    const ProgressPainter half({{QColor(0xFF42AB44), 50}});
    EXPECT_EQ(half.segments(200)[0].radii, CornerRadii::left(15));

    ProgressLine none(kit, {{QColor(0xFF42AB44), 0}});
    const QImage image = shownAt(none, 200);
    EXPECT_EQ(image.pixelColor(100, 4), QColor(0xFFEBEDF0));
    EXPECT_EQ(image.pixelColor(2, 4), QColor(0xFFEBEDF0));
}

TEST_F(IndicatorsTest, SegmentedLineRoundsTheLastEndOnlyAtTheMaximumAndSkipsZeros) {
    const QColor a(0xFF42AB44), b(0xFFFF881B), c(0xFF219653);
    ZanthProgressLine under(kit, 12, 10, {{a, 3}, {b, 0}, {c, 4}});
    auto shapes = under.segments(100);
    ASSERT_EQ(shapes.size(), 2); // the zero takes no width
    EXPECT_EQ(shapes[0].rect, QRectF(0, 0, 30, 12));
    EXPECT_EQ(shapes[1].rect, QRectF(30, 0, 40, 12)); // no gap, no sliver
    EXPECT_EQ(shapes[0].radii, CornerRadii::left(20));
    EXPECT_EQ(shapes[1].radii, CornerRadii{});

    ZanthProgressLine reached(kit, 12, 10, {{a, 3}, {b, 0}, {c, 7}});
    shapes = reached.segments(100);
    ASSERT_EQ(shapes.size(), 2);
    EXPECT_EQ(shapes[1].radii, CornerRadii::right(20));

    // A leading zero leaves the rounded start to the first drawn segment.
    ZanthProgressLine leading(kit, 8, 10, {{b, 0}, {a, 5}});
    EXPECT_EQ(leading.segments(100)[0].radii, CornerRadii::left(20));
    EXPECT_TRUE(ZanthProgressLine(kit, 8, 0, {{a, 5}}).segments(100).isEmpty());

    EXPECT_EQ(under.trackColour(), QColor::fromRgba(0x1F000000));
    kit.setBrightness(Brightness::dark);
    EXPECT_EQ(under.trackColour(), QColor::fromRgba(0x3DFFFFFF));
    const QImage image = shownAt(under, 100);
    EXPECT_EQ(image.pixelColor(50, 6), c);
}

TEST_F(IndicatorsTest, DotsLightTheCurrentIndexOnly) {
    const struct {
        int count, index, lit;
    } cases[] = {{2, 1, 1}, {2, 0, 0}, {2, 5, -1}, {2, 2, -1}, {3, -1, -1}};
    for (const auto& c : cases) {
        ZanthHorizontalDotsIndicator dots(kit, c.count, c.index);
        EXPECT_EQ(dots.litIndex(), c.lit) << c.count << " " << c.index;
    }
    ZanthHorizontalDotsIndicator dots(kit, 2, 1);
    const QImage image = shownAt(dots, 100);
    const QList<QRect> rects = dots.dotRects();
    ASSERT_EQ(rects.size(), 2);
    EXPECT_EQ(rects[0], QRect(38, 0, 8, 8)); // centred, 8 apart
    EXPECT_EQ(rects[1], QRect(54, 0, 8, 8));
    EXPECT_EQ(image.pixelColor(rects[1].center()), QColor(0xFF42AB44));
    EXPECT_EQ(image.pixelColor(rects[0].center()), QColor(0xFFE2E4E5));
    // Too many for the width: the dots wrap onto a second run.
    ZanthHorizontalDotsIndicator many(kit, 5, 0);
    EXPECT_EQ(many.heightForWidth(40), 8 + 8 + 8);
}

} // namespace
