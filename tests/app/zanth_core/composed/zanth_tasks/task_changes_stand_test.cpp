// Changes of one task through the tasks store over the stand, the stand's day and its control
// routes, and the stores' end at logout.
#include "tasks_stand.h"
#include "zanth_common/router/feature_module.h"
#include "zanth_common/services/logout/logout.h"
#include "zanth_common/stores/home/home_sources.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_tasks/repository/task_repository.h"
#include "zanth_tasks/stores/filtered_tasks_state.h"
#include "zanth_tasks/stores/setting_filters_state.h"
#include "zanth_tasks/stores/task_projects_state.h"
#include "zanth_tasks/stores/task_smart_filters_state.h"
#include "zanth_tasks/stores/tasks_state.h"
#include "zanth_workspace/home/stores/home_page_state.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <ctime>
#include <functional>

using namespace zanth;
using namespace zanth::tasks;
using namespace testing_support;

namespace {

// Collects the AppException events posted while it is in scope, sorted by their show flag, so a
// test can tell what the user sees from what is only reported. An exception without a message is
// kept as an empty string, so the lists still count it. Members are destroyed in reverse order:
// the subscription goes first, and no event can reach lists that are already gone.
struct SilentFailures {
    QObject context;
    QStringList texts;
    // The failures the snack bar shows.
    QStringList shown;
    // The handler holds this, so the object must stay where it was made for as long as it is
    // subscribed.
    Subscription subscription = EventBus::instance().subscribe<AppException>(&context, [this](const AppException& e) {
        (e.show ? shown : texts) << e.message.value_or(QString());
    });
};

// Adds to the task stand a change of the process's time zone and a look at the last deadline
// saved.
class TaskChangesStand : public TasksStand {
protected:
    // A null m_oldTz means the test never called useZone and TZ is left alone. The environment
    // belongs to the whole process, so a zone set by one test would otherwise reach the next.
    void TearDown() override {
        if (!m_oldTz.isNull()) {
            qputenv("TZ", m_oldTz);
            tzset();
        }
        TasksStand::TearDown();
    }

    // Puts the process and the stand in the same zone and sets the stand's day to 27 March 2025.
    // Call it at most once in a test, since a second call would overwrite the saved zone with the
    // first one.
    void useZone(const char* zone) {
        // An empty but non-null value stands for an unset TZ, which is how TearDown still sees
        // that the zone was changed.
        m_oldTz = qEnvironmentVariableIsSet("TZ") ? qgetenv("TZ") : QByteArray("");
        qputenv("TZ", zone);
        // The C library takes the new TZ into its local time data only here; toLocalTime in the
        // tests relies on it.
        tzset();
        stand.control("PUT", "/_stand/clock", QByteArray(R"({"today":"2025-03-27","zone":")") + zone + "\"}");
    }

    TasksState& tasks() { return store<TasksState>(); }

    // Gives the end of the execution plan in the newest save, as the text that went over the wire.
    // Recorded requests pile up during a test, hence back() and not front().
    QString savedEnd() {
        const auto saves = stand.requests(taskPath("/task-project/save"));
        EXPECT_FALSE(saves.empty());
        // The ASSERT macros cannot be used in a function that returns a value, so the failure is
        // noted above and the function leaves before back() touches an empty list.
        if (saves.empty())
            return {};
        const auto body = boost::json::parse(saves.back().body.toStdString());
        return QString::fromStdString(std::string(body.at("task").at("executionPlan").at("end").as_string()));
    }

private:
    QByteArray m_oldTz;
};

TEST_F(TaskChangesStand, TheStandsDayDatesItsTasks) {
    stand.control("PUT", "/_stand/clock", R"({"today":"2026-03-02","zone":"Europe/Moscow"})");
    // "Подготовить квартальный отчёт": due two days before the stand's day, at 23:59 in Moscow.
    const TaskPtr overdue = fetched(1001);
    ASSERT_TRUE(overdue && overdue->deadline());
    // 2 March less two days is 28 February, as 2026 is no leap year, and 23:59 in Moscow is 20:59
    // UTC.
    EXPECT_EQ(overdue->deadline()->toUTC(), QDateTime(QDate(2026, 2, 28), QTime(20, 59), Qt::UTC));
    // Created ten days before the stand's day, at 09:30 in Moscow.
    EXPECT_EQ(overdue->createdAt->toUTC(), QDateTime(QDate(2026, 2, 20), QTime(6, 30), Qt::UTC));
    ASSERT_TRUE(overdue->project());
    EXPECT_EQ(overdue->project()->color, 0xFFFB8C00u);
    EXPECT_EQ(overdue->project()->name, QStringLiteral("Отчётность"));
    ASSERT_TRUE(overdue->author());
    EXPECT_EQ(overdue->author()->surname, QStringLiteral("Смирнова"));
    // Another day moves every date with it.
    stand.control("PUT", "/_stand/clock", R"({"today":"2026-03-12"})");
    // The second clock call names no zone and Moscow stays in force: 12 March less two days is 10
    // March, still at 20:59 UTC.
    EXPECT_EQ(fetched(1001)->deadline()->toUTC(), QDateTime(QDate(2026, 3, 10), QTime(20, 59), Qt::UTC));
}

TEST_F(TaskChangesStand, ADeadlineMovesByCalendarDaysAtTheSameLocalTime) {
    // Moscow has no change of time: a day is 86400 s.
    useZone("Europe/Moscow");
    // The task's own date is replaced by a known one, 20:59 UTC on 10 March, so the expected texts
    // below do not depend on the stand's data.
    stand.control("PATCH", "/_stand/tasks/tasks/1011", R"({"deadline":"2025-03-10T23:59:00+03:00"})");
    TaskPtr task = fetched(1011);
    runSync(tasks().incrementDeadlineDate(task));
    EXPECT_EQ(savedEnd(), QStringLiteral("2025-03-11T20:59:00.000Z"));
    // The store writes the new deadline into the very task it was given; no second fetch is needed
    // to see it.
    EXPECT_EQ(task->deadline()->toLocalTime().time(), QTime(23, 59));
    EXPECT_FALSE(tasks().isEditing());
    // Starts from the deadline just moved, so one step back from 11 March must land on the first
    // value again.
    runSync(tasks().decrementDeadlineDate(task));
    EXPECT_EQ(savedEnd(), QStringLiteral("2025-03-10T20:59:00.000Z"));
}

// Berlin goes from +01:00 to +02:00 in the night to 30 March 2025. The deadline moves from 22:59
// UTC on the 29th to 21:59 UTC on the 30th, only 23 hours. Adding 86400 s would give 22:59 UTC,
// which reads 00:59 on 31 March locally, a day too far.
TEST_F(TaskChangesStand, ADayStepOverTheChangeToSummerTimeKeepsTheDeadlinesClockReading) {
    useZone("Europe/Berlin");
    stand.control("PATCH", "/_stand/tasks/tasks/1011", R"({"deadline":"2025-03-29T23:59:00+01:00"})");
    const TaskPtr task = fetched(1011);
    runSync(tasks().incrementDeadlineDate(task));
    EXPECT_EQ(savedEnd(), QStringLiteral("2025-03-30T21:59:00.000Z"));
    // Read back in local time, the task shows the same 23:59 on the next calendar day.
    EXPECT_EQ(task->deadline()->toLocalTime(), QDateTime(QDate(2025, 3, 30), QTime(23, 59), Qt::LocalTime));
}

TEST_F(TaskChangesStand, CompletingKeepsTheReportsASuccessWithoutATaskHasNot) {
    TaskPtr task = fetched(1019);
    // The task comes with one decision, which goes with its status of done.
    ASSERT_EQ(task->decisions().size(), 1);
    // Returned to work by its author? 1019 was set by olga.smirnova: ivan.petrov may not, and is
    // told so (the refusal's code is not among the texts loaded here: the operation's own words).
    SilentFailures silent;
    runSync(tasks().changeTaskStatus(task, TaskStatus::inProgress));
    // The events are delivered through the event loop, so the lists are read only after it has
    // been drained.
    drainEvents();
    // After a refusal the task must still show the status it had before the call.
    EXPECT_EQ(task->status(), TaskStatus::done);
    EXPECT_EQ(silent.shown, QStringList{QStringLiteral("Не удалось вернуть задачу в работу")});
    EXPECT_TRUE(silent.texts.isEmpty());

    task = fetched(1017);
    // A reply that reports success but has no data: the store gets no task from which to take the
    // new state.
    testsupport::StandScript bare;
    bare.path = taskPath("/task-project/execute");
    bare.json = R"({"success":true,"errors":[]})";
    stand.script(bare);
    const Decision kept(std::nullopt, std::nullopt, nullptr, QStringLiteral("промежуточный отчёт"));
    // Given to the local task only. It makes visible whether the store leaves the decisions alone
    // or puts something else in their place.
    task->setDecisions({kept});
    runSync(tasks().changeTaskStatus(task, TaskStatus::done, QStringLiteral("итог")));
    EXPECT_EQ(task->status(), TaskStatus::done);
    // The status follows the success alone, while the decisions stay as they were: the report sent
    // with this call is not added, because no task came back to confirm it.
    ASSERT_EQ(task->decisions().size(), 1);
    EXPECT_EQ(task->decisions().front().report(), QStringLiteral("промежуточный отчёт"));
}

TEST_F(TaskChangesStand, DelegationNeedsSomebodyToHandTheTaskTo) {
    auto& filtered = ServiceRegistry::instance().get<FilteredTasksState>();
    // The task must be in the filtered list before it is handed over, or the check for -1 below
    // would hold without the store having done anything.
    runSync(filtered.loadResult(ServiceRegistry::instance().get<SettingFiltersState>().showFilterAll()->taskFilterCount()->filter()));
    TaskPtr task;
    // The task is taken from the list itself and not fetched anew, so the store works on the
    // object the list holds.
    for (const TaskPtr& candidate : filtered.filteredTasks()) {
        if (candidate->id == 1002)
            task = candidate;
    }
    ASSERT_TRUE(task);
    SilentFailures silent;
    ZanthUser nobody(QStringLiteral("guid-without-upn"));
    // A user without a UPN cannot be named to the service. The store gives up before sending
    // anything and reports the failure as an event that is not shown.
    runSync(tasks().changeAssignedUser(task, nobody));
    drainEvents();
    EXPECT_TRUE(stand.requests(taskPath("/task-project/1002/delegate")).empty());
    EXPECT_EQ(silent.texts, QStringList{QStringLiteral("Не удалось делегировать задачу")});

    ZanthUser olga(QStringLiteral("5d1e0a77-8f3b-4c29-b6e0-9a4f2c3d7e02"));
    olga.upn = QStringLiteral("olga.smirnova@go.lumo.test");
    runSync(tasks().changeAssignedUser(task, olga));
    // deleteTask gives -1 when it finds nothing to delete, which shows that the delegation had
    // already taken the task out.
    EXPECT_EQ(filtered.deleteTask(task), -1) << "handed over, it left the filtered list";
    // The stand refuses a task that may not be delegated, or a person it does not know; the store
    // tells the refusal.
    EXPECT_FALSE(runSync(repository().delegateToUser(1001, olga.upn.value())).isSuccess());
    // The same refusal through the store, which turns it into a shown message. The list below has
    // exactly one entry, so the direct repository call above posted none of its own.
    runSync(tasks().changeAssignedUser(fetched(1001), olga));
    drainEvents();
    EXPECT_EQ(silent.shown, QStringList{QStringLiteral("Не удалось делегировать задачу")});
    EXPECT_FALSE(runSync(repository().delegateToUser(1003, QStringLiteral("nobody@go.lumo.test"))).isSuccess());
}

// 1003 is olga.smirnova's task for ivan.petrov: he may move its deadline and change nothing else.
TEST_F(TaskChangesStand, TheStandTakesAnAssigneesDeadlineAndRefusesAnyOtherChangeOfHis) {
    // Reads task 1003 from the stand's control route and not through the client under test, so
    // neither parsing nor the user's rights can colour the comparison. It returns a copy, and an
    // empty object if the task is gone.
    const auto standTask = [&] {
        const auto all = boost::json::parse(stand.control("GET", "/_stand/tasks").toStdString());
        for (const auto& t : all.at("tasks").as_array())
            if (t.at("id").to_number<std::int64_t>() == 1003)
                return t.as_object();
        return boost::json::object();
    };
    const boost::json::object before = standTask();
    ZanthUser olga(QStringLiteral("5d1e0a77-8f3b-4c29-b6e0-9a4f2c3d7e02"));
    olga.upn = QStringLiteral("olga.smirnova@go.lumo.test");
    // One row for each change an assignee may not make; what names the row in a failure message.
    const struct {
        const char* what;
        std::function<void(Task&)> change;
    } refused[] = {
        {"title", [](Task& t) { t.setTitle(QStringLiteral("Другое название")); }},
        {"description", [](Task& t) { t.setDescription(QStringLiteral("Новое описание")); }},
        {"importance", [](Task& t) { t.setImportant(!t.isImportant()); }},
        {"delegation", [](Task& t) { t.setCanDelegate(!t.canDelegate()); }},
        {"assignee", [olga](Task& t) { t.setAssignee(std::make_shared<const ZanthUser>(olga)); }},
        {"project", [](Task& t) { t.setProject(nullptr); }},
    };
    for (const auto& row : refused) {
        // Fetched anew for each row, because the row before has changed its own copy and would
        // otherwise mix its change into this one.
        const TaskPtr task = fetched(1003);
        ASSERT_TRUE(task && task->deadline());
        row.change(*task);
        // The deadline moves by a day along with the forbidden change. The permitted part must not
        // slip through: the edit is refused as a whole.
        const auto result = runSync(repository().editTask(task, task->deadlineDaysOn(1)));
        EXPECT_FALSE(result.isSuccess()) << row.what;
        // The whole task is compared in its serialized form, so a half-applied edit shows up in
        // whatever field it touched.
        EXPECT_EQ(boost::json::serialize(standTask()), boost::json::serialize(before)) << row.what;
    }
    const TaskPtr task = fetched(1003);
    // The counterpart of the rows above: the deadline alone, one day later, is accepted.
    const QDateTime moved = *task->deadlineDaysOn(1);
    EXPECT_TRUE(runSync(repository().editTask(task, moved)).isSuccess());
    const boost::json::object after = standTask();
    EXPECT_EQ(fetched(1003)->deadline(), moved);
    // Nothing else of it changed.
    for (const char* key : {"name", "description", "importance", "canDelegate", "responsible", "project", "author"})
        EXPECT_EQ(boost::json::serialize(after.contains(key) ? after.at(key) : nullptr),
                  boost::json::serialize(before.contains(key) ? before.at(key) : nullptr)) << key;
    // A task that is neither his own nor for him stays unknown to him.
    stand.control("PATCH", "/_stand/tasks/tasks/1003", R"({"responsible":"emp03@go.lumo.test"})");
    EXPECT_FALSE(runSync(repository().editTask(task, task->deadlineDaysOn(1))).isSuccess());
    // The refused edit asked for another deadline, so the execution plan is the part that would
    // give it away.
    EXPECT_EQ(boost::json::serialize(standTask().at("executionPlan")), boost::json::serialize(after.at("executionPlan")));
}

TEST_F(TaskChangesStand, TheStandAnswersTheNextSaveWithoutATask) {
    // Arms the stand for one save only; the second createTask below gets its task back as usual.
    stand.control("POST", "/_stand/tasks/next-save-without-task");
    auto task = std::make_shared<Task>();
    task->setTitle(QStringLiteral("Без ответа"));
    const auto created = runSync(repository().createTask(task));
    EXPECT_TRUE(created.isSuccess());
    // value_or covers both forms of nothing, an empty optional and one that holds a null pointer.
    // The save still counts as a success.
    EXPECT_EQ(created.data.value_or(nullptr), nullptr);
    const auto again = runSync(repository().createTask(task));
    ASSERT_TRUE(again.data && *again.data);
    EXPECT_EQ((*again.data)->title(), QStringLiteral("Без ответа"));
    // The test set no author, so this one came with the reply.
    EXPECT_EQ((*again.data)->author()->upn, QStringLiteral("ivan.petrov@go.lumo.test"));
}

TEST_F(TaskChangesStand, SmartFiltersAreKeptOnTheServiceAndARefusedChangeIsUndone) {
    auto& smart = store<TaskSmartFiltersState>();
    runSync(smart.loadAllFilters());
    ASSERT_EQ(smart.allFilters().size(), 2);
    // "Важные в работе": ivan.petrov's important tasks in work.
    EXPECT_GT(smart.allFilters().front()->taskCount(), 0);

    auto mine = std::make_shared<TaskFilter>();
    mine->setTitle(QStringLiteral("Назначенные мной"));
    mine->setOpen(true);
    mine->setAuthor(std::make_shared<const ZanthUser>(*settings->zanthUser()));
    runSync(smart.create(mine));
    // A created filter goes to the end of the list, which is why back() finds it below.
    ASSERT_EQ(smart.allFilters().size(), 3);
    const TaskFilterCountPtr created = smart.allFilters().back();
    // The filter was sent without an id; having one now means the list took over the service's
    // reply.
    ASSERT_TRUE(created->filter()->id());
    EXPECT_EQ(created->filter()->author()->upn, QStringLiteral("ivan.petrov@go.lumo.test")) << "kept its person";
    EXPECT_GT(created->taskCount(), 0);

    // A filter the service does not know: the change is refused and the entry comes back.
    const TaskFilterCountPtr first = smart.allFilters().front();
    // The id is changed on a copy. Changing the listed filter itself would spoil the entry whose
    // return is checked below.
    auto unknown = first->filter()->copyWith();
    unknown->setId(QStringLiteral("sf-404"));
    runSync(smart.edit(unknown));
    EXPECT_TRUE(smart.hasNetworkError());
    // Compares with the entry remembered before the edit, which must be back in its old first
    // place.
    EXPECT_EQ(smart.allFilters().front(), first);
    // Cleared between the steps, so that each later look at the error flag speaks of the call just
    // made.
    smart.clearError();
    runSync(smart.remove(unknown));
    EXPECT_TRUE(smart.hasNetworkError());
    EXPECT_EQ(smart.allFilters().size(), 3);

    smart.clearError();
    runSync(smart.remove(created->filter()));
    EXPECT_FALSE(smart.hasNetworkError());
    EXPECT_EQ(smart.allFilters().size(), 2);
    // A fresh load replaces what the store holds locally, so the count now comes from the service.
    runSync(smart.loadAllFilters());
    EXPECT_EQ(smart.allFilters().size(), 2) << "gone from the service too";
}

TEST_F(TaskChangesStand, ProjectsComeInTheServicesOrderAndAForegroundRefreshEmptiesThemFirst) {
    auto& projects = store<TaskProjectsState>();
    runSync(projects.loadAllProjects());
    ASSERT_EQ(projects.allProject().size(), 4);
    EXPECT_EQ(projects.firstTaskProject()->name, QStringLiteral("Портал сотрудника"));
    EXPECT_EQ(projects.firstTaskProject()->color, 0xFF1E88E5u);
    EXPECT_GT(projects.firstTaskProject()->taskCount, 0);
    // With true the four projects are there when the call is done; with false the list is emptied
    // and the call is done before the new projects arrive.
    runSync(projects.refresh(true));
    EXPECT_EQ(projects.allProject().size(), 4);
    runSync(projects.refresh(false));
    EXPECT_TRUE(projects.allProject().isEmpty());
    // Both conditions are needed, as the test must not end while the load is still under way.
    ASSERT_TRUE(waitUntil([&] { return projects.allProject().size() == 4 && !projects.isLoading(); }));
}

TEST_F(TaskChangesStand, TheModuleStartsTheStoreAndGivesTheHomePageItsTasksInWork) {
    auto& registry = ServiceRegistry::instance();
    const auto& starts = registry.get<StartUpSteps>().otherStates;
    // The start-up steps know the store by this name, and it must be registered once.
    ASSERT_EQ(starts.count(QStringLiteral("TasksState")), 1u);
    const std::shared_ptr<HomeTasksSource> source = registry.get<FeatureSources>().tasks;
    ASSERT_TRUE(source);
    runSync(source->initialize(true));
    // initialize only raises the loading flag; the tasks are asked for by loadActualTasks, which
    // lowers it again.
    EXPECT_TRUE(source->bindableLoading().value());
    runSync(source->loadActualTasks());
    EXPECT_FALSE(source->bindableLoading().value());
    EXPECT_TRUE(source->loadingError().isNull());
    EXPECT_EQ(tasks().actualTasks().size(), 3);
    // One search for the whole sequence shows that initialize sent none. The tasks are read from
    // the store itself, so the source and the store share one list.
    EXPECT_EQ(stand.requests(taskPath("/task/page-search")).size(), 1u);
}

TEST_F(TaskChangesStand, LogoutEndsTheStartedStoresAndTheTasksInWork) {
    auto& registry = ServiceRegistry::instance();
    auto& filters = registry.get<SettingFiltersState>();
    auto& projects = registry.get<TaskProjectsState>();
    runSync(filters.initialize());
    runSync(projects.initialize());
    // The projects may still be on their way when initialize is done. Logout must have something
    // to empty, or the check for an empty list would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return !projects.allProject().isEmpty(); }));
    runSync(tasks().loadActualTasks());
    ASSERT_FALSE(tasks().actualTasks().isEmpty());
    // Set by hand because the start-up steps do not run here. Logout takes it back, and the wait
    // below uses it as the sign that the ending is through.
    settings->setOtherStatesInitialized(true);

    LogoutSteps& steps = registry.get<LogoutSteps>();
    steps.disposeInitializedStates();
    steps.disposeStates();
    ASSERT_TRUE(waitUntil([&] { return !settings->otherStatesInitialized(); }));
    EXPECT_FALSE(filters.isInitialized());
    EXPECT_FALSE(projects.isInitialized());
    EXPECT_TRUE(projects.allProject().isEmpty());
    // Asked with isReady and not with get, since the point is that logout did not make the store
    // merely to end it.
    EXPECT_FALSE(registry.isReady<TaskSmartFiltersState>()) << "never started, never made";
    EXPECT_TRUE(tasks().actualTasks().isEmpty());
}

} // namespace

namespace {

// The home page of each flavour over the whole program's stores.
class HomeTasksByFlavour : public TasksStand, public ::testing::WithParamInterface<App> {
protected:
    // GoogleTest runs the constructor before SetUp, so the flavour is settled before the fixture's
    // SetUp.
    HomeTasksByFlavour() { flavour = GetParam(); }
};

TEST_P(HomeTasksByFlavour, OnlyTheOfficeFlavoursHomePageSearchesTheTasksInWork) {
    runSync(ServiceRegistry::instance().get<workspace::HomePageState>().initialize(), std::chrono::seconds(20));
    const auto searches = stand.requests(taskPath("/task/page-search"));
    // The parameter decides the expected number: one search for zanth, none for vesk.
    EXPECT_EQ(searches.size(), GetParam() == App::zanth ? 1u : 0u);
    // Counts every request under the task service's prefix. For zanth the one search is the only
    // call, and for vesk the service is not called at all.
    EXPECT_TRUE(stand.requests(QStringLiteral("/x-matrix/")).size() == searches.size());
}

INSTANTIATE_TEST_SUITE_P(Flavours, HomeTasksByFlavour, ::testing::Values(App::zanth, App::vesk));

} // namespace
