// The task service, under /x-matrix/rest-api. Every route needs a bearer token and the headers
// "App-Id" and "System-Id" (present; empty texts pass), else 400 {"success": false, "errors":
// [{"code": "TSK-E0400", ...}]}. Bodies and replies are the service's JSON; dates go out in UTC.
//
// - POST /task/page-search {"data": criteria, "page", "limit"}: the caller's tasks (author or
//   assignee) the criteria find: "states", "responsible"/"authors" combined by
//   "searchUserCondition", "executionPlanStartDate"/"executionPlanEndDate"/"executionFactEndDate"
//   ranges, "text" in the name or description, "isImportance", "parent" (a project); newest first
// - GET  /task/get/{id}
// - POST /task-project/save {"project", "task"}: a new task (author: the caller) or a change of one
//   (by its author; its assignee may only move the plan's end, any other change is refused)
// - POST /task-project/mainFilterSearchCount [{"name", "filterTaskDto"}]: {"name", "taskCount"} each
// - POST /task-project/filterSearchCount []: the caller's smart filters with their counts
// - POST /task-project/getBySmartFilter {"data": id, "page", "limit"}: the tasks of a stored filter
// - POST /task-project/{id}/delegate, the body a bare UPN: by the assignee of a delegable task, to a
//   known person
// - POST /task-project/returnToWork/{id}: by the author
// - POST /task-project/execute {"task": {"id"}, "decision": {"report"}}: by the author or the
//   assignee; DONE, fact end now, the report kept as a decision
// - POST /task-project/remove {"id"}: by the author
// - POST /project/search {"limit", "page"}: the projects, with the caller's task counts
// - POST /smart-filter/save (a stored filter; without "id" a new one), DELETE /smart-filter/delete/{id}
//
// A refusal: {"success": false, "errors": [{"code": "TSK-E0403", "message": "Недостаточно прав"}]};
// an unknown task or filter "TSK-E0404". Fixtures: fixtures/tasks/tasks.json, dates as the clock's
// offsets ("today-2 18:00"), people as UPNs resolved through the directory. Control routes:
// - GET   /_stand/tasks: {"tasks", "projects", "smartFilters"}
// - PATCH /_stand/tasks/tasks/{id}: sets fields of a task ("name", "description", "state",
//   "importance", "canDelegate", "author"/"responsible" as UPNs, "deadline" and "created" as the
//   clock's offsets or ISO texts)
// - POST  /_stand/tasks/next-save-without-task: the next save succeeds without a task in its reply
#include "auth_tokens.h"
#include "endpoint_module.h"
#include "stand.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

#include <QDateTime>
#include <QString>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace teststand {

namespace {

namespace bj = boost::json;

// Keeps tasks, projects, people and smart filters as JSON in one object of the stand's state, and
// lets callers search and change them. A service route passes through service(), which checks the
// token and then the headers before its handler runs. Handlers compare the caller's lower-case
// login with the UPNs in a task: the single-task actions go through target() for existence and
// rights, and searches through search() and matches(), a stored filter being turned into criteria
// first. seed has to store the people before it builds tasks, since personOf looks them up there.
constexpr std::string_view kBase = "/x-matrix/rest-api";

// The reference is for short use: a key added to the stand's state by another module may move this
// object.
bj::object& serviceState(Stand& stand) {
    bj::value& value = stand.state()["tasks"];
    if (!value.is_object())
        value = bj::object();
    return value.as_object();
}

// Even a read creates a missing list, so a stand without a fixture answers with empty lists.
// Creating one adds a key to the service's object and may move the lists already referred to.
bj::array& listOf(Stand& stand, std::string_view key) {
    bj::value& value = serviceState(stand)[key];
    if (!value.is_array())
        value = bj::array();
    return value.as_array();
}

// With withData false the reply has no "data" key at all, which differs from the null that the
// default argument would give.
Reply ok(bj::value data = nullptr, bool withData = true) {
    bj::object body{{"success", true}, {"errors", bj::array()}};
    if (withData)
        body["data"] = std::move(data);
    return Reply::json(200, body);
}

// Refusals go out with HTTP status 200 unless told otherwise, so a client has to look at
// "success"; badRequest is the one that passes 400.
Reply refusal(std::string_view code, std::string_view message, int status = 200) {
    return Reply::json(status, bj::object{{"success", false},
                                          {"errors", bj::array{bj::object{{"code", code}, {"message", message}}}}});
}

Reply forbidden() {
    return refusal("TSK-E0403", "Недостаточно прав");
}

Reply notFound(std::string_view what) {
    return refusal("TSK-E0404", what);
}

Reply badRequest(std::string_view message) {
    return refusal("TSK-E0400", message, 400);
}

// A missing key, a value of another kind and an empty string all come back as the empty text, so
// callers test for empty and cannot tell these apart.
std::string text(const bj::object& o, std::string_view key) {
    const bj::value* v = o.if_contains(key);
    return v && v->is_string() ? std::string(v->get_string()) : std::string();
}

// Goes through QString so that letters outside ASCII, such as Cyrillic, are lowered too.
std::string lower(std::string value) {
    return QString::fromStdString(value).toLower().toStdString();
}

// 18:00 in a zone three hours ahead of UTC goes out as "15:00:00.000Z" of the same day.
std::string isoOf(const QDateTime& moment) {
    return moment.toUTC().toString(Qt::ISODateWithMs).toStdString();
}

// None covers a missing value, one that is no text and one that does not parse. A text without a
// zone is read by Qt as local time.
std::optional<QDateTime> parseIso(const bj::value* value) {
    if (!value || !value->is_string())
        return std::nullopt;
    const QDateTime parsed = QDateTime::fromString(QString::fromUtf8(value->get_string().data(),
                                                                     qsizetype(value->get_string().size())),
                                                   Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

// A fixture's or a test's date: the clock's offset text or an ISO text.
std::optional<QDateTime> dateOf(Stand& stand, const bj::value& value) {
    if (!value.is_string())
        return std::nullopt;
    // The clock gets the text first; just what it does not resolve is tried as an ISO text.
    if (auto resolved = stand.clock().resolve(std::string_view(value.get_string())))
        return resolved;
    return parseIso(&value);
}

// The directory's people by UPN in lower case, in the task service's short form; read from the
// directory's fixture, whose module may seed after this one.
bj::object peopleOfDirectory(Stand& stand) {
    // An unreadable or oddly shaped file gives an empty object instead of a failure; personOf then
    // answers with bare UPNs. Employees without a UPN are left out, and of two with the same UPN
    // in lower case the later one stays.
    bj::object people;
    const std::optional<bj::value> file = stand.fixtures().readJson("user-service/employees.json");
    const bj::object* top = file ? file->if_object() : nullptr;
    const bj::value* employees = top ? top->if_contains("employees") : nullptr;
    if (!employees || !employees->is_array())
        return people;
    for (const bj::value& e : employees->as_array()) {
        const bj::object* employee = e.if_object();
        if (!employee || text(*employee, "userPrincipalName").empty())
            continue;
        bj::object person{{"guid", text(*employee, "guid")}, {"upn", text(*employee, "userPrincipalName")},
                          {"firstName", text(*employee, "firstName")}, {"lastName", text(*employee, "lastName")}};
        // The key is left out, not sent empty, for a person without a middle name.
        if (const std::string middle = text(*employee, "middleName"); !middle.empty())
            person["middleName"] = middle;
        people[lower(text(*employee, "userPrincipalName"))] = std::move(person);
    }
    return people;
}

// Returns a copy, looked up without regard to case. Someone not in the directory becomes an object
// with just "upn", as spelled by the caller; the absence of "guid" is what isKnownPerson goes by.
bj::object personOf(Stand& stand, const std::string& upn) {
    const bj::value* people = serviceState(stand).if_contains("people");
    if (people && people->is_object()) {
        if (const bj::value* person = people->as_object().if_contains(lower(upn)))
            return person->as_object();
    }
    return bj::object{{"upn", upn}};
}

bool isKnownPerson(Stand& stand, const std::string& upn) {
    if (upn.empty())
        return false;
    if (personOf(stand, upn).contains("guid"))
        return true;
    // Logins of the portal count as known even when the directory has no record of them, so a task
    // can be delegated to such a user.
    for (const std::string& login : auth::portalLogins(stand)) {
        if (lower(login) == lower(upn))
            return true;
    }
    return false;
}

// Lowered so that UPNs can be compared with ==. A missing person gives the empty text, so two
// missing people compare as equal.
std::string upnOf(const bj::value* person) {
    const bj::object* o = person ? person->if_object() : nullptr;
    return o ? lower(text(*o, "upn")) : std::string();
}

// login must be in lower case already, as callerOf returns it; a login with a capital letter would
// match no task.
bool isCallers(const bj::object& task, const std::string& login) {
    return upnOf(task.if_contains("author")) == login || upnOf(task.if_contains("responsible")) == login;
}

// The pointer leads into the stored array and goes stale when a task is added or removed.
bj::object* findTask(Stand& stand, std::int64_t id) {
    for (bj::value& t : listOf(stand, "tasks")) {
        bj::object& task = t.as_object();
        if (const bj::value* taskId = task.if_contains("id"); taskId && taskId->is_int64() && taskId->get_int64() == id)
            return &task;
    }
    return nullptr;
}

// None for a text that is no number or does not fit 64 bits; the handlers then answer as for an
// unknown task.
std::optional<std::int64_t> idParam(const Request& request) {
    const QString raw = QString::fromStdString(request.param("id"));
    bool ok = false;
    const qlonglong id = raw.toLongLong(&ok);
    return ok ? std::optional<std::int64_t>(id) : std::nullopt;
}

// A text such as "7" or a fraction such as 7.0 gives none, so an id must come as a JSON integer to
// be found.
std::optional<std::int64_t> intOf(const bj::value* value) {
    if (!value)
        return std::nullopt;
    if (value->is_int64())
        return value->get_int64();
    if (value->is_uint64())
        return std::int64_t(value->get_uint64());
    return std::nullopt;
}

// --- the search -----------------------------------------------------------------------------

bool inRange(const std::optional<QDateTime>& moment, const bj::object& range) {
    // A task that lacks the date fails the range, even a range without bounds.
    if (!moment)
        return false;
    // Both bounds are included, and one that is missing or does not parse is open.
    if (const auto start = parseIso(range.if_contains("start")); start && *moment < *start)
        return false;
    if (const auto end = parseIso(range.if_contains("end")); end && *moment > *end)
        return false;
    return true;
}

// Reads one side, "start" or "end", of a date range stored in the task under key.
std::optional<QDateTime> rangeEnd(const bj::object& task, std::string_view key, std::string_view end) {
    const bj::value* range = task.if_contains(key);
    if (!range || !range->is_object())
        return std::nullopt;
    return parseIso(range->as_object().if_contains(end));
}

// A task without the person matches nobody, not even a criterion whose UPN is empty: the check for
// an empty upn prevents two missing names from meeting.
bool personIn(const bj::object& task, std::string_view key, const bj::value* people) {
    if (!people || !people->is_array())
        return false;
    const std::string upn = upnOf(task.if_contains(key));
    for (const bj::value& person : people->as_array()) {
        if (!upn.empty() && upnOf(&person) == upn)
            return true;
    }
    return false;
}

// Each criterion can just refuse: the function leaves at the first one that fails, and a criterion
// that is absent or of the wrong kind passes.
bool matches(const bj::object& task, const bj::object& criteria) {
    // An empty list refuses every task, since none_of is true over nothing; leave "states" out to
    // accept all states. Empty lists of people, by contrast, are ignored below.
    if (const bj::value* states = criteria.if_contains("states"); states && states->is_array()) {
        const std::string state = text(task, "state");
        const auto& list = states->as_array();
        if (std::none_of(list.begin(), list.end(), [&](const bj::value& s) { return s.is_string() && s.get_string() == state; }))
            return false;
    }
    const bj::value* responsible = criteria.if_contains("responsible");
    const bj::value* authors = criteria.if_contains("authors");
    const bool byResponsible = responsible && responsible->is_array() && !responsible->as_array().empty();
    const bool byAuthor = authors && authors->is_array() && !authors->as_array().empty();
    if (byResponsible || byAuthor) {
        const bool isAnd = text(criteria, "searchUserCondition") == "AND";
        const bool r = byResponsible && personIn(task, "responsible", responsible);
        const bool a = byAuthor && personIn(task, "author", authors);
        // With both lists given, "AND" wants both to match and any other text wants one: a task
        // with a matching assignee but another author passes OR and fails AND. With one list given
        // the condition plays no part, as the other side is false.
        if (byResponsible && byAuthor ? (isAnd ? !(r && a) : !(r || a)) : !(r || a))
            return false;
    }
    // Links a criterion's key to the task's range and the side of it to test. An unfinished task
    // has no fact end, so a range on "executionFactEndDate" drops it.
    const auto rangeCheck = [&](std::string_view key, std::string_view taskKey, std::string_view end) {
        const bj::value* range = criteria.if_contains(key);
        return !range || !range->is_object() || inRange(rangeEnd(task, taskKey, end), range->as_object());
    };
    if (!rangeCheck("executionPlanStartDate", "executionPlan", "start") ||
        !rangeCheck("executionPlanEndDate", "executionPlan", "end") ||
        !rangeCheck("executionFactEndDate", "executionFact", "end"))
        return false;
    if (const std::string needle = text(criteria, "text"); !needle.empty()) {
        const QString n = QString::fromStdString(needle);
        if (!QString::fromStdString(text(task, "name")).contains(n, Qt::CaseInsensitive) &&
            !QString::fromStdString(text(task, "description")).contains(n, Qt::CaseInsensitive))
            return false;
    }
    // The flag works one way: true keeps the tasks of HIGH importance, while false does not ask
    // for the others.
    if (const bj::value* important = criteria.if_contains("isImportance");
        important && important->is_bool() && important->get_bool() && text(task, "importance") != "HIGH")
        return false;
    if (const bj::value* parent = criteria.if_contains("parent"); parent && parent->is_object()) {
        const bj::value* project = task.if_contains("project");
        const auto taskProject = project && project->is_object() ? intOf(project->as_object().if_contains("id"))
                                                                  : std::nullopt;
        // Two optionals are compared, so a parent object without an id finds the tasks that have
        // no project.
        if (taskProject != intOf(parent->as_object().if_contains("id")))
            return false;
    }
    return true;
}

// The pointers lead into the stored list, so they must be used before a task is added or removed.
// Criteria widen nothing: a task where the caller is neither author nor assignee is left out
// first.
std::vector<const bj::object*> search(Stand& stand, const std::string& login, const bj::object& criteria) {
    std::vector<const bj::object*> found;
    for (const bj::value& t : listOf(stand, "tasks")) {
        const bj::object& task = t.as_object();
        if (isCallers(task, login) && matches(task, criteria))
            found.push_back(&task);
    }
    // The stable sort keeps tasks created at the same moment in their stored order, so pages cut
    // from the result agree between requests.
    std::stable_sort(found.begin(), found.end(), [](const bj::object* a, const bj::object* b) {
        const auto ca = parseIso(a->if_contains("dateCreated"));
        const auto cb = parseIso(b->if_contains("dateCreated"));
        return ca.value_or(QDateTime()) > cb.value_or(QDateTime());
    });
    return found;
}

// A stored smart filter as the criteria of a search.
bj::object criteriaOfStored(Stand& stand, const bj::object& stored) {
    const auto flag = [&](std::string_view key) {
        const bj::value* v = stored.if_contains(key);
        return v && v->is_bool() && v->get_bool();
    };
    bj::object criteria;
    bj::array states;
    // A list of "statuses" outranks the two flags, which are then not read.
    if (const bj::value* statuses = stored.if_contains("statuses"); statuses && statuses->is_array()) {
        states = statuses->as_array();
    } else {
        if (flag("onlyOpen"))
            states.push_back("IN_WORK");
        if (flag("isCompleted"))
            states.push_back("DONE");
    }
    // No choice means both states. Without this the empty list would reach matches() and find
    // nothing.
    if (states.empty())
        states = {"IN_WORK", "DONE"};
    criteria["states"] = std::move(states);
    // A filter may name its people by "userPrincipalName" or by "upn"; the first is preferred when
    // both are there.
    const auto personUpn = [&](std::string_view key) {
        const bj::value* v = stored.if_contains(key);
        const bj::object* o = v ? v->if_object() : nullptr;
        if (!o)
            return std::string();
        const std::string upn = text(*o, "userPrincipalName");
        return upn.empty() ? text(*o, "upn") : upn;
    };
    if (const std::string upn = personUpn("executor"); !upn.empty())
        criteria["responsible"] = bj::array{bj::object{{"upn", upn}}};
    if (const std::string upn = personUpn("initiator"); !upn.empty())
        criteria["authors"] = bj::array{bj::object{{"upn", upn}}};
    // The choice is written out even when the stored filter has none, as OR.
    criteria["searchUserCondition"] = text(stored, "searchUserCondition") == "AND" ? "AND" : "OR";
    if (flag("isImportance"))
        criteria["isImportance"] = true;
    if (const std::string needle = text(stored, "text"); !needle.empty())
        criteria["text"] = needle;
    if (const bj::value* project = stored.if_contains("project"); project && project->is_object())
        if (const auto id = intOf(project->as_object().if_contains("id")))
            criteria["parent"] = bj::object{{"id", *id}, {"type", "PROJECT"}};
    // The day runs from today's midnight to the next one on the stand's clock, worked out at each
    // search, so a stored "today" filter moves on with the clock.
    const QDateTime todayStart = stand.clock().at(0, QTime(0, 0));
    const bj::object today{{"start", isoOf(todayStart)}, {"end", isoOf(stand.clock().at(1, QTime(0, 0)))}};
    // The flag moves the range to the plan's end, though the stored range is read from
    // "executionPlanStartDate" either way. A stored range of 1 to 5 March then finds tasks due on
    // those days, not ones starting on them. isToday takes the place of that range.
    const char* planKey = flag("isExecutionPlanEndRange") ? "executionPlanEndDate" : "executionPlanStartDate";
    if (flag("isToday"))
        criteria[planKey] = today;
    else if (const bj::value* plan = stored.if_contains("executionPlanStartDate"); plan && plan->is_object())
        criteria[planKey] = *plan;
    // This comes after the plan range because it may write the same key: with isDeadline set,
    // today replaces a range put on the plan's end. The stored fact range is used just without
    // isDeadline.
    if (flag("isDeadline"))
        criteria["executionPlanEndDate"] = today;
    else if (const bj::value* fact = stored.if_contains("executionFactEndDate"); fact && fact->is_object())
        criteria["executionFactEndDate"] = *fact;
    return criteria;
}

// Pages count from 0: page 1 with a limit of 20 over 45 tasks gives indexes 20 to 39. A limit of 0
// gives no data, yet "total" still holds the full count. The page and limit are echoed as they
// were given.
Reply page(const std::vector<const bj::object*>& found, std::int64_t pageNumber, std::int64_t limit) {
    bj::array data;
    const std::int64_t from = std::max<std::int64_t>(0, pageNumber) * std::max<std::int64_t>(0, limit);
    for (std::int64_t i = from; i < std::int64_t(found.size()) && i < from + limit; ++i)
        data.push_back(*found[std::size_t(i)]);
    return Reply::json(200, bj::object{{"success", true},
                                       {"errors", bj::array()},
                                       {"data", std::move(data)},
                                       {"page", pageNumber},
                                       {"total", std::int64_t(found.size())},
                                       {"limit", limit}});
}

// --- the routes -----------------------------------------------------------------------------

std::optional<Reply> missingHeaders(const Request& request) {
    // The returned reply is the refusal to send; none lets the request go on.
    if (!request.header("App-Id") || !request.header("System-Id"))
        return badRequest("\"App-Id\" and \"System-Id\" headers are required");
    return std::nullopt;
}

// Reads the token without a check, so it is for handlers that requireBearer has let through. The
// login is lowered to match what upnOf returns.
std::string callerOf(const Request& request, Stand& stand) {
    return lower(auth::bearerToken(request, stand)->login);
}

std::optional<bj::object> objectBody(const Request& request) {
    const std::optional<bj::value> body = request.json();
    if (!body || !body->is_object())
        return std::nullopt;
    return body->as_object();
}

Reply pageSearch(const Request& request, Stand& stand) {
    const auto body = objectBody(request);
    const bj::value* data = body ? body->if_contains("data") : nullptr;
    if (!data || !data->is_object())
        return badRequest("the body needs \"data\": the criteria");
    // The body is a local copy and data points into it, so it has to live until the search is
    // done.
    const auto found = search(stand, callerOf(request, stand), data->as_object());
    return page(found, intOf(body->if_contains("page")).value_or(0), intOf(body->if_contains("limit")).value_or(100));
}

Reply getTask(const Request& request, Stand& stand) {
    const auto id = idParam(request);
    const bj::object* task = id ? findTask(stand, *id) : nullptr;
    // Someone else's task gets the same answer as an id that does not exist.
    if (!task || !isCallers(*task, callerOf(request, stand)))
        return notFound("Задача не найдена");
    return ok(*task);
}

std::optional<std::int64_t> projectIdOf(const bj::value* project) {
    return project && project->is_object() ? intOf(project->as_object().if_contains("id")) : std::nullopt;
}

bool flagOf(const bj::object& o, std::string_view key) {
    const bj::value* v = o.if_contains(key);
    return v && v->is_bool() && v->get_bool();
}

// The new end of the plan when a save changes nothing of the stored task but that end; else none.
std::optional<std::string> deadlineOnlyChange(const bj::object& stored, const bj::object& fields,
                                              const bj::value* project) {
    // The date must parse, so an assignee's save without a readable plan end is refused by
    // saveTask as a forbidden change.
    const bj::value* plan = fields.if_contains("executionPlan");
    const bj::value* end = plan && plan->is_object() ? plan->as_object().if_contains("end") : nullptr;
    if (!end || !parseIso(end))
        return std::nullopt;
    // Both sides are reduced the way saveTask stores importance, so leaving it out equals a stored
    // LOW and is no change.
    const std::string storedImportance = text(stored, "importance") == "HIGH" ? "HIGH" : "LOW";
    const std::string givenImportance = text(fields, "importance") == "HIGH" ? "HIGH" : "LOW";
    // An omitted field counts as empty and thus as a change: the assignee has to send name,
    // description, flag, assignee and project back as they stand. The plan's start is not
    // compared, and saveTask does not take it over either.
    const bool same = text(fields, "name") == text(stored, "name") &&
                      text(fields, "description") == text(stored, "description") &&
                      givenImportance == storedImportance &&
                      flagOf(fields, "canDelegate") == flagOf(stored, "canDelegate") &&
                      upnOf(fields.if_contains("responsible")) == upnOf(stored.if_contains("responsible")) &&
                      projectIdOf(project) == projectIdOf(stored.if_contains("project"));
    if (!same)
        return std::nullopt;
    // The text goes back as given, so the stored end keeps the caller's spelling and zone.
    return std::string(end->get_string());
}

// Three ways lead through here: an assignee's move of the deadline, which returns early, an
// author's change, and a new task. The last two share the code that fills in the fields.
Reply saveTask(const Request& request, Stand& stand) {
    const auto body = objectBody(request);
    const bj::value* given = body ? body->if_contains("task") : nullptr;
    if (!given || !given->is_object())
        return badRequest("the body needs \"task\"");
    const bj::object& fields = given->as_object();
    const std::string caller = callerOf(request, stand);
    bj::object* task = nullptr;
    // An "id" that is missing, null or no integer means a new task.
    if (const auto id = intOf(fields.if_contains("id"))) {
        task = findTask(stand, *id);
        if (!task || !isCallers(*task, caller))
            return notFound("Задача не найдена");
        // Someone who is both author and assignee passes this by and may change everything.
        if (upnOf(task->if_contains("author")) != caller) {
            // The assignee may move the deadline, and change nothing else.
            const std::optional<std::string> end = deadlineOnlyChange(*task, fields, body->if_contains("project"));
            if (!end)
                return forbidden();
            // Just the end is written, so the plan's start survives; the range object is made
            // first for a task that has none.
            bj::value& plan = (*task)["executionPlan"];
            if (!plan.is_object())
                plan = bj::object();
            plan.as_object()["end"] = *end;
            (*task)["editor"] = personOf(stand, caller);
            (*task)["dateModify"] = isoOf(stand.clock().now());
            return ok(*task);
        }
    } else {
        // One above the highest id, starting from 1: ids 3 and 7 give 8. It is worked out anew
        // each time, so removing the task with the highest id frees that number.
        std::int64_t next = 1;
        for (const bj::value& t : listOf(stand, "tasks"))
            next = std::max(next, intOf(t.as_object().if_contains("id")).value_or(0) + 1);
        bj::array& tasks = listOf(stand, "tasks");
        // Adding may move the whole array, so the pointer is taken from back() afterwards; an
        // earlier one would be stale.
        tasks.push_back(bj::object{{"id", next},
                                   {"state", "IN_WORK"},
                                   {"author", personOf(stand, caller)},
                                   {"dateCreated", isoOf(stand.clock().now())},
                                   {"decisions", bj::array()},
                                   {"hasAssociatedDiscussion", false}});
        task = &tasks.back().as_object();
    }
    (*task)["name"] = text(fields, "name");
    (*task)["description"] = text(fields, "description");
    (*task)["importance"] = text(fields, "importance") == "HIGH" ? "HIGH" : "LOW";
    // From here a field that is left out keeps its stored value. The three above are written
    // regardless, so an author's save without "name" empties it.
    if (const bj::value* delegable = fields.if_contains("canDelegate"); delegable && delegable->is_bool())
        (*task)["canDelegate"] = delegable->get_bool();
    if (const std::string upn = upnOf(fields.if_contains("responsible")); !upn.empty())
        (*task)["responsible"] = personOf(stand, upn);
    // The plan is replaced as a whole: sending just "end" loses the stored start.
    if (const bj::value* plan = fields.if_contains("executionPlan"); plan && plan->is_object())
        (*task)["executionPlan"] = *plan;
    if (const std::string event = text(fields, "createdByEventId"); !event.empty())
        (*task)["createdByEventId"] = event;
    const bj::value* project = body->if_contains("project");
    const auto projectId = project && project->is_object() ? intOf(project->as_object().if_contains("id")) : std::nullopt;
    // Erased first, so a save without a project, or with an id that is not in the list, takes the
    // task out of its project.
    task->erase("project");
    if (projectId) {
        for (const bj::value& p : listOf(stand, "projects")) {
            // The task gets a copy of the project, so later changes to the list do not show in it.
            if (intOf(p.as_object().if_contains("id")) == projectId)
                (*task)["project"] = p;
        }
    }
    (*task)["editor"] = personOf(stand, caller);
    (*task)["dateModify"] = isoOf(stand.clock().now());
    // The flag works once and resets itself. The task has been saved by now; the reply merely
    // leaves "data" out, so a test can see how a client copes with that.
    bj::object& state = serviceState(stand);
    if (const bj::value* bare = state.if_contains("nextSaveWithoutTask"); bare && bare->is_bool() && bare->get_bool()) {
        state["nextSaveWithoutTask"] = false;
        return ok(nullptr, false);
    }
    return ok(*task);
}

// The task a change names, once the caller may make it; else the refusal.
struct Target {
    // Either task is set and refused is empty, or task is null and refused holds the reply, so a
    // handler has to test refused before it uses task.
    bj::object* task = nullptr;
    std::optional<Reply> refused;
};

enum class Right { author, authorOrAssignee, assignee };

// Existence comes before rights: a stranger gets "TSK-E0404" for a task that is there, and
// "TSK-E0403" goes just to its author or assignee when the action is the other's. Delegating is
// such a case for an author who is not the assignee.
Target target(Stand& stand, const std::string& caller, std::optional<std::int64_t> id, Right right) {
    bj::object* task = id ? findTask(stand, *id) : nullptr;
    if (!task || !isCallers(*task, caller))
        return {nullptr, notFound("Задача не найдена")};
    const bool isAuthor = upnOf(task->if_contains("author")) == caller;
    const bool isAssignee = upnOf(task->if_contains("responsible")) == caller;
    const bool allowed = right == Right::author ? isAuthor : right == Right::assignee ? isAssignee : isAuthor || isAssignee;
    if (!allowed)
        return {nullptr, forbidden()};
    return {task, std::nullopt};
}

Reply delegate(const Request& request, Stand& stand) {
    const std::string caller = callerOf(request, stand);
    Target t = target(stand, caller, idParam(request), Right::assignee);
    if (t.refused)
        return *t.refused;
    // The flag has to be present and true; a task without it cannot be delegated, even by its
    // assignee.
    const bj::value* delegable = t.task->if_contains("canDelegate");
    if (!delegable || !delegable->is_bool() || !delegable->get_bool())
        return forbidden();
    // The body is used as plain text, so quotes around the UPN would become part of it; trimming
    // removes a closing line break.
    const std::string upn = QString::fromStdString(request.body).trimmed().toStdString();
    // Needed before the assignment, because personOf makes an object for a name it does not know
    // instead of failing. After the change the former assignee no longer finds the task, unless
    // they are also its author.
    if (!isKnownPerson(stand, upn))
        return notFound("Пользователь не найден");
    (*t.task)["responsible"] = personOf(stand, upn);
    return ok(nullptr, false);
}

Reply returnToWork(const Request& request, Stand& stand) {
    Target t = target(stand, callerOf(request, stand), idParam(request), Right::author);
    if (t.refused)
        return *t.refused;
    (*t.task)["state"] = "IN_WORK";
    // Just the end goes: the fact's start and the decisions stay. Without an end the task drops
    // out of searches by fact date.
    if (bj::value* fact = t.task->if_contains("executionFact"); fact && fact->is_object())
        fact->as_object().erase("end");
    return ok(*t.task);
}

// The state is not tested first, so executing a finished task moves its fact end to now and adds a
// further decision when a report is given.
Reply execute(const Request& request, Stand& stand) {
    const auto body = objectBody(request);
    const bj::value* given = body ? body->if_contains("task") : nullptr;
    if (!given || !given->is_object())
        return badRequest("the body needs \"task\"");
    const std::string caller = callerOf(request, stand);
    Target t = target(stand, caller, intOf(given->as_object().if_contains("id")), Right::authorOrAssignee);
    if (t.refused)
        return *t.refused;
    // Taken once, so the fact end and the decision's dates are exactly equal.
    const std::string now = isoOf(stand.clock().now());
    (*t.task)["state"] = "DONE";
    bj::value& fact = (*t.task)["executionFact"];
    if (!fact.is_object())
        fact = bj::object();
    fact.as_object()["end"] = now;
    if (const bj::value* decision = body->if_contains("decision"); decision && decision->is_object()) {
        // An empty or missing report completes the task without adding a decision.
        if (const std::string report = text(decision->as_object(), "report"); !report.empty()) {
            bj::value& decisions = (*t.task)["decisions"];
            if (!decisions.is_array())
                decisions = bj::array();
            decisions.as_array().push_back(bj::object{
                {"dateCreated", now}, {"dateModify", now}, {"author", personOf(stand, caller)}, {"report", report}});
        }
    }
    return ok(*t.task);
}

Reply removeTask(const Request& request, Stand& stand) {
    const auto body = objectBody(request);
    Target t = target(stand, callerOf(request, stand), body ? intOf(body->if_contains("id")) : std::nullopt,
                      Right::author);
    if (t.refused)
        return *t.refused;
    bj::array& tasks = listOf(stand, "tasks");
    // Copied out before the erase: remove_if shifts the tasks within the array, so t.task would
    // not point to the same one while the predicate runs.
    const auto id = intOf(t.task->if_contains("id"));
    tasks.erase(std::remove_if(tasks.begin(), tasks.end(),
                               [&](const bj::value& v) { return intOf(v.as_object().if_contains("id")) == id; }),
                tasks.end());
    return ok(nullptr, false);
}

Reply mainFilterSearchCount(const Request& request, Stand& stand) {
    const std::optional<bj::value> body = request.json();
    if (!body || !body->is_array())
        return badRequest("the body is a list of {\"name\", \"filterTaskDto\"}");
    const std::string caller = callerOf(request, stand);
    bj::array data;
    for (const bj::value& entry : body->as_array()) {
        const bj::object* o = entry.if_object();
        const bj::value* criteria = o ? o->if_contains("filterTaskDto") : nullptr;
        // One bad entry refuses the whole request, with no counts for the good ones before it.
        if (!criteria || !criteria->is_object())
            return badRequest("each entry needs \"filterTaskDto\"");
        // The search runs in full for each entry, with the caller's tasks as its limit, and the
        // counts come back in the order of the request.
        data.push_back(bj::object{{"name", text(*o, "name")},
                                  {"taskCount", std::int64_t(search(stand, caller, criteria->as_object()).size())}});
    }
    return ok(std::move(data));
}

// Returns copies, so counting does not depend on the stored list staying in place.
bj::array callersFilters(Stand& stand, const std::string& caller) {
    bj::array mine;
    for (const bj::value& f : listOf(stand, "smartFilters")) {
        if (lower(text(f.as_object(), "owner")) == caller)
            mine.push_back(f);
    }
    return mine;
}

// The count is made at the time of asking and is not stored with the filter. entry must hold
// "filter" as an object, as saveSmartFilter and seed make it.
bj::object withCount(Stand& stand, const std::string& caller, const bj::object& entry) {
    const bj::object& stored = entry.at("filter").as_object();
    return bj::object{{"filter", stored},
                      {"taskCount", std::int64_t(search(stand, caller, criteriaOfStored(stand, stored)).size())}};
}

Reply filterSearchCount(const Request& request, Stand& stand) {
    const std::string caller = callerOf(request, stand);
    bj::array data;
    for (const bj::value& entry : callersFilters(stand, caller))
        data.push_back(withCount(stand, caller, entry.as_object()));
    return ok(std::move(data));
}

// An id is looked up among the caller's own filters, so another user's filter counts as unknown.
// The pointer goes stale when the list changes.
bj::object* findFilter(Stand& stand, const std::string& caller, const std::string& id) {
    for (bj::value& f : listOf(stand, "smartFilters")) {
        bj::object& entry = f.as_object();
        if (lower(text(entry, "owner")) == caller && text(entry.at("filter").as_object(), "id") == id)
            return &entry;
    }
    return nullptr;
}

Reply bySmartFilter(const Request& request, Stand& stand) {
    const auto body = objectBody(request);
    const std::string id = body ? text(*body, "data") : std::string();
    const std::string caller = callerOf(request, stand);
    const bj::object* entry = findFilter(stand, caller, id);
    if (!entry)
        return notFound("Смарт-фильтр не найден");
    // The criteria are built from the stored filter at each call, so the page agrees with the
    // count that filterSearchCount gives for the same day and tasks.
    const auto found = search(stand, caller, criteriaOfStored(stand, entry->at("filter").as_object()));
    return page(found, intOf(body->if_contains("page")).value_or(0), intOf(body->if_contains("limit")).value_or(100));
}

Reply saveSmartFilter(const Request& request, Stand& stand) {
    const auto body = objectBody(request);
    if (!body)
        return badRequest("the body is a stored filter");
    const std::string caller = callerOf(request, stand);
    // The body is stored nearly as it came, unknown keys included; just the dates and the id are
    // set here.
    bj::object stored = *body;
    const std::string now = isoOf(stand.clock().now());
    stored["updatedAt"] = now;
    const std::string id = text(stored, "id");
    // A change replaces the filter whole, so the body has to bring along what should stay,
    // "createdAt" included. An id the caller does not own is refused and does not create a filter.
    if (!id.empty()) {
        bj::object* entry = findFilter(stand, caller, id);
        if (!entry)
            return notFound("Смарт-фильтр не найден");
        (*entry)["filter"] = stored;
        return Reply::json(200, bj::object{{"success", true}, {"errors", bj::array()}, {"data", withCount(stand, caller, *entry)}});
    }
    bj::object& state = serviceState(stand);
    // The counter just goes up, so a deleted filter's id is not given out again until a reseed. It
    // is 100 after seed has read the fixture, which makes the first new id "sf-100".
    const std::int64_t next = intOf(state.if_contains("nextFilterNumber")).value_or(1);
    state["nextFilterNumber"] = next + 1;
    stored["id"] = "sf-" + std::to_string(next);
    stored["createdAt"] = now;
    bj::object entry{{"owner", caller}, {"filter", stored}};
    // The list gets a copy, so the local entry is still whole for the count in the reply.
    listOf(stand, "smartFilters").push_back(entry);
    return Reply::json(200, bj::object{{"success", true}, {"errors", bj::array()}, {"data", withCount(stand, caller, entry)}});
}

Reply deleteSmartFilter(const Request& request, Stand& stand) {
    const std::string caller = callerOf(request, stand);
    const std::string id = request.param("id");
    if (!findFilter(stand, caller, id))
        return notFound("Смарт-фильтр не найден");
    bj::array& filters = listOf(stand, "smartFilters");
    // The predicate repeats findFilter's test on owner and id, so another user's filter with the
    // same id stays.
    filters.erase(std::remove_if(filters.begin(), filters.end(),
                                 [&](const bj::value& f) {
                                     return lower(text(f.as_object(), "owner")) == caller &&
                                            text(f.as_object().at("filter").as_object(), "id") == id;
                                 }),
                  filters.end());
    return ok(nullptr, false);
}

Reply searchProjects(const Request& request, Stand& stand) {
    const std::string caller = callerOf(request, stand);
    std::vector<bj::object> projects;
    for (const bj::value& p : listOf(stand, "projects")) {
        // Works on a copy, because "taskCount" depends on the caller and must not get into the
        // stored project.
        bj::object project = p.as_object();
        std::int64_t count = 0;
        for (const bj::value& t : listOf(stand, "tasks")) {
            const bj::object& task = t.as_object();
            const bj::value* tp = task.if_contains("project");
            // Tasks count in any state, open or done, provided the caller is author or assignee; a
            // project without such tasks is still listed, with 0.
            if (isCallers(task, caller) && tp && tp->is_object() &&
                intOf(tp->as_object().if_contains("id")) == intOf(project.if_contains("id")))
                ++count;
        }
        project["taskCount"] = count;
        projects.push_back(std::move(project));
    }
    // Collected after the vector is complete, since its growth would move the objects and leave
    // the pointers stale.
    std::vector<const bj::object*> pointers;
    for (const bj::object& p : projects)
        pointers.push_back(&p);
    // The body is optional here: without one the reply is the first page, with up to 100 projects.
    const auto body = objectBody(request);
    return page(pointers, body ? intOf(body->if_contains("page")).value_or(0) : 0,
                body ? intOf(body->if_contains("limit")).value_or(100) : 100);
}

// --- the fixtures and control routes --------------------------------------------------------

bj::object taskOfFixture(Stand& stand, const bj::object& fixture, const bj::array& projects) {
    // The people must already be in the state; otherwise author and responsible would come out as
    // bare UPNs. Missing texts for state and importance become IN_WORK and LOW.
    bj::object task{{"id", intOf(fixture.if_contains("id")).value_or(0)},
                    {"name", text(fixture, "name")},
                    {"description", text(fixture, "description")},
                    {"state", text(fixture, "state").empty() ? "IN_WORK" : text(fixture, "state")},
                    {"importance", text(fixture, "importance").empty() ? "LOW" : text(fixture, "importance")},
                    {"canDelegate", fixture.contains("canDelegate") && fixture.at("canDelegate").is_bool() &&
                                        fixture.at("canDelegate").get_bool()},
                    {"hasAssociatedDiscussion", false},
                    {"author", personOf(stand, text(fixture, "author"))},
                    {"responsible", personOf(stand, text(fixture, "responsible"))}};
    const auto at = [&](std::string_view key) -> std::optional<QDateTime> {
        const bj::value* v = fixture.if_contains(key);
        return v ? dateOf(stand, *v) : std::nullopt;
    };
    // Without a readable "created" the task counts as made today at 9:00.
    const QDateTime created = at("created").value_or(stand.clock().at(0, QTime(9, 0)));
    task["dateCreated"] = isoOf(created);
    task["dateModify"] = isoOf(created);
    // The plan begins at midnight of the creation day in the stand's zone, which in UTC may fall
    // on the day before: 10 March at three hours ahead gives 9 March, 21:00.
    bj::object plan{{"start", isoOf(QDateTime(created.date(), QTime(0, 0), stand.clock().zone()))}};
    if (const auto deadline = at("deadline"))
        plan["end"] = isoOf(*deadline);
    task["executionPlan"] = std::move(plan);
    // "done" sets the fact dates but not the state, so a finished task in the fixture needs
    // "state" as well.
    if (const auto done = at("done"))
        task["executionFact"] = bj::object{{"start", isoOf(created)}, {"end", isoOf(*done)}};
    // The fixture names a project by its bare id; the task gets a copy of the whole project, as
    // saveTask stores it.
    if (const auto projectId = intOf(fixture.if_contains("project"))) {
        for (const bj::value& p : projects) {
            if (intOf(p.as_object().if_contains("id")) == projectId)
                task["project"] = p;
        }
    }
    bj::array decisions;
    if (const bj::value* list = fixture.if_contains("decisions"); list && list->is_array()) {
        for (const bj::value& d : list->as_array()) {
            const bj::object& decision = d.as_object();
            const bj::value* when = decision.if_contains("created");
            // A decision without a readable date takes the moment the task was created.
            const std::string moment = isoOf(when ? dateOf(stand, *when).value_or(created) : created);
            decisions.push_back(bj::object{{"dateCreated", moment},
                                           {"dateModify", moment},
                                           {"author", personOf(stand, text(decision, "author"))},
                                           {"report", text(decision, "report")}});
        }
    }
    task["decisions"] = std::move(decisions);
    return task;
}

// Replaces the whole service state, so changes made by requests are lost. Without a readable
// fixture just the people remain, and listOf makes the empty lists when they are asked for.
void seed(Stand& stand) {
    // The tasks' people go in first: reading the fixture's tasks looks them up. The slot is found
    // again at the end, since other modules' slots made meanwhile may move the stand's state.
    serviceState(stand) = bj::object{{"people", peopleOfDirectory(stand)}};
    const std::optional<bj::value> fixtures = stand.fixtures().readJson("tasks/tasks.json");
    const bj::object* top = fixtures ? fixtures->if_object() : nullptr;
    if (!top)
        return;
    bj::array projects;
    if (const bj::value* list = top->if_contains("projects"); list && list->is_array())
        projects = list->as_array();
    bj::array tasks;
    if (const bj::value* list = top->if_contains("tasks"); list && list->is_array()) {
        for (const bj::value& t : list->as_array())
            tasks.push_back(taskOfFixture(stand, t.as_object(), projects));
    }
    bj::array filters;
    if (const bj::value* list = top->if_contains("smartFilters"); list && list->is_array()) {
        for (const bj::value& f : list->as_array()) {
            bj::object entry = f.as_object();
            // Each filter entry of the fixture must hold a "filter" object; its two dates are
            // overwritten relative to the stand's day.
            bj::object& stored = entry["filter"].as_object();
            stored["createdAt"] = isoOf(stand.clock().at(-30, QTime(10, 0)));
            stored["updatedAt"] = isoOf(stand.clock().at(-3, QTime(10, 0)));
            filters.push_back(std::move(entry));
        }
    }
    bj::object& state = serviceState(stand);
    // The right side is built in full, with a copy of the people, before it replaces the object it
    // reads from.
    state = bj::object{{"people", state.at("people")},
                       {"projects", std::move(projects)},
                       {"tasks", std::move(tasks)},
                       {"smartFilters", std::move(filters)},
                       {"nextFilterNumber", 100},
                       {"nextSaveWithoutTask", false}};
}

Reply controlPatchTask(const Request& request, Stand& stand) {
    const auto id = idParam(request);
    bj::object* task = id ? findTask(stand, *id) : nullptr;
    if (!task)
        return Reply::error(404, "no such task");
    const auto body = objectBody(request);
    if (!body)
        return Reply::error(400, "the body is an object of task fields");
    // Fields are checked and applied in the order of the body, so a refused one leaves those
    // before it set. Editor and modification date are not touched, unlike in saveTask.
    for (const auto& [key, value] : *body) {
        // Any text is accepted, also for "state" and "importance".
        if (key == "name" || key == "description" || key == "state" || key == "importance") {
            if (!value.is_string())
                return Reply::error(400, std::string(key) + " takes a text");
            (*task)[key] = value;
        } else if (key == "canDelegate") {
            if (!value.is_bool())
                return Reply::error(400, "canDelegate takes a flag");
            (*task)[key] = value;
        } else if (key == "author" || key == "responsible") {
            if (!value.is_string())
                return Reply::error(400, std::string(key) + " takes a UPN");
            (*task)[key] = personOf(stand, std::string(value.get_string()));
        } else if (key == "deadline" || key == "created") {
            const std::optional<QDateTime> moment = dateOf(stand, value);
            // A null is let through on purpose of the branches below, where it removes the date;
            // other values that give no moment are refused.
            if (!moment && !value.is_null())
                return Reply::error(400, std::string(key) + " takes the clock's offset or an ISO text");
            // This moves the creation date alone; the plan's start stays where it was.
            if (key == "created") {
                if (moment)
                    (*task)["dateCreated"] = isoOf(*moment);
                else
                    task->erase("dateCreated");
            } else {
                bj::value& plan = (*task)["executionPlan"];
                if (!plan.is_object())
                    plan = bj::object();
                if (moment)
                    plan.as_object()["end"] = isoOf(*moment);
                else
                    plan.as_object().erase("end");
            }
        } else {
            return Reply::error(400, "unknown field \"" + std::string(key) +
                                         "\" (name, description, state, importance, canDelegate, author, "
                                         "responsible, deadline, created)");
        }
    }
    return Reply::json(200, *task);
}

// Wraps a handler so that the token is checked first and the headers second: a request lacking
// both gets the answer for the token. The handler can thus rely on callerOf.
Stand::Handler service(Reply (*handler)(const Request&, Stand&)) {
    return auth::requireBearer([handler](const Request& request, Stand& stand) {
        if (std::optional<Reply> refused = missingHeaders(request))
            return std::move(*refused);
        return handler(request, stand);
    });
}

void registerRoutes(Stand& stand) {
    stand.addDatedSeed(&seed);
    const auto path = [](std::string_view tail) { return std::string(kBase) + std::string(tail); };
    stand.route("POST", path("/task/page-search"), service(&pageSearch));
    stand.route("GET", path("/task/get/{id}"), service(&getTask));
    stand.route("POST", path("/task-project/save"), service(&saveTask));
    stand.route("POST", path("/task-project/mainFilterSearchCount"), service(&mainFilterSearchCount));
    stand.route("POST", path("/task-project/filterSearchCount"), service(&filterSearchCount));
    stand.route("POST", path("/task-project/getBySmartFilter"), service(&bySmartFilter));
    stand.route("POST", path("/task-project/{id}/delegate"), service(&delegate));
    stand.route("POST", path("/task-project/returnToWork/{id}"), service(&returnToWork));
    stand.route("POST", path("/task-project/execute"), service(&execute));
    stand.route("POST", path("/task-project/remove"), service(&removeTask));
    stand.route("POST", path("/project/search"), service(&searchProjects));
    stand.route("POST", path("/smart-filter/save"), service(&saveSmartFilter));
    stand.route("DELETE", path("/smart-filter/delete/{id}"), service(&deleteSmartFilter));

    // The control routes bypass service(), so they need neither a token nor the two headers.
    stand.route("GET", "/_stand/tasks", [](const Request&, Stand& s) {
        const bj::object& state = serviceState(s);
        return Reply::json(200, bj::object{{"tasks", listOf(s, "tasks")},
                                           {"projects", listOf(s, "projects")},
                                           {"smartFilters", listOf(s, "smartFilters")},
                                           {"nextSaveWithoutTask", state.contains("nextSaveWithoutTask")
                                                                       ? state.at("nextSaveWithoutTask")
                                                                       : bj::value(false)}});
    });
    stand.route("PATCH", "/_stand/tasks/tasks/{id}", &controlPatchTask);
    stand.route("POST", "/_stand/tasks/next-save-without-task", [](const Request&, Stand& s) {
        // Stays set until saveTask uses it up or a reseed clears it.
        serviceState(s)["nextSaveWithoutTask"] = true;
        return Reply::noContent();
    });
}

// Constructing this static object at start-up is what hands registerRoutes over; no other line
// here refers to that function.
const EndpointModule module("tasks", &registerRoutes);

} // namespace

} // namespace teststand
