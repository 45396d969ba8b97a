// Swipe panes on a row: what opens them (a sideways drag past 8 px, a horizontal wheel), what
// closes them (Escape, a scroll of the list, a tap on the moved row), and the over-swipe that runs
// its action once and keeps the row.

#include "support/ui/manual_animation_driver.h"
#include "zanth_common/ui/components/swipe_panes.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <initializer_list>

#include <gtest/gtest.h>

using namespace zanth;
using testsupport::ManualAnimationDriver;

namespace {

// A 360 x 78 row with a pane on either side and a counter for each action: `invited` for the start
// pane, `left` for the end one. At this width a pane is 360 / 5 = 72 px, the offset the tests
// expect once the row has settled.
class SwipeRow : public ::testing::Test {
protected:
    SwipeRow() {
        child = new QWidget;
        SwipePanes::Settings settings;
        SwipePanes::Pane start;
        start.colour = Qt::blue;
        start.icon = 0xE8B1;
        start.onPress = [this] { ++invited; };
        SwipePanes::Pane end;
        end.colour = Qt::red;
        end.icon = 0xE85E;
        end.onPress = [this] { ++left; };
        settings.start = start;
        settings.end = end;
        panes = new SwipePanes(child, settings, &window);
        window.resize(360, 78);
        panes->resize(360, 78);
        window.show();
    }

    // A mouse drag on the row's content, by dx sideways and dy down, in steps as a hand moves.
    void drag(int dx, int dy = 0) {
        // The middle of the 360 x 78 row, so a drag has 180 px of row on either side.
        const QPoint from(180, 39);
        // The hand's place on the screen: the row moving under it does not move it.
        const QPointF screenFrom = child->mapToGlobal(QPointF(from));
        QTest::mousePress(child, Qt::LeftButton, {}, from);
        const int steps = 6;
        for (int i = 1; i <= steps; ++i) {
            // Multiplying before dividing makes the last step land exactly on dx and dy. For dx =
            // -8 the moves are -1, -2, -4, -5, -6, -8; dividing first would stop at -6.
            const QPointF step(dx * i / steps, dy * i / steps);
            // Built by hand so that the move carries the held left button and a screen position
            // that does not depend on where the row has got to.
            QMouseEvent move(QEvent::MouseMove, QPointF(from) + step, screenFrom + step, Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(child, &move);
        }
        QTest::mouseRelease(child, Qt::LeftButton, {}, from + QPoint(dx, dy));
    }

    // A drag along a path of points relative to the press, one move each.
    void dragAlong(std::initializer_list<QPoint> path) {
        const QPoint from(180, 39);
        const QPointF screenFrom = child->mapToGlobal(QPointF(from));
        QTest::mousePress(child, Qt::LeftButton, {}, from);
        // Points are offsets from the press, not from each other, and the release lands on the
        // last one. An empty path leaves this at (0, 0), which makes the gesture a plain tap.
        QPoint last;
        for (const QPoint& step : path) {
            QMouseEvent move(QEvent::MouseMove, QPointF(from + step), screenFrom + QPointF(step), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(child, &move);
            last = step;
        }
        QTest::mouseRelease(child, Qt::LeftButton, {}, from + last);
    }

    // Moves the driven clock on by 400 ms so that the row comes to rest. Checks made before this
    // call see the state right after the input, those after it the resting place.
    void settle() { animations.advanceBy(std::chrono::milliseconds(400)); }

    // Declared before the window, so the driver exists before any widget and is destroyed after
    // them.
    ManualAnimationDriver animations;
    QWidget window;
    QWidget* child = nullptr;
    SwipePanes* panes = nullptr;
    int invited = 0;
    int left = 0;
};

} // namespace

TEST_F(SwipeRow, ASidewaysDragPastEightPixelsOpensThePaneItUncovers) {
    drag(-8);
    settle();
    EXPECT_EQ(panes->openSide(), SwipePanes::Side::none) << "8 px is still a tap's wobble";

    // 30 px sideways is well past the 8 px slop, but 40 px down outweighs it.
    drag(30, 40);
    settle();
    EXPECT_EQ(panes->openSide(), SwipePanes::Side::none) << "a mostly vertical move scrolls the list";

    drag(-60);
    settle();
    EXPECT_EQ(panes->openSide(), SwipePanes::Side::end);
    // The hand moved only 60 px; the settling carries the row on to the full 72. A negative offset
    // means the row went left and uncovered the end pane.
    EXPECT_DOUBLE_EQ(panes->offset(), -72) << "a pane is a fifth of the row";
    EXPECT_EQ(child->x(), -72);
    EXPECT_EQ(left, 0) << "opening runs nothing";

    // Its button runs the action and closes the pane.
    const QRect button = panes->paneRect(SwipePanes::Side::end);
    ASSERT_FALSE(button.isEmpty());
    // The click goes to the panes and not to the row, because the button lies in the strip the row
    // has left.
    QTest::mouseClick(panes, Qt::LeftButton, {}, button.center());
    settle();
    EXPECT_EQ(left, 1);
    EXPECT_EQ(panes->openSide(), SwipePanes::Side::none);

    drag(60);
    settle();
    EXPECT_EQ(panes->openSide(), SwipePanes::Side::start);
    EXPECT_DOUBLE_EQ(panes->offset(), 72);
}

TEST_F(SwipeRow, AGestureThatSetOffDownTheListNeverBecomesASwipe) {
    // Down past the slop first, then far sideways (a hand leaving the row, or moves delivered late).
    dragAlong({{2, 12}, {5, 30}, {120, 40}, {200, 45}});
    settle();
    EXPECT_EQ(panes->openSide(), SwipePanes::Side::none);
    EXPECT_DOUBLE_EQ(panes->offset(), 0);
    // The path ends 200 px to the right, further than the 190 px that runs this action as a plain
    // sideways drag, so zero shows that the first direction decided the gesture.
    EXPECT_EQ(invited, 0);

    // Sideways first, then down: still the row's swipe.
    dragAlong({{-12, 2}, {-40, 20}, {-70, 60}});
    settle();
    EXPECT_EQ(panes->openSide(), SwipePanes::Side::end);
}

TEST_F(SwipeRow, AnOverSwipeRunsTheActionOnceAndTheRowSpringsBack) {
    drag(-200);
    // Checked before settling: the action has run by the time the button is released and does not
    // wait for the row to spring back.
    EXPECT_EQ(left, 1);
    settle();
    EXPECT_DOUBLE_EQ(panes->offset(), 0);
    EXPECT_EQ(child->parentWidget(), panes) << "the row is kept";
    EXPECT_TRUE(child->isVisible());
    EXPECT_EQ(invited, 0);

    drag(190);
    EXPECT_EQ(invited, 1);
    settle();
    // Neither the spring back nor the over-swipe to the other side runs the end action a second
    // time.
    EXPECT_EQ(left, 1);
    EXPECT_DOUBLE_EQ(panes->offset(), 0);
}

TEST_F(SwipeRow, WheelOpensEscapeScrollAndATapClose) {
    // An angle delta of 120 is one notch of a usual wheel. The sign works as in a drag: negative x
    // uncovers the end pane.
    QWheelEvent wheel(QPointF(100, 30), child->mapToGlobal(QPointF(100, 30)), QPoint(), QPoint(-120, 0), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(child, &wheel);
    settle();
    EXPECT_EQ(panes->openSide(), SwipePanes::Side::end);

    QTest::keyClick(child, Qt::Key_Escape);
    settle();
    EXPECT_EQ(panes->openSide(), SwipePanes::Side::none);

    QWheelEvent vertical(QPointF(100, 30), child->mapToGlobal(QPointF(100, 30)), QPoint(), QPoint(0, -120),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(child, &vertical);
    settle();
    EXPECT_EQ(panes->openSide(), SwipePanes::Side::none) << "the vertical wheel is the list's";

    QScrollArea area;
    auto* tall = new QWidget;
    // Taller than the 300 px area, so the scroll bar has a range and setValue(100) below is a real
    // change that can close the pane.
    tall->setMinimumHeight(2000);
    area.setWidget(tall);
    area.resize(360, 300);
    area.show();
    panes->closeOnScroll(&area);
    panes->open(SwipePanes::Side::start, false);
    area.verticalScrollBar()->setValue(100);
    settle();
    EXPECT_EQ(panes->openSide(), SwipePanes::Side::none);

    panes->open(SwipePanes::Side::start, false);
    // A press and release without a move between them is a tap. The row is open at this point, so
    // it must be taken as a request to close.
    QTest::mouseClick(child, Qt::LeftButton, {}, QPoint(200, 39));
    settle();
    EXPECT_EQ(panes->openSide(), SwipePanes::Side::none);
    EXPECT_EQ(invited, 0) << "a tap on the moved row only closes it";
}

TEST_F(SwipeRow, ASideWithoutAPaneDoesNotMove) {
    // With `start` left unset, a drag to the right has nothing to uncover. 200 px would be an
    // over-swipe if the pane were there, so the check covers both the offset and the actions.
    SwipePanes::Settings onlyEnd;
    onlyEnd.end = SwipePanes::Pane{Qt::red, 0xE85E, [this] { ++left; }, {}};
    panes->setSettings(onlyEnd);
    drag(200);
    settle();
    EXPECT_DOUBLE_EQ(panes->offset(), 0);
    EXPECT_EQ(invited, 0);
    EXPECT_EQ(left, 0);

    panes->setSettings({});
    drag(-200);
    settle();
    EXPECT_DOUBLE_EQ(panes->offset(), 0);
    EXPECT_EQ(left, 0) << "a row without panes does not swipe";
}

TEST_F(SwipeRow, AnArrowUncoversThePaneWithItsButtonFocusedAndTheFocusComesBack) {
    child->setFocusPolicy(Qt::StrongFocus);
    // hasFocus() holds only inside the active window, so the window is activated before the row is
    // given the focus.
    window.activateWindow();
    child->setFocus();
    struct Case {
        const char* what;
        Qt::Key opening;
        SwipePanes::Side side;
        Qt::Key leaving;
        int invited;
        int left;
    };
    const Case cases[] = {
        {"Left uncovers the end pane, Enter runs it", Qt::Key_Left, SwipePanes::Side::end, Qt::Key_Return, 0, 1},
        {"Right uncovers the start pane, Space runs it", Qt::Key_Right, SwipePanes::Side::start, Qt::Key_Space, 1, 0},
        {"Escape closes without running", Qt::Key_Left, SwipePanes::Side::end, Qt::Key_Escape, 0, 0},
        {"the way back closes without running", Qt::Key_Left, SwipePanes::Side::end, Qt::Key_Right, 0, 0},
    };
    for (const Case& c : cases) {
        // The counters belong to the fixture and each case compares them with absolute values, so
        // they start from zero every time.
        invited = 0;
        left = 0;
        QTest::keyClick(child, c.opening);
        settle();
        EXPECT_EQ(panes->openSide(), c.side) << c.what;
        QWidget* button = panes->paneButton(c.side);
        ASSERT_TRUE(button) << c.what;
        EXPECT_TRUE(button->hasFocus()) << c.what;
        EXPECT_TRUE(panes->paneRect(c.side).contains(button->geometry().center())) << c.what;
        // The leaving key goes to the button because it holds the focus while the pane is open;
        // the row gets the focus back only once the pane closes.
        QTest::keyClick(button, c.leaving);
        settle();
        EXPECT_EQ(panes->openSide(), SwipePanes::Side::none) << c.what;
        EXPECT_TRUE(child->hasFocus()) << c.what;
        EXPECT_EQ(invited, c.invited) << c.what;
        EXPECT_EQ(left, c.left) << c.what;
        // The pointer was taken while the pane was open and is used after it has closed, so this
        // needs a button that is hidden on closing, not deleted.
        EXPECT_FALSE(button->isVisible()) << c.what;
    }

    // Tabbing away closes the pane and leaves the focus where it went.
    auto* other = new QWidget(&window);
    other->setFocusPolicy(Qt::StrongFocus);
    other->show();
    QTest::keyClick(child, Qt::Key_Left);
    settle();
    // Unlike the cases above, the focus is already on another widget when the pane closes, so
    // closing must not pull it back to the row.
    other->setFocus(Qt::TabFocusReason);
    settle();
    EXPECT_EQ(panes->openSide(), SwipePanes::Side::none);
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(left, 0);
}
