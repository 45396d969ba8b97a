// The material aid information over the stand: the search sent, the first of the items, the
// loading guard, a reply the reader refuses and a lost connection.
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/repositories/user_actions_repository.h"
#include "zanth_material_aid/repository/cms_material_aid_repository.h"
#include "zanth_material_aid/stores/material_aid_state.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include <memory>

namespace zanth::material_aid {
namespace {

using testing_support::runSync;

// Drives the state through a real repository against the stand, which records requests and can be
// scripted to answer badly. The fixture builds both on a signed-in session, and the tests run each
// load through runSync before looking at the outcome. The second test sends a refused reply, an
// empty one and a dropped connection through the same state, so each step also shows what becomes
// of the error left by the one before.
constexpr const char* kSearch = "/lumo-cms/api/v1/content/search";

class MaterialAidStand : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // the repository would be built on a half-made session.
        if (HasFatalFailure())
            return;
        repository = std::make_unique<CmsMaterialAidRepository>(
            api(), userErrors(), ServiceRegistry::instance().get<UserActionsRepository>());
        // The state is given a getter, not the repository itself, so the member must stay set for
        // as long as the state may load.
        state = std::make_unique<MaterialAidState>([this] { return repository.get(); });
    }
    void TearDown() override {
        // Reverse order of building: the state goes before the repository its getter hands out,
        // and both go before the base fixture.
        state.reset();
        repository.reset();
        SignedInStand::TearDown();
    }
    std::size_t searches() { return stand.requests(QString::fromUtf8(kSearch)).size(); }

    std::unique_ptr<CmsMaterialAidRepository> repository;
    std::unique_ptr<MaterialAidState> state;
};

TEST_F(MaterialAidStand, OneSearchAndTheNewerOfTheTwoItems) {
    runSync(state->initialize());
    const auto requests = stand.requests(QString::fromUtf8(kSearch));
    ASSERT_EQ(requests.size(), 1u);
    // Both sides are parsed, so the order of keys is free, but the order of the two sort entries
    // still counts.
    EXPECT_EQ(boost::json::parse(requests[0].body.toStdString()),
              boost::json::parse(R"({"contentInfo":{"type":"help"},"pageInfo":{"page":0,"size":10,"sort":[{"direction":"ASC","field":"status"},{"direction":"DESC","field":"publishDate"}]}})"));
    ASSERT_TRUE(state->materialAidContent());
    EXPECT_EQ(state->materialAidContent()->id, 6101);
    ASSERT_TRUE(state->materialAidContent()->additionalAttributes);
    EXPECT_EQ(state->materialAidContent()->additionalAttributes->items.size(), 4);
    EXPECT_TRUE(state->materialAidContent()->hasContacts());
    EXPECT_TRUE(state->toString().startsWith(QStringLiteral("materialAidContent: {\"id\":6101")));

    stand.clearRequests();
    // The flag is set by hand to look like a load in flight. loadContent() then sends nothing,
    // while refresh() sends its search although the test never clears the flag.
    state->setLoading(true);
    runSync(state->loadContent());
    EXPECT_EQ(searches(), 0u) << "a load while loading is dropped";
    runSync(state->refresh());
    EXPECT_EQ(searches(), 1u);
    EXPECT_TRUE(state->materialAidContent());

    state->dispose();
    EXPECT_FALSE(state->materialAidContent());
    EXPECT_FALSE(state->isLoading());
}

TEST_F(MaterialAidStand, FailuresKeepNoContentAndALostConnectionRetries) {
    testsupport::StandScript broken;
    broken.method = "POST";
    broken.path = kSearch;
    // The reply claims success, so the failure can come only from reading an item that has no id.
    broken.json = R"({"success": true, "data": [{"title": "без id"}]})";
    stand.script(broken);
    runSync(state->loadContent());
    EXPECT_TRUE(state->error().startsWith(QStringLiteral("Не удалось загрузить информацию о материальной помощи")));
    EXPECT_FALSE(state->materialAidContent());

    // An empty list is a valid answer: it leaves no content and also clears the error text of the
    // load before.
    testsupport::StandScript empty = broken;
    empty.json = R"({"success": true, "data": []})";
    stand.script(empty);
    runSync(state->loadContent());
    EXPECT_TRUE(state->error().isEmpty());
    EXPECT_FALSE(state->materialAidContent());

    std::vector<std::function<void()>> retries;
    QObject context;
    // The handler only collects the retry callbacks and never runs them, so no second search
    // starts from here.
    auto subscription = EventBus::instance().subscribe<NoInternetConnectionException>(
        &context, [&](const NoInternetConnectionException& e) { retries.push_back(e.callback); });
    testsupport::StandScript dropped;
    dropped.path = kSearch;
    dropped.fault = testsupport::StandFault::Drop;
    dropped.times = 0;
    const std::int64_t id = stand.script(dropped);
    runSync(state->loadContent());
    stand.removeScript(id);
    // A lost connection reaches the bus as one event with its retry and leaves error() empty,
    // unlike the refused reply, which sets a text.
    ASSERT_EQ(retries.size(), 1u);
    EXPECT_TRUE(state->error().isEmpty());
}

} // namespace
} // namespace zanth::material_aid
