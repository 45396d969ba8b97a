// The thread stores: one per room and thread, kept until the root store lets them go.

#include "common/run_sync.h"
#include "zanth_messenger/stores/messenger_threads_state.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>

using zanth::messenger::MessengerThreadsState;
using zanth::messenger::ThreadState;

TEST(MessengerThreadsState, HandsOutOneStorePerThreadAndStaysUsableAfterDispose) {
    MessengerThreadsState threads;
    ThreadState* first = threads.getThreadState("!a:t", "$root1");
    EXPECT_EQ(threads.getThreadState("!a:t", "$root1"), first);
    ThreadState* second = threads.getThreadState("!a:t", "$root2");
    EXPECT_NE(second, first);
    ASSERT_EQ(threads.states().size(), 1);
    EXPECT_EQ(threads.states().first()->states().size(), 2);
    // A room the messenger does not know still gets its own entry, after the first.
    threads.getThreadState("!unknown:t", "$x");
    ASSERT_EQ(threads.states().size(), 2);
    EXPECT_EQ(threads.states().at(1)->roomId(), "!unknown:t");
    EXPECT_TRUE(first->isInitialized());

    const QPointer<ThreadState> gone(first);
    testing_support::runSync(threads.dispose());
    EXPECT_TRUE(threads.states().isEmpty());
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());

    ThreadState* again = threads.getThreadState("!a:t", "$root1");
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(threads.states().size(), 1);
}
