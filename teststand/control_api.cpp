/*
 * Serves the stand-wide control actions under "_stand". isControlPath recognises such a path by
 * its first segment; handleControl then picks the action from the second segment, checks the HTTP
 * method and calls the matching part of the Stand. The functions keep no state of their own, so
 * what a call changes lives in the Stand or behind releaseDelayedReplies. An unknown name gives
 * 404, and a known name with an unsupported method gives 405.
 */
#include "control_api.h"

#include "http_server.h"
#include "stand.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <charconv>

namespace teststand {

namespace {

// A 405 answer has to name the accepted methods in its Allow header, so callers pass the same list
// that they test for.
Reply methodNotAllowed(std::string_view allowed) {
    Reply reply = Reply::error(405, "method not allowed");
    reply.setHeader("Allow", std::string(allowed));
    return reply;
}

} // namespace

// The emptiness test comes first because front() on an empty vector is undefined. Later segments
// don't matter: /_stand/auth/users is a control path too.
bool isControlPath(const std::vector<std::string>& segments) {
    return !segments.empty() && segments.front() == "_stand";
}

Reply handleControl(Stand& stand, const Request& request, const std::vector<std::string>& segments) {
    // For a bare /_stand the name stays empty, and the length check below answers 404.
    const std::string name = segments.size() >= 2 ? segments[1] : std::string();
    // Deleting a script is the one action here with a third segment, so it has to be handled
    // before other lengths than two are refused.
    if (segments.size() == 3 && name == "script") {
        if (request.method != "DELETE")
            return methodNotAllowed("DELETE");
        const std::string& idText = segments[2];
        std::int64_t id = 0;
        const auto [end, parseError] = std::from_chars(idText.data(), idText.data() + idText.size(), id);
        // The whole segment must be a number: "12" is accepted, while "12a" stops early and a
        // number too large for 64 bits sets parseError. The order matters, since remove runs only
        // with a fully parsed id.
        if (parseError != std::errc() || end != idText.data() + idText.size() || !stand.scripts().remove(id))
            return Reply::error(404, "no such script");
        return Reply::noContent();
    }
    if (segments.size() != 2)
        return Reply::error(404, "no such control endpoint");
    const std::string& method = request.method;
    if (name == "health") {
        if (method != "GET")
            return methodNotAllowed("GET");
        return Reply::json(200, boost::json::object{{"status", "ok"}});
    }
    if (name == "requests") {
        if (method == "GET")
            return Reply::json(200, stand.log().toJson(request.queryItem("path").value_or(std::string())));
        if (method == "DELETE") {
            stand.log().clear();
            return Reply::noContent();
        }
        return methodNotAllowed("GET, DELETE");
    }
    if (name == "script") {
        if (method != "POST")
            return methodNotAllowed("POST");
        std::string error;
        const std::optional<std::int64_t> id = stand.scripts().add(request.body, error);
        if (!id)
            return Reply::error(400, error);
        return Reply::json(200, boost::json::object{{"id", *id}});
    }
    if (name == "clock") {
        if (method == "GET")
            return Reply::json(200, stand.clock().toJson());
        if (method != "PUT")
            return methodNotAllowed("GET, PUT");
        const std::optional<boost::json::value> body = request.json();
        if (!body)
            return Reply::error(400, "the clock takes a JSON object {\"today\", \"zone\"}");
        // setClock returns a text only when it refuses the body; otherwise the reply shows the
        // clock as it stands after the change.
        if (std::optional<std::string> error = stand.setClock(*body))
            return Reply::error(400, *error);
        return Reply::json(200, stand.clock().toJson());
    }
    if (name == "release") {
        if (method != "POST")
            return methodNotAllowed("POST");
        return Reply::json(200, boost::json::object{{"sent", releaseDelayedReplies()}});
    }
    if (name == "reset") {
        if (method != "POST")
            return methodNotAllowed("POST");
        stand.reset();
        return Reply::noContent();
    }
    return Reply::error(404, "no such control endpoint");
}

} // namespace teststand
