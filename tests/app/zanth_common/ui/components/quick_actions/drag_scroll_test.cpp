// The drag-scroll zone: steps towards its edge while an item of its type hovers, and hands a drop on.

#include "common/manual_timers.h"
#include "zanth_common/ui/components/quick_actions/drag_scroll.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <gtest/gtest.h>

using namespace zanth;
using namespace std::chrono_literals;

namespace {

// Stands in for a scrolled view: it reports an offset and a maximum, and records each target it is
// told to animate to. The test sends drag events straight to the zones and moves a manual clock,
// so the ticks come without real waiting. The controller's lambdas hold a pointer to this object,
// so it must outlive the state that uses them.
struct FakeView {
    double offset = 0;
    double max = 150;
    QList<double> targets;
    DragScrollController controller() {
        return {[this] { return offset; }, [this] { return max; },
                [this](double target, int ms) {
                    EXPECT_EQ(ms, 180);
                    targets << target;
                    offset = target; // the animation lands before the next tick
                }};
    }
};

void enter(QWidget& zone, const QString& type) {
    QMimeData data;
    data.setData(type, "x");
    QDragEnterEvent event(QPoint(5, 5), Qt::MoveAction, &data, Qt::LeftButton, {});
    // sendEvent() delivers before it returns, so the event and its data can live on the stack.
    QCoreApplication::sendEvent(&zone, &event);
}

} // namespace

TEST(DragScroll, AnItemOfItsTypeStepsTheViewToTheEdgeAndOthersPassUnnoticed) {
    testing_support::ManualTimers timers;
    FakeView view;
    view.offset = 100;
    int scrolled = 0;
    QList<QWidget*> accepted;
    DragScrollStateLocal state(
        view.controller(), [&scrolled] { ++scrolled; }, [&accepted](QWidget* zone) { accepted << zone; });
    DragScroll end("application/x-event", TypeScroll::end, state);
    DragScroll start("application/x-event", TypeScroll::start, state);

    enter(end, "text/plain");
    timers.advance(1s);
    EXPECT_TRUE(view.targets.isEmpty());

    enter(end, "application/x-event");
    // Entering the zone does not scroll at once: the first step comes a full 180 ms later.
    timers.advance(179ms);
    EXPECT_TRUE(view.targets.isEmpty());
    timers.advance(1ms + 360ms);
    // Ticks at 180, 360 and 540 ms step by 40: 100 to 140, then 180 cut to the maximum of 150,
    // then 150 again. At the edge the ticks go on and still count as scrolls.
    EXPECT_EQ(view.targets, (QList<double>{140, 150, 150}));
    EXPECT_EQ(scrolled, 3);

    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(&end, &leave);
    timers.advance(1s);
    EXPECT_EQ(view.targets.size(), 3) << "leaving stops the ticks";

    view.offset = 30;
    view.targets.clear();
    enter(start, "application/x-event");
    timers.advance(180ms);
    // Towards the start, 30 - 40 is cut to 0.
    EXPECT_EQ(view.targets, QList<double>{0});
    QMimeData data;
    data.setData("application/x-event", "x");
    QDropEvent drop(QPointF(5, 5), Qt::MoveAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&start, &drop);
    EXPECT_EQ(accepted, QList<QWidget*>{&start});
    // The drop hands over the zone and also ends the ticks.
    timers.advance(1s);
    EXPECT_EQ(view.targets.size(), 1);

    enter(end, "application/x-event");
    state.dispose();
    timers.advance(1s);
    EXPECT_EQ(view.targets.size(), 1) << "disposing stops the timer";
}
