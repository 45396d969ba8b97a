/*
 * Checks a clock that follows the visibility of the widgets it watches, and two layouts through
 * their spacer items, size hints and child geometry. The clock test is one sequence in which each
 * step relies on the visibility left by the step before. The layouts are asked directly, with
 * fixed-size children, so the expected numbers follow from plain sums.
 */
#include "support/ui/manual_animation_driver.h"
#include "zanth_common/ui/primitives/flow_layout.h"
#include "zanth_common/ui/primitives/gap_layout.h"
#include "zanth_common/ui/primitives/shimmer_clock.h"

#include <QSpacerItem>
#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;
using namespace zanth;

namespace {

TEST(ShimmerClock, RunsOnlyWhileAWatchedWidgetIsVisible) {
    testsupport::ManualAnimationDriver driver;
    ShimmerClock clock(1000);
    QWidget parent;
    auto* a = new QWidget(&parent);
    auto* b = new QWidget(&parent);
    clock.watch(a);
    clock.watch(b);
    EXPECT_FALSE(clock.isRunning()); // not shown yet
    parent.show();
    EXPECT_TRUE(clock.isRunning());
    EXPECT_EQ(clock.viewerCount(), 2);
    // 250 ms of a 1000 ms cycle is a phase of 0.25.
    driver.advanceBy(250ms);
    EXPECT_NEAR(clock.phase(), 0.25, 0.02);
    a->hide();
    EXPECT_EQ(clock.viewerCount(), 1);
    EXPECT_TRUE(clock.isRunning());
    // With a hidden and b destroyed no viewer is left; the clock has to notice the destruction by
    // itself.
    delete b;
    EXPECT_FALSE(clock.isRunning());
    // Still watched from before: showing it again restarts the clock without another watch().
    a->show();
    EXPECT_TRUE(clock.isRunning());
    parent.hide();
    EXPECT_FALSE(clock.isRunning());
}

TEST(GapLayout, PutsGapsBetweenChildrenAndAfterTheLastOnlyWhenAsked) {
    auto spacers = [](QLayout& layout) {
        int n = 0;
        for (int i = 0; i < layout.count(); ++i)
            n += layout.itemAt(i)->spacerItem() != nullptr;
        return n;
    };
    // Three children have two gaps between them and a third after the last when asked; a zero or
    // negative gap adds no spacer.
    const struct {
        int gap;
        bool afterLast;
        int children;
        int spacers;
    } cases[] = {{8, false, 3, 2}, {8, true, 3, 3}, {0, true, 3, 0}, {-4, false, 3, 0}, {8, false, 0, 0}};
    for (const auto& c : cases) {
        QWidget host;
        auto* layout = new GapLayout(QBoxLayout::LeftToRight, c.gap, c.afterLast, &host);
        for (int i = 0; i < c.children; ++i) {
            auto* child = new QWidget;
            child->setFixedSize(10, 10);
            layout->addChild(child);
        }
        EXPECT_EQ(spacers(*layout), c.spacers) << c.gap << " " << c.afterLast << " " << c.children;
        if (c.children == 3 && c.gap == 8) {
            // Exact widths, 46 with two gaps and 54 with three, leave no room for margins or extra
            // spacing.
            EXPECT_EQ(layout->sizeHint().width(), 30 + 8 * c.spacers);
        }
    }
}

TEST(FlowLayout, WrapsIntoRunsWithSpacingAndRunSpacing) {
    QWidget host;
    auto* flow = new FlowLayout(&host, 8, 6);
    QList<QWidget*> items;
    for (int i = 0; i < 5; ++i) {
        auto* w = new QWidget;
        w->setFixedSize(40, 20);
        flow->addWidget(w);
        items << w;
    }
    // 40 + 8 + 40 + 8 + 40 = 136: three per row at 140, two rows.
    EXPECT_EQ(flow->heightForWidth(140), 20 + 6 + 20);
    EXPECT_EQ(flow->heightForWidth(1000), 20);
    host.resize(140, 46);
    flow->setGeometry(QRect(0, 0, 140, 46));
    EXPECT_EQ(items[2]->geometry(), QRect(96, 0, 40, 20));
    EXPECT_EQ(items[3]->geometry(), QRect(0, 26, 40, 20));
    flow->setAlignment(Qt::AlignHCenter);
    // The rectangle is the same as before, so the new alignment shows only if the items are placed
    // again.
    flow->setGeometry(QRect(0, 0, 140, 46));
    // The second run holds two items, 40 + 8 + 40 = 88 wide, and is centred by itself: its left
    // edge is 26.
    EXPECT_EQ(items[3]->geometry().left(), (140 - 88) / 2);
}

} // namespace
