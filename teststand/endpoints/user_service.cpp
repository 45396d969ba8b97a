// The user and organisation service (/lumo-user-auth/api/v1) and the legacy organisation-structure
// service: employees, departments, cities, vacations and payslip periods, seeded from
// fixtures/user-service/. Every route needs a bearer token the stand issued.
//
// Routes (each reply is the envelope {"success", "errors"} plus what is given):
// - GET  .../mobile/employee: "data", the signed-in user's employee record
// - GET  .../mobile/employeeByUpn?upn=: "data", that employee; 404 envelope when unknown
// - POST .../mobile/employee/search {query?, isFavourite?, parentId?, pageInfo: {page, size}}: paged
//   "data"; with "isFavourite" true only the signed-in user's favourite employees
// - GET  .../department/children[?id=]: paged "data", the top level without id, else the children
// - GET  .../department/search?name=: paged "data", names containing the text (any case)
// - GET  .../city/list, .../city/favorites: paged "data", cities / the user's favourite cities
// - POST .../mobile/vacationByPersNum {"personalNumber"}: "data", the vacation record or none
// - GET  .../rl/periods: "data": {"rlList": [...]} of the user
// - GET  .../rl/download?periodBeginDate=&periodEndDate=: the payslip of the user's period that
//   begins that day, a one-page PDF written for its dates, as an attachment named
//   "payslip-YYYY-MM.pdf" (or the period's "fileName" of the fixture), with an "x-request-id";
//   404 envelope for a period the user has not
// - GET  /tarnvik-org-structure/rest/org-structure/employee: "data", the signed-in user's record
// - POST .../employee/search {"linkUpn", "objType": "calendar", "role": "ASSISTANT"}: unpaged
//   "data", the employees the signed-in user (linkUpn) made assistants of their calendar
// - PUT  .../role/save {"list": [{"serviceName": "lumo-calendar", "upn", "linkUpn", "objType",
//   "role"}, ...]}: adds each upn to linkUpn's assistants (once)
// - DELETE .../role/list {"upn", "linkUpn", "objType", "role"} (JSON body, no "serviceName"):
//   removes upn from linkUpn's assistants
//   A linkUpn other than the signed-in user's gets 403, an employee the directory lacks 404.
//
// Assistants start from fixtures/user-service/assistants.json ({login: [assistant logins]}) and are
// kept until the next reset.
//
// Favourites start from "favorites" of employees.json ({login: [employee logins]}); the user-actions
// events of content.cpp add and remove them (user_favourites.h), until the next reset.
//
// The manager's cabinet (under .../mobile; the signed-in user's reports from subordinates.json):
// - POST .../subordinates {"statuses", "positions", "departments": [{"id", "name"}]}: unpaged "data",
//   the reports narrowed by status (a report without one is "ON_WORK"), position and department
// - GET  .../subordinates/filters: "data" {"statuses", "positions", "departments"} of the reports
// - POST .../absenceStatistics/count?startDate=&endDate= (the filter set as body): "data", the head
//   counts of the periods that meet the range, "staffCount" the reports the filters leave
// - POST .../absenceStatistics/list?startDate=&endDate= {"subordinateFilters", "pageInfo": {"page",
//   "size"}}: paged "data", the absent reports with the period's status and dates
// - GET  .../absenceStatistics/filters?startDate=&endDate=: the filter values of the absent ones
//   A range without both dates, or ending before it starts, gets 400 "USR-E0002".
//
// A body of the wrong shape gets 400 {"success": false, "errors": [{"code": "USR-E0001", ...}]}.
// Paged replies carry "page", "total" and "limit" (the page size; the whole list when unpaged).
#include "user_favourites.h"

#include "auth_tokens.h"
#include "payslip_pdf.h"
#include "endpoint_module.h"
#include "homeserver.h"
#include "stand.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <QString>

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <map>
#include <vector>
#include <optional>
#include <string>

namespace teststand {

namespace {

// Serves a small staff directory and a manager's view of absences from one object in the stand's
// state. Handlers check the request first, then read their lists through serviceState,
// assistantsOf or cabinetState, and wrap the result with envelope, paged or failure. Logins are
// matched in lower case throughout, and employeeByUpn is the common way from a login to a record.
// The cabinet handlers share one path: reportsOf finds the manager's people, absentIn joins them
// with the dated absences, and the filter helpers narrow the result. Assistants and favourites are
// the parts of the state that requests and events change.
constexpr std::string_view kBase = "/lumo-user-auth/api/v1";

// Used for logins, where byte-wise lowering is enough. It does not fold multi-byte UTF-8 letters,
// so searches in names go through QString instead. The unsigned char parameter keeps negative char
// values away from std::tolower, where they are undefined.
std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Passes the length because a string_view need not end in a zero byte.
QString qtext(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Goes through UTF-8, the encoding JSON strings hold, so that Cyrillic text survives; qtext is the
// way back.
boost::json::string jtext(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return boost::json::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

boost::json::object& serviceState(Stand& stand) {
    boost::json::value& slot = stand.state()["userService"];
    // Builds the members that handlers open with as_array or as_object, which throw on another
    // kind. "signInEmployees", "worldEmployees", "assistants" and "cabinet" are not among them and
    // are added by their own code, so read those with a check or through their accessor.
    if (!slot.is_object())
        slot = boost::json::object{
            {"employees", boost::json::array()},       {"favorites", boost::json::object()},
            {"departments", boost::json::array()},     {"cities", boost::json::array()},
            {"favoriteCities", boost::json::object()}, {"vacations", boost::json::object()},
            {"payslips", boost::json::object()}};
    return slot.as_object();
}

// Copies a part over when the fixture has it in the expected kind and otherwise leaves what the
// state holds. These kind checks keep the unchecked as_array and as_object calls of the handlers
// from throwing.
void seed(Stand& stand) {
    boost::json::object& state = serviceState(stand);
    const auto read = [&](std::string_view path) { return stand.fixtures().readJson(path); };
    if (auto people = read("user-service/employees.json"); people && people->is_object()) {
        if (auto* list = people->as_object().if_contains("employees"); list && list->is_array())
            state["employees"] = *list;
        // Kept apart from "employees", so that these people can be looked up by login without
        // showing up in the employee search.
        if (auto* list = people->as_object().if_contains("signInEmployees"); list && list->is_array())
            state["signInEmployees"] = *list;
        if (auto* favorites = people->as_object().if_contains("favorites");
            favorites && favorites->is_object())
            state["favorites"] = *favorites;
    }
    if (auto departments = read("user-service/departments.json"); departments && departments->is_array())
        state["departments"] = *departments;
    if (auto cities = read("user-service/cities.json"); cities && cities->is_object()) {
        if (auto* list = cities->as_object().if_contains("list"); list && list->is_array())
            state["cities"] = *list;
        if (auto* favorites = cities->as_object().if_contains("favorites");
            favorites && favorites->is_object())
            state["favoriteCities"] = *favorites;
    }
    if (auto vacations = read("user-service/vacations.json"); vacations && vacations->is_object())
        state["vacations"] = *vacations;
    if (auto payslips = read("user-service/payslips.json"); payslips && payslips->is_object())
        state["payslips"] = *payslips;
}

// Takes the data by value and moves it in, so a caller passing a record from the state hands over
// a copy.
boost::json::object envelope(boost::json::value data) {
    return {{"success", true}, {"errors", boost::json::array()}, {"data", std::move(data)}};
}

Reply failure(int status, std::string_view code, std::string_view message) {
    return Reply::json(
        status, boost::json::object{
                    {"success", false},
                    {"errors", boost::json::array{boost::json::object{{"code", code}, {"message", message}}}},
                });
}

// Pages count from 0. With 5 items and size 2, page 1 gives the items at 2 and 3, page 2 the one
// at 4, and page 3 an empty "data" with "total" still 5. Callers make sure that page is not
// negative and size is at least 1.
Reply paged(const boost::json::array& items, std::int64_t page, std::int64_t size) {
    boost::json::array data;
    const auto total = static_cast<std::int64_t>(items.size());
    for (std::int64_t i = page * size; i < total && i < (page + 1) * size; ++i)
        data.push_back(items[static_cast<std::size_t>(i)]);
    return Reply::json(200, boost::json::object{{"success", true},
                                                {"errors", boost::json::array()},
                                                {"page", page},
                                                {"total", total},
                                                {"limit", size},
                                                {"data", std::move(data)}});
}

Reply unpaged(const boost::json::array& items) {
    // The floor of 1 makes an empty list report a "limit" of 1 and not 0.
    return paged(items, 0, std::max<std::int64_t>(static_cast<std::int64_t>(items.size()), 1));
}

// A missing key and a value that is not text both come back as "", so callers that must tell these
// apart have to look at the object themselves.
std::string textOf(const boost::json::object& o, std::string_view key) {
    const auto* v = o.if_contains(key);
    return v && v->is_string() ? std::string(v->as_string()) : std::string();
}

// A person of the homeserver's world as the directory gives a record: the name as "Last First",
// the title, the city.
boost::json::object employeeOfWorld(const homeserver::User& user) {
    // A person without a display name goes by the login, so the name fields are not left empty for
    // lack of one.
    const std::string name = user.displayName.empty() ? user.login : user.displayName;
    // Splits at the first space: "A B C" gives the last name "A" and the first name "B C". Without
    // a space find returns npos, the whole name becomes the last name and the first name stays
    // empty.
    const auto space = name.find(' ');
    boost::json::object person{
        {"guid", "hs-" + lower(user.login)},
        {"userPrincipalName", user.login},
        {"lastName", name.substr(0, space)},
        {"firstName", space == std::string::npos ? std::string() : name.substr(space + 1)},
        {"contactName", name},
        {"displayName", name},
        {"userType", "EMPLOYEE"},
    };
    // Title and region are left out when empty, so readers must expect the keys to be missing.
    if (!user.title.empty())
        person["titleDisplay"] = user.title;
    if (!user.regionalUnit.empty())
        person["region"] = boost::json::object{{"sName", user.regionalUnit}};
    return person;
}

const boost::json::object* employeeByUpn(Stand& stand, std::string_view upn) {
    // The sign-in accounts are people too, though the directory does not list them; so is every
    // person of the homeserver's world, whose records are made the first time one is asked for.
    for (const char* list : {"employees", "signInEmployees", "worldEmployees"}) {
        // Uses if_contains since the last two lists may not exist; indexing would add null members
        // for them.
        const auto* people = serviceState(stand).if_contains(list);
        if (!people || !people->is_array())
            continue;
        for (const auto& person : people->as_array()) {
            if (person.is_object() && lower(textOf(person.as_object(), "userPrincipalName")) == lower(upn))
                return &person.as_object();
        }
    }
    // Reached when no list has the login. The record made here is stored, so the next lookup finds
    // it in "worldEmployees" and does not add a second one.
    for (const auto& [id, user] : homeserver::Homeserver::of(stand).world().users()) {
        if (lower(user.login) != lower(upn))
            continue;
        boost::json::value& slot = serviceState(stand)["worldEmployees"];
        if (!slot.is_array())
            slot = boost::json::array();
        slot.as_array().push_back(employeeOfWorld(user));
        return &slot.as_array().back().as_object();
    }
    return nullptr;
}

Reply signedInEmployee(const Request& request, Stand& stand) {
    const auto token = auth::bearerToken(request, stand);
    // The token is used without a check because registerRoutes puts this handler behind
    // auth::requireBearer; the other handlers that read the token count on the same.
    const auto* person = employeeByUpn(stand, token->login);
    if (!person)
        return failure(404, "USR-E0404", "No employee for the signed-in user");
    return Reply::json(200, envelope(*person));
}

Reply employeeByUpnRoute(const Request& request, Stand& stand) {
    const auto upn = request.queryItem("upn");
    // A missing parameter is a 400, a login nobody has a 404.
    if (!upn)
        return failure(400, "USR-E0001", "\"upn\" is required");
    const auto* person = employeeByUpn(stand, *upn);
    if (!person)
        return failure(404, "USR-E0404", "No employee with that login");
    return Reply::json(200, envelope(*person));
}

bool matchesTerm(const boost::json::object& person, const QString& term) {
    // Joins the fields with spaces, so one term can span last and first name, as in "last first".
    // The comparison is done by QString, which ignores case for Cyrillic letters as well.
    const QString text = qtext(textOf(person, "lastName")) + QLatin1Char(' ') +
                         qtext(textOf(person, "firstName")) + QLatin1Char(' ') +
                         qtext(textOf(person, "middleName")) + QLatin1Char(' ') +
                         qtext(textOf(person, "userPrincipalName"));
    return text.contains(term, Qt::CaseInsensitive);
}

// Checks the whole body, then narrows the directory by term, unit and favourites, and pages last,
// so "total" counts the matches and not the whole directory.
Reply searchEmployees(const Request& request, Stand& stand) {
    const auto body = request.json();
    const boost::json::object* fields = body ? body->if_object() : nullptr;
    if (!fields)
        return failure(400, "USR-E0001", "The body must be a JSON object");
    for (const auto& entry : *fields) {
        const std::string_view key = entry.key();
        if (key != "query" && key != "isFavourite" && key != "parentId" && key != "pageInfo")
            return failure(400, "USR-E0001", "Unknown field \"" + std::string(key) + "\"");
    }
    const auto* query = fields->if_contains("query");
    const auto* favourite = fields->if_contains("isFavourite");
    const auto* parent = fields->if_contains("parentId");
    const auto* pageInfo = fields->if_contains("pageInfo");
    if ((query && !query->is_string()) || (parent && !parent->is_string()) ||
        (favourite && !favourite->is_bool()))
        return failure(400, "USR-E0001", "\"query\" and \"parentId\" must be texts, \"isFavourite\" a flag");
    const boost::json::object* paging = pageInfo ? pageInfo->if_object() : nullptr;
    const auto* page = paging ? paging->if_contains("page") : nullptr;
    const auto* size = paging ? paging->if_contains("size") : nullptr;
    // "pageInfo" is required: if it or one of its numbers is missing, the pointer is null and the
    // request is refused. A number with a fraction is not an int64 and is refused too. These
    // bounds are what paged relies on.
    if (!page || !page->is_int64() || page->as_int64() < 0 || !size || !size->is_int64() ||
        size->as_int64() < 1)
        return failure(400, "USR-E0001", "\"pageInfo\" must hold a whole \"page\" >= 0 and \"size\" >= 1");

    const auto token = auth::bearerToken(request, stand);
    boost::json::array favourites;
    // The lookup uses the lower-case login, the key under which setFavouriteEmployee stores its
    // marks. A user without a list is left with an empty one, so a favourites search finds nobody.
    if (const auto* list = serviceState(stand)["favorites"].as_object().if_contains(lower(token->login));
        list && list->is_array())
        favourites = list->as_array();
    // An empty "query" or "parentId" counts as not given, and "isFavourite" false does not exclude
    // favourites: it is the same as leaving the flag out.
    const QString term = query ? qtext(query->as_string()) : QString();
    const std::string parentId = parent ? std::string(parent->as_string()) : std::string();
    const bool onlyFavourites = favourite && favourite->as_bool();

    boost::json::array found;
    for (const auto& person : serviceState(stand)["employees"].as_array()) {
        const auto& o = person.as_object();
        if (!term.isEmpty() && !matchesTerm(o, term))
            continue;
        if (!parentId.empty() && textOf(o, "unitId") != parentId)
            continue;
        // Compares the record's lower-case login with the marks as stored, so a mark has to be in
        // lower case to match. setFavouriteEmployee writes them that way.
        if (onlyFavourites &&
            std::find(favourites.begin(), favourites.end(),
                      boost::json::value(lower(textOf(o, "userPrincipalName")))) == favourites.end())
            continue;
        // The flag goes on a copy, so it does not stick to the directory record. A search without
        // the favourites filter returns records without it, even for people who are marked.
        boost::json::object copy = o;
        if (onlyFavourites)
            copy["isFavourite"] = true;
        found.push_back(std::move(copy));
    }
    return paged(found, page->as_int64(), size->as_int64());
}

// The assistants of each user's calendar, by login in lower case.
boost::json::object& assistantsOf(Stand& stand) {
    // Creates the object on first use, since serviceState does not set up this member.
    boost::json::value& slot = serviceState(stand)["assistants"];
    if (!slot.is_object())
        slot = boost::json::object();
    return slot.as_object();
}

// Writes the lists even when the fixture is missing, which clears the earlier ones. Owners are
// lower-cased here, while the logins inside a list are kept as written; saveAssistants and
// deleteAssistant compare those exactly with lower-case text.
void seedAssistants(Stand& stand) {
    boost::json::object lists;
    if (auto seeded = stand.fixtures().readJson("user-service/assistants.json"); seeded && seeded->is_object()) {
        for (const auto& entry : seeded->as_object()) {
            if (entry.value().is_array())
                lists[lower(entry.key())] = entry.value();
        }
    }
    serviceState(stand)["assistants"] = std::move(lists);
}

// Checks both ways: the object has no key outside the list, and each listed key is there with a
// non-empty text. Callers may then read the fields with textOf without taking "" for a value.
bool hasOnlyKeys(const boost::json::object& o, std::initializer_list<std::string_view> keys) {
    for (const auto& entry : o) {
        if (std::find(keys.begin(), keys.end(), entry.key()) == keys.end())
            return false;
    }
    for (const std::string_view key : keys) {
        const auto* v = o.if_contains(key);
        if (!v || !v->is_string() || v->as_string().empty())
            return false;
    }
    return true;
}

// One role entry of the calendar's assistants; the reason it is refused, else empty.
std::string assistantRoleFault(const boost::json::value& entry, bool withService) {
    const boost::json::object* o = entry.if_object();
    // The null check comes first because the entry may not be an object. Saving names the service
    // and deleting does not, so a "serviceName" sent with a delete counts as an unknown key.
    const bool shaped =
        o && (withService ? hasOnlyKeys(*o, {"serviceName", "upn", "linkUpn", "objType", "role"})
                          : hasOnlyKeys(*o, {"upn", "linkUpn", "objType", "role"}));
    if (!shaped)
        return withService ? "Each entry must be {\"serviceName\", \"upn\", \"linkUpn\", \"objType\", \"role\"}"
                           : "The body must be {\"upn\", \"linkUpn\", \"objType\", \"role\"}";
    // Runs after the shape check, so o is known to be an object here.
    if ((withService && textOf(*o, "serviceName") != "lumo-calendar") || textOf(*o, "objType") != "calendar" ||
        textOf(*o, "role") != "ASSISTANT")
        return "Only the calendar's ASSISTANT role of \"lumo-calendar\" is kept";
    return {};
}

Reply searchAssistants(const Request& request, Stand& stand) {
    const auto body = request.json();
    const boost::json::object* fields = body ? body->if_object() : nullptr;
    if (!fields || !hasOnlyKeys(*fields, {"linkUpn", "objType", "role"}) ||
        textOf(*fields, "objType") != "calendar" || textOf(*fields, "role") != "ASSISTANT")
        return failure(400, "USR-E0001",
                       "The body must be {\"linkUpn\", \"objType\": \"calendar\", \"role\": \"ASSISTANT\"}");
    const std::string owner = lower(textOf(*fields, "linkUpn"));
    // The owner comes from the body but has to be the token's user, compared without regard to
    // case.
    if (owner != lower(auth::bearerToken(request, stand)->login))
        return failure(403, "USR-E0403", "Only the signed-in user's own assistants are listed");
    boost::json::array found;
    if (const auto* list = assistantsOf(stand).if_contains(owner); list && list->is_array()) {
        for (const auto& upn : list->as_array()) {
            // A listed login that employeeByUpn cannot resolve is passed over in silence, so the
            // reply can be shorter than the stored list.
            if (const auto* person = upn.is_string() ? employeeByUpn(stand, upn.as_string()) : nullptr)
                found.push_back(*person);
        }
    }
    return unpaged(found);
}

// Checks who may change whose assistants; the reply of a refusal, else none.
std::optional<Reply> assistantChangeRefusal(const Request& request, Stand& stand, const boost::json::object& entry) {
    // Ownership is checked before the directory, so a request for someone else's list gets 403
    // whether or not the employee exists.
    if (lower(textOf(entry, "linkUpn")) != lower(auth::bearerToken(request, stand)->login))
        return failure(403, "USR-E0403", "Only the signed-in user's own assistants are changed");
    if (!employeeByUpn(stand, textOf(entry, "upn")))
        return failure(404, "USR-E0404", "No employee with that login");
    return std::nullopt;
}

Reply saveAssistants(const Request& request, Stand& stand) {
    const auto body = request.json();
    const boost::json::object* fields = body ? body->if_object() : nullptr;
    const auto* list = fields ? fields->if_contains("list") : nullptr;
    if (!fields || fields->size() != 1 || !list || !list->is_array() || list->as_array().empty())
        return failure(400, "USR-E0001", "The body must be {\"list\": [role entries]}");
    // Checks every entry before the second loop writes one, so a list with a bad last entry
    // changes nothing. assistantRoleFault must come first: it proves that the entry is an object,
    // which as_object in the next check depends on.
    for (const auto& entry : list->as_array()) {
        if (const std::string fault = assistantRoleFault(entry, true); !fault.empty())
            return failure(400, "USR-E0001", fault);
        if (auto refused = assistantChangeRefusal(request, stand, entry.as_object()))
            return *refused;
    }
    for (const auto& entry : list->as_array()) {
        const boost::json::object& o = entry.as_object();
        // Indexing creates the owner's slot as null when missing, and the test after it turns that
        // into an empty list.
        boost::json::value& slot = assistantsOf(stand)[lower(textOf(o, "linkUpn"))];
        if (!slot.is_array())
            slot = boost::json::array();
        const boost::json::value upn(lower(textOf(o, "upn")));
        // Looked up again for each entry, so saving twice, or naming one person twice in the same
        // list, still stores a single login.
        if (std::find(slot.as_array().begin(), slot.as_array().end(), upn) == slot.as_array().end())
            slot.as_array().push_back(upn);
    }
    return Reply::json(200, boost::json::object{{"success", true}, {"errors", boost::json::array()}});
}

Reply deleteAssistant(const Request& request, Stand& stand) {
    const auto body = request.json();
    if (!body)
        return failure(400, "USR-E0001", "The body must be {\"upn\", \"linkUpn\", \"objType\", \"role\"}");
    if (const std::string fault = assistantRoleFault(*body, false); !fault.empty())
        return failure(400, "USR-E0001", fault);
    // Cannot throw: an empty fault means that the body is an object with exactly the four texts.
    const boost::json::object& entry = body->as_object();
    if (auto refused = assistantChangeRefusal(request, stand, entry))
        return *refused;
    // Uses if_contains so that a delete does not create an empty list. Removing somebody who is
    // not on the list is no error and gets the same 200.
    if (auto* slot = assistantsOf(stand).if_contains(lower(textOf(entry, "linkUpn"))); slot && slot->is_array()) {
        boost::json::array& marks = slot->as_array();
        const boost::json::value upn(lower(textOf(entry, "upn")));
        if (const auto listed = std::find(marks.begin(), marks.end(), upn); listed != marks.end())
            marks.erase(listed);
    }
    return Reply::json(200, boost::json::object{{"success", true}, {"errors", boost::json::array()}});
}

// Works on a copy because the state needs "parentGuid" to find the children; clients get the
// record without it.
boost::json::object publicDepartment(const boost::json::object& department) {
    boost::json::object copy = department;
    copy.erase("parentGuid");
    return copy;
}

Reply departmentChildren(const Request& request, Stand& stand) {
    const auto id = request.queryItem("id");
    boost::json::array found;
    for (const auto& department : serviceState(stand)["departments"].as_array()) {
        const auto& o = department.as_object();
        const auto* parent = o.if_contains("parentGuid");
        // A missing "parentGuid" and a null one both mean the top level.
        const bool topLevel = !parent || parent->is_null();
        // With an id it keeps the departments whose parent is that id, without one the top level.
        // It looks one level down, so a client walks the tree by asking again with a child's id.
        // An unknown id gives an empty list, not a 404.
        if (id ? (!topLevel && parent->is_string() && parent->as_string() == *id) : topLevel)
            found.push_back(publicDepartment(o));
    }
    return unpaged(found);
}

Reply departmentSearch(const Request& request, Stand& stand) {
    const auto name = request.queryItem("name");
    if (!name)
        return failure(400, "USR-E0001", "\"name\" is required");
    const QString term = qtext(*name);
    boost::json::array found;
    for (const auto& department : serviceState(stand)["departments"].as_array()) {
        const auto& o = department.as_object();
        // QString finds an empty text in every text, so an empty name matches all departments.
        if (qtext(textOf(o, "name")).contains(term, Qt::CaseInsensitive))
            found.push_back(publicDepartment(o));
    }
    return unpaged(found);
}

Reply cityList(const Request&, Stand& stand) {
    return unpaged(serviceState(stand)["cities"].as_array());
}

Reply favoriteCities(const Request& request, Stand& stand) {
    const auto token = auth::bearerToken(request, stand);
    boost::json::array found;
    // "*": the favourites of every login without a list of its own.
    const auto& favourites = serviceState(stand)["favoriteCities"].as_object();
    // A list of the user's own wins over "*" even when it is empty, which is how a login can be
    // given no favourite cities.
    const auto* ids = favourites.if_contains(lower(token->login));
    if (!ids)
        ids = favourites.if_contains("*");
    // Goes through the cities and not the ids, so the reply follows the order of the city list,
    // and an id that no city has is dropped.
    for (const auto& city : serviceState(stand)["cities"].as_array()) {
        const auto* id = city.as_object().if_contains("id");
        // Compares JSON values, kind included: the number 1 does not match the text "1", so ids
        // must be written alike in both places.
        if (ids && ids->is_array() && id &&
            std::find(ids->as_array().begin(), ids->as_array().end(), *id) != ids->as_array().end())
            found.push_back(city);
    }
    return unpaged(found);
}

Reply vacationByPersonnelNumber(const Request& request, Stand& stand) {
    const auto body = request.json();
    const boost::json::object* fields = body ? body->if_object() : nullptr;
    const auto* number = fields ? fields->if_contains("personalNumber") : nullptr;
    // The size check refuses bodies with further fields.
    if (!fields || fields->size() != 1 || !number || !number->is_string())
        return failure(400, "USR-E0001", "The body must be {\"personalNumber\": text}");
    const auto* vacation = serviceState(stand)["vacations"].as_object().if_contains(number->as_string());
    // An unknown number is a success without a "data" key, so the client can tell that there is no
    // vacation record without handling an error.
    if (!vacation)
        return Reply::json(200, boost::json::object{{"success", true}, {"errors", boost::json::array()}});
    return Reply::json(200, envelope(*vacation));
}

Reply payslipPeriods(const Request& request, Stand& stand) {
    const auto token = auth::bearerToken(request, stand);
    const auto* periods = serviceState(stand)["payslips"].as_object().if_contains(lower(token->login));
    // A user without payslips gets an empty "rlList" with 200.
    boost::json::array list = periods && periods->is_array() ? periods->as_array() : boost::json::array();
    return Reply::json(200, envelope(boost::json::object{{"rlList", std::move(list)}}));
}

// The manager's cabinet. fixtures/user-service/subordinates.json names each manager's reports
// ({"managers": {login: [report logins]}}) and their absence periods as day offsets from the
// stand's day ({"absences": [{"upn", "status", "from", "to"?}]}: "to" left out for an open end).
boost::json::object& cabinetState(Stand& stand) {
    boost::json::value& slot = serviceState(stand)["cabinet"];
    // Made on demand, so a handler finds both members even if the seed has not run.
    if (!slot.is_object())
        slot = boost::json::object{{"managers", boost::json::object()}, {"absences", boost::json::array()}};
    return slot.as_object();
}

void seedCabinet(Stand& stand) {
    boost::json::object& state = cabinetState(stand);
    // Both parts are emptied before the file is read, so a missing or malformed fixture leaves an
    // empty cabinet and not the previous one.
    state["managers"] = boost::json::object();
    state["absences"] = boost::json::array();
    const auto file = stand.fixtures().readJson("user-service/subordinates.json");
    if (!file || !file->is_object())
        return;
    if (const auto* managers = file->as_object().if_contains("managers"); managers && managers->is_object())
        state["managers"] = *managers;
    const auto* absences = file->as_object().if_contains("absences");
    if (!absences || !absences->is_array())
        return;
    boost::json::array dated;
    for (const auto& entry : absences->as_array()) {
        const auto* fields = entry.if_object();
        const auto* from = fields ? fields->if_contains("from") : nullptr;
        // An absence needs a whole-number "from"; an entry without it is dropped, as it could not
        // be placed on the calendar.
        if (!from || !from->is_int64())
            continue;
        // Lower-cased here because absentIn lowers just the report's login when it compares the
        // two.
        boost::json::object period{{"upn", lower(textOf(*fields, "upn"))}, {"status", textOf(*fields, "status")}};
        // Offsets count from the stand's day and may be negative: "from" -2 and "to" 3 run from
        // two days ago to three days ahead, six days with both ends counted.
        period["begin"] = jtext(stand.clock().today().addDays(from->as_int64()).toString(Qt::ISODate));
        // Without "to" no "end" is stored, and absentIn reads that as a period still open.
        if (const auto* to = fields->if_contains("to"); to && to->is_int64())
            period["end"] = jtext(stand.clock().today().addDays(to->as_int64()).toString(Qt::ISODate));
        dated.push_back(std::move(period));
    }
    state["absences"] = std::move(dated);
}

QString absenceDisplay(std::string_view status) {
    static const std::pair<std::string_view, const char*> texts[] = {
        {"ON_WORK", "На работе"},     {"ILL", "Больничный"},     {"VACATION", "Отпуск"},
        {"MATERNITY", "Декрет"},      {"REST_DAY", "День отдыха"}, {"WORK_TRIP", "Командировка"},
        {"SUSPENDED", "Отстранение"}, {"ABSENT", "Отсутствует"}, {"LEFT_WORK", "Прогул"},
        {"DOWNTIME", "Простой"},      {"MILITARY", "Служба в РА"}, {"OTHER", "Неизвестная причина"}};
    // A status outside the table gives an empty text, so its code still reaches the client but
    // with no name to show.
    for (const auto& [wire, text] : texts) {
        if (wire == status)
            return QString::fromUtf8(text);
    }
    return {};
}

// The reports of the signed-in manager, in the fixture's order.
std::vector<boost::json::object> reportsOf(const Request& request, Stand& stand) {
    // Returns copies, so callers can alter the records, and further lookups do not disturb them. A
    // user who is no manager gets an empty list, which the handlers answer as a normal reply.
    std::vector<boost::json::object> reports;
    const auto token = auth::bearerToken(request, stand);
    const auto* logins = cabinetState(stand)["managers"].as_object().if_contains(lower(token->login));
    if (!logins || !logins->is_array())
        return reports;
    for (const auto& login : logins->as_array()) {
        if (!login.is_string())
            continue;
        // A report whose login resolves to nobody is left out, so head counts cover the people
        // found and not the logins listed.
        if (const auto* person = employeeByUpn(stand, login.as_string()))
            reports.push_back(*person);
    }
    return reports;
}

// Positions have no id of their own: the title serves as both id and name, so two people with the
// same title share one filter value.
std::string positionOf(const boost::json::object& person) {
    return textOf(person, "titleDisplay");
}

// Null when the record has no unit or the unit is not an object. Records made by employeeOfWorld
// have none.
const boost::json::object* unitOf(const boost::json::object& person) {
    const auto* unit = person.if_contains("unit");
    return unit ? unit->if_object() : nullptr;
}

// The ids a request narrows by. An empty list means that field does not narrow at all, not that
// nothing matches.
struct CabinetFilters {
    std::vector<std::string> statuses;
    std::vector<std::string> positions;
    std::vector<std::string> departments;
};

// The ids of one filter list; none when the key is there but not a list of {"id": text}.
std::optional<std::vector<std::string>> filterIds(const boost::json::object& filters, std::string_view key) {
    std::vector<std::string> ids;
    const auto* list = filters.if_contains(key);
    // A missing or null list becomes an empty one, which lets everybody through.
    if (!list || list->is_null())
        return ids;
    if (!list->is_array())
        return std::nullopt;
    for (const auto& item : list->as_array()) {
        const auto* fields = item.if_object();
        const auto* id = fields ? fields->if_contains("id") : nullptr;
        // One bad item refuses the whole list, since skipping it would quietly change what the
        // filter lets through.
        if (!id || !id->is_string())
            return std::nullopt;
        ids.emplace_back(id->as_string());
    }
    return ids;
}

// Accepts a null pointer, so callers can pass on a missing body or member and answer the empty
// result with a 400. An empty object is valid and filters nothing; keys other than the three are
// ignored.
std::optional<CabinetFilters> readFilters(const boost::json::value* value) {
    const auto* fields = value ? value->if_object() : nullptr;
    if (!fields)
        return std::nullopt;
    auto statuses = filterIds(*fields, "statuses");
    auto positions = filterIds(*fields, "positions");
    auto departments = filterIds(*fields, "departments");
    if (!statuses || !positions || !departments)
        return std::nullopt;
    return CabinetFilters{std::move(*statuses), std::move(*positions), std::move(*departments)};
}

// The empty-list rule of CabinetFilters lives here, so every filter test has to go through this
// function.
bool listed(const std::vector<std::string>& ids, const std::string& id) {
    return ids.empty() || std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Leaves the status out on purpose of its callers: some take it from the record, others from an
// absence period. A person without a unit counts as department "" and so drops out once
// departments are named.
bool matchesPerson(const CabinetFilters& filters, const boost::json::object& person) {
    const auto* unit = unitOf(person);
    return listed(filters.positions, positionOf(person)) &&
           listed(filters.departments, unit ? textOf(*unit, "guid") : std::string());
}

Reply subordinates(const Request& request, Stand& stand) {
    const auto body = request.json();
    const auto filters = readFilters(body ? &*body : nullptr);
    if (!filters)
        return failure(400, "USR-E0001", "The body must be {\"statuses\", \"positions\", \"departments\"} of {\"id\"}");
    boost::json::array found;
    for (const auto& person : reportsOf(request, stand)) {
        const std::string status = textOf(person, "absenceStatus");
        // "ON_WORK" stands in for a missing status in the comparison alone; the record goes out as
        // it is stored, without the key.
        if (matchesPerson(*filters, person) && listed(filters->statuses, status.empty() ? "ON_WORK" : status))
            found.push_back(person);
    }
    return unpaged(found);
}

boost::json::object filterItem(std::string_view id, const QString& name) {
    return {{"id", id}, {"name", jtext(name)}};
}

// The distinct values of the people, in the order they first come.
boost::json::object filtersOf(const std::vector<std::pair<boost::json::object, std::string>>& people) {
    boost::json::array statuses, positions, departments;
    std::vector<std::string> seenStatuses, seenPositions, seenDepartments;
    // True the first time a non-empty key comes up and false afterwards. It also records the key,
    // so calling it twice for one value gives different answers.
    const auto once = [](std::vector<std::string>& seen, const std::string& key) {
        if (key.empty() || std::find(seen.begin(), seen.end(), key) != seen.end())
            return false;
        seen.push_back(key);
        return true;
    };
    for (const auto& [person, status] : people) {
        if (once(seenStatuses, status))
            statuses.push_back(filterItem(status, absenceDisplay(status)));
        if (const std::string position = positionOf(person); once(seenPositions, position))
            positions.push_back(filterItem(position, qtext(position)));
        // Departments are told apart by "guid", not by name. The name shown is that of the first
        // person met with that guid.
        if (const auto* unit = unitOf(person); unit && once(seenDepartments, textOf(*unit, "guid")))
            departments.push_back(filterItem(textOf(*unit, "guid"), qtext(textOf(*unit, "name"))));
    }
    return {{"statuses", std::move(statuses)}, {"positions", std::move(positions)},
            {"departments", std::move(departments)}};
}

Reply subordinatesFilters(const Request& request, Stand& stand) {
    std::vector<std::pair<boost::json::object, std::string>> people;
    for (auto& person : reportsOf(request, stand)) {
        const std::string status = textOf(person, "absenceStatus");
        // Fills in "ON_WORK" as subordinates does, so that the value offered here also finds these
        // people there.
        people.emplace_back(person, status.empty() ? "ON_WORK" : status);
    }
    return Reply::json(200, envelope(filtersOf(people)));
}

// A span of days with both ends included; rangeOf makes sure the end is not before the start.
struct CabinetRange {
    QDate start;
    QDate end;
};

std::optional<CabinetRange> rangeOf(const Request& request) {
    const auto start = request.queryItem("startDate");
    const auto end = request.queryItem("endDate");
    if (!start || !end)
        return std::nullopt;
    CabinetRange range{QDate::fromString(qtext(*start), Qt::ISODate), QDate::fromString(qtext(*end), Qt::ISODate)};
    // A text that is no ISO date parses to an invalid QDate, so bad dates and a reversed range end
    // alike. Equal dates are a valid range of one day.
    if (!range.start.isValid() || !range.end.isValid() || range.end < range.start)
        return std::nullopt;
    return range;
}

// The reports absent in the range, as the list shows them: the record with the period's status
// and dates. An open period runs on.
std::vector<std::pair<boost::json::object, std::string>> absentIn(const Request& request, Stand& stand,
                                                                  const CabinetRange& range) {
    // Holds one entry per absence period, not per person: a report with two periods in the range
    // appears twice, each time with that period's dates.
    std::vector<std::pair<boost::json::object, std::string>> absent;
    const auto reports = reportsOf(request, stand);
    for (const auto& period : cabinetState(stand)["absences"].as_array()) {
        const auto& fields = period.as_object();
        const QDate begin = QDate::fromString(qtext(textOf(fields, "begin")), Qt::ISODate);
        const std::string endText = textOf(fields, "end");
        const QDate end = endText.empty() ? QDate() : QDate::fromString(qtext(endText), Qt::ISODate);
        // Drops periods wholly outside the range, ends included. For days 10 to 20, a period of 5
        // to 10 stays, one of 21 to 25 goes, and an open one from 15 stays. An open end is an
        // invalid date and must skip the second test.
        if (begin > range.end || (end.isValid() && end < range.start))
            continue;
        const std::string upn = textOf(fields, "upn");
        const auto person = std::find_if(reports.begin(), reports.end(), [&](const boost::json::object& p) {
            return lower(textOf(p, "userPrincipalName")) == upn;
        });
        // The absences of all managers' people are in one list, so those of others are passed over
        // here.
        if (person == reports.end())
            continue;
        boost::json::object record = *person;
        const std::string status = textOf(fields, "status");
        // Overwrites the status of the copied record, because within the range the period's status
        // is the one that counts.
        record["absenceStatus"] = status;
        record["absenceStatusDisplay"] = jtext(absenceDisplay(status));
        record["beginDate"] = jtext(begin.toString(Qt::ISODate) + QStringLiteral("T00:00:00"));
        if (end.isValid())
            record["endDate"] = jtext(end.toString(Qt::ISODate) + QStringLiteral("T00:00:00"));
        else
            record.erase("endDate");
        absent.emplace_back(std::move(record), status);
    }
    return absent;
}

Reply badRange() {
    return failure(400, "USR-E0002", "\"startDate\" and \"endDate\" must be dates, the start not after the end");
}

Reply absenceCount(const Request& request, Stand& stand) {
    // The range is checked before the body, so a request wrong in both gets "USR-E0002".
    const auto range = rangeOf(request);
    if (!range)
        return badRange();
    const auto body = request.json();
    const auto filters = readFilters(body ? &*body : nullptr);
    if (!filters)
        return failure(400, "USR-E0001", "The body must be {\"statuses\", \"positions\", \"departments\"} of {\"id\"}");
    // The head count applies positions and departments but not the statuses, so it stays the same
    // when the client switches between statuses.
    std::int64_t staff = 0;
    for (const auto& person : reportsOf(request, stand))
        staff += matchesPerson(*filters, person) ? 1 : 0;
    std::map<std::string, std::int64_t> counts;
    std::int64_t absent = 0;
    // Counts periods, as absentIn returns them, so somebody with two in the range is counted
    // twice.
    for (const auto& [person, status] : absentIn(request, stand, *range)) {
        if (!matchesPerson(*filters, person) || !listed(filters->statuses, status))
            continue;
        ++counts[status];
        ++absent;
    }
    // Those not absent count as working: 10 staff and 3 absences give 7. The floor of 0 is needed
    // because repeated periods can push the absences above the staff. If the filter names statuses
    // without "ON_WORK", the number is 0.
    const std::int64_t working = filters->statuses.empty() || listed(filters->statuses, "ON_WORK")
                                     ? std::max<std::int64_t>(0, staff - absent)
                                     : 0;
    // Indexing the map gives 0 for a status nobody has, so every count is present in the reply.
    return Reply::json(200, envelope(boost::json::object{
                                {"staffCount", staff},
                                {"vacationsCount", counts["VACATION"]},
                                {"decretCount", counts["MATERNITY"]},
                                {"illCount", counts["ILL"]},
                                {"workingCount", working},
                                {"otherCount", counts["OTHER"]},
                                {"restDayCount", counts["REST_DAY"]},
                                {"workTripCount", counts["WORK_TRIP"]},
                                {"suspendedCount", counts["SUSPENDED"]},
                                {"absentCount", counts["ABSENT"]},
                                {"leftWorkCount", counts["LEFT_WORK"]},
                                {"downtimeCount", counts["DOWNTIME"]},
                                {"militaryCount", counts["MILITARY"]},
                            }));
}

Reply absenceList(const Request& request, Stand& stand) {
    const auto range = rangeOf(request);
    if (!range)
        return badRange();
    const auto body = request.json();
    const boost::json::object* fields = body ? body->if_object() : nullptr;
    // The filters sit one level deeper here than in the count request. A missing
    // "subordinateFilters" ends as a null pointer, which readFilters turns into a refusal.
    const auto filters = readFilters(fields ? fields->if_contains("subordinateFilters") : nullptr);
    const auto* pageInfo = fields ? fields->if_contains("pageInfo") : nullptr;
    const auto* pageFields = pageInfo ? pageInfo->if_object() : nullptr;
    const auto* page = pageFields ? pageFields->if_contains("page") : nullptr;
    const auto* size = pageFields ? pageFields->if_contains("size") : nullptr;
    if (!filters || !page || !page->is_int64() || !size || !size->is_int64() || page->as_int64() < 0 ||
        size->as_int64() <= 0)
        return failure(400, "USR-E0001",
                       "The body must be {\"subordinateFilters\": {...}, \"pageInfo\": {\"page\", \"size\"}}");
    // Filtered before paging, so "total" counts the matching periods and pages do not come out
    // short.
    boost::json::array found;
    for (const auto& [person, status] : absentIn(request, stand, *range)) {
        if (matchesPerson(*filters, person) && listed(filters->statuses, status))
            found.push_back(person);
    }
    return paged(found, page->as_int64(), size->as_int64());
}

Reply absenceFilters(const Request& request, Stand& stand) {
    const auto range = rangeOf(request);
    if (!range)
        return badRange();
    // Built from the absences of the range, so the client is offered just the values that occur in
    // it, each once.
    return Reply::json(200, envelope(filtersOf(absentIn(request, stand, *range))));
}

Reply payslipDownload(const Request& request, Stand& stand) {
    const auto token = auth::bearerToken(request, stand);
    // Missing parameters become empty texts. An empty begin finds no period and ends in the 404;
    // the end is not used to choose the period but is printed on the page.
    const std::string begin = request.queryItem("periodBeginDate").value_or("");
    const std::string end = request.queryItem("periodEndDate").value_or("");
    const auto* periods = serviceState(stand)["payslips"].as_object().if_contains(lower(token->login));
    const boost::json::object* period = nullptr;
    if (!begin.empty() && periods && periods->is_array()) {
        for (const boost::json::value& entry : periods->as_array()) {
            const auto* from = entry.is_object() ? entry.as_object().if_contains("periodBeginDate") : nullptr;
            // The fixture holds date and time, the request just the date. Adding the "T" forces a
            // match of the whole date, so a bare year or month does not pick the first period that
            // starts with it.
            if (from && from->is_string() && std::string_view(from->as_string()).starts_with(begin + "T")) {
                period = &entry.as_object();
                break;
            }
        }
    }
    if (!period)
        return failure(404, "USR-E0404", "Расчетный лист не найден");
    // The first seven characters of a date are its year and month, "YYYY-MM". A "fileName" in the
    // fixture takes precedence over the name built here.
    std::string name = "payslip-" + begin.substr(0, 7) + ".pdf";
    if (const auto* given = period->if_contains("fileName"); given && given->is_string())
        name = std::string(given->as_string());
    const std::string until = end.empty() ? std::string("-") : end;
    const std::string employee = std::string(token->login);
    // The amounts are fixed and agree with each other: 120 000 + 15 000 - 17 550 = 117 450. The
    // period and the login are what varies from one payslip to the next.
    Reply reply = Reply::text(200,
                              onePagePdf("Payslip " + begin.substr(0, 7),
                                         {"Employee: " + employee, "Period: " + begin + " - " + until,
                                          "Salary: 120 000.00 RUB", "Bonus: 15 000.00 RUB",
                                          "Income tax: 17 550.00 RUB", "Paid out: 117 450.00 RUB"}),
                              "application/pdf");
    reply.setHeader("Content-Disposition", "attachment; filename=\"" + name + "\"");
    // Static, so the numbering runs on for the life of the process and does not start again when
    // the stand's state is reseeded.
    static int served = 0;
    reply.setHeader("X-Request-Id", "rl-download-" + std::to_string(++served));
    return reply;
}

void registerRoutes(Stand& stand) {
    stand.addSeed(&seed);
    // Returns a std::string because the base and the path have to be joined into new storage.
    const auto at = [](std::string_view path) { return std::string(kBase) + std::string(path); };
    stand.route("GET", at("/mobile/employee"), auth::requireBearer(&signedInEmployee));
    stand.route("GET", at("/mobile/employeeByUpn"), auth::requireBearer(&employeeByUpnRoute));
    stand.route("POST", at("/mobile/employee/search"), auth::requireBearer(&searchEmployees));
    stand.addSeed(&seedAssistants);
    // Not to be confused with "/mobile/employee/search" above, which searches the directory; this
    // one lists calendar assistants.
    stand.route("POST", at("/employee/search"), auth::requireBearer(&searchAssistants));
    stand.route("PUT", at("/role/save"), auth::requireBearer(&saveAssistants));
    stand.route("DELETE", at("/role/list"), auth::requireBearer(&deleteAssistant));
    stand.route("GET", at("/department/children"), auth::requireBearer(&departmentChildren));
    stand.route("GET", at("/department/search"), auth::requireBearer(&departmentSearch));
    stand.route("GET", at("/city/list"), auth::requireBearer(&cityList));
    stand.route("GET", at("/city/favorites"), auth::requireBearer(&favoriteCities));
    stand.route("POST", at("/mobile/vacationByPersNum"), auth::requireBearer(&vacationByPersonnelNumber));
    stand.route("GET", at("/rl/periods"), auth::requireBearer(&payslipPeriods));
    // Registered as a dated seed because it turns day offsets into dates with the stand's clock,
    // so its result depends on the stand's day.
    stand.addDatedSeed(&seedCabinet);
    stand.route("POST", at("/mobile/subordinates"), auth::requireBearer(&subordinates));
    stand.route("GET", at("/mobile/subordinates/filters"), auth::requireBearer(&subordinatesFilters));
    stand.route("POST", at("/mobile/absenceStatistics/count"), auth::requireBearer(&absenceCount));
    stand.route("POST", at("/mobile/absenceStatistics/list"), auth::requireBearer(&absenceList));
    stand.route("GET", at("/mobile/absenceStatistics/filters"), auth::requireBearer(&absenceFilters));
    stand.route("GET", at("/rl/download"), auth::requireBearer(&payslipDownload));
    // The legacy path shares the handler of "/mobile/employee", so a change there alters both
    // replies.
    stand.route("GET", "/tarnvik-org-structure/rest/org-structure/employee",
                auth::requireBearer(&signedInEmployee));
}

// A static object that receives registerRoutes in its constructor, so the routes need no call from
// elsewhere in this file.
const EndpointModule module("user_service", &registerRoutes);

} // namespace

namespace userService {

// Can be repeated without harm: marking twice keeps one mark, and unmarking somebody not marked
// does nothing. It does not check that the employee exists, so a mark for an unknown login is
// stored but matches no record in the search.
void setFavouriteEmployee(Stand& stand, std::string_view login, std::string_view upn, bool favourite) {
    // The lower-case login is the key searchEmployees looks under. The list is created even for an
    // unmark, which leaves an empty one.
    boost::json::value& slot = serviceState(stand)["favorites"].as_object()[lower(login)];
    if (!slot.is_array())
        slot = boost::json::array();
    boost::json::array& marks = slot.as_array();
    // Stored in lower case because the search compares the marks exactly with the lower-cased
    // login of each record.
    const boost::json::value employee(lower(upn));
    const auto listed = std::find(marks.begin(), marks.end(), employee);
    if (favourite && listed == marks.end())
        marks.push_back(employee);
    else if (!favourite && listed != marks.end())
        marks.erase(listed);
}

} // namespace userService

} // namespace teststand
