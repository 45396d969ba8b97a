// The portal-configuration service: the error file for mobile clients. Seeds from
// fixtures/portal-config/errors-mobile.json; /_stand/portal-config/errors replaces it (README.md).
#include "endpoint_module.h"
#include "stand.h"

#include <boost/json/object.hpp>

#include <optional>

namespace teststand {

namespace {

// When the fixture gives no value, a JSON null is stored, which errorFile answers with 404.
void seed(Stand& stand) {
    std::optional<boost::json::value> errors = stand.fixtures().readJson("portal-config/errors-mobile.json");
    stand.state()["portalConfigErrors"] = errors ? std::move(*errors) : boost::json::value();
}

Reply errorFile(const Request&, Stand& stand) {
    const boost::json::value& errors = stand.state()["portalConfigErrors"];
    // Null stands for "no file" here, whether it came from the seed or from a PUT.
    if (errors.is_null())
        return Reply::error(404, "no error file");
    return Reply::json(200, errors);
}

Reply replaceErrorFile(const Request& request, Stand& stand) {
    std::optional<boost::json::value> errors = request.json();
    if (!errors)
        return Reply::error(400, "the body must be JSON");
    // The new value replaces the old one whole and its shape isn't checked: an array or a text is
    // served as it came, and a body of null makes the GET answer 404 again.
    stand.state()["portalConfigErrors"] = std::move(*errors);
    return Reply::noContent();
}

void registerRoutes(Stand& stand) {
    stand.addSeed(&seed);
    stand.route("GET", "/portal-config/rest/errors/getErrorFile/MOBILE", &errorFile);
    stand.route("PUT", "/_stand/portal-config/errors", &replaceErrorFile);
}

const EndpointModule module("portal_config", &registerRoutes);

} // namespace

} // namespace teststand
