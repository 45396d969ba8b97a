// Scrolling a list to an index and flashing the item: alignment, clamping, order and timing.

#include "support/ui/manual_animation_driver.h"
#include "support/ui/surface_taps.h"
#include "zanth_common/ui/kit/auto_scroll_controller.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <gtest/gtest.h>

using namespace zanth;
using namespace testsupport;
using namespace std::chrono_literals;

namespace {

// 50 rows of 40 in a 400-high view: row i spans [40 i, 40 i + 40).
struct List {
    QScrollArea area;
    AutoScrollController* controller = nullptr;
    QList<AutoScrollTag*> tags;

    List() {
        area.resize(300, 400);
        controller = new AutoScrollController(&area);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        for (int i = 0; i < 50; ++i) {
            auto* row = new QWidget;
            row->setFixedHeight(40);
            auto* tag = new AutoScrollTag(controller, i, row, QColor(Qt::yellow));
            column->addWidget(tag);
            tags.append(tag);
        }
        area.setFrameShape(QFrame::NoFrame);
        area.setWidgetResizable(true);
        area.setWidget(content);
        area.show();
        settle();
        content->adjustSize();
        settle();
    }
    int offset() const { return area.verticalScrollBar()->value(); }
};

// Keeps Qt's animation timer busy, so that an animation started after another ended begins at the
// manual clock's present instead of catching up on the idle time.
struct KeepClockRunning {
    QVariantAnimation idle;
    KeepClockRunning() {
        idle.setStartValue(0.0);
        idle.setEndValue(1.0);
        idle.setDuration(1000);
        idle.setLoopCount(-1);
        idle.start();
    }
};

} // namespace

TEST(AutoScrollController, ARowScrollsToItsAlignmentClampedAtTheListsEnds) {
    List list;
    const int viewport = list.area.viewport()->height();
    const int max = list.area.verticalScrollBar()->maximum();
    ASSERT_EQ(max, 2000 - viewport);
    const struct {
        int index;
        std::optional<AutoScrollPosition> position;
        int expected;
    } cases[] = {
        {20, AutoScrollPosition::begin, 800},
        {20, AutoScrollPosition::middle, 800 - (viewport - 40) / 2},
        {20, std::nullopt, 800 - (viewport - 40) / 2},
        {20, AutoScrollPosition::end, 840 - viewport},
        {0, AutoScrollPosition::middle, 0},   // the first row cannot be centred
        {49, AutoScrollPosition::begin, max}, // nor the last put at the top
    };
    for (const auto& c : cases)
        EXPECT_EQ(list.controller->offsetFor(c.index, c.position), c.expected) << c.index;
    EXPECT_FALSE(list.controller->offsetFor(99, AutoScrollPosition::begin)) << "an unknown row";
}

TEST(AutoScrollController, TwoScrollsNeverOverlapAndAnUnknownIndexMovesNothing) {
    ManualAnimationDriver clock;
    KeepClockRunning running;
    List list;
    auto first = trackVoid(list.controller->scrollToIndex(20, AutoScrollPosition::begin));
    auto second = trackVoid(list.controller->scrollToIndex(5, AutoScrollPosition::begin));
    clock.advanceBy(100ms);
    EXPECT_GT(list.offset(), 0);
    EXPECT_FALSE(first->done);
    EXPECT_FALSE(second->done);
    const int midway = list.offset();
    clock.advanceBy(160ms);
    settle();
    EXPECT_TRUE(first->done);
    EXPECT_EQ(list.offset(), 800) << "the second waited for the first";
    clock.advanceBy(100ms);
    EXPECT_GT(list.offset(), 200) << "then moves in its own 250 ms";
    EXPECT_LT(list.offset(), 800);
    EXPECT_GT(midway, 0);
    clock.advanceBy(300ms);
    settle();
    EXPECT_TRUE(second->done);
    EXPECT_EQ(list.offset(), 200);

    auto unknown = trackVoid(list.controller->scrollToIndex(500));
    settle();
    EXPECT_TRUE(unknown->done);
    EXPECT_EQ(list.offset(), 200);

    // Rows without a tag come from the row getter.
    list.controller->setRowRect(
        [](int index) { return std::optional<QRect>(QRect(0, index * 40, 300, 40)); });
    delete list.tags.takeAt(30);
    EXPECT_FALSE(list.controller->isIndexStateInLayoutRange(30)) << "a gone tag leaves no entry";
    EXPECT_EQ(list.controller->offsetFor(30, AutoScrollPosition::begin), 1200);
}

TEST(AutoScrollController, AHighlightLasts250Plus700Plus250AndASecondOneKeepsTheColourOn) {
    ManualAnimationDriver clock;
    KeepClockRunning running;
    List list;
    AutoScrollTag* tag = list.tags[3];
    auto flash = trackVoid(list.controller->highlight(3));
    EXPECT_TRUE(tag->isHighlighting());
    clock.advanceBy(100ms, 1ms);
    EXPECT_GT(tag->highlightLevel(), 0.1);
    clock.advanceBy(150ms, 1ms);
    EXPECT_NEAR(tag->highlightLevel(), 1.0, 0.01);
    clock.advanceBy(699ms);
    EXPECT_NEAR(tag->highlightLevel(), 1.0, 0.01) << "held for 700";
    clock.advanceBy(126ms);
    EXPECT_GT(tag->highlightLevel(), 0.3);
    EXPECT_LT(tag->highlightLevel(), 0.7);
    clock.advanceBy(130ms);
    settle();
    EXPECT_EQ(tag->highlightLevel(), 0);
    EXPECT_TRUE(flash->done);

    // Again, and again before the first fades: the hold restarts from full colour.
    auto one = trackVoid(list.controller->highlight(3));
    clock.advanceBy(900ms);
    auto two = trackVoid(list.controller->highlight(3));
    clock.advanceBy(600ms);
    EXPECT_NEAR(tag->highlightLevel(), 1.0, 0.01) << "the first one's fade-out did not happen";
    settle();
    EXPECT_TRUE(one->done);
    // Another tag's highlight turns this one off at once.
    auto other = trackVoid(list.controller->highlight(4));
    EXPECT_EQ(tag->highlightLevel(), 0);
    clock.advanceBy(1300ms);
    settle();
    EXPECT_TRUE(two->done);
    EXPECT_TRUE(other->done);
}
