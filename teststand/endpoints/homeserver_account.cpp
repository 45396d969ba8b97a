// The homeserver's per-user routes (/_matrix/client/{v3,r0}): global and room account data, room
// tags (kept as the room account data "m.tag"), push rules of the "global" rule set (kept in the
// account data "m.push_rules", so sync brings them; the predefined ".m.rule.*" ones are the server's),
// presence, profiles and the user directory search with the server's organisation filters ("regional_unit",
// "usual_unit", "title", compared without regard to case) and the lists of units and titles found.
#include "endpoint_module.h"
#include "homeserver.h"
#include "stand.h"

#include <algorithm>
#include <cctype>

namespace teststand {

namespace {

using namespace homeserver;

User& existingUser(Call& call, const std::string& userId) {
    User* user = call.world.findUser(userId);
    if (!user)
        throw MatrixError(404, "M_NOT_FOUND", "Profile was not found");
    return *user;
}

object tagsOf(Call& call, const std::string& roomId) {
    Room& room = call.world.room(roomId);
    const auto found = room.accountData.find(call.userId);
    if (found != room.accountData.end()) {
        if (const object* tag = objectAt(found->second, "m.tag"))
            return *tag;
    }
    return object{{"tags", object()}};
}

array& ruleList(Call& call, const std::string& kind) {
    static const std::set<std::string> kinds = {"override", "underride", "sender", "room", "content"};
    if (!kinds.count(kind))
        throw MatrixError(400, "M_INVALID_PARAM", "unknown rule kind " + kind);
    return call.world.pushRules(call.userId)[kind].as_array();
}

void registerRoutes(Stand& stand) {
    Homeserver& server = Homeserver::of(stand);
    clientRoute(server, "GET", "/user/{userId}/account_data/{type}", [](Call& call) {
        requireSelf(call, call.param("userId"));
        const User& user = existingUser(call, call.userId);
        const value* content = user.accountData.if_contains(call.param("type"));
        if (!content)
            throw MatrixError(404, "M_NOT_FOUND", "Account data not found");
        return ok(*content);
    });
    clientRoute(server, "PUT", "/user/{userId}/account_data/{type}", [](Call& call) {
        requireSelf(call, call.param("userId"));
        if (call.param("type") == "m.push_rules")
            throw MatrixError(400, "M_BAD_JSON", "push rules change through /pushrules");
        call.world.setAccountData(call.userId, call.param("type"), call.body());
        return ok(object());
    });
    clientRoute(server, "GET", "/user/{userId}/rooms/{roomId}/account_data/{type}", [](Call& call) {
        requireSelf(call, call.param("userId"));
        Room& room = call.world.room(call.param("roomId"));
        const auto found = room.accountData.find(call.userId);
        const value* content =
            found == room.accountData.end() ? nullptr : found->second.if_contains(call.param("type"));
        if (!content)
            throw MatrixError(404, "M_NOT_FOUND", "Room account data not found");
        return ok(*content);
    });
    clientRoute(server, "PUT", "/user/{userId}/rooms/{roomId}/account_data/{type}", [](Call& call) {
        requireSelf(call, call.param("userId"));
        call.world.room(call.param("roomId"));
        call.world.setRoomAccountData(call.userId, call.param("roomId"), call.param("type"), call.body());
        return ok(object());
    });
    clientRoute(server, "GET", "/user/{userId}/rooms/{roomId}/tags", [](Call& call) {
        requireSelf(call, call.param("userId"));
        return ok(tagsOf(call, call.param("roomId")));
    });
    clientRoute(server, "PUT", "/user/{userId}/rooms/{roomId}/tags/{tag}", [](Call& call) {
        requireSelf(call, call.param("userId"));
        const object body = call.body();
        object tags = tagsOf(call, call.param("roomId"));
        tags["tags"].as_object()[call.param("tag")] = body;
        call.world.setRoomAccountData(call.userId, call.param("roomId"), "m.tag", std::move(tags));
        return ok(object());
    });
    clientRoute(server, "DELETE", "/user/{userId}/rooms/{roomId}/tags/{tag}", [](Call& call) {
        requireSelf(call, call.param("userId"));
        object tags = tagsOf(call, call.param("roomId"));
        object kept;
        for (const auto& entry : tags["tags"].as_object()) {
            if (entry.key() != call.param("tag"))
                kept[entry.key()] = entry.value();
        }
        tags["tags"] = std::move(kept);
        call.world.setRoomAccountData(call.userId, call.param("roomId"), "m.tag", std::move(tags));
        return ok(object());
    });
    clientRoute(server, "GET", "/pushrules/", [](Call& call) {
        return ok(object{{"global", call.world.pushRules(call.userId)}});
    });
    clientRoute(server, "GET", "/pushrules/global/{kind}/{ruleId}", [](Call& call) {
        for (const value& rule : ruleList(call, call.param("kind"))) {
            if (text(rule.as_object(), "rule_id") == call.param("ruleId"))
                return ok(rule);
        }
        throw MatrixError(404, "M_NOT_FOUND", "Unknown rule");
    });
    clientRoute(server, "PUT", "/pushrules/global/{kind}/{ruleId}", [](Call& call) {
        const object body = call.body();
        const array* actions = arrayAt(body, "actions");
        if (!actions)
            throw MatrixError(400, "M_MISSING_PARAM", "\"actions\" is missing");
        const std::string kind = call.param("kind");
        if (call.param("ruleId").rfind('.', 0) == 0)
            throw MatrixError(400, "M_INVALID_PARAM", "rule ids starting with \".\" are the server's");
        object rule{
            {"rule_id", call.param("ruleId")}, {"default", false}, {"enabled", true}, {"actions", *actions}};
        if (kind == "override" || kind == "underride")
            rule["conditions"] = arrayAt(body, "conditions") ? *arrayAt(body, "conditions") : array();
        if (kind == "content") {
            if (text(body, "pattern").empty())
                throw MatrixError(400, "M_MISSING_PARAM", "\"pattern\" is missing");
            rule["pattern"] = text(body, "pattern");
        }
        array& rules = ruleList(call, kind);
        const auto found = std::find_if(rules.begin(), rules.end(), [&](const value& r) {
            return text(r.as_object(), "rule_id") == call.param("ruleId");
        });
        if (found != rules.end()) {
            *found = std::move(rule);
        } else {
            // An account's own rules come before the predefined ones, but after the master switch.
            auto at = rules.begin();
            while (at != rules.end() && text(at->as_object(), "rule_id") == ".m.rule.master")
                ++at;
            rules.insert(at, std::move(rule));
        }
        call.world.pushRulesChanged(call.userId);
        return ok(object());
    });
    clientRoute(server, "DELETE", "/pushrules/global/{kind}/{ruleId}", [](Call& call) {
        array& rules = ruleList(call, call.param("kind"));
        const auto found = std::find_if(rules.begin(), rules.end(), [&](const value& r) {
            return text(r.as_object(), "rule_id") == call.param("ruleId");
        });
        if (found == rules.end())
            throw MatrixError(404, "M_NOT_FOUND", "Unknown rule");
        rules.erase(found);
        call.world.pushRulesChanged(call.userId);
        return ok(object());
    });
    clientRoute(server, "GET", "/presence/{userId}/status", [](Call& call) {
        const User& user = existingUser(call, call.param("userId"));
        object reply{{"presence", user.presence},
                     {"last_active_ago", std::max<std::int64_t>(0, call.world.nowMs() - user.lastActiveMs)},
                     {"currently_active", user.presence == "online"}};
        if (!user.statusMsg.empty())
            reply["status_msg"] = user.statusMsg;
        return ok(reply);
    });
    clientRoute(server, "PUT", "/presence/{userId}/status", [](Call& call) {
        requireSelf(call, call.param("userId"));
        const object body = call.body();
        const std::string presence = requiredText(body, "presence");
        if (presence != "online" && presence != "offline" && presence != "unavailable")
            throw MatrixError(400, "M_INVALID_PARAM", "unknown presence " + presence);
        call.world.setPresence(call.userId, presence, text(body, "status_msg"));
        return ok(object());
    });
    clientRoute(server, "GET", "/profile/{userId}", [](Call& call) {
        const User& user = existingUser(call, call.param("userId"));
        object reply{{"displayname", user.displayName}};
        if (!user.avatarUrl.empty())
            reply["avatar_url"] = user.avatarUrl;
        return ok(reply);
    });
    clientRoute(server, "GET", "/profile/{userId}/{keyName}", [](Call& call) {
        const User& user = existingUser(call, call.param("userId"));
        const std::string key = call.param("keyName");
        if (key == "displayname")
            return ok(object{{"displayname", user.displayName}});
        if (key == "avatar_url" && !user.avatarUrl.empty())
            return ok(object{{"avatar_url", user.avatarUrl}});
        throw MatrixError(404, "M_NOT_FOUND", "Profile field not found");
    });
    clientRoute(server, "PUT", "/profile/{userId}/{keyName}", [](Call& call) {
        requireSelf(call, call.param("userId"));
        const object body = call.body();
        User& user = existingUser(call, call.userId);
        const std::string key = call.param("keyName");
        if (key == "displayname")
            user.displayName = requiredText(body, "displayname");
        else if (key == "avatar_url")
            user.avatarUrl = requiredText(body, "avatar_url");
        else
            throw MatrixError(400, "M_INVALID_PARAM", "unknown profile field " + key);
        return ok(object());
    });
    clientRoute(server, "POST", "/user_directory/search", [](Call& call) {
        const object body = call.body();
        const std::string term = folded(requiredText(body, "search_term"));
        const std::int64_t limit = integerAt(body, "limit").value_or(10);
        const object* filter = objectAt(body, "filter");
        const auto wanted = [&](std::string_view key, const std::string& have) {
            if (!filter || !filter->contains(key))
                return true;
            return folded(have) == folded(text(*filter, key));
        };
        array results;
        std::set<std::string> regionalUnits;
        std::set<std::string> usualUnits;
        std::set<std::string> titles;
        bool limited = false;
        for (const auto& [userId, user] : call.world.users()) {
            if (user.userType != "base" && user.userType != "VIP")
                continue;
            const bool matches = folded(user.displayName).find(term) != std::string::npos ||
                                 folded(userId).find(term) != std::string::npos;
            if (!matches || !wanted("regional_unit", user.regionalUnit) ||
                !wanted("usual_unit", user.usualUnit) || !wanted("title", user.title))
                continue;
            if (static_cast<std::int64_t>(results.size()) >= limit) {
                limited = true;
                break;
            }
            object entry{{"user_id", userId}, {"display_name", user.displayName}};
            if (!user.avatarUrl.empty())
                entry["avatar_url"] = user.avatarUrl;
            results.push_back(std::move(entry));
            if (!user.regionalUnit.empty())
                regionalUnits.insert(user.regionalUnit);
            if (!user.usualUnit.empty())
                usualUnits.insert(user.usualUnit);
            if (!user.title.empty())
                titles.insert(user.title);
        }
        const auto list = [](const std::set<std::string>& items) {
            array out;
            for (const std::string& item : items)
                out.push_back(value(item));
            return out;
        };
        return ok(object{{"limited", limited},
                         {"results", std::move(results)},
                         {"regional_units", list(regionalUnits)},
                         {"usual_units", list(usualUnits)},
                         {"titles", list(titles)}});
    });
}

const EndpointModule module("homeserver_account", &registerRoutes);

} // namespace

} // namespace teststand
