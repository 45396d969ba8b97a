/*
 * Checks that the tracker passes once its two points lie far enough apart, whichever is set first,
 * and stays passed until they are reset.
 */
#include "zanth_common/stores/threshold_tracker_state.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace zanth;

TEST(ThresholdTracker, PassesOnlyBeyondTheDistanceAndStaysPassed) {
    ThresholdTrackerState tracker;
    QSignalSpy passed(&tracker, &ThresholdTrackerState::thresholdPassedChanged);
    tracker.setStartPoint({0, 0});
    // The root of 441 + 784 is 35, which only reaches the limit; the next point, about 35.8 away,
    // exceeds it.
    tracker.setEndPoint({21, 28}); // exactly 35
    EXPECT_FALSE(tracker.thresholdPassed());
    tracker.setEndPoint({21, 29});
    EXPECT_TRUE(tracker.thresholdPassed());
    tracker.setEndPoint({0, 0});
    EXPECT_TRUE(tracker.thresholdPassed());
    EXPECT_EQ(passed.count(), 1);

    tracker.resetPoints();
    EXPECT_FALSE(tracker.thresholdPassed());
    EXPECT_FALSE(tracker.startPoint().has_value());
    EXPECT_FALSE(tracker.endPoint().has_value());
}

TEST(ThresholdTracker, EndPointBeforeStartIsCheckedOnceBothExist) {
    ThresholdTrackerState tracker;
    tracker.setEndPoint({100, 100});
    EXPECT_FALSE(tracker.thresholdPassed());
    // The distance is also checked when the start comes last.
    tracker.setStartPoint({10, 10});
    EXPECT_TRUE(tracker.thresholdPassed());
}
