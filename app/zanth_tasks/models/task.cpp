/*
 * Turns tasks, their completion reports and filter counts from the service's JSON into observable
 * objects and back, and copies and compares them. A response reader checks that the reply is an
 * object, hands each item to the task reader, and that one uses the small helpers at the top for
 * dates, ranges and people. The list reader takes the system zone once and passes it down through
 * every date it reads. Writing has two forms: toJson gives a flat picture of a task, toJsonQuery
 * the nested body for saving. Observable fields can't be copied by the compiler, so copies and
 * comparisons name their fields by hand, and a new field has to be added to each of them.
 */
#include "zanth_tasks/models/task.h"

#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/dates.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_common/utils/json.h"

namespace zanth::tasks {

void putUtcDate(boost::json::object& json, boost::json::string_view key, const std::optional<QDateTime>& value) {
    if (value)
        json[key] = json::fromQString(dates::dateTime2UtcIso8601(*value));
}

std::optional<QDateTime> readDate(const boost::json::object& json, boost::json::string_view key) {
    const auto text = json::optionalString(json, key);
    if (!text)
        return std::nullopt;
    return dates::str2DateTimeLocalNullable(*text);
}

std::optional<QDateTime> readDate(const boost::json::object& json, boost::json::string_view key,
                                  const QTimeZone& zone) {
    return dates::str2DateTimeInZoneNullable(json, key, zone);
}

UserPtr readTaskUser(const boost::json::object& json, boost::json::string_view key) {
    const boost::json::object* user = json::optionalObject(json, key);
    if (!user)
        return nullptr;
    // The user is const and shared, so tasks and reports that are copied later can point to this
    // one object without one changing it under another.
    return std::make_shared<const ZanthUser>(ZanthUser::fromTaskMinData(*user));
}

RangePtr readRange(const boost::json::object& json, boost::json::string_view key) {
    const boost::json::object* range = json::optionalObject(json, key);
    if (!range)
        return nullptr;
    return std::make_shared<ZanthDateTimeRange>(ZanthDateTimeRange::fromJson(*range));
}

RangePtr readRange(const boost::json::object& json, boost::json::string_view key, const QTimeZone& zone) {
    const boost::json::object* range = json::optionalObject(json, key);
    if (!range)
        return nullptr;
    return std::make_shared<ZanthDateTimeRange>(ZanthDateTimeRange::fromJson(*range, zone));
}

Decision::Decision(std::optional<QDateTime> created, std::optional<QDateTime> modified, UserPtr by,
                   std::optional<QString> text)
    : dateCreated(std::move(created)), dateModify(std::move(modified)), author(std::move(by)) {
    m_report = std::move(text);
}

// QProperty has no copy, so the compiler can't write this constructor, and QList<Decision> needs
// one to hold reports by value. The copy takes the report's present text; observers and bindings
// stay with the source.
Decision::Decision(const Decision& other)
    : dateCreated(other.dateCreated), dateModify(other.dateModify), author(other.author) {
    m_report = other.report();
}

Decision& Decision::operator=(const Decision& other) {
    if (this != &other) {
        dateCreated = other.dateCreated;
        dateModify = other.dateModify;
        author = other.author;
        // The report goes last: assigning it notifies this object's observers, who then find the
        // dates and the author already replaced.
        m_report = other.report();
    }
    return *this;
}

Decision Decision::fromJson(const boost::json::object& json) {
    return fromJson(json, QTimeZone::systemTimeZone());
}

Decision Decision::fromJson(const boost::json::object& json, const QTimeZone& zone) {
    return Decision(readDate(json, "dateCreated", zone), readDate(json, "dateModify", zone), readTaskUser(json, "author"),
                    json::optionalString(json, "report"));
}

boost::json::object Decision::toJson() const {
    boost::json::object json;
    putUtcDate(json, "dateCreated", dateCreated);
    putUtcDate(json, "dateModify", dateModify);
    // A person is written as the bare UPN, and an author without one leaves the key out.
    if (author && author->upn)
        json["author"] = json::fromQString(*author->upn);
    if (const auto text = report())
        json["report"] = json::fromQString(*text);
    return json;
}

// Authors are compared by value through samePointee, so two reports read from separate replies can
// be equal though each has its own user object.
bool Decision::operator==(const Decision& other) const {
    return dateCreated == other.dateCreated && dateModify == other.dateModify &&
           samePointee(author, other.author) && report() == other.report();
}

FilterCount::FilterCount(QString countName, std::int64_t count) : name(std::move(countName)) {
    m_taskCount = count;
}

// Written by hand for the same reason as the copy of Decision: the count is a QProperty. Observers
// of the other object don't follow the copy.
FilterCount::FilterCount(const FilterCount& other) : name(other.name) {
    m_taskCount = other.taskCount();
}

FilterCount& FilterCount::operator=(const FilterCount& other) {
    if (this != &other) {
        name = other.name;
        // Assigned after the name, so an observer of the count that looks at the name sees the
        // pair that belongs together.
        m_taskCount = other.taskCount();
    }
    return *this;
}

FilterCount FilterCount::fromJson(const boost::json::object& json) {
    return FilterCount(json::string(json, "name"), json::integer(json, "taskCount", 0));
}

boost::json::object FilterCount::toJson() const {
    return {{"name", json::fromQString(name)}, {"taskCount", taskCount()}};
}

bool FilterCount::operator==(const FilterCount& other) const {
    return name == other.name && taskCount() == other.taskCount();
}

std::shared_ptr<Task> Task::fromJson(const boost::json::object& json) {
    return fromJson(json, QTimeZone::systemTimeZone());
}

// Task can't be copied or moved, so it is made in its shared pointer and filled in place. Nobody
// observes it yet, so the setters notify no one. A read error on the way releases the half-filled
// task, and the caller never sees it.
std::shared_ptr<Task> Task::fromJson(const boost::json::object& json, const QTimeZone& zone) {
    auto task = std::make_shared<Task>();
    // A task without an id keeps nullopt, not 0: both writers leave the key out for nullopt but
    // would send a 0 as a real id.
    if (const boost::json::value* id = json.if_contains("id"); !json::isAbsent(id))
        task->id = json::integer(json, "id", 0);
    if (const boost::json::object* project = json::optionalObject(json, "project"))
        task->setProject(std::make_shared<const TaskProject>(TaskProject::fromJson(*project)));
    task->setTitle(json::string(json, "name"));
    task->createdAt = readDate(json, "dateCreated", zone);
    task->updateAt = readDate(json, "dateModify", zone);
    task->setExecutionPlan(readRange(json, "executionPlan", zone));
    task->setExecutionFact(readRange(json, "executionFact", zone));
    task->setAssignee(readTaskUser(json, "responsible"));
    task->setAuthor(readTaskUser(json, "author"));
    task->setEditor(readTaskUser(json, "editor"));
    task->setDescription(json::string(json, "description"));
    task->setStatus(readTaskStatus(json::optionalString(json, "state")));
    // Only the exact text "HIGH" makes a task important. "LOW", "high" or no text at all gives
    // false, as an empty optional never equals a string.
    task->setImportant(json::optionalString(json, "importance") == QStringLiteral("HIGH"));
    task->setCanDelegate(json::boolean(json, "canDelegate", false));
    task->setHasAssociatedDiscussion(json::boolean(json, "hasAssociatedDiscussion", false));
    task->setChatMatrixId(json::optionalString(json, "chatMatrixId"));
    task->setCreatedByEventId(json::optionalString(json, "createdByEventId"));
    // Gathered in a local list and set once, so the property is assigned whole rather than grown
    // report by report.
    QList<Decision> decisions;
    if (const boost::json::array* list = json::optionalArray(json, "decisions")) {
        for (const boost::json::value& item : *list) {
            // get_object() doesn't check the kind of the value, so this test must come before it.
            // One bad report fails the whole task, and with it the whole list when the task is
            // read by TasksResponse.
            if (!item.is_object())
                throw json::ReadError("a decision is not an object");
            decisions.append(Decision::fromJson(item.get_object(), zone));
        }
    }
    task->setDecisions(std::move(decisions));
    return task;
}

boost::json::object Task::toJson() const {
    boost::json::object json;
    if (id)
        json["id"] = *id;
    if (!title().isEmpty())
        json["name"] = json::fromQString(title());
    // A missing person and a person without a UPN come out the same: no key.
    const auto putUpn = [&json](boost::json::string_view key, const UserPtr& user) {
        if (user && user->upn)
            json[key] = json::fromQString(*user->upn);
    };
    putUpn("author", author());
    putUpn("editor", editor());
    putUpn("responsible", assignee());
    putUtcDate(json, "dateCreated", createdAt);
    putUtcDate(json, "dateModify", updateAt);
    if (const RangePtr plan = executionPlan())
        json["executionPlan"] = plan->toJson();
    if (const RangePtr fact = executionFact())
        json["executionFact"] = fact->toJson();
    if (const ProjectPtr p = project())
        json["project"] = p->toJson();
    if (!description().isEmpty())
        json["description"] = json::fromQString(description());
    json["state"] = json::fromQString(taskStatusWire(status()));
    json["importance"] = isImportant();
    json["canDelegate"] = canDelegate();
    json["hasAssociatedDiscussion"] = hasAssociatedDiscussion();
    if (const auto chat = chatMatrixId())
        json["chatMatrixId"] = json::fromQString(*chat);
    if (const auto event = createdByEventId())
        json["createdByEventId"] = json::fromQString(*event);
    // Unlike the optional keys above, the list is written even when there are no reports, as an
    // empty array.
    boost::json::array list;
    for (const Decision& decision : decisions())
        list.push_back(decision.toJson());
    json["decisions"] = std::move(list);
    return json;
}

boost::json::object Task::toJsonQuery(const std::optional<QDateTime>& deadlineArgument) const {

    boost::json::object task;
    if (id)
        task["id"] = *id;
    if (!title().isEmpty())
        task["name"] = json::fromQString(title());
    if (!description().isEmpty())
        task["description"] = json::fromQString(description());
    task["type"] = "PROJECT_TASK";
    // Here the person is an object with a "upn" key, while toJson writes the UPN as a plain
    // string.
    if (const UserPtr user = assignee(); user && user->upn)
        task["responsible"] = boost::json::object{{"upn", json::fromQString(*user->upn)}};
    task["hasChildren"] = false;
    task["importance"] = isImportant() ? "HIGH" : "LOW";
    task["canDelegate"] = canDelegate();
    // The plan runs whole days, in local time: from the creation day's start to the deadline day's
    // last minute.
    const QDate startDay = (createdAt ? createdAt->toLocalTime() : clock::now().toLocalTime()).date();
    // The argument wins over the task's own deadline; with neither, the plan ends on the day it
    // starts.
    const std::optional<QDateTime> end = deadlineArgument ? deadlineArgument : deadline();
    // The day is taken after the change to local time, as the UTC day may differ: three hours
    // ahead of UTC, 22:30 UTC on the 7th is already the 8th.
    const QDate endDay = end ? end->toLocalTime().date() : startDay;
    // Three hours ahead of UTC, a task created on the 5th and due at 18:00 on the 7th gets a plan
    // from 21:00 UTC on the 4th to 20:59 UTC on the 7th. The hour of the deadline itself is not
    // sent.
    task["executionPlan"] = boost::json::object{
        {"start", json::fromQString(dates::dateTime2UtcIso8601(QDateTime(startDay, QTime(0, 0), Qt::LocalTime)))},
        {"end", json::fromQString(dates::dateTime2UtcIso8601(QDateTime(endDay, QTime(23, 59), Qt::LocalTime)))}};
    if (const auto event = createdByEventId())
        task["createdByEventId"] = json::fromQString(*event);
    // A task without a project (one the service filed so) is saved without one: a project of no id
    // would read as a project to look up.
    boost::json::object query;
    if (const ProjectPtr p = project(); p && p->id)
        query["project"] = boost::json::object{{"id", *p->id}, {"type", "PROJECT"}, {"hasChildren", false}};
    // The object is moved from here, so every key of the task must be set above this line.
    query["task"] = std::move(task);
    return query;
}

// The copy keeps the id and starts without observers: setting a field on it leaves the screens
// that follow the original alone.
std::shared_ptr<Task> Task::copyWith() const {
    auto copy = std::make_shared<Task>();
    copy->id = id;
    copy->createdAt = createdAt;
    copy->updateAt = updateAt;
    copy->setTitle(title());
    copy->setAuthor(author());
    copy->setEditor(editor());
    copy->setAssignee(assignee());
    // Both tasks now point to the same range, which is not const. Giving the copy another range
    // leaves the original as it was, but a change made inside the range shows in both.
    copy->setExecutionPlan(executionPlan());
    copy->setExecutionFact(executionFact());
    copy->setProject(project());
    copy->setDescription(description());
    copy->setStatus(status());
    copy->setImportant(isImportant());
    copy->setCanDelegate(canDelegate());
    copy->setHasAssociatedDiscussion(hasAssociatedDiscussion());
    copy->setChatMatrixId(chatMatrixId());
    copy->setCreatedByEventId(createdByEventId());
    copy->setDecisions(decisions());
    return copy;
}

// The plan is read through its property, so a binding that calls this is evaluated again when the
// plan is replaced.
std::optional<QDateTime> Task::deadline() const {
    const RangePtr plan = executionPlan();
    if (!plan)
        return std::nullopt;
    return plan->end();
}

// Only works out a date: the plan is not changed. A negative count steps back.
std::optional<QDateTime> Task::deadlineDaysOn(int days) const {
    const auto end = deadline();
    if (!end)
        return std::nullopt;
    // Stepped as local time: Qt's zone arithmetic moves a time that lands in the hour skipped at the
    // spring change an hour further than local time does.
    return end->toLocalTime().addDays(days);
}

QString Task::deadlineFormat() const {
    const auto end = deadline();
    if (!end)
        return QString();
    return ExtDateTime::ruFormatYearMonthDay(*end).toLower();
}

bool Task::isMine(const std::optional<QString>& currentUpn) const {
    const UserPtr user = author();
    // Both sides must be there: without the check of currentUpn, an author without a UPN would
    // match an absent user, since two empty optionals are equal.
    return user && currentUpn && user->upn == currentUpn;
}

// Independent of isMine: a task someone set for themselves answers true to both.
bool Task::isForMe(const std::optional<QString>& currentUpn) const {
    const UserPtr user = assignee();
    return user && currentUpn && user->upn == currentUpn;
}

// The pointers are compared through samePointee, so a task read again from the service equals the
// one held if nothing compared has changed. Reports count in their order: the same ones in another
// order make the tasks differ.
bool Task::operator==(const Task& other) const {
    return id == other.id && samePointee(project(), other.project()) && title() == other.title() &&
           description() == other.description() && deadline() == other.deadline() &&
           isImportant() == other.isImportant() && canDelegate() == other.canDelegate() &&
           hasAssociatedDiscussion() == other.hasAssociatedDiscussion() && status() == other.status() &&
           samePointee(assignee(), other.assignee()) && samePointee(author(), other.author()) &&
           chatMatrixId() == other.chatMatrixId() && createdByEventId() == other.createdByEventId() &&
           decisions() == other.decisions();
}

// No JSON, or JSON that is not an object, gives a default response and no error. An object without
// "data" gives an empty list, and its envelope is still read.
TasksResponse TasksResponse::fromJson(const boost::json::value* json) {
    TasksResponse response;
    if (!json || !json->is_object())
        return response;
    const boost::json::object& o = json->get_object();
    if (const boost::json::array* list = json::optionalArray(o, "data")) {
        response.data.reserve(qsizetype(list->size()));
        const QTimeZone zone = QTimeZone::systemTimeZone();
        for (const boost::json::value& item : *list) {
            if (!item.is_object())
                throw json::ReadError("a task is not an object");
            response.data.append(Task::fromJson(item.get_object(), zone));
        }
    }
    // Read after the items, so an item that throws leaves the caller with the exception alone, not
    // with a response holding the tasks read so far.
    BaseListResponse::readListEnvelope(o, response);
    return response;
}

TaskResponse TaskResponse::fromJson(const boost::json::value* json) {
    TaskResponse response;
    if (!json || !json->is_object())
        return response;
    const boost::json::object& o = json->get_object();
    // Without a "data" object the pointer stays null, so callers must test it before use.
    if (const boost::json::object* task = json::optionalObject(o, "data"))
        response.data = Task::fromJson(*task);
    BaseResponse::readEnvelope(o, response);
    return response;
}

} // namespace zanth::tasks
