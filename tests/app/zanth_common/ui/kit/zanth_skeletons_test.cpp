/*
 * Lays skeletons out in a real window and compares the shapes they report with sizes worked out
 * from the width. Shapes are read only after the window has been shown and its events processed,
 * since many of the rectangles follow the laid-out width. The last test goes through the skeleton
 * kinds in both graphics modes and steps a manual clock, to see that the shimmer runs in one mode
 * and the picture stays the same in the other.
 */
#include "support/ui/manual_animation_driver.h"
#include "zanth_common/ui/kit/item_skeletons.h"

#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

using namespace std::chrono_literals;
using namespace zanth;

namespace {

class SkeletonsTest : public ::testing::Test {
protected:
    // The skeleton laid out in a window of the given width.
    template <typename T> T* inWindow(T* skeleton, int width) {
        // Replacing the window destroys the previous one together with the skeleton in it, so a
        // pointer from an earlier inWindow call must not be used after the next.
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        // Without margins the skeleton is exactly as wide as the window, which the expected
        // numbers rely on.
        layout->setContentsMargins(0, 0, 0, 0);
        // The layout gives the skeleton to the window as a child, so the window deletes it.
        layout->addWidget(skeleton);
        // The stretch takes the spare part of the 600 height, leaving the skeleton its own height
        // to be checked.
        layout->addStretch();
        window->resize(width, 600);
        window->show();
        QCoreApplication::processEvents();
        return skeleton;
    }

    testsupport::ManualAnimationDriver clock;
    KitContext kit;
    // Declared last and so destroyed first: the widgets go while the kit and the clock they were
    // built with still exist.
    std::unique_ptr<QWidget> window;
};

TEST_F(SkeletonsTest, ItemSkeletonSecondRowFollowsTheWindowWidth) {
    for (const auto& [width, bar] : {std::pair(180, 180.0), std::pair(600, 210.0)}) {
        auto* item = inWindow(new AbstractItemSkeleton(kit, true), width);
        // A copy taken after layout. For a 600 window the first bar is 600 - 48 = 552 wide, and
        // the second starts at 38, which is the first one's 30 plus a gap of 8.
        const auto shapes = item->shapes();
        ASSERT_GE(shapes.size(), 2);
        EXPECT_EQ(shapes[0].rect, QRectF(24, 0, width - 48, 30));
        EXPECT_EQ(shapes[1].rect.width(), bar) << width;
        EXPECT_EQ(shapes[1].rect.top(), 38);
    }
    // On a wide window the short bar gets its 70.
    auto* wide = inWindow(new AbstractItemSkeleton(kit, false), 600);
    ASSERT_EQ(wide->shapes().size(), 3);
    EXPECT_EQ(wide->shapes()[2].rect, QRectF(222, 38, 70, 20));
}

TEST_F(SkeletonsTest, ListsHoldTheirCountsOfRows) {
    // The list comes back without a parent, so the test owns it; with no count given it holds four
    // rows.
    std::unique_ptr<QScrollArea> users(UserSkeleton::list(kit));
    EXPECT_EQ(users->widget()->findChildren<UserSkeleton*>().size(), 4);
    std::unique_ptr<QScrollArea> two(UserSkeleton::list(kit, 2));
    EXPECT_EQ(two->widget()->findChildren<UserSkeleton*>().size(), 2);
    AbstractItemSkeletons items(kit, 5);
    EXPECT_EQ(items.widget()->findChildren<AbstractItemSkeleton*>().size(), 5);

    ZanthSkeletonDescription description(kit, {});
    // Two single rows and five lines by default; secondLine = false drops one of the singles, and
    // lineCount sets the rest.
    EXPECT_EQ(description.rows().size(), 1 + 1 + 5);
    ZanthSkeletonDescription::Settings one;
    one.secondLine = false;
    one.lineCount = 2;
    EXPECT_EQ(ZanthSkeletonDescription(kit, one).rows().size(), 1 + 2);

    ZanthMenuListTileSkeleton::Settings menu;
    menu.count = 2;
    auto* tiles = inWindow(new ZanthMenuListTileSkeleton(kit, menu), 300);
    // Each tile brings its 12 gap with it, the last one too: two tiles take 160, and the second
    // starts at 80.
    EXPECT_EQ(tiles->height(), 2 * (68 + 12));
    ASSERT_EQ(tiles->shapes().size(), 2);
    EXPECT_EQ(tiles->shapes()[1].rect, QRectF(0, 80, 300, 68));
    EXPECT_EQ(tiles->shapes()[1].radius, 20);
}

TEST_F(SkeletonsTest, UserRowBarsComeFromTheScreenWidthUnlessGiven) {
    auto* user = inWindow(new UserSkeleton(kit), 400);
    auto shapes = user->shapes();
    ASSERT_EQ(shapes.size(), 4);
    EXPECT_TRUE(shapes[0].circle);
    EXPECT_EQ(shapes[0].rect.size(), QSizeF(44, 44));
    // Half the window less 44 gives 156, while the next bar takes the width less 104, which is
    // 296.
    EXPECT_EQ(shapes[1].rect.width(), 400 / 2 - 44);
    EXPECT_EQ(shapes[2].rect.width(), 400 - 104);
    EXPECT_EQ(user->height(), 80);
    // A given width replaces the computed one for all three bars; their heights stay 10, 20 and
    // 10. This call also deletes the first row.
    auto* fixed = inWindow(new UserSkeleton(kit, 120.0), 400);
    shapes = fixed->shapes();
    EXPECT_EQ(shapes[1].rect.size(), QSizeF(120, 10));
    EXPECT_EQ(shapes[2].rect.size(), QSizeF(120, 20));
    EXPECT_EQ(shapes[3].rect.size(), QSizeF(120, 10));
}

TEST_F(SkeletonsTest, AUserRowInAColumnNarrowerThanTheWindowKeepsItsBarsInside) {
    // No layout here: the row is placed by hand, 500 wide in a window of 1280, so that the two
    // widths differ.
    window = std::make_unique<QWidget>();
    window->resize(1280, 600);
    auto* row = new UserSkeleton(kit, std::nullopt, window.get());
    row->setGeometry(360, 0, 500, 80);
    window->show();
    QCoreApplication::processEvents();
    const auto shapes = row->shapes();
    ASSERT_EQ(shapes.size(), 4);
    for (const auto& shape : shapes)
        EXPECT_LE(shape.rect.right(), 500 - 24) << shape.rect.width();
    // Half the window less 44 would be 596, wider than the row itself, so the bar is held to the
    // row's own 500 - 104 = 396.
    EXPECT_EQ(shapes[1].rect.width(), 500 - 104);
}

TEST_F(SkeletonsTest, SmallBoxesHaveTheirSizes) {
    EXPECT_EQ(ListItemCountSkeleton(kit).size(), QSize(42, 20));
    EXPECT_EQ(ZanthLabelSkeleton(kit).size(), QSize(144, 24));
    EXPECT_EQ(SimpleSkeleton(kit).size(), QSize(80, 20));
    EXPECT_EQ(SimpleSkeleton(kit).shapes()[0].radius, 12);
    auto* section = inWindow(new SectionWrapperSkeleton(kit), 300);
    EXPECT_EQ(section->height(), 50);
    EXPECT_EQ(section->shapes()[0].rect, QRectF(0, 16, 150, 18));
    // The second bar ends at the right edge, 240 + 60 = 300, while the first takes half the width.
    EXPECT_EQ(section->shapes()[1].rect, QRectF(240, 16, 60, 18));
}

TEST_F(SkeletonsTest, EverySkeletonStandsStillInTheOptimizedMode) {
    // Makers rather than ready widgets: each skeleton is built anew in both passes, after the
    // graphics mode has been set.
    const std::vector<std::pair<const char*, std::function<QWidget*()>>> makers = {
        {"item", [&] { return new AbstractItemSkeleton(kit); }},
        {"items", [&] { return new AbstractItemSkeletons(kit, 3); }},
        {"user", [&] { return new UserSkeleton(kit); }},
        {"users", [&] { return UserSkeleton::list(kit); }},
        {"description", [&] { return new ZanthSkeletonDescription(kit, {}); }},
        {"media", [&] { return new MediaSkeleton(kit); }},
        {"menu", [&] { return new ZanthMenuListTileSkeleton(kit, {}); }},
        {"section", [&] { return new SectionWrapperSkeleton(kit); }},
        {"count", [&] { return new ListItemCountSkeleton(kit); }},
        {"label", [&] { return new ZanthLabelSkeleton(kit); }},
        {"simple", [&] { return new SimpleSkeleton(kit); }},
        {"container", [&] { return new SkeletonContainer(kit); }},
    };
    for (bool optimized : {true, false}) {
        kit.setOptimizedGraphics(optimized);
        for (const auto& [name, make] : makers) {
            SCOPED_TRACE(testing::Message() << name << (optimized ? " optimized" : ""));
            QWidget* skeleton = inWindow(make(), 360);
            // findChildren looks at descendants only, so a skeleton that draws its own shapes is
            // missing from this list and is checked through the cast below.
            const auto shapes = skeleton->findChildren<SkeletonShapes*>();
            auto* self = qobject_cast<SkeletonShapes*>(skeleton);
            ASSERT_TRUE(self || !shapes.isEmpty());
            for (SkeletonShapes* s : shapes) {
                EXPECT_EQ(s->shimmers(), !optimized);
            }
            if (self) {
                EXPECT_EQ(self->shimmers(), !optimized);
            }
            clock.advanceBy(16ms);
            // The shimmer clock belongs to the kit and is shared, so it must run only when the
            // mode lets the skeleton on show move.
            EXPECT_EQ(kit.shimmerClock().isRunning(), !optimized);
            if (optimized) {
                // Two pictures 500 ms apart must be equal, which catches movement that the flags
                // would not report.
                const QImage before = skeleton->grab().toImage();
                clock.advanceBy(500ms);
                EXPECT_EQ(skeleton->grab().toImage(), before);
            }
            // Removes the skeleton before the next is made, so the next reading of the shared
            // clock is not about this one.
            window.reset();
        }
    }
}

} // namespace
