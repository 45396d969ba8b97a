// The call-event sync loop against the stand's homeserver: its filter, stored once and found
// again after a restart, and the order of its requests.
#include "app/zanth_messenger/services/messenger_stand_fixture.h"
#include "zanth_messenger/voip/messenger_sync_voip_state.h"
#include "zanth_messenger/voip/voip_service.h"

namespace {

using namespace testing_support;
using zanth::messenger::voip::MessengerSyncVoipState;
using zanth::messenger::voip::VoipService;

// Runs the call-event sync loop against the stand and reads its behaviour from the recorded
// requests. The first run has to upload the filter and store its id in the settings; a second loop
// built on the same settings then has to reuse it. Each loop is stopped once enough requests are
// seen.
class VoipSyncStand : public MessengerStand {
protected:
    std::vector<testsupport::RecordedRequest> syncs() { return stand.requests("/_matrix/client/v3/sync"); }
    int filterUploads() {
        int count = 0;
        // Other requests share this prefix, so only a POST ending in /filter adds 1.
        for (const auto& r : stand.requests("/_matrix/client/v3/user/"))
            count += r.method == "POST" && r.path.endsWith("/filter");
        return count;
    }
};

TEST_F(VoipSyncStand, TheFirstRequestIsFullThenSinceAndTheFilterIsUploadedOnce) {
    MessengerSyncVoipState& loop = zanth::ServiceRegistry::instance().get<VoipService>().syncState();
    runSync(loop.connect());
    EXPECT_EQ(loop.currentUserId(), testing_support::kMe);
    // This is the loop's own method, which starts the loop; the fixture's runSync above waits for
    // a task to end.
    loop.runSync();
    // Two requests are needed: the first asks for the full state, the second goes on from its
    // since token.
    ASSERT_TRUE(QTest::qWaitFor([&] { return syncs().size() >= 2; }, 15000));
    loop.stopSync();
    const auto requests = syncs();
    const std::optional<QString> filterId = settings->matrixVoipSyncFilterId();
    ASSERT_TRUE(filterId);
    EXPECT_EQ(requests.at(0).query, "filter=" + *filterId + "&full_state=true");
    EXPECT_TRUE(requests.at(1).query.startsWith("filter=" + *filterId + "&since=")) << requests.at(1).query.toStdString();
    EXPECT_EQ(filterUploads(), 1);
    const auto uploads = stand.requests("/_matrix/client/v3/user/");
    ASSERT_FALSE(uploads.empty());
    EXPECT_EQ(parsed(uploads.front().body), zanth::messenger::voip::voipSyncFilter());

    // A restart: a new loop finds the stored filter and uploads none.
    MessengerSyncVoipState::Links links;
    links.settings = settings.get();
    links.sync = [this]() -> zanth::MessengerSyncMixin* { return &repository(); };
    MessengerSyncVoipState restarted(links);
    // Also the index of the new loop's first request: with 2 recorded so far it is at(2).
    const std::size_t before = syncs().size();
    restarted.runSync();
    ASSERT_TRUE(QTest::qWaitFor([&] { return syncs().size() > before; }, 15000));
    restarted.stopSync();
    EXPECT_EQ(filterUploads(), 1);
    // The since position is not carried over: a restarted loop asks for the full state again.
    EXPECT_EQ(syncs().at(before).query, "filter=" + *filterId + "&full_state=true");
}

} // namespace
