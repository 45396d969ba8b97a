#include "common/manual_timers.h"
#include "zanth_common/stores/network/network_connection_state.h"

#include <gtest/gtest.h>

#include <chrono>
#include <coroutine>
#include <functional>

using namespace zanth;
using namespace std::chrono_literals;

namespace {

class FakeConnectivity final : public Connectivity {
public:
    ConnectivityKind answer = ConnectivityKind::wifi;
    int checks = 0;
    bool holdAnswers = false;
    std::function<void()> release; // while answers are held: gives the held one

    QCoro::Task<ConnectivityKind> checkConnectivity() override {
        ++checks;
        if (holdAnswers) {
            struct Awaiter {
                std::function<void()>* resume;
                bool await_ready() const noexcept { return false; }
                void await_suspend(std::coroutine_handle<> h) {
                    *resume = [h] { h.resume(); };
                }
                void await_resume() const noexcept {}
            };
            Awaiter awaiter{&release};
            co_await awaiter;
        }
        co_return answer;
    }
    void report(ConnectivityKind kind) { emit changed(kind); }
};

class ConnectivityStore : public ::testing::Test {
protected:
    testing_support::ManualTimers timers;
    FakeConnectivity connectivity;
    NetworkConnectionState state{connectivity};
};

} // namespace

TEST_F(ConnectivityStore, StartUpCheckShowsLoadingForOneSecond) {
    EXPECT_TRUE(state.isConnect());
    auto init = state.initialize();
    EXPECT_TRUE(state.isLoading());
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
    state.addCallback([&] { ++firstRuns; });
    state.addCallback([&] { ++secondRuns; });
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

    auto again = state.checkConnect();
    timers.advance(1s);
    EXPECT_EQ(firstRuns + secondRuns, 2);
}

TEST_F(ConnectivityStore, RetryThatFailsAgainIsKeptForTheNextCheck) {
    int runs = 0;
    std::function<void()> retry;
    retry = [&] {
        ++runs;
        if (runs == 1)
            state.addCallback(retry); // its action failed again and posted a new retry
    };
    state.addCallback(retry);
    auto check = state.checkConnect();
    timers.advance(1s);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(state.callbacksCount(), 1);
    auto next = state.checkConnect();
    timers.advance(1s);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(state.callbacksCount(), 0);
}

TEST_F(ConnectivityStore, OverlappingChecksEndLoadingWithTheFirst) {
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
    connectivity.report(ConnectivityKind::none);
    EXPECT_FALSE(state.isConnect());
    connectivity.report(ConnectivityKind::mobile);
    EXPECT_TRUE(state.isConnect());
}

TEST_F(ConnectivityStore, AStoreGoneDuringEitherWaitOfACheckIsNotTouched) {
    auto gone = std::make_unique<NetworkConnectionState>(connectivity);
    int runs = 0;
    gone->addCallback([&] { ++runs; });
    auto check = gone->initialize();
    gone.reset();
    timers.advance(1s);
    EXPECT_EQ(connectivity.checks, 0) << "gone during the pause";
    connectivity.report(ConnectivityKind::none); // nobody listens any more

    // Gone while the service answers: the answer reaches nobody, the retries stay unrun.
    connectivity.holdAnswers = true;
    auto asking = std::make_unique<NetworkConnectionState>(connectivity);
    asking->addCallback([&] { ++runs; });
    auto second = asking->checkConnect();
    timers.advance(1s);
    ASSERT_EQ(connectivity.checks, 1);
    asking.reset();
    connectivity.release();
    EXPECT_EQ(runs, 0);
}

TEST(ConnectivityFallback, WithoutServiceTheDeviceCountsAsConnected) {
    testing_support::ManualTimers timers;
    auto platform = makePlatformConnectivity(nullptr);
    NetworkConnectionState state(*platform);
    int runs = 0;
    state.addCallback([&] { ++runs; });
    auto check = state.checkConnect();
    timers.advance(1s);
    EXPECT_TRUE(state.isConnect());
    EXPECT_EQ(runs, 1);
}
