// The assistants picker as its route builds it over the stand: who stands in it without a box,
// and that "Выбрать" adds the chosen colleague through the assistants store.
#include "app/zanth_common/stores/people_stand.h"
#include "zanth_common/pages/users_picker/users_picker_page.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/route_tree.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/assistants_state.h"
#include "zanth_common/stores/contacts_state.h"
#include "zanth_common/ui/components/users_picker_state_local.h"
#include "zanth_profile/module/assistants_routes.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zanth;
using namespace zanth::profile;
using namespace testing_support;

namespace {

// Only the upn is filled in, which is all that the picker's lock and selection need in this test.
ZanthUser pickedColleague(const QString& upn) {
    ZanthUser user;
    user.upn = upn;
    return user;
}

// Builds pages through the route table, as navigation would, with the services that the routes
// look up in the registry.
class AssistantsPickerRoute : public SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        if (HasFatalFailure())
            return;
        auto& registry = ServiceRegistry::instance();
        // The router, the repository and the store are registered before the routes are installed,
        // so the registry is complete by the time a route's builder runs.
        registry.registerSingleton(std::make_shared<ZanthRouter>(declareRouteTree()));
        registerAssistantsRepository(registry);
        registerAssistantsState(registry);
        // Sets who is signed in. The picker must later lock the row of this very upn.
        settings->setUser(pickedColleague(QStringLiteral("ivan.petrov@go.lumo.test")));
        routes = std::make_unique<RouteTable>(declareRouteTree());
        installAssistantsRoutes(*routes, registry);
    }
    // The built page goes before the table whose builder made it, and both go before the base's
    // services.
    void TearDown() override {
        holder.reset();
        routes.reset();
        SignedInStand::TearDown();
    }
    // Builds the named route's widget and keeps it. The new widget is made first and the previous
    // one is deleted after that, so pointers into an earlier page are dead once this returns.
    QWidget* build(const QString& name) {
        RouterState state;
        state.name = name;
        holder.reset(routes->at(routes->indexOf(name)).builder(state));
        return holder.get();
    }

    std::unique_ptr<RouteTable> routes;
    std::unique_ptr<QWidget> holder;
};

TEST_F(AssistantsPickerRoute, TheSignedInUserAndTheAssistantsHaveNoBoxAndChoosingAddsTheRest) {
    AssistantsState& assistants = ServiceRegistry::instance().get<AssistantsState>();
    // Opening the list page makes the store load. The wait matters because the lock on emp02
    // depends on that assistant being in the store already.
    build(QStringLiteral("assistants_page"));
    ASSERT_TRUE(waitUntil([&] { return !assistants.isLoading() && !assistants.assistants().isEmpty(); }));

    auto* page = build(QStringLiteral("assistants_picker_page"))->findChild<UsersPickerPage*>();
    ASSERT_TRUE(page);
    EXPECT_TRUE(assistants.hasAddConfirmation());
    // Locked are the signed-in user and the present assistant, while a colleague who is neither
    // can be chosen.
    EXPECT_TRUE(page->isLocked(pickedColleague(QStringLiteral("ivan.petrov@go.lumo.test"))));
    EXPECT_TRUE(page->isLocked(pickedColleague(QStringLiteral("emp02@go.lumo.test"))));
    EXPECT_FALSE(page->isLocked(pickedColleague(QStringLiteral("user03@go.lumo.test"))));

    // From here on the recorded requests belong to the choosing alone.
    stand.clearRequests();
    UsersPickerStateLocal* picker = assistants.usersPickerState();
    ASSERT_TRUE(picker);
    // Puts the colleague straight into the picker's selection in place of a tap on a row. The
    // confirm below then takes the selection from there.
    picker->addUserIfNotContains(pickedColleague(QStringLiteral("user03@go.lumo.test")));
    page->confirm();
    // Two assistants are expected: emp02 from before and user03 just added.
    ASSERT_TRUE(waitUntil([&] { return assistants.assistants().size() == 2 && !assistants.isLoading(); }));
    const auto saved = stand.requests(QStringLiteral("/lumo-user-auth/api/v1/role/save"));
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(bodyOf(saved.front()).at("list").as_array().at(0).as_object().at("upn"), "user03@go.lumo.test");
    // A saved choice must not linger, or the next opening of the picker would start with it.
    EXPECT_TRUE(picker->selectedUsers().isEmpty());
}

} // namespace
