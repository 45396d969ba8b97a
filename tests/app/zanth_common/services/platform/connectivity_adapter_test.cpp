/*
 * Runs PluginConnectivity against a fake plug-in and checks that answers are translated and
 * reported changes come out as signals. The fake keeps each pair of listeners by id and counts
 * questions and removals, which shows what the adapter did to it. Both orders of destruction are
 * covered: an adapter that goes first takes its listener away, and one that outlives the plug-in
 * leaves it alone.
 */
#include "common/run_sync.h"
#include "plugins/connectivity/connectivity_service.h"
#include "zanth_common/services/platform/connectivity.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <map>

using namespace zanth;

namespace {

class FakeService final : public plugins::ConnectivityService {
public:
    plugins::ConnectionKind now = plugins::ConnectionKind::wifi;
    std::map<int, std::pair<Listener, GoneListener>> listeners;
    int nextId = 0;
    int removals = 0;
    // Mutable because the const current() counts its calls.
    mutable int asked = 0;

    plugins::ConnectionKind current() const override {
        ++asked;
        return now;
    }
    int addListener(Listener listener, GoneListener gone) override {
        listeners.emplace(++nextId, std::make_pair(std::move(listener), std::move(gone)));
        return nextId;
    }
    void removeListener(int id) override {
        ++removals;
        listeners.erase(id);
    }
    void report(plugins::ConnectionKind kind) {
        now = kind;
        for (auto& [id, listener] : listeners)
            listener.first(kind);
    }
    // What the plug-in does when the host destroys it.
    void go() {
        // The listeners are moved out before the calls, so a callback that removes itself meets an
        // empty map and cannot upset this loop.
        auto going = std::move(listeners);
        listeners.clear();
        for (auto& [id, listener] : going)
            listener.second();
    }
};

} // namespace

TEST(PluginConnectivity, MapsAnswersAndChangesAndStopsListeningWhenGone) {
    FakeService service;
    {
        PluginConnectivity connectivity(&service);
        EXPECT_EQ(testing_support::runSync(connectivity.checkConnectivity()), ConnectivityKind::wifi);
        QSignalSpy changes(&connectivity, &Connectivity::changed);
        service.report(plugins::ConnectionKind::none);
        ASSERT_EQ(changes.count(), 1);
        EXPECT_EQ(changes[0][0].value<ConnectivityKind>(), ConnectivityKind::none);
        EXPECT_EQ(testing_support::runSync(connectivity.checkConnectivity()), ConnectivityKind::none);
    }
    // The adapter was destroyed at the end of the inner block, so its listener must be gone by
    // now.
    EXPECT_TRUE(service.listeners.empty());
}

TEST(PluginConnectivity, APlugInThatGoesFirstIsNeverCalledAgain) {
    FakeService service;
    {
        PluginConnectivity connectivity(&service);
        service.go();
        // With no plug-in left to ask, the answer falls back to `other`, and `asked` stays at 0.
        EXPECT_EQ(testing_support::runSync(connectivity.checkConnectivity()), ConnectivityKind::other);
        EXPECT_EQ(service.asked, 0);
    }
    EXPECT_EQ(service.removals, 0) << "nothing is removed from a plug-in that is gone";
}
