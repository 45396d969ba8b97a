/*
 * Moves task filters between memory and their wire forms, and reads the service's responses that
 * carry filters, counts and projects. A stored filter comes in through fromJson and goes out
 * through toJson under the same keys, while toJsonQuery resolves flags, explicit statuses and date
 * ranges into search criteria with keys of their own. The count request wraps that search form
 * instead of building another, so a change to the criteria reaches both. The response readers
 * share readList for their "data" arrays and hand the rest of the object to the envelope readers.
 */
#include "zanth_tasks/models/task_filter.h"

#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/dates.h"
#include "zanth_common/utils/json.h"

namespace zanth::tasks {

namespace {

boost::json::string text(const QString& value) {
    return json::fromQString(value);
}

// An absent value leaves the key out altogether, while a present but empty string is still written
// as "".
void putText(boost::json::object& json, boost::json::string_view key, const std::optional<QString>& value) {
    if (value)
        json[key] = text(*value);
}

boost::json::object rangeJson(const std::optional<QDateTime>& start, const std::optional<QDateTime>& end) {
    boost::json::object json;
    putUtcDate(json, "start", start);
    putUtcDate(json, "end", end);
    return json;
}

// Today in local time: its start and the next day's start, a calendar day on whatever the clock
// does that night.
std::pair<QDateTime, QDateTime> todayRange() {
    // The date is taken after the conversion to local time, because around midnight the UTC date
    // can be a different day: at 01:00 in UTC+3 it is still yesterday in UTC. addDays moves the
    // calendar date, so the range lasts 23 or 25 hours when the clocks change.
    const QDateTime start(clock::now().toLocalTime().date(), QTime(0, 0), Qt::LocalTime);
    return {start, start.addDays(1)};
}

// A stored filter's person: the full user form, which keeps the UPN under "userPrincipalName";
// the filter's own writer puts it under "upn", so a filter read back keeps its people.
UserPtr readStoredUser(const boost::json::object& json, boost::json::string_view key) {
    const boost::json::object* object = json::optionalObject(json, key);
    if (!object)
        return nullptr;
    ZanthUser user = ZanthUser::fromJson(*object);
    // "userPrincipalName" has precedence, and "upn" is looked at when the user form left the UPN
    // missing or empty. Without this step a filter written by toJson would lose its people in the
    // search, which sends a person by UPN.
    if (!user.upn || user.upn->isEmpty()) {
        if (const auto upn = json::optionalString(*object, "upn"))
            user.upn = upn;
    }
    return std::make_shared<const ZanthUser>(std::move(user));
}

bool flag(const boost::json::object& json, boost::json::string_view key) {
    return json::boolean(json, key, false);
}

} // namespace

// Several keys differ from the property they fill: "name" is the title, "executor" the assignee,
// "initiator" the author, "text" the search text and "onlyOpen" the open flag. toJson uses the
// same pairs, so a key has to change in both methods.
std::shared_ptr<TaskFilter> TaskFilter::fromJson(const boost::json::object& json) {
    auto filter = std::make_shared<TaskFilter>();
    filter->setId(json::optionalString(json, "id"));
    filter->setUriParam(json::optionalString(json, "uriParam"));
    filter->setTitle(json::optionalString(json, "name"));
    filter->setCreatedAt(readDate(json, "createdAt"));
    filter->setUpdatedAt(readDate(json, "updatedAt"));
    filter->setToday(flag(json, "isToday"));
    filter->setOpen(flag(json, "onlyOpen"));
    filter->setImportant(flag(json, "isImportance"));
    filter->setCompleted(flag(json, "isCompleted"));
    filter->setAssignee(readStoredUser(json, "executor"));
    filter->setAuthor(readStoredUser(json, "initiator"));
    filter->setDeadline(flag(json, "isDeadline"));
    filter->setExecutionPlanEndRange(flag(json, "isExecutionPlanEndRange"));
    filter->setExecutionPlan(readRange(json, "executionPlanStartDate"));
    filter->setExecutionFact(readRange(json, "executionFactEndDate"));
    if (const boost::json::object* project = json::optionalObject(json, "project"))
        filter->setProject(std::make_shared<const TaskProject>(TaskProject::fromJson(*project)));
    filter->setSearchText(json::optionalString(json, "text"));
    // A missing condition leaves the member's default, OR. The comparison is case-sensitive, so
    // "and" is refused like any other unknown text.
    if (const auto condition = json::optionalString(json, "searchUserCondition")) {
        if (*condition == QStringLiteral("AND"))
            filter->searchUserCondition = Condition::AND;
        else if (*condition == QStringLiteral("OR"))
            filter->searchUserCondition = Condition::OR;
        else
            throw json::ReadError("unknown searchUserCondition \"" + condition->toStdString() + "\"");
    }
    // An empty array still sets statuses, to an empty list. That differs from no array: operator==
    // tells the two apart, and toJsonQuery then no longer looks at the open and completed flags.
    if (const boost::json::array* list = json::optionalArray(json, "statuses")) {
        QList<TaskStatus> statuses;
        for (const boost::json::value& item : *list) {
            // An item that is no string takes the same path as an unknown text. The message
            // serializes the item because it may be of any JSON kind: 5 gives "unknown status 5".
            const auto status = item.is_string() ? taskStatusFromWire(json::toQString(item.get_string()))
                                                 : std::optional<TaskStatus>();
            if (!status)
                throw json::ReadError("unknown status " + boost::json::serialize(item));
            statuses.append(*status);
        }
        filter->statuses = std::move(statuses);
    }
    filter->setInWork(flag(json, "isInWork"));
    return filter;
}

// Flags and the condition are written even at their defaults, whereas texts, people, ranges, the
// project and the statuses appear only when set.
boost::json::object TaskFilter::toJson() const {
    boost::json::object json;
    putText(json, "id", id());
    putText(json, "uriParam", uriParam());
    putText(json, "name", title());
    putUtcDate(json, "createdAt", createdAt());
    putUtcDate(json, "updatedAt", updatedAt());
    json["isInWork"] = isInWork();
    json["isToday"] = isToday();
    json["searchUserCondition"] = searchUserCondition == Condition::AND ? "AND" : "OR";
    json["isCompleted"] = isCompleted();
    json["onlyOpen"] = isOpen();
    json["isImportance"] = isImportant();
    if (const UserPtr user = assignee())
        json["executor"] = user->taskUserJson();
    if (const UserPtr user = author())
        json["initiator"] = user->taskUserJson();
    json["isDeadline"] = isDeadline();
    if (const RangePtr plan = executionPlan())
        json["executionPlanStartDate"] = rangeJson(plan->start(), plan->end());
    if (const RangePtr fact = executionFact())
        json["executionFactEndDate"] = rangeJson(fact->start(), fact->end());
    putText(json, "text", searchText());
    if (const ProjectPtr p = project())
        json["project"] = p->toJson();
    if (statuses) {
        boost::json::array list;
        for (const TaskStatus status : *statuses)
            list.push_back(text(taskStatusWire(status)));
        json["statuses"] = std::move(list);
    }
    return json;
}

// The search form drops what describes the filter itself, such as id, title and dates of creation
// and update, and keeps what narrows the tasks.
boost::json::object TaskFilter::toJsonQuery() const {
    QList<TaskStatus> states;
    // Explicit statuses replace the flags rather than add to them: with statuses {CREATED} and
    // isOpen set, only CREATED is sent.
    if (statuses) {
        states = *statuses;
    } else {
        if (isOpen())
            states.append(TaskStatus::inProgress);
        if (isCompleted())
            states.append(TaskStatus::done);
    }
    std::optional<QDateTime> planStart;
    std::optional<QDateTime> planEnd;
    // Today has precedence over a chosen plan range, which is ignored while the flag is set.
    if (isToday()) {
        const auto [start, end] = todayRange();
        planStart = start;
        planEnd = end;
    } else if (const RangePtr plan = executionPlan()) {
        planStart = plan->start();
        planEnd = plan->end();
    }

    boost::json::object json;
    // The parent is referred to by id, so a project without one adds no criterion.
    if (const ProjectPtr p = project(); p && p->id)
        json["parent"] = boost::json::object{{"id", *p->id}, {"type", "PROJECT"}};
    if (isImportant())
        json["isImportance"] = true;
    if (const auto search = searchText(); search && !search->isEmpty())
        json["text"] = text(*search);
    boost::json::array stateList;
    for (const TaskStatus status : states)
        stateList.push_back(text(taskStatusWire(status)));
    // Reached when neither flag is set and also when statuses is an empty list; both search tasks
    // in work and done ones.
    if (stateList.empty())
        stateList = {"IN_WORK", "DONE"};
    json["states"] = std::move(stateList);
    if (const UserPtr user = assignee(); user && user->upn)
        json["responsible"] = boost::json::array{boost::json::object{{"upn", text(*user->upn)}}};
    json["type"] = "PROJECT_TASK";
    if (const UserPtr user = author(); user && user->upn)
        json["authors"] = boost::json::array{boost::json::object{{"upn", text(*user->upn)}}};
    // One bound is enough to send the range. isExecutionPlanEndRange decides whether it limits the
    // planned start or the planned end.
    if (planStart || planEnd)
        json[isExecutionPlanEndRange() ? "executionPlanEndDate" : "executionPlanStartDate"] =
            rangeJson(planStart, planEnd);
    // A deadline filter asks for a planned end within today and leaves out the executionFact
    // range. It is independent of isToday: with both set and isExecutionPlanEndRange false,
    // today's range goes out under both plan keys.
    if (isDeadline()) {
        const auto [start, end] = todayRange();
        json["executionPlanEndDate"] = rangeJson(start, end);
    } else if (const RangePtr fact = executionFact(); fact && (fact->start() || fact->end())) {
        json["executionFactEndDate"] = rangeJson(fact->start(), fact->end());
    }
    json["searchUserCondition"] = searchUserCondition == Condition::AND ? "AND" : "OR";
    return json;
}

// Title "Mine" with id "7" gives "Mine7", so smart filters of the same title keep distinct names.
// Without an id the name is the title alone.
QString TaskFilter::countName() const {
    return title().value_or(QString()) + id().value_or(QString());
}

// The two flags are added on top of the search form, and only when true; toJsonQuery expresses
// them just as states and dates.
boost::json::object TaskFilter::toJsonAsFilterInfoDto() const {
    boost::json::object query = toJsonQuery();
    if (isOpen())
        query["onlyOpen"] = true;
    if (isDeadline())
        query["isDeadline"] = true;
    return {{"name", text(countName())}, {"filterTaskDto", std::move(query)}};
}

// The copy constructor is deleted, so the properties are carried over one by one, and a new
// property has to be added here by hand to be copied.
std::shared_ptr<TaskFilter> TaskFilter::copyWith() const {
    auto copy = std::make_shared<TaskFilter>();
    copy->setId(id());
    copy->setUriParam(uriParam());
    copy->setTitle(title());
    copy->setCreatedAt(createdAt());
    copy->setUpdatedAt(updatedAt());
    copy->setOpen(isOpen());
    copy->setImportant(isImportant());
    copy->setToday(isToday());
    copy->setCompleted(isCompleted());
    copy->setAssignee(assignee());
    copy->setAuthor(author());
    copy->setDeadline(isDeadline());
    copy->setExecutionPlan(executionPlan());
    copy->setExecutionFact(executionFact());
    copy->setProject(project());
    copy->setSearchText(searchText());
    copy->setExecutionPlanEndRange(isExecutionPlanEndRange());
    copy->searchUserCondition = searchUserCondition;
    return copy;
}

// People, ranges and the project go through samePointee because comparing the shared pointers
// would compare addresses, and two filters read from the same JSON hold different objects.
bool TaskFilter::operator==(const TaskFilter& other) const {
    return id() == other.id() && uriParam() == other.uriParam() && title() == other.title() &&
           createdAt() == other.createdAt() && updatedAt() == other.updatedAt() && isOpen() == other.isOpen() &&
           isImportant() == other.isImportant() && isCompleted() == other.isCompleted() &&
           samePointee(assignee(), other.assignee()) && samePointee(author(), other.author()) &&
           samePointee(executionPlan(), other.executionPlan()) &&
           samePointee(executionFact(), other.executionFact()) && isDeadline() == other.isDeadline() &&
           searchText() == other.searchText() && samePointee(project(), other.project()) &&
           statuses == other.statuses;
}

TaskFilterCount::TaskFilterCount(TaskFilterPtr filter, std::int64_t taskCount) {
    m_filter = std::move(filter);
    m_taskCount = taskCount;
}

// The copy shares the filter object, so a change inside that filter shows in both, while setFilter
// and setTaskCount affect one side.
TaskFilterCount::TaskFilterCount(const TaskFilterCount& other) {
    m_filter = other.filter();
    m_taskCount = other.taskCount();
}

TaskFilterCount& TaskFilterCount::operator=(const TaskFilterCount& other) {
    if (this != &other) {
        m_filter = other.filter();
        m_taskCount = other.taskCount();
    }
    return *this;
}

TaskFilterCount TaskFilterCount::fromJson(const boost::json::object& json) {
    TaskFilterPtr filter;
    if (const boost::json::object* stored = json::optionalObject(json, "filter"))
        filter = TaskFilter::fromJson(*stored);
    return TaskFilterCount(std::move(filter), json::integer(json, "taskCount", 0));
}

boost::json::object TaskFilterCount::toJson() const {
    boost::json::object json;
    // The key is written as null when there is no filter, unlike the optional keys of
    // TaskFilter::toJson, which are left out.
    if (const TaskFilterPtr f = filter())
        json["filter"] = f->toJson();
    else
        json["filter"] = nullptr;
    json["taskCount"] = taskCount();
    return json;
}

bool TaskFilterCount::operator==(const TaskFilterCount& other) const {
    return samePointee(filter(), other.filter()) && taskCount() == other.taskCount();
}

TaskSettingData::TaskSettingData(QString iconPath, QString shownTitle, std::function<void(bool)> changed,
                                 TaskFilterCountPtr count, bool enabled)
    : icon(std::move(iconPath)), title(std::move(shownTitle)), onChanged(std::move(changed)) {
    // Sets the starting state directly, so making an entry does not call onChanged.
    m_taskFilterCount = std::move(count);
    m_isEnabled = enabled;
}

void TaskSettingData::triggerEnabled(bool value) {
    // During the callback isEnabled still gives the old value, and it stays so if the callback
    // throws. An empty onChanged is allowed; calling it unchecked would throw
    // std::bad_function_call.
    if (onChanged)
        onChanged(value);
    m_isEnabled = value;
}

namespace {

// Reads the "data" array strictly: one element that is no object fails the whole list instead of
// being skipped. The text in what starts the message, as in "a project is not an object". Without
// the array the list is empty.
template <typename Item, typename Read>
QList<Item> readList(const boost::json::object& o, const char* what, Read read) {
    QList<Item> items;
    if (const boost::json::array* list = json::optionalArray(o, "data")) {
        items.reserve(qsizetype(list->size()));
        for (const boost::json::value& item : *list) {
            if (!item.is_object())
                throw json::ReadError(std::string(what) + " is not an object");
            items.append(read(item.get_object()));
        }
    }
    return items;
}

} // namespace

FiltersTaskCountResponse FiltersTaskCountResponse::fromJson(const boost::json::value* json) {
    FiltersTaskCountResponse response;
    // A null pointer or a body that is no object gives a default response rather than an
    // exception, as in the other response readers below.
    if (!json || !json->is_object())
        return response;
    const boost::json::object& o = json->get_object();
    response.data = readList<FilterCount>(o, "a count", &FilterCount::fromJson);
    readListEnvelope(o, response);
    return response;
}

SmartFilterListResponse SmartFilterListResponse::fromJson(const boost::json::value* json) {
    SmartFilterListResponse response;
    if (!json || !json->is_object())
        return response;
    const boost::json::object& o = json->get_object();
    // Each entry gets its own shared object, since the list holds pointers that other holders can
    // keep and observe.
    response.data = readList<TaskFilterCountPtr>(o, "a smart filter", [](const boost::json::object& item) {
        return std::make_shared<TaskFilterCount>(TaskFilterCount::fromJson(item));
    });
    readListEnvelope(o, response);
    return response;
}

SmartFilterResponse SmartFilterResponse::fromJson(const boost::json::value* json) {
    SmartFilterResponse response;
    if (!json || !json->is_object())
        return response;
    const boost::json::object& o = json->get_object();
    if (const boost::json::object* data = json::optionalObject(o, "data"))
        response.data = std::make_shared<TaskFilterCount>(TaskFilterCount::fromJson(*data));
    // This count stands beside "data" and is separate from the taskCount inside it. It stays empty
    // when absent, so a counted 0 can be told from no count.
    if (const boost::json::value* count = o.if_contains("taskCount"); !json::isAbsent(count))
        response.taskCount = json::integer(o, "taskCount", 0);
    readEnvelope(o, response);
    return response;
}

TaskProjectsResponse TaskProjectsResponse::fromJson(const boost::json::value* json) {
    TaskProjectsResponse response;
    if (!json || !json->is_object())
        return response;
    const boost::json::object& o = json->get_object();
    response.data = readList<TaskProject>(o, "a project", &TaskProject::fromJson);
    readListEnvelope(o, response);
    return response;
}

} // namespace zanth::tasks
