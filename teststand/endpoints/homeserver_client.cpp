// What a standard Matrix client asks of a homeserver around its sign-in and start, so that one can
// use the stand as its server (/_matrix/client/{v3,r0} unless noted):
//
// - GET /login → {"flows": [{"type": "m.login.password"}]}; POST /login with "m.login.password" and an
//   "m.id.user" identifier (or the older "user" member) takes the Matrix localpart
//   ("ivan.petrov_go.lumo.test"), the full Matrix id or the portal login, with the account's portal
//   password; it answers user_id, access_token (a portal token, so every route of the stand takes
//   it), device_id (the one asked for, else a new one) and home_server. A wrong password, an unknown
//   account, an account that needs a one-time code or one that is locked out: 403 M_FORBIDDEN.
// - GET /capabilities, /joined_rooms, /devices, /devices/{deviceId} (the devices that signed in
//   with a password), /pushers (none), /thirdparty/protocols ({}), /rooms/{roomId}/aliases;
//   POST /rooms/{roomId}/ban. The TURN servers are homeserver_voip.cpp's.
// - GET /room_keys/version → 404 M_NOT_FOUND (no key backup).
// - POST /keys/upload (a device that signed in with a password: keeps its device keys, one-time and
//   fallback keys, answers "one_time_key_counts"; a portal token has no device: 404 M_UNRECOGNIZED),
//   POST /keys/query (the device keys uploaded, else empty maps per user).
#include "auth_tokens.h"
#include "endpoint_module.h"
#include "homeserver.h"
#include "stand.h"

#include <algorithm>
#include <cctype>

namespace teststand {

namespace {

using namespace homeserver;

// Long enough that a client, which has no refresh token, never sees its token end in a run.
constexpr std::int64_t kMatrixTokenLifetimeSeconds = 10LL * 365 * 24 * 3600;

std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The portal login that a Matrix client names by localpart, Matrix id or the login itself.
std::optional<std::string> portalLoginFor(Stand& stand, const World& world, const std::string& name) {
    const std::string wanted = lowered(name);
    for (const std::string& login : auth::portalLogins(stand)) {
        const std::string userId = lowered(world.userIdForLogin(login));
        const std::string localpart = userId.substr(1, userId.find(':') - 1);
        if (wanted == lowered(login) || wanted == userId || wanted == localpart)
            return login;
    }
    return std::nullopt;
}

Reply login(Homeserver& server, Call& call) {
    const object body = call.body();
    if (requiredText(body, "type") != "m.login.password")
        throw MatrixError(400, "M_UNKNOWN", "Bad login type: only m.login.password is offered");
    std::string name;
    if (const value* identifier = body.if_contains("identifier")) {
        if (!identifier->is_object())
            throw MatrixError(400, "M_BAD_JSON", "\"identifier\" must be an object");
        if (requiredText(identifier->get_object(), "type") != "m.id.user")
            throw MatrixError(400, "M_UNKNOWN", "Unknown login identifier type: only m.id.user is offered");
        name = requiredText(identifier->get_object(), "user");
    } else if (body.contains("user")) {
        name = requiredText(body, "user");
    } else {
        throw MatrixError(400, "M_MISSING_PARAM", "\"identifier\" is missing");
    }
    const std::string password = requiredText(body, "password");
    const std::string deviceId = body.contains("device_id") ? requiredText(body, "device_id") : std::string();
    const std::string displayName = body.contains("initial_device_display_name")
                                        ? requiredText(body, "initial_device_display_name")
                                        : std::string();

    const std::optional<std::string> portalLogin = portalLoginFor(server.stand(), call.world, name);
    std::string reason = "Invalid username or password";
    const std::optional<auth::TokenPair> tokens =
        portalLogin ? auth::signInWithPassword(server.stand(), *portalLogin, password,
                                               kMatrixTokenLifetimeSeconds, reason)
                    : std::nullopt;
    if (!tokens)
        throw MatrixError(403, "M_FORBIDDEN", reason);
    const std::string userId = call.world.userForLogin(*portalLogin).id;
    const Homeserver::Device& device = server.signIn(userId, deviceId, displayName, tokens->accessToken);
    return ok(object{{"user_id", userId},
                     {"access_token", tokens->accessToken},
                     {"device_id", device.id},
                     {"home_server", call.world.serverName()}});
}

object deviceEntry(const Homeserver::Device& device) {
    object entry{
        {"device_id", device.id}, {"last_seen_ts", device.lastSeenMs}, {"last_seen_ip", "127.0.0.1"}};
    if (!device.displayName.empty())
        entry["display_name"] = device.displayName;
    return entry;
}

const object* optionalObject(const object& body, std::string_view key) {
    const value* member = body.if_contains(key);
    if (!member)
        return nullptr;
    if (!member->is_object())
        throw MatrixError(400, "M_BAD_JSON", "\"" + std::string(key) + "\" must be an object");
    return &member->get_object();
}

Reply uploadKeys(Homeserver& server, Call& call) {
    const object body = call.body();
    Homeserver::Device* device = server.deviceOfToken(call.userId, call.token());
    if (!device)
        throw MatrixError(404, "M_UNRECOGNIZED", "keys are kept only for devices that signed in with /login");
    if (const object* keys = optionalObject(body, "device_keys")) {
        if (text(*keys, "user_id") != call.userId || text(*keys, "device_id") != device->id)
            throw MatrixError(400, "M_INVALID_PARAM", "the device keys name another user or device");
        device->deviceKeys = *keys;
    }
    if (const object* keys = optionalObject(body, "one_time_keys")) {
        for (const auto& key : *keys)
            device->oneTimeKeys[key.key()] = key.value();
    }
    if (const object* keys = optionalObject(body, "fallback_keys")) {
        for (const auto& key : *keys)
            device->fallbackKeys[key.key()] = key.value();
    }
    object counts{{"signed_curve25519", 0}};
    for (const auto& key : device->oneTimeKeys) {
        const std::string_view id = key.key();
        const std::string algorithm(id.substr(0, id.find(':')));
        counts[algorithm] = (counts.contains(algorithm) ? counts[algorithm].as_int64() : 0) + 1;
    }
    return ok(object{{"one_time_key_counts", std::move(counts)}});
}

Reply queryKeys(Homeserver& server, Call& call) {
    const object body = call.body();
    const object* wanted = optionalObject(body, "device_keys");
    if (!wanted)
        throw MatrixError(400, "M_MISSING_PARAM", "\"device_keys\" is missing");
    object deviceKeys;
    for (const auto& entry : *wanted) {
        if (!entry.value().is_array())
            throw MatrixError(400, "M_BAD_JSON",
                              "the device list of " + std::string(entry.key()) + " must be an array");
        const array& ids = entry.value().get_array();
        object ofUser;
        for (const Homeserver::Device* device : server.devicesOf(std::string(entry.key()))) {
            const bool asked = ids.empty() || std::any_of(ids.begin(), ids.end(), [&](const value& id) {
                                   return id.is_string() && id.get_string() == device->id;
                               });
            if (asked && !device->deviceKeys.empty())
                ofUser[device->id] = device->deviceKeys;
        }
        deviceKeys[entry.key()] = std::move(ofUser);
    }
    return ok(object{{"device_keys", std::move(deviceKeys)}, {"failures", object()}});
}

void registerRoutes(Stand& stand) {
    Homeserver& server = Homeserver::of(stand);
    clientRoute(
        server, "GET", "/login",
        [](Call&) {
            return ok(object{{"flows", array{object{{"type", "m.login.password"}}}}});
        },
        Homeserver::Access::Public);
    clientRoute(
        server, "POST", "/login", [&server](Call& call) { return login(server, call); },
        Homeserver::Access::Public);
    clientRoute(server, "GET", "/capabilities", [](Call&) {
        return ok(object{
            {"capabilities",
             object{{"m.change_password", object{{"enabled", false}}},
                    {"m.room_versions", object{{"default", "10"}, {"available", object{{"10", "stable"}}}}},
                    {"m.set_displayname", object{{"enabled", true}}},
                    {"m.set_avatar_url", object{{"enabled", true}}},
                    {"m.3pid_changes", object{{"enabled", false}}}}}});
    });
    clientRoute(server, "GET", "/joined_rooms", [](Call& call) {
        array rooms;
        for (const auto& [id, room] : call.world.rooms()) {
            if (!room.deleted && call.world.membership(room, call.userId) == "join")
                rooms.emplace_back(id);
        }
        return ok(object{{"joined_rooms", std::move(rooms)}});
    });
    clientRoute(server, "GET", "/devices", [&server](Call& call) {
        array devices;
        for (const Homeserver::Device* device : server.devicesOf(call.userId))
            devices.push_back(deviceEntry(*device));
        return ok(object{{"devices", std::move(devices)}});
    });
    clientRoute(server, "GET", "/devices/{deviceId}", [&server](Call& call) {
        const Homeserver::Device* device = server.findDevice(call.userId, call.param("deviceId"));
        if (!device)
            throw MatrixError(404, "M_NOT_FOUND", "Unknown device");
        return ok(deviceEntry(*device));
    });
    clientRoute(server, "GET", "/pushers", [](Call&) { return ok(object{{"pushers", array()}}); });
    clientRoute(server, "GET", "/thirdparty/protocols", [](Call&) { return ok(object()); });
    clientRoute(server, "GET", "/rooms/{roomId}/aliases", [](Call& call) {
        const Room& room = call.world.room(call.param("roomId"));
        if (call.world.membership(room, call.userId) != "join")
            throw MatrixError(403, "M_FORBIDDEN", "You are not in the room");
        array aliases;
        for (const std::string& alias : call.world.aliasesOf(room.id))
            aliases.emplace_back(alias);
        return ok(object{{"aliases", std::move(aliases)}});
    });
    clientRoute(server, "POST", "/rooms/{roomId}/ban", [](Call& call) {
        const object body = call.body();
        const value* reason = body.if_contains("reason");
        call.world.ban(call.userId, call.param("roomId"), requiredText(body, "user_id"),
                       reason && reason->is_string() ? std::optional<std::string>(reason->get_string())
                                                     : std::nullopt);
        return ok(object());
    });
    clientRoute(server, "GET", "/room_keys/version",
                [](Call&) -> Reply { throw MatrixError(404, "M_NOT_FOUND", "No current backup version"); });
    clientRoute(server, "POST", "/keys/upload", [&server](Call& call) { return uploadKeys(server, call); });
    clientRoute(server, "POST", "/keys/query", [&server](Call& call) { return queryKeys(server, call); });
}

const EndpointModule module("homeserver_client", &registerRoutes);

} // namespace

} // namespace teststand
