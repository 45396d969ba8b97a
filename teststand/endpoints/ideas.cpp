// The ideas service (/idea-kvarzel/api/v1), seeded from fixtures/ideas/ideas.json, its dates
// ("today-N HH:MM") counted from the stand's clock. Every route needs a bearer token.
//
// - POST .../idea/list {"filter": {"ideasType"?, "searchTerm"?, "fields"?: [{"type", "values"}],
//   "dateRange"?: {"start", "end"}, "status"?}, "pagination": {"page", "size", "sort"?}}: the page of
//   matching ideas. ALL: every idea but the others' drafts; MY: the caller's, by status (the sort
//   asked for); LOCAL and NOT_MY_REGION: the ideas of the caller's region or the others. A term
//   finds an idea by its number or by a part of its name; "fields" of "category" (the category or
//   its children), "status" (the grouped status) and "effect" (the effect type) narrow it; the others
//   newest first. "total" counts every match.
// - POST .../idea/successIdeas?role=IDEA_CREATOR {"pagination"}: the success stories.
// - POST .../vote/list {"filter": {"status": [..]}, "pagination"}: the votings of those statuses.
// - GET .../vote/{id}, GET .../idea/{id}: one voting, one idea (another's draft is a 404).
// - DELETE .../idea/{id}: the caller's draft or an idea that failed its check.
// - POST .../idea/status {"ideaId": "42", "status": "NEW", "hasFiles": true}: hands the idea over.
// - GET .../categories/list: the category tree, unsorted.
// - POST .../idea/estimate {"ideaId", "answerPointsByAuthor": 1..5, "answerPointsByAuthorNote"?}:
//   the author rates their own completed or rejected idea, once; 1 to 3 need a note that is not
//   blank. The reply's "data" is the idea as rated.
// - POST .../idea and POST .../idea/edit {"id"?, "sName", "sDescription", "sExpected"?, "category",
//   "isMyRegion", "effectType", "economicEffect"?, "hasFiles", "status": "NEW" or "DRAFT"}: creates the
//   caller's idea (no "id") or saves the caller's own one again ("id" required); a key outside the set,
//   a missing one or an unknown category is refused. The reply's "data" is the idea as stored.
// - POST .../idea/filters (no body): {"fields": [...]}.
// A vote is a user-actions event (idea_votes.h). A body of the wrong shape gets 400
// {"success": false, "errors": [{"code": "IDEA-E0001", "message": reason}]}.
//
// Control (/_stand/ideas/): PUT delay {"ms": N, "ideasType"?: type} holds the list replies of that
// type (of every type without one) for N ms; PUT fail {"count": N} fails the next N list requests
// with a 500; GET state gives the ideas and votings as they are now. PUT save-fail {"count": N,
// "noData"?: true} fails the next N creates and edits with a 500, or answers them with success and
// no "data" (nothing is kept). PUT scan {"result": "clean" or "infected"} decides how the ideas handed
// over with files read next: in review, or VERIFICATION_FAILED with their stored files REJECT.
#include "auth_tokens.h"
#include "endpoint_module.h"
#include "idea_votes.h"
#include "stand.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

#include <QDateTime>
#include <QString>

#include <algorithm>
#include <optional>
#include <string>

namespace teststand {

namespace {

namespace bj = boost::json;

// Keeps the ideas, votings, categories and test knobs in one JSON object of the stand's state and
// serves them over HTTP. seed fills that object from the fixture; the handlers check the body,
// find the caller by token where ownership matters, and read or change the object in place, so an
// edit shows in the next list. A hand-over takes two steps: changeStatus marks the idea as
// pending, and settleScans ends the check when ideas are next listed or opened. The knob handlers
// only store values that the list, save and scan code consults later.
constexpr std::string_view kBase = "/idea-kvarzel/api/v1";

std::string at(std::string_view tail) { return std::string(kBase) + std::string(tail); }

// Gives a reference into the stand's state, not a copy, so callers change the stored data
// directly. A missing or mistyped slot becomes an empty object, which keeps as_object from
// throwing.
bj::object& ideasState(Stand& stand) {
    bj::value& slot = stand.state()["ideas"];
    if (!slot.is_object())
        slot = bj::object();
    return slot.as_object();
}

// Reading through this can write: a missing key, or one that holds something else, is replaced by
// an empty array. Inserting a key may move the object's other members, so take references from the
// same object after such a call, not before.
bj::array& arrayAt(bj::object& o, std::string_view key) {
    bj::value& v = o[key];
    if (!v.is_array())
        v = bj::array();
    return v.as_array();
}

// Null, a missing member and a value of another type all read as "", so callers can pass an
// if_contains result straight in and compare.
std::string text(const bj::value* v) { return v && v->is_string() ? std::string(v->as_string()) : std::string(); }

Reply badBody(std::string_view message) {
    return Reply::json(400, bj::object{{"success", false},
                                       {"errors", bj::array{bj::object{{"code", "IDEA-E0001"}, {"message", message}}}}});
}

// The members of extra go in last and would replace "success" or "errors" if they had those names.
// ok({}) gives the bare envelope without "data".
Reply ok(bj::object extra) {
    bj::object o{{"success", true}, {"errors", bj::array()}};
    for (auto& [k, v] : extra)
        o[k] = v;
    return Reply::json(200, o);
}

// Every "today-N HH:MM" text of the tree as the UTC ISO-8601 time of the stand's day.
void resolveDates(bj::value& v, const StandClock& clock) {
    // Objects and arrays are walked recursively; values are rewritten, keys are left alone.
    if (v.is_object()) {
        for (auto& [key, value] : v.as_object())
            resolveDates(value, clock);
    } else if (v.is_array()) {
        for (auto& element : v.as_array())
            resolveDates(element, clock);
    } else if (v.is_string()) {
        const std::string_view s = v.as_string();
        // rfind with position 0 is a prefix test. A text the clock can't resolve stays as it is. s
        // looks into v's own string, so the date has to be computed before v is overwritten.
        if (s.rfind("today", 0) == 0)
            if (auto date = clock.resolve(s))
                v = date->toUTC().toString(Qt::ISODateWithMs).toStdString();
    }
}

// Starts the data afresh. Clearing comes first, so without a readable fixture the state stays
// empty instead of keeping old ideas. The knobs are written after the assignment, because that
// replaces the whole object.
void seed(Stand& stand) {
    bj::object& state = ideasState(stand);
    state.clear();
    auto doc = stand.fixtures().readJson("ideas/ideas.json");
    if (!doc || !doc->is_object())
        return;
    resolveDates(*doc, stand.clock());
    state = doc->as_object();
    // voters maps an idea's id to the logins that liked it; delays maps an ideasType, or "*" for
    // the rest, to milliseconds.
    state["voters"] = bj::object();
    state["delays"] = bj::object();
    state["failures"] = 0;
    state["saveFailures"] = 0;
    state["saveNoData"] = false;
    state["scanResult"] = "clean";
}

// Dereferences the token without a test, so only handlers wrapped in requireBearer may call it.
std::string loginOf(const Request& request, Stand& stand) { return auth::bearerToken(request, stand)->login; }

// Only the stored name is lower-cased here and callers compare it exactly, so "User1@Stand" in the
// data belongs to the login "user1@stand". An idea without an author gives "".
std::string authorUpn(const bj::object& idea) {
    const auto* author = idea.if_contains("author");
    if (!author || !author->is_object())
        return {};
    return QString::fromStdString(text(author->as_object().if_contains("userPrincipalName"))).toLower().toStdString();
}

std::string regionId(const bj::object& idea) {
    const auto* region = idea.if_contains("region");
    return region && region->is_object() ? text(region->as_object().if_contains("id")) : std::string();
}

// The stage the screens show: a draft, else the last step of the history.
std::string groupedStatus(const bj::object& idea) {
    if (text(idea.if_contains("status")) == "DRAFT")
        return "DRAFT";
    // An idea without any history counts as in review. Otherwise the last entry decides, so
    // whoever appends to progress moves the stage, while changing "status" alone moves it only
    // into or out of DRAFT.
    const auto* progress = idea.if_contains("progress");
    if (!progress || !progress->is_array() || progress->as_array().empty())
        return "REVIEW";
    const auto& last = progress->as_array().back();
    return last.is_object() ? text(last.as_object().if_contains("status")) : "REVIEW";
}

// A login that callerRegions doesn't list gives "", and saveIdea then stores the new idea without
// a region.
std::string callerRegion(Stand& stand, const std::string& login) {
    const auto* regions = ideasState(stand).if_contains("callerRegions");
    const auto* region = regions && regions->is_object() ? regions->as_object().if_contains(login) : nullptr;
    return text(region);
}

// The category's id and its parents' ids.
bool inCategory(Stand& stand, const bj::object& idea, const std::string& wanted) {
    const auto* category = idea.if_contains("category");
    if (!category || !category->is_object())
        return false;
    std::int64_t id = category->as_object().at("id").to_number<std::int64_t>();
    const bj::array& all = arrayAt(ideasState(stand), "categories");
    // Climbs from the idea's own category to its parents. With category 12 under 3 and "3" wanted,
    // the first turn compares 12 and the second compares 3 and matches. The limit of eight turns
    // keeps a loop of parents in the data from hanging the request.
    for (int depth = 0; depth < 8; ++depth) {
        if (std::to_string(id) == wanted)
            return true;
        const bj::value* parent = nullptr;
        for (const auto& c : all)
            if (c.is_object() && c.as_object().at("id").to_number<std::int64_t>() == id)
                parent = c.as_object().if_contains("parentId");
        // A category without a whole-number parentId is a root and ends the climb.
        if (!parent || !parent->is_int64())
            return false;
        id = parent->as_int64();
    }
    return false;
}

// There are two results: the returned text is a fault in the filter, which ideaList turns into a
// 400, while result tells whether the idea matches. nullopt with result false means a valid filter
// that excludes the idea, so result becomes true only at the very end.
std::optional<std::string> matches(Stand& stand, const bj::object& filter, const bj::object& idea,
                                   const std::string& login, bool& result) {
    result = false;
    const std::string owner = authorUpn(idea);
    const bool mine = owner == login;
    const bool draft = text(idea.if_contains("status")) == "DRAFT";
    // Others' drafts are dropped ahead of the filter tests, so no filter can bring one back.
    if (draft && !mine)
        return std::nullopt;
    const std::string type = text(filter.if_contains("ideasType"));
    const std::string region = callerRegion(stand, login);
    // ALL, a missing type and an unknown name meet none of these three tests and keep the idea.
    if (type == "MY" && !mine)
        return std::nullopt;
    // Both sides are "" when neither the idea nor the caller has a region, so such an idea counts
    // as LOCAL.
    if (type == "LOCAL" && regionId(idea) != region)
        return std::nullopt;
    if (type == "NOT_MY_REGION" && regionId(idea) == region)
        return std::nullopt;
    // The number must match in full, the name in part and in any case: "42" finds idea 42 and one
    // named "Plan 42", but not idea 421 by its number. A term of blanks is trimmed to "" and
    // excludes nothing.
    if (const auto* term = filter.if_contains("searchTerm"); term && term->is_string() && !term->as_string().empty()) {
        const QString wanted = QString::fromStdString(std::string(term->as_string())).trimmed();
        const QString id = QString::number(idea.at("id").to_number<std::int64_t>());
        const QString name = QString::fromStdString(text(idea.if_contains("sName")));
        if (id != wanted && !name.contains(wanted, Qt::CaseInsensitive))
            return std::nullopt;
    }
    // This compares the raw status, while "status" inside fields compares the grouped stage. An
    // idea with status NEW whose last step is REVIEW matches "NEW" here and "REVIEW" there.
    if (const auto* status = filter.if_contains("status"); status && !status->is_null()) {
        if (!status->is_string())
            return "filter.status must be a text";
        if (text(idea.if_contains("status")) != std::string(status->as_string()))
            return std::nullopt;
    }
    if (const auto* fields = filter.if_contains("fields"); fields && !fields->is_null()) {
        if (!fields->is_array())
            return "filter.fields must be a list";
        // Fields are joined by AND, the values of one field by OR: category with "3" and "5" plus
        // effect with "ECONOMY" keeps the economy ideas under category 3 or 5. A field with no
        // values restricts nothing.
        for (const auto& field : fields->as_array()) {
            const auto* o = field.if_object();
            const auto* values = o ? o->if_contains("values") : nullptr;
            if (!o || !values || !values->is_array() || !o->if_contains("type") || !o->at("type").is_string())
                return "each field must be {type, values}";
            if (values->as_array().empty())
                continue;
            const std::string kind(o->at("type").as_string());
            bool any = false;
            for (const auto& value : values->as_array()) {
                const std::string v = text(&value);
                if (kind == "category")
                    any = any || inCategory(stand, idea, v);
                else if (kind == "status")
                    any = any || groupedStatus(idea) == v;
                else if (kind == "effect")
                    any = any || text(idea.if_contains("effectType")) == v;
                else
                    return "unknown field " + kind;
            }
            if (!any)
                return std::nullopt;
        }
    }
    if (const auto* range = filter.if_contains("dateRange"); range && !range->is_null()) {
        const auto* o = range->if_object();
        if (!o)
            return "filter.dateRange must be {start, end}";
        const QDateTime created = QDateTime::fromString(QString::fromStdString(text(idea.if_contains("dCreatedDate"))), Qt::ISODateWithMs);
        const QDateTime start = QDateTime::fromString(QString::fromStdString(text(o->if_contains("start"))), Qt::ISODateWithMs);
        const QDateTime end = QDateTime::fromString(QString::fromStdString(text(o->if_contains("end"))), Qt::ISODateWithMs);
        // A bound that is absent or can't be read sets no limit, and both ends are inclusive.
        if ((start.isValid() && created < start) || (end.isValid() && created > end))
            return std::nullopt;
    }
    result = true;
    return std::nullopt;
}

// The value must be an integer in the JSON: 2 passes, while 2.0 and "2" give nullopt just like a
// missing key.
std::optional<std::int64_t> wholeNumber(const bj::object& o, std::string_view key) {
    const auto* v = o.if_contains(key);
    if (!v || !(v->is_int64() || v->is_uint64()))
        return std::nullopt;
    return v->to_number<std::int64_t>();
}

void settleScans(Stand& stand);

// The body is checked before the failure knob, so a malformed request gets its 400 without using
// up a counted failure.
Reply ideaList(const Request& request, Stand& stand) {
    const auto body = request.json();
    const auto* o = body ? body->if_object() : nullptr;
    const auto* filter = o ? o->if_contains("filter") : nullptr;
    const auto* pagination = o ? o->if_contains("pagination") : nullptr;
    if (!filter || !filter->is_object() || !pagination || !pagination->is_object())
        return badBody("The body must hold the objects filter and pagination");
    const auto page = wholeNumber(pagination->as_object(), "page");
    const auto size = wholeNumber(pagination->as_object(), "size");
    if (!page || !size || *page < 0 || *size <= 0 || *size > 1000)
        return badBody("pagination.page and pagination.size must be whole numbers");
    bj::object& state = ideasState(stand);
    // Each failed request takes one off: with a count of 2, two well-formed lists fail and the
    // third goes through. A failed request returns before settleScans, so pending checks stay
    // pending.
    if (auto& failures = state["failures"]; failures.is_int64() && failures.as_int64() > 0) {
        failures = failures.as_int64() - 1;
        return Reply::json(500, bj::object{{"success", false},
                                           {"errors", bj::array{bj::object{{"code", "IDEA-E0500"}, {"message", "unavailable"}}}}});
    }
    // This has to run before the filtering. It changes the statuses and histories that the filter
    // and the sort read, and the pointers gathered below need the ideas to stay as they are until
    // they are copied.
    settleScans(stand);
    const std::string login = loginOf(request, stand);
    std::vector<const bj::object*> found;
    for (const auto& idea : arrayAt(state, "ideas")) {
        if (!idea.is_object())
            continue;
        bool match = false;
        if (auto problem = matches(stand, filter->as_object(), idea.as_object(), login, match))
            return badBody(*problem);
        if (match)
            found.push_back(&idea.as_object());
    }
    // The presence of "sort" alone switches to ordering by stage; its contents aren't read. Stages
    // compare as texts, so COMPLETED comes before DRAFT, and DRAFT before REVIEW.
    const bool byStatus = pagination->as_object().if_contains("sort") != nullptr;
    std::stable_sort(found.begin(), found.end(), [byStatus](const bj::object* a, const bj::object* b) {
        if (byStatus)
            return groupedStatus(*a) < groupedStatus(*b);
        // Comparing texts gives the newest first because UTC ISO-8601 times of one format sort as
        // they do in time. An idea without a date goes last, and equal ones keep their stored
        // order.
        return text(a->if_contains("dCreatedDate")) > text(b->if_contains("dCreatedDate"));
    });
    bj::array data;
    // Pages count from 0: page 2 of size 20 starts at index 40 and ends before 60. A page past the
    // end gives empty data, with total unchanged.
    const std::size_t from = std::size_t(*page * *size);
    for (std::size_t i = from; i < found.size() && i < from + std::size_t(*size); ++i)
        data.push_back(*found[i]);
    Reply reply = ok(bj::object{{"page", *page}, {"limit", *size}, {"total", std::int64_t(found.size())}, {"data", std::move(data)}});
    const bj::object& delays = state["delays"].as_object();
    const std::string type = text(filter->as_object().if_contains("ideasType"));
    // A delay stored for the requested type wins over the "*" one even when it is 0, so {"ms": 0,
    // "ideasType": "MY"} exempts MY from a general delay. A list without a type is looked up under
    // "-".
    if (const auto* ms = delays.if_contains(type.empty() ? std::string("-") : type); ms && ms->is_int64())
        reply.delayMs = int(ms->as_int64());
    else if (const auto* all = delays.if_contains("*"); all && all->is_int64())
        reply.delayMs = int(all->as_int64());
    return reply;
}

// pagination only has to be an object: the reply carries the whole stored list, with a fixed page
// 0 and limit 10.
Reply successIdeas(const Request& request, Stand& stand) {
    const auto body = request.json();
    const auto* o = body ? body->if_object() : nullptr;
    if (!o || !o->if_contains("pagination") || !o->at("pagination").is_object())
        return badBody("The body must hold the object pagination");
    if (request.queryItem("role").value_or("") != "IDEA_CREATOR")
        return badBody("role must be IDEA_CREATOR");
    bj::array& all = arrayAt(ideasState(stand), "successIdeas");
    return ok(bj::object{{"page", 0}, {"limit", 10}, {"total", std::int64_t(all.size())}, {"data", all}});
}

Reply voteList(const Request& request, Stand& stand) {
    const auto body = request.json();
    const auto* o = body ? body->if_object() : nullptr;
    const auto* filter = o ? o->if_contains("filter") : nullptr;
    const auto* pagination = o ? o->if_contains("pagination") : nullptr;
    const auto* statuses = filter && filter->is_object() ? filter->as_object().if_contains("status") : nullptr;
    if (!statuses || !statuses->is_array() || !pagination || !pagination->is_object())
        return badBody("The body must hold filter.status and pagination");
    const auto page = wholeNumber(pagination->as_object(), "page");
    const auto size = wholeNumber(pagination->as_object(), "size");
    if (!page || !size || *size <= 0)
        return badBody("pagination.page and pagination.size must be whole numbers");
    // Holds pointers into the state, so the votings must not change before the page is copied into
    // data. The total is the number of matches before paging: with 12 matches, page 1 of size 5
    // sends indexes 5 to 9 and total 12.
    std::vector<const bj::value*> found;
    for (const auto& vote : arrayAt(ideasState(stand), "votes"))
        for (const auto& status : statuses->as_array())
            if (vote.is_object() && text(vote.as_object().if_contains("status")) == text(&status))
                found.push_back(&vote);
    bj::array data;
    for (std::size_t i = std::size_t(*page * *size); i < found.size() && i < std::size_t((*page + 1) * *size); ++i)
        data.push_back(*found[i]);
    return ok(bj::object{{"page", *page}, {"limit", *size}, {"total", std::int64_t(found.size())}, {"data", std::move(data)}});
}

// Ids are compared as decimal text, so "42" finds 42 while "042" finds nothing. The pointer leads
// into the list and must not be used after the list has grown or lost an element; it is null when
// nothing matches.
bj::object* findById(bj::array& list, std::string_view id) {
    for (auto& item : list)
        if (item.is_object() && item.as_object().contains("id") &&
            std::to_string(item.as_object().at("id").to_number<std::int64_t>()) == id)
            return &item.as_object();
    return nullptr;
}

Reply notFound(std::string_view what) {
    return Reply::json(404, bj::object{{"success", false},
                                       {"errors", bj::array{bj::object{{"code", "IDEA-E0404"}, {"message", what}}}}});
}

// Settling first lets the opening of an idea end its virus check, so the reply shows the outcome.
// Another's draft gives the same reply as an unknown id and so doesn't reveal that it exists.
Reply ideaById(const Request& request, Stand& stand) {
    settleScans(stand);
    bj::object* idea = findById(arrayAt(ideasState(stand), "ideas"), request.param("id"));
    if (!idea || (text(idea->if_contains("status")) == "DRAFT" && authorUpn(*idea) != loginOf(request, stand)))
        return notFound("No such idea");
    return ok(bj::object{{"data", *idea}});
}

Reply deleteIdea(const Request& request, Stand& stand) {
    bj::array& list = arrayAt(ideasState(stand), "ideas");
    bj::object* idea = findById(list, request.param("id"));
    // Scans aren't settled here: an infected idea becomes VERIFICATION_FAILED, and with that
    // deletable, only once a list or a read of an idea has run settleScans.
    const std::string status = idea ? text(idea->if_contains("status")) : std::string();
    if (!idea || authorUpn(*idea) != loginOf(request, stand) || (status != "DRAFT" && status != "VERIFICATION_FAILED"))
        return notFound("No such idea of yours to delete");
    // The element is recognised by its address, as idea points into this very list. After the
    // erase that pointer is no longer valid.
    list.erase(std::remove_if(list.begin(), list.end(), [idea](const bj::value& v) { return &v.as_object() == idea; }),
               list.end());
    return ok(bj::object{{"done", true}});
}

// Goes from the shape of the body to the ownership and the once-only rule, and writes only after
// all have passed, so a refused rating leaves the idea as it was.
Reply estimateIdea(const Request& request, Stand& stand) {
    const auto body = request.json();
    const auto* o = body ? body->if_object() : nullptr;
    if (!o)
        return badBody("The body must be an object");
    for (const auto& [key, value] : *o)
        if (key != "ideaId" && key != "answerPointsByAuthor" && key != "answerPointsByAuthorNote")
            return badBody("Unknown key " + std::string(key));
    const auto id = wholeNumber(*o, "ideaId");
    const auto points = wholeNumber(*o, "answerPointsByAuthor");
    if (!id || !points || *points < 1 || *points > 5)
        return badBody("ideaId and answerPointsByAuthor from 1 to 5 are required");
    const auto* noteValue = o->if_contains("answerPointsByAuthorNote");
    if (noteValue && !noteValue->is_string())
        return badBody("answerPointsByAuthorNote must be a text");
    std::string note = text(noteValue);
    // A note of spaces, tabs or line breaks counts as none: 3 points with "  " is refused, while 4
    // points passes even without a note.
    const bool blank = note.find_first_not_of(" \t\r\n") == std::string::npos;
    if (*points <= 3 && blank)
        return badBody("A rating of 1 to 3 needs a note");
    bj::object* idea = findById(arrayAt(ideasState(stand), "ideas"), std::to_string(*id));
    const std::string stage = idea ? groupedStatus(*idea) : std::string();
    // The stage comes from the last step of the history, not from "status". An unknown idea,
    // another's idea and an unfinished one all get the same 404.
    if (!idea || authorUpn(*idea) != loginOf(request, stand) || (stage != "COMPLETED" && stage != "REJECTED"))
        return notFound("No finished idea of yours to rate");
    // A null counts as not rated, so the stored idea may carry the key before its rating.
    if (const auto* rated = idea->if_contains("answerPointsByAuthor"); rated && !rated->is_null())
        return badBody("The idea is rated already");
    (*idea)["answerPointsByAuthor"] = *points;
    if (noteValue)
        (*idea)["answerPointsByAuthorNote"] = note;
    return ok(bj::object{{"data", *idea}});
}

bj::array storedFilesOf(Stand& stand, std::int64_t ideaId);

// Moves the idea to VERIFICATION and leaves the outcome to settleScans, which looks for the
// scanPending marker set here.
Reply changeStatus(const Request& request, Stand& stand) {
    const auto body = request.json();
    const auto* o = body ? body->if_object() : nullptr;
    // Exactly three keys are accepted, and the id is a text here, while estimateIdea wants a
    // number. hasFiles is only checked for its type: the files listed on the idea come from the
    // store.
    if (!o || o->size() != 3 || text(o->if_contains("status")) != "NEW" || !o->if_contains("hasFiles") ||
        !o->at("hasFiles").is_bool() || !o->if_contains("ideaId") || !o->at("ideaId").is_string())
        return badBody("The body must be {ideaId (text), status: NEW, hasFiles}");
    bj::object* idea = findById(arrayAt(ideasState(stand), "ideas"), text(o->if_contains("ideaId")));
    if (!idea || authorUpn(*idea) != loginOf(request, stand))
        return notFound("No such idea of yours");
    (*idea)["status"] = "VERIFICATION";
    (*idea)["filesInfo"] = storedFilesOf(stand, idea->at("id").to_number<std::int64_t>());
    (*idea)["scanPending"] = true;
    // This step makes VERIFICATION the grouped stage until settleScans appends the next one.
    arrayAt(*idea, "progress").push_back(bj::object{
        {"date", stand.clock().now().toUTC().toString(Qt::ISODateWithMs).toStdString()},
        {"status", "VERIFICATION"},
        {"title", "Файлы на проверке"}});
    return ok({});
}

// The saved idea's keys, in the order the clients write them.
constexpr std::string_view kIdeaKeys[] = {"id",         "sName",      "sDescription",   "sExpected", "category",
                                          "isMyRegion", "effectType", "economicEffect", "hasFiles",  "status"};

// Gives the reason for the first problem found, or nullopt. The missing-key loop has to come
// before the type checks, since those read with at(), which throws on an absent key; saveIdea
// relies on the same guarantee.
std::optional<std::string> checkIdeaBody(const bj::object& body, bool edit, Stand& stand) {
    for (const auto& [key, value] : body)
        if (std::find(std::begin(kIdeaKeys), std::end(kIdeaKeys), std::string_view(key)) == std::end(kIdeaKeys))
            return "unknown key " + std::string(key);
    for (std::string_view key : {"sName", "sDescription", "category", "isMyRegion", "effectType", "hasFiles", "status"})
        if (!body.contains(key))
            return "missing key " + std::string(key);
    // The two must agree: an edit without an id and a creation with one are both refused.
    if (edit != body.contains("id"))
        return edit ? "an edit names the idea's id" : "a new idea has no id";
    if (!body.at("sName").is_string() || !body.at("sDescription").is_string() || !body.at("isMyRegion").is_bool() ||
        !body.at("hasFiles").is_bool())
        return "sName, sDescription (texts), isMyRegion, hasFiles (booleans)";
    const std::string status = text(body.if_contains("status"));
    if (status != "NEW" && status != "DRAFT")
        return "status must be NEW or DRAFT";
    const std::string effect = text(body.if_contains("effectType"));
    if (effect != "QUALITY" && effect != "ECONOMY")
        return "effectType must be QUALITY or ECONOMY";
    if (const auto* economic = body.if_contains("economicEffect"); economic && !economic->is_object())
        return "economicEffect must be an object";
    // The idea keeps the category as the body gave it, and inCategory later reads its id with
    // at(), so an object without a whole-number id must not get past this point.
    const auto* category = body.at("category").if_object();
    const auto* categoryId = category ? category->if_contains("id") : nullptr;
    if (!categoryId || !categoryId->is_int64() ||
        !findById(arrayAt(ideasState(stand), "categories"), std::to_string(categoryId->as_int64())))
        return "category must be a known one";
    return std::nullopt;
}

// The caller's author record as the service keeps it: taken from an idea of theirs when there is one.
bj::object authorOf(Stand& stand, const std::string& login) {
    for (const auto& idea : arrayAt(ideasState(stand), "ideas"))
        if (idea.is_object() && authorUpn(idea.as_object()) == login)
            return idea.as_object().at("author").as_object();
    // A caller with no idea yet gets a record with the login alone, which is enough for authorUpn
    // to recognise the owner.
    return bj::object{{"userPrincipalName", login}};
}

// Serves both creating and editing: the branches build or find the idea, then the common part
// copies the body over it. A refused body returns before the failure knob is looked at.
Reply saveIdea(const Request& request, Stand& stand, bool edit) {
    const auto body = request.json();
    const auto* o = body ? body->if_object() : nullptr;
    if (!o)
        return badBody("The body must be an object");
    if (auto problem = checkIdeaBody(*o, edit, stand))
        return badBody(*problem);
    bj::object& state = ideasState(stand);
    // Either form of the knob uses up one count and returns before anything is stored. With
    // saveNoData the reply claims success but has no "data".
    if (auto& failures = state["saveFailures"]; failures.is_int64() && failures.as_int64() > 0) {
        failures = failures.as_int64() - 1;
        if (state["saveNoData"].is_bool() && state["saveNoData"].as_bool())
            return ok({});
        return Reply::json(500, bj::object{{"success", false},
                                           {"errors", bj::array{bj::object{{"code", "IDEA-E0500"}, {"message", "unavailable"}}}}});
    }
    const std::string login = loginOf(request, stand);
    bj::array& ideas = arrayAt(state, "ideas");
    bj::object* idea = nullptr;
    if (edit) {
        idea = findById(ideas, std::to_string(o->at("id").to_number<std::int64_t>()));
        if (!idea || authorUpn(*idea) != login)
            return notFound("No such idea of yours");
    } else {
        // The new id is one above the highest held: 3, 7 and 5 give 8, and an empty list gives 1.
        std::int64_t next = 0;
        for (const auto& held : ideas)
            if (held.is_object() && held.as_object().contains("id"))
                next = std::max(next, held.as_object().at("id").to_number<std::int64_t>());
        const std::string now = stand.clock().now().toUTC().toString(Qt::ISODateWithMs).toStdString();
        bj::object made{{"id", next + 1},          {"dCreatedDate", now},   {"author", authorOf(stand, login)},
                        {"progress", bj::array()}, {"filesInfo", bj::array()}, {"likesCount", 0},
                        {"viewsCount", 0},         {"isLiked", false},      {"isViewed", false},
                        {"isFavorite", false},     {"shareCount", 0},       {"autoPointsAnswer", false},
                        {"biPreliminaryAnswers", bj::array()}};
        const std::string region = callerRegion(stand, login);
        // callerRegions holds only the region's id, so the full record is copied from a held idea
        // of that region. When there is none, the new idea goes without "region".
        if (!region.empty())
            for (const auto& held : ideas)
                if (held.is_object() && regionId(held.as_object()) == region)
                    made["region"] = held.as_object().at("region");
        ideas.push_back(std::move(made));
        // The pointer is taken only after push_back, because growing the array may move its
        // elements.
        idea = &ideas.back().as_object();
    }
    // hasFiles steers this request and isn't stored. Members the body can't name, such as the
    // author, the likes and the history, survive an edit.
    for (const auto& [key, value] : *o)
        if (key != "hasFiles")
            (*idea)[key] = value;
    // The loop above only adds or replaces, so an optional field left out of an edit has to be
    // removed here; otherwise its old value would stay.
    if (!o->contains("sExpected"))
        idea->erase("sExpected");
    if (!o->contains("economicEffect"))
        idea->erase("economicEffect");
    const bool draft = text(o->if_contains("status")) == "DRAFT";
    (*idea)["publishStatus"] = draft ? "draft" : "publish";
    // A new idea with files waits for its files and the hand-over before its review begins.
    if (!draft && !o->at("hasFiles").as_bool() && arrayAt(*idea, "progress").empty())
        arrayAt(*idea, "progress").push_back(bj::object{
            {"date", stand.clock().now().toUTC().toString(Qt::ISODateWithMs).toStdString()},
            {"status", "REVIEW"},
            {"title", "Идея принята на рассмотрение"}});
    return ok(bj::object{{"data", *idea}});
}

Reply createIdea(const Request& request, Stand& stand) { return saveIdea(request, stand, false); }
Reply editIdea(const Request& request, Stand& stand) { return saveIdea(request, stand, true); }

// The stored files the storage keeps for the idea, without their bytes.
bj::array storedFilesOf(Stand& stand, std::int64_t ideaId) {
    bj::array files;
    const bj::value* storage = stand.state().if_contains("fileStorage");
    const bj::value* kept = storage && storage->is_object() ? storage->as_object().if_contains("files") : nullptr;
    // Without a file store in the state the idea simply has no files.
    if (!kept || !kept->is_object())
        return files;
    for (const auto& [id, file] : kept->as_object()) {
        const auto* f = file.if_object();
        if (!f || text(f->if_contains("objType")) != "idea" || !f->contains("objId") || !f->at("objId").is_int64() ||
            f->at("objId").as_int64() != ideaId)
            continue;
        // The idea gets its own copy, so dropping the bytes here and setting "fileStatus" in
        // settleScans leave the store's record as it was.
        bj::object copy = *f;
        copy.erase("bytes");
        files.push_back(std::move(copy));
    }
    return files;
}

// The virus check of the ideas handed over ends when they are next read, as the knob says.
void settleScans(Stand& stand) {
    bj::object& state = ideasState(stand);
    // The knob is read now and not at the hand-over: an idea handed over under "clean" still fails
    // if the knob says "infected" by the time the ideas are read.
    const bool infected = text(state.if_contains("scanResult")) == "infected";
    const std::string now = stand.clock().now().toUTC().toString(Qt::ISODateWithMs).toStdString();
    for (auto& held : arrayAt(state, "ideas")) {
        auto* idea = held.if_object();
        if (!idea || !idea->contains("scanPending"))
            continue;
        // Removing the marker lets the check end once; a later read finds nothing pending and adds
        // no second step to the history.
        idea->erase("scanPending");
        // One verdict covers all files of the idea, those copied into it by changeStatus.
        for (auto& file : arrayAt(*idea, "filesInfo"))
            if (file.is_object())
                file.as_object()["fileStatus"] = infected ? "REJECT" : "CLEAN";
        (*idea)["status"] = infected ? "VERIFICATION_FAILED" : "NEW";
        // Status and history move together. A clean idea has status NEW and stage REVIEW; an
        // infected one has VERIFICATION_FAILED in both, which lets its author delete it.
        arrayAt(*idea, "progress").push_back(
            bj::object{{"date", now},
                       {"status", infected ? "VERIFICATION_FAILED" : "REVIEW"},
                       {"title", infected ? "Обнаружены вирусы" : "Идея принята на рассмотрение"}});
    }
}

Reply putSaveFail(const Request& request, Stand& stand) {
    const auto body = request.json();
    const auto* o = body ? body->if_object() : nullptr;
    const auto count = o ? wholeNumber(*o, "count") : std::nullopt;
    const auto* noData = o ? o->if_contains("noData") : nullptr;
    if (!count || *count < 0 || (noData && !noData->is_bool()))
        return Reply::error(400, "The body must be {\"count\": whole number, \"noData\"?: boolean}");
    // Both values are replaced, not added to: {"count": 1} after a call with "noData" goes back to
    // a 500 reply, and a count of 0 turns the knob off.
    ideasState(stand)["saveFailures"] = *count;
    ideasState(stand)["saveNoData"] = noData && noData->as_bool();
    return Reply::noContent();
}

Reply putScan(const Request& request, Stand& stand) {
    const auto body = request.json();
    const auto* o = body ? body->if_object() : nullptr;
    const std::string result = o ? text(o->if_contains("result")) : std::string();
    if (result != "clean" && result != "infected")
        return Reply::error(400, "The body must be {\"result\": \"clean\" or \"infected\"}");
    // The result holds for all later checks until it is set again or the state is seeded anew.
    ideasState(stand)["scanResult"] = result;
    return Reply::noContent();
}

Reply categories(const Request&, Stand& stand) {
    bj::array& all = arrayAt(ideasState(stand), "categories");
    // The whole tree goes out as one page, so limit and total are both the number of categories.
    return ok(bj::object{{"page", 0}, {"limit", std::int64_t(all.size())}, {"total", std::int64_t(all.size())}, {"data", all}});
}

Reply voteById(const Request& request, Stand& stand) {
    bj::object* vote = findById(arrayAt(ideasState(stand), "votes"), request.param("id"));
    if (!vote)
        return notFound("No such voting");
    return ok(bj::object{{"data", *vote}});
}

Reply filters(const Request& request, Stand& stand) {
    // Even an empty object "{}" counts as a body and is refused.
    if (!request.body.empty())
        return badBody("The filters are asked for without a body");
    return ok(bj::object{{"page", 0}, {"total", 0}, {"limit", 0}, {"fields", arrayAt(ideasState(stand), "filters")}});
}

Reply putDelay(const Request& request, Stand& stand) {
    const auto body = request.json();
    const auto* o = body ? body->if_object() : nullptr;
    const auto ms = o ? wholeNumber(*o, "ms") : std::nullopt;
    if (!ms || *ms < 0)
        return Reply::error(400, "The body must be {\"ms\": whole number, \"ideasType\"?: text}");
    // Without a type the delay goes under "*", where ideaList looks last. An entry stays until it
    // is overwritten or the state is seeded again.
    const std::string type = o->if_contains("ideasType") ? text(o->if_contains("ideasType")) : "*";
    ideasState(stand)["delays"].as_object()[type] = *ms;
    return Reply::noContent();
}

Reply putFail(const Request& request, Stand& stand) {
    const auto body = request.json();
    const auto* o = body ? body->if_object() : nullptr;
    const auto count = o ? wholeNumber(*o, "count") : std::nullopt;
    // count has a value only when o is set, so the size test can't meet a null pointer. The count
    // replaces any failures still left.
    if (!count || *count < 0 || o->size() != 1)
        return Reply::error(400, "The body must be {\"count\": whole number}");
    ideasState(stand)["failures"] = *count;
    return Reply::noContent();
}

// Reads without settling the scans, so a test can see an idea still in VERIFICATION with its
// scanPending marker, and looking doesn't end the check.
Reply getState(const Request&, Stand& stand) {
    bj::object& state = ideasState(stand);
    return Reply::json(200, bj::object{{"ideas", arrayAt(state, "ideas")}, {"votes", arrayAt(state, "votes")}});
}

// Under /idea the {id} paths are GET and DELETE while the fixed tails are POST, so a word such as
// "filters" doesn't compete with an id. The control routes are registered without requireBearer,
// and their handlers must not call loginOf.
void registerRoutes(Stand& stand) {
    stand.addDatedSeed(&seed);
    stand.route("POST", at("/idea/list"), auth::requireBearer(&ideaList));
    stand.route("POST", at("/idea/successIdeas"), auth::requireBearer(&successIdeas));
    stand.route("POST", at("/idea/filters"), auth::requireBearer(&filters));
    stand.route("POST", at("/idea/status"), auth::requireBearer(&changeStatus));
    stand.route("POST", at("/idea"), auth::requireBearer(&createIdea));
    stand.route("POST", at("/idea/edit"), auth::requireBearer(&editIdea));
    stand.route("GET", at("/idea/{id}"), auth::requireBearer(&ideaById));
    stand.route("DELETE", at("/idea/{id}"), auth::requireBearer(&deleteIdea));
    stand.route("POST", at("/idea/estimate"), auth::requireBearer(&estimateIdea));
    stand.route("POST", at("/vote/list"), auth::requireBearer(&voteList));
    stand.route("GET", at("/vote/{id}"), auth::requireBearer(&voteById));
    stand.route("GET", at("/categories/list"), auth::requireBearer(&categories));
    stand.route("PUT", "/_stand/ideas/delay", &putDelay);
    stand.route("PUT", "/_stand/ideas/fail", &putFail);
    stand.route("GET", "/_stand/ideas/state", &getState);
    stand.route("PUT", "/_stand/ideas/save-fail", &putSaveFail);
    stand.route("PUT", "/_stand/ideas/scan", &putScan);
}

// Constructed during static initialisation, which passes on registerRoutes under the name "ideas".
const EndpointModule module("ideas", &registerRoutes);

} // namespace

namespace ideas {

// Likes are remembered per idea and not per voting, so one call raises the count in all votings
// that hold the idea, and a second call by the same login returns early.
void voteForIdea(Stand& stand, std::string_view login, std::string_view ideaId) {
    bj::object& state = ideasState(stand);
    bj::value& votersSlot = state["voters"];
    if (!votersSlot.is_object())
        votersSlot = bj::object();
    // The list is created even for an idea that no voting holds, but it stays empty then, so the
    // user can still like the idea once a voting has it.
    bj::value& voters = votersSlot.as_object()[ideaId];
    if (!voters.is_array())
        voters = bj::array();
    for (const auto& voter : voters.as_array())
        if (voter.is_string() && voter.as_string() == login)
            return;
    bool found = false;
    for (auto& vote : arrayAt(state, "votes")) {
        if (!vote.is_object())
            continue;
        bool inThis = false;
        for (auto& idea : arrayAt(vote.as_object(), "ideasFull")) {
            auto* o = idea.if_object();
            auto* summary = o ? o->if_contains("summary") : nullptr;
            // objId is compared as a text; an entry that keeps it as a number doesn't match.
            if (!summary || !summary->is_object() || text(summary->as_object().if_contains("objId")) != ideaId)
                continue;
            auto& s = summary->as_object();
            // A count that is missing or not an integer is taken as 0, so the first like makes it
            // 1.
            s["likesCount"] = (s["likesCount"].is_int64() ? s["likesCount"].as_int64() : 0) + 1;
            inThis = true;
        }
        // The voting's total rises once per like, however many of its entries matched: 10 becomes
        // 11. The idea's own count was raised in the loop.
        if (inThis) {
            auto& total = vote.as_object()["totalLikes"];
            total = (total.is_int64() ? total.as_int64() : 0) + 1;
            found = true;
        }
    }
    // The login is recorded only after a count was raised, which ties the once-per-user rule to
    // likes that took effect.
    if (found)
        voters.as_array().push_back(bj::string(login));
}

} // namespace ideas

} // namespace teststand
