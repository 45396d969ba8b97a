// The layout watchers and the reorderable separated list.

#include "common/qt_printers.h"
#include "zanth_common/ui/kit/custom_reorderable_list_view.h"
#include "zanth_common/ui/kit/measure_widget.h"
#include "zanth_common/ui/kit/scrollable_controller.h"
#include "zanth_common/ui/kit/zanth_keyboard_visibility.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

using namespace zanth;

namespace {

CustomReorderableListView* threeItems(std::vector<std::pair<int, int>>& moves) {
    return CustomReorderableListView::separated(
        [](int index) {
            auto* item = new QLabel(QString("item %1").arg(index));
            item->setFixedHeight(40);
            return item;
        },
        3, [&moves](int from, int to) { moves.emplace_back(from, to); }, {},
        [](int) {
            auto* line = new QWidget;
            line->setFixedHeight(8);
            return line;
        });
}

// Delivers the event at once and straight to the target, so a drag keeps reaching the pressed item
// even when the point lies outside it. The changed button is fixed to the left one, while buttons
// is the state after the event: a release has to pass NoButton.
void mouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace

TEST(CustomReorderableListView, ThreeItemsHaveFiveChildrenAndSeparatorsDoNotMoveItems) {
    std::vector<std::pair<int, int>> moves;
    std::unique_ptr<CustomReorderableListView> list(threeItems(moves));
    ASSERT_EQ(list->childCount(), 5);
    EXPECT_EQ(qobject_cast<QLabel*>(list->childAt(2))->text(), "item 1");
    EXPECT_EQ(list->childAt(1)->objectName(), "ReorderableSeparator1Key");
    EXPECT_EQ(list->childAt(3)->objectName(), "ReorderableSeparator3Key");
    EXPECT_TRUE(list->childAt(3)->testAttribute(Qt::WA_TransparentForMouseEvents));

    // The toolkit's positions: the first item dropped after the last one, then onto its neighbour.
    list->reorder(0, 5);
    // Positions count children, and the target is a gap in the row as it stood before the move.
    // Gap 2 is right behind item 0's own separator, so the item order stays and nothing is
    // reported. Child 1 is a separator and does not move at all. Child 4 is item 2, and at gap 1
    // it becomes the second item, hence {2, 1}.
    list->reorder(0, 2);
    list->reorder(1, 4);
    list->reorder(4, 1);
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{0, 2}, {2, 1}}));

    struct Case {
        int from, to;
        std::optional<std::pair<int, int>> move;
    };
    // Taking child 4 to gap 3 only swaps it with the separator before it, so no item changes
    // place. Gaps 2 and 1 both lie between item 0 and item 1, on either side of their separator,
    // and give the same item index.
    for (const Case& c : {Case{0, 5, std::pair(0, 2)}, Case{0, 2, std::nullopt}, Case{2, 0, std::pair(1, 0)},
                          Case{4, 3, std::nullopt}, Case{4, 2, std::pair(2, 1)}, Case{4, 1, std::pair(2, 1)},
                          Case{3, 0, std::nullopt}}) {
        EXPECT_EQ(CustomReorderableListView::itemMove(c.from, c.to), c.move) << c.from << " -> " << c.to;
    }
    // The 2n - 1 children of n items would come to -1 for an empty list; it has to be 0.
    EXPECT_EQ(
        std::unique_ptr<CustomReorderableListView>(CustomReorderableListView::separated({}, 0, {}, {}, {}))
            ->childCount(),
        0);
}

TEST(CustomReorderableListView, DraggingTheFirstItemBelowTheLastReportsTheMove) {
    std::vector<std::pair<int, int>> moves;
    std::vector<int> decorated;
    auto* list = CustomReorderableListView::separated(
        [](int index) {
            auto* item = new QLabel(QString("item %1").arg(index));
            item->setFixedHeight(40);
            return item;
        },
        3, [&moves](int from, int to) { moves.emplace_back(from, to); },
        [&decorated](QWidget* proxy, int index) {
            decorated.push_back(index);
            return proxy;
        },
        [](int) {
            auto* line = new QWidget;
            line->setFixedHeight(8);
            return line;
        });
    QWidget page;
    // The page takes ownership of the list. It is declared after both vectors and so is destroyed
    // before them, which keeps the references in the list's callbacks valid.
    list->setParent(&page);
    list->setGeometry(0, 0, 200, list->sizeHint().height());
    page.show();
    EXPECT_EQ(list->sizeHint().height(), 3 * 40 + 2 * 8) << "as high as its children";

    QWidget* first = list->childAt(0);
    mouse(first, QEvent::MouseButtonPress, {20, 20}, Qt::LeftButton);
    mouse(first, QEvent::MouseMove, {20, 80}, Qt::LeftButton);
    ASSERT_NE(list->dragProxy(), nullptr);
    EXPECT_EQ(decorated, std::vector<int>{0});
    // The list is 136 high, so y 150 is below its last item: the release drops child 0 behind
    // child 4, which is item 0 going to index 2.
    mouse(first, QEvent::MouseMove, {20, 150}, Qt::LeftButton);
    mouse(first, QEvent::MouseButtonRelease, {20, 150}, Qt::NoButton);
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{0, 2}}));
    EXPECT_EQ(list->dragProxy(), nullptr);
}

TEST(ZanthKeyboardVisibility, FalseOnTheDesktopAndRebuiltWhenTheSeamOpensTheKeyboard) {
    KitContext plain;
    std::vector<bool> seen;
    auto builder = [&seen](QWidget* child, bool visible) -> QWidget* {
        seen.push_back(visible);
        return child;
    };
    ZanthKeyboardVisibility desktop(plain, new QLabel("x"), builder);
    EXPECT_FALSE(desktop.isKeyboardVisible());
    EXPECT_EQ(seen, std::vector<bool>{false});

    KitContext kit;
    auto* insets = new ZanthKeyboardInsets(kit);
    insets->setBottomInset(300);
    // The builder is shared with the desktop watcher, whose build recorded false, so the record is
    // emptied first. The inset was set before the second watcher exists, which is why its first
    // build already sees true.
    seen.clear();
    auto* child = new QLabel("picture");
    ZanthKeyboardVisibility opened(kit, child, builder);
    EXPECT_EQ(seen, std::vector<bool>{true}) << "the keyboard was open at the first build";
    // 300 and 280 both read as open, so only the drop to 0 calls the builder again.
    insets->setBottomInset(280);
    EXPECT_EQ(seen.size(), 1u) << "still open: no rebuild";
    insets->setBottomInset(0);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_EQ(opened.built(), child) << "the child lives through rebuilds";
}

TEST(ScrollableController, PagesAndPercentOfTheAttachedPosition) {
    EXPECT_EQ(ScrollableController::compute(200, 200, 100), (ScrollableControllerChangeOutput{2, 2, 100}))
        << "the end of content three viewports tall";
    // 50 of a range of 200 is 25 percent. With a viewport of 100 the range makes 2 pages, and half
    // a viewport already counts as page 1.
    EXPECT_EQ(ScrollableController::compute(50, 200, 100), (ScrollableControllerChangeOutput{2, 1, 25}));
    EXPECT_EQ(ScrollableController::compute(0, 0, 100), ScrollableControllerChangeOutput{})
        << "cannot scroll";
    // A viewport of zero height gives no page size to divide by, so the default output comes back.
    EXPECT_EQ(ScrollableController::compute(10, 200, 0), ScrollableControllerChangeOutput{});

    std::vector<ScrollableControllerChangeOutput> reports;
    ScrollableController controller(
        [&](const ScrollableControllerChangeOutput& out) { reports.push_back(out); });
    QScrollBar bar(Qt::Vertical);
    bar.setRange(0, 200);
    bar.setPageStep(100);
    controller.attach(&bar);
    // This is the bar's page step, not the 300 that range and page step add up to.
    EXPECT_EQ(controller.contentHeight(), 100);
    bar.setValue(200);
    // Attaching at value 0 sent no report of its own; the one report is from the move to 200.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], (ScrollableControllerChangeOutput{2, 2, 100}));
    controller.dispose();
    bar.setValue(0);
    EXPECT_EQ(reports.size(), 1u) << "nothing after dispose";
}

TEST(MeasureWidget, ReportsAChangedSizeOnceAfterTheFrame) {
    std::vector<QSize> sizes;
    MeasureWidget measure([&](QSize size) { sizes.push_back(size); }, new QLabel("child"));
    measure.resize(120, 30);
    measure.show();
    EXPECT_TRUE(sizes.empty()) << "after the current frame, not within the layout";
    QCoreApplication::processEvents();
    EXPECT_EQ(sizes, std::vector<QSize>{QSize(120, 30)});
    measure.resize(120, 30);
    // Qt ignores a resize to the same size, so a repaint is asked for as well to check that a new
    // frame alone adds no report.
    measure.update();
    QCoreApplication::processEvents();
    EXPECT_EQ(sizes.size(), 1u) << "a child that keeps its size reports once";
    measure.resize(140, 30);
    QCoreApplication::processEvents();
    EXPECT_EQ(sizes.back(), QSize(140, 30));
}
