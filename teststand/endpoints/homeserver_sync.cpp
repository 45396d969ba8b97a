// The homeserver's session and sync routes (/_matrix/client/{v3,r0}): versions, who-am-i (with the
// server's "user_type"), logout and logout/all, filters, and sync. Sync answers at once unless a
// "timeout" is given; a sync with "since" and nothing new answers {"next_batch": since}. Filters
// come inline (JSON text) or by the id that POST .../filter gave. The server's own single-room sync
// GET /_matrix/client/v3/rooms/{roomId}/sync answers {roomId: joined-room section}, or {} when the
// caller is not in the room.
#include "endpoint_module.h"
#include "homeserver.h"
#include "stand.h"

#include <boost/json/parse.hpp>

#include <QTimer>

namespace teststand {

namespace {

using namespace homeserver;

// Answers the session routes directly, and sync through an answer object that may be used later.
// registerRoutes wires the paths; its POST filter route stores a filter under the user, and
// filterOf turns that id, or inline JSON, back into the filter for sync. sync asks the World for
// changes and either replies or leaves a waiter with the Homeserver and a timer, both holding the
// same answer. Bad input leaves these functions as a thrown MatrixError.
std::optional<value> filterOf(const Call& call, const std::string& text) {
    if (text.empty())
        return std::nullopt;
    // The first character alone picks the form. Stored ids are plain numbers such as "3", so they
    // can't be taken for JSON, while JSON with a leading space is looked up as an id and refused.
    if (text.front() == '{') {
        boost::system::error_code error;
        value parsed = boost::json::parse(text, error);
        if (error || !parsed.is_object())
            throw MatrixError(400, "M_INVALID_PARAM", "the filter is not a JSON object");
        return parsed;
    }
    const User* user = call.world.findUser(call.userId);
    // Without a user the iterator is only a placeholder and must not be compared, so the !user
    // test has to stay first in the next condition.
    const auto found = user ? user->filters.find(text) : decltype(user->filters)::const_iterator();
    if (!user || found == user->filters.end())
        throw MatrixError(400, "M_INVALID_PARAM", "unknown filter " + text);
    return found->second;
}

void sync(Homeserver& server, Call& call, const Homeserver::Answer& answer) {
    SyncRequest request;
    request.since = call.request.queryItem("since").value_or("");
    const std::string fullState = call.request.queryItem("full_state").value_or("false");
    if (fullState != "true" && fullState != "false")
        throw MatrixError(400, "M_INVALID_PARAM", "full_state must be true or false");
    request.fullState = fullState == "true";
    request.filter = filterOf(call, call.request.queryItem("filter").value_or(""));
    const std::int64_t timeoutMs = queryInteger(call.request, "timeout").value_or(0);
    SyncResult result = call.world.sync(call.userId, request);
    // Waiting needs all three: nothing new, a positive timeout and a since. A first sync with
    // timeout=30000 and no since therefore answers at once.
    if (!result.empty || timeoutMs <= 0 || request.since.empty()) {
        answer.send(ok(result.reply));
        return;
    }
    // Nothing new: wait for a change or the time-out.
    World& world = call.world;
    const std::string userId = call.userId;
    auto waiter = std::make_shared<Homeserver::Waiter>();
    // The retry runs after sync has returned, so it holds copies of userId, request and answer;
    // the World is held by reference and must outlive the waiter. It gives true when the request
    // is settled and false to keep waiting.
    waiter->retry = [&world, userId, request, answer]() {
        // The timer may have answered first; then nothing is left to do.
        if (!answer.isOpen())
            return true;
        SyncResult later = world.sync(userId, request);
        if (later.empty)
            return false;
        answer.send(ok(later.reply));
        return true;
    };
    server.addWaiter(waiter);
    // The wait is capped at 600000 ms, so timeout=900000 ends after ten minutes; the cap also
    // keeps the cast within int. Sending since back lets the client resume from the same point.
    QTimer::singleShot(static_cast<int>(std::min<std::int64_t>(timeoutMs, 600000)),
                       [answer, since = request.since] {
                           answer.send(ok(object{{"next_batch", since}}));
                       });
}

void registerRoutes(Stand& stand) {
    Homeserver& server = Homeserver::of(stand);
    server.route(
        "GET", "/_matrix/client/versions",
        [](Call&) {
            return ok(object{{"versions", array{"r0.6.1", "v1.1", "v1.5", "v1.11"}},
                             {"unstable_features", object()}});
        },
        Homeserver::Access::Public);
    clientRoute(server, "GET", "/account/whoami", [](Call& call) {
        const User* user = call.world.findUser(call.userId);
        return ok(object{
            {"user_id", call.userId}, {"user_type", user ? user->userType : "base"}, {"is_guest", false}});
    });
    clientRoute(server, "POST", "/logout", [&server](Call& call) {
        server.logout(call, false);
        return ok(object());
    });
    clientRoute(server, "POST", "/logout/all", [&server](Call& call) {
        server.logout(call, true);
        return ok(object());
    });
    clientRoute(server, "POST", "/user/{userId}/filter", [](Call& call) {
        requireSelf(call, call.param("userId"));
        const object body = call.body();
        User* user = call.world.findUser(call.userId);
        // Ids count up from "1": with two filters stored the next is "3". This stays unique only
        // while filters are not removed.
        const std::string id = std::to_string(user->filters.size() + 1);
        user->filters[id] = body;
        return ok(object{{"filter_id", id}});
    });
    clientRoute(server, "GET", "/user/{userId}/filter/{filterId}", [](Call& call) {
        requireSelf(call, call.param("userId"));
        const User* user = call.world.findUser(call.userId);
        const auto found = user->filters.find(call.param("filterId"));
        if (found == user->filters.end())
            throw MatrixError(404, "M_NOT_FOUND", "unknown filter");
        return ok(found->second);
    });
    for (const char* prefix : {"/_matrix/client/v3", "/_matrix/client/r0"}) {
        server.routeAsync(
            "GET", std::string(prefix) + "/sync",
            [&server](Call& call, const Homeserver::Answer& answer) { sync(server, call, answer); });
    }
    server.route("GET", "/_matrix/client/v3/rooms/{roomId}/sync", [](Call& call) {
        Room& room = call.world.room(call.param("roomId"));
        if (call.world.membership(room, call.userId) != "join")
            return ok(object());
        object section = call.world.roomSection(call.userId, room, 0, true, nullptr);
        section.erase("x_anything");
        return ok(object{{room.id, std::move(section)}});
    });
}

const EndpointModule module("homeserver_sync", &registerRoutes);

} // namespace

} // namespace teststand
