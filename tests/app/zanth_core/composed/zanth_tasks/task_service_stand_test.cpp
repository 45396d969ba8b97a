// The task service's client and stores over the stand: what each operation sends, with the
// service's headers, and how the stores take the replies, refusals, drops and late replies.
#include "tasks_stand.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/dynamic_configs_state.h"
#include "zanth_tasks/repository/task_repository.h"
#include "zanth_tasks/stores/filtered_tasks_state.h"
#include "zanth_tasks/stores/setting_filters_state.h"
#include "zanth_tasks/stores/task_smart_filters_state.h"
#include "zanth_tasks/stores/tasks_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

using namespace zanth;
using namespace zanth::tasks;
using namespace testing_support;

namespace {

// The prefix of the task service's paths. It picks that service's requests out of all those the
// stand records.
constexpr const char* kBase = "/x-matrix/rest-api";
// The System-Id the client must send once the configuration has been loaded.
constexpr const char* kSystemId = "c9f0f895-fb98-4b91-99f5-51a2d3c4e6b7";
const QString kOlga = QStringLiteral("olga.smirnova@go.lumo.test");

// Builds a full path on the stand from a tail that starts with a slash.
QString path(const char* tail) {
    return QString::fromLatin1(kBase) + QString::fromLatin1(tail);
}

// Parsing and serializing again drops the layout of a literal but keeps the order of its keys, as
// Boost.JSON objects keep insertion order. Comparisons through it therefore also check the order
// in which the client writes the keys.
std::string ordered(std::string_view text) {
    return boost::json::serialize(boost::json::parse(text));
}

// The body as received, in its own key order.
std::string received(const testsupport::RecordedRequest& request) {
    // The parser throws on empty input, and several operations send no body, so an empty body is
    // passed on as an empty string.
    if (request.body.isEmpty())
        return std::string();
    return boost::json::serialize(boost::json::parse(request.body.toStdString()));
}

// Wraps data in the service's reply of success. The value is taken by value and moved in, so a
// large array can be handed over without a copy.
std::string envelopeOf(boost::json::value data) {
    return boost::json::serialize(
        boost::json::object{{"success", true}, {"errors", boost::json::array()}, {"data", std::move(data)}});
}

// Tests of the repository and the stores against the stand, with helpers for the configuration,
// the newest request and a sample filter.
class TaskServiceStand : public TasksStand {
protected:
    // Loads the configuration from which the service headers are filled. The recorded requests are
    // then cleared, so the tests see only their own.
    void loadConfiguration() {
        runSync(ServiceRegistry::instance().get<DynamicConfigsState>().loadDynamicConfigs());
        stand.clearRequests();
    }


    // Gives the newest request to the task service, or an empty one after a noted failure, so that
    // the caller can go on to its own checks.
    testsupport::RecordedRequest lastTaskRequest() {
        const auto requests = stand.requests(QString::fromLatin1(kBase));
        EXPECT_FALSE(requests.empty());
        return requests.empty() ? testsupport::RecordedRequest() : requests.back();
    }

    // Builds an equal filter on each call, so the expected body comes from another object than the
    // one sent. Without an id it stands for a filter still to be created.
    static TaskFilterPtr smartFilter(const char* id) {
        auto filter = std::make_shared<TaskFilter>();
        if (id)
            filter->setId(QString::fromLatin1(id));
        filter->setTitle(QStringLiteral("Важное"));
        filter->setImportant(true);
        return filter;
    }
};

TEST_F(TaskServiceStand, EveryOperationSendsItsRequestWithTheServiceHeaders) {
    loadConfiguration();
    auto newTask = std::make_shared<Task>();
    newTask->setTitle(QStringLiteral("Новая задача"));
    newTask->createdAt = QDateTime(QDate(2025, 3, 5), QTime(10, 0), Qt::LocalTime);
    auto counted = std::make_shared<TaskFilter>();
    counted->setTitle(QStringLiteral("all tasks"));
    counted->setOpen(true);
    // Filled by the run of editTask and read by its body, both through a reference; it has to live
    // as long as the table.
    TaskPtr edited;

    // One row of the table: how to call the operation and what the stand must have received for
    // it.
    struct Operation {
        const char* name;
        std::function<bool()> run; // the result's success
        const char* method;
        QString path;
        // A function and not a string, because the body of editTask depends on the task that its
        // run has fetched. It may be called only after run.
        std::function<std::string()> body; // as the stand must have received it
    };
    // Turns a JSON literal into such a function. Only the pointer is captured, which is enough
    // because string literals live as long as the program.
    const auto json = [](const char* text) { return [text] { return ordered(text); }; };
    // The rows run in this order against one stand that keeps its state: some of them delete, hand
    // over or complete what they name. A new row should name a task or filter that no earlier row
    // has used up.
    const std::vector<Operation> operations = {
        {"searchTasks", [&] { return runSync(repository().searchTasks(std::make_shared<TaskFilter>())).isSuccess(); },
         "POST", path("/task/page-search"),
         json(R"({"data":{"states":["IN_WORK","DONE"],"type":"PROJECT_TASK","searchUserCondition":"OR"},"page":0,"limit":100})")},
        {"loadTask", [&] { return runSync(repository().loadTask(1001)).isSuccess(); }, "GET", path("/task/get/1001"),
         [] { return std::string(); }},
        {"createTask", [&] { return runSync(repository().createTask(newTask)).isSuccess(); }, "POST",
         path("/task-project/save"), [&] { return boost::json::serialize(newTask->toJsonQuery()); }},
        {"editTask",
         [&] {
             // Whatever requests the fetch makes come before the save, and lastTaskRequest reads
             // the newest one only.
             edited = fetched(1011);
             return runSync(repository().editTask(edited, QDateTime(QDate(2026, 5, 1), QTime(23, 59), Qt::LocalTime)))
                 .isSuccess();
         },
         "POST", path("/task-project/save"),
         [&] { return boost::json::serialize(edited->toJsonQuery(QDateTime(QDate(2026, 5, 1), QTime(23, 59), Qt::LocalTime))); }},
        {"loadSmartFilters", [&] { return runSync(repository().loadSmartFilters()).isSuccess(); }, "POST",
         path("/task-project/filterSearchCount"), json("[]")},
        {"getProjects", [&] { return runSync(repository().getProjects()).isSuccess(); }, "POST",
         path("/project/search"), json(R"({"limit":100,"page":0})")},
        {"deleteSmartFilter", [&] { return runSync(repository().deleteSmartFilter(QStringLiteral("sf-2"))).isSuccess(); },
         "DELETE", path("/smart-filter/delete/sf-2"), [] { return std::string(); }},
        {"createSmartFilter", [&] { return runSync(repository().createSmartFilter(smartFilter(nullptr))).isSuccess(); },
         "POST", path("/smart-filter/save"), [] { return boost::json::serialize(smartFilter(nullptr)->toJson()); }},
        {"editSmartFilter", [&] { return runSync(repository().editSmartFilter(smartFilter("sf-1"))).isSuccess(); },
         "POST", path("/smart-filter/save"), [] { return boost::json::serialize(smartFilter("sf-1")->toJson()); }},
        {"fetchTaskFiltersCount", [&] { return runSync(repository().fetchTaskFiltersCount({counted})).isSuccess(); },
         "POST", path("/task-project/mainFilterSearchCount"),
         json(R"([{"name":"all tasks","filterTaskDto":{"states":["IN_WORK"],"type":"PROJECT_TASK","searchUserCondition":"OR","onlyOpen":true}}])")},
        {"searchBySmartFilter", [&] { return runSync(repository().searchBySmartFilter(QStringLiteral("sf-1"))).isSuccess(); },
         "POST", path("/task-project/getBySmartFilter"), json(R"({"data":"sf-1","page":0,"limit":100})")},
        {"delegateToUser", [&] { return runSync(repository().delegateToUser(1002, kOlga)).isSuccess(); }, "POST",
         path("/task-project/1002/delegate"), [] { return std::string(); }},
        {"returnTaskToWork", [&] { return runSync(repository().returnTaskToWork(1020)).isSuccess(); }, "POST",
         path("/task-project/returnToWork/1020"), [] { return std::string(); }},
        {"executeTask", [&] { return runSync(repository().executeTask(1017, QString())).isSuccess(); }, "POST",
         path("/task-project/execute"), json(R"({"task":{"id":1017,"type":"PROJECT_TASK"}})")},
        {"deleteTask", [&] { return runSync(repository().deleteTask(1018)).isSuccess(); }, "POST",
         path("/task-project/remove"), json(R"({"id":1018,"type":"PROJECT_TASK"})")},
    };
    testsupport::RecordedRequest delegation;
    for (const Operation& operation : operations) {
        // Cleared for each row, so a row that sends nothing cannot pass on the request of the row
        // before.
        stand.clearRequests();
        EXPECT_TRUE(operation.run()) << operation.name;
        const testsupport::RecordedRequest request = lastTaskRequest();
        // Kept for the checks after the loop, since the next row clears the recorded requests.
        if (std::string(operation.name) == "delegateToUser")
            delegation = request;
        EXPECT_EQ(request.method, QString::fromLatin1(operation.method)) << operation.name;
        EXPECT_EQ(request.path, operation.path) << operation.name;
        // This body is not JSON, and received would throw on parsing it.
        if (std::string(operation.name) != "delegateToUser") {
            EXPECT_EQ(received(request), operation.body()) << operation.name;
        }
        // Both headers are checked for every row, whether it is a GET, a POST or a DELETE.
        EXPECT_EQ(request.header(u"App-Id"), QStringLiteral("lumo-tasks")) << operation.name;
        EXPECT_EQ(request.header(u"System-Id"), QString::fromLatin1(kSystemId)) << operation.name;
    }
    // The delegation's body is the bare UPN under the JSON type, and the stand applied it.
    EXPECT_EQ(delegation.body, QByteArrayLiteral("olga.smirnova@go.lumo.test"));
    EXPECT_EQ(delegation.header(u"Content-Type"), QStringLiteral("application/json"));
    // Depends on the delegation row having run: the stand no longer gives the task to a user it
    // has been handed away from.
    EXPECT_FALSE(runSync(repository().loadTask(1002)).isSuccess()) << "handed over, no longer ivan.petrov's";
}

// Does not call loadConfiguration, so the client has no values for the headers. It must send them
// all the same, and the calls must succeed.
TEST_F(TaskServiceStand, WithoutAConfigurationTheHeadersGoOutEmpty) {
    for (const auto& run : std::vector<std::function<bool()>>{
             [&] { return runSync(repository().loadSmartFilters()).isSuccess(); },
             [&] { return runSync(repository().loadTask(1001)).isSuccess(); }}) {
        stand.clearRequests();
        EXPECT_TRUE(run());
        const auto request = lastTaskRequest();
        // A missing header reads as null, an empty one as empty but not null. Only both checks
        // together show that the header went out without a value.
        EXPECT_FALSE(request.header(u"App-Id").isNull());
        EXPECT_TRUE(request.header(u"App-Id").isEmpty());
        EXPECT_FALSE(request.header(u"System-Id").isNull());
        EXPECT_TRUE(request.header(u"System-Id").isEmpty());
    }
}

TEST_F(TaskServiceStand, TheStandRefusesACallWithoutTheServiceHeaders) {
    // The base URL already ends with the prefix, so path's own prefix is cut off again before the
    // two are joined.
    const QString url = repository().baseUrl() + path("/task-project/filterSearchCount").mid(int(strlen(kBase)));
    // Posts through the bare HTTP client, because the repository would add the headers by itself.
    // A refusal arrives as an exception, whose status is returned like that of a normal reply.
    const auto statusOf = [&](HeaderList headers) {
        RequestOptions options;
        options.headers = std::move(headers);
        try {
            return runSync(api().post(url, boost::json::array(), options)).statusCode;
        } catch (const HttpClientException& e) {
            return e.failure().status();
        }
    };
    EXPECT_EQ(statusOf({}), 400);
    EXPECT_EQ(statusOf({{QStringLiteral("App-Id"), QStringLiteral("lumo-tasks")}}), 400);
    // The stand asks for the headers' presence and not for their values: none or one alone gives
    // 400, both empty give 200. That is why the calls without a configuration succeed.
    EXPECT_EQ(statusOf({{QStringLiteral("App-Id"), QStringLiteral("")}, {QStringLiteral("System-Id"), QStringLiteral("")}}),
              200);
}

TEST_F(TaskServiceStand, RefusalsAndUnreadableRepliesFailWithTheOperationsTexts) {
    // The author alone removes; an assignee gets the service's refusal.
    const auto refused = runSync(repository().deleteTask(1001));
    EXPECT_FALSE(refused.isSuccess());
    EXPECT_TRUE(fetched(1001)) << "still there";

    // An identifier is one path segment, whatever it holds.
    stand.clearRequests();
    EXPECT_FALSE(runSync(repository().deleteSmartFilter(QStringLiteral("sf/1 ?x"))).isSuccess());
    // The slash, the space and the question mark are sent as %2F, %20 and %3F. Unescaped, the
    // slash would begin another path segment and the question mark a query.
    EXPECT_EQ(lastTaskRequest().path, path("/smart-filter/delete/sf%2F1%20%3Fx"));

    // Success without data is a failure when a task is loaded, since there is nothing to show; the
    // result carries the operation's own text.
    testsupport::StandScript empty;
    empty.path = path("/task/get/{id}");
    empty.json = R"({"success":true,"errors":[]})";
    stand.script(empty);
    const auto noTask = runSync(repository().loadTask(1001));
    EXPECT_EQ(noTask.errorMessage(), QStringLiteral("Не удалось получить детальную информацию по задаче"));

    // The trailing underscore is needed because xor is a reserved word in C++, an alternative
    // spelling of an operator.
    testsupport::StandScript xor_;
    xor_.path = path("/task-project/filterSearchCount");
    // The reply is well formed and reports success, but the filter's search condition is one the
    // reader does not accept. The whole load fails then, with the operation's text.
    xor_.json = envelopeOf(boost::json::array{boost::json::object{
        {"filter", boost::json::object{{"id", "sf-9"}, {"searchUserCondition", "XOR"}}}, {"taskCount", 1}}});
    stand.script(xor_);
    const auto filters = runSync(repository().loadSmartFilters());
    EXPECT_EQ(filters.errorMessage(), QStringLiteral("Не удалось загрузить список смарт-фильтров"))
        << filters.errorMessage().toStdString();

    // Bad replies: an HTML 502, a non-JSON 200, decisions as an object, a huge title.
    struct Bad {
        // A row fills either json or body: body holds the replies that are not JSON.
        int status;
        std::string json;
        QString body;
    };
    const std::string longTitle(10000, 'x');
    // Three ways to be unreadable: an error status, a body that does not parse, and JSON in which
    // a field has the wrong type.
    const Bad bad[] = {
        {502, {}, QStringLiteral("<html><body>Bad Gateway</body></html>")},
        {200, {}, QStringLiteral("not json")},
        {200, envelopeOf(boost::json::array{boost::json::object{{"id", 1}, {"decisions", boost::json::object()}}}), {}},
    };
    for (const Bad& b : bad) {
        testsupport::StandScript script;
        script.path = path("/task/page-search");
        script.status = b.status;
        script.json = b.json;
        script.body = b.body;
        stand.script(script);
        const auto result = runSync(repository().searchTasks(std::make_shared<TaskFilter>()));
        // Only the beginning is compared, as the rest of the message may differ with the kind of
        // failure.
        EXPECT_TRUE(result.errorMessage().startsWith(QStringLiteral("Не удалось загрузить задачи")))
            << result.errorMessage().toStdString();
    }
    testsupport::StandScript huge;
    huge.path = path("/task/page-search");
    // The huge title needs a script of its own because it must be read and not fail. The date
    // names a day that does not exist, 31 February.
    huge.json = envelopeOf(boost::json::array{boost::json::object{{"id", 1}, {"name", longTitle}, {"dateCreated", "31.02.2025"}}});
    stand.script(huge);
    const auto read = runSync(repository().searchTasks(std::make_shared<TaskFilter>()));
    ASSERT_TRUE(read.isSuccess());
    EXPECT_EQ(read.items->front()->title().size(), 10000);
    // A creation date that cannot be read leaves the field unset and does not cost the task or the
    // reply.
    EXPECT_FALSE(read.items->front()->createdAt);
}

TEST_F(TaskServiceStand, AReplyOfTenThousandTasksIsTakenWholeAndAFailedLoadKeepsIt) {
    // Far more than the limit of 100 the search asks for: the store takes what the reply holds and
    // does not cut it.
    boost::json::array many;
    for (int i = 0; i < 10000; ++i)
        many.push_back(boost::json::object{{"id", i}, {"name", "задача " + std::to_string(i)}, {"state", "IN_WORK"}});
    testsupport::StandScript big;
    big.path = path("/task/page-search");
    big.json = envelopeOf(std::move(many));
    stand.script(big);
    auto& filtered = store<FilteredTasksState>();
    runSync(filtered.loadResult(std::make_shared<TaskFilter>()));
    EXPECT_EQ(filtered.filteredTasks().size(), 10000);
    // The list for display could hold date headings besides the tasks, so an equal count means
    // that none was put in.
    EXPECT_EQ(filtered.filteredListTaskItem().size(), 10000) << "all created today: no heading";

    testsupport::StandScript broken;
    broken.path = path("/task/page-search");
    broken.body = QStringLiteral("not json");
    stand.script(broken);
    runSync(filtered.loadResult(std::make_shared<TaskFilter>()));
    // The second load fails on its reply. The earlier tasks must stay beside the error text, and
    // the loading flag must come down on this path too.
    EXPECT_EQ(filtered.filteredTasks().size(), 10000);
    EXPECT_TRUE(filtered.error().startsWith(QStringLiteral("Не удалось загрузить задачи")));
    EXPECT_FALSE(filtered.isLoading());
}

TEST_F(TaskServiceStand, ADroppedConnectionPostsTheNoConnectionEventWhoseRetryResendsTheBody) {
    auto& tasks = store<TasksState>();
    const TaskPtr task = fetched(1017);
    ASSERT_TRUE(task);
    testsupport::StandScript drop;
    drop.path = path("/task-project/execute");
    drop.fault = testsupport::StandFault::Drop;
    drop.times = 0;
    // The script's id is kept so that the drop can be lifted before the retry; otherwise the retry
    // would meet the same fault.
    const auto dropId = stand.script(drop);
    // Set up before the call, as it has to be listening when the event is posted.
    NoConnectionWatch watch;
    runSync(tasks.changeTaskStatus(task, TaskStatus::done, QStringLiteral("Готово, отчёт во вложении")));
    drainEvents();
    // One dropped operation, one event. Neither the store nor the client may post a second.
    ASSERT_EQ(watch.count, 1);
    // The new status is taken only after the service has confirmed it, so the task is still in
    // work.
    EXPECT_EQ(task->status(), TaskStatus::inProgress);
    stand.removeScript(dropId);
    // What was sent before the retry is forgotten, so the count of one below speaks of the retry
    // alone.
    stand.clearRequests();
    // Runs the operation again without being given the task or the report; the event has to carry
    // both. The call returns before the reply is in, hence the wait for the status.
    watch.retry();
    ASSERT_TRUE(waitUntil([&] { return task->status() == TaskStatus::done; }));
    const auto sent = stand.requests(path("/task-project/execute"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(received(sent.front()),
              ordered(R"({"task":{"id":1017,"type":"PROJECT_TASK"},"decision":{"report":"Готово, отчёт во вложении"}})"));
    ASSERT_EQ(task->decisions().size(), 1);
    // The report typed before the connection was lost ends up in the task, once and not twice.
    EXPECT_EQ(task->decisions().front().report(), QStringLiteral("Готово, отчёт во вложении"));
}

TEST_F(TaskServiceStand, TheHomePagesTasksInWorkComeInDeadlineOrder) {
    auto& tasks = store<TasksState>();
    runSync(tasks.loadActualTasks());
    const auto searches = stand.requests(path("/task/page-search"));
    ASSERT_EQ(searches.size(), 1u);
    // The home page asks for three tasks in work at most, with the user both as responsible and as
    // author. OR joins the two, so a task of either kind is found.
    EXPECT_EQ(received(searches.front()),
              ordered(R"({"data":{"states":["IN_WORK"],"responsible":[{"upn":"ivan.petrov@go.lumo.test"}],"type":"PROJECT_TASK","authors":[{"upn":"ivan.petrov@go.lumo.test"}],"searchUserCondition":"OR"},"page":0,"limit":3})"));
    EXPECT_EQ(tasks.actualTasks().size(), 3);

    // The deadlines are counted from the present moment, so that overdue and tomorrow stay true
    // whenever the test runs.
    const QDateTime now = QDateTime::currentDateTime();
    const auto plan = [](const QDateTime& end) {
        return boost::json::object{{"end", end.toUTC().toString(Qt::ISODateWithMs).toStdString()}};
    };
    testsupport::StandScript reply;
    reply.path = path("/task/page-search");
    reply.json = envelopeOf(boost::json::array{
        boost::json::object{{"id", 1}, {"name", "tomorrow"}, {"executionPlan", plan(now.addDays(1))}},
        boost::json::object{{"id", 2}, {"name", "undated"}},
        boost::json::object{{"id", 3}, {"name", "overdue"}, {"executionPlan", plan(now.addDays(-2))}},
    });
    stand.script(reply);
    runSync(tasks.loadActualTasks());
    QStringList order;
    for (const TaskPtr& task : tasks.actualTasks())
        order << task->title();
    // The reply has them as tomorrow, undated, overdue, so the store has sorted. The task without
    // a deadline comes after the overdue one and before the one still to come.
    EXPECT_EQ(order, (QStringList{"overdue", "undated", "tomorrow"}));

    // A failed load keeps the list and keeps its text.
    testsupport::StandScript failing;
    failing.path = path("/task/page-search");
    failing.status = 502;
    failing.body = QStringLiteral("<html>502</html>");
    stand.script(failing);
    runSync(tasks.loadActualTasks());
    // The three tasks of the scripted reply are still there after the 502; only the error text is
    // new.
    EXPECT_EQ(tasks.actualTasks().size(), 3);
    EXPECT_TRUE(tasks.taskLoadingError().startsWith(QStringLiteral("Не удалось загрузить задачи")));
    EXPECT_FALSE(tasks.tasksListLoading());
}

TEST_F(TaskServiceStand, StandardFilterCountsLandByNameAndVisibilitySurvivesARestart) {
    auto& filters = store<SettingFiltersState>();
    EXPECT_EQ(filters.titleByName(QStringLiteral("assigned-by-me")), QStringLiteral("Назначил я"));
    // A name without a title and no name at all both give an empty result, not an empty text.
    EXPECT_FALSE(filters.titleByName(QStringLiteral("deadline")));
    EXPECT_FALSE(filters.titleByName(std::nullopt));

    testsupport::StandScript counts;
    counts.path = path("/task-project/mainFilterSearchCount");
    // The counts come in another order than the filters, with a name in the middle that belongs to
    // no standard filter and without one for today.
    counts.json = envelopeOf(boost::json::array{boost::json::object{{"name", "completed"}, {"taskCount", 4}},
                                                boost::json::object{{"name", "Важноеsf-1"}, {"taskCount", 9}},
                                                boost::json::object{{"name", "all tasks"}, {"taskCount", 7}}});
    stand.script(counts);
    runSync(filters.initialize());
    EXPECT_TRUE(filters.isInitialized());
    EXPECT_FALSE(filters.isLoadingGeneralCounts());
    EXPECT_EQ(filters.showFilterAll()->taskFilterCount()->taskCount(), 7);
    // The reply did not mention this filter, so its count stays at zero.
    EXPECT_EQ(filters.showFilterToday()->taskFilterCount()->taskCount(), 0);
    EXPECT_EQ(filters.showFilterCompleted()->taskFilterCount()->taskCount(), 4);
    const auto sent = stand.requests(path("/task-project/mainFilterSearchCount"));
    ASSERT_EQ(sent.size(), 1u);
    const auto names = boost::json::parse(sent.front().body.toStdString()).as_array();
    // All four standard filters are asked for in one request, in a fixed order: deadline is the
    // second.
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[1].at("name").as_string(), "deadline");

    // Against the stand's own counts: 500 names it does not know are ignored too.
    runSync(filters.loadCountsGeneralFilters());
    EXPECT_GT(filters.showFilterAll()->taskFilterCount()->taskCount(), 0);
    boost::json::array many;
    for (int i = 0; i < 500; ++i)
        many.push_back(boost::json::object{{"name", "unknown-" + std::to_string(i)}, {"taskCount", i}});
    counts.json = envelopeOf(std::move(many));
    stand.script(counts);
    // Read before the next load, whose 500 unknown names must neither change this count nor reset
    // it to zero.
    const std::int64_t before = filters.showFilterAll()->taskFilterCount()->taskCount();
    runSync(filters.loadCountsGeneralFilters(true));
    EXPECT_EQ(filters.showFilterAll()->taskFilterCount()->taskCount(), before);

    // A filter that is switched off disappears from the sections, though the store still has it.
    filters.showFilterToday()->triggerEnabled(false);
    EXPECT_EQ(filters.listSections().size(), 3);
    // The values must be written to the file before a second settings object reads the same file.
    settings->syncPreferences();
    auto reopened = makeSettings(dir.filePath("prefs.ini"), std::make_shared<InMemorySecureStore>());
    // Built directly and not taken from the registry, which would hand out the store already in
    // use and prove nothing about a restart. The settings are declared first, so they outlive the
    // store that refers to them.
    SettingFiltersState again(repository(), *reopened);
    EXPECT_FALSE(again.showFilterToday()->isEnabled());
    EXPECT_TRUE(again.showFilterAll()->isEnabled());
}

TEST_F(TaskServiceStand, ATaskTheStandRefusesToRemoveReturnsToItsPlaceInBothLists) {
    auto& tasks = store<TasksState>();
    auto& filtered = store<FilteredTasksState>();
    runSync(tasks.loadActualTasks());
    runSync(filtered.loadResult(store<SettingFiltersState>().showFilterAll()->taskFilterCount()->filter()));
    // A task olga.smirnova set: ivan.petrov may not remove it.
    TaskPtr foreign;
    // The task is searched for by its author and not named by id, so the test depends only on one
    // such task being among the tasks in work.
    for (const TaskPtr& task : tasks.actualTasks()) {
        if (task->author() && task->author()->upn == kOlga)
            foreign = task;
    }
    ASSERT_TRUE(foreign);
    // Its place is noted before the removal, since the test is about the position and not merely
    // about the task being present.
    const qsizetype actualAt = tasks.actualTasks().indexOf(foreign);
    qsizetype filteredAt = -1;
    // Matched by id, because the two lists were loaded by separate requests and need not hold the
    // same object for the task.
    for (qsizetype i = 0; i < filtered.filteredTasks().size(); ++i) {
        if (filtered.filteredTasks()[i]->id == foreign->id)
            filteredAt = i;
    }
    ASSERT_GE(filteredAt, 0);
    const TaskPtr listed = filtered.filteredTasks()[filteredAt];
    runSync(tasks.remove(foreign));
    EXPECT_EQ(tasks.actualTasks().indexOf(foreign), actualAt);
    // Guards the index on the next line: if the task had not come back, the list could be too
    // short for it.
    ASSERT_GT(filtered.filteredTasks().size(), filteredAt);
    // The filtered list must hold its own former object again, not the one that was passed to
    // remove.
    EXPECT_EQ(filtered.filteredTasks()[filteredAt], listed);
}

TEST_F(TaskServiceStand, SmartFiltersLoadOnceForAnUnknownIdAndALaterLoadOwnsTheList) {
    auto& smart = store<TaskSmartFiltersState>();
    runSync(smart.loadAllFilters());
    EXPECT_EQ(smart.allFilters().size(), 2);
    stand.clearRequests();
    // A filter already in the list is answered from there, and the request count shows that the
    // service was not asked.
    EXPECT_TRUE(runSync(smart.getFilterById(QStringLiteral("sf-1"))));
    EXPECT_TRUE(stand.requests(path("/task-project/filterSearchCount")).empty());
    // An unknown id costs exactly one reload, as the filter may be new on the service. If it is
    // still unknown after that, the result is empty.
    EXPECT_FALSE(runSync(smart.getFilterById(QStringLiteral("sf-404"))));
    EXPECT_EQ(stand.requests(path("/task-project/filterSearchCount")).size(), 1u);

    // Filter A's reply comes late, after B's: B's title keeps B's tasks.
    auto& filtered = store<FilteredTasksState>();
    testsupport::StandScript late;
    late.path = path("/task-project/getBySmartFilter");
    // Long enough for the second filter's load to be started and finished while the first reply is
    // still held back.
    late.delayMs = 600;
    late.json = R"({"success":true,"errors":[],"data":[{"id":1,"name":"из фильтра A"}],"page":0,"total":1,"limit":100})";
    stand.script(late);
    runSync(filtered.initialize(std::nullopt, QStringLiteral("sf-1"), nullptr));
    // Without this wait the second filter might take over before the first request had left, and
    // there would be no late reply to withstand.
    ASSERT_TRUE(waitUntil([&] { return stand.requests(path("/task-project/getBySmartFilter")).size() == 1; }));
    const TaskFilterPtr b = store<SettingFiltersState>().showFilterAll()->taskFilterCount()->filter();
    // The second load starts while the first is open; from here on the list belongs to it.
    runSync(filtered.initialize(QStringLiteral("all"), std::nullopt, nullptr));
    ASSERT_TRUE(waitUntil([&] { return !filtered.isLoading(); }));
    // Past the late reply's arrival.
    QElapsedTimer waited;
    waited.start();
    // Waits on time alone, 900 ms against the delay of 600, so the result of the call is not
    // needed. The event loop has to keep running meanwhile, or the late reply would not be
    // delivered at all.
    waitUntil([&] { return waited.elapsed() > 900; }, 2000);
    EXPECT_EQ(filtered.currentTaskFilter(), b);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(filtered.filteredTasks().isEmpty());
    for (const TaskPtr& task : filtered.filteredTasks())
        EXPECT_NE(task->title(), QStringLiteral("из фильтра A"));
}

} // namespace
