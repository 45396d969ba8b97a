// The scale-on-tap card: when it shrinks and springs back, and what its actions receive.

#include "common/manual_timers.h"
#include "support/ui/manual_animation_driver.h"
#include "zanth_common/ui/kit/scale_tap.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace zanth;
using testsupport::ManualAnimationDriver;

namespace {

// Presses a card by mouse and keyboard and reads its scale while the test moves the clock by hand,
// so no check depends on real time. The struct puts one card in a window and counts what its two
// actions receive; an action that is not asked for stays an empty function, which the card treats
// as absent. The window owns the card and is declared after the records, so the card is gone
// before the records its callbacks write to.
struct Card {
    int taps = 0;
    QList<QPointF> longPresses;
    QWidget window;
    ScaleTap* tap = nullptr;

    explicit Card(bool withTap, bool withLongPress, ScaleTapType type = ScaleTapType::tap) {
        window.resize(300, 300);
        ScaleTap::Tap onTap;
        if (withTap)
            onTap = [this] { ++taps; };
        ScaleTap::LongPress onLong;
        if (withLongPress)
            onLong = [this](double x, double y) { longPresses.append(QPointF(x, y)); };
        tap = new ScaleTap(new QWidget, onTap, onLong, type, &window);
        tap->setGeometry(40, 50, 120, 80);
        window.show();
    }
    QPointF topLeft() const { return QPointF(tap->mapToGlobal(QPoint(0, 0))); }
};

} // namespace

TEST(ScaleTap, ARightClickRunsTheLongPressAtOnceWithTheTopLeftCornerAndStillShrinks) {
    // Created before the cards, so that their animations run on this clock and stand still between
    // the calls that advance it.
    ManualAnimationDriver clock;
    for (const bool withLongPress : {true, false}) {
        Card card(true, withLongPress);
        // The press is away from the corner on purpose: a long press that passed on the pointer's
        // position would fail the comparison with topLeft().
        QTest::mousePress(card.tap, Qt::RightButton, {}, QPoint(30, 20));
        if (withLongPress) {
            ASSERT_EQ(card.longPresses.size(), 1) << "before any release";
            EXPECT_EQ(card.longPresses.first(), card.topLeft());
        } else {
            EXPECT_TRUE(card.longPresses.isEmpty());
        }
        clock.advanceBy(std::chrono::milliseconds(300));
        // The shrink is the same in both rounds, so it does not depend on there being a long-press
        // action.
        EXPECT_NEAR(card.tap->scale(), 0.95, 0.01);
        QTest::mouseRelease(card.tap, Qt::RightButton, {}, QPoint(30, 20));
        clock.advanceBy(std::chrono::milliseconds(300));
        EXPECT_EQ(card.tap->scale(), 1.0);
        EXPECT_EQ(card.taps, 0) << "a right click is no tap";
    }
}

TEST(ScaleTap, AReleaseBeforeTheEndGoesBackFromWhereTheCardStandsAndACancelRestoresIt) {
    ManualAnimationDriver clock;
    Card card(true, false);
    QTest::mousePress(card.tap, Qt::LeftButton, {}, QPoint(10, 10));
    // 48 ms stops the shrink partway, strictly between 1.0 and 0.95.
    clock.advanceBy(std::chrono::milliseconds(48));
    const double midway = card.tap->scale();
    EXPECT_LT(midway, 1.0);
    EXPECT_GT(midway, 0.95);
    QTest::mouseRelease(card.tap, Qt::LeftButton, {}, QPoint(10, 10));
    // The tap runs on the release itself and does not wait for the shrink or the return to finish.
    EXPECT_EQ(card.taps, 1);
    // After a single millisecond the scale must still be close to where the release found it. A
    // return that began from the fully shrunk size would show here.
    clock.advanceBy(std::chrono::milliseconds(1), std::chrono::milliseconds(1));
    EXPECT_NEAR(card.tap->scale(), midway, 0.01) << "no jump";
    clock.advanceBy(std::chrono::milliseconds(300));
    EXPECT_EQ(card.tap->scale(), 1.0);

    QTest::mousePress(card.tap, Qt::LeftButton, {}, QPoint(10, 10));
    clock.advanceBy(std::chrono::milliseconds(300));
    // No release follows this press. Hiding the card has to end it, or the card would stay at
    // 0.95.
    card.tap->hide(); // the press became something else
    card.tap->show();
    clock.advanceBy(std::chrono::milliseconds(300));
    EXPECT_EQ(card.tap->scale(), 1.0);
}

TEST(ScaleTap, OtherTypesNeverScaleWithoutActionsNothingReactsAndADisposedCardStartsNothing) {
    ManualAnimationDriver clock;
    testing_support::ManualTimers timers;
    {
        Card card(true, true, ScaleTapType::none);
        QTest::mousePress(card.tap, Qt::LeftButton, {}, QPoint(10, 10));
        // The button is still down when the long-press time runs out, so the action fires without
        // a release. The release that comes later must then not count as a tap.
        timers.advance(std::chrono::milliseconds(ScaleTap::kLongPressMs));
        clock.advanceBy(std::chrono::milliseconds(300));
        EXPECT_EQ(card.tap->scale(), 1.0);
        EXPECT_EQ(card.longPresses.size(), 1) << "a held press is a long press";
        QTest::mouseRelease(card.tap, Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_EQ(card.taps, 0) << "a long press is no tap";
        // A fresh click taps again, so the long press has left no state behind that blocks the
        // next press.
        QTest::mouseClick(card.tap, Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_EQ(card.taps, 1);
    }
    {
        Card card(false, false);
        // With neither action the card lets the mouse through to whatever lies behind it.
        EXPECT_TRUE(card.tap->testAttribute(Qt::WA_TransparentForMouseEvents));
    }
    {
        Card card(true, true);
        // Disposed but not deleted: the widget can still be sent a press, and this press must not
        // start the shrink.
        card.tap->dispose();
        QTest::mousePress(card.tap, Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_FALSE(card.tap->isAnimating());
        clock.advanceBy(std::chrono::milliseconds(300));
        EXPECT_EQ(card.tap->scale(), 1.0);
    }
}

// A card with actions is a Tab stop that Space and Enter tap and the menu keys long-press, with
// the card's corner as a right click gives it; a card without actions is no stop at all.
TEST(ScaleTap, TheKeyboardTapsAndLongPressesACardWithActionsAndPassesOneWithout) {
    Card card(true, true);
    QApplication::setActiveWindow(&card.window);
    // A widget has focus only while its window is active, so hasFocus() below would fail without
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&card.window));
    EXPECT_EQ(card.tap->focusPolicy(), Qt::TabFocus);
    card.tap->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(card.tap->hasFocus());
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(card.tap, key);
    EXPECT_EQ(card.taps, 3);
    QTest::keyClick(card.tap, Qt::Key_F10, Qt::ShiftModifier);
    QTest::keyClick(card.tap, Qt::Key_Menu);
    ASSERT_EQ(card.longPresses.size(), 2);
    EXPECT_EQ(card.longPresses.at(0), card.topLeft());
    EXPECT_EQ(card.longPresses.at(1), card.topLeft());
    // The menu keys went to the long press alone: the count is still the 3 from Space, Return and
    // Enter.
    EXPECT_EQ(card.taps, 3);
    EXPECT_EQ(card.tap->scale(), 1.0) << "a key press does not leave the card shrunk";

    Card still(false, false);
    EXPECT_EQ(still.tap->focusPolicy(), Qt::NoFocus);
}
