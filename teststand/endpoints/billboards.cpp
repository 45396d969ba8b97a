// The employees' ads board (/lumo-billboard/api/v1), seeded from fixtures/billboards/billboards.json,
// its dates ("today-N HH:MM") counted from the stand's clock. Every route needs a bearer token.
//
// - POST .../billboard/search {"filters": [{"key", "operator", "fieldType", "value"?, "valueTo"?,
//   "values"?}], "sorts", "page", "size"}: the page of matching ads, newest first, with "page",
//   "total" and "limit". Each filter is evaluated: title LIKE a part of the title in any case ("%"
//   and "_" are plain characters), category, cityId, offerType, status and author EQUAL or IN,
//   created BETWEEN two ISO-8601 times. An ad that is not ACTIVE reaches only its author, whatever
//   the filters say. A malformed filter ("values" that is no list, an unknown key) gets 400.
// - GET .../billboard/{id}: one ad; another's ad that is not ACTIVE is a 403, an unknown id a 404.
// - POST .../billboard/add {"title", "category", "city", "description", "offerType", "status"}: a new
//   ad of the caller, in MODERATION.
// - PATCH .../billboard {"id", ...}: the author's changes: {"isDeleted": true} deletes, {"coverId"}
//   sets the cover, the other fields update the ad, which goes back to MODERATION. 403 for another's.
// - GET .../billboard/partial/remove/cover/{id}: the author's ad loses its cover.
// - GET .../categories/list: the categories.
// An ad's "author" is the employee's record of the user service, its "city" the city of that
// service, its "billboardFiles" the stored files of objType "billboard" and its id (file_storage).
// An ad in MODERATION turns ACTIVE once it has waited "moderationSeconds" (120) of the stand's clock.
// Errors are {"success": false, "errors": [{"code": "BLB-E0001"..., "message"}]}.
//
// Control (/_stand/billboards/): PUT delay {"ms": N} holds the search and one-ad replies for N ms;
// PUT fail {"count": N} fails the next N searches with a 500; PUT status {"id", "status"} sets an
// ad's status; PUT moderation {"seconds": N}; GET state gives the ads as they are now.
#include "auth_tokens.h"
#include "endpoint_module.h"
#include "stand.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <QDateTime>
#include <QString>

#include <algorithm>
#include <optional>
#include <variant>
#include <string>

namespace teststand {

namespace {

namespace bj = boost::json;

constexpr std::string_view kBase = "/lumo-billboard/api/v1";

// Joins the tail onto the base path as a new string. The _stand control routes are registered with
// their full paths instead.
std::string at(std::string_view tail) { return std::string(kBase) + std::string(tail); }

// The returned reference points into the stand's own state, so whatever a handler writes through
// it persists for later requests. The slot is created with defaults on first use, which lets
// callers index "delayMs", "failCount" and the rest without checking for them.
bj::object& boardState(Stand& stand) {
    bj::value& slot = stand.state()["billboards"];
    if (!slot.is_object())
        slot = bj::object{{"ads", bj::array()}, {"categories", bj::array()}, {"nextId", 5000}, {"delayMs", 0},
                          {"failCount", 0}, {"moderationSeconds", 120}};
    return slot.as_object();
}

// Growing this array can relocate its elements, so a pointer from findAd() must not be used after
// an ad has been pushed.
bj::array& ads(Stand& stand) { return boardState(stand)["ads"].as_array(); }

// Takes a pointer so that the result of if_contains() can be passed straight in. A missing key and
// a value that is not a string both read as "", so an ad with no status simply counts as not
// ACTIVE.
std::string text(const bj::value* v) { return v && v->is_string() ? std::string(v->as_string()) : std::string(); }

// Goes through QString because lowering UTF-8 byte by byte would miss letters outside ASCII, such
// as Cyrillic ones.
std::string lower(std::string s) {
    return QString::fromStdString(s).toLower().toStdString();
}

// Lowered because ads store their author in lower case. Reads the token again from the request,
// since the handler signature has no place for the one requireBearer() found.
std::string loginOf(const Request& request, Stand& stand) {
    const auto token = auth::bearerToken(request, stand);
    return token ? lower(token->login) : std::string();
}

Reply failure(int status, std::string_view code, std::string_view message) {
    return Reply::json(status, bj::object{{"success", false},
                                          {"errors", bj::array{bj::object{{"code", code}, {"message", message}}}}});
}

Reply ok(bj::value data) {
    return Reply::json(200, bj::object{{"success", true}, {"errors", bj::array()}, {"data", std::move(data)}});
}

// The whole text must be the number: for "12abc" stoll reads 12 with used = 2, which differs from
// the size 5, so there is no id. An empty text or one beyond the range of long long makes stoll
// throw, which also ends as no id.
std::optional<std::int64_t> idOf(const std::string& text) {
    try {
        std::size_t used = 0;
        const long long id = std::stoll(text, &used);
        if (used == text.size())
            return id;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// Deleted ads stay in the array with a "deleted" mark and are passed over here, so callers answer
// for them exactly as for an unknown id. The pointer leads into the stored ad, and changes made
// through it are kept.
bj::object* findAd(Stand& stand, std::int64_t id) {
    for (bj::value& v : ads(stand))
        if (v.as_object().at("id").as_int64() == id && !v.as_object().contains("deleted"))
            return &v.as_object();
    return nullptr;
}

qint64 nowMs(Stand& stand) { return stand.clock().now().toMSecsSinceEpoch(); }

// Ads that waited long enough in moderation are published.
void moderate(Stand& stand) {
    // No timer publishes ads. search(), byId() and getState() call this before they read a status,
    // so an ad changes state at the first such read after its wait is over.
    const qint64 now = nowMs(stand);
    // The wait is kept in seconds and compared in milliseconds: 120 becomes 120000, so an ad that
    // entered moderation at 1000000 is published by a read at 1120000 or later.
    const qint64 wait = boardState(stand)["moderationSeconds"].to_number<qint64>() * 1000;
    for (bj::value& v : ads(stand)) {
        bj::object& ad = v.as_object();
        if (text(ad.if_contains("status")) != "MODERATION")
            continue;
        // An ad without a whole-number "moderationSince" stays in MODERATION. Each place that puts
        // an ad into that status therefore has to write the time as well.
        const auto* since = ad.if_contains("moderationSince");
        if (since && since->is_int64() && now - since->as_int64() >= wait)
            ad["status"] = "ACTIVE";
    }
}

// Expects upn already in lower case, since only the stored name is lowered for the comparison. The
// list belongs to the user service's state and is looked up with if_contains(), so a search here
// never creates that slot; without it the answer is null.
const bj::object* employee(Stand& stand, const std::string& upn) {
    const bj::value* state = stand.state().if_contains("userService");
    const bj::value* list = state && state->is_object() ? state->as_object().if_contains("employees") : nullptr;
    if (!list || !list->is_array())
        return nullptr;
    for (const bj::value& e : list->as_array())
        if (e.is_object() && lower(text(e.as_object().if_contains("userPrincipalName"))) == upn)
            return &e.as_object();
    return nullptr;
}

// The id is compared as a JSON value, so a number does not match the same digits held as text. The
// final nullptr turns into a JSON null, which is how an ad with no city or an unknown one is
// shown.
bj::value cityById(Stand& stand, const bj::value& id) {
    const bj::value* state = stand.state().if_contains("userService");
    const bj::value* list = state && state->is_object() ? state->as_object().if_contains("cities") : nullptr;
    if (list && list->is_array())
        for (const bj::value& c : list->as_array())
            if (c.is_object() && c.as_object().if_contains("id") && c.as_object().at("id") == id)
                return c;
    return nullptr;
}

// Returns a copy of the whole category record, or JSON null when no category has the id. Unlike
// cityById(), it requires each entry to be an object with an "id"; at() and as_object() throw
// otherwise.
bj::value categoryById(Stand& stand, const bj::value& id) {
    for (const bj::value& c : boardState(stand)["categories"].as_array())
        if (c.as_object().at("id") == id)
            return c;
    return nullptr;
}

bj::array filesOf(Stand& stand, std::int64_t id) {
    bj::array found;
    const bj::value* state = stand.state().if_contains("fileStorage");
    const bj::value* files = state && state->is_object() ? state->as_object().if_contains("files") : nullptr;
    if (!files || !files->is_object())
        return found;
    std::vector<const bj::object*> mine;
    for (const auto& [key, v] : files->as_object()) {
        const bj::object& f = v.as_object();
        // The owner's id may be stored as a number or as text, so for ad 5001 both 5001 and "5001"
        // count as the same.
        const bj::value* objId = f.if_contains("objId");
        const bool sameId = objId && ((objId->is_int64() && objId->as_int64() == id) ||
                                      (objId->is_string() && text(objId) == std::to_string(id)));
        if (text(f.if_contains("objType")) == "billboard" && sameId)
            mine.push_back(&f);
    }
    // Sorted by file id so the order of files in an answer doesn't depend on how the storage
    // object holds its keys.
    std::sort(mine.begin(), mine.end(),
              [](const bj::object* a, const bj::object* b) { return a->at("id").as_int64() < b->at("id").as_int64(); });
    for (const bj::object* f : mine) {
        bj::object out;
        // Only these keys are copied out, so anything else the storage keeps in a file record
        // stays out of the answer. A key the record lacks is left out rather than sent as null.
        for (const char* key : {"id", "systemId", "userLogin", "objType", "objId", "filename", "fileType", "size",
                                "blurhash", "fileStatus"})
            if (const bj::value* v = f->if_contains(key))
                out[key] = *v;
        found.push_back(std::move(out));
    }
    return found;
}

// The ad as the service answers it.
bj::object view(Stand& stand, const bj::object& ad) {
    // A stored ad holds only the ids of its category and city and the login of its author. They
    // are expanded into full records on each call, so a change in those records shows in the next
    // answer. The fields read with at() must exist, or it throws; a fixture ad therefore needs
    // "title", "category", "cityId", "offerType" and "status", while seed() fills in "description"
    // and "created".
    bj::object out;
    out["id"] = ad.at("id");
    out["title"] = ad.at("title");
    out["description"] = ad.at("description");
    out["category"] = categoryById(stand, ad.at("category"));
    out["city"] = cityById(stand, ad.at("cityId"));
    out["offerType"] = ad.at("offerType");
    out["status"] = ad.at("status");
    out["created"] = ad.at("created");
    // An ad whose cover is absent or null is answered without the "coverId" key.
    if (const bj::value* cover = ad.if_contains("coverId"); cover && !cover->is_null())
        out["coverId"] = *cover;
    const std::string author = text(ad.if_contains("author"));
    // An author the user service doesn't know is still shown, as a record with the login alone.
    // With no login at all the "author" key is left out.
    if (const bj::object* e = employee(stand, author))
        out["author"] = *e;
    else if (!author.empty())
        out["author"] = bj::object{{"userPrincipalName", author}};
    out["billboardFiles"] = filesOf(stand, ad.at("id").as_int64());
    return out;
}

// The value of one of the ad's fields as the filters compare it.
std::string fieldOf(const bj::object& ad, const std::string& key) {
    const bj::value* v = nullptr;
    if (key == "cityId")
        v = ad.if_contains("cityId");
    else
        v = ad.if_contains(key);
    if (!v)
        return std::string();
    // Numbers are turned into decimal text because the filters compare text: a cityId of 7 becomes
    // "7" and so meets an EQUAL filter whose value is "7". A field that is missing or null becomes
    // "".
    if (v->is_int64())
        return std::to_string(v->as_int64());
    return key == "author" ? lower(text(v)) : text(v);
}

// Gives list items the same textual form as fieldOf(), so 7 and "7" in an IN list both match a
// numeric field of 7.
std::string itemText(const bj::value& v) {
    if (v.is_int64())
        return std::to_string(v.as_int64());
    return text(&v);
}

// Whether the ad meets the filter; an error text for a filter of the wrong shape.
std::optional<std::string> evaluate(const bj::object& ad, const bj::value& filterValue, bool& match) {
    // The two results are separate: a returned text means the filter itself is malformed, while
    // nullopt means it was evaluated and the outcome is in match. On an error match carries no
    // meaning.
    const bj::object* f = filterValue.if_object();
    if (!f)
        return "a filter must be an object";
    const std::string key = text(f->if_contains("key"));
    const std::string op = text(f->if_contains("operator"));
    // Without this list a misspelled key would read as an empty field and quietly match nothing
    // instead of being reported.
    static const std::vector<std::string> keys{"category", "offerType", "created", "title", "status", "author", "cityId"};
    if (std::find(keys.begin(), keys.end(), key) == keys.end())
        return "unknown filter key \"" + key + "\"";
    const bj::value* value = f->if_contains("value");
    const bj::value* valueTo = f->if_contains("valueTo");
    const bj::value* values = f->if_contains("values");
    const std::string field = fieldOf(ad, key);
    if (op == "EQUAL") {
        if (!value || !value->is_string())
            return "EQUAL needs a text \"value\"";
        // Logins compare in any case, so both sides are lowered for the author. The other keys
        // must match exactly, including case.
        match = key == "author" ? field == lower(text(value)) : field == text(value);
    } else if (op == "IN") {
        if (!values || !values->is_array())
            return "IN needs a list of \"values\"";
        // Starting from false means an empty list matches no ad.
        match = false;
        for (const bj::value& item : values->as_array()) {
            // The loop goes on after a match, so a bad item further along is still reported: [7,
            // true] is an error even when 7 already matched.
            if (!item.is_int64() && !item.is_string())
                return "\"values\" holds numbers or texts";
            match = match || itemText(item) == field;
        }
    } else if (op == "LIKE") {
        if (!value || !value->is_string())
            return "LIKE needs a text \"value\"";
        // A plain substring test, so an empty value matches every ad.
        match = QString::fromStdString(field).contains(QString::fromStdString(text(value)), Qt::CaseInsensitive);
    } else if (op == "BETWEEN") {
        if (!value || !value->is_string() || !valueTo || !valueTo->is_string())
            return "BETWEEN needs \"value\" and \"valueTo\"";
        // Parsing to QDateTime compares moments rather than spellings: 12:00 at +03:00 and 09:00Z
        // on the same day are equal. A time written without an offset is taken as local time.
        const QDateTime from = QDateTime::fromString(QString::fromStdString(text(value)), Qt::ISODateWithMs);
        const QDateTime to = QDateTime::fromString(QString::fromStdString(text(valueTo)), Qt::ISODateWithMs);
        const QDateTime created = QDateTime::fromString(QString::fromStdString(field), Qt::ISODateWithMs);
        if (!from.isValid() || !to.isValid())
            return "BETWEEN needs ISO-8601 times";
        // Both ends belong to the range. A field that isn't a time, such as a title, doesn't match
        // and is not an error.
        match = created.isValid() && created >= from && created <= to;
    } else {
        return "unknown operator \"" + op + "\"";
    }
    return std::nullopt;
}

Reply search(const Request& request, Stand& stand) {
    bj::object& state = boardState(stand);
    // Read before the failure branch so that a simulated 500 is held for as long as a normal
    // answer.
    const int delay = int(state["delayMs"].to_number<qint64>());
    // Comes before the body is looked at, so a search with a malformed body also uses up one
    // failure. With a count of 2, the next two searches get the 500 and the third is answered
    // normally.
    if (state["failCount"].to_number<qint64>() > 0) {
        state["failCount"] = state["failCount"].to_number<qint64>() - 1;
        Reply r = failure(500, "BLB-E0500", "Сервис объявлений недоступен");
        r.delayMs = delay;
        return r;
    }
    const auto body = request.json();
    const bj::object* o = body ? body->if_object() : nullptr;
    const bj::value* filters = o ? o->if_contains("filters") : nullptr;
    const bj::value* page = o ? o->if_contains("page") : nullptr;
    const bj::value* size = o ? o->if_contains("size") : nullptr;
    // Pages count from 0 and the size must be at least 1. "filters" has to be present even when
    // there is nothing to filter by; an empty list will do.
    if (!filters || !filters->is_array() || !page || !page->is_int64() || !size || !size->is_int64() ||
        size->as_int64() <= 0 || page->as_int64() < 0)
        return failure(400, "BLB-E0001", "The body must be {\"filters\": [...], \"sorts\", \"page\", \"size\"}");
    // Has to run before the loop, which decides by status who may see an ad.
    moderate(stand);
    const std::string caller = loginOf(request, stand);
    std::vector<const bj::object*> found;
    for (const bj::value& v : ads(stand)) {
        const bj::object& ad = v.as_object();
        if (ad.contains("deleted"))
            continue;
        // Applied before the filters and independent of them, so a filter for status MODERATION
        // finds only the caller's own waiting ads.
        if (text(ad.if_contains("status")) != "ACTIVE" && lower(text(ad.if_contains("author"))) != caller)
            continue;
        // Filters combine with AND; with none, each ad the caller may see is found.
        bool all = true;
        for (const bj::value& f : filters->as_array()) {
            bool match = false;
            // Evaluated even when an earlier filter has already ruled the ad out, so a malformed
            // filter is reported wherever it stands in the list.
            if (auto error = evaluate(ad, f, match))
                return failure(400, "BLB-E0002", *error);
            all = all && match;
        }
        if (all)
            found.push_back(&ad);
    }
    // Comparing the texts gives time order because seed() and add() both write "created" as UTC in
    // one ISO format with milliseconds. The stable sort leaves ads with equal times in board
    // order.
    std::stable_sort(found.begin(), found.end(), [](const bj::object* a, const bj::object* b) {
        return text(a->if_contains("created")) > text(b->if_contains("created"));
    });
    bj::array data;
    // With page 2 and size 10 the slice starts at 20. If 23 ads were found, it holds the last
    // three; page 3 would give an empty list, still with a total of 23.
    const std::int64_t from = page->as_int64() * size->as_int64();
    for (std::int64_t i = from; i < std::int64_t(found.size()) && i < from + size->as_int64(); ++i)
        data.push_back(view(stand, *found[std::size_t(i)]));
    // "total" counts all matching ads rather than those on this page, so a client can work out how
    // many pages there are.
    Reply r = Reply::json(200, bj::object{{"success", true},
                                          {"errors", bj::array()},
                                          {"data", std::move(data)},
                                          {"page", page->as_int64()},
                                          {"total", std::int64_t(found.size())},
                                          {"limit", size->as_int64()}});
    r.delayMs = delay;
    return r;
}

Reply byId(const Request& request, Stand& stand) {
    moderate(stand);
    // A path id that isn't a whole number ends in the same 404 as an unknown one.
    const auto id = idOf(request.param("id"));
    bj::object* ad = id ? findAd(stand, *id) : nullptr;
    // Existence is decided before access, and the access rule is the one search() applies: an ad
    // that is not ACTIVE opens only for its author.
    Reply r = !ad ? failure(404, "BLB-E0404", "Объявление не найдено")
              : (text(ad->if_contains("status")) != "ACTIVE" && lower(text(ad->if_contains("author"))) != loginOf(request, stand))
                  ? failure(403, "BLB-E0403", "Нет доступа к объявлению")
                  : ok(view(stand, *ad));
    // Set after the reply is chosen, so the 404 and 403 are held as long as a found ad.
    r.delayMs = int(boardState(stand)["delayMs"].to_number<qint64>());
    return r;
}

// The ad of the body's "id" when the caller wrote it; else the reply to give.
std::variant<bj::object*, Reply> ownAd(const Request& request, Stand& stand, std::optional<std::int64_t> id) {
    // Callers test the result for a Reply first and return it as it is; otherwise they hold a
    // pointer to the stored ad, which they may change in place. An absent id is treated like an
    // unknown one, and the status plays no part.
    bj::object* ad = id ? findAd(stand, *id) : nullptr;
    if (!ad)
        return failure(404, "BLB-E0404", "Объявление не найдено");
    if (lower(text(ad->if_contains("author"))) != loginOf(request, stand))
        return failure(403, "BLB-E0403", "Изменять объявление может только его автор");
    return ad;
}

// Reduces a nested record to its id: {"id": 3, "name": "x"} gives 3. A bare 3, a text id or a
// missing field gives null, which view() then shows as null.
bj::value idField(const bj::value* v) {
    if (v && v->is_object())
        if (const bj::value* id = v->as_object().if_contains("id"); id && id->is_int64())
            return *id;
    return nullptr;
}

Reply add(const Request& request, Stand& stand) {
    const auto body = request.json();
    const bj::object* o = body ? body->if_object() : nullptr;
    // The title is the one field a new ad can't do without; the others fall back to a default or
    // null.
    if (!o || !o->if_contains("title") || !o->at("title").is_string())
        return failure(400, "BLB-E0001", "The body must be an ad with a \"title\"");
    bj::object& state = boardState(stand);
    // seed() leaves the counter above the highest id on the board, so a new ad can't take a seeded
    // ad's id.
    const std::int64_t id = state["nextId"].to_number<std::int64_t>();
    state["nextId"] = id + 1;
    // The status and the author don't come from the body: a new ad starts in MODERATION and
    // belongs to whoever's token made the request. "moderationSince" is in milliseconds for
    // moderate(), while "created" is UTC text in the form the sort in search() relies on.
    bj::object ad{{"id", id},
                  {"title", o->at("title")},
                  {"description", o->if_contains("description") ? o->at("description") : bj::value("")},
                  {"category", idField(o->if_contains("category"))},
                  {"cityId", idField(o->if_contains("city"))},
                  {"offerType", o->if_contains("offerType") ? o->at("offerType") : bj::value("unknown")},
                  {"status", "MODERATION"},
                  {"moderationSince", nowMs(stand)},
                  {"author", loginOf(request, stand)},
                  {"created", stand.clock().now().toUTC().toString(Qt::ISODateWithMs).toStdString()}};
    // The array gets a copy, so the local ad is still valid for building the reply however the
    // array moves its elements.
    ads(stand).push_back(ad);
    return ok(view(stand, ad));
}

Reply patch(const Request& request, Stand& stand) {
    const auto body = request.json();
    const bj::object* o = body ? body->if_object() : nullptr;
    const bj::value* idValue = o ? o->if_contains("id") : nullptr;
    if (!idValue || !idValue->is_int64())
        return failure(400, "BLB-E0001", "The body must have a numeric \"id\"");
    // Ownership is settled before any field is touched, so a refused request leaves the ad
    // unchanged.
    auto found = ownAd(request, stand, idValue->as_int64());
    if (Reply* refused = std::get_if<Reply>(&found))
        return *refused;
    bj::object& ad = *std::get<bj::object*>(found);
    // Only a true value deletes, and it wins over any other fields in the body. With false the
    // request carries on as an ordinary edit.
    if (const bj::value* deleted = o->if_contains("isDeleted"); deleted && deleted->is_bool() && deleted->as_bool()) {
        const bj::object shown = view(stand, ad);
        // Marks the ad instead of erasing it: search() and findAd() skip marked ads, while
        // getState() still lists them.
        ad["deleted"] = true;
        return ok(shown);
    }
    // A body of exactly "id" and "coverId" changes the cover alone, and the ad keeps its status.
    // Any further key makes the request an edit, which goes through moderation.
    if (o->size() == 2 && o->if_contains("coverId")) {
        ad["coverId"] = o->at("coverId");
        return ok(view(stand, ad));
    }
    // A field that is absent or not text keeps its stored value.
    for (const char* key : {"title", "description", "offerType"})
        if (const bj::value* v = o->if_contains(key); v && v->is_string())
            ad[key] = *v;
    // Unlike the text fields, a category or city that is present but has no numeric "id" clears
    // the stored value to null.
    if (o->if_contains("category"))
        ad["category"] = idField(o->if_contains("category"));
    if (o->if_contains("city"))
        ad["cityId"] = idField(o->if_contains("city"));
    // Runs for each edit that gets this far, even if no field changed. Both values are set
    // together so the wait starts over; with the old time, the ad could be published again at the
    // next read.
    ad["status"] = "MODERATION";
    ad["moderationSince"] = nowMs(stand);
    return ok(view(stand, ad));
}

Reply removeCover(const Request& request, Stand& stand) {
    auto found = ownAd(request, stand, idOf(request.param("id")));
    if (Reply* refused = std::get_if<Reply>(&found))
        return *refused;
    // Erasing a key that isn't there does nothing, so repeating the request also succeeds. The ad
    // doesn't return to moderation.
    std::get<bj::object*>(found)->erase("coverId");
    return ok(true);
}

// The list goes out as a single page, so "limit" equals "total": with three categories both are 3.
Reply categories(const Request&, Stand& stand) {
    const bj::array& list = boardState(stand)["categories"].as_array();
    return Reply::json(200, bj::object{{"success", true},
                                       {"errors", bj::array()},
                                       {"data", list},
                                       {"page", 0},
                                       {"total", std::int64_t(list.size())},
                                       {"limit", std::int64_t(list.size())}});
}

// The body must hold this one key and nothing else, with a whole number of at least 0. For "ms",
// {"ms": 5} gives 5, while {"ms": 5, "x": 1}, {"ms": -5} and {"ms": 5.0} give nothing, the last
// because it parses as a double.
std::optional<std::int64_t> wholeField(const Request& request, std::string_view key) {
    const auto body = request.json();
    const bj::object* o = body ? body->if_object() : nullptr;
    const bj::value* v = o && o->size() == 1 ? o->if_contains(key) : nullptr;
    if (v && v->is_int64() && v->as_int64() >= 0)
        return v->as_int64();
    return std::nullopt;
}

Reply putDelay(const Request& request, Stand& stand) {
    const auto ms = wholeField(request, "ms");
    if (!ms)
        return Reply::error(400, "the body must be {\"ms\": N}");
    // Stays in force for later searches and one-ad requests until it is set again; 0 ends the
    // delay.
    boardState(stand)["delayMs"] = *ms;
    return Reply::noContent();
}

Reply putFail(const Request& request, Stand& stand) {
    const auto count = wholeField(request, "count");
    if (!count)
        return Reply::error(400, "the body must be {\"count\": N}");
    // Replaces what is left of an earlier count rather than adding to it, so 0 cancels the
    // remaining failures.
    boardState(stand)["failCount"] = *count;
    return Reply::noContent();
}

Reply putModeration(const Request& request, Stand& stand) {
    const auto seconds = wholeField(request, "seconds");
    if (!seconds)
        return Reply::error(400, "the body must be {\"seconds\": N}");
    // Also affects ads that are already waiting, because moderate() computes from their start
    // time: one that has waited 50 seconds is published at the next read once this is set to 30.
    boardState(stand)["moderationSeconds"] = *seconds;
    return Reply::noContent();
}

Reply putStatus(const Request& request, Stand& stand) {
    const auto body = request.json();
    const bj::object* o = body ? body->if_object() : nullptr;
    const bj::value* id = o ? o->if_contains("id") : nullptr;
    const bj::value* status = o ? o->if_contains("status") : nullptr;
    if (!o || o->size() != 2 || !id || !id->is_int64() || !status || !status->is_string())
        return Reply::error(400, "the body must be {\"id\": N, \"status\": text}");
    bj::object* ad = findAd(stand, id->as_int64());
    if (!ad)
        return Reply::error(404, "no such ad");
    (*ad)["status"] = *status;
    // The wait starts anew from this moment. An older time left from a previous round could let
    // moderate() publish the ad straight away.
    if (text(status) == "MODERATION")
        (*ad)["moderationSince"] = nowMs(stand);
    return Reply::noContent();
}

Reply getState(const Request&, Stand& stand) {
    // Brings the statuses up to date first. The ads are then given as stored, not through view(),
    // so they show "moderationSince", the "deleted" mark and bare ids.
    moderate(stand);
    return Reply::json(200, bj::object{{"ads", ads(stand)}});
}

void seed(Stand& stand) {
    bj::object& state = boardState(stand);
    // Emptied before the fixture is read, so a missing or unusable fixture leaves a board without
    // ads rather than the previous ones.
    state["ads"] = bj::array();
    const auto fixture = stand.fixtures().readJson("billboards/billboards.json");
    const bj::object* o = fixture ? fixture->if_object() : nullptr;
    if (!o)
        return;
    // Categories and the moderation time are each optional in the fixture; when absent, the value
    // already in the state stays.
    if (const bj::value* c = o->if_contains("categories"); c && c->is_array())
        state["categories"] = *c;
    if (const bj::value* m = o->if_contains("moderationSeconds"); m && m->is_int64())
        state["moderationSeconds"] = *m;
    const bj::value* list = o->if_contains("ads");
    if (!list || !list->is_array())
        return;
    // The next id is at least 5000 and above each seeded id: a highest id of 40 leaves 5000, a
    // highest of 5012 gives 5013.
    std::int64_t next = 5000;
    for (const bj::value& item : list->as_array()) {
        if (!item.is_object() || !item.as_object().if_contains("id"))
            continue;
        bj::object ad = item.as_object();
        // A date the clock can't resolve becomes the current time. Either way it is stored as UTC
        // text, the form that sorting by text needs.
        const auto when = stand.clock().resolve(text(ad.if_contains("created")));
        ad["created"] = (when ? *when : stand.clock().now()).toUTC().toString(Qt::ISODateWithMs).toStdString();
        // Stored in lower case because employee() expects its argument that way.
        ad["author"] = lower(text(ad.if_contains("author")));
        // The wait of a seeded ad is counted from the seeding, not from its "created" date;
        // otherwise an ad dated days ago would be published at the first read.
        if (text(ad.if_contains("status")) == "MODERATION")
            ad["moderationSince"] = nowMs(stand);
        if (!ad.if_contains("description"))
            ad["description"] = "";
        next = std::max(next, ad.at("id").as_int64() + 1);
        state["ads"].as_array().push_back(std::move(ad));
    }
    state["nextId"] = next;
}

void registerRoutes(Stand& stand) {
    // Hands seed() to the stand rather than calling it here, so the stand decides when the board
    // is filled.
    stand.addDatedSeed(&seed);
    // The board's routes are wrapped in requireBearer(), so their handlers can take the caller's
    // login from the token. The control routes further down are registered bare, and their
    // handlers never ask who is calling.
    stand.route("POST", at("/billboard/search"), auth::requireBearer(&search));
    stand.route("POST", at("/billboard/add"), auth::requireBearer(&add));
    stand.route("PATCH", at("/billboard"), auth::requireBearer(&patch));
    stand.route("GET", at("/billboard/partial/remove/cover/{id}"), auth::requireBearer(&removeCover));
    stand.route("GET", at("/billboard/{id}"), auth::requireBearer(&byId));
    stand.route("GET", at("/categories/list"), auth::requireBearer(&categories));
    stand.route("PUT", "/_stand/billboards/delay", &putDelay);
    stand.route("PUT", "/_stand/billboards/fail", &putFail);
    stand.route("PUT", "/_stand/billboards/status", &putStatus);
    stand.route("PUT", "/_stand/billboards/moderation", &putModeration);
    stand.route("GET", "/_stand/billboards/state", &getState);
}

// Constructed during static initialization, which hands over registerRoutes() under the module's
// name without an explicit call here.
const EndpointModule module("billboards", &registerRoutes);

} // namespace

} // namespace teststand
