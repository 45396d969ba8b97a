// The task service's values and their three filter forms, in the exact key order the service
// reads; Moscow time unless a case says otherwise.
#include "app/zanth_common/utils/frozen_time.h"
#include "zanth_common/utils/dates.h"
#include "zanth_common/utils/json.h"
#include "zanth_tasks/models/task.h"
#include "zanth_tasks/models/task_filter.h"

#include <boost/json.hpp>

#include <gtest/gtest.h>

#include <memory>

using namespace zanth;
using namespace zanth::tasks;

namespace {

// Compact text of a JSON document as written, so that key order counts.
std::string ordered(std::string_view text) {
    // Boost.JSON objects keep the order in which their keys were inserted, so parsing and
    // serialising again drops only the spacing of the expected text.
    return boost::json::serialize(boost::json::parse(text));
}

// Both sides of a comparison pass through the same serialiser and are compared as text. Comparing
// two boost::json values directly would ignore the order of keys and let a reordered body pass.
std::string written(const boost::json::value& value) {
    return boost::json::serialize(value);
}

// A null upn leaves the field as the constructor made it, which gives a person who cannot be named
// in a query. Everyone gets the same guid and name, so the tests tell people apart by upn alone.
UserPtr person(const char* upn) {
    auto user = std::make_shared<ZanthUser>(QStringLiteral("guid-1"));
    if (upn)
        user->upn = QString::fromUtf8(upn);
    user->name = QStringLiteral("Иван");
    user->surname = QStringLiteral("Петров");
    return user;
}

// as_object throws when the text holds something other than an object. The parsed document is a
// temporary that lives until fromJson has returned.
TaskPtr taskOf(std::string_view json) {
    return Task::fromJson(boost::json::parse(json).as_object());
}

// Adds nothing to the frozen clock of its base. It gives the suite its name and serves as the base
// of the Berlin fixture below.
class TaskModels : public testing_support::FrozenTimeTest {};

TEST_F(TaskModels, SearchFormsOfFiltersKeepTheirKeysInOrder) {
    // Frozen at 15 May 2024 12:00 Moscow: today runs from 14 May 21:00 to 15 May 21:00 UTC.
    const std::string today = R"({"start":"2024-05-14T21:00:00.000Z","end":"2024-05-15T21:00:00.000Z"})";
    // One row: a change made to a new filter and the query expected from it. The name is printed
    // when the comparison fails.
    struct Case {
        const char* name;
        std::function<void(TaskFilter&)> set;
        std::string expected;
    };
    const Case cases[] = {
        {"default", [](TaskFilter&) {}, R"({"states":["IN_WORK","DONE"],"type":"PROJECT_TASK","searchUserCondition":"OR"})"},
        {"explicit empty statuses win over the flags",
         [](TaskFilter& f) {
             // The list is present but empty, which differs from no list at all: the query falls
             // back to both default states and the completed flag is not consulted. The next case
             // sets the flag without a list and gets DONE alone.
             f.statuses = QList<TaskStatus>();
             f.setCompleted(true);
         },
         R"({"states":["IN_WORK","DONE"],"type":"PROJECT_TASK","searchUserCondition":"OR"})"},
        {"completed alone", [](TaskFilter& f) { f.setCompleted(true); },
         R"({"states":["DONE"],"type":"PROJECT_TASK","searchUserCondition":"OR"})"},
        {"an assignee without UPN sends no responsible",
         [](TaskFilter& f) {
             // The assignee is set, yet the query has no "responsible" key, since there is no UPN
             // to send. The author has one and goes out as a list of one. The null search text
             // likewise produces no "text" key.
             f.setAssignee(person(nullptr));
             f.setAuthor(person("ivan.petrov@go.lumo.test"));
             f.setSearchText(QString());
             f.searchUserCondition = Condition::AND;
         },
         R"({"states":["IN_WORK","DONE"],"type":"PROJECT_TASK","authors":[{"upn":"ivan.petrov@go.lumo.test"}],"searchUserCondition":"AND"})"},
        {"today, deadline and end range give one executionPlanEndDate",
         [](TaskFilter& f) {
             // All three flags ask for the same range, and it is written once. With them on,
             // neither the plan range of January nor the fact range set below reaches the expected
             // query.
             f.setToday(true);
             f.setDeadline(true);
             f.setExecutionPlanEndRange(true);
             f.setExecutionFact(std::make_shared<ZanthDateTimeRange>(local(2024, 5, 1), std::nullopt));
             f.setExecutionPlan(std::make_shared<ZanthDateTimeRange>(local(2024, 1, 1), local(2024, 2, 1)));
         },
         R"({"states":["IN_WORK","DONE"],"type":"PROJECT_TASK","executionPlanEndDate":)" + today +
             R"(,"searchUserCondition":"OR"})"},
        {"project, importance, text and a start range",
         [](TaskFilter& f) {
             auto project = std::make_shared<TaskProject>();
             project->id = 7;
             f.setProject(project);
             // The importance flag adds its key when set; the other cases leave it unset and their
             // queries carry no isImportance at all.
             f.setImportant(true);
             f.setSearchText(QStringLiteral("отчёт"));
             f.setOpen(true);
             // A range open at one end sends only the bound it has. Midnight on 1 May in Moscow,
             // three hours ahead of UTC, becomes 21:00 on 30 April, and no "end" key follows.
             f.setExecutionPlan(std::make_shared<ZanthDateTimeRange>(local(2024, 5, 1), std::nullopt));
         },
         R"({"parent":{"id":7,"type":"PROJECT"},"isImportance":true,"text":"отчёт","states":["IN_WORK"],"type":"PROJECT_TASK","executionPlanStartDate":{"start":"2024-04-30T21:00:00.000Z"},"searchUserCondition":"OR"})"},
    };
    for (const Case& c : cases) {
        // Each case starts from a new filter, so nothing set by an earlier row can leak into a
        // later one.
        TaskFilter filter;
        c.set(filter);
        EXPECT_EQ(written(filter.toJsonQuery()), ordered(c.expected)) << c.name;
    }
}

TEST_F(TaskModels, TheStoredFormOfADefaultFilterAndACountEntryOfTheDeadlineFilter) {
    TaskFilter filter;
    // The stored form writes the six flags even when false, together with the condition, but no
    // keys for the unset id, title, people or statuses. The end range flag has no key here, which
    // is why it is lost on reading back.
    EXPECT_EQ(written(filter.toJson()),
              ordered(R"({"isInWork":false,"isToday":false,"searchUserCondition":"OR","isCompleted":false,"onlyOpen":false,"isImportance":false,"isDeadline":false})"));
    EXPECT_EQ(filter.countName(), QString());

    TaskFilter deadline;
    // The title becomes the "name" of the entry, beside the nested filter.
    deadline.setTitle(QStringLiteral("deadline"));
    deadline.setToday(true);
    deadline.setDeadline(true);
    deadline.setOpen(true);
    deadline.setExecutionPlanEndRange(true);
    deadline.setAssignee(person("ivan.petrov@go.lumo.test"));
    // The nested filter is the search query with onlyOpen and isDeadline appended after the
    // condition. The plain search form turns the open flag into states only, as the last case of
    // the table above shows. isToday is set too but gets no key of its own.
    EXPECT_EQ(written(deadline.toJsonAsFilterInfoDto()),
              ordered(R"({"name":"deadline","filterTaskDto":{"states":["IN_WORK"],"responsible":[{"upn":"ivan.petrov@go.lumo.test"}],"type":"PROJECT_TASK","executionPlanEndDate":{"start":"2024-05-14T21:00:00.000Z","end":"2024-05-15T21:00:00.000Z"},"searchUserCondition":"OR","onlyOpen":true,"isDeadline":true}})"));
}

TEST_F(TaskModels, AStoredFilterReadBackKeepsItsPeopleStatusesAndInWorkButNotTheEndRange) {
    TaskFilter filter;
    filter.setId(QStringLiteral("sf-1"));
    filter.setTitle(QStringLiteral("Мои"));
    filter.setAssignee(person("ivan.petrov@go.lumo.test"));
    filter.setAuthor(person("olga.smirnova@go.lumo.test"));
    filter.setInWork(true);
    filter.setExecutionPlanEndRange(true);
    // Neither status is one of the default pair's IN_WORK, so a reader that lost the list could
    // not pass by falling back to defaults.
    filter.statuses = QList<TaskStatus>{TaskStatus::done, TaskStatus::onConfirmation};
    filter.searchUserCondition = Condition::AND;
    const TaskFilterPtr back = TaskFilter::fromJson(filter.toJson());
    EXPECT_EQ(back->id(), filter.id());
    EXPECT_EQ(back->title(), filter.title());
    EXPECT_EQ(back->statuses, filter.statuses);
    // An ASSERT, because the lines below dereference both people.
    ASSERT_TRUE(back->assignee() && back->author());
    EXPECT_EQ(back->assignee()->upn, QStringLiteral("ivan.petrov@go.lumo.test"));
    EXPECT_EQ(back->author()->upn, QStringLiteral("olga.smirnova@go.lumo.test"));
    EXPECT_TRUE(back->isInWork());
    EXPECT_FALSE(back->isExecutionPlanEndRange());
    EXPECT_EQ(back->searchUserCondition, Condition::AND);
    // The full user form's key wins where both are given.
    const auto both = TaskFilter::fromJson(boost::json::parse(
        R"({"executor":{"userPrincipalName":"a@go.lumo.test","upn":"b@go.lumo.test"}})").as_object());
    EXPECT_EQ(both->assignee()->upn, QStringLiteral("a@go.lumo.test"));
    // A copy drops statuses and isInWork, keeps the end range; isToday takes no part in equality.
    const TaskFilterPtr copy = filter.copyWith();
    // Statuses are optional, so this checks that the copy has no list, not that it has an empty
    // one.
    EXPECT_FALSE(copy->statuses);
    EXPECT_FALSE(copy->isInWork());
    EXPECT_TRUE(copy->isExecutionPlanEndRange());
    // With the statuses put back, the two filters still differ in isInWork, true in the original
    // and false in the copy, and now in isToday. They compare equal all the same, so equality
    // cannot be used to detect a change of either flag.
    copy->statuses = filter.statuses;
    copy->setToday(true);
    EXPECT_TRUE(*copy == filter);
}

TEST_F(TaskModels, ReadersFallBackToDefaultsAndRefuseWrongShapes) {
    // A task with nothing but an id must still be readable: absent fields give defaults or empty
    // values, and a missing deadline formats as empty text.
    const TaskPtr bare = taskOf(R"({"id":5})");
    EXPECT_EQ(bare->status(), TaskStatus::inProgress);
    EXPECT_TRUE(bare->title().isEmpty());
    EXPECT_TRUE(bare->decisions().isEmpty());
    EXPECT_FALSE(bare->deadline());
    EXPECT_TRUE(bare->deadlineFormat().isEmpty());
    // An unknown state does not fail the reading of the task but counts as in progress.
    EXPECT_EQ(taskOf(R"({"state":"FOO"})")->status(), TaskStatus::inProgress);
    EXPECT_EQ(taskOf(R"({"state":"ON_CONFIRMATION"})")->status(), TaskStatus::onConfirmation);
    // The quotes belong to the raw literals, so the text built for the first value is
    // {"importance":"high"}. The match is exact: lower case does not count as important.
    for (const char* importance : {R"("high")", R"("LOW")", R"("x")"})
        EXPECT_FALSE(taskOf(std::string(R"({"importance":)") + importance + "}")->isImportant()) << importance;
    EXPECT_TRUE(taskOf(R"({"importance":"HIGH"})")->isImportant());
    // An unparsable date is no date, not an error.
    EXPECT_FALSE(taskOf(R"({"dateCreated":"вчера","executionPlan":{"end":"31.02"}})")->deadline());

    // Six digits after the hash are read as an opaque colour: 1e88e5 becomes FF1E88E5. Writing
    // gives eight lower-case digits, alpha first and without the hash, so the text does not come
    // back as it was read. The unknown type falls back to project.
    const TaskProject project = TaskProject::fromJson(boost::json::parse(R"({"color":"#1e88e5","type":"ODD"})").as_object());
    EXPECT_EQ(project.color, 0xFF1E88E5u);
    EXPECT_EQ(project.type, TaskProjectType::project);
    EXPECT_EQ(TaskProject::fromJson(boost::json::object()).color, 0x73000000u);
    EXPECT_EQ(project.toJson().at("color").as_string(), "ff1e88e5");

    // A wrong JSON shape is an error, unlike a missing field or an unknown state. Here an object
    // stands where a list of decisions belongs.
    EXPECT_THROW(taskOf(R"({"decisions":{"report":"x"}})"), json::ReadError);
    // The condition has no fallback for an unknown word, in contrast to a task's state.
    EXPECT_THROW(TaskFilter::fromJson(boost::json::parse(R"({"searchUserCondition":"XOR"})").as_object()), json::ReadError);
    EXPECT_THROW(TaskFilter::fromJson(boost::json::parse(R"({"statuses":["DONE",null]})").as_object()), json::ReadError);
    EXPECT_THROW(TaskFilter::fromJson(boost::json::parse(R"({"isToday":"yes"})").as_object()), json::ReadError);

    // Equality leaves out the editor and the date of the change.
    const TaskPtr a = taskOf(R"({"id":1,"name":"A","editor":{"upn":"x"},"dateModify":"2024-05-01T10:00:00Z"})");
    const TaskPtr b = taskOf(R"({"id":1,"name":"A","editor":{"upn":"y"}})");
    // The pointers are dereferenced to compare contents; comparing a and b themselves would
    // compare addresses.
    EXPECT_TRUE(*a == *b);
}

TEST_F(TaskModels, TheSaveBodyPlansWholeLocalDays) {
    // Dates without an offset are read as local time, so 10:00 and 18:00 here are Moscow hours.
    const TaskPtr task = taskOf(R"({"id":42,"name":"Отчёт","dateCreated":"2025-03-05T10:00:00",
        "executionPlan":{"end":"2025-03-10T18:00:00"},"importance":"HIGH","canDelegate":true,
        "responsible":{"upn":"olga.smirnova@go.lumo.test"}})");
    // The plan starts at midnight of the creation day and ends at 23:59 of the deadline's day. 5
    // March 00:00 in Moscow is 4 March 21:00 UTC, and 10 March 23:59 is 20:59 UTC. The hours 10:00
    // and 18:00 are dropped.
    EXPECT_EQ(written(task->toJsonQuery()),
              ordered(R"({"task":{"id":42,"name":"Отчёт","type":"PROJECT_TASK","responsible":{"upn":"olga.smirnova@go.lumo.test"},"hasChildren":false,"importance":"HIGH","canDelegate":true,"executionPlan":{"start":"2025-03-04T21:00:00.000Z","end":"2025-03-10T20:59:00.000Z"}}})"));
    // A given deadline wins; no deadline at all ends the plan on its first day.
    const auto withDeadline = task->toJsonQuery(local(2025, 3, 12, 9, 0));
    // The argument replaces the task's own deadline of 10 March, and its 09:00 is also moved to
    // 23:59 of that day.
    EXPECT_EQ(withDeadline.at("task").at("executionPlan").at("end").as_string(), "2025-03-12T20:59:00.000Z");
    const TaskPtr undated = taskOf(R"({"dateCreated":"2025-03-05T10:00:00"})");
    EXPECT_EQ(written(undated->toJsonQuery().at("task").at("executionPlan")),
              ordered(R"({"start":"2025-03-04T21:00:00.000Z","end":"2025-03-05T20:59:00.000Z"})"));
    // Importance is written even when the task never had one.
    EXPECT_EQ(undated->toJsonQuery().at("task").at("importance").as_string(), "LOW");
    // Without a project the body names none; with one, its id.
    EXPECT_FALSE(task->toJsonQuery().contains("project"));
    const TaskPtr filed = taskOf(R"({"id":43,"project":{"id":7,"name":"Портал"}})");
    // The project's name is not sent back; the type and hasChildren are written from defaults.
    EXPECT_EQ(written(filed->toJsonQuery().at("project")), ordered(R"({"id":7,"type":"PROJECT","hasChildren":false})"));
}

// Berlin changes to summer time in the night to 30 March 2025.
class BerlinTaskModels : public TaskModels {
protected:
    // The base runs first, so that Berlin is the zone left in force whatever the base has set.
    // tzset makes the C library take up the changed variable.
    void SetUp() override {
        TaskModels::SetUp();
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }
};

TEST_F(BerlinTaskModels, ADayStepAcrossTheChangeOfTimeKeepsTheLocalTime) {
    const TaskPtr task = taskOf(R"({"id":1,"dateCreated":"2025-03-20T10:00:00","executionPlan":{"end":"2025-03-29T23:59:00"}})");
    // A step of one calendar day keeps 23:59 on the clock. Adding 24 hours instead would give
    // 00:59 on 31 March, as the night is an hour short, and the plan would end a day late.
    const QDateTime next = task->deadline()->addDays(1);
    EXPECT_EQ(next.time(), QTime(23, 59));
    // Berlin is two hours ahead of UTC after the change, so 23:59 on 30 March is 21:59 UTC.
    EXPECT_EQ(task->toJsonQuery(next).at("task").at("executionPlan").at("end").as_string(), "2025-03-30T21:59:00.000Z");
    // Today's range of a filter on that day is 23 hours long.
    freezeAt(local(2025, 3, 30, 12, 0));
    // The deadline flag alone is enough to bring in today's range. It starts at midnight at UTC+1
    // and ends at the next midnight at UTC+2, so each bound needs its own offset.
    TaskFilter filter;
    filter.setDeadline(true);
    EXPECT_EQ(written(filter.toJsonQuery().at("executionPlanEndDate")),
              ordered(R"({"start":"2025-03-29T23:00:00.000Z","end":"2025-03-30T22:00:00.000Z"})"));
}

// A reply's dates are read through the system zone taken once: the same instants, wall clocks and
// days as a reading as local time, on both sides of the change and of midnight.
TEST_F(BerlinTaskModels, AReplyReadsItsDatesAsLocalTimeDoesAcrossTheChangeOfTime) {
    // In March the clocks go from 01:59 to 03:00 at 01:00 UTC, in October from 02:59 back to 02:00
    // at the same UTC hour; the pairs sit on either side. 22:59:59.999 UTC is the last millisecond
    // of 29 March in Berlin. The text without an offset names 02:30, a time that night does not
    // have.
    const char* texts[] = {"2025-03-30T00:59:00.000Z", "2025-03-30T01:00:00.000Z", "2025-03-29T22:59:59.999Z",
                           "2025-03-29T23:00:00.000Z", "2025-10-26T00:59:00.000Z", "2025-10-26T01:00:00.000Z",
                           "2025-03-30T02:30:00", "2025-03-30T12:00:00+05:00",
                           // A day on lands in the hour skipped, or in the hour repeated.
                           "2025-03-29T01:30:00.000Z", "2025-10-25T00:30:00.000Z"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        boost::json::array data;
        // The same text fills the creation date, the deadline and the date of a decision, so one
        // pass checks all three.
        data.push_back(boost::json::object{{"id", 1}, {"dateCreated", text},
                                           {"executionPlan", boost::json::object{{"end", text}}},
                                           {"decisions", boost::json::array{boost::json::object{{"dateCreated", text}}}}});
        const boost::json::value reply = boost::json::object{{"data", std::move(data)}};
        // value(0) gives a null pointer when the list is empty, which the next line catches before
        // anything is dereferenced.
        const TaskPtr task = TasksResponse::fromJson(&reply).data.value(0);
        ASSERT_TRUE(task);
        // The general reader serves as the reference for the dates read from the reply.
        const QDateTime local = *dates::str2DateTimeLocalNullable(QString::fromLatin1(text));
        for (const QDateTime& read : {*task->createdAt, *task->deadline(), *task->decisions().value(0).dateCreated}) {
            // Equal instants do not prove an equal zone, since a date left in UTC would pass this
            // line. The day and the clock time are therefore compared as well.
            EXPECT_EQ(read.toMSecsSinceEpoch(), local.toMSecsSinceEpoch());
            EXPECT_EQ(read.date(), local.date());
            EXPECT_EQ(read.time(), local.time());
        }
        // A day's step from 29 March 02:30 lands on a time that does not exist, and from 25
        // October 02:30 on one that occurs twice. Comparing in UTC shows whether both sides settle
        // on the same instant.
        EXPECT_EQ(dates::dateTime2UtcIso8601(*task->deadlineDaysOn(1)), dates::dateTime2UtcIso8601(local.addDays(1)));
        EXPECT_EQ(dates::dateTime2UtcIso8601(*task->deadlineDaysOn(-1)), dates::dateTime2UtcIso8601(local.addDays(-1)));
    }
}

TEST_F(BerlinTaskModels, AReplyReadAfterTheSystemZoneChangedFollowsIt) {
    const char* text = R"({"id":1,"dateCreated":"2025-03-05T10:00:00.000Z"})";
    // In March before the change Berlin is one hour ahead of UTC, so 10:00 reads as 11:00.
    EXPECT_EQ(taskOf(text)->createdAt->time(), QTime(11, 0));
    qputenv("TZ", "Europe/Moscow");
    tzset();
    // The same text read again gives Moscow's 13:00. A zone kept for the life of the process would
    // still answer 11:00.
    EXPECT_EQ(taskOf(text)->createdAt->time(), QTime(13, 0));
}

} // namespace
