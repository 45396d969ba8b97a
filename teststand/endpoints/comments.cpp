// The comments of the history service (/lumo-history-comments-backend/api/v1/history), seeded from
// fixtures/content/comments.json ({"<news id>": [comments]}); their "created" dates "today-N HH:MM"
// count from the stand's clock. Bearer token required.
//
// Routes:
// - POST .../history/search?mobile=true {"historyInfo": {"objType", "objId", "systemCode"}, "pageInfo":
//   {"page", "size", "sort"?}}: the item's comments of every status, newest first, paged in "data"
// - POST .../history/add {"systemCode", "text", "objType", "objId", "type": "COMMENT"}: the new comment,
//   PENDING, by the caller (its "userDto" the caller's employee record), in "data"
//
// Control: PUT /_stand/comments/{id}/publish and /_stand/comments/{id}/reject set a comment's status.
// A body of the wrong shape gets 400 {"success": false, "errors": [{"code": "HST-E0001"}]}.
#include "auth_tokens.h"
#include "endpoint_module.h"
#include "stand.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

#include <QDateTime>

#include <algorithm>
#include <string>

namespace teststand {

namespace {

// Keeps the comments in the stand's state under "comments", as an object from item id to an array
// of comments, with the next free id beside it in "commentsNextId". seed fills both from the
// fixture; add appends to an item's array, search reads a sorted page of it, and setStatus changes
// a stored comment in place, so each request sees the effects of earlier ones. search and add take
// the caller's bearer token, and add uses it to name the author.
constexpr std::string_view kHistory = "/lumo-history-comments-backend/api/v1/history";

// Creates the object on first use, so callers need no check. The reference points into the state
// object: adding another top-level key there can move the values, so take it after such
// insertions.
boost::json::object& comments(Stand& stand) {
    boost::json::value& slot = stand.state()["comments"];
    if (!slot.is_object())
        slot = boost::json::object();
    return slot.as_object();
}

std::string isoOf(const QDateTime& moment) {
    // UTC with milliseconds gives texts of one fixed width, so comparing them as texts orders them
    // by time; search sorts on that.
    return moment.toUTC().toString(Qt::ISODateWithMs).toStdString();
}

void seed(Stand& stand) {
    // Set before comments() is called, since inserting this key could invalidate the reference
    // taken on the next line.
    stand.state()["commentsNextId"] = 900000;
    boost::json::object& state = comments(stand);
    // Drops comments added and statuses changed since the last seeding. Cleared before the fixture
    // is read, so a missing or malformed fixture leaves no comments rather than old ones.
    state.clear();
    auto fixture = stand.fixtures().readJson("content/comments.json");
    if (!fixture || !fixture->is_object())
        return;
    for (auto& entry : fixture->as_object()) {
        if (!entry.value().is_array())
            continue;
        // A "created" that the clock can't resolve stays as written.
        for (auto& comment : entry.value().as_array())
            if (auto* o = comment.if_object())
                if (const auto* created = o->if_contains("created"); created && created->is_string())
                    if (auto at = stand.clock().resolve(std::string_view(created->as_string())))
                        (*o)["created"] = isoOf(*at);
        state[entry.key()] = std::move(entry.value());
    }
}

Reply failure(std::string_view message) {
    return Reply::json(
        400, boost::json::object{{"success", false},
                                 {"errors", boost::json::array{boost::json::object{{"code", "HST-E0001"},
                                                                                   {"message", message}}}}});
}

// Null stands for a null object, an absent key and a value that isn't a string, so callers need
// one check. The pointer refers into the object, which must outlive it.
const boost::json::string* textAt(const boost::json::object* o, std::string_view key) {
    const auto* v = o ? o->if_contains(key) : nullptr;
    return v && v->is_string() ? &v->get_string() : nullptr;
}

std::string callerOf(const Request& request, Stand& stand) {
    const auto token = auth::bearerToken(request, stand);
    return token ? token->login : std::string();
}

// The caller's record in the directory, or just the login when the directory lacks it.
boost::json::value employeeOf(Stand& stand, const std::string& login) {
    if (auto directory = stand.fixtures().readJson("user-service/employees.json"); directory && directory->is_object())
        if (const auto* list = directory->as_object().if_contains("employees"); list && list->is_array())
            for (const auto& employee : list->as_array()) {
                const auto* upn = textAt(employee.if_object(), "userPrincipalName");
                if (upn && std::string_view(*upn) == login)
                    return employee;
            }
    // Keeps "userDto" an object with a "userPrincipalName" in either case.
    return boost::json::object{{"userPrincipalName", login}};
}

Reply search(const Request& request, Stand& stand) {
    const auto body = request.json();
    const auto* o = body ? body->if_object() : nullptr;
    const auto* info = o ? o->if_contains("historyInfo") : nullptr;
    const auto* pageInfo = o ? o->if_contains("pageInfo") : nullptr;
    if (!info || !info->is_object() || !pageInfo || !pageInfo->is_object())
        return failure("The body must hold the objects historyInfo and pageInfo");
    // Only objId selects the comments. objType and systemCode must be present as texts but filter
    // nothing.
    const auto* objId = textAt(&info->as_object(), "objId");
    if (!objId || !textAt(&info->as_object(), "objType") || !textAt(&info->as_object(), "systemCode"))
        return failure("historyInfo needs the texts objType, objId and systemCode");
    const auto* page = pageInfo->as_object().if_contains("page");
    const auto* size = pageInfo->as_object().if_contains("size");
    // Pages count from 0. A fractional number such as 1.0 parses as a double and is refused, as is
    // a size of 0.
    if (!page || !page->is_int64() || page->as_int64() < 0 || !size || !size->is_int64() || size->as_int64() <= 0)
        return failure("pageInfo needs whole numbers page and size");
    // Sorting works on a copy, so the stored order stays as it was. An unknown objId leaves this
    // empty and gets a 200 with total 0.
    boost::json::array all;
    if (const auto* held = comments(stand).if_contains(*objId); held && held->is_array())
        all = held->as_array();
    // Descending by "created"; comments with equal times keep their stored order.
    std::stable_sort(all.begin(), all.end(), [](const boost::json::value& a, const boost::json::value& b) {
        const auto* x = textAt(a.if_object(), "created");
        const auto* y = textAt(b.if_object(), "created");
        return x && y && *y < *x;
    });
    const std::int64_t total = static_cast<std::int64_t>(all.size());
    // With 23 comments and size 10, page 1 starts at 10 and gives ten, page 2 starts at 20 and
    // gives three, and page 3 starts at 30, past the end, so "data" is empty while "total" stays
    // 23.
    const std::int64_t from = page->as_int64() * size->as_int64();
    boost::json::array data;
    for (std::int64_t i = from; i < total && i < from + size->as_int64(); ++i)
        data.push_back(all[static_cast<std::size_t>(i)]);
    return Reply::json(200, boost::json::object{{"success", true},
                                                {"errors", boost::json::array()},
                                                {"page", page->as_int64()},
                                                {"total", total},
                                                {"limit", size->as_int64()},
                                                {"data", std::move(data)}});
}

Reply add(const Request& request, Stand& stand) {
    const auto body = request.json();
    const auto* o = body ? body->if_object() : nullptr;
    static const char* const keys[] = {"systemCode", "text", "objType", "objId", "type"};
    // Exactly five members here, plus each of the five keys found below, rules out both extra and
    // missing keys. It also lets the later at() calls run without throwing.
    if (!o || o->size() != 5)
        return failure("The body must be exactly {systemCode, text, objType, objId, type}");
    for (const char* key : keys)
        if (!textAt(o, key))
            return failure(std::string(key) + " must be a text");
    if (o->at("type").as_string() != "COMMENT")
        return failure("type must be COMMENT");
    const std::string objId(o->at("objId").as_string());
    // The first comment after seeding gets 900000, the next 900001. The number is read and
    // advanced before comments() hands out a reference into the state.
    const std::int64_t id = stand.state()["commentsNextId"].to_number<std::int64_t>();
    stand.state()["commentsNextId"] = id + 1;
    boost::json::object comment{{"id", id},
                                {"systemCode", o->at("systemCode")},
                                {"objId", objId},
                                {"objType", o->at("objType")},
                                {"type", "COMMENT"},
                                {"subtype", ""},
                                {"status", "PENDING"},
                                {"text", o->at("text")},
                                {"created", isoOf(stand.clock().now())},
                                {"userDto", employeeOf(stand, callerOf(request, stand))}};
    // Indexing inserts a null for an item without comments, which then becomes an empty array.
    boost::json::value& list = comments(stand)[objId];
    if (!list.is_array())
        list = boost::json::array();
    // Stored as a copy, because the reply below returns the same comment.
    list.as_array().push_back(comment);
    return Reply::json(200, boost::json::object{{"success", true}, {"errors", boost::json::array()}, {"data", comment}});
}

// The route gives only the comment's id, so every item's list is scanned and the first match is
// changed.
Reply setStatus(const Request& request, Stand& stand, std::string_view status) {
    const std::string wanted = request.param("id");
    // Ids are compared as JSON text: the number 900000 serializes to 900000 and matches that path
    // segment, while an id held as a string would serialize with its quotes.
    for (auto& entry : comments(stand))
        if (auto* list = entry.value().if_array())
            for (auto& comment : *list)
                if (auto* c = comment.if_object(); c && c->contains("id") &&
                                                    boost::json::serialize(c->at("id")) == wanted) {
                    (*c)["status"] = status;
                    return Reply::noContent();
                }
    return Reply::error(404, "no comment " + wanted);
}

void registerRoutes(Stand& stand) {
    // seed resolves dates against the stand's clock, so the stored times are fixed when it runs
    // and don't move with later requests.
    stand.addDatedSeed(&seed);
    stand.route("POST", std::string(kHistory) + "/search", auth::requireBearer(&search));
    stand.route("POST", std::string(kHistory) + "/add", auth::requireBearer(&add));
    // The control routes aren't wrapped in requireBearer; setStatus needs no caller.
    stand.route("PUT", "/_stand/comments/{id}/publish",
                [](const Request& r, Stand& s) { return setStatus(r, s, "PUBLISHED"); });
    stand.route("PUT", "/_stand/comments/{id}/reject",
                [](const Request& r, Stand& s) { return setStatus(r, s, "REJECTED"); });
}

// Nothing here calls registerRoutes directly; this namespace-scope object hands it over when it is
// constructed.
const EndpointModule module("comments", &registerRoutes);

} // namespace

} // namespace teststand
