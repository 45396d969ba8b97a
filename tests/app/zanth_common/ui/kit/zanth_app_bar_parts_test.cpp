/*
 * Runs the smaller parts of an app bar on their own: the search arrows with their position text,
 * the title that appears when a header collapses, the bar with an animated height, and the back
 * button. Each test builds its widget from a kit context and drives it from outside, by a mouse
 * click, a scroll offset or a clock moved by hand, then reads the state back through accessors.
 * The fonts are registered once, before the first test, while the kit is new for each test. In the
 * scrolling test the header's extent has to be set before the scroll bar moves.
 */
#include "support/ui/manual_animation_driver.h"
#include "zanth_common/ui/kit/animated_app_bar.h"
#include "zanth_common/ui/kit/collapsing_header.h"
#include "zanth_common/ui/kit/flat_text_button.h"
#include "zanth_common/ui/kit/search_navigation_node.h"
#include "zanth_common/ui/kit/zanth_back_button.h"
#include "zanth_common/ui/kit/zanth_sliver_app_bar_title.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/app_fonts.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace zanth;

namespace {

// A collapsing header whose extent follows the scroll offset, as the scroll container's will.
class FakeHeader : public QWidget, public CollapsingHeader {
public:
    double currentExtent() const override { return extent; }
    double minExtent() const override { return 56; }
    double maxExtent() const override { return 200; }
    // Tests write this field directly and nothing is signalled when it changes, so a scroll has to
    // follow for the title to have an event to react to.
    double extent = 200;
};

// A new kit per test keeps a changed setting, such as optimized graphics, from reaching the next
// test.
class AppBarPartsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerAppFonts(); }
    KitContext kit;
};

TEST_F(AppBarPartsTest, SearchNodeShowsThePositionOnlyForAnIndexInRange) {
    struct Case {
        int count;
        int index;
        QString text; // empty: no position
    };
    // The text counts from one, so index 4 of 5 reads as the fifth. The cases sit on both edges of
    // the range: an index equal to the count and one of -1 give no text, nor does index 0 of an
    // empty result.
    for (const Case& c : {Case{0, 0, {}}, Case{5, 0, QStringLiteral("1 из 5")},
                          Case{5, 4, QStringLiteral("5 из 5")}, Case{5, 5, {}}, Case{5, -1, {}}}) {
        // Count and index are packed into one number for the failure message: 5 and 4 give 504, 5
        // and -1 give 499.
        SCOPED_TRACE(c.count * 100 + c.index);
        SearchNavigationNode node(kit, {nullptr, 22, c.count, c.index});
        if (c.text.isEmpty()) {
            EXPECT_EQ(node.positionText(), nullptr);
        } else {
            ASSERT_NE(node.positionText(), nullptr);
            EXPECT_EQ(node.positionText()->text(), c.text);
        }
        // The height is the same with and without the position.
        EXPECT_EQ(node.sizeHint().height(), 20);
    }
}

TEST_F(AppBarPartsTest, SearchNodeArrowsSendPreviousAndNext) {
    QList<SearchNavigationNodeAction> sent;
    // Index 2 of 5 has a neighbour on both sides, so neither arrow is at an end of the results.
    SearchNavigationNode node(kit, {[&](SearchNavigationNodeAction a) { sent << a; }, 22, 5, 2});
    node.show();
    QTest::mouseClick(node.findChild<InkSurface*>(QStringLiteral("searchPrevious")), Qt::LeftButton);
    QTest::mouseClick(node.findChild<InkSurface*>(QStringLiteral("searchNext")), Qt::LeftButton);
    EXPECT_EQ(sent, (QList<SearchNavigationNodeAction>{SearchNavigationNodeAction::previous,
                                                       SearchNavigationNodeAction::next}));
    SearchNavigationNode silent(kit, {nullptr, 22, 5, 2});
    silent.show();
    QTest::mouseClick(silent.nextButton(), Qt::LeftButton); // no callback: nothing happens
}

TEST_F(AppBarPartsTest, SliverTitleShowsOutsideAHeaderAndFollowsTheHeaderWhenInside) {
    ZanthSliverAppBarTitle loose(new QWidget);
    EXPECT_TRUE(loose.isTitleVisible());

    QScrollArea area;
    area.resize(300, 200);
    auto* content = new QWidget;
    // The content is much taller than the 200 px area, which gives the scroll bar enough range for
    // 144 and 80 without clamping them.
    content->setMinimumHeight(1000);
    auto* header = new FakeHeader;
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(header);
    area.setWidget(content);
    auto* title = new ZanthSliverAppBarTitle(new TextView(QStringLiteral("Заголовок"), {}));
    title->setParent(header); // moved in: finds the header and the scroll area
    area.show();
    EXPECT_FALSE(title->isTitleVisible());
    EXPECT_EQ(title->sizeHint(), QSize(0, 0));
    // The numbers keep extent and offset in step: 200 - 144 = 56 is the minimum extent, so the
    // title shows. Further down 200 - 80 = 120 is still above the minimum, so it hides again.
    header->extent = 56;
    area.verticalScrollBar()->setValue(144);
    EXPECT_TRUE(title->isTitleVisible());
    EXPECT_TRUE(title->child()->isVisibleTo(title));
    header->extent = 120;
    area.verticalScrollBar()->setValue(80);
    EXPECT_FALSE(title->isTitleVisible());

    // Out of the header again: always visible.
    title->setParent(nullptr);
    EXPECT_TRUE(title->isTitleVisible());
    // Without a parent the title is no longer deleted along with the header, so the test has to do
    // it.
    delete title;
}

TEST_F(AppBarPartsTest, AnimatedBarMovesToTheNewHeightOver300msOrAtOnceWhenOptimized) {
    testsupport::ManualAnimationDriver clock;
    // The two parts add up to the full height, 40 + 60 = 100, and a current height of 40 leaves
    // room for the top part alone.
    auto* top = new QWidget;
    top->setFixedHeight(40);
    auto* revealed = new QWidget;
    revealed->setFixedHeight(60);
    AnimatedAppBar bar(kit, {100, 100, top, revealed});
    bar.resize(300, 100);
    bar.show();
    EXPECT_EQ(bar.sizeHint().height(), 100);
    EXPECT_EQ(bar.preferredHeight(), 100);
    bar.setCurrentHeight(40);
    // Time moves here only through the clock. At 150 of 300 ms the height must lie strictly
    // between 100 and 40; another 200 ms makes 350, past the end, so the exact target can be
    // expected.
    clock.advanceBy(150ms);
    EXPECT_GT(bar.shownHeight(), 40);
    EXPECT_LT(bar.shownHeight(), 100);
    clock.advanceBy(200ms);
    EXPECT_DOUBLE_EQ(bar.shownHeight(), 40);
    EXPECT_FALSE(bar.isAnimating());

    // The setting is changed on a bar that already exists and has to apply to its next height
    // change. The clock is not advanced after it, so the new height must be there at once.
    kit.setOptimizedGraphics(true);
    bar.setCurrentHeight(100);
    EXPECT_FALSE(bar.isAnimating());
    EXPECT_DOUBLE_EQ(bar.shownHeight(), 100);
}

TEST_F(AppBarPartsTest, BackButtonIsDisabledWithoutCallbackAndCanHideItsChevron) {
    int taps = 0;
    ZanthBackButton withIcon(kit, {QStringLiteral("Назад"), [&] { ++taps; }, false, 500});
    withIcon.show();
    EXPECT_NE(withIcon.button()->leading(), nullptr);
    EXPECT_EQ(withIcon.button()->label()->style().sizePx, 16);
    EXPECT_EQ(withIcon.button()->label()->style().weight, 500);
    QTest::mouseClick(withIcon.button(), Qt::LeftButton);
    EXPECT_EQ(taps, 1);
    // The callback is null and the hiding flag is set, so this button has no chevron and is
    // disabled. The two are independent settings.
    ZanthBackButton bare(kit, {QStringLiteral("Назад"), nullptr, true, 500});
    EXPECT_EQ(bare.button()->leading(), nullptr);
    EXPECT_FALSE(bare.button()->isEnabled());
}

} // namespace
