// The content service (/lumo-cms/api/v1/content) and the user-actions events of the comments
// service (/lumo-history-comments-backend/api/v1/events), seeded from fixtures/content/items.json
// ({"news": [...], "stories": [...], "events": [...], "discounts": [...]}). Bearer token required.
//
// A type may also come from its own fixtures/content/<type>.json (a list of items): its dates
// "today", "today-N" or "today+N" (with " HH:MM") count from the stand's clock.
//
// Routes:
// - POST .../content/search?mobile=true {"contentInfo": {"type", "id"?, "section"?, "tag"?,
//   "isImportant"?, "isMainPage"?, "isFavorite"?, "isLiked"?, "status"? (a text or a list)},
//   "pageInfo": {"page", "size" or "limit", "sort"? [{"direction", "field"}]}}: paged "data" of
//   that type, filtered and sorted so
// - PUT /_stand/content/{type} [items]: replaces the items of the type
// - PUT .../events/save, .../events/delete {"systemCode", "objId", "objType", "type", "subtype"}:
//   {"success": true, "errors": [], "done": true}
//
// Saved and deleted actions change the stored item's "summary" (likes, views, favourites), so a later
// search shows them; a favourite of objType "users" marks the employee objId as a favourite of the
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

#include <algorithm>
#include <string>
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
constexpr const char* kTypeFiles[] = {"simpleInstruction"};
constexpr const char* kDateKeys[] = {"createAt", "updateAt", "publishDate", "expirationDate"};

void seed(Stand& stand) {
    boost::json::object& state = items(stand);
    state.clear();
    if (auto all = stand.fixtures().readJson("content/items.json"); all && all->is_object())
        state = all->as_object();
}

void seedTypeFiles(Stand& stand) {
    boost::json::object& state = items(stand);
    for (const char* type : kTypeFiles) {
        auto list = stand.fixtures().readJson(std::string("content/") + type + ".json");
        if (!list || !list->is_array())
            continue;
        for (auto& item : list->as_array()) {
            auto* o = item.if_object();
            if (!o)
                continue;
            for (const char* key : kDateKeys)
                if (const auto* text = o->if_contains(key); text && text->is_string())
                    if (auto date = stand.clock().resolve(std::string_view(text->as_string())))
                        (*o)[key] = date->toUTC().toString(Qt::ISODateWithMs).toStdString();
        }
        state[type] = std::move(*list);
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

bool summaryFlag(const boost::json::value& item, std::string_view key) {
    const auto* summary = item.is_object() ? item.as_object().if_contains("summary") : nullptr;
    const auto* flag = summary && summary->is_object() ? summary->as_object().if_contains(key) : nullptr;
    return flag && flag->is_bool() && flag->as_bool();
}

bool isFavourite(const boost::json::value& item) { return summaryFlag(item, "isFavourite"); }

// Whether the item passes the filters of "contentInfo" beyond its type and id.
bool passes(const boost::json::object& info, const boost::json::value& item) {
    const auto* o = item.if_object();
    if (!o)
        return false;
    const auto flag = [&](std::string_view key, std::string_view itemKey) {
        const auto* wanted = info.if_contains(key);
        if (!wanted || !wanted->is_bool())
            return true;
        const auto* has = o->if_contains(itemKey);
        return (has && has->is_bool() && has->as_bool()) == wanted->as_bool();
    };
    if (!flag("isImportant", "isImportant") || !flag("isMainPage", "isMainPage"))
        return false;
    if (const auto* liked = info.if_contains("isLiked"); liked && liked->is_bool() && summaryFlag(item, "isLiked") != liked->as_bool())
        return false;
    if (const auto* section = info.if_contains("section"); section && section->is_string())
        if (const auto* has = o->if_contains("section"); !has || *has != *section)
            return false;
    if (const auto* tag = info.if_contains("tag"); tag && tag->is_string()) {
        const auto* tags = o->if_contains("tags");
        if (!tags || !tags->is_array() || std::find(tags->as_array().begin(), tags->as_array().end(), *tag) == tags->as_array().end())
            return false;
    }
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

// Orders two JSON values of one field: absent or null first, then false before true, numbers by
// value and texts (dates among them) by their characters.
int compareValues(const boost::json::value* a, const boost::json::value* b) {
    const bool noA = !a || a->is_null();
    const bool noB = !b || b->is_null();
    if (noA || noB)
        return noA == noB ? 0 : (noA ? -1 : 1);
    if (a->is_bool() && b->is_bool())
        return int(a->as_bool()) - int(b->as_bool());
    if (a->is_number() && b->is_number()) {
        const double x = a->to_number<double>();
        const double y = b->to_number<double>();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a->is_string() && b->is_string())
        return a->as_string().compare(b->as_string());
    return 0;
}

void sortItems(boost::json::array& list, const boost::json::value* sort) {
    if (!sort || !sort->is_array())
        return;
    std::vector<std::pair<std::string, bool>> keys;
    for (const auto& entry : sort->as_array()) {
        const auto* o = entry.if_object();
        const auto* field = o ? o->if_contains("field") : nullptr;
        const auto* direction = o ? o->if_contains("direction") : nullptr;
        if (field && field->is_string())
            keys.emplace_back(std::string(field->as_string()),
                              direction && direction->is_string() && direction->as_string() == "DESC");
    }
    std::stable_sort(list.begin(), list.end(), [&keys](const boost::json::value& a, const boost::json::value& b) {
        for (const auto& [field, descending] : keys) {
            const int order = compareValues(a.is_object() ? a.as_object().if_contains(field) : nullptr,
                                            b.is_object() ? b.as_object().if_contains(field) : nullptr);
            if (order != 0)
                return descending ? order > 0 : order < 0;
        }
        return false;
    });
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
    if (!pageNumber || !pageNumber->is_int64() || !size || !size->is_int64() || size->as_int64() <= 0 ||
        pageNumber->as_int64() < 0)
        return failure("pageInfo needs whole numbers page and size (or limit)");
    const auto* id = info->as_object().if_contains("id");
    const auto* favourite = info->as_object().if_contains("isFavorite");

    boost::json::array matching;
    if (const auto* list = items(stand).if_contains(type->as_string()); list && list->is_array())
        for (const auto& item : list->as_array()) {
            const auto* itemId = item.is_object() ? item.as_object().if_contains("id") : nullptr;
            if (id && (!itemId || *itemId != *id))
                continue;
            if (favourite && favourite->is_bool() && favourite->as_bool() && !isFavourite(item))
                continue;
            if (!passes(info->as_object(), item))
                continue;
            matching.push_back(item);
        }
    sortItems(matching, page.if_contains("sort"));
    const std::int64_t total = static_cast<std::int64_t>(matching.size());
    const std::int64_t from = pageNumber->as_int64() * size->as_int64();
    boost::json::array data;
    for (std::int64_t i = from; i < total && i < from + size->as_int64(); ++i)
        data.push_back(matching[static_cast<std::size_t>(i)]);
    return Reply::json(200, boost::json::object{{"success", true},
                                                {"errors", boost::json::array()},
                                                {"page", pageNumber->as_int64()},
                                                {"total", total},
                                                {"limit", size->as_int64()},
                                                {"data", std::move(data)}});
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
    if (auto* list = items(stand).if_contains(o->at("objType").as_string()); list && list->is_array())
        for (auto& item : list->as_array()) {
            auto* itemObject = item.if_object();
            const auto* itemId = itemObject ? itemObject->if_contains("id") : nullptr;
            if (!itemId || !itemId->is_int64() || std::to_string(itemId->as_int64()) != objId)
                continue;
            boost::json::value& summaryValue = (*itemObject)["summary"];
            if (!summaryValue.is_object())
                summaryValue = boost::json::object();
            auto& summary = summaryValue.as_object();
            if (type == "like_dislike")
                count(summary, "isLiked", "likesCount", save);
            else if (type == "view")
                count(summary, "isViewed", "viewsCount", save);
            else if (type == "favourites")
                count(summary, "isFavourite", "favouritesCount", save);
        }
    return Reply::json(
        200, boost::json::object{{"success", true}, {"errors", boost::json::array()}, {"done", true}});
}

Reply replaceType(const Request& request, Stand& stand) {
    const auto body = request.json();
    if (!body || !body->is_array())
        return Reply::error(400, "The body must be a list of items");
    items(stand)[request.param("type")] = *body;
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
    stand.route("PUT", std::string(kEvents) + "/save", auth::requireBearer(&saveAction));
    stand.route("PUT", std::string(kEvents) + "/delete", auth::requireBearer(&deleteAction));
    stand.route("PUT", "/_stand/content/{type}", &replaceType);
}

const EndpointModule module("content", &registerRoutes);

} // namespace

} // namespace teststand
