// The content service (/lumo-cms/api/v1/content) and the user-actions events of the comments
// service (/lumo-history-comments-backend/api/v1/events), seeded from fixtures/content/items.json
// ({"news": [...], "stories": [...], "events": [...], "discounts": [...]}). Bearer token required.
//
// Routes:
// - POST .../content/search?mobile=true {"contentInfo": {"type", "id"?, "isFavorite"?}, "pageInfo":
//   {"page", "size" or "limit"}}: paged "data" of that type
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

void seed(Stand& stand) {
    boost::json::object& state = items(stand);
    state.clear();
    if (auto all = stand.fixtures().readJson("content/items.json"); all && all->is_object())
        state = all->as_object();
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

bool isFavourite(const boost::json::value& item) {
    const auto* summary = item.is_object() ? item.as_object().if_contains("summary") : nullptr;
    const auto* flag =
        summary && summary->is_object() ? summary->as_object().if_contains("isFavourite") : nullptr;
    return flag && flag->is_bool() && flag->as_bool();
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
            matching.push_back(item);
        }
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

Reply saveAction(const Request& request, Stand& stand) {
    return recordAction(request, stand, true);
}

Reply deleteAction(const Request& request, Stand& stand) {
    return recordAction(request, stand, false);
}

void registerRoutes(Stand& stand) {
    stand.addSeed(&seed);
    stand.route("POST", std::string(kContent) + "/search", auth::requireBearer(&search));
    stand.route("GET", std::string(kContent) + "/get-section-events-by-user", auth::requireBearer(&sections));
    stand.route("PUT", std::string(kEvents) + "/save", auth::requireBearer(&saveAction));
    stand.route("PUT", std::string(kEvents) + "/delete", auth::requireBearer(&deleteAction));
}

const EndpointModule module("content", &registerRoutes);

} // namespace

} // namespace teststand
