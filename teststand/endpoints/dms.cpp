// The insurance service: each employee's medical policy and the medical programmes. Seeds from
// fixtures/dms/; /_stand/dms/ replaces them (README.md).
#include "auth_tokens.h"
#include "endpoint_module.h"
#include "stand.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

namespace teststand {

namespace {

// Cuts the login at its first "@" and lowers its case, so "A.Lee@host" and "a.lee" both give
// "a.lee". Seeding, lookup and replacement must all build their keys here, or a stored policy
// would not be found.
std::string loginKey(std::string_view login) {
    std::string key(login);
    if (const auto at = key.find('@'); at != std::string::npos)
        key.resize(at);
    // std::tolower is undefined for negative values, hence the unsigned char parameter.
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return key;
}

// Creates the slot on first use and returns a reference into the stand's state, so changes made
// through it persist.
boost::json::object& serviceState(Stand& stand) {
    boost::json::value& slot = stand.state()["dms"];
    if (!slot.is_object())
        slot = boost::json::object{{"policies", boost::json::object()}, {"programs", boost::json::array()}};
    return slot.as_object();
}

// "{year}" in a fixture's date is the stand's year, so that a policy runs through the stand's day.
void dateToYear(boost::json::object& policy, const char* key, int year) {
    boost::json::value* date = policy.if_contains(key);
    if (!date || !date->is_string())
        return;
    std::string text(date->as_string());
    // Only the first "{year}" is replaced, 6 being its length: with 2031, "{year}-03-01" becomes
    // "2031-03-01". Text without it stays unchanged.
    if (const auto at = text.find("{year}"); at != std::string::npos)
        text.replace(at, 6, std::to_string(year));
    *date = boost::json::string(text);
}

void seed(Stand& stand) {
    boost::json::object& state = serviceState(stand);
    // Both parts are emptied before the fixtures are read, so a missing or wrongly shaped fixture
    // leaves them empty and earlier replacements do not survive.
    state["policies"] = boost::json::object();
    state["programs"] = boost::json::array();
    if (std::optional<boost::json::value> policies = stand.fixtures().readJson("dms/policies.json");
        policies && policies->is_object()) {
        const int year = stand.clock().today().year();
        for (auto& entry : policies->as_object()) {
            if (!entry.value().is_object())
                continue;
            boost::json::object policy = entry.value().as_object();
            dateToYear(policy, "startDate", year);
            dateToYear(policy, "endDate", year);
            // Fixture keys that reduce to the same login share one entry, and the later one wins.
            state["policies"].as_object()[loginKey(entry.key())] = std::move(policy);
        }
    }
    if (std::optional<boost::json::value> programs = stand.fixtures().readJson("dms/programs.json");
        programs && programs->is_array())
        state["programs"] = std::move(*programs);
}

Reply envelope(boost::json::value data) {
    return Reply::json(200, boost::json::object{{"success", true}, {"errors", boost::json::array()}, {"data", std::move(data)}});
}

Reply policy(const Request& request, Stand& stand) {
    // The token is dereferenced without a check, so this handler relies on being registered
    // through auth::requireBearer.
    const auto token = auth::bearerToken(request, stand);
    const boost::json::value* found = serviceState(stand)["policies"].as_object().if_contains(loginKey(token->login));
    // An employee without a policy is no error: the reply is still 200 with "data" null.
    if (!found)
        return envelope(nullptr);
    return envelope(*found);
}

Reply programs(const Request&, Stand& stand) { return envelope(serviceState(stand)["programs"]); }

// The body is the policy object the login's requests answer; null takes the policy away.
Reply replacePolicy(const Request& request, Stand& stand) {
    std::optional<boost::json::value> body = request.json();
    if (!body || !(body->is_object() || body->is_null() || body->is_array()))
        return Reply::error(400, "the body must be a policy object or null");
    boost::json::object& policies = serviceState(stand)["policies"].as_object();
    const std::string login = loginKey(request.param("login"));
    // Null erases the entry instead of being stored; for a login without a policy this changes
    // nothing and the answer is the same.
    if (body->is_null())
        policies.erase(login);
    else
        policies[login] = std::move(*body);
    return Reply::noContent();
}

// The body is the "data" of the programme list as sent, kept as it is (a malformed one too).
Reply replacePrograms(const Request& request, Stand& stand) {
    std::optional<boost::json::value> body = request.json();
    if (!body)
        return Reply::error(400, "the body must be JSON");
    // Any JSON type may be stored, which works because programs() passes the value on without
    // reading it as an array.
    serviceState(stand)["programs"] = std::move(*body);
    return Reply::noContent();
}

void registerRoutes(Stand& stand) {
    // The seed writes the clock's year into the policies, so its result depends on the stand's
    // date.
    stand.addDatedSeed(&seed);
    stand.route("GET", "/lumo-dms/api/v1/dms", auth::requireBearer(&policy));
    stand.route("GET", "/lumo-dms/api/v1/dms/program/list", auth::requireBearer(&programs));
    stand.route("PUT", "/_stand/dms/policies/{login}", &replacePolicy);
    stand.route("PUT", "/_stand/dms/programs", &replacePrograms);
}

const EndpointModule module("dms", &registerRoutes);

} // namespace

} // namespace teststand
