// The usage-statistics service: records the signed-in user's entries (README.md).
#include "auth_tokens.h"
#include "endpoint_module.h"
#include "stand.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <optional>

namespace teststand {

namespace {

// Counts the calls of each signed-in login and answers with the running number as the entry's id.
// The counts live in one object in the stand's state, keyed by login; seed empties it, so
// numbering then begins at 1 again.
boost::json::object& entriesOf(Stand& stand) {
    boost::json::value& slot = stand.state()["statisticsEntries"];
    if (!slot.is_object())
        slot = boost::json::object();
    return slot.as_object();
}

Reply entry(const Request& request, Stand& stand) {
    const std::optional<auth::IssuedToken> token = auth::bearerToken(request, stand);
    boost::json::value& count = entriesOf(stand)[token->login];
    // Indexing creates a null for a login not seen yet, which counts as 0: the first call gives 1,
    // the third 3.
    const std::int64_t entries = (count.is_int64() ? count.as_int64() : 0) + 1;
    count = entries;
    return Reply::json(200, boost::json::object{
                                {"success", true},
                                {"errors", boost::json::array()},
                                {"data", boost::json::object{{"id", entries}, {"login", token->login}}},
                            });
}

void seed(Stand& stand) {
    stand.state()["statisticsEntries"] = boost::json::object();
}

void registerRoutes(Stand& stand) {
    stand.addSeed(&seed);
    stand.route("GET", "/lumo-statistics/api/v1/statistics/entry", auth::requireBearer(&entry));
}

const EndpointModule module("statistics", &registerRoutes);

} // namespace

} // namespace teststand
