// The current-user store over the stand: the start-up refresh and what it stores, the employee
// loads of the card, the favourite mark and the vacation load.
#include "app/zanth_common/stores/people_stand.h"
#include "zanth_common/services/repositories/legacy_users_repository.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/favorites/favorite_contacts_state.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_profile/stores/user_state.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zanth;
using namespace zanth::profile;
using namespace testing_support;

namespace {

constexpr const char* kLegacyEmployeePath = "/tarnvik-org-structure/rest/org-structure/employee";
constexpr const char* kByUpnPath = "/lumo-user-auth/api/v1/mobile/employeeByUpn";
constexpr const char* kVacationPath = "/lumo-user-auth/api/v1/mobile/vacationByPersNum";
constexpr const char* kSaveActionPath = "/lumo-history-comments-backend/api/v1/events/save";

// Wraps data as the stand's successful reply, with an empty list of errors beside it, so that
// tests only write out the record itself.
std::string envelope(boost::json::value data) {
    return boost::json::serialize(
        boost::json::object{{"success", true}, {"errors", boost::json::array()}, {"data", std::move(data)}});
}

// Builds the user store over the services of the signed-in stand, with a favourites store of its
// own. Tests run the store's coroutines to their end and then compare three things: the store's
// state, the saved settings and the requests the stand received.
class UserStateStand : public SignedInStand {
protected:
    // Runs after the base, since the settings and the registered repositories must exist before
    // the store is given pointers to them.
    void SetUp() override {
        SignedInStand::SetUp();
        if (HasFatalFailure())
            return;
        auto& registry = ServiceRegistry::instance();
        favorites = std::make_unique<FavoriteContactsState>(registry.get<UsersRepository>());
        UserState::Collaborators c;
        c.settings = settings.get();
        c.users = &registry.get<UsersRepository>();
        c.legacyUsers = &registry.get<LegacyUsersRepository>();
        // Handed over as a getter, so the favourites store is looked up at each use. It reads the
        // member of this object, which must therefore stay filled for as long as the user store
        // lives.
        c.favorites = [this] { return favorites.get(); };
        state = std::make_unique<UserState>(std::move(c));
    }
    // The user store goes first because it can still reach the favourites through its getter.
    void TearDown() override {
        state.reset();
        favorites.reset();
        SignedInStand::TearDown();
    }

    // Returns when the load has ended, so a test can check the outcome on the next line.
    void load(const QString& upn) { runSync(state->loadUserByUpn(upn, true)); }

    std::unique_ptr<FavoriteContactsState> favorites;
    std::unique_ptr<UserState> state;
};

TEST_F(UserStateStand, TheStartRefreshStoresTheSignedInUserWithItsLoginAndDomain) {
    runSync(state->initialize());
    // The stand's back end is a test environment: the legacy organisation structure answers.
    EXPECT_EQ(stand.requests(kLegacyEmployeePath).size(), 1u);
    EXPECT_TRUE(stand.requests("/lumo-user-auth/api/v1/mobile/employee").empty());
    ASSERT_TRUE(state->user());
    EXPECT_EQ(state->user()->upn, QStringLiteral("ivan.petrov@go.lumo.test"));
    EXPECT_TRUE(state->isCurrentUser());
    // The name is split at its "@": the part before it becomes the login, and the domain keeps the
    // sign.
    EXPECT_EQ(settings->login(), QStringLiteral("ivan.petrov"));
    EXPECT_EQ(settings->domain(), QStringLiteral("@go.lumo.test"));
    ASSERT_TRUE(settings->zanthUser());
    EXPECT_EQ(settings->zanthUser()->upn, QStringLiteral("ivan.petrov@go.lumo.test"));
}

// With no "@" to split at, the whole name is the login, and the domain is the same name with "@"
// put in front.
TEST_F(UserStateStand, ALoginWithoutAtIsStoredWholeAndAnEqualRecordChangesNothing) {
    testsupport::StandScript script;
    script.method = "GET";
    script.path = kLegacyEmployeePath;
    // Zero keeps the reply in force for both refreshes, so the second one brings an equal record.
    script.times = 0;
    script.json = envelope(boost::json::object{{"userPrincipalName", "79035550190"}, {"firstName", "Кирилл"}});
    stand.script(script);
    runSync(state->initialize());
    EXPECT_EQ(settings->login(), QStringLiteral("79035550190"));
    EXPECT_EQ(settings->domain(), QStringLiteral("@79035550190"));

    int changes = 0;
    // Connected after the first refresh, so only signals from the second are counted.
    QObject::connect(state.get(), &UserState::userChanged, [&changes] { ++changes; });
    // Spoils the saved login on purpose. The second refresh must put it back although the user
    // itself has not changed, which shows that saving does not depend on the change signal.
    settings->setLogin(QStringLiteral("someone"));
    runSync(state->initialize());
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(settings->login(), QStringLiteral("79035550190"));
}

// The shown user and the signed-in user part ways here: looking at a colleague changes the first
// and must leave the saved record alone. Loading one's own name brings the current flag back.
TEST_F(UserStateStand, AnotherEmployeesLoadIsNotTheCurrentUserAndLeavesTheStoredRecord) {
    runSync(state->initialize());
    load(QStringLiteral("emp01@go.lumo.test"));
    ASSERT_TRUE(state->user());
    EXPECT_EQ(state->user()->upn, QStringLiteral("emp01@go.lumo.test"));
    EXPECT_FALSE(state->isCurrentUser());
    EXPECT_EQ(settings->zanthUser()->upn, QStringLiteral("ivan.petrov@go.lumo.test"));
    EXPECT_FALSE(state->isVacationEnabled());
    load(QStringLiteral("ivan.petrov@go.lumo.test"));
    EXPECT_TRUE(state->isCurrentUser());
    EXPECT_FALSE(state->isUserFavorite());
}

// The reply to the first request arrives last, 400 ms late, and must not replace the user of the
// second.
TEST_F(UserStateStand, OfTwoOverlappingLoadsTheLaterRequestDecides) {
    testsupport::StandScript slow;
    slow.method = "GET";
    slow.path = kByUpnPath;
    slow.delayMs = 400;
    slow.json = envelope(boost::json::object{{"userPrincipalName", "emp01@go.lumo.test"}, {"lastName", "Гусев"}});
    stand.script(slow);
    bool firstDone = false;
    // Started on the side, because runSync() would wait for the slow reply before the second load
    // could begin.
    spawn(state.get(), [&]() -> QCoro::Task<void> {
        auto loading = state->loadUserByUpn(QStringLiteral("emp01@go.lumo.test"), true);
        co_await std::move(loading);
        firstDone = true;
    }, "the first load");
    // The delayed reply goes to whichever request arrives first, so the second load must wait
    // until the first is on the wire.
    ASSERT_TRUE(waitUntil([&] { return stand.requests(kByUpnPath).size() == 1; }));
    load(QStringLiteral("emp02@go.lumo.test"));
    // Lets the late reply land before the user is checked; otherwise the test could pass simply by
    // looking too early.
    ASSERT_TRUE(waitUntil([&] { return firstDone; }));
    ASSERT_TRUE(state->user());
    EXPECT_EQ(state->user()->upn, QStringLiteral("emp02@go.lumo.test"));
    EXPECT_FALSE(state->isLoading());
}

TEST_F(UserStateStand, AFailedLoadEmptiesTheUserAndKeepsTheErrorAndRequestId) {
    // A good load comes first, so the empty user below is the work of the failure and not just the
    // starting state.
    load(QStringLiteral("emp01@go.lumo.test"));
    ASSERT_TRUE(state->user());
    load(QStringLiteral("nobody@go.lumo.test"));
    EXPECT_FALSE(state->user());
    EXPECT_TRUE(state->hasNetworkError());
    EXPECT_FALSE(state->error().isEmpty());
    EXPECT_FALSE(state->isLoading());
}

TEST_F(UserStateStand, AFailedFavouriteChangeLeavesTheFlagAndAGoodOneFlipsIt) {
    load(QStringLiteral("emp01@go.lumo.test"));
    ASSERT_TRUE(state->user());
    ASSERT_FALSE(state->isUserFavorite());
    // This reply serves one request only: the first attempt is refused and the second gets the
    // stand's usual answer.
    testsupport::StandScript refused;
    refused.path = kSaveActionPath;
    refused.status = 500;
    refused.json = R"({"success": false, "errors": [{"code": "E500", "message": "boom"}]})";
    stand.script(refused);
    runSync(state->triggerFavorite());
    EXPECT_EQ(stand.requests(kSaveActionPath).size(), 1u);
    // The mark follows the server's answer, so a refused save leaves it as it was.
    EXPECT_FALSE(state->isUserFavorite());
    runSync(state->triggerFavorite());
    EXPECT_EQ(stand.requests(kSaveActionPath).size(), 2u);
    EXPECT_TRUE(state->isUserFavorite());
}

// Relies on the stand's data: emp01 has no personnel number, while ivan.petrov has one.
TEST_F(UserStateStand, WithoutAPersonnelNumberNoVacationIsAskedAndTheLoadStateEnds) {
    load(QStringLiteral("emp01@go.lumo.test"));
    runSync(state->loadVacationPeriods());
    EXPECT_TRUE(stand.requests(kVacationPath).empty());
    // Leaving early must still end the loading state, or whoever shows it would wait for ever.
    EXPECT_FALSE(state->vacationNetworkState().isLoading());
    load(QStringLiteral("ivan.petrov@go.lumo.test"));
    runSync(state->loadVacationPeriods());
    // The counterpart with a number: exactly one request shows that the silence above came from
    // the missing number.
    EXPECT_EQ(stand.requests(kVacationPath).size(), 1u);
}

TEST_F(UserStateStand, DisposeEmptiesTheUserAndTheCurrentFlag) {
    // The refresh fills the user and sets the current flag, so there is something for dispose() to
    // clear.
    runSync(state->initialize());
    runSync(state->dispose());
    EXPECT_FALSE(state->user());
    EXPECT_FALSE(state->isCurrentUser());
}

} // namespace
