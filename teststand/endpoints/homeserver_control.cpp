// Control routes of the homeserver (/_stand/homeserver/; not recorded, never scripted). Users are
// named by login (made on first sight, as a sign-in would) or by Matrix id. A refused change
// answers 400 {"error", "errcode"}. Route, body, answer:
//
// - GET /_stand/homeserver → {"serverName", "position", "users", "rooms"}
// - PUT /_stand/homeserver/world, a world document (as fixtures/homeserver/world.json) → 204; "{standUrl}"
//   in any of its texts reads as the stand's own address
// - POST /_stand/homeserver/users, {"login"} → {"user_id"}
// - GET /_stand/homeserver/users/{user} → the user's profile, account data, folders, white list
// - POST /_stand/homeserver/rooms, {"creator", "members"?: [users], createRoom fields} → {"room_id"}
// - GET /_stand/homeserver/rooms/{roomId} → {"state", "timeline", "visibility", "deleted"} (raw events)
// - POST /_stand/homeserver/send, {"sender", "roomId", "type", "content", "stateKey"?, "txnId"?,
//   "originServerTs"?} → {"event_id"}; type "m.room.redaction" takes "redacts" and redacts that event;
//   "originServerTs" (ms since the epoch) dates a message, so that tests order events by time
//   without relying on two sends landing in different milliseconds
// - POST /_stand/homeserver/kick, {"sender", "roomId", "user", "reason"?} → 204: the sender removes
//   the user from the room, under the same rules as the client's kick
// - POST /_stand/homeserver/media?user=&filename=, the file's bytes with their Content-Type →
//   {"content_uri": "mxc://server/id"}: the file stored as that user uploaded it
// - POST /_stand/homeserver/receipt, {"user", "roomId", "eventId"} → 204: the user's read receipt
// - POST /_stand/homeserver/typing, {"user", "roomId", "typing"?: true, "timeoutMs"?: 30000} → 204
// - POST /_stand/homeserver/generate, {"user", "rooms": N, "events": M} → {"rooms": [ids]}
// - PATCH /_stand/homeserver/config, members of the server's settings ("max_upload_size", ...) → 204
// - PUT /_stand/homeserver/leak-words, {"words": [...]} → 204: such sends answer 400 DLP-E0004
// - POST /_stand/homeserver/rate-limit, {"path", "method"?, "retryAfterMs", "times"?} → 204: 429
//   M_LIMIT_EXCEEDED
// - POST /_stand/homeserver/presence, {"user", "presence", "statusMsg"?} → 204
// - GET /_stand/homeserver/violations → {"violations": [...], "specError"?}
// - DELETE /_stand/homeserver/violations → 204
#include "endpoint_module.h"
#include "homeserver.h"
#include "stand.h"

#include <boost/json/parse.hpp>

namespace teststand {

namespace {

using namespace homeserver;

// Parses the request's body into an object for the handlers below. The answer is a copy, since the
// parsed value is local. An empty body is a parse error and "[1]" is no object, so both are
// refused with M_BAD_JSON, while "{}" passes and leaves missing members to the handler.
object bodyOf(const Request& request) {
    boost::system::error_code error;
    boost::json::parse_options options;
    // Boost.JSON stops at a nesting depth of 32 by default, which would turn a deeper document
    // into a parse error here; 1024 lets deeply nested event contents and world documents through.
    options.max_depth = 1024;
    // This overload reports through the error code and does not throw on bad JSON, so the failure
    // can be given the same shape as the other refusals. The empty third argument keeps the
    // default memory storage.
    value parsed = boost::json::parse(request.body, error, {}, options);
    if (error || !parsed.is_object())
        throw MatrixError(400, "M_BAD_JSON", "the body must be a JSON object");
    return parsed.get_object();
}

// Wraps a handler that wants the homeserver into one the stand can route. The homeserver is looked
// up at each request, not held in the lambda, and a handler refuses a request by throwing
// MatrixError. Other exceptions are not caught here and go on to the stand.
Stand::Handler control(std::function<Reply(Homeserver&, const Request&)> handler) {
    return [handler = std::move(handler)](const Request& request, Stand& stand) {
        try {
            return handler(Homeserver::of(stand), request);
        } catch (const MatrixError& error) {
            // The status carried by the error is dropped on purpose of the contract above: a
            // MatrixError made with 403 or 404 still answers 400, and only "errcode" tells them
            // apart. A handler that wants another status must return its Reply, as the two 404
            // answers below do.
            return Reply::json(400, object{{"error", error.what()}, {"errcode", error.errcode()}});
        }
    };
}

// Turns whatever name a test used into a full user id. The id is returned by value, so callers may
// keep it while further users are made. As the lookup can add a user, a request refused at a later
// step may still leave its users behind.
std::string userOf(World& world, const std::string& name) {
    return world.userForLogin(name).id;
}

// Rooms do not hold events but positions in the world's one event list, so both the state and the
// timeline are resolved here. The indices must come from the same world. Events are copied as
// stored, without the per-user view that clientEvent gives in the client routes, and in the order
// of the indices.
array rawEvents(World& world, const std::vector<std::size_t>& indices) {
    array out;
    for (const std::size_t index : indices)
        out.push_back(world.events()[index].event);
    return out;
}

void registerRoutes(Stand& stand) {
    // The result is dropped, so the call matters only for its effect on the stand before the
    // routes exist; the handlers fetch the homeserver again through control().
    Homeserver::of(stand);
    stand.route("GET", "/_stand/homeserver", control([](Homeserver& server, const Request&) {
                    World& world = server.world();
                    array users;
                    for (const auto& [id, user] : world.users())
                        users.push_back(value(id));
                    array rooms;
                    for (const auto& [id, room] : world.rooms())
                        rooms.push_back(value(id));
                    return Reply::json(200, object{{"serverName", world.serverName()},
                                                   {"position", world.position()},
                                                   {"users", std::move(users)},
                                                   {"rooms", std::move(rooms)}});
                }));
    stand.route("PUT", "/_stand/homeserver/world", control([](Homeserver& server, const Request& request) {
                    // The body is parsed before loadWorld is entered, so text that is not a JSON
                    // object is refused without touching the world.
                    server.loadWorld(bodyOf(request));
                    return Reply::noContent();
                }));
    stand.route(
        "POST", "/_stand/homeserver/users", control([](Homeserver& server, const Request& request) {
            const object body = bodyOf(request);
            return Reply::json(200, object{{"user_id", userOf(server.world(), requiredText(body, "login"))}});
        }));
    stand.route("GET", "/_stand/homeserver/users/{user}",
                control([](Homeserver& server, const Request& request) {
                    World& world = server.world();
                    // The name is tried as a Matrix id first and as a login second. userOf would
                    // not do here: it makes an unknown user, so a mere look would change the world
                    // and the 404 below could not happen.
                    User* user = world.findUser(request.param("user"));
                    if (!user)
                        user = world.findUser(world.userIdForLogin(request.param("user")));
                    if (!user)
                        return Reply::error(404, "no such user");
                    array whitelist;
                    for (const std::string& id : user->whitelist)
                        whitelist.push_back(value(id));
                    return Reply::json(200, object{{"user_id", user->id},
                                                   {"displayName", user->displayName},
                                                   {"userType", user->userType},
                                                   {"presence", user->presence},
                                                   {"accountData", user->accountData},
                                                   {"folders", user->folders},
                                                   {"whitelist", std::move(whitelist)}});
                }));
    stand.route("POST", "/_stand/homeserver/rooms", control([](Homeserver& server, const Request& request) {
                    World& world = server.world();
                    // Taken as a changeable copy, because the same object is trimmed below and
                    // then handed to createRoom as its request.
                    object body = bodyOf(request);
                    const std::string creator = userOf(world, requiredText(body, "creator"));
                    // Members are resolved before the room is made. Entries that are not strings
                    // are passed over without an error: ["anna", 5] yields one member.
                    std::vector<std::string> members;
                    if (const array* list = arrayAt(body, "members")) {
                        for (const value& member : *list) {
                            if (member.is_string())
                                members.push_back(userOf(world, std::string(member.get_string())));
                        }
                    }
                    // These two belong to this route only. Once they are gone, what is left is the
                    // createRoom request itself, so any other field of the body reaches createRoom
                    // unchanged.
                    body.erase("creator");
                    body.erase("members");
                    // Only a missing preset is filled in; one that the test names is left as it
                    // is.
                    if (!body.contains("preset"))
                        body["preset"] = "private_chat";
                    const std::string roomId = world.createRoom(creator, body);
                    // Joins happen after the room exists and nothing is rolled back: if an invite
                    // or join is refused halfway, the answer is an error but the room and the
                    // earlier joins remain.
                    for (const std::string& member : members) {
                        // Someone already joined is skipped, which covers the creator named among
                        // the members and a member named twice: for ["anna", "anna"] the second
                        // pass finds "join" and does nothing. The membership is read afresh each
                        // time, since the calls in this loop change it.
                        if (world.membership(world.room(roomId), member) != "join") {
                            // A member who is already invited, for instance through an "invite"
                            // field passed on to createRoom, is not invited twice. Everyone else
                            // needs the creator's invite first, so that the join also works in a
                            // private room.
                            if (world.membership(world.room(roomId), member) != "invite")
                                world.invite(creator, roomId, member);
                            world.join(member, roomId);
                        }
                    }
                    return Reply::json(200, object{{"room_id", roomId}});
                }));
    stand.route("GET", "/_stand/homeserver/rooms/{roomId}",
                control([](Homeserver& server, const Request& request) {
                    World& world = server.world();
                    Room* room = world.findRoom(request.param("roomId"));
                    if (!room)
                        return Reply::error(404, "no such room");
                    // The room's state maps a key to the index of the event now holding it, so
                    // only current state is listed, in the map's own order. An event that is both
                    // current state and part of the timeline shows up in both lists.
                    std::vector<std::size_t> state;
                    for (const auto& [key, index] : room->state)
                        state.push_back(index);
                    return Reply::json(200, object{{"state", rawEvents(world, state)},
                                                   {"timeline", rawEvents(world, room->timeline)},
                                                   {"visibility", room->visibility},
                                                   {"deleted", room->deleted}});
                }));
    stand.route("POST", "/_stand/homeserver/send", control([](Homeserver& server, const Request& request) {
                    World& world = server.world();
                    const object body = bodyOf(request);
                    // The sender is resolved before the other members are read, so a new login
                    // stays in the world even when the rest of the body is refused.
                    const std::string sender = userOf(world, requiredText(body, "sender"));
                    // Content may be left out: each branch below then sends an empty object.
                    const object* content = objectAt(body, "content");
                    const std::string type = requiredText(body, "type");
                    std::string id;
                    // The order of the branches decides what is sent. A redaction is recognised by
                    // its type before "stateKey" is looked at, so a stray "stateKey" does not turn
                    // it into a state event.
                    if (type == "m.room.redaction")
                        id = world.redact(sender, requiredText(body, "roomId"), requiredText(body, "redacts"),
                                          content ? *content : object(), text(body, "txnId"));
                    else if (body.contains("stateKey"))
                        id = world.sendState(sender, requiredText(body, "roomId"), type,
                                             requiredText(body, "stateKey"), content ? *content : object());
                    else
                        id = world.send(sender, requiredText(body, "roomId"), type,
                                        content ? *content : object(), text(body, "txnId"),
                                        integerAt(body, "originServerTs"));
                    return Reply::json(200, object{{"event_id", id}});
                }));
    stand.route("POST", "/_stand/homeserver/kick", control([](Homeserver& server, const Request& request) {
                    World& world = server.world();
                    const object body = bodyOf(request);
                    // A missing reason is passed as no value, which is kept distinct from an empty
                    // text.
                    const std::optional<std::string> reason =
                        body.contains("reason") ? std::optional<std::string>(requiredText(body, "reason")) : std::nullopt;
                    // C++ leaves the order in which these arguments are evaluated open, so with
                    // several members missing it is not fixed which one the error names.
                    world.kick(userOf(world, requiredText(body, "sender")), requiredText(body, "roomId"),
                               userOf(world, requiredText(body, "user")), reason);
                    return Reply::noContent();
                }));
    stand.route("POST", "/_stand/homeserver/media", control([](Homeserver& server, const Request& request) {
                    World& world = server.world();
                    // The user comes from the query because the body is the file itself and is
                    // never parsed as JSON.
                    const std::string user = request.queryItem("user").value_or("");
                    if (user.empty())
                        throw MatrixError(400, "M_MISSING_PARAM", "the file needs the user who stores it");
                    (void)userOf(world, user);
                    Media media;
                    media.bytes = request.body;
                    // A file without a Content-Type is stored as plain bytes, and one without a
                    // name gets an empty name.
                    media.contentType = request.header("Content-Type").value_or("application/octet-stream");
                    media.fileName = request.queryItem("filename").value_or("");
                    return Reply::json(200, object{{"content_uri", world.storeMedia(std::move(media))}});
                }));
    stand.route("POST", "/_stand/homeserver/receipt", control([](Homeserver& server, const Request& request) {
                    World& world = server.world();
                    const object body = bodyOf(request);
                    world.setReceipt(userOf(world, requiredText(body, "user")), requiredText(body, "roomId"),
                                     requiredText(body, "eventId"));
                    return Reply::noContent();
                }));
    stand.route("POST", "/_stand/homeserver/typing", control([](Homeserver& server, const Request& request) {
                    World& world = server.world();
                    const object body = bodyOf(request);
                    const value* typing = body.if_contains("typing");
                    // Only a literal false stops the typing. A missing member and one of another
                    // type both count as true, so even "typing": "false", being a string, starts
                    // it.
                    world.setTyping(userOf(world, requiredText(body, "user")), requiredText(body, "roomId"),
                                    !typing || !typing->is_bool() || typing->get_bool(),
                                    integerAt(body, "timeoutMs").value_or(30000));
                    return Reply::noContent();
                }));
    stand.route(
        "POST", "/_stand/homeserver/generate", control([](Homeserver& server, const Request& request) {
            World& world = server.world();
            const object body = bodyOf(request);
            const std::string user = userOf(world, requiredText(body, "user"));
            const std::int64_t roomCount = integerAt(body, "rooms").value_or(0);
            const std::int64_t eventCount = integerAt(body, "events").value_or(0);
            // Bounds the work of one request. The 10 added per room makes empty rooms count too:
            // 1000 rooms of 4990 events give 1000 * 5000 = 5000000 and pass, 4991 events give
            // 5001000 and are refused, and without events the limit is 500000 rooms. Missing
            // numbers count as 0 and make nothing.
            if (roomCount < 0 || eventCount < 0 || roomCount * (eventCount + 10) > 5000000)
                throw MatrixError(400, "M_INVALID_PARAM", "rooms and events must be small whole numbers");
            array ids;
            for (std::int64_t r = 0; r < roomCount; ++r) {
                // Names and bodies are numbered from 1 in the order of making, so a test can tell
                // from a text which room or message it sees. The ids are returned in that same
                // order.
                const std::string roomId = world.createRoom(
                    user, object{{"preset", "private_chat"}, {"name", "Комната " + std::to_string(r + 1)}});
                for (std::int64_t e = 0; e < eventCount; ++e)
                    world.send(user, roomId, "m.room.message",
                               object{{"msgtype", "m.text"}, {"body", "Сообщение " + std::to_string(e + 1)}});
                ids.push_back(value(roomId));
            }
            return Reply::json(200, object{{"rooms", std::move(ids)}});
        }));
    stand.route("PATCH", "/_stand/homeserver/config", control([](Homeserver& server, const Request& request) {
                    server.world().patchConfig(bodyOf(request));
                    return Reply::noContent();
                }));
    stand.route("PUT", "/_stand/homeserver/leak-words",
                control([](Homeserver& server, const Request& request) {
                    const object body = bodyOf(request);
                    // The whole list is built and then handed over, so words are not added to
                    // earlier ones here. Without a list in "words" an empty one is still passed
                    // on. Entries that are not strings are skipped.
                    std::vector<std::string> words;
                    if (const array* list = arrayAt(body, "words")) {
                        for (const value& word : *list) {
                            if (word.is_string())
                                words.emplace_back(word.get_string());
                        }
                    }
                    server.world().setLeakWords(std::move(words));
                    return Reply::noContent();
                }));
    stand.route(
        "POST", "/_stand/homeserver/rate-limit", control([](Homeserver& server, const Request& request) {
            const object body = bodyOf(request);
            std::string error;
            // A path that does not parse leaves the pattern empty and puts the cause into error,
            // which then follows the word "path" in the refusal.
            std::optional<RoutePattern> pattern = RoutePattern::tryParse(requiredText(body, "path"), error);
            if (!pattern)
                throw MatrixError(400, "M_INVALID_PARAM", "path " + error);
            // Left without a value when the body names no method, so that limitRate can tell "not
            // given" from a given method. A body with "path" alone asks for one refusal with a
            // delay of 1000 ms.
            std::optional<std::string> method;
            if (body.contains("method"))
                method = requiredText(body, "method");
            server.limitRate(method, std::move(*pattern), integerAt(body, "retryAfterMs").value_or(1000),
                             integerAt(body, "times").value_or(1));
            return Reply::noContent();
        }));
    stand.route("POST", "/_stand/homeserver/presence",
                control([](Homeserver& server, const Request& request) {
                    const object body = bodyOf(request);
                    World& world = server.world();
                    world.setPresence(userOf(world, requiredText(body, "user")),
                                      requiredText(body, "presence"), text(body, "statusMsg"));
                    return Reply::noContent();
                }));
    stand.route("GET", "/_stand/homeserver/violations", control([](Homeserver& server, const Request&) {
                    object reply{{"violations", server.violations()}};
                    // The result is dropped: the call is there for its effect, and it must stay
                    // ahead of specError(), which is read right after it. "specError" is added
                    // only when there is a text to show.
                    server.spec();
                    if (!server.specError().empty())
                        reply["specError"] = server.specError();
                    return Reply::json(200, reply);
                }));
    stand.route("DELETE", "/_stand/homeserver/violations", control([](Homeserver& server, const Request&) {
                    server.clearViolations();
                    return Reply::noContent();
                }));
}

// Built during static initialisation, this object hands registerRoutes to the endpoint modules.
// Everything else here is in an unnamed namespace, so no other code refers to this file by name;
// if it is ever put into a static library, a linker may leave it out and the routes with it.
const EndpointModule module("homeserver_control", &registerRoutes);

} // namespace

} // namespace teststand
