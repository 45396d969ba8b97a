// The claims service (fixtures/claims/): the caller's claims, the claim types and subtypes offered to
// each user, and the reception points of the documents. Every route needs a bearer token.
//
// - POST /lumo-requests/api/v1/request/list {pageInfo: {page, size}, filters?: [{field, operator,
//   value | values}]}: the caller's claims, newest first, filtered on "status" and "claimType" with
//   NOT_EQUAL, EQUAL and IN; "total" counts every match. Another field or operator is a 400.
// - GET .../request/types?type=CODE[&parentType=CODE]: CLAIM_TYPES gives the types offered to the
//   caller with their descriptions; with parentType, the list of that code under its parent
//   (subtypesByParent: a payment system's cards, a card's currencies; empty for an unknown
//   parent); any other code its subtype list (empty for a code the stand does not know).
// - GET .../request/{id}: one of the caller's claims; another user's or an unknown id is the
//   envelope's 404.
// - GET /lumo-requests/api/v1/pickuppoints/list/?claimType=CODE: the points serving that type.
// - POST .../request/status {"id": "15", "status": "CHECK"} asks for the files' check (the claim is
//   CHECK, and NEW or CONTAINS_VIRUSES at its next read by the file-check knob); {"id": 15, "status":
//   "CLOSED"} or {"id": 15, "status": "IN_WORK", "reasonReturn": text} (once per claim) answer the claim.
// - DELETE .../request/delete/{id}: removes one of the caller's claims.
// - POST .../request with a creation body: its keys must be those of its family; an "id" only
//   for the caller's own claim; "hasFiles" true keeps the claim DRAFT until its check.
// - POST .../request/comment {"idClaim", "text"?, "id"?, "hasFiles"}: a new comment of the caller on
//   their claim, or (with "id") a change of their own one; "hasFiles" true keeps it DRAFT until
//   POST .../request/status/comment {"status": "CHECK", "idComment": "57"} asks for its files'
//   check, which then follows the file-check knob like a claim's; the comment then lists in its
//   "fileInfo" the files stored under its id (objType "comment_claim_lumo"). Both answer with the
//   whole claim.
// Control (/_stand/claims/): PUT offered/{login} {"types": [codes]} sets a user's offered types;
// PUT claims/{id}/status {"status": code}; PUT file-check {"outcome": "clean" | "infected" |
// "failed"} for the next check; GET received gives the bodies the service was sent, in order;
// POST claims/{id}/reply {"text", "author"?} adds the service's answer to a claim's thread.
#include "auth_tokens.h"
#include "endpoint_module.h"
#include "stand.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace teststand {

namespace {

constexpr std::string_view kBase = "/lumo-requests/api/v1/request";

std::string at(std::string_view tail) { return std::string(kBase) + std::string(tail); }

// Returns the one JSON object that holds all of this service's data, kept in the stand's shared
// state under "claims". The handlers look it up again on each request instead of holding on to it,
// because seed erases the slot and a kept reference would then dangle.
boost::json::object& claimsState(Stand& stand) {
    boost::json::value& slot = stand.state()["claims"];
    // Builds the slot on first use, or when something other than an object sits there. Creating
    // these keys together also lets code hold a reference to one of them while looking up another,
    // since adding a new key to a Boost.JSON object may move its values. "nextId", "nextCommentId"
    // and "nextFileCheck" are not created here; they appear as null when first looked up with []
    // and their readers supply the default.
    if (!slot.is_object())
        slot = boost::json::object{{"claims", boost::json::array()},
                                   {"offered", boost::json::object()},
                                   {"defaultOffered", boost::json::array()},
                                   {"descriptions", boost::json::object()},
                                   {"subtypes", boost::json::object()},
                                   {"subtypesByParent", boost::json::object()},
                                   {"points", boost::json::array()},
                                   {"received", boost::json::array()}};
    return slot.as_object();
}

// Gives a writable array under the key, replacing a missing value or one of another type with an
// empty array. It therefore changes the object even when the caller means only to read: a wrongly
// shaped value is lost, and a missing key exists afterwards.
boost::json::array& arrayAt(boost::json::object& o, std::string_view key) {
    boost::json::value& v = o[key];
    if (!v.is_array())
        v = boost::json::array();
    return v.as_array();
}

// The counterpart of arrayAt for objects, with the same effect of creating or replacing on lookup.
boost::json::object& objectAt(boost::json::object& o, std::string_view key) {
    boost::json::value& v = o[key];
    if (!v.is_object())
        v = boost::json::object();
    return v.as_object();
}

// Puts the service back to its fixtures. Erasing the whole slot first also drops what tests left
// behind: the received bodies, the users' offered lists, both id counters and the file-check knob.
void seed(Stand& stand) {
    stand.state().erase("claims");
    boost::json::object& state = claimsState(stand);
    // Each fixture is taken only if it could be read and has the expected outer shape; otherwise
    // the empty default from claimsState stays. Without "descriptions", for example, create knows
    // no claim type and answers 400 to every body.
    if (auto claims = stand.fixtures().readJson("claims/claims.json"); claims && claims->is_array())
        state["claims"] = *claims;
    if (auto types = stand.fixtures().readJson("claims/types.json"); types && types->is_object()) {
        // Copies just these keys, so another key in types.json has no effect. The shape of each
        // value is not checked here; arrayAt and objectAt turn a wrong one into an empty container
        // when it is first used.
        for (std::string_view key : {"offered", "defaultOffered", "descriptions", "subtypes", "subtypesByParent"}) {
            if (const boost::json::value* v = types->as_object().if_contains(key))
                state[key] = *v;
        }
    }
    if (auto points = stand.fixtures().readJson("claims/points.json"); points && points->is_array())
        state["points"] = *points;
}

// The success shape for answers that carry one item. Lists build their own object because they add
// "page", "limit" and "total", and the answers to a file check or a removal carry no "data" at
// all.
boost::json::object envelope(boost::json::value data) {
    return {{"success", true}, {"errors", boost::json::array()}, {"data", std::move(data)}};
}

// The error shape of the client routes: a real HTTP status together with "success" false and one
// entry in "errors". It has no "data" key. The control routes answer with controlError or a plain
// "error" object instead.
Reply failure(int status, std::string_view code, std::string_view message) {
    return Reply::json(status, boost::json::object{
                                   {"success", false},
                                   {"errors", boost::json::array{boost::json::object{{"code", code}, {"message", message}}}},
                               });
}

// Dereferences the token without a test, so it may be called only while serving a route registered
// through auth::requireBearer. This holds for remember as well, which calls it.
std::string caller(const Request& request, Stand& stand) { return auth::bearerToken(request, stand)->login; }

// The claim as the service shows it: without the stand's own owner field.
boost::json::object shown(const boost::json::object& stored) {
    // Works on a copy, because the stored claim must keep "owner": ownedBy finds a user's claims
    // by it.
    boost::json::object claim = stored;
    claim.erase("owner");
    return claim;
}

// A claim with no "owner", or with one that is not a text, belongs to nobody. The client routes
// then do not find it, while the control routes, which go by id alone, still do.
bool ownedBy(const boost::json::value& claim, const std::string& login) {
    if (!claim.is_object())
        return false;
    const boost::json::value* owner = claim.as_object().if_contains("owner");
    return owner && owner->is_string() && owner->as_string() == login;
}

// Appends the body to the log that GET received returns. Handlers call it once the body is known
// to be a JSON object but before checking its contents, so a request refused later for a bad key
// or an unknown id is logged too, while a body that is not an object leaves no entry.
void remember(Stand& stand, const Request& request, std::string_view route, const boost::json::value& body) {
    arrayAt(claimsState(stand), "received")
        .push_back(boost::json::object{{"route", route}, {"login", caller(request, stand)}, {"body", body}});
}

// One parsed filter of a list request. EQUAL and NOT_EQUAL store their single value in the same
// vector as IN, so a single membership test serves all three operators.
struct Condition {
    std::string field;
    std::string op;
    std::vector<std::string> values;

    // A field that is missing or not a text counts as an empty text. With status "NEW", NOT_EQUAL
    // "CLOSED" holds because "NEW" is not listed, and IN ["NEW", "CHECK"] holds because it is. IN
    // with an empty list matches no claim.
    bool holds(const boost::json::object& claim) const {
        const boost::json::value* v = claim.if_contains(field);
        const std::string actual = v && v->is_string() ? std::string(v->as_string()) : std::string();
        const bool listed = std::find(values.begin(), values.end(), actual) != values.end();
        return op == "NOT_EQUAL" ? !listed : listed;
    }
};

// Reads a filter as the service does; empty with the reason for a filter it cannot take.
std::optional<Condition> readCondition(const boost::json::value& filter, std::string& reason) {
    if (!filter.is_object()) {
        reason = "a filter must be an object";
        return std::nullopt;
    }
    const boost::json::object& f = filter.as_object();
    // Unknown keys are refused rather than ignored, so a misspelt filter shows up as a 400 instead
    // of quietly returning too many claims.
    for (const auto& entry : f) {
        if (entry.key() != "field" && entry.key() != "operator" && entry.key() != "value" && entry.key() != "values") {
            reason = "unknown filter key \"" + std::string(entry.key()) + "\"";
            return std::nullopt;
        }
    }
    const boost::json::value* field = f.if_contains("field");
    const boost::json::value* op = f.if_contains("operator");
    if (!field || !field->is_string() || (field->as_string() != "status" && field->as_string() != "claimType")) {
        reason = "\"field\" must be \"status\" or \"claimType\"";
        return std::nullopt;
    }
    if (!op || !op->is_string() ||
        (op->as_string() != "NOT_EQUAL" && op->as_string() != "EQUAL" && op->as_string() != "IN")) {
        reason = "\"operator\" must be NOT_EQUAL, EQUAL or IN";
        return std::nullopt;
    }
    Condition c{std::string(field->as_string()), std::string(op->as_string()), {}};
    const boost::json::value* value = f.if_contains("value");
    const boost::json::value* values = f.if_contains("values");
    // The operator decides which key carries the operand, and the other key must be absent.
    // {"operator": "IN", "value": "NEW"} is refused, and so is an EQUAL that brings "values", even
    // if the right key is there too.
    if (c.op == "IN") {
        if (value || !values || !values->is_array()) {
            reason = "IN takes \"values\", a list of texts";
            return std::nullopt;
        }
        for (const boost::json::value& v : values->as_array()) {
            if (!v.is_string()) {
                reason = "IN takes \"values\", a list of texts";
                return std::nullopt;
            }
            c.values.emplace_back(v.as_string());
        }
    } else {
        if (values || !value || !value->is_string()) {
            reason = c.op + " takes \"value\", a text";
            return std::nullopt;
        }
        c.values.emplace_back(value->as_string());
    }
    return c;
}

// Declared ahead because list and one use these two before their definitions further down.
void settleAll(Stand& stand, const std::string& login);
boost::json::object shownClean(const boost::json::object& stored);

// Answers one page of the caller's claims in a fixed order of steps: check the body, settle
// pending file checks, filter, sort, then cut the page. Sorting before the cut keeps the pages
// consistent with one another.
Reply list(const Request& request, Stand& stand) {
    const std::optional<boost::json::value> body = request.json();
    if (!body || !body->is_object())
        return failure(400, "REQ-E0001", "the body must be a JSON object");
    remember(stand, request, "list", *body);
    const boost::json::object& b = body->as_object();
    std::int64_t page = 0;
    std::int64_t size = 10;
    // Without "pageInfo" the request gets page 0 with 10 claims. Once the key is present both
    // numbers are required, so {"page": 2} alone is a 400 and does not fall back to the default
    // size.
    if (const boost::json::value* info = b.if_contains("pageInfo")) {
        const boost::json::object* o = info->if_object();
        const boost::json::value* p = o ? o->if_contains("page") : nullptr;
        const boost::json::value* s = o ? o->if_contains("size") : nullptr;
        if (!p || !p->is_int64() || !s || !s->is_int64() || p->as_int64() < 0 || s->as_int64() <= 0)
            return failure(400, "REQ-E0001", "\"pageInfo\" needs a page from 0 and a positive size");
        page = p->as_int64();
        size = s->as_int64();
    }
    std::vector<Condition> conditions;
    if (const boost::json::value* filters = b.if_contains("filters")) {
        if (!filters->is_array())
            return failure(400, "REQ-E0001", "\"filters\" must be a list");
        // The first filter that cannot be read ends the request with its reason. The conditions
        // collected here are joined with "and" below; an empty list lets every claim of the caller
        // through.
        for (const boost::json::value& f : filters->as_array()) {
            std::string reason;
            const std::optional<Condition> c = readCondition(f, reason);
            if (!c)
                return failure(400, "REQ-E0001", reason);
            conditions.push_back(*c);
        }
    }
    const std::string login = caller(request, stand);
    // Must come before the filtering. A claim whose check came out clean is still stored as CHECK
    // until it is settled, so a filter on NEW would otherwise miss it and a filter on CHECK would
    // wrongly find it.
    settleAll(stand, login);
    // Holds pointers into the stored claims to avoid copying those outside the page. Nothing may
    // add or remove claims until the page has been copied out below, as that would leave the
    // pointers dangling.
    std::vector<const boost::json::object*> matches;
    for (const boost::json::value& claim : arrayAt(claimsState(stand), "claims")) {
        if (!ownedBy(claim, login))
            continue;
        const boost::json::object& c = claim.as_object();
        if (std::all_of(conditions.begin(), conditions.end(), [&c](const Condition& k) { return k.holds(c); }))
            matches.push_back(&c);
    }
    // Dates are compared as text, which gives the order in time as long as they share one ISO
    // format such as "2024-06-21T09:00:00.000Z". A claim without a date yields an empty text and
    // so sorts last.
    const auto createdOf = [](const boost::json::object* c) {
        const boost::json::value* v = c->if_contains("created");
        return v && v->is_string() ? std::string(v->as_string()) : std::string();
    };
    // The stable sort keeps stored order among equal dates. This matters because create gives each
    // new claim the same fixed date, so without it their order could vary.
    std::stable_sort(matches.begin(), matches.end(),
                     [&](const auto* a, const auto* b) { return createdOf(a) > createdOf(b); });
    boost::json::array data;
    // With 25 matches, page 1 of size 10 starts at index 10 and takes 10 to 19, and page 2 takes
    // the remaining 20 to 24. Page 3 starts at 30, past the end, and gives an empty "data" while
    // "total" is still 25.
    const std::size_t from = static_cast<std::size_t>(page * size);
    for (std::size_t i = from; i < matches.size() && i < from + static_cast<std::size_t>(size); ++i)
        data.push_back(shownClean(*matches[i]));
    return Reply::json(200, boost::json::object{{"success", true},
                                                {"errors", boost::json::array()},
                                                {"page", page},
                                                {"limit", size},
                                                {"total", static_cast<std::int64_t>(matches.size())},
                                                {"data", std::move(data)}});
}

// Pairs the codes offered to a user with their descriptions. A user's own list replaces the
// default one entirely, so an empty list set through setOffered means that nothing is offered, not
// that the default applies.
boost::json::array offeredTypes(Stand& stand, const std::string& login) {
    boost::json::object& state = claimsState(stand);
    const boost::json::object& offered = objectAt(state, "offered");
    const boost::json::value* mine = offered.if_contains(login);
    const boost::json::array& codes =
        mine && mine->is_array() ? mine->as_array() : arrayAt(state, "defaultOffered");
    const boost::json::object& descriptions = objectAt(state, "descriptions");
    boost::json::array models;
    for (const boost::json::value& code : codes) {
        if (!code.is_string())
            continue;
        const boost::json::value* d = descriptions.if_contains(code.as_string());
        // A code without a description is still offered, with the code itself as its text. A
        // missing fixture entry thus shows up in the answer instead of dropping the type.
        models.push_back(boost::json::object{{"code", code}, {"description", d && d->is_string() ? *d : code}});
    }
    return models;
}

// Chooses among three sources: the user's offered types, the lists by parent, or the plain subtype
// lists. CLAIM_TYPES is tested first, so a "parentType" sent with it has no effect. An unknown
// code is not an error; it leaves "data" empty with status 200.
Reply types(const Request& request, Stand& stand) {
    const std::optional<std::string> type = request.queryItem("type");
    if (!type || type->empty())
        return failure(400, "REQ-E0002", "\"type\" is required");
    const std::optional<std::string> parent = request.queryItem("parentType");
    boost::json::array data;
    if (*type == "CLAIM_TYPES") {
        data = offeredTypes(stand, caller(request, stand));
    } else if (parent) {
        // The lookup goes by code first and parent second, so the fixture must nest its lists as
        // {code: {parent: [...]}}. A gap at either level gives an empty list, without falling back
        // to "subtypes".
        const boost::json::value* byParent = objectAt(claimsState(stand), "subtypesByParent").if_contains(*type);
        const boost::json::value* list =
            byParent && byParent->is_object() ? byParent->as_object().if_contains(*parent) : nullptr;
        if (list && list->is_array())
            data = list->as_array();
    } else if (const boost::json::value* list = objectAt(claimsState(stand), "subtypes").if_contains(*type);
               list && list->is_array()) {
        data = list->as_array();
    }
    // Counted before "data" is moved into the answer, since a moved-from array no longer tells its
    // size. These lists are not paged: "limit" equals "total", so 7 entries report 7 for both.
    const auto total = static_cast<std::int64_t>(data.size());
    return Reply::json(200, boost::json::object{{"success", true}, {"errors", boost::json::array()}, {"page", 0},
                                                {"limit", total}, {"total", total}, {"data", std::move(data)}});
}

// Finds a stored claim by owner and id and returns a pointer for changing it in place. Another
// user's claim gives nullptr just like an unknown id, so both end in the same 404. The pointer
// lasts only until a claim is added to or removed from the array.
boost::json::object* ownClaim(Stand& stand, const std::string& login, std::int64_t id) {
    for (boost::json::value& claim : arrayAt(claimsState(stand), "claims")) {
        if (!ownedBy(claim, login))
            continue;
        const boost::json::value* v = claim.as_object().if_contains("id");
        if (v && v->is_int64() && v->as_int64() == id)
            return &claim.as_object();
    }
    return nullptr;
}

// Accepts plain digits only, so "-5", " 15" and "15a" give nothing, while "0015" gives 15. The
// limit of 18 digits keeps the number below 10^18, which fits in 64 bits, so std::stoll cannot
// throw for being out of range.
std::optional<std::int64_t> idFrom(const std::string& text) {
    if (text.empty() || text.size() > 18 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoll(text);
}

Reply one(const Request& request, Stand& stand) {
    const std::optional<std::int64_t> id = idFrom(request.param("id"));
    const std::string login = caller(request, stand);
    // Settled before the claim is looked up, so a client that polls after asking for a check sees
    // its outcome on the first read.
    settleAll(stand, login);
    // An id that is not a number takes the same path as an unknown one and becomes a 404, not a
    // 400.
    boost::json::object* claim = id ? ownClaim(stand, login, *id) : nullptr;
    if (!claim)
        return failure(404, "404", "Заявка не найдена");
    return Reply::json(200, envelope(shownClean(*claim)));
}

Reply pickupPoints(const Request& request, Stand& stand) {
    const std::optional<std::string> type = request.queryItem("claimType");
    if (!type || type->empty())
        return failure(400, "REQ-E0002", "\"claimType\" is required");
    boost::json::array data;
    for (const boost::json::value& point : arrayAt(claimsState(stand), "points")) {
        const boost::json::object* p = point.if_object();
        // In a point "claimType" is a list of codes, although the query parameter of that name is
        // a single one. A point with ["AUTO", "PROMO"] is returned for either code, and a point
        // without such a list for neither. The point is copied whole, its list of codes included.
        const boost::json::value* served = p ? p->if_contains("claimType") : nullptr;
        if (!served || !served->is_array())
            continue;
        const auto& codes = served->as_array();
        if (std::find(codes.begin(), codes.end(), boost::json::value(*type)) != codes.end())
            data.push_back(point);
    }
    const auto total = static_cast<std::int64_t>(data.size());
    return Reply::json(200, boost::json::object{{"success", true}, {"errors", boost::json::array()}, {"page", 0},
                                                {"limit", total}, {"total", total}, {"data", std::move(data)}});
}

// The error shape of the control routes, kept apart from the service's envelope so that a mistake
// in a test's setup does not look like an answer of the service.
Reply controlError(std::string_view reason) { return Reply::json(400, boost::json::object{{"error", reason}}); }

// Replaces the user's list as a whole; nothing is merged with the previous one. Neither the login
// nor the codes are checked against known ones: a code without a description is later shown by
// offeredTypes under its own name.
Reply setOffered(const Request& request, Stand& stand) {
    const std::optional<boost::json::value> body = request.json();
    const boost::json::object* o = body ? body->if_object() : nullptr;
    if (!o || o->size() != 1 || !o->contains("types") || !o->at("types").is_array())
        return controlError("the body must be {\"types\": [codes]}");
    for (const boost::json::value& code : o->at("types").as_array()) {
        if (!code.is_string())
            return controlError("\"types\" must hold texts");
    }
    objectAt(claimsState(stand), "offered")[request.param("login")] = o->at("types");
    return Reply::json(200, boost::json::object{{"login", request.param("login")}, {"types", o->at("types")}});
}

// Returns the log for all users together, each entry with its route and login. Reading does not
// empty it; reseeding does.
Reply received(const Request&, Stand& stand) {
    return Reply::json(200, boost::json::object{{"received", arrayAt(claimsState(stand), "received")}});
}

// A claim whose files await the check: the outcome the stand's knob gave when it was asked.
void settleFileCheck(Stand& stand, boost::json::object& claim) {
    // "_fileCheck" is the stand's own marker for a check that was asked for and not yet settled.
    // It holds the outcome to apply, and an object without it is left untouched, so settling may
    // run on every read.
    boost::json::value* pending = claim.if_contains("_fileCheck");
    if (!pending || !pending->is_string())
        return;
    // Copied out of the object because the branches below write to that same object.
    const std::string outcome(pending->as_string());
    if (outcome == "clean")
        claim["status"] = "NEW";
    else if (outcome == "infected")
        claim["status"] = "CONTAINS_VIRUSES";
    else
        return; // a failed check leaves the claim in CHECK
    // The marker goes once the outcome has been applied, otherwise each later read would put the
    // status back to NEW or CONTAINS_VIRUSES, for instance over an IN_WORK set in the meantime.
    // After a "failed" outcome this line is not reached: the marker stays and further reads change
    // nothing.
    claim.erase("_fileCheck");
    (void)stand;
}

// Applies the pending outcomes to the user's claims and to the comments inside them. Only list and
// one call it, so the answers to POST requests show the state as stored, which may still be CHECK.
void settleAll(Stand& stand, const std::string& login) {
    for (boost::json::value& claim : arrayAt(claimsState(stand), "claims")) {
        if (!ownedBy(claim, login))
            continue;
        settleFileCheck(stand, claim.as_object());
        // As arrayAt creates what it does not find, a claim without "comments" gains an empty list
        // here and shows it in answers from then on.
        for (boost::json::value& comment : arrayAt(claim.as_object(), "comments")) {
            if (comment.is_object())
                settleFileCheck(stand, comment.as_object());
        }
    }
}

// The form in which a claim leaves the service. On top of what shown removes, it takes the pending
// markers out of the claim and its comments. Handlers must answer with this copy, not the stored
// claim, or the stand's inner fields would reach the client.
boost::json::object shownClean(const boost::json::object& stored) {
    boost::json::object claim = shown(stored);
    claim.erase("_fileCheck");
    if (boost::json::value* comments = claim.if_contains("comments"); comments && comments->is_array()) {
        for (boost::json::value& comment : comments->as_array()) {
            if (comment.is_object())
                comment.as_object().erase("_fileCheck");
        }
    }
    return claim;
}

// Serves two different requests on one route, told apart by the JSON type of "id": a text asks for
// the file check, a number closes the claim or returns it to work. So "15" with CLOSED and 15 with
// CHECK are both refused with a 400.
Reply status(const Request& request, Stand& stand) {
    const std::optional<boost::json::value> body = request.json();
    const boost::json::object* b = body ? body->if_object() : nullptr;
    if (!b)
        return failure(400, "REQ-E0001", "the body must be a JSON object");
    remember(stand, request, "status", *body);
    for (const auto& entry : *b) {
        if (entry.key() != "id" && entry.key() != "status" && entry.key() != "reasonReturn")
            return failure(400, "REQ-E0001", "unknown key \"" + std::string(entry.key()) + "\"");
    }
    const boost::json::value* id = b->if_contains("id");
    const boost::json::value* st = b->if_contains("status");
    if (!id || !st || !st->is_string())
        return failure(400, "REQ-E0001", "\"id\" and \"status\" are required");
    const std::string login = caller(request, stand);
    const std::string wanted(st->as_string());
    if (id->is_string()) {
        // The files' check is asked for with the id as text.
        if (wanted != "CHECK")
            return failure(400, "REQ-E0001", "an id as text only asks for CHECK");
        const std::optional<std::int64_t> n = idFrom(std::string(id->as_string()));
        boost::json::object* claim = n ? ownClaim(stand, login, *n) : nullptr;
        if (!claim)
            return failure(404, "404", "Заявка не найдена");
        (*claim)["status"] = "CHECK";
        // Looking the knob up with [] creates it as null if it was never set, and null counts as
        // "clean". The outcome is copied into the claim, so turning the knob afterwards does not
        // affect a check already asked for. The knob is not used up: it applies to later checks
        // too, until it is set again or the stand is reseeded.
        const boost::json::value& knob = claimsState(stand)["nextFileCheck"];
        (*claim)["_fileCheck"] = knob.is_string() ? knob : boost::json::value("clean");
        // Unlike the branches for a numeric id, this answer carries no claim. The client learns
        // the outcome from its next read through list or one.
        return Reply::json(200, boost::json::object{{"success", true}, {"errors", boost::json::array()}});
    }
    if (!id->is_int64())
        return failure(400, "REQ-E0001", "\"id\" must be a number or a text");
    boost::json::object* claim = ownClaim(stand, login, id->as_int64());
    if (!claim)
        return failure(404, "404", "Заявка не найдена");
    if (wanted == "CLOSED") {
        if (b->contains("reasonReturn"))
            return failure(400, "REQ-E0001", "a closed claim takes no reason");
        (*claim)["status"] = "CLOSED";
    } else if (wanted == "IN_WORK") {
        const boost::json::value* reason = b->if_contains("reasonReturn");
        if (!reason || !reason->is_string() || reason->as_string().empty())
            return failure(400, "REQ-E0001", "a return to work takes \"reasonReturn\"");
        // "wasReturnInWork" is what limits the return to once. The first request finds 0 or
        // nothing, passes and stores 1; the second finds 1, which is above 0, and gets the 409.
        // The counter is checked before anything is written, so a refused request leaves status
        // and reason as they were.
        const boost::json::value* times = claim->if_contains("wasReturnInWork");
        if (times && times->is_int64() && times->as_int64() > 0)
            return failure(409, "REQ-E0003", "Заявку можно вернуть в работу только один раз");
        (*claim)["status"] = "IN_WORK";
        (*claim)["wasReturnInWork"] = 1;
        (*claim)["returnReason"] = *reason;
    } else {
        return failure(400, "REQ-E0001", "the status must be CLOSED or IN_WORK");
    }
    return Reply::json(200, envelope(shownClean(*claim)));
}

// Walks the array itself instead of using ownClaim, because erasing needs an iterator and not a
// pointer to the object.
Reply remove(const Request& request, Stand& stand) {
    const std::optional<std::int64_t> id = idFrom(request.param("id"));
    const std::string login = caller(request, stand);
    boost::json::array& claims = arrayAt(claimsState(stand), "claims");
    // The test of "id" in the loop condition skips the search when the path held no valid number,
    // and the request falls through to the 404.
    for (auto it = claims.begin(); id && it != claims.end(); ++it) {
        if (!ownedBy(*it, login))
            continue;
        const boost::json::value* v = it->as_object().if_contains("id");
        if (v && v->is_int64() && v->as_int64() == *id) {
            // Erasing shifts the later claims and makes the iterator invalid, so the handler
            // returns at once instead of going on with the loop.
            claims.erase(it);
            return Reply::json(200, boost::json::object{{"success", true}, {"errors", boost::json::array()}});
        }
    }
    return failure(404, "404", "Заявка не найдена");
}

// The keys each family of bodies may carry, besides claimType.
std::vector<std::string> allowedKeys(const std::string& type) {
    // These two keys are shared by the families built through "with" below. DEATH and CHILD_BIRTH
    // return their list directly, so a body of those types may not even carry a description.
    const std::vector<std::string> head{"vspNumber", "description"};
    auto with = [&head](std::vector<std::string> own) {
        own.insert(own.end(), head.begin(), head.end());
        return own;
    };
    // Two keys missing from a family's list have wider effects in create. Without "id" a claim of
    // that family cannot be sent again, and without "hasFiles" it cannot become a DRAFT and starts
    // as NEW. AUTO, PROMO, BUSINESS_CARD, PAYING_CARD and RECRUITMENT lack both.
    if (type == "DEATH" || type == "CHILD_BIRTH")
        return {"id", "hasFiles"};
    if (type == "PASS_BLOCKING")
        return with({"id", "subTypePassBlocking"});
    if (type == "WORK_BOOK" || type == "PERSONNEL_REFERENCE" || type == "NDFL2" || type == "BIRTH_ALLOWANCE" ||
        type == "CHILD_CARE" || type == "SOCIAL_PROTECTION")
        return with({"id", "dataForReference", "amount", "formReceipt", "receivingPoint", "period", "year",
                     "dateDismissals", "fioChild", "dateBirth"});
    if (type == "AUTO")
        return with({"from", "to", "amount", "eventTime"});
    if (type == "PROMO")
        return with({"promoCategoryType", "size", "amount"});
    if (type == "BUSINESS_CARD")
        return with({"address"});
    if (type == "PAYING_CARD")
        return with({"payingCardType", "currencyType", "payingSystemType", "amount"});
    if (type == "RECRUITMENT")
        return with({"vacancy", "candidateFunctionality", "candidateRequirements"});
    if (type == "FEEDBACK")
        return with({"id", "hasFiles", "topic"});
    if (type == "WORKPLACE" || type == "OFFICE_EQUIPMENT" || type == "TELEPHONY" || type == "WORKING_WITH_DAZEZ_NOTES" ||
        type == "LEARNING_PORTAL" || type == "BRIGHTDESK" || type == "VDI" || type == "REMOTE_ACCESS" ||
        type == "PRINT_SETTINGS" || type == "CONSULTATION")
        return with({"id", "hasFiles", "subType8888", "title", "topic"});
    // A type that has a description but no branch above lands here. Adding a type with keys of its
    // own therefore needs a new branch, or create will refuse those keys.
    return with({"id", "hasFiles"});
}

// Creates a claim or, when the body has an "id", changes an existing one. Both paths meet at the
// loop that copies the body's fields. All checks come before the first write, so a refused body
// changes no claim and uses up no id.
Reply create(const Request& request, Stand& stand) {
    const std::optional<boost::json::value> body = request.json();
    const boost::json::object* b = body ? body->if_object() : nullptr;
    if (!b)
        return failure(400, "REQ-E0001", "the body must be a JSON object");
    remember(stand, request, "create", *body);
    const boost::json::value* type = b->if_contains("claimType");
    // A type counts as known if it has a description. Whether it is offered to this caller is not
    // looked at here.
    if (!type || !type->is_string() || !objectAt(claimsState(stand), "descriptions").contains(type->as_string()))
        return failure(400, "REQ-E0001", "\"claimType\" must be a known claim type");
    const std::string code(type->as_string());
    // This list also guards the claim's own bookkeeping. None of the families contains "owner",
    // "status", "created", "comments" or "wasReturnInWork", so a body cannot set them through the
    // copy loop further down.
    const std::vector<std::string> allowed = allowedKeys(code);
    for (const auto& entry : *b) {
        if (entry.key() == "claimType")
            continue;
        if (std::find(allowed.begin(), allowed.end(), std::string(entry.key())) == allowed.end())
            return failure(400, "REQ-E0001", "\"" + std::string(entry.key()) + "\" is no key of a " + code + " claim");
    }
    const std::string login = caller(request, stand);
    boost::json::object* claim = nullptr;
    if (const boost::json::value* id = b->if_contains("id")) {
        // Only the caller's own claim is sent again; any other id is refused, never overwritten.
        claim = id->is_int64() ? ownClaim(stand, login, id->as_int64()) : nullptr;
        if (!claim)
            return failure(404, "404", "Заявка не найдена");
    } else {
        // The first new claim gets 1001, the next 1002. The counter is independent of the stored
        // claims: removing one does not free its number, and fixtures need ids that stay clear of
        // 1001 and up to remain unique.
        boost::json::value& next = claimsState(stand)["nextId"];
        const std::int64_t newId = next.is_int64() ? next.as_int64() : 1001;
        next = newId + 1;
        // The defaults of a new claim. They are written before the body's fields, so a
        // "description" in the body replaces the empty one here. The date is fixed, which keeps
        // answers the same from run to run.
        arrayAt(claimsState(stand), "claims")
            .push_back(boost::json::object{{"owner", login},
                                           {"id", newId},
                                           {"created", "2024-06-21T09:00:00.000Z"},
                                           {"description", ""},
                                           {"wasReturnInWork", 0},
                                           {"zetra_incident_id", ""},
                                           {"fileInfo", boost::json::array()},
                                           {"comments", boost::json::array()}});
        // Taken only after the push, since adding an element may move the whole array and leave an
        // earlier pointer dangling.
        claim = &arrayAt(claimsState(stand), "claims").back().as_object();
    }
    // Merges the body into the claim: a field sent again is overwritten, and one left out keeps
    // its stored value. "id" is already settled above, and "hasFiles" is not stored but only
    // decides the status below.
    for (const auto& entry : *b) {
        if (entry.key() != "id" && entry.key() != "hasFiles")
            (*claim)[entry.key()] = entry.value();
    }
    // Sending an existing claim again resets its status as well. Without "hasFiles", or with it
    // false, the claim becomes NEW whatever its status was before.
    const boost::json::value* files = b->if_contains("hasFiles");
    // A claim with files stays a draft until their check is asked for.
    (*claim)["status"] = files && files->is_bool() && files->as_bool() ? "DRAFT" : "NEW";
    return Reply::json(200, envelope(shownClean(*claim)));
}

// The caller's own comment of that id in any of their claims, with its claim.
using CommentAt = std::pair<boost::json::object*, boost::json::object*>;

// Needs "itsMine" to be true, so the answers added by reply, which lack that key, can be neither
// edited nor sent for a check. A fixture comment has to carry it to be found. The claim is
// returned along with the comment so that the caller can compare or show it; two null pointers
// mean nothing was found.
CommentAt ownComment(Stand& stand, const std::string& login, std::int64_t id) {
    for (boost::json::value& claim : arrayAt(claimsState(stand), "claims")) {
        if (!ownedBy(claim, login))
            continue;
        for (boost::json::value& comment : arrayAt(claim.as_object(), "comments")) {
            const boost::json::value* v = comment.is_object() ? comment.as_object().if_contains("id") : nullptr;
            const boost::json::value* mine = comment.is_object() ? comment.as_object().if_contains("itsMine") : nullptr;
            if (v && v->is_int64() && v->as_int64() == id && mine && mine->is_bool() && mine->as_bool())
                return {&claim.as_object(), &comment.as_object()};
        }
    }
    return {nullptr, nullptr};
}

// Adds a comment or, when the body has an "id", changes one. The claim must be the caller's in
// both cases and its own status stays as it is.
Reply comment(const Request& request, Stand& stand) {
    const std::optional<boost::json::value> body = request.json();
    const boost::json::object* b = body ? body->if_object() : nullptr;
    if (!b)
        return failure(400, "REQ-E0001", "the body must be a JSON object");
    remember(stand, request, "comment", *body);
    for (const auto& entry : *b) {
        if (entry.key() != "idClaim" && entry.key() != "text" && entry.key() != "id" && entry.key() != "hasFiles")
            return failure(400, "REQ-E0001", "unknown key \"" + std::string(entry.key()) + "\"");
    }
    // "idClaim" must be a number here, although the id of a file check is sent as a text. "text"
    // may be left out but must be a text if present; "hasFiles" has no default.
    const boost::json::value* idClaim = b->if_contains("idClaim");
    const boost::json::value* files = b->if_contains("hasFiles");
    const boost::json::value* text = b->if_contains("text");
    if (!idClaim || !idClaim->is_int64() || !files || !files->is_bool() || (text && !text->is_string()))
        return failure(400, "REQ-E0001", "\"idClaim\" (a number) and \"hasFiles\" are required");
    const std::string login = caller(request, stand);
    boost::json::object* claim = ownClaim(stand, login, idClaim->as_int64());
    if (!claim)
        return failure(404, "404", "Заявка не найдена");
    // A comment with files stays a draft until their check is asked for.
    const char* status = files->as_bool() ? "DRAFT" : "NEW";
    if (const boost::json::value* id = b->if_contains("id")) {
        // An id that is not a number gives a pair of null pointers, just like a comment that was
        // not found. Comparing the owner with the claim refuses a comment of the caller that hangs
        // on another of their claims, so "idClaim" and "id" must agree.
        auto [owner, found] = id->is_int64() ? ownComment(stand, login, id->as_int64()) : CommentAt{};
        if (!found || owner != claim)
            return failure(404, "404", "Комментарий не найден");
        // Without "text" the comment keeps its old one, so a change of "hasFiles" alone does not
        // blank it.
        if (text)
            (*found)["text"] = *text;
        (*found)["status"] = status;
        (*found)["edited"] = true;
        (*found)["hasFiles"] = files->as_bool();
        (*found)["statusUpdated"] = "2024-06-22T10:00:00.000Z";
        // Drops a check still pending from before the edit. Otherwise the next read would apply
        // the old outcome over the DRAFT or NEW just set.
        found->erase("_fileCheck");
        return Reply::json(200, envelope(shownClean(*claim)));
    }
    // The counter is shared with reply, which keeps the generated comment ids distinct across all
    // claims: a first comment gets 7001 and an answer to it 7002. ownComment depends on this, as
    // it searches by comment id alone and takes the first match.
    boost::json::value& next = claimsState(stand)["nextCommentId"];
    const std::int64_t newId = next.is_int64() ? next.as_int64() : 7001;
    next = newId + 1;
    arrayAt(*claim, "comments")
        .push_back(boost::json::object{{"id", newId},
                                       {"status", status},
                                       {"text", text ? *text : boost::json::value("")},
                                       {"author", "Иван Петров"},
                                       {"itsMine", true},
                                       {"hasFiles", files->as_bool()},
                                       {"itemDate", "2024-06-22T09:00:00.000Z"},
                                       {"fileInfo", boost::json::array()}});
    return Reply::json(200, envelope(shownClean(*claim)));
}

// The files the storage keeps under that object (its type and id), as a claim lists them in its
// "fileInfo": the upload's own fields without its bytes, in the order they were stored.
boost::json::array filesStoredUnder(Stand& stand, std::string_view objType, std::int64_t objId) {
    // Each file is kept together with its id so that the result can be sorted once the scan is
    // done.
    std::vector<std::pair<std::int64_t, boost::json::object>> found;
    // Reads state that belongs to the file storage, and uses if_contains so that nothing is
    // created there. If the storage holds nothing yet, the result is an empty list.
    const boost::json::value* storage = stand.state().if_contains("fileStorage");
    const boost::json::value* files = storage && storage->is_object() ? storage->as_object().if_contains("files") : nullptr;
    if (files && files->is_object()) {
        for (const auto& entry : files->as_object()) {
            const boost::json::object* file = entry.value().if_object();
            const boost::json::value* type = file ? file->if_contains("objType") : nullptr;
            const boost::json::value* owner = file ? file->if_contains("objId") : nullptr;
            const boost::json::value* id = file ? file->if_contains("id") : nullptr;
            // Entries with a missing or wrongly typed field are passed over, not reported. Both
            // type and id must match, because objects of different types may have the same number.
            if (!type || !type->is_string() || type->as_string() != objType || !owner || !owner->is_int64() ||
                owner->as_int64() != objId || !id || !id->is_int64())
                continue;
            boost::json::object listed;
            // Only the named fields are copied, and only those present, so any other field of the
            // stored file stays out of the claim.
            for (const char* key : {"id", "filename", "fileType", "size", "objType", "objId"}) {
                if (const boost::json::value* v = file->if_contains(key))
                    listed[key] = *v;
            }
            listed["fileStatus"] = "ACTIVE";
            found.emplace_back(id->as_int64(), std::move(listed));
        }
    }
    // The ids stand for the order of storing. The order of keys in a Boost.JSON object is no
    // substitute, because erasing an entry can move another into its place.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    boost::json::array listed;
    for (auto& [id, file] : found)
        listed.push_back(std::move(file));
    return listed;
}

// Asks for the check of one comment's files. The comment's "fileInfo" is rebuilt from the storage
// on each request, so a file uploaded afterwards is not listed until the check is asked for again.
Reply commentStatus(const Request& request, Stand& stand) {
    const std::optional<boost::json::value> body = request.json();
    const boost::json::object* b = body ? body->if_object() : nullptr;
    if (!b)
        return failure(400, "REQ-E0001", "the body must be a JSON object");
    remember(stand, request, "status/comment", *body);
    const boost::json::value* st = b->if_contains("status");
    const boost::json::value* id = b->if_contains("idComment");
    // Exactly two keys are allowed, and since both are required, any further key makes the size
    // differ from 2 and gives the 400.
    if (b->size() != 2 || !st || !st->is_string() || st->as_string() != "CHECK" || !id || !id->is_string())
        return failure(400, "REQ-E0001", "the body must be {\"status\": \"CHECK\", \"idComment\": text}");
    const std::optional<std::int64_t> n = idFrom(std::string(id->as_string()));
    // Comments are found by their own id among all claims of the caller, so the body need not name
    // the claim. An "idComment" that is not plain digits ends in the same 404 as an unknown one.
    auto [claim, found] = n ? ownComment(stand, caller(request, stand), *n) : CommentAt{};
    if (!found)
        return failure(404, "404", "Комментарий не найден");
    (*found)["status"] = "CHECK";
    // The photos uploaded under the comment before its check join it, as the service lists them.
    (*found)["fileInfo"] = filesStoredUnder(stand, "comment_claim_lumo", *n);
    // Same rule as for a claim in status: a missing knob means "clean", and the outcome is fixed
    // at this moment. settleAll applies it at the next read.
    const boost::json::value& knob = claimsState(stand)["nextFileCheck"];
    (*found)["_fileCheck"] = knob.is_string() ? knob : boost::json::value("clean");
    return Reply::json(200, boost::json::object{{"success", true}, {"errors", boost::json::array()}});
}

// Plays the service's side of the thread, so it finds the claim by id alone, whoever owns it, and
// needs no bearer token.
Reply reply(const Request& request, Stand& stand) {
    const std::optional<boost::json::value> body = request.json();
    const boost::json::object* o = body ? body->if_object() : nullptr;
    const boost::json::value* text = o ? o->if_contains("text") : nullptr;
    const boost::json::value* author = o ? o->if_contains("author") : nullptr;
    if (!text || !text->is_string() || (author && !author->is_string()))
        return controlError("the body must be {\"text\": text, \"author\"?: text}");
    const std::optional<std::int64_t> id = idFrom(request.param("id"));
    for (boost::json::value& claim : arrayAt(claimsState(stand), "claims")) {
        const boost::json::value* v = claim.is_object() ? claim.as_object().if_contains("id") : nullptr;
        // An id that was not a valid number skips every claim and leads to the 404 at the end.
        if (!id || !v || !v->is_int64() || v->as_int64() != *id)
            continue;
        boost::json::value& next = claimsState(stand)["nextCommentId"];
        const std::int64_t newId = next.is_int64() ? next.as_int64() : 7001;
        next = newId + 1;
        // The comment is stored without "itsMine", which is how ownComment tells it from the
        // caller's own. Neither the claim's status nor a pending check is touched.
        arrayAt(claim.as_object(), "comments")
            .push_back(boost::json::object{{"id", newId},
                                           {"status", "IN_WORK"},
                                           {"text", *text},
                                           {"author", author ? *author : boost::json::value("Служба 8888")},
                                           {"itemDate", "2024-06-22T12:00:00.000Z"}});
        // Control routes return the bare claim, not the envelope the client routes use.
        return Reply::json(200, shownClean(claim.as_object()));
    }
    return Reply::json(404, boost::json::object{{"error", "no such claim"}});
}

// Sets any text as the status of any user's claim. The code is not compared with a list, so a test
// can also try a status the service itself does not produce.
Reply setClaimStatus(const Request& request, Stand& stand) {
    const std::optional<boost::json::value> body = request.json();
    const boost::json::object* o = body ? body->if_object() : nullptr;
    if (!o || o->size() != 1 || !o->contains("status") || !o->at("status").is_string())
        return controlError("the body must be {\"status\": code}");
    const std::optional<std::int64_t> id = idFrom(request.param("id"));
    for (boost::json::value& claim : arrayAt(claimsState(stand), "claims")) {
        const boost::json::value* v = claim.is_object() ? claim.as_object().if_contains("id") : nullptr;
        if (id && v && v->is_int64() && v->as_int64() == *id) {
            claim.as_object()["status"] = o->at("status");
            // Without this a check still pending would replace the status just set at the next
            // read by list or one.
            claim.as_object().erase("_fileCheck");
            return Reply::json(200, shownClean(claim.as_object()));
        }
    }
    return Reply::json(404, boost::json::object{{"error", "no such claim"}});
}

// Sets the outcome that status and commentStatus copy when a check is asked for. Checks already
// pending keep the one they were given. "failed" is accepted here, and settleFileCheck then leaves
// the object in CHECK.
Reply setFileCheck(const Request& request, Stand& stand) {
    const std::optional<boost::json::value> body = request.json();
    const boost::json::object* o = body ? body->if_object() : nullptr;
    const boost::json::value* outcome = o && o->size() == 1 ? o->if_contains("outcome") : nullptr;
    if (!outcome || !outcome->is_string() ||
        (outcome->as_string() != "clean" && outcome->as_string() != "infected" && outcome->as_string() != "failed"))
        return controlError("the body must be {\"outcome\": \"clean\" | \"infected\" | \"failed\"}");
    claimsState(stand)["nextFileCheck"] = *outcome;
    return Reply::json(200, boost::json::object{{"outcome", *outcome}});
}

// Ties the handlers to their paths. Client routes go through auth::requireBearer, which the
// handlers rely on when they call caller or remember. The control handlers at the end are
// registered bare and must not use either.
void registerRoutes(Stand& stand) {
    stand.addSeed(&seed);
    stand.route("POST", at("/list"), auth::requireBearer(&list));
    stand.route("GET", at("/types"), auth::requireBearer(&types));
    stand.route("GET", at("/{id}"), auth::requireBearer(&one));
    stand.route("POST", at("/status"), auth::requireBearer(&status));
    stand.route("POST", at("/comment"), auth::requireBearer(&comment));
    stand.route("POST", at("/status/comment"), auth::requireBearer(&commentStatus));
    stand.route("DELETE", at("/delete/{id}"), auth::requireBearer(&remove));
    stand.route("POST", std::string(kBase), auth::requireBearer(&create));
    stand.route("GET", "/lumo-requests/api/v1/pickuppoints/list", auth::requireBearer(&pickupPoints));
    // Both paths reach the same handler, which does not read {rest}; the type comes from the query
    // in either case.
    stand.route("GET", "/lumo-requests/api/v1/pickuppoints/list/{rest}", auth::requireBearer(&pickupPoints));
    stand.route("PUT", "/_stand/claims/offered/{login}", &setOffered);
    stand.route("GET", "/_stand/claims/received", &received);
    stand.route("PUT", "/_stand/claims/claims/{id}/status", &setClaimStatus);
    stand.route("PUT", "/_stand/claims/file-check", &setFileCheck);
    stand.route("POST", "/_stand/claims/claims/{id}/reply", &reply);
}

// Nothing else in this file calls registerRoutes. Constructing this object during static
// initialisation is what hands it over, so removing the seemingly unused variable would take the
// claims service off the stand.
const EndpointModule module("claims", &registerRoutes);

} // namespace

} // namespace teststand
