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
    std::map<int, Listener> listeners;
    int nextId = 0;

    plugins::ConnectionKind current() const override { return now; }
    int addListener(Listener listener) override {
        listeners.emplace(++nextId, std::move(listener));
        return nextId;
    }
    void removeListener(int id) override { listeners.erase(id); }
    void report(plugins::ConnectionKind kind) {
        now = kind;
        for (auto& [id, listener] : listeners)
            listener(kind);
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
    EXPECT_TRUE(service.listeners.empty());
}
