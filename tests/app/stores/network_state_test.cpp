/*
 * Drives a NetworkState first through its single setters and clearState, then through begin and
 * finish with ready-made load results. Signal spies and a property notifier count the changes, and
 * a lost connection is followed through the shared EventBus to the retry callback.
 */
#include "common/qt_printers.h"
#include "zanth_common/stores/network_state.h"
#include "zanth_common/stores/property_batch.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace zanth;

TEST(NetworkState, ClearStateIsOneChangeAndTheComputedFlagFollows) {
    NetworkState state;
    EXPECT_FALSE(state.isLoading());
    EXPECT_TRUE(state.error().isNull());
    QSignalSpy flagChanges(&state, &NetworkState::hasNetworkErrorChanged);

    state.setError("Не удалось");
    state.setError("Не удалось"); // the same value again notifies nobody
    state.setRequestId("rid");
    state.setPayload(42);
    EXPECT_TRUE(state.hasNetworkError());
    // One change, from false to true: the repeated error, the request id and the payload leave the
    // flag alone.
    EXPECT_EQ(flagChanges.count(), 1);

    int observed = 0;
    // The handle has to stay in scope, as a Qt property notifier is disconnected when its handle
    // is destroyed.
    auto notifier = state.bindableError().addNotifier([&] { ++observed; });
    state.clearState();
    EXPECT_FALSE(state.hasNetworkError());
    EXPECT_FALSE(state.isLoading());
    EXPECT_TRUE(state.requestId().isNull());
    EXPECT_FALSE(state.payload().isValid());
    EXPECT_EQ(observed, 1);
    EXPECT_EQ(flagChanges.count(), 2);
}

TEST(NetworkState, StandardStepsForFailuresAndLostConnections) {
    NetworkState state;
    QObject context;
    int retries = 0, events = 0;
    auto subscription = EventBus::instance().subscribe<NoInternetConnectionException>(
        &context, [&](const NoInternetConnectionException& e) {
            ++events;
            EXPECT_EQ(e.title, "Нет соединения с интернетом");
            e.callback();
        });

    state.begin();
    EXPECT_TRUE(state.isLoading());
    // The retry is not called by the test itself: it travels in the event as its callback, and the
    // subscriber above runs it.
    EXPECT_FALSE(state.finish(LoadResult<int>::failure("нет сети", QString("r1"), true), [&] { ++retries; }));
    EXPECT_FALSE(state.isLoading());
    EXPECT_TRUE(state.error().isNull()); // a lost connection is no error text
    // Several turns of the loop give a second delivery the chance to show, so the counts of one
    // mean exactly once.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(events, 1);
    EXPECT_EQ(retries, 1);

    state.begin();
    EXPECT_FALSE(state.finish(LoadResult<int>::failure("Не удалось получить", QString("r2")), {}));
    EXPECT_EQ(state.error(), "Не удалось получить");
    EXPECT_EQ(state.requestId(), "r2");

    state.begin();
    EXPECT_TRUE(state.error().isNull()); // a new start clears the old failure
    EXPECT_TRUE(state.finish(LoadResult<int>::success(1), {}));
    EXPECT_FALSE(state.isLoading());
}
