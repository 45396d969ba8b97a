/*
 * Runs the departments store against the signed-in stand: walking down and back through cached
 * levels, listing a department's employees page by page, and searching. The path of steps decides
 * what departments() reads, be it a level or the search results, so most tests compare that path
 * together with the list. Scripts replace single answers of the stand to repeat employees, delay a
 * reply, refuse a call or drop the connection. The last tests dispose the store with a load or a
 * retry still open and check that neither shows up in the emptied store or in the next run.
 */
#include "app/zanth_common/stores/people_stand.h"
#include "zanth_common/stores/departments_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace zanth;
using namespace testing_support;
using testsupport::StandFault;
using testsupport::StandScript;

namespace {

constexpr const char* kDepartmentChildrenPath = "/lumo-user-auth/api/v1/department/children";
constexpr const char* kSearchPath = "/lumo-user-auth/api/v1/department/search";

// Guids in list order, so a comparison checks the order of the departments as well.
std::vector<std::string> guids(const QList<Department>& departments) {
    std::vector<std::string> out;
    for (const auto& d : departments)
        out.push_back(d.guid.toStdString());
    return out;
}

std::vector<std::string> departmentLogins(const QList<ZanthUser>& users) {
    std::vector<std::string> out;
    for (const auto& u : users)
        out.push_back(u.upn.value_or("-").toStdString());
    return out;
}

// Writes each step as kind:id:title, from the top level down. The employees of dep-dev read
// "users:dep-dev:Отдел разработки", and the top level, whose title is empty, reads
// "show:00000000:". A kind other than the first two is written as "search".
std::vector<std::string> path(const DepartmentsState& state) {
    std::vector<std::string> out;
    for (const auto& step : state.localRoutHierarchy()) {
        const char* kind = step.kind == DepartmentMode::DepartmentShowMode   ? "show"
                           : step.kind == DepartmentMode::DepartmentUserMode ? "users"
                                                                             : "search";
        out.push_back(std::string(kind) + ":" + step.id.toStdString() + ":" + step.title.toStdString());
    }
    return out;
}

// Only the guid and hasChild are set, so a step made from it has an empty title, as in
// "users:dep-qa:". hasChild decides whether goToDepartment shows sub-departments or employees.
Department department(const char* guid, bool hasChild) {
    Department d;
    d.guid = guid;
    d.hasChild = hasChild;
    return d;
}

using Departments = SignedInStand;

} // namespace

TEST_F(Departments, WalkedLevelByLevelWithTheLevelsCached) {
    DepartmentsState state(usersRepository());
    EXPECT_TRUE(state.departments().isEmpty()) << "nothing loaded yet";
    runSync(state.initialize());
    EXPECT_EQ(path(state), std::vector<std::string>{"show:00000000:"});
    EXPECT_EQ(guids(state.departments()), (std::vector<std::string>{"dep-root", "dep-rf"}));
    EXPECT_TRUE(stand.requests(kDepartmentChildrenPath).at(0).query.isEmpty())
        << "the top level is asked without an id";

    runSync(state.goToDepartment(state.departments().at(0)));
    EXPECT_EQ(guids(state.departments()), (std::vector<std::string>{"dep-it", "dep-do"}));
    // The department is made by hand: its guid and hasChild are enough to open the level below.
    runSync(state.goToDepartment(department("dep-it", true)));
    EXPECT_EQ(stand.requests(kDepartmentChildrenPath).back().query, "id=dep-it");
    EXPECT_EQ(guids(state.departments()), (std::vector<std::string>{"dep-dev", "dep-qa"}));

    // A department without sub-departments shows its employees.
    Department dev = state.departments().at(0);
    // A copy is passed, since departments() reads differently once the step is taken.
    runSync(state.goToDepartment(dev));
    EXPECT_EQ(path(state).back(), "users:dep-dev:Отдел разработки");
    EXPECT_TRUE(state.departments().isEmpty());
    EXPECT_EQ(state.users().size(), 7);
    EXPECT_EQ(state.usersTotalCount(), 7);
    EXPECT_EQ(bodyOf(stand.requests(kEmployeeSearchPath).at(0)).at("parentId"), "dep-dev");
    EXPECT_FALSE(state.canLoadMoreUsers());

    // The whole department is listed: no request, and the flag still goes up and down.
    std::vector<bool> loading;
    auto watch = state.bindableIsLoading().addNotifier([&] { loading.push_back(state.isLoading()); });
    runSync(state.loadMoreUsers());
    EXPECT_EQ(stand.requests(kEmployeeSearchPath).size(), 1u);
    EXPECT_EQ(loading, (std::vector<bool>{true, false}));

    // Going back comes from the cache.
    const auto asked = stand.requests().size();
    // Leaving the employees step empties the list and unsets the total, so the next department
    // does not start with foreign employees.
    state.goBack();
    EXPECT_TRUE(state.users().isEmpty());
    EXPECT_FALSE(state.usersTotalCount());
    EXPECT_EQ(guids(state.departments()), (std::vector<std::string>{"dep-dev", "dep-qa"}));
    state.goBack();
    EXPECT_EQ(guids(state.departments()), (std::vector<std::string>{"dep-it", "dep-do"}));
    EXPECT_EQ(stand.requests().size(), asked);

    // Refreshing returns to the top and drops the cached levels of dep-root and dep-it, so a later
    // visit has to load them anew.
    runSync(state.refresh());
    EXPECT_EQ(path(state), std::vector<std::string>{"show:00000000:"});
    EXPECT_EQ(state.hierarchy().keys(), QList<QString>{"00000000"});
}

TEST_F(Departments, EmployeesArePagedBySizeWithoutRepeats) {
    DepartmentsState state(usersRepository());
    runSync(state.initialize());
    std::vector<std::string> first, second;
    for (int i = 0; i < 10; ++i)
        first.push_back("a" + std::to_string(i));
    for (int i = 0; i < 10; ++i)
        second.push_back("b" + std::to_string(i));
    // The second page thus adds nine employees, not ten: 10 + 9 = 19, and index 10 holds "b1"
    // because "b0" was overwritten.
    second[0] = "a3"; // already listed
    stand.script(scriptedSearch(employeesReply(first, 25)));
    stand.script(scriptedSearch(employeesReply(second, 25)));
    stand.script(scriptedSearch(employeesReply({"c1", "c2"}, 25)));

    // Lists the employees of a department that has sub-departments, where goToDepartment would
    // open the level below.
    runSync(state.showAllUsersByDepartment(department("dep-root", true)));
    EXPECT_EQ(path(state).back(), "users:dep-root:");
    runSync(state.loadMoreUsers());
    EXPECT_EQ(state.users().size(), 19);
    EXPECT_EQ(departmentLogins(state.users())[10], "b1");
    EXPECT_TRUE(state.canLoadMoreUsers());
    // Dividing 19 by the page size of 10 would give page 1 a second time, so the answered pages
    // are what counts. This page brings "c1" and "c2", 21 in all.
    runSync(state.loadMoreUsers()); // 19 listed, two pages answered: page 2
    EXPECT_EQ(state.users().size(), 21);
    EXPECT_TRUE(state.canLoadMoreUsers());
    // 21 of 25 are listed and the total alone would promise more; the page without employees is
    // what ends the list.
    runSync(state.loadMoreUsers()); // the stand's own page 3 holds nobody: the end
    EXPECT_FALSE(state.canLoadMoreUsers());
    // Sends nothing, so the pages asked stay at 0, 1, 2 and 3.
    runSync(state.loadMoreUsers());
    EXPECT_EQ(pagesAsked(stand), (std::vector<std::int64_t>{0, 1, 2, 3}));
}

TEST_F(Departments, SearchKeepsOneStepAndClearingReturnsToTheEmployees) {
    DepartmentsState state(usersRepository());
    runSync(state.initialize());
    // With hasChild false this opens the employees, the step that clearing the search has to
    // return to.
    runSync(state.goToDepartment(department("dep-qa", false)));

    runSync(state.searchDepartments("отдел"));
    EXPECT_EQ(guids(state.searchedDepartments()), (std::vector<std::string>{"dep-dev", "dep-qa"}));
    // While a search step is the last one, departments() reads the search results.
    EXPECT_EQ(guids(state.departments()), guids(state.searchedDepartments()));
    // The second search replaces the step of the first instead of adding one, so a single
    // clearSearch is enough to leave it. The step's title is the searched text.
    runSync(state.searchDepartments("департамент"));
    EXPECT_EQ(path(state),
              (std::vector<std::string>{"show:00000000:", "users:dep-qa:", "search:search:департамент"}));
    EXPECT_EQ(guids(state.searchedDepartments()), std::vector<std::string>{"dep-it"});

    state.clearSearch();
    EXPECT_EQ(path(state), (std::vector<std::string>{"show:00000000:", "users:dep-qa:"}));
    EXPECT_EQ(guids(state.searchedDepartments()), std::vector<std::string>{"dep-it"})
        << "kept until the next";

    // A path of search steps only is left as it is.
    DepartmentsState fresh(usersRepository());
    // Without initialize there is no step to search from: the results are kept, but the path stays
    // empty.
    runSync(fresh.searchDepartments("офис"));
    EXPECT_TRUE(fresh.localRoutHierarchy().isEmpty());
    EXPECT_EQ(guids(fresh.searchedDepartments()), (std::vector<std::string>{"dep-root", "dep-do"}));
}

TEST_F(Departments, AnEarlierSearchsLateReplyIsDropped) {
    DepartmentsState state(usersRepository());
    runSync(state.initialize());
    StandScript late;
    late.method = "GET";
    late.path = kSearchPath;
    late.json = R"({"success": true, "errors": [], "data": [{"guid": "dep-old", "name": "Старый"}]})";
    late.delayMs = 300;
    stand.script(late);

    auto earlier = state.searchDepartments("стар");
    // Makes sure that the slow script goes to the first search; the second one then gets the
    // stand's own quick answer.
    ASSERT_TRUE(waitUntil([&] { return stand.requests(kSearchPath).size() == 1; }));
    runSync(state.searchDepartments("департамент"));
    EXPECT_EQ(guids(state.searchedDepartments()), std::vector<std::string>{"dep-it"});
    // The late reply arrives during this wait. It must change neither the results nor the last
    // step, which still carries the newer text.
    runSync(std::move(earlier));
    EXPECT_EQ(guids(state.searchedDepartments()), std::vector<std::string>{"dep-it"});
    EXPECT_FALSE(state.isLoading());
    EXPECT_EQ(path(state).back(), "search:search:департамент");
}

TEST_F(Departments, AFailedLevelReadsEmptyAndKeepsThePath) {
    DepartmentsState state(usersRepository());
    runSync(state.initialize());
    StandScript refused;
    refused.method = "GET";
    refused.path = kDepartmentChildrenPath;
    refused.status = 500;
    refused.json = "{}";
    stand.script(refused);
    // The step is taken although its level fails, so the path has two steps and departments()
    // reads empty.
    runSync(state.goToDepartment(department("dep-root", true)));
    EXPECT_TRUE(state.error().startsWith("Не удалось загрузить департаменты")) << state.error();
    EXPECT_FALSE(state.isLoading());
    EXPECT_EQ(path(state).size(), 2u);
    EXPECT_TRUE(state.departments().isEmpty());

    // A lost connection: one report, whose retry loads the level that failed.
    NoConnectionWatch watch;
    // Method, path and body are taken over from the refused script; only the status and the fault
    // change.
    StandScript drop = refused;
    drop.status = 200;
    drop.fault = StandFault::Drop;
    drop.times = 0;
    const auto dropId = stand.script(drop);
    // Loads the level without adding a step. The path already ends at dep-root, so departments()
    // shows the level once the retry has filled it.
    runSync(state.loadDepartments(QString("dep-root")));
    stand.removeScript(dropId);
    drainEvents();
    ASSERT_EQ(watch.count, 1);
    // The text of the refused call before it is gone, and the lost connection leaves none of its
    // own.
    EXPECT_TRUE(state.error().isNull());
    watch.retry();
    ASSERT_TRUE(waitUntil([&] { return !state.departments().isEmpty(); }));
    EXPECT_EQ(guids(state.departments()), (std::vector<std::string>{"dep-it", "dep-do"}));
}

// Each kind of load is interrupted by a dispose twice, once with the store left alone afterwards
// and once with a new initialize before the late reply is awaited. In both runs the reply must
// leave no trace.
TEST_F(Departments, ADisposeDuringAnyOfItsLoadsLeavesTheStoreEmptyAndTheNextRunClean) {
    StandScript slowLevel;
    slowLevel.method = "GET";
    slowLevel.path = kDepartmentChildrenPath;
    slowLevel.json = R"({"success": true, "errors": [], "data": [{"guid": "dep-late", "name": "Поздний"}]})";
    slowLevel.delayMs = 300;
    StandScript slowSearch = slowLevel;
    slowSearch.path = kSearchPath;
    const StandScript slowUsers = scriptedSearch(employeesReply({"late@go.lumo.test"}, 1), 300);

    // The start function takes the store as an argument because each pass builds its own.
    struct Case {
        const char* name;
        bool initializedFirst;
        StandScript slow;
        std::function<QCoro::Task<void>(DepartmentsState&)> start;
    };
    const Case cases[] = {
        {"a level", false, slowLevel, [](DepartmentsState& s) { return s.initialize(); }},
        {"the employees of a department", true, slowUsers,
         [](DepartmentsState& s) { return s.showAllUsersByDepartment(department("dep-root", true)); }},
        {"a search", true, slowSearch, [](DepartmentsState& s) { return s.searchDepartments("отдел"); }},
    };
    for (const Case& c : cases) {
        for (const bool signedInAgain : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (signedInAgain ? ", then initialised again" : ""));
            DepartmentsState state(usersRepository());
            if (c.initializedFirst)
                runSync(state.initialize());
            // Cleared after initialize, which asks the same path for its top level, so that one
            // request below means the slow one.
            stand.clearRequests();
            stand.script(c.slow);
            auto loading = c.start(state);
            // Waiting for the request also keeps the slow script away from the second initialize,
            // which would otherwise take it.
            ASSERT_TRUE(waitUntil([&] { return stand.requests(c.slow.path).size() == 1; }));

            runSync(state.dispose());
            if (signedInAgain)
                runSync(state.initialize());
            // The old task is awaited after the new run has loaded, so a reply that got through
            // would show up in the new run's state.
            runSync(std::move(loading)); // the late reply has arrived

            EXPECT_TRUE(state.users().isEmpty());
            EXPECT_FALSE(state.usersTotalCount());
            EXPECT_FALSE(state.isLoading());
            EXPECT_TRUE(state.error().isNull());
            if (signedInAgain) {
                EXPECT_EQ(path(state), std::vector<std::string>{"show:00000000:"});
                // The top level is the sole key and holds the stand's own departments, so
                // "dep-late" was neither added nor put in their place.
                EXPECT_EQ(state.hierarchy().keys(), QList<QString>{"00000000"});
                EXPECT_EQ(guids(state.departments()), (std::vector<std::string>{"dep-root", "dep-rf"}));
            } else {
                EXPECT_TRUE(state.localRoutHierarchy().isEmpty());
                EXPECT_TRUE(state.hierarchy().isEmpty());
            }
        }
    }
}

TEST_F(Departments, ARetryKeptOverALogoutLoadsNothing) {
    DepartmentsState state(usersRepository());
    runSync(state.initialize());
    NoConnectionWatch watch;
    StandScript drop;
    drop.method = "GET";
    drop.path = kDepartmentChildrenPath;
    drop.fault = StandFault::Drop;
    drop.times = 0;
    const auto dropId = stand.script(drop);
    runSync(state.goToDepartment(department("dep-root", true)));
    // The connection works again from here on, so a retry that did ask would be answered and
    // noticed.
    stand.removeScript(dropId);
    drainEvents();
    ASSERT_EQ(watch.count, 1);

    runSync(state.dispose());
    stand.clearRequests();
    // The callback comes from the run before the dispose. It must not start a load, not even one
    // that ends at once.
    watch.retry();
    EXPECT_FALSE(state.isLoading());
    EXPECT_FALSE(waitUntil([&] { return !stand.requests().empty(); }, 300));
    EXPECT_TRUE(state.hierarchy().isEmpty());

    runSync(state.initialize());
    // Forgets the request of the new initialize, so whatever is recorded now could come from the
    // old retry alone.
    stand.clearRequests();
    // The same callback once more, now that the store is in use again: being initialised must not
    // bring the old run's work back to life.
    watch.retry();
    EXPECT_FALSE(state.isLoading());
    EXPECT_FALSE(waitUntil([&] { return !stand.requests().empty(); }, 300)) << "nor in the next run";
    EXPECT_EQ(state.hierarchy().keys(), QList<QString>{"00000000"});
}
