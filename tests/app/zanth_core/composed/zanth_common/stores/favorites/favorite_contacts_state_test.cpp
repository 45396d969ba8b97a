/*
 * Drives a FavoriteContactsState against the test stand and checks the list, count and flags it
 * publishes together with the requests the stand recorded. The fixture first trims the signed-in
 * user's marks to two people, so the tests can name exact lists and totals. Scripts queued on the
 * stand replace its normal replies with refusals, dropped connections or late answers. Where a
 * test needs to know what the back end really recorded, a second store loads the list from
 * scratch. The dispose tests start a change without awaiting it, empty the store, and then let the
 * late reply arrive.
 */
#include "app/zanth_common/stores/people_stand.h"
#include "zanth_common/stores/favorites/favorite_contacts_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace zanth;
using namespace testing_support;
using testsupport::StandFault;
using testsupport::StandScript;

namespace {

// Prefix shared by the two mark requests, which append "/save" or "/delete". Asking the stand for
// this bare prefix also finds the longer paths.
constexpr const char* kEventsPath = "/lumo-history-comments-backend/api/v1/events";
constexpr const char* kByUpnPath = "/lumo-user-auth/api/v1/mobile/employeeByUpn";

// A user without a login becomes "-", so the entry still shows in a failed comparison instead of
// vanishing from the list.
std::vector<std::string> favoriteLogins(const QList<ZanthUser>& users) {
    std::vector<std::string> out;
    for (const auto& u : users)
        out.push_back(u.upn.value_or("-").toStdString());
    return out;
}

// The signed-in user with two favourites only, so the marks made here stand out.
class FavoriteContacts : public SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        // Page 0 is read first but unmarked last. Unmarking its people earlier would move those of
        // page 1 forward, and the loop below would miss them.
        const auto marked = runSync(usersRepository().loadUsers(0, std::nullopt, true));
        ASSERT_TRUE(marked.isSuccess() && marked.items);
        // Pages hold ten people: with a total of 13, page 1 is read because 10 < 13 and page 2 is
        // not because 20 > 13. A total of 10 or less needs no further page.
        for (int page = 1; page * 10 < marked.total; ++page) {
            const auto more = runSync(usersRepository().loadUsers(page, std::nullopt, true));
            ASSERT_TRUE(more.isSuccess() && more.items);
            for (const ZanthUser& user : *more.items)
                unmark(user);
        }
        for (const ZanthUser& user : *marked.items)
            unmark(user);
        // Tests look at requests by index and by number, so those made during this preparation
        // must not be counted.
        stand.clearRequests();
    }

private:
    // Returns void because ASSERT_TRUE needs it; a failed assertion leaves this helper alone, not
    // the caller's loop.
    void unmark(const ZanthUser& user) {
        const QString upn = user.upn.value_or(QString());
        if (upn == "user01@go.lumo.test" || upn == "user05@go.lumo.test")
            return;
        ASSERT_TRUE(runSync(usersRepository().unsetFavorite(upn)).isSuccess());
    }
};

// What a fresh load of the favourites finds on the stand now.
std::vector<std::string> favouritesOnTheStand() {
    // The new store shares no list with the one under test, so its result comes from the back
    // end's records. One page is loaded, so total and list size agree as long as there are at most
    // ten favourites. The load adds a search request to the stand's record.
    FavoriteContactsState fresh(usersRepository());
    runSync(fresh.initialize());
    EXPECT_EQ(fresh.usersTotalCount(), qint64(fresh.users().size()));
    return favoriteLogins(fresh.users());
}

} // namespace

TEST_F(FavoriteContacts, LoadsTheFavouritesWithTheReportedTotal) {
    FavoriteContactsState state(usersRepository());
    // Before the first load the store must already offer to load, or a list that starts empty
    // would never be filled.
    EXPECT_TRUE(state.canLoadMore());
    runSync(state.initialize());
    EXPECT_EQ(favoriteLogins(state.users()),
              (std::vector<std::string>{"user01@go.lumo.test", "user05@go.lumo.test"}));
    EXPECT_EQ(state.usersTotalCount(), 2);
    EXPECT_FALSE(state.canLoadMore());
    EXPECT_TRUE(testsupport::jsonEquals(R"({"isFavourite": true, "pageInfo": {"page": 0, "size": 10}})",
                                        stand.requests(kEmployeeSearchPath).at(0).body));

    runSync(state.loadMoreFavorites()); // all listed: no request
    EXPECT_EQ(stand.requests(kEmployeeSearchPath).size(), 1u);
    EXPECT_FALSE(state.isLoading());
}

TEST_F(FavoriteContacts, PagesFollowThePageSizeAndRepeatsAreSkipped) {
    std::vector<std::string> first, second;
    for (int i = 0; i < 10; ++i)
        first.push_back("f" + std::to_string(i));
    // The second page repeats f9, as happens when the list shifts between two page requests.
    second = {"f9", "g1"};
    // The scripted replies are used in the order they were queued: the first answers initialize,
    // the second loadMoreFavorites.
    stand.script(scriptedSearch(employeesReply(first, 13)));
    stand.script(scriptedSearch(employeesReply(second, 13)));
    FavoriteContactsState state(usersRepository());
    runSync(state.initialize());
    EXPECT_TRUE(state.canLoadMore()) << "10 of 13";
    runSync(state.loadMoreFavorites());
    // Ten people plus two, less the repeated f9, make 11. As 11 is still below the reported 13,
    // more can be loaded.
    EXPECT_EQ(state.users().size(), 11);
    EXPECT_TRUE(state.canLoadMore()) << "a repeated employee is not counted twice";
    EXPECT_EQ(pagesAsked(stand), (std::vector<std::int64_t>{0, 1}));
}

TEST_F(FavoriteContacts, AddAndRemoveMoveTheCount) {
    FavoriteContactsState state(usersRepository());
    runSync(state.initialize());
    stand.clearRequests();

    std::vector<bool> changing;
    // The notifier objects must stay alive, since destroying one ends its subscription.
    // addNotifier does not call back at once, so the first recorded value belongs to the first
    // real change.
    auto changes = state.bindableIsChanging().addNotifier([&] { changing.push_back(state.isChanging()); });
    bool changingWhileListed = false;
    auto listed = state.bindableUsers().addNotifier([&] { changingWhileListed = state.isChanging(); });

    runSync(state.makeUserFavorite("user02@go.lumo.test"));
    // One rise and one fall: the flag must not drop between saving the mark and loading the
    // employee.
    EXPECT_EQ(changing, (std::vector<bool>{true, false}));
    EXPECT_TRUE(changingWhileListed) << "the reload of the added employee is part of the change";
    // The store appends the new person at the end, while the fresh load further down returns the
    // same person between user01 and user05.
    EXPECT_EQ(favoriteLogins(state.users()).back(), "user02@go.lumo.test");
    EXPECT_EQ(state.users().back().fullName(), "Орлов Борис");
    EXPECT_EQ(state.usersTotalCount(), 3);
    const auto saved = stand.requests(kEventsPath);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].method, "PUT");
    EXPECT_EQ(saved[0].path, QString(kEventsPath) + "/save");
    EXPECT_TRUE(testsupport::jsonEquals(R"({"systemCode": "lumo-users", "objId": "user02@go.lumo.test",
        "objType": "users", "type": "favourites", "subtype": "favourites"})",
                                        saved[0].body));
    EXPECT_EQ(stand.requests(kByUpnPath).at(0).query, "upn=user02%40go.lumo.test");
    EXPECT_EQ(favouritesOnTheStand(),
              (std::vector<std::string>{"user01@go.lumo.test", "user02@go.lumo.test", "user05@go.lumo.test"}))
        << "the back end keeps the new mark";

    // Already listed: one entry, though the count grows with the recorded mark.
    runSync(state.makeUserFavorite("user01@go.lumo.test"));
    EXPECT_EQ(state.users().size(), 3);
    // The count has gone from 2 to 3 to 4 while the list holds three people, so the two may differ
    // after a repeated mark.
    EXPECT_EQ(state.usersTotalCount(), 4);

    runSync(state.removeUser("user05@go.lumo.test"));
    EXPECT_EQ(favoriteLogins(state.users()),
              (std::vector<std::string>{"user01@go.lumo.test", "user02@go.lumo.test"}));
    // Removing a listed person lowers both numbers: the list from 3 to 2, the count from 4 to 3.
    EXPECT_EQ(state.usersTotalCount(), 3);
    const auto removed = stand.requests(QString(kEventsPath) + "/delete");
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(bodyOf(removed[0]).at("objId"), "user05@go.lumo.test");
    EXPECT_EQ(favouritesOnTheStand(),
              (std::vector<std::string>{"user01@go.lumo.test", "user02@go.lumo.test"}))
        << "and forgets the removed one";

    // Not listed: the mark is still removed on the back end and the count lowered.
    runSync(state.removeUser("nobody@go.lumo.test"));
    EXPECT_EQ(state.users().size(), 2);
    EXPECT_EQ(state.usersTotalCount(), 2);
    EXPECT_EQ(stand.requests(QString(kEventsPath) + "/delete").size(), 2u);
    EXPECT_FALSE(state.isChanging());

    runSync(state.dispose());
    EXPECT_TRUE(state.users().isEmpty());
    EXPECT_FALSE(state.usersTotalCount());
}

TEST_F(FavoriteContacts, AFailedChangeLeavesTheListAndReportsIt) {
    // With this setting requests carry an id, which the check on requestId below depends on.
    settings->setFullSentryCoverage(true);
    FavoriteContactsState state(usersRepository());
    runSync(state.initialize());
    StandScript refused;
    refused.method = "PUT";
    refused.path = QString(kEventsPath) + "/save";
    refused.status = 500;
    refused.json = "{}";
    stand.script(refused);
    runSync(state.makeUserFavorite("user02@go.lumo.test"));
    EXPECT_TRUE(state.error().startsWith("Не удалось добавить в избранное")) << state.error();
    EXPECT_FALSE(state.requestId().isEmpty());
    // The refused person is neither listed nor counted: the store changes its list after the back
    // end has accepted the mark.
    EXPECT_EQ(state.users().size(), 2);
    EXPECT_EQ(state.usersTotalCount(), 2);
    EXPECT_FALSE(state.isChanging());

    // Created before the removal so that it sees the connection notice this causes.
    NoConnectionWatch watch;
    StandScript drop = refused;
    drop.path = QString(kEventsPath) + "/delete";
    drop.status = 200;
    drop.fault = StandFault::Drop;
    // Zero keeps the script in force until removeScript, so repeated attempts are dropped too.
    drop.times = 0;
    const auto dropId = stand.script(drop);
    runSync(state.removeUser("user05@go.lumo.test"));
    // Removed before the retry, which then reaches the stand's normal handling.
    stand.removeScript(dropId);
    drainEvents();
    ASSERT_EQ(watch.count, 1);
    // A lost connection is announced through the watch and not through the error text; the text of
    // the refused addition above is gone as well.
    EXPECT_TRUE(state.error().isNull());
    EXPECT_EQ(state.users().size(), 2);
    watch.retry();
    // The retry hands back nothing to await here, so the test polls until the person has left the
    // list.
    ASSERT_TRUE(waitUntil([&] { return state.users().size() == 1; }));
    EXPECT_EQ(state.usersTotalCount(), 1);
}

TEST_F(FavoriteContacts, AChangeThatEndsAfterDisposeLeavesTheEmptiedStoreAlone) {
    FavoriteContactsState state(usersRepository());
    runSync(state.initialize());
    StandScript slow;
    slow.method = "PUT";
    slow.path = QString(kEventsPath) + "/save";
    slow.json = R"({"success": true, "data": true})";
    slow.delayMs = 300;
    stand.script(slow);
    // The task runs as soon as it is created, so the save is under way when dispose empties the
    // store. Awaiting it afterwards makes the checks run once the delayed reply has been handled.
    auto adding = state.makeUserFavorite("user02@go.lumo.test");
    runSync(state.dispose());
    runSync(std::move(adding));
    EXPECT_TRUE(state.users().isEmpty()) << "the signed-out user's list stays gone";
    EXPECT_FALSE(state.usersTotalCount());
    EXPECT_FALSE(state.isChanging());
}

TEST_F(FavoriteContacts, ADisposeDuringAnyOfItsLoadsLeavesTheStoreEmptyAndTheNextRunClean) {
    // The late replies name a person who is not among the fixture's favourites, so a reply that
    // slips into the store shows up in the list.
    const StandScript slowPage = scriptedSearch(employeesReply({"late@go.lumo.test"}, 1), 300);
    StandScript slowMark;
    slowMark.method = "PUT";
    slowMark.path = QString(kEventsPath) + "/save";
    slowMark.json = R"({"success": true, "data": true})";
    slowMark.delayMs = 300;
    StandScript slowUnmark = slowMark;
    slowUnmark.path = QString(kEventsPath) + "/delete";
    StandScript slowEmployee;
    slowEmployee.method = "GET";
    slowEmployee.path = kByUpnPath;
    slowEmployee.json =
        R"({"success": true, "errors": [], "data": {"userPrincipalName": "late@go.lumo.test", "lastName": "late"}})";
    slowEmployee.delayMs = 300;

    struct Case {
        const char* name;
        // False for the page load, where initialize is itself the delayed call.
        bool initializedFirst;
        StandScript slow;
        std::function<QCoro::Task<void>(FavoriteContactsState&)> start;
    };
    const Case cases[] = {
        {"a page", false, slowPage, [](FavoriteContactsState& s) { return s.initialize(); }},
        {"an added mark", true, slowMark,
         [](FavoriteContactsState& s) { return s.makeUserFavorite("user02@go.lumo.test"); }},
        {"the added employee", true, slowEmployee,
         [](FavoriteContactsState& s) { return s.makeUserFavorite("user02@go.lumo.test"); }},
        {"a removed mark", true, slowUnmark,
         [](FavoriteContactsState& s) { return s.removeUser("user05@go.lumo.test"); }},
    };
    for (const Case& c : cases) {
        for (const bool signedInAgain : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (signedInAgain ? ", then initialised again" : ""));
            FavoriteContactsState state(usersRepository());
            if (c.initializedFirst)
                runSync(state.initialize());
            stand.clearRequests();
            // Queued after the optional initialize, which would otherwise use up the delayed page.
            stand.script(c.slow);
            auto loading = c.start(state);
            // Dispose must fall between request and reply. For the added employee this also means
            // that the mark has already been saved.
            ASSERT_TRUE(waitUntil([&] { return stand.requests(c.slow.path).size() == 1; }));

            runSync(state.dispose());
            // The second initialize runs while the old reply may still be outstanding, so that
            // reply meets a store in use again.
            if (signedInAgain)
                runSync(state.initialize());
            runSync(std::move(loading)); // the late reply has arrived

            EXPECT_FALSE(state.isChanging());
            EXPECT_FALSE(state.isLoading());
            EXPECT_TRUE(state.error().isNull());
            if (signedInAgain) {
                // Read from the stand because the marks differ between runs: the added-employee
                // case really saves user02, while the scripted save and delete replies stand in
                // for the normal handling.
                const auto onTheStand = favouritesOnTheStand();
                EXPECT_EQ(favoriteLogins(state.users()), onTheStand);
                EXPECT_EQ(state.usersTotalCount(), qint64(onTheStand.size()));
            } else {
                EXPECT_TRUE(state.users().isEmpty());
                EXPECT_FALSE(state.usersTotalCount());
            }
        }
    }
}
