/*
 * Exercises a connection store against a hand-driven connectivity service and a hand-driven clock,
 * so no test waits in real time or touches a real network. A check first pauses for one second
 * with loading shown, then asks the service, and an answer other than none runs the posted retries
 * and empties the list. Tests therefore start a check, advance the timers by that second and only
 * then look at the result. Changes the service reports by itself take a second path, which opens
 * with initialize(). The remaining tests destroy retry owners, or the store itself, between those
 * steps.
 */
#include "common/manual_timers.h"
#include "zanth_common/stores/network/network_connection_state.h"

#include <gtest/gtest.h>

#include <chrono>
#include <coroutine>
#include <functional>
#include <vector>

using namespace zanth;
using namespace std::chrono_literals;

namespace {

class FakeConnectivity final : public Connectivity {
public:
    ConnectivityKind answer = ConnectivityKind::wifi;
    int checks = 0;
    // Set before the check reaches the service; otherwise the answer comes back without suspending
    // and release stays empty.
    bool holdAnswers = false;
    std::function<void()> release; // while answers are held: gives the held one

    QCoro::Task<ConnectivityKind> checkConnectivity() override {
        ++checks;
        if (holdAnswers) {
            struct Awaiter {
                std::function<void()>* resume;
                bool await_ready() const noexcept { return false; }
                // Stores the resumption in the fake's release member, so the coroutine stays
                // suspended until the test calls it. A second held check would overwrite the first
                // one's handle, so hold one at a time.
                void await_suspend(std::coroutine_handle<> h) {
                    *resume = [h] { h.resume(); };
                }
                void await_resume() const noexcept {}
            };
            Awaiter awaiter{&release};
            co_await awaiter;
        }
        // Read after any suspension, so an answer changed while the check is held is the one
        // returned.
        co_return answer;
    }
    // Leaves answer and checks alone: a reported change and a requested check are independent
    // inputs.
    void report(ConnectivityKind kind) { emit changed(kind); }
};

class ConnectivityStore : public ::testing::Test {
protected:
    // A retry of a store that lives through the test.
    ConnectionRetry retryOf(std::function<void()> run) { return ConnectionRetry(owner.guard(), std::move(run)); }

    // Members are destroyed in reverse order, so state goes first, while the connectivity it was
    // built on and the owner behind the retries still exist.
    testing_support::ManualTimers timers;
    FakeConnectivity connectivity;
    Lifetime owner;
    NetworkConnectionState state{connectivity};
};

} // namespace

TEST_F(ConnectivityStore, StartUpCheckShowsLoadingForOneSecond) {
    EXPECT_TRUE(state.isConnect());
    auto init = state.initialize();
    EXPECT_TRUE(state.isLoading());
    // Probes both sides of the limit: at 999 ms loading is on and the service unasked, and the 1
    // ms that completes the second triggers both changes.
    timers.advance(999ms);
    EXPECT_TRUE(state.isLoading());
    EXPECT_EQ(connectivity.checks, 0);
    timers.advance(1ms);
    EXPECT_FALSE(state.isLoading());
    EXPECT_EQ(connectivity.checks, 1);
    EXPECT_TRUE(state.isConnect());
}

TEST_F(ConnectivityStore, RetriesRunOnceWhenTheCheckFindsTheNetworkBack) {
    int firstRuns = 0, secondRuns = 0;
    state.addCallback(retryOf([&] { ++firstRuns; }));
    state.addCallback(retryOf([&] { ++secondRuns; }));
    EXPECT_EQ(state.callbacks().size(), 2);

    connectivity.answer = ConnectivityKind::none;
    auto offline = state.checkConnect();
    timers.advance(1s);
    EXPECT_FALSE(state.isLoading());
    EXPECT_FALSE(state.isConnect());
    EXPECT_EQ(firstRuns + secondRuns, 0);
    EXPECT_EQ(state.callbacksCount(), 2);

    connectivity.answer = ConnectivityKind::ethernet;
    auto online = state.checkConnect();
    timers.advance(1s);
    EXPECT_TRUE(state.isConnect());
    EXPECT_EQ(firstRuns, 1);
    EXPECT_EQ(secondRuns, 1);
    EXPECT_EQ(state.callbacksCount(), 0);

    // A further successful check finds an empty list, so the total stays at 2 instead of rising to
    // 4.
    auto again = state.checkConnect();
    timers.advance(1s);
    EXPECT_EQ(firstRuns + secondRuns, 2);
}

TEST_F(ConnectivityStore, RetryThatFailsAgainIsKeptForTheNextCheck) {
    int runs = 0;
    // Declared before it is assigned because the lambda captures it by reference and posts it
    // again from inside its own run.
    ConnectionRetry retry;
    retry = retryOf([&] {
        ++runs;
        if (runs == 1)
            state.addCallback(retry); // its action failed again and posted a new retry
    });
    state.addCallback(retry);
    auto check = state.checkConnect();
    timers.advance(1s);
    EXPECT_EQ(runs, 1);
    // The retry posted during the run must survive the clearing of the list and must not run in
    // the same pass, hence one run and one entry left.
    EXPECT_EQ(state.callbacksCount(), 1);
    auto next = state.checkConnect();
    timers.advance(1s);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(state.callbacksCount(), 0);
}

// The retries of pages that were left before the connection came back: each owner kind, ended,
// disposed or destroyed, keeps its retry from ever running, and the store lets it go.
TEST_F(ConnectivityStore, ARetryOfAnOwnerThatWentNeverRunsAndIsDropped) {
    struct Case {
        const char* name;
        std::function<void(std::function<void(RetryOwner)> add)> post; // posts one retry, then its owner goes
    };
    int runs = 0;
    const auto run = [&] { ++runs; };
    const std::vector<Case> cases{
        {"a store's run, disposed (its lifetime ended)",
         [&](auto add) {
             Lifetime run;
             add(run.guard());
             run.end();
         }},
        {"a store's run, the store destroyed",
         [&](auto add) {
             auto run = std::make_unique<Lifetime>();
             add(run->guard());
             run.reset();
         }},
        {"a store's run that started again after a logout",
         [&](auto add) {
             Lifetime run;
             add(run.guard());
             run.restart();
         }},
        {"an object, destroyed",
         [&](auto add) {
             auto object = std::make_unique<QObject>();
             add(object.get());
             object.reset();
         }},
        {"an object already gone when it failed", [&](auto add) { add(static_cast<const QObject*>(nullptr)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one store, so each must leave the list empty for the next case's count
        // to hold.
        runs = 0;
        int kept = 0;
        state.addCallback(retryOf([&] { ++kept; }));
        c.post([&](RetryOwner who) { state.addCallback(ConnectionRetry(std::move(who), run)); });
        // The next failure posted lets the gone retry go; the live one stays.
        state.addCallback(retryOf([&] { ++kept; }));
        // Three were posted, live, gone and live; dropping the gone one leaves 2 even before a
        // check runs.
        EXPECT_EQ(state.callbacksCount(), 2);
        auto check = state.checkConnect();
        timers.advance(1s);
        EXPECT_EQ(runs, 0);
        EXPECT_EQ(kept, 2);
        EXPECT_EQ(state.callbacksCount(), 0);
    }
}

// One retry may close the page of another (its own completion leaves the form): the later one
// asks its owner again when its turn comes.
TEST_F(ConnectivityStore, ARetryWhoseOwnerAnEarlierRetryEndedDoesNotRun) {
    // Posting order matters: the retry that destroys the page goes in first, so the second still
    // has a living owner when the check begins.
    auto page = std::make_unique<Lifetime>();
    int runs = 0;
    state.addCallback(retryOf([&] { page.reset(); }));
    state.addCallback(ConnectionRetry(page->guard(), [&] { ++runs; }));
    auto check = state.checkConnect();
    timers.advance(1s);
    EXPECT_FALSE(page);
    EXPECT_EQ(runs, 0);
}

TEST_F(ConnectivityStore, OverlappingChecksEndLoadingWithTheFirst) {
    // The first check is due at 1000 ms and the second, begun at 500 ms, at 1500 ms. At 1000 ms
    // loading is already off although the second has yet to ask the service.
    auto first = state.checkConnect();
    timers.advance(500ms);
    auto second = state.checkConnect();
    timers.advance(500ms);
    EXPECT_FALSE(state.isLoading());
    EXPECT_EQ(connectivity.checks, 1);
    timers.advance(500ms);
    EXPECT_EQ(connectivity.checks, 2);
}

TEST_F(ConnectivityStore, ReportedChangesFollowedAfterInitialize) {
    connectivity.report(ConnectivityKind::none);
    EXPECT_TRUE(state.isConnect()); // not yet subscribed
    auto init = state.initialize();
    // No time has been advanced, so the subscription must be in place before the start-up pause
    // ends.
    connectivity.report(ConnectivityKind::none);
    EXPECT_FALSE(state.isConnect());
    connectivity.report(ConnectivityKind::mobile);
    EXPECT_TRUE(state.isConnect());
}

TEST_F(ConnectivityStore, AStoreGoneDuringEitherWaitOfACheckIsNotTouched) {
    auto gone = std::make_unique<NetworkConnectionState>(connectivity);
    int runs = 0;
    gone->addCallback(retryOf([&] { ++runs; }));
    auto check = gone->initialize();
    gone.reset();
    timers.advance(1s);
    EXPECT_EQ(connectivity.checks, 0) << "gone during the pause";
    connectivity.report(ConnectivityKind::none); // nobody listens any more

    // Gone while the service answers: the answer reaches nobody, the retries stay unrun.
    connectivity.holdAnswers = true;
    auto asking = std::make_unique<NetworkConnectionState>(connectivity);
    asking->addCallback(retryOf([&] { ++runs; }));
    auto second = asking->checkConnect();
    timers.advance(1s);
    // Stops the test here if the check never reached the service, since calling an empty release
    // would throw std::bad_function_call.
    ASSERT_EQ(connectivity.checks, 1);
    asking.reset();
    // Resumes the held check after its store is destroyed; the fake outlives both, so the
    // coroutine can still read its answer.
    connectivity.release();
    EXPECT_EQ(runs, 0);
}

TEST(ConnectivityFallback, WithoutServiceTheDeviceCountsAsConnected) {
    testing_support::ManualTimers timers;
    // Declared before state, which is built on a reference to it and so has to be destroyed first.
    auto platform = makePlatformConnectivity(nullptr);
    NetworkConnectionState state(*platform);
    Lifetime owner;
    int runs = 0;
    state.addCallback(ConnectionRetry(owner.guard(), [&] { ++runs; }));
    auto check = state.checkConnect();
    timers.advance(1s);
    EXPECT_TRUE(state.isConnect());
    EXPECT_EQ(runs, 1);
}
