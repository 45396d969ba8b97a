#include "zanth_common/ui/bind/once_per_turn.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <memory>

using namespace zanth;

namespace {

// Asked three times in one turn, it runs once, in the next turn; asked again, once more; and not at
// all once its owner went.
TEST(OncePerTurn, RunsOnceForTheAsksOfATurnAndNeverAfterItsOwner) {
    auto owner = std::make_unique<QObject>();
    int runs = 0;
    OncePerTurn turn(owner.get(), [&runs] { ++runs; });
    turn.schedule();
    turn.schedule();
    turn.schedule();
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(turn.isScheduled());
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(turn.isScheduled());
    turn.schedule();
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 2);

    auto gone = std::make_unique<QObject>();
    int late = 0;
    auto orphan = std::make_unique<OncePerTurn>(gone.get(), [&late] { ++late; });
    orphan->schedule();
    gone.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(late, 0);
}

} // namespace
