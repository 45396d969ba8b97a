// The content service (/lumo-cms/api/v1/content) and the user-actions events of the comments
// service (/lumo-history-comments-backend/api/v1/events), seeded from fixtures/content/items.json
// ({"news": [...], "stories": [...], "events": [...], "discounts": [...]}). Bearer token required.
//
// A type may also come from its own fixtures/content/<type>.json (a list of items), after the
// type's items of items.json: its dates "today", "today-N" or "today+N" (with " HH:MM") count
// from the stand's clock. The events' dates may sit inside "eventDate", and a repetition's
// "UNTIL=today+N" in its "recurrenceRule" counts from the stand's day too, so they never go stale.
// Every "{standUrl}" in an item's texts is the stand's own address in a reply (the whole picture
// addresses of old-format stories).
//
// Routes:
// - POST .../content/search?mobile=true {"contentInfo": {"type", "id"?, "section"?, "isImportant"?,
//   "isMainPage"?, "tag"?, "isFavoriteContent"?, "isFavorite"?, "isLiked"?, "status"? (a text or a
//   list)}, "pageInfo": {"page" (0 without it), "size" or "limit", "sort"?: [{"field", "direction"}]}}:
//   paged "data" of that type, the matching items ordered by the sort's fields in turn; with
//   ?isBySection=true and no page or size, "data" is [{"category", "total", "content"}]: a group a
//   section (the empty one too) in first appearance, its first 10 items in the asked order
// - GET .../content/get-stories-to-launch-mobile-app: the stories of "appUpdateStories"
// - PUT /_stand/content/{type} [items]: replaces the items of the type (their dates as a type file's)
// - PUT .../events/save, .../events/delete {"systemCode", "objId", "objType", "type", "subtype"}:
//   {"success": true, "errors": [], "done": true}
//
// Control: PUT /_stand/content/delay {"ms": N} holds every search reply that long; DELETE
// /_stand/content/app-update-stories empties the stories of the app's update; PUT
// /_stand/content/whole-pages {"types": [type...]} answers a search of those types with every
// matching item in one page, whatever size it asked (a server that ignores the page size).
//
// Fixture dates may be written "today-N HH:MM" (the stand's clock, stand_clock.h). The flags of an
// item's "summary" (isLiked, isViewed, isFavourite) are each caller's own: the fixture's are ivan.petrov's,
// every other login starts with all of them false; the counters are shared, and a view counts once a
// user. Saved and deleted actions change them, so a later search shows them; a favourite of objType "users" marks the employee objId as a favourite of the
// signed-in user in the user service (user_favourites.h); a like of "lumo-bi" is a vote for a voting's
// idea (idea_votes.h). A body of the wrong shape gets 400
// {"success": false, "errors": [{"code": "CMS-E0001"}]}.
#include "auth_tokens.h"
#include "endpoint_module.h"
#include "stand.h"
#include "idea_votes.h"
#include "user_favourites.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <string>
#include <map>
#include <vector>

namespace teststand {

namespace {

constexpr std::string_view kContent = "/lumo-cms/api/v1/content";
constexpr std::string_view kEvents = "/lumo-history-comments-backend/api/v1/events";

boost::json::object& items(Stand& stand) {
    boost::json::value& slot = stand.state()["content"];
    if (!slot.is_object())
        slot = boost::json::object();
    return slot.as_object();
}

// The types kept in files of their own.
constexpr const char* kTypeFiles[] = {"simpleInstruction", "education", "externalTraining", "internalTraining",
                                      "events", "offers", "help", "discounts", "health", "sport", "needHelp",
                                      "volunteering"};
constexpr const char* kDateKeys[] = {"createAt", "updateAt", "publishDate", "expirationDate", "inArchiveDate"};

constexpr std::string_view kFixtureOwner = "ivan.petrov@go.lumo.test";
const char* const kFlags[] = {"isLiked", "isViewed", "isFavourite"};

std::string isoOf(const QDateTime& moment) {
    return moment.toUTC().toString(Qt::ISODateWithMs).toStdString();
}

// "today-N HH:MM" dates of the fixture, at the stand's day.
void resolveDates(boost::json::value& value, const Stand& stand) {
    if (auto* o = value.if_object()) {
        for (auto& entry : *o) {
            if (entry.value().is_string()) {
                if (auto at = stand.clock().resolve(std::string_view(entry.value().get_string())))
                    entry.value() = isoOf(*at);
            } else {
                resolveDates(entry.value(), stand);
            }
        }
    } else if (auto* a = value.if_array()) {
        for (auto& item : *a)
            resolveDates(item, stand);
    }
}

// Each login's flags of each item: marks[login]["type:id"] = {isLiked, isViewed, isFavourite}.
boost::json::object& marks(Stand& stand) {
    boost::json::value& slot = stand.state()["contentMarks"];
    if (!slot.is_object())
        slot = boost::json::object();
    return slot.as_object();
}

std::string markKey(std::string_view type, const boost::json::value& id) {
    return std::string(type) + ":" + boost::json::serialize(id);
}

boost::json::object& marksOf(Stand& stand, const std::string& login, std::string_view type,
                             const boost::json::object& item) {
    boost::json::value& slot = marks(stand)[login];
    if (!slot.is_object())
        slot = boost::json::object();
    const auto* id = item.if_contains("id");
    boost::json::value& own = slot.as_object()[markKey(type, id ? *id : boost::json::value())];
    if (!own.is_object()) {
        boost::json::object fresh;
        const auto* summary = item.if_contains("summary");
        for (const char* flag : kFlags) {
            const auto* value = summary && summary->is_object() ? summary->as_object().if_contains(flag) : nullptr;
            fresh[flag] = login == kFixtureOwner && value && value->is_bool() && value->as_bool();
        }
        own = std::move(fresh);
    }
    return own.as_object();
}

std::string callerOf(const Request& request, Stand& stand) {
    const auto token = auth::bearerToken(request, stand);
    return token ? token->login : std::string();
}

void seed(Stand& stand) {
    // Every slot first: an insertion into the state moves the others.
    marks(stand).clear();
    stand.state()["contentDelayMs"] = 0;
    stand.state()["contentWholePages"] = boost::json::array();
    boost::json::object& state = items(stand);
    state.clear();
    if (auto all = stand.fixtures().readJson("content/items.json"); all && all->is_object()) {
        boost::json::value resolved = *all;
        resolveDates(resolved, stand);
        state = resolved.as_object();
    }
}

// An event's "eventDate": its start and end, and the UNTIL of its repetition, at the stand's day.
void resolveEventDate(boost::json::object& item, const Stand& stand) {
    auto* date = item.if_contains("eventDate");
    if (!date || !date->is_object())
        return;
    boost::json::object& o = date->as_object();
    for (const char* key : {"startDateEvent", "endDateEvent"})
        if (const auto* text = o.if_contains(key); text && text->is_string())
            if (auto at = stand.clock().resolve(std::string_view(text->as_string())))
                o[key] = isoOf(*at);
    auto* rule = o.if_contains("recurrenceRule");
    if (!rule || !rule->is_string())
        return;
    QStringList parts = QString::fromUtf8(rule->as_string().data(), int(rule->as_string().size())).split(QLatin1Char(';'));
    for (QString& part : parts) {
        if (!part.startsWith(QLatin1String("UNTIL=")))
            continue;
        const QByteArray token = part.mid(6).toUtf8();
        if (auto at = stand.clock().resolve(std::string_view(token.constData(), size_t(token.size()))))
            part = QStringLiteral("UNTIL=") + at->toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss")) + QLatin1Char('Z');
    }
    *rule = parts.join(QLatin1Char(';')).toStdString();
}

// A type file's "today-N" dates, at the stand's day.
void resolveItemDates(boost::json::array& list, std::string_view type, const Stand& stand) {
    // Discounts keep their validity in "eventDate" as events do.
    const bool events = type == "events" || type == "discounts";
    for (auto& item : list) {
        auto* o = item.if_object();
        if (!o)
            continue;
        for (const char* key : kDateKeys)
            if (const auto* text = o->if_contains(key); text && text->is_string())
                if (auto date = stand.clock().resolve(std::string_view(text->as_string())))
                    (*o)[key] = date->toUTC().toString(Qt::ISODateWithMs).toStdString();
        if (events)
            resolveEventDate(*o, stand);
    }
}

void seedTypeFiles(Stand& stand) {
    boost::json::object& state = items(stand);
    for (const char* type : kTypeFiles) {
        auto list = stand.fixtures().readJson(std::string("content/") + type + ".json");
        if (!list || !list->is_array())
            continue;
        resolveItemDates(list->as_array(), type, stand);
        boost::json::array all;
        if (const auto* held = state.if_contains(type); held && held->is_array())
            all = held->as_array();
        for (auto& item : list->as_array())
            all.push_back(std::move(item));
        state[type] = std::move(all);
    }
}

Reply failure(std::string_view message) {
    return Reply::json(
        400, boost::json::object{{"success", false},
                                 {"errors", boost::json::array{boost::json::object{{"code", "CMS-E0001"},
                                                                                   {"message", message}}}}});
}

const boost::json::value* field(const boost::json::object* o, std::string_view key) {
    return o ? o->if_contains(key) : nullptr;
}

// The item as the caller sees it: its counters with the caller's own flags.
// Every "{standUrl}" of the item's texts as the stand's own address: pictures of the old story
// format are whole addresses, and the stand serves them itself.
void putStandUrl(boost::json::value& value, const std::string& standUrl) {
    static constexpr std::string_view kMark = "{standUrl}";
    if (boost::json::string* text = value.if_string()) {
        std::string out(*text);
        bool changed = false;
        for (std::size_t at = out.find(kMark); at != std::string::npos; at = out.find(kMark, at + standUrl.size())) {
            out.replace(at, kMark.size(), standUrl);
            changed = true;
        }
        if (changed)
            value = boost::json::string(out);
    } else if (boost::json::object* object = value.if_object()) {
        for (auto& entry : *object)
            putStandUrl(entry.value(), standUrl);
    } else if (boost::json::array* array = value.if_array()) {
        for (auto& element : *array)
            putStandUrl(element, standUrl);
    }
}

boost::json::value asSeenBy(Stand& stand, const std::string& login, std::string_view type, const boost::json::value& item) {
    boost::json::value seen = item;
    putStandUrl(seen, stand.baseUrl());
    auto* o = seen.if_object();
    if (!o)
        return seen;
    boost::json::value& summary = (*o)["summary"];
    if (!summary.is_object())
        summary = boost::json::object();
    for (const auto& flag : marksOf(stand, login, type, item.as_object()))
        summary.as_object()[flag.key()] = flag.value();
    return seen;
}

bool flagOf(const boost::json::value& item, std::string_view flag) {
    const auto* summary = item.is_object() ? item.as_object().if_contains("summary") : nullptr;
    const auto* value = summary && summary->is_object() ? summary->as_object().if_contains(flag) : nullptr;
    return value && value->is_bool() && value->as_bool();
}

bool sameValue(const boost::json::object& item, const boost::json::object& info, std::string_view key,
               bool absentIsFalse) {
    const auto* wanted = info.if_contains(key);
    if (!wanted || wanted->is_null())
        return true;
    const auto* held = item.if_contains(key);
    if (!held || held->is_null())
        return absentIsFalse && wanted->is_bool() && !wanted->as_bool();
    return *held == *wanted;
}

bool hasTag(const boost::json::object& item, const boost::json::object& info) {
    const auto* wanted = info.if_contains("tag");
    if (!wanted || !wanted->is_string())
        return true;
    const auto* tags = item.if_contains("tags");
    if (!tags || !tags->is_array())
        return false;
    for (const auto& tag : tags->as_array())
        if (tag == *wanted)
            return true;
    return false;
}

// -1, 0 or 1 for two values of one field: booleans, numbers and texts (ISO dates among them).
int compareValues(const boost::json::value* a, const boost::json::value* b) {
    const auto rank = [](const boost::json::value* v) { return !v || v->is_null() ? 0 : 1; };
    if (rank(a) != rank(b))
        return rank(a) < rank(b) ? -1 : 1;
    if (rank(a) == 0)
        return 0;
    if (a->is_bool() && b->is_bool())
        return int(a->as_bool()) - int(b->as_bool());
    if (a->is_number() && b->is_number()) {
        const double x = a->to_number<double>(), y = b->to_number<double>();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a->is_string() && b->is_string()) {
        const auto& x = a->as_string();
        const auto& y = b->as_string();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    return 0;
}

void applySort(boost::json::array& list, const boost::json::value* sort) {
    if (!sort || !sort->is_array())
        return;
    std::vector<std::pair<std::string, bool>> orders; // field, descending
    for (const auto& order : sort->as_array()) {
        const auto* o = order.if_object();
        const auto* field = o ? o->if_contains("field") : nullptr;
        const auto* direction = o ? o->if_contains("direction") : nullptr;
        if (field && field->is_string())
            orders.emplace_back(std::string(field->as_string()),
                                direction && direction->is_string() && direction->as_string() == "DESC");
    }
    std::stable_sort(list.begin(), list.end(), [&](const boost::json::value& a, const boost::json::value& b) {
        for (const auto& [field, descending] : orders) {
            const int c = compareValues(a.as_object().if_contains(field), b.as_object().if_contains(field));
            if (c != 0)
                return descending ? c > 0 : c < 0;
        }
        return false;
    });
}

// Whether the item passes the filters of "contentInfo" that the search's own checks leave: the
// caller's like and the item's status.
bool passes(const boost::json::object& info, const boost::json::value& item) {
    const auto* o = item.if_object();
    if (!o)
        return false;
    if (const auto* liked = info.if_contains("isLiked"); liked && liked->is_bool() && flagOf(item, "isLiked") != liked->as_bool())
        return false;
    if (const auto* status = info.if_contains("status"); status && !status->is_null()) {
        const auto* has = o->if_contains("status");
        if (!has)
            return false;
        if (status->is_array()) {
            const auto& wanted = status->as_array();
            if (std::find(wanted.begin(), wanted.end(), *has) == wanted.end())
                return false;
        } else if (*has != *status) {
            return false;
        }
    }
    return true;
}

// The grouped query's reply: a group a section in the order the sorted items first name it (the
// empty section too), each with its first 10 items and its count.
Reply bySectionReply(Stand& stand, boost::json::array matching) {
    constexpr std::size_t kGroupItems = 10;
    std::vector<std::string> order;
    std::map<std::string, boost::json::object> groups;
    for (auto& item : matching) {
        const auto* section = item.as_object().if_contains("section");
        const std::string name = section && section->is_string() ? std::string(section->as_string()) : std::string();
        auto [it, fresh] = groups.try_emplace(name, boost::json::object{{"category", name}, {"total", 0}, {"content", boost::json::array()}});
        if (fresh)
            order.push_back(name);
        it->second["total"] = it->second["total"].as_int64() + 1;
        auto& content = it->second["content"].as_array();
        if (content.size() < kGroupItems)
            content.push_back(std::move(item));
    }
    boost::json::array data;
    for (const std::string& name : order)
        data.push_back(std::move(groups[name]));
    Reply reply = Reply::json(200, boost::json::object{{"success", true}, {"errors", boost::json::array()}, {"data", std::move(data)}});
    if (const auto* delay = stand.state().if_contains("contentDelayMs"); delay && delay->is_int64())
        reply.delayMs = int(delay->as_int64());
    return reply;
}

bool answersWhole(Stand& stand, std::string_view type) {
    const auto* types = stand.state().if_contains("contentWholePages");
    if (!types || !types->is_array())
        return false;
    for (const auto& name : types->as_array())
        if (name.is_string() && std::string_view(name.as_string()) == type)
            return true;
    return false;
}

Reply search(const Request& request, Stand& stand) {
    const auto body = request.json();
    const auto* o = body ? body->if_object() : nullptr;
    const auto* info = field(o, "contentInfo");
    const auto* pageInfo = field(o, "pageInfo");
    if (!info || !info->is_object() || !pageInfo || !pageInfo->is_object())
        return failure("The body must hold the objects contentInfo and pageInfo");
    const auto* type = info->as_object().if_contains("type");
    if (!type || !type->is_string())
        return failure("contentInfo.type must be a text");
    const auto& page = pageInfo->as_object();
    const auto* pageNumber = page.if_contains("page");
    const auto* size = page.contains("size") ? page.if_contains("size") : page.if_contains("limit");
    // The grouped query asks no page: every category's first events come at once.
    const bool bySection = request.queryItem("isBySection").value_or("") == "true";
    const bool pageless = bySection && !pageNumber && !size;
    if (!pageless && ((pageNumber && (!pageNumber->is_int64() || pageNumber->as_int64() < 0)) || !size || !size->is_int64() ||
        size->as_int64() <= 0))
        return failure("pageInfo needs whole numbers page and size (or limit)");
    const std::int64_t pageIndex = pageNumber ? pageNumber->as_int64() : 0;
    const auto& filter = info->as_object();
    const auto* id = filter.if_contains("id");
    const auto flagWanted = [&filter](std::string_view key) {
        const auto* v = filter.if_contains(key);
        return v && v->is_bool() && v->as_bool();
    };
    const bool favourites = flagWanted("isFavorite") || flagWanted("isFavoriteContent");
    const std::string login = callerOf(request, stand);
    const std::string_view typeName(type->as_string());

    boost::json::array matching;
    if (const auto* list = items(stand).if_contains(type->as_string()); list && list->is_array())
        for (const auto& stored : list->as_array()) {
            if (!stored.is_object())
                continue;
            const boost::json::value item = asSeenBy(stand, login, typeName, stored);
            const auto& o = item.as_object();
            const auto* itemId = o.if_contains("id");
            if (id && (!itemId || *itemId != *id))
                continue;
            if (favourites && !flagOf(item, "isFavourite"))
                continue;
            if (!sameValue(o, filter, "section", false) || !sameValue(o, filter, "isImportant", true) ||
                !sameValue(o, filter, "isMainPage", true) || !hasTag(o, filter))
                continue;
            if (!passes(info->as_object(), item))
                continue;
            matching.push_back(item);
        }
    applySort(matching, page.if_contains("sort"));
    if (bySection)
        return bySectionReply(stand, std::move(matching));
    const std::int64_t total = static_cast<std::int64_t>(matching.size());
    const bool whole = answersWhole(stand, typeName);
    const std::int64_t limit = whole ? std::max<std::int64_t>(total, 1) : size->as_int64();
    const std::int64_t shownPage = whole ? 0 : pageIndex;
    const std::int64_t from = shownPage * limit;
    boost::json::array data;
    for (std::int64_t i = from; i < total && i < from + limit; ++i)
        data.push_back(matching[static_cast<std::size_t>(i)]);
    Reply reply = Reply::json(200, boost::json::object{{"success", true},
                                                       {"errors", boost::json::array()},
                                                       {"page", shownPage},
                                                       {"total", total},
                                                       {"limit", limit},
                                                       {"data", std::move(data)}});
    if (const auto* delay = stand.state().if_contains("contentDelayMs"); delay && delay->is_int64())
        reply.delayMs = int(delay->as_int64());
    return reply;
}

Reply appUpdateStories(const Request& request, Stand& stand) {
    const std::string login = callerOf(request, stand);
    boost::json::array data;
    if (const auto* list = items(stand).if_contains("appUpdateStories"); list && list->is_array())
        for (const auto& item : list->as_array())
            data.push_back(asSeenBy(stand, login, "stories", item));
    const auto total = static_cast<std::int64_t>(data.size());
    return Reply::json(200, boost::json::object{{"success", true},
                                                {"errors", boost::json::array()},
                                                {"page", 0},
                                                {"total", total},
                                                {"limit", total},
                                                {"data", std::move(data)}});
}

Reply putDelay(const Request& request, Stand& stand) {
    const auto body = request.json();
    const auto* o = body ? body->if_object() : nullptr;
    const auto* ms = o ? o->if_contains("ms") : nullptr;
    if (!ms || !ms->is_int64() || ms->as_int64() < 0)
        return Reply::error(400, "The body must be {\"ms\": whole number}");
    stand.state()["contentDelayMs"] = ms->as_int64();
    return Reply::noContent();
}

Reply putWholePages(const Request& request, Stand& stand) {
    const auto body = request.json();
    const auto* o = body ? body->if_object() : nullptr;
    const auto* types = o ? o->if_contains("types") : nullptr;
    if (!types || !types->is_array())
        return Reply::error(400, "The body must be {\"types\": [text...]}");
    for (const auto& name : types->as_array())
        if (!name.is_string())
            return Reply::error(400, "The body must be {\"types\": [text...]}");
    stand.state()["contentWholePages"] = *types;
    return Reply::noContent();
}

Reply deleteAppUpdateStories(const Request&, Stand& stand) {
    items(stand)["appUpdateStories"] = boost::json::array();
    return Reply::noContent();
}

Reply sections(const Request& request, Stand& stand) {
    const std::string type = request.queryItem("type").value_or("discounts");
    boost::json::array data;
    if (const auto* list = items(stand).if_contains(type); list && list->is_array())
        for (const auto& item : list->as_array()) {
            const auto* section = item.is_object() ? item.as_object().if_contains("section") : nullptr;
            if (section && section->is_string() && !section->as_string().empty() &&
                std::find(data.begin(), data.end(), *section) == data.end())
                data.push_back(*section);
        }
    const auto total = static_cast<std::int64_t>(data.size());
    return Reply::json(200, boost::json::object{{"success", true},
                                                {"errors", boost::json::array()},
                                                {"page", 0},
                                                {"total", total},
                                                {"limit", total},
                                                {"data", std::move(data)}});
}

void count(boost::json::object& summary, std::string_view flag, std::string_view counter, bool on) {
    const auto* current = summary.if_contains(flag);
    const bool was = current && current->is_bool() && current->as_bool();
    if (was == on)
        return;
    const auto* value = summary.if_contains(counter);
    const std::int64_t n = value && value->is_int64() ? value->as_int64() : 0;
    summary[counter] = on ? n + 1 : std::max<std::int64_t>(n - 1, 0);
    summary[flag] = on;
}

Reply recordAction(const Request& request, Stand& stand, bool save) {
    const auto body = request.json();
    const auto* o = body ? body->if_object() : nullptr;
    static const char* const keys[] = {"systemCode", "objId", "objType", "type", "subtype"};
    if (!o || o->size() != 5)
        return failure("The body must be exactly {systemCode, objId, objType, type, subtype}");
    for (const char* key : keys) {
        const auto* v = o->if_contains(key);
        if (!v || !v->is_string())
            return failure(std::string(key) + " must be a text");
    }
    const std::string objId(o->at("objId").as_string());
    const std::string type(o->at("type").as_string());
    if (o->at("objType").as_string() == "users" && type == "favourites")
        userService::setFavouriteEmployee(stand, auth::bearerToken(request, stand)->login, objId, save);
    if (save && o->at("systemCode").as_string() == "lumo-bi" && type == "like_dislike")
        ideas::voteForIdea(stand, auth::bearerToken(request, stand)->login, objId);
    const std::string login = callerOf(request, stand);
    const std::string objType(o->at("objType").as_string());
    if (auto* list = items(stand).if_contains(objType); list && list->is_array())
        for (auto& item : list->as_array()) {
            auto* itemObject = item.if_object();
            const auto* itemId = itemObject ? itemObject->if_contains("id") : nullptr;
            if (!itemId || !itemId->is_int64() || std::to_string(itemId->as_int64()) != objId)
                continue;
            boost::json::value& summaryValue = (*itemObject)["summary"];
            if (!summaryValue.is_object())
                summaryValue = boost::json::object();
            // The caller's flags against the shared counters.
            boost::json::object& own = marksOf(stand, login, objType, *itemObject);
            auto& summary = summaryValue.as_object();
            const auto tally = [&](const char* flag, const char* counter) {
                boost::json::object view{{flag, own[flag]}};
                if (const auto* n = summary.if_contains(counter))
                    view[counter] = *n;
                count(view, flag, counter, save);
                own[flag] = view[flag];
                summary[counter] = view[counter];
            };
            if (type == "like_dislike")
                tally("isLiked", "likesCount");
            else if (type == "view")
                tally("isViewed", "viewsCount");
            else if (type == "favourites")
                tally("isFavourite", "favouritesCount");
        }
    return Reply::json(
        200, boost::json::object{{"success", true}, {"errors", boost::json::array()}, {"done", true}});
}

Reply replaceType(const Request& request, Stand& stand) {
    const auto body = request.json();
    if (!body || !body->is_array())
        return Reply::error(400, "The body must be a list of items");
    // Items written as a type file is (a fixture put back after a test emptied it) keep its dates.
    boost::json::value list = *body;
    resolveItemDates(list.as_array(), request.param("type"), stand);
    items(stand)[request.param("type")] = std::move(list);
    return Reply::noContent();
}

Reply saveAction(const Request& request, Stand& stand) {
    return recordAction(request, stand, true);
}

Reply deleteAction(const Request& request, Stand& stand) {
    return recordAction(request, stand, false);
}

void registerRoutes(Stand& stand) {
    stand.addSeed(&seed);
    stand.addDatedSeed(&seedTypeFiles);
    stand.route("POST", std::string(kContent) + "/search", auth::requireBearer(&search));
    stand.route("GET", std::string(kContent) + "/get-section-events-by-user", auth::requireBearer(&sections));
    stand.route("GET", std::string(kContent) + "/get-stories-to-launch-mobile-app", auth::requireBearer(&appUpdateStories));
    stand.route("PUT", "/_stand/content/delay", &putDelay);
    stand.route("PUT", "/_stand/content/whole-pages", &putWholePages);
    stand.route("DELETE", "/_stand/content/app-update-stories", &deleteAppUpdateStories);
    stand.route("PUT", std::string(kEvents) + "/save", auth::requireBearer(&saveAction));
    stand.route("PUT", std::string(kEvents) + "/delete", auth::requireBearer(&deleteAction));
    stand.route("PUT", "/_stand/content/{type}", &replaceType);
}

const EndpointModule module("content", &registerRoutes);

} // namespace

} // namespace teststand
