/*
 * Runs the contacts store against the signed-in stand and checks how its employee list,
 * favourites, departments and search field work together. Scripts put into the stand replace its
 * own answers with chosen, slow, refused or dropped ones, and the recorded requests show what the
 * store really asked. Two clocks are in play: the pause of the debounced search passes on manual
 * timers, while replies arrive in real time and are waited for. The later tests dispose the store
 * with work still open and check that neither a late reply nor an old retry changes it afterwards.
 */
#include "common/manual_timers.h"
#include "app/zanth_common/stores/people_stand.h"
#include "zanth_common/stores/contacts_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace zanth;
using namespace testing_support;
using testsupport::StandFault;
using testsupport::StandScript;
using namespace std::chrono_literals;

namespace {

constexpr const char* kChildrenPath = "/lumo-user-auth/api/v1/department/children";
constexpr int kSlowMs = 300;

// A task that is finished at once, for a load that is started by typing and so has no task of its
// own to wait for.
QCoro::Task<void> nothingToAwait() {
    co_return;
}

// An employee without a upn is listed as "-", so the result keeps one entry per user.
std::vector<std::string> logins(const QList<ZanthUser>& users) {
    std::vector<std::string> out;
    for (const auto& u : users)
        out.push_back(u.upn.value_or("-").toStdString());
    return out;
}

class Contacts : public SignedInStand {
protected:
    // The store is built after the base set-up and released before the base tear-down, so it lives
    // only while the signed-in stand does.
    void SetUp() override {
        SignedInStand::SetUp();
        state = std::make_unique<ContactsState>(usersRepository());
    }
    void TearDown() override {
        state.reset();
        SignedInStand::TearDown();
    }

    // Types into the field and lets the pause of the debounced search pass.
    void typeAndPause(const QString& text) {
        // The text alone starts no search; the second on the manual clock lets the pause run out.
        // The reply still comes in real time, so callers wait for it separately.
        state->searchController().setText(text);
        timers.advance(1s);
    }
    // Returns at once when nothing is loading, so it says something about a load only after that
    // load has begun.
    bool settled() {
        return waitUntil([&] { return !state->isLoading(); });
    }

    ManualTimers timers;
    std::unique_ptr<ContactsState> state;
};

} // namespace

TEST_F(Contacts, PagesThroughEmployeesWithoutDuplicatesAndSearchesThem) {
    EXPECT_FALSE(state->listAnswered());
    runSync(state->initialize());
    ASSERT_TRUE(settled());
    EXPECT_TRUE(state->listAnswered());
    EXPECT_EQ(state->favorites().users().size(), 10) << "the favourites' first page";
    EXPECT_EQ(state->departmentsState().departments().size(), 2);
    EXPECT_EQ(state->allUsers().size(), 10);
    EXPECT_EQ(state->currentRequestTotalCount(), 60);
    EXPECT_TRUE(state->canLoadMore());
    EXPECT_FALSE(state->isSearchInProgress());
    EXPECT_EQ(bodyOf(stand.requests(kEmployeeSearchPath).back()).at("query"), "") << "an empty term is sent";
    // The requests of initialize are forgotten here, so that pagesAsked at the end lists just the
    // further pages 1, 2 and 3.
    stand.clearRequests();

    // A page that repeats a listed employee adds only the new one.
    stand.script(scriptedSearch(employeesReply({"user03@go.lumo.test", "extra@go.lumo.test"}, 60)));
    runSync(state->loadMore());
    EXPECT_EQ(state->allUsers().size(), 11);
    // The page number can't come from the list length: 11 listed employees divided by a page size
    // of 10 would give page 1 again. Page 2 brings ten new ones, 21 in all.
    runSync(state->loadMore()); // two pages answered: page 2, not page 1 again
    auto listed = logins(state->allUsers());
    EXPECT_EQ(listed.size(), 21u);
    // std::unique finds equal neighbours only, so the copy is sorted first; it returns the end
    // when nothing repeats.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(std::unique(listed.begin(), listed.end()), listed.end()) << "no employee twice";
    EXPECT_TRUE(state->canLoadMore());
    // A page of employees listed already ends the list, whatever the total says.
    stand.script(scriptedSearch(employeesReply({"user03@go.lumo.test"}, 60)));
    // Nothing new came, so the list ends at 21 although the total still says 60. Otherwise a
    // scrolling list would go on asking.
    runSync(state->loadMore());
    EXPECT_EQ(state->allUsers().size(), 21);
    EXPECT_FALSE(state->canLoadMore());
    EXPECT_EQ(pagesAsked(stand), (std::vector<std::int64_t>{1, 2, 3}));

    // The leading blanks and the capital letter are deliberate: the query arrives at the stand as
    // "смир".
    typeAndPause("  Смир");
    EXPECT_TRUE(state->isSearchInProgress());
    ASSERT_TRUE(settled());
    EXPECT_EQ(logins(state->allUsers()), std::vector<std::string>{"olga.smirnova@go.lumo.test"});
    EXPECT_EQ(state->currentRequestTotalCount(), 1);
    EXPECT_EQ(bodyOf(stand.requests(kEmployeeSearchPath).back()).at("query"), "смир");
    EXPECT_TRUE(state->isSearchInProgress()) << "the field still holds text";

    // Clearing the field is a search too: it loads the unfiltered first page, and the ten
    // employees replace the single hit.
    typeAndPause("");
    ASSERT_TRUE(settled());
    EXPECT_EQ(state->allUsers().size(), 10);
    EXPECT_FALSE(state->isSearchInProgress());
}

TEST_F(Contacts, AReplyForAnEarlierSearchTextIsDropped) {
    runSync(state->initialize());
    ASSERT_TRUE(settled());
    stand.clearRequests();
    // The reply to the first search comes late, holding every employee.
    std::vector<std::string> everyone;
    // Nine employees, so the late list can't be mistaken for the single hit of the second search.
    for (int i = 1; i <= 9; ++i)
        everyone.push_back("user0" + std::to_string(i) + "@go.lumo.test");
    stand.script(scriptedSearch(employeesReply(everyone, 9), 400));

    typeAndPause("пет");
    // The first search must have reached the stand before the next text is typed, or the slow
    // script would answer the second search instead.
    ASSERT_TRUE(waitUntil([&] { return stand.requests(kEmployeeSearchPath).size() == 1; }));
    typeAndPause("смир");
    ASSERT_TRUE(waitUntil([&] { return logins(state->allUsers()).size() == 1; }));
    // The first reply is still due here, yet the newer search alone decides whether the store is
    // loading.
    EXPECT_FALSE(state->isLoading());
    // A condition that stays false makes this a plain wait of 700 ms, longer than the 400 ms the
    // first reply is delayed.
    waitUntil([] { return false; }, 700); // the late reply arrives meanwhile
    EXPECT_EQ(logins(state->allUsers()), std::vector<std::string>{"olga.smirnova@go.lumo.test"});
    EXPECT_EQ(state->currentRequestTotalCount(), 1);
    EXPECT_FALSE(state->isLoading());
}

TEST_F(Contacts, TheSelectedTabDecidesWhatASearchLoads) {
    runSync(state->initialize());
    ASSERT_TRUE(settled());
    stand.clearRequests();

    EXPECT_EQ(state->changeContactsTabType(ContactsTabType::favorites), ContactsTabType::favorites);
    EXPECT_TRUE(stand.requests().empty()) << "switching tabs loads nothing";
    // With the favourites tab selected, typing sends no request and leaves the ten employees of
    // initialize in place.
    typeAndPause("петр");
    EXPECT_FALSE(state->isLoading());
    EXPECT_EQ(state->allUsers().size(), 10);
    EXPECT_TRUE(stand.requests().empty());

    state->changeContactsTabType(ContactsTabType::departments);
    // The same field now searches departments, and the employee search path stays unused.
    typeAndPause("отдел");
    auto& departments = state->departmentsState();
    ASSERT_TRUE(waitUntil([&] { return departments.searchedDepartments().size() == 2; }));
    EXPECT_EQ(departments.currentMode()->kind, DepartmentMode::DepartmentSearchMode);
    EXPECT_TRUE(stand.requests(kEmployeeSearchPath).empty());

    // Clearing the text drops the search step without asking again, so the count of department
    // searches stays at one.
    typeAndPause("");
    EXPECT_EQ(departments.currentMode()->kind, DepartmentMode::DepartmentShowMode)
        << "the search step is left";
    EXPECT_EQ(stand.requests("/lumo-user-auth/api/v1/department/search").size(), 1u);
}

TEST_F(Contacts, ALoadShowsLoadingKeepsTheFailureAndRetriesALostConnectionOnce) {
    std::vector<bool> loading;
    // The notifier works as long as this object lives, so it has to be kept for the whole test. It
    // records the flag at each change, which shows a load as true, then false.
    auto watchLoading =
        state->bindableIsLoading().addNotifier([&] { loading.push_back(state->isLoading()); });

    // A refused call keeps its text and request id.
    settings->setFullSentryCoverage(true);
    StandScript refused = scriptedSearch("{}");
    refused.status = 500;
    stand.script(refused);
    // Called without initialize, so the list is empty and stays so after the refusal.
    runSync(state->loadMore());
    EXPECT_EQ(loading, (std::vector<bool>{true, false}));
    EXPECT_TRUE(state->error().startsWith("Не удалось загрузить пользователей")) << state->error();
    ASSERT_FALSE(state->requestId().isEmpty());
    EXPECT_EQ(state->requestId(), stand.requests(kEmployeeSearchPath).back().header(u"x-request-id"));
    EXPECT_TRUE(state->allUsers().isEmpty());

    // A lost connection: no error text, one report, and its retry repeats the call.
    loading.clear();
    NoConnectionWatch watch;
    StandScript drop = scriptedSearch("{}");
    drop.fault = StandFault::Drop;
    drop.times = 0;
    const auto dropId = stand.script(drop);
    // The script is removed by its id once this call has ended, so that the retry below reaches
    // the stand's own answer.
    runSync(state->loadMore());
    stand.removeScript(dropId);
    drainEvents();
    EXPECT_EQ(loading, (std::vector<bool>{true, false}));
    EXPECT_TRUE(state->error().isNull());
    EXPECT_FALSE(state->hasNetworkError());
    ASSERT_EQ(watch.count, 1);
    // Kept before the recorded requests are cleared, to prove that the retry sends exactly the
    // same body.
    const QByteArray lostBody = stand.requests(kEmployeeSearchPath).back().body;

    stand.clearRequests();
    loading.clear();
    watch.retry();
    ASSERT_TRUE(waitUntil([&] { return state->allUsers().size() == 10; }));
    EXPECT_FALSE(state->isLoading());
    EXPECT_EQ(loading, (std::vector<bool>{true, false}));
    ASSERT_EQ(stand.requests(kEmployeeSearchPath).size(), 1u);
    EXPECT_EQ(stand.requests(kEmployeeSearchPath).at(0).body, lostBody);
    // Lets a second report come through if there were one, so that the count of 1 means something.
    drainEvents();
    EXPECT_EQ(watch.count, 1);
}

TEST_F(Contacts, AFailedSearchsErrorLastsOnlyUntilTheNextSearch) {
    runSync(state->initialize());
    ASSERT_TRUE(settled());
    settings->setFullSentryCoverage(true);
    StandScript refused = scriptedSearch("{}");
    refused.status = 500;
    stand.script(refused);
    typeAndPause("смир");
    ASSERT_TRUE(settled());
    EXPECT_TRUE(state->hasNetworkError());
    EXPECT_FALSE(state->requestId().isEmpty());

    typeAndPause("смирн");
    ASSERT_TRUE(waitUntil([&] { return state->allUsers().size() == 1; }));
    EXPECT_FALSE(state->hasNetworkError()) << "the new results come without the old failure";
    // A null string is asked for, which is stricter than an empty one: the id must be reset, not
    // just blank.
    EXPECT_TRUE(state->requestId().isNull());
}

TEST_F(Contacts, DisposeLeavesAnEmptyStoreAndNoPendingSearch) {
    runSync(state->initialize());
    ASSERT_TRUE(settled());
    state->setUserFilter(std::make_shared<UserFilter>(true));
    EXPECT_TRUE(state->userFilter()->canBeAssigned);
    EXPECT_FALSE(state->clearUserFilter()->canBeAssigned);

    // The clock is not advanced, so the debounced search is still pending when the store is
    // disposed.
    state->searchController().setText("смир");
    runSync(state->dispose());
    stand.clearRequests();
    // Well past the one second that typeAndPause grants a search, so a pending one would have
    // shown up as a request.
    timers.advance(5s);
    EXPECT_TRUE(state->allUsers().isEmpty());
    EXPECT_EQ(state->currentRequestTotalCount(), 0);
    EXPECT_FALSE(state->isLoading());
    EXPECT_FALSE(state->listAnswered());
    EXPECT_TRUE(state->favorites().users().isEmpty());
    EXPECT_TRUE(state->departmentsState().localRoutHierarchy().isEmpty());
    EXPECT_TRUE(stand.requests().empty());
}

// Each case starts one load, disposes the store while the stand holds the reply back, then lets
// the reply arrive and types into the field. The store must come out empty and the stand must see
// no further request.
TEST_F(Contacts, ADisposeDuringAnyOfItsLoadsLeavesTheStoreEmptyAndDeaf) {
    StandScript slowLevel;
    slowLevel.method = "GET";
    slowLevel.path = kChildrenPath;
    slowLevel.json = R"({"success": true, "errors": [], "data": [{"guid": "dep-late", "name": "Поздний"}]})";
    slowLevel.delayMs = kSlowMs;
    const StandScript slowPage = scriptedSearch(employeesReply({"late@go.lumo.test"}, 1), kSlowMs);
    const StandScript favourites = scriptedSearch(employeesReply({"user01@go.lumo.test"}, 1));

    // One load to interrupt: the scripts that slow it down, the call that starts it, and the path
    // and number of requests that show it is under way.
    struct Case {
        const char* name;
        bool initializedFirst;
        std::vector<StandScript> scripts;
        std::function<QCoro::Task<void>()> start;
        const char* slowPath;
        std::size_t slowRequest; // how many requests of that path there are once the slow one is sent
    };
    // The lambdas capture the fixture, not a particular store, so they act on the one the loop has
    // just created. Scripts for the same path are used in order: initialize asks for the
    // favourites first and the first page second, so the third case answers the favourites quickly
    // and waits for request 2.
    const std::vector<Case> cases = {
        {"the favourites of initialize",
         false,
         {slowPage},
         [&] { return state->initialize(); },
         kEmployeeSearchPath,
         1},
        {"the top departments of initialize",
         false,
         {slowLevel},
         [&] { return state->initialize(); },
         kChildrenPath,
         1},
        {"the first page of initialize",
         false,
         {favourites, slowPage},
         [&] { return state->initialize(); },
         kEmployeeSearchPath,
         2},
        {"a further page", true, {slowPage}, [&] { return state->loadMore(); }, kEmployeeSearchPath, 1},
        {"a typed search",
         true,
         {slowPage},
         [&] {
             typeAndPause("смир");
             return nothingToAwait();
         },
         kEmployeeSearchPath,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state = std::make_unique<ContactsState>(usersRepository());
        // Done before the scripts are set, or initialize itself would use up the slow answer.
        if (c.initializedFirst) {
            runSync(state->initialize());
            ASSERT_TRUE(settled());
        }
        stand.clearRequests();
        for (const StandScript& script : c.scripts)
            stand.script(script);
        auto loading = c.start();
        ASSERT_TRUE(waitUntil([&] { return stand.requests(c.slowPath).size() == c.slowRequest; }));

        // The slow request has been sent but not answered, so the dispose falls into the middle of
        // the load.
        runSync(state->dispose());
        stand.clearRequests();
        // The interrupted task must still come to an end. The requests were cleared before it, so
        // anything it went on to ask would be recorded.
        runSync(std::move(loading));
        // The typed search has returned a finished task, so this wait of 500 ms is what covers its
        // reply, delayed by 300 ms.
        waitUntil([] { return false; }, kSlowMs + 200); // the late reply arrives meanwhile
        // Typing after the dispose shows that the store no longer watches its field.
        typeAndPause("петр");
        drainEvents();

        EXPECT_TRUE(state->allUsers().isEmpty());
        EXPECT_EQ(state->currentRequestTotalCount(), 0);
        EXPECT_FALSE(state->isLoading());
        EXPECT_TRUE(state->favorites().users().isEmpty());
        EXPECT_FALSE(state->favorites().usersTotalCount());
        EXPECT_TRUE(state->departmentsState().hierarchy().isEmpty());
        EXPECT_TRUE(state->departmentsState().localRoutHierarchy().isEmpty());
        EXPECT_TRUE(stand.requests().empty()) << "nothing went on loading, and typing searched nothing";
    }
}

TEST_F(Contacts, WorkOfASignedOutRunNeverReachesTheNextOne) {
    runSync(state->initialize());
    ASSERT_TRUE(settled());

    // At the logout a lost connection has left its retry behind, and a page is on its way.
    NoConnectionWatch watch;
    StandScript drop = scriptedSearch("{}");
    drop.fault = StandFault::Drop;
    drop.times = 0;
    const auto dropId = stand.script(drop);
    runSync(state->loadMore());
    stand.removeScript(dropId);
    drainEvents();
    ASSERT_EQ(watch.count, 1);
    stand.clearRequests();
    // The total 99 differs from the stand's 60, so a late page taken over by mistake would show in
    // the count as well.
    stand.script(scriptedSearch(employeesReply({"late@go.lumo.test"}, 99), kSlowMs));
    auto late = state->loadMore();
    // The slow script has to be taken by the old run's request; otherwise the initialize below
    // could receive it.
    ASSERT_TRUE(waitUntil([&] { return stand.requests(kEmployeeSearchPath).size() == 1; }));

    runSync(state->dispose());
    runSync(state->initialize()); // the next sign-in
    ASSERT_TRUE(settled());
    // The old page is awaited after the new run has its ten employees, so it would have something
    // to spoil.
    runSync(std::move(late));
    EXPECT_EQ(state->allUsers().size(), 10);
    EXPECT_EQ(state->currentRequestTotalCount(), 60) << "the late page of the old run is dropped";

    stand.clearRequests();
    watch.retry();
    EXPECT_FALSE(state->isLoading());
    // Here the wait is expected to run out: 300 ms without a request.
    EXPECT_FALSE(waitUntil([&] { return !stand.requests().empty(); }, 300))
        << "the old run's retry asks for nothing";
    EXPECT_EQ(state->allUsers().size(), 10);

    // The new run watches the field again.
    typeAndPause("смир");
    ASSERT_TRUE(settled());
    EXPECT_EQ(logins(state->allUsers()), std::vector<std::string>{"olga.smirnova@go.lumo.test"});
}
