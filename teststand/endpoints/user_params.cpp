// The user-settings service: the remote configuration document and each user's settings groups.
// Seeds from fixtures/user-params/; /_stand/user-params/ replaces them (README.md).
#include "auth_tokens.h"
#include "endpoint_module.h"
#include "json_fields.h"
#include "stand.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <QLoggingCategory>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

namespace teststand {

namespace {

// Answers the app's settings requests from one object in the stand's state and lets the control
// requests overwrite that same object. seed fills it from the fixtures; the handlers reach it
// through serviceState, and those for a single user through groupsOf, which stores a copy of the
// defaults for a login it has not met. Because that copy is stored, even a plain read leaves an
// entry behind. The search and save handlers sit behind auth::requireBearer and take the login
// from the token, while the control handlers take it from the path.
Q_LOGGING_CATEGORY(lcUserParams, "lumo.teststand.userparams", QtWarningMsg)

// Text in the configuration document that stands for the stand's own address, so that links in it
// (the desktop installer, for one) lead back to the stand.
constexpr std::string_view kStandUrlMark = "{standUrl}";

// Lower-cases byte by byte, so that fixture keys and path logins differing in case meet in one
// entry of "users". The lambda takes unsigned char because std::tolower is undefined for the
// negative values a plain char may hold.
std::string loginKey(std::string_view login) {
    std::string key(login);
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return key;
}

boost::json::object& serviceState(Stand& stand) {
    boost::json::value& slot = stand.state()["userParams"];
    // Indexing a missing key yields null, so this test covers the first use and builds the three
    // members the rest of the file reads without checking. A null "common" means there is no
    // document.
    if (!slot.is_object())
        slot = boost::json::object{
            {"common", nullptr}, {"defaults", boost::json::object()}, {"users", boost::json::object()}};
    return slot.as_object();
}

void seed(Stand& stand) {
    boost::json::object& state = serviceState(stand);
    // Taken before settings.json is looked at, so a bad settings file does not cost the stand its
    // configuration document.
    if (std::optional<boost::json::value> common = stand.fixtures().readJson("user-params/common.json"))
        state["common"] = std::move(*common);
    const std::optional<boost::json::value> settings = stand.fixtures().readJson("user-params/settings.json");
    if (!settings)
        return;
    const boost::json::object* fields = settings->if_object();
    const boost::json::value* defaults = fields ? fields->if_contains("defaults") : nullptr;
    const boost::json::value* users = fields ? fields->if_contains("users") : nullptr;
    const boost::json::value* overrides = fields ? fields->if_contains("overrides") : nullptr;
    // One member of the wrong kind rejects the whole settings file, before anything of it is
    // stored; a member that is left out is fine.
    if ((defaults && !defaults->is_object()) || (users && !users->is_object()) ||
        (overrides && !overrides->is_object())) {
        qCWarning(lcUserParams) << "fixture user-params/settings.json ignored: \"defaults\", \"users\" and "
                                   "\"overrides\" must be objects";
        return;
    }
    if (defaults)
        state["defaults"] = *defaults;
    if (users) {
        // Goes before the overrides, which build on the groups stored here. An entry that is not
        // an object is skipped with a warning, and the others still load.
        for (const auto& entry : users->as_object()) {
            if (entry.value().is_object())
                state["users"].as_object()[loginKey(entry.key())] = entry.value();
            else
                qCWarning(lcUserParams) << "fixture user-params/settings.json: groups of"
                                        << entry.key().data() << "ignored: not an object";
        }
    }
    // A user's few values that differ from the defaults, key by key; the rest are the defaults.
    if (overrides) {
        for (const auto& entry : overrides->as_object()) {
            const boost::json::object* groups = entry.value().if_object();
            if (!groups) {
                qCWarning(lcUserParams) << "fixture user-params/settings.json: overrides of"
                                        << entry.key().data() << "ignored: not an object";
                continue;
            }
            // Indexing creates a null entry for a login that "users" did not give. Such a user
            // starts from a copy of the defaults, which is why those must be in the state already.
            boost::json::value& user = state["users"].as_object()[loginKey(entry.key())];
            if (!user.is_object())
                user = state["defaults"];
            for (const auto& group : *groups) {
                boost::json::value& target = user.as_object()[group.key()];
                // Merges one level deep. Defaults {"ui": {"a": 1, "b": 2}} with the override
                // {"ui": {"a": 5}} give {"ui": {"a": 5, "b": 2}}. If either side is not an object,
                // the override replaces the group whole.
                if (!target.is_object() || !group.value().is_object()) {
                    target = group.value();
                    continue;
                }
                for (const auto& value : group.value().as_object())
                    target.as_object()[value.key()] = value.value();
            }
        }
    }
}

// Walks the document recursively and builds a copy, so the stored one keeps its marks. Marks are
// replaced in string values at any depth; object keys and other scalars pass through as they are.
boost::json::value withStandUrl(const boost::json::value& value, const std::string& standUrl) {
    if (const boost::json::string* text = value.if_string()) {
        std::string out(*text);
        // The search resumes behind the inserted text, so an address that itself held the mark
        // could not make the loop run forever.
        for (std::size_t at = out.find(kStandUrlMark); at != std::string::npos;
             at = out.find(kStandUrlMark, at + standUrl.size()))
            out.replace(at, kStandUrlMark.size(), standUrl);
        return boost::json::value(out);
    }
    if (const boost::json::object* object = value.if_object()) {
        boost::json::object out;
        for (const auto& entry : *object)
            out[entry.key()] = withStandUrl(entry.value(), standUrl);
        return out;
    }
    if (const boost::json::array* array = value.if_array()) {
        boost::json::array out;
        for (const boost::json::value& item : *array)
            out.push_back(withStandUrl(item, standUrl));
        return out;
    }
    return value;
}

// The groups of one user, made from the defaults on first use.
boost::json::object& groupsOf(Stand& stand, const std::string& login) {
    // The returned reference points into the state, so writing through it changes the user's
    // stored groups. The copy of the defaults is made once: a later change of the defaults does
    // not reach a login that has its entry.
    boost::json::object& state = serviceState(stand);
    boost::json::object& users = state["users"].as_object();
    if (!users.contains(login))
        users[login] = state["defaults"];
    return users[login].as_object();
}

Reply envelopeFailure(int status, std::string_view code, std::string_view message) {
    return Reply::json(
        status, boost::json::object{
                    {"success", false},
                    {"errors", boost::json::array{boost::json::object{{"code", code}, {"message", message}}}},
                });
}

Reply common(const Request&, Stand& stand) {
    const boost::json::value& document = serviceState(stand)["common"];
    // Null is what serviceState starts with, and a null put there by replaceCommon has the same
    // effect.
    if (document.is_null())
        return Reply::error(404, "no remote configuration document");
    return Reply::json(200, withStandUrl(document, stand.baseUrl()));
}

Reply search(const Request& request, Stand& stand) {
    // The body has to be an object, but its fields are not read: the reply carries all groups of
    // the user whatever was asked for.
    const std::optional<boost::json::value> body = request.json();
    if (!body || !body->is_object())
        return envelopeFailure(400, "CRP-E0001", "The search body must be a JSON object");
    const std::optional<auth::IssuedToken> token = auth::bearerToken(request, stand);
    return Reply::json(200, boost::json::object{
                                {"success", true},
                                {"errors", boost::json::array()},
                                {"data", groupsOf(stand, token->login)},
                            });
}

Reply save(const Request& request, Stand& stand) {
    const std::optional<boost::json::value> body = request.json();
    const boost::json::object* fields = body ? body->if_object() : nullptr;
    if (!fields)
        return envelopeFailure(400, "CRP-E0001", "The body must be a JSON object");
    // Unknown fields are refused by name, so a misspelt one shows up as a 400. All checks come
    // before groupsOf, so a refused request neither creates nor changes an entry.
    for (const auto& entry : *fields) {
        if (entry.key() != "serviceName" && entry.key() != "paramGroup" && entry.key() != "params")
            return envelopeFailure(400, "CRP-E0001", "Unknown field \"" + std::string(entry.key()) + "\"");
    }
    const boost::json::value* serviceName = fields->if_contains("serviceName");
    const boost::json::value* group = fields->if_contains("paramGroup");
    const boost::json::value* params = fields->if_contains("params");
    if (!serviceName || !serviceName->is_string() || serviceName->as_string() != "mobile-app")
        return envelopeFailure(400, "CRP-E0001", "\"serviceName\" must be \"mobile-app\"");
    if (!group || !group->is_string() || group->as_string().empty())
        return envelopeFailure(400, "CRP-E0001", "\"paramGroup\" must be a non-empty text");
    if (!params || !params->is_object() || params->as_object().empty())
        return envelopeFailure(400, "CRP-E0001", "\"params\" must be a non-empty object");

    const std::optional<auth::IssuedToken> token = auth::bearerToken(request, stand);
    boost::json::object& groups = groupsOf(stand, token->login);
    // Creates the group when the user has none of that name; a group stored as something other
    // than an object is replaced by an empty one.
    boost::json::value& target = groups[group->as_string()];
    if (!target.is_object())
        target = boost::json::object();
    // Keys not sent keep their values. A sent value replaces the old one whole, nested objects
    // included, and a null is stored as null and does not remove the key.
    for (const auto& entry : params->as_object())
        target.as_object()[entry.key()] = entry.value();
    return Reply::json(200, boost::json::object{{"success", true}, {"errors", boost::json::array()}});
}

// ---- control: /_stand/user-params/... ----

Reply replaceCommon(const Request& request, Stand& stand) {
    std::optional<boost::json::value> document = request.json();
    if (!document)
        return Reply::error(400, "the body must be JSON");
    serviceState(stand)["common"] = std::move(*document);
    return Reply::noContent();
}

// An unknown login is not an error: groupsOf gives it the defaults, and the reply is 200.
Reply readSettings(const Request& request, Stand& stand) {
    return Reply::json(200, groupsOf(stand, loginKey(request.param("login"))));
}

Reply replaceSettings(const Request& request, Stand& stand) {
    std::string error;
    std::optional<boost::json::object> groups = json_fields::objectBody(request, error);
    if (!groups)
        return Reply::error(400, error);
    // Replaces the whole set, unlike save: groups left out of the body are gone. With {} the user
    // has no groups, and the defaults do not come back, since the entry still exists.
    groupsOf(stand, loginKey(request.param("login"))) = std::move(*groups);
    return Reply::noContent();
}

void registerRoutes(Stand& stand) {
    stand.addSeed(&seed);
    stand.route("GET", "/lumo-user-params/api/v1/common", &common);
    stand.route("POST", "/lumo-user-params/api/v1/search", auth::requireBearer(&search));
    stand.route("PATCH", "/lumo-user-params/api/v1/save", auth::requireBearer(&save));

    stand.route("PUT", "/_stand/user-params/common", &replaceCommon);
    stand.route("GET", "/_stand/user-params/settings/{login}", &readSettings);
    stand.route("PUT", "/_stand/user-params/settings/{login}", &replaceSettings);
}

// Constructed with the program's static objects, which is how registerRoutes gets handed over;
// nothing in this file calls it directly.
const EndpointModule module("user_params", &registerRoutes);

} // namespace

} // namespace teststand
