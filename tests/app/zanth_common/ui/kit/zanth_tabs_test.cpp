/*
 * Checks the kit's index-driven bars: which item looks chosen, what a press reports and where the
 * indicator goes. The controls differ in who owns the choice. ZanthTabBar moves its own selection
 * on a tap, with or without a TabController, while the sliding control only reports and waits for
 * setSelectedIndex. Callbacks append to lists, so an unwanted extra report shows up as surely as a
 * missing one. Optimized graphics is switched on where a final position must be readable straight
 * after a press.
 */
#include "zanth_common/stores/base/tab_controller.h"
#include "zanth_common/ui/kit/custom_bottom_navigation_bar.h"
#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_rounded_tab_bar.h"
#include "zanth_common/ui/kit/zanth_sliding_segmented_control.h"
#include "zanth_common/ui/kit/zanth_tab_bar.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/app_fonts.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace zanth;

namespace {

// The kit is new for each test, so setOptimizedGraphics and setBrightness do not carry over.
// SegmentedTest inherits the suite set-up, so fonts are registered once more for that suite in the
// same process.
class TabsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerAppFonts(); }
    KitContext kit;
};

TEST_F(TabsTest, SelectedLookFollowsTheSelectedIndexNotTheController) {
    TabController controller(3, 0);
    ZanthTabBar::Settings s;
    s.titles = {QStringLiteral("Все"), QStringLiteral("Избранные"), QStringLiteral("Отделы")};
    // Disagrees on purpose with the controller, which stands at 0; the title colours must follow
    // this index. The controller is declared first, so it outlives the bars that hold its address.
    s.selectedIndex = 1;
    s.controller = &controller;
    s.titleSemanticLabel = QStringLiteral("@idTabTitle");
    for (Brightness b : {Brightness::light, Brightness::dark}) {
        kit.setBrightness(b);
        // Built anew for each brightness, after the kit has been switched. The expected selected
        // colour is read from the theme, while the grey is fixed per brightness.
        ZanthTabBar bar(kit, s);
        const QColor selected = kit.theme().text(TextRole::bodyLarge).colour;
        const QColor grey = QColor::fromRgba(b == Brightness::light ? 0xFF969696 : 0xFFF5F5F5);
        EXPECT_EQ(bar.title(0)->style().colour, grey);
        EXPECT_EQ(bar.title(1)->style().colour, selected);
        EXPECT_EQ(bar.title(2)->style().colour, grey);
        // The semantic label becomes the object name of each title, so a search finds all three
        // under one name.
        EXPECT_EQ(bar.findChildren<TextView*>(QStringLiteral("@idTabTitle")).size(), 3);
    }
}

TEST_F(TabsTest, CounterPillOnlyForACounterOtherThanZero) {
    ZanthTabBar::Settings s;
    s.titles = {QStringLiteral("А"), QStringLiteral("Б"), QStringLiteral("В")};
    // Shorter than the titles on purpose: "0" gives no pill, "3" gives one, and the third tab,
    // which has no entry, must give none rather than read past the end.
    s.counters = {QStringLiteral("0"), QStringLiteral("3")};
    ZanthTabBar bar(kit, s);
    EXPECT_EQ(bar.counter(0), nullptr);
    ASSERT_NE(bar.counter(1), nullptr);
    EXPECT_EQ(bar.counter(1)->text(), QStringLiteral("3"));
    // The pill is the text's parent widget: its height is fixed at 18, and its width is at least
    // 24, so a single digit does not make it narrower.
    EXPECT_EQ(bar.counter(1)->parentWidget()->height(), 18);
    EXPECT_GE(bar.counter(1)->parentWidget()->width(), 24);
    EXPECT_EQ(bar.counter(2), nullptr);
}

TEST_F(TabsTest, TapReportsTheIndexAndMovesTheController) {
    kit.setOptimizedGraphics(true); // the indicator jumps
    TabController controller(3, 0);
    QList<int> taps;
    ZanthTabBar::Settings s;
    s.titles = {QStringLiteral("Один"), QStringLiteral("Два"), QStringLiteral("Три")};
    s.controller = &controller;
    s.onTap = [&](int i) { taps << i; };
    ZanthTabBar bar(kit, s);
    bar.resize(400, bar.sizeHint().height());
    bar.show();
    QCoreApplication::processEvents();
    // Taken before the click, because the indicator jumps and the old position cannot be read
    // afterwards.
    const QRectF before = bar.indicatorRect();
    QTest::mouseClick(bar.tab(2), Qt::LeftButton);
    EXPECT_EQ(taps, QList<int>{2});
    // One tap has two effects: onTap receives the index and the shared controller moves to it.
    EXPECT_EQ(controller.index(), 2);
    const QRectF after = bar.indicatorRect();
    EXPECT_GT(after.left(), before.left());
    // As wide as the label, under it.
    EXPECT_NEAR(after.width(), bar.title(2)->width(), 1);
    EXPECT_EQ(after.height(), ZanthTabBar::indicatorWeight);
}

// A page that passes no controller (the claims lists, the home tabs) still sees its tap chosen.
TEST_F(TabsTest, WithoutAControllerATapMovesTheIndicatorAndTheSelectedLook) {
    // Without the jump, the positions read right after each change would be those of a slide still
    // under way.
    kit.setOptimizedGraphics(true);
    for (bool withController : {false, true}) {
        SCOPED_TRACE(withController ? "with a controller" : "without one");
        TabController controller(3, 0);
        QList<int> taps;
        ZanthTabBar::Settings s;
        s.titles = {QStringLiteral("Все"), QStringLiteral("В работе"), QStringLiteral("Исполнена")};
        s.controller = withController ? &controller : nullptr;
        s.onTap = [&](int i) { taps << i; };
        ZanthTabBar bar(kit, s);
        bar.resize(400, bar.sizeHint().height());
        bar.show();
        QCoreApplication::processEvents();
        const QColor selected = kit.theme().text(TextRole::bodyLarge).colour;
        const QColor grey = bar.title(1)->style().colour;
        // The grey is sampled from a title not yet chosen. If it equalled the selected colour, the
        // colour checks below would pass whatever the bar did.
        ASSERT_NE(grey, selected);
        QTest::mouseClick(bar.tab(1), Qt::LeftButton);
        EXPECT_EQ(taps, QList<int>{1});
        EXPECT_EQ(bar.selectedIndex(), 1);
        EXPECT_EQ(bar.title(0)->style().colour, grey);
        EXPECT_EQ(bar.title(1)->style().colour, selected);
        // The indicator is measured in the strip's coordinates, so the title's origin is mapped
        // there first; 1 px allows for rounding.
        EXPECT_NEAR(bar.indicatorRect().left(), bar.title(1)->mapTo(bar.strip(), QPoint(0, 0)).x(), 1);
        // A choice made elsewhere moves it too.
        if (withController)
            controller.setIndex(2);
        else
            bar.setSelectedIndex(2);
        EXPECT_EQ(bar.title(1)->style().colour, grey);
        EXPECT_EQ(bar.title(2)->style().colour, selected);
        EXPECT_NEAR(bar.indicatorRect().left(), bar.title(2)->mapTo(bar.strip(), QPoint(0, 0)).x(), 1);
        // Still one entry: a change made from code moves the look but must not be reported as a
        // tap.
        EXPECT_EQ(taps, QList<int>{1});
    }
}

TEST_F(TabsTest, BottomBarDrawsEveryLabelAndMarksTheSelectedGreen) {
    CustomBottomNavigationBar::Settings s;
    s.selectedIndex = 1;
    QList<int> taps;
    s.onTap = [&](int i) { taps << i; };
    s.items = {{QStringLiteral("Кампании"), 59408}, {QStringLiteral("Ярмарка"), 59420}};
    CustomBottomNavigationBar bar(kit, s);
    bar.resize(360, 56);
    bar.show();
    EXPECT_EQ(bar.itemLabel(0), QStringLiteral("Кампании"));
    EXPECT_EQ(bar.itemLabel(1), QStringLiteral("Ярмарка"));
    EXPECT_EQ(bar.itemColour(1), QColor(0xFF42AB44));
    EXPECT_EQ(bar.itemColour(0), QColor(0xFF1C1C1C));
    // Presses the item that is not selected, whose own index is expected in the list.
    QTest::mouseClick(bar.item(0), Qt::LeftButton);
    EXPECT_EQ(taps, QList<int>{0});
}

TEST_F(TabsTest, RoundedTabsMarkTheSelectedAndRemoveThroughTheirCross) {
    ZanthRoundedTabBar empty(kit, {});
    EXPECT_EQ(empty.itemCount(), 0);
    // With no items the bar still asks for its 30 px of height, so a page does not shift when the
    // first chip appears.
    EXPECT_EQ(empty.sizeHint().height(), 30);

    QList<int> taps;
    int removed = 0;
    ZanthRoundedTabBar::Settings s;
    // The flag decides whether a chip gets a cross, and the callback runs when that cross is
    // pressed.
    s.items = {{QStringLiteral("Все"), false, nullptr}, {QStringLiteral("Мои"), true, [&] { ++removed; }}};
    s.selectedIndex = 1;
    s.onTap = [&](int i) { taps << i; };
    ZanthRoundedTabBar bar(kit, s);
    bar.resize(360, 30);
    bar.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(bar.removeButton(0), nullptr);
    ASSERT_NE(bar.removeButton(1), nullptr);
    EXPECT_EQ(bar.title(1)->style().colour, QColor(Qt::white));
    EXPECT_EQ(bar.title(0)->style().colour, kit.theme().text(TextRole::bodyLarge).colour);
    // Without a cross the chip keeps 12 px on both sides of its title.
    EXPECT_EQ(bar.title(0)->x(), 12);
    // QRect::right() is the last pixel inside, hence the extra - 1. With a title 36 px wide at x =
    // 12, right is 47, and a 60 px chip leaves 60 - 47 - 1 = 12.
    EXPECT_EQ(bar.item(0)->width() - bar.title(0)->geometry().right() - 1, 12);
    // The press lands on the label inside the chip and must still count as a tap on that chip.
    QTest::mouseClick(bar.title(0), Qt::LeftButton);
    EXPECT_EQ(taps, QList<int>{0});
    QTest::mouseClick(bar.removeButton(1)->surface(), Qt::LeftButton);
    EXPECT_EQ(removed, 1);
    // The cross takes its press for itself; if it also reached the chip, a second tap would be
    // listed.
    EXPECT_EQ(taps.size(), 1);
}

} // namespace

namespace {

// The sliding control: the caller's choice drives the thumb, which slides on its ease or jumps in
// the optimized mode; segments are named Tab stops that choose by click, keys and arrows.
class SegmentedTest : public TabsTest {
protected:
    // Builds a control whose callback only records and never calls setSelectedIndex, so a test can
    // tell a report from an accepted choice. The first segment has a title and no spoken name, the
    // second an icon code and a spoken name, which covers both sources of the accessible name.
    std::unique_ptr<ZanthSlidingSegmentedControl> make(int selected) {
        ZanthSlidingSegmentedControl::Settings s;
        s.segments = {{QStringLiteral("Все"), 0, 20, {}}, {QString(), 0xE91E, 20, QStringLiteral("Понравившиеся")}};
        s.selectedIndex = selected;
        s.onChanged = [this](int index) { chosen << index; };
        auto control = std::make_unique<ZanthSlidingSegmentedControl>(kit, s);
        // Has to be set before show(): the widget then counts as visible and is laid out, but no
        // window appears on the screen.
        control->setAttribute(Qt::WA_DontShowOnScreen);
        control->resize(312, ZanthSlidingSegmentedControl::kHeight);
        control->show();
        return control;
    }
    QList<int> chosen;
};

TEST_F(SegmentedTest, TheSegmentsChooseByClickKeysAndArrowsAndReportOnlyAChange) {
    auto control = make(0);
    ASSERT_EQ(control->segmentCount(), 2);
    EXPECT_EQ(control->segment(0)->accessibleName(), "Все");
    EXPECT_EQ(control->segment(1)->accessibleName(), "Понравившиеся");
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(control->segment(i)->focusPolicy(), Qt::StrongFocus);
    QTest::mouseClick(control->segment(0), Qt::LeftButton);
    EXPECT_TRUE(chosen.isEmpty()) << "the chosen segment again is no change";
    QTest::mouseClick(control->segment(1), Qt::LeftButton);
    EXPECT_EQ(chosen, QList<int>{1});
    // The caller did not take it: the thumb stays.
    EXPECT_EQ(control->selectedIndex(), 0);
    control->segment(0)->setFocus();
    QTest::keyClick(control->segment(0), Qt::Key_Right);
    // focusWidget() gives the child that last asked for focus, so this works even when the window
    // is not active.
    EXPECT_EQ(control->focusWidget(), control->segment(1));
    // The selection is still 0 because the click's report was not taken up, so the arrow to
    // segment 1 is again a change and is reported a second time.
    EXPECT_EQ(chosen, (QList<int>{1, 1}));
    QTest::keyClick(control->segment(1), Qt::Key_Right);
    EXPECT_EQ(control->focusWidget(), control->segment(1)) << "no segment past the last";
    // Accepts the choice as a caller would. From here segment 0 is the change, and this call
    // itself reports nothing.
    control->setSelectedIndex(1);
    QTest::keyClick(control->segment(1), Qt::Key_Left);
    EXPECT_EQ(control->focusWidget(), control->segment(0));
    QTest::keyClick(control->segment(0), Qt::Key_Space);
    // Left reports 0 and so does Space, because the selection stays at 1 throughout. The earlier
    // Right on the last segment added nothing.
    EXPECT_EQ(chosen, (QList<int>{1, 1, 0, 0}));
    // The checked state follows the accepted selection, not the focus, which is on segment 0 by
    // now.
    EXPECT_EQ(control->segment(0)->property("zanthAccessibleChecked").toBool(), false);
    EXPECT_EQ(control->segment(1)->property("zanthAccessibleChecked").toBool(), true);
}

TEST_F(SegmentedTest, TheThumbSlidesOnItsEaseOrJumpsWhenOptimized) {
    auto control = make(0);
    control->setSelectedIndex(1);
    // The pointer is kept for the whole test, so the control has to reuse this one animation for
    // later slides.
    QVariantAnimation* slide = control->slide();
    ASSERT_EQ(slide->state(), QAbstractAnimation::Running);
    EXPECT_EQ(slide->duration(), ZanthSlidingSegmentedControl::kSlideMs);
    // Slow at first: a third of the time covers much less than a third of the way.
    slide->setCurrentTime(ZanthSlidingSegmentedControl::kSlideMs / 3);
    EXPECT_GT(control->thumbPosition(), 0.0);
    // A linear slide would stand near 0.33 at this point; staying under 0.2 proves the slow start.
    EXPECT_LT(control->thumbPosition(), 0.2);
    // Setting the time to the full duration also ends the animation, so the next check for Running
    // starts from a stopped one.
    slide->setCurrentTime(ZanthSlidingSegmentedControl::kSlideMs);
    EXPECT_DOUBLE_EQ(control->thumbPosition(), 1.0);
    // Switched on after the control was built, so the control has to read the setting at the time
    // of each change.
    kit.setOptimizedGraphics(true);
    control->setSelectedIndex(0);
    EXPECT_NE(slide->state(), QAbstractAnimation::Running);
    EXPECT_DOUBLE_EQ(control->thumbPosition(), 0.0);
    // Sliding is back on, so a change wrongly accepted below would show as a running animation.
    // With two segments -1 and 2 are out of range, and 0 is already chosen.
    kit.setOptimizedGraphics(false);
    // Out of range or none: nothing moves.
    for (int bad : {-1, 2, 0}) {
        control->setSelectedIndex(bad);
        EXPECT_EQ(control->selectedIndex(), 0);
        EXPECT_NE(slide->state(), QAbstractAnimation::Running);
    }
}

} // namespace
