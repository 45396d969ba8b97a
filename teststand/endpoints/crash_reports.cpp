// The crash-report service: keeps every report it is sent, so tests read back what the client
// sent (README.md).
//
// | route | reply |
// |---|---|
// | POST /crash-reports/api/v1/reports, a JSON object | 200 {"id": n}; 400 {"error"} for a body that is not
// an object | | GET /_stand/crash_reports | {"reports": [{"id", "key", "report"}, ...]} in the order received
// |
//
// "key" is the X-Crash-Report-Key header, null when the request had none.
#include "endpoint_module.h"
#include "stand.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

namespace teststand {

namespace {

boost::json::array& reportsOf(Stand& stand) {
    boost::json::value& slot = stand.state()["crashReports"];
    if (!slot.is_array())
        slot = boost::json::array();
    return slot.as_array();
}

Reply receive(const Request& request, Stand& stand) {
    const auto body = request.json();
    if (!body || !body->is_object())
        return Reply::json(400, boost::json::object{{"error", "the report must be a JSON object"}});
    boost::json::array& reports = reportsOf(stand);
    const auto id = static_cast<std::int64_t>(reports.size()) + 1;
    const auto key = request.header("X-Crash-Report-Key");
    reports.push_back(boost::json::object{
        {"id", id}, {"key", key ? boost::json::value(*key) : boost::json::value()}, {"report", *body}});
    return Reply::json(200, boost::json::object{{"id", id}});
}

Reply list(const Request&, Stand& stand) {
    return Reply::json(200, boost::json::object{{"reports", reportsOf(stand)}});
}

void seed(Stand& stand) {
    stand.state()["crashReports"] = boost::json::array();
}

void registerRoutes(Stand& stand) {
    stand.addSeed(&seed);
    stand.route("POST", "/crash-reports/api/v1/reports", &receive);
    stand.route("GET", "/_stand/crash_reports", &list);
}

const EndpointModule module("crash_reports", &registerRoutes);

} // namespace

} // namespace teststand
