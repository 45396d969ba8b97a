// The notifier service: silent pushes to a user's devices (README.md).
#include "auth_tokens.h"
#include "endpoint_module.h"
#include "stand.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <optional>
#include <string>

namespace teststand {

namespace {

Reply failure(std::string_view message) {
    return Reply::json(
        400,
        boost::json::object{
            {"success", false},
            {"errors", boost::json::array{boost::json::object{{"code", "NTF-E0001"}, {"message", message}}}},
        });
}

// The shape the service insists on; the content itself is opaque to it.
std::optional<std::string> shapeError(const boost::json::object& body) {
    const boost::json::value* receivers = body.if_contains("receivers");
    if (!receivers || !receivers->is_array() || receivers->as_array().empty())
        return "\"receivers\" must be a non-empty list";
    for (const boost::json::value& receiver : receivers->as_array()) {
        const boost::json::object* fields = receiver.if_object();
        if (!fields || !fields->contains("receiverIdentifier") ||
            !fields->at("receiverIdentifier").is_string() || !fields->contains("receiverType") ||
            !fields->at("receiverType").is_string())
            return "each receiver needs \"receiverIdentifier\" and \"receiverType\" texts";
    }
    const boost::json::value* provider = body.if_contains("provider");
    if (!provider || !provider->is_string())
        return "\"provider\" must be a text";
    const boost::json::value* meta = body.if_contains("meta");
    if (!meta || !meta->is_object())
        return "\"meta\" must be an object";
    const boost::json::value* content = meta->as_object().if_contains("content");
    if (content && !content->is_string())
        return "\"meta\".\"content\" must be a text";
    return std::nullopt;
}

Reply sendSynchronized(const Request& request, Stand&) {
    const std::optional<boost::json::value> body = request.json();
    if (!body || !body->is_object())
        return failure("The body must be a JSON object");
    if (std::optional<std::string> error = shapeError(body->as_object()))
        return failure(*error);
    if (!request.header("App-Id") || !request.header("System-Id"))
        return failure("\"App-Id\" and \"System-Id\" headers are required");
    return Reply::json(200, boost::json::object{{"success", true}, {"errors", boost::json::array()}});
}

void registerRoutes(Stand& stand) {
    stand.route("POST", "/notifier-service/rest/notification/send/synchronized",
                auth::requireBearer(&sendSynchronized));
}

const EndpointModule module("notifier", &registerRoutes);

} // namespace

} // namespace teststand
