// The homeserver's TURN servers for calls:
//
// - GET /_matrix/client/{v3,r0}/voip/turnServer → {"username", "password", "uris", "ttl"}; no URIs
//   until a test sets some
// - PUT /_stand/homeserver/turn, {"username"?, "password"?, "uris"?: [texts], "ttl"?: seconds,
//   "failStatus"?: status} → 204: the next replies; with "failStatus" the request answers that status
//   with M_UNKNOWN. A reset forgets it.
#include "endpoint_module.h"
#include "homeserver.h"
#include "stand.h"

#include <boost/json/parse.hpp>

namespace teststand {

namespace {

using namespace homeserver;

constexpr std::string_view kTurnKey = "homeserver.turn";

object turnOf(Stand& stand) {
    if (const value* stored = stand.state().if_contains(kTurnKey); stored && stored->is_object())
        return stored->get_object();
    return object{{"username", ""}, {"password", ""}, {"uris", array()}, {"ttl", 86400}};
}

Reply badRequest(const std::string& reason) {
    return Reply::json(400, object{{"error", reason}});
}

void registerRoutes(Stand& stand) {
    Homeserver& server = Homeserver::of(stand);
    clientRoute(server, "GET", "/voip/turnServer", [&stand](Call&) {
        object turn = turnOf(stand);
        if (const value* status = turn.if_contains("failStatus"); status && status->is_int64())
            return matrixError(int(status->get_int64()), "M_UNKNOWN", "the TURN servers are not available");
        return ok(turn);
    });
    stand.route("PUT", "/_stand/homeserver/turn", [](const Request& request, Stand& stand) {
        boost::system::error_code error;
        value parsed = boost::json::parse(request.body, error);
        if (error || !parsed.is_object())
            return badRequest("the body must be a JSON object");
        object turn = turnOf(stand);
        turn.erase("failStatus");
        for (const auto& [key, field] : parsed.get_object()) {
            if ((key == "username" || key == "password") && field.is_string()) {
                turn[key] = field;
            } else if (key == "uris" && field.is_array()) {
                for (const value& uri : field.get_array()) {
                    if (!uri.is_string())
                        return badRequest("uris must be texts");
                }
                turn[key] = field;
            } else if ((key == "ttl" || key == "failStatus") && field.is_int64()) {
                turn[key] = field;
            } else {
                return badRequest("unknown or mistyped field " + std::string(key));
            }
        }
        stand.state()[kTurnKey] = std::move(turn);
        return Reply::noContent();
    });
}

const EndpointModule module("homeserver_voip", &registerRoutes);

} // namespace

} // namespace teststand
