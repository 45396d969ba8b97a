// The OpenID Connect token endpoint: the password grant with the optional one-time code, and the
// refresh grant. Users and the client come from fixtures/auth/; /_stand/auth/ changes them (README.md).
#include "auth_tokens.h"
#include "endpoint_module.h"
#include "json_fields.h"
#include "stand.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <QDateTime>
#include <QLoggingCategory>
#include <QUuid>

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>

namespace teststand {

namespace {

// The threshold hides debug and info messages by default, while the warnings about ignored
// fixtures stay visible.
Q_LOGGING_CATEGORY(lcAuth, "lumo.teststand.auth", QtWarningMsg)

using json_fields::FieldKind;
using json_fields::FieldSpec;

// The settings that the fixture and PATCH /_stand/auth/config may change. A new setting needs an
// entry here and a default in defaultConfig, because the readers use as_string, as_bool and
// as_int64, which throw on a missing value.
constexpr std::array kConfigFields = {
    FieldSpec{"realm", FieldKind::Text},
    FieldSpec{"clientId", FieldKind::Text},
    FieldSpec{"clientSecret", FieldKind::Text},
    FieldSpec{"accessLifetimeSeconds", FieldKind::Integer},
    FieldSpec{"refreshLifetimeSeconds", FieldKind::Integer},
    FieldSpec{"refuseWithHtml", FieldKind::Flag},
    FieldSpec{"revokeRefreshOnUse", FieldKind::Flag},
};

// Serves both as the list of fields a request or fixture may set and as the list publicUser copies
// out. The running values attemptsRemain and canSendNewCodeMs are not in it, as restartChallenge
// and passwordGrant maintain them.
constexpr std::array kUserFields = {
    FieldSpec{"login", FieldKind::Text},
    FieldSpec{"password", FieldKind::Text},
    FieldSpec{"sub", FieldKind::Text},
    FieldSpec{"secondFactor", FieldKind::Flag},
    FieldSpec{"code", FieldKind::Text},
    FieldSpec{"attempts", FieldKind::Integer},
    FieldSpec{"recipient", FieldKind::Text},
    FieldSpec{"authMethodType", FieldKind::Text},
    FieldSpec{"resendDelaySeconds", FieldKind::Integer},
    FieldSpec{"accessLifetimeSeconds", FieldKind::OptionalInteger},
    FieldSpec{"refreshLifetimeSeconds", FieldKind::OptionalInteger},
    FieldSpec{"lockoutSeconds", FieldKind::OptionalInteger},
};

// Every setting has a value of its final type from the start, so config readers needn't test for
// absence. A refresh lifetime of 0 means that the refresh token doesn't expire; an access lifetime
// has no such special case.
const boost::json::object& defaultConfig() {
    static const boost::json::object config{
        {"realm", ""},
        {"clientId", ""},
        {"clientSecret", ""},
        {"accessLifetimeSeconds", 300},
        {"refreshLifetimeSeconds", 0},
        {"refuseWithHtml", false},
        {"revokeRefreshOnUse", false},
    };
    return config;
}

// The sign-in server looks logins up without regard to case.
std::string loginKey(std::string_view login) {
    // This lower-case form is the key in the users object and the login stored with each token, so
    // "User1" and "USER1" are one account. Code that looks up a user or revokes by login must pass
    // its text through here first.
    std::string key(login);
    // The character goes through unsigned char because std::tolower is undefined for negative
    // values other than EOF.
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return key;
}

// Creates the state on first access: a missing "auth" entry reads as null and is replaced by the
// default config and an empty user list. The result refers to the live state, so writing through
// it changes what later requests see.
boost::json::object& authState(Stand& stand) {
    boost::json::value& slot = stand.state()["auth"];
    if (!slot.is_object())
        slot = boost::json::object{{"config", defaultConfig()}, {"users", boost::json::object()}};
    return slot.as_object();
}

boost::json::object& config(Stand& stand) {
    return authState(stand)["config"].as_object();
}

boost::json::object& users(Stand& stand) {
    return authState(stand)["users"].as_object();
}

// Returns a pointer into the stored users, or null when there is no such login. passwordGrant
// counts attempts through it; adding or erasing users can invalidate it, so don't keep it across
// such a change.
boost::json::object* findUser(Stand& stand, std::string_view login) {
    boost::json::value* user = users(stand).if_contains(loginKey(login));
    return user ? user->if_object() : nullptr;
}

// Gives back the full number of attempts and clears the resend moment, so the next sign-in without
// a code starts a new wait at once. With attempts at 3, attemptsRemain becomes 3.
void restartChallenge(boost::json::object& user) {
    user["attemptsRemain"] = user["attempts"];
    user["canSendNewCodeMs"] = 0;
}

// A new user: defaults, then the given fields. The login must be among them.
std::optional<boost::json::object> newUser(const boost::json::object& fields, std::string& error) {
    boost::json::object user{
        {"secondFactor", false},
        {"code", "123456"},
        {"attempts", 3},
        {"recipient", "+7 *** ***-**-12"},
        {"authMethodType", "SMS"},
        {"resendDelaySeconds", 60},
        {"accessLifetimeSeconds", nullptr},
        {"refreshLifetimeSeconds", nullptr},
        {"lockoutSeconds", nullptr},
    };
    // The given fields go over the defaults before anything is checked or derived, so the checks
    // below see the final values.
    if (!json_fields::apply(user, fields, kUserFields, error))
        return std::nullopt;
    if (!user.contains("login") || user["login"].as_string().empty()) {
        error = "\"login\" is required";
        return std::nullopt;
    }
    if (!user.contains("password")) {
        error = "\"password\" is required";
        return std::nullopt;
    }
    // Without a given "sub" the subject is a name-based UUID of the lower-case login. The same
    // login therefore gets the same subject after a restart or a re-creation, in whatever case it
    // is written.
    if (!user.contains("sub")) {
        const std::string login = loginKey(user["login"].as_string());
        user["sub"] = QUuid::createUuidV5(QUuid(), QByteArray::fromStdString(login))
                          .toString(QUuid::WithoutBraces)
                          .toStdString();
    }
    // Must follow the fields, because it copies the final "attempts"; a user given 5 attempts
    // would otherwise start with the default.
    restartChallenge(user);
    return user;
}

// A user's own integer wins, even 0; null falls back to the setting of the same name in the
// config. With a config value of 300, a user with null gets 300 and a user with 20 gets 20.
std::int64_t lifetimeOf(Stand& stand, const boost::json::object& user, std::string_view key) {
    const boost::json::value* own = user.if_contains(key);
    if (own && own->is_int64())
        return own->as_int64();
    return config(stand)[key].as_int64();
}

// Loads the client settings and the users from the fixtures. Either file may be absent, and a bad
// user entry is skipped with a warning so that the other users still load.
void seed(Stand& stand) {
    authState(stand);
    if (const std::optional<boost::json::value> client = stand.fixtures().readJson("auth/client.json")) {
        std::string error;
        // error stays empty when the fixture isn't an object, since apply is then not called; the
        // warning uses that to choose its text.
        if (!client->is_object() ||
            !json_fields::apply(config(stand), client->as_object(), kConfigFields, error))
            qCWarning(lcAuth) << "fixture auth/client.json ignored:"
                              << (error.empty() ? "not an object" : error.c_str());
    }
    const std::optional<boost::json::value> list = stand.fixtures().readJson("auth/users.json");
    if (!list)
        return;
    if (!list->is_array()) {
        qCWarning(lcAuth) << "fixture auth/users.json is not an array";
        return;
    }
    for (const boost::json::value& item : list->as_array()) {
        std::string error;
        std::optional<boost::json::object> user =
            item.is_object() ? newUser(item.as_object(), error) : std::nullopt;
        if (!user) {
            qCWarning(lcAuth) << "fixture auth/users.json: user ignored:"
                              << (error.empty() ? "not an object" : error.c_str());
            continue;
        }
        // Stored under the lower-case key, so when two entries differ only in the case of their
        // login the later one replaces the earlier.
        users(stand)[loginKey((*user)["login"].as_string())] = std::move(*user);
    }
}

// ---- the token endpoint ----

Reply oauthError(int status, std::string_view error, std::string_view description) {
    return Reply::json(status, boost::json::object{{"error", error}, {"error_description", description}});
}

// Stands for a refusal by a gateway in front of the sign-in server: an HTML page instead of the
// JSON that clients of this endpoint otherwise get.
Reply htmlRefusal() {
    return Reply::text(403,
                       "<html>\r\n<head><title>403 Forbidden</title></head>\r\n<body>\r\n"
                       "<center><h1>403 Forbidden</h1></center>\r\n<hr><center>gateway</center>\r\n"
                       "</body>\r\n</html>\r\n",
                       "text/html; charset=utf-8");
}

// Gives 0 to 15 for a hex digit in either case and -1 for anything else, which formDecode takes as
// a malformed escape.
int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "+" is a space and %XX one byte; a stray "%" makes the body malformed instead of passing through.
std::optional<std::string> formDecode(std::string_view text) {
    // For example, "a%2Bb+c" becomes "a+b c", because a decoded plus is appended directly and
    // isn't looked at again.
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            // Both digits must exist before they are read: in "%41" the last index is 2 and
            // passes, while "%4" is refused.
            if (i + 2 >= text.size())
                return std::nullopt;
            const int high = hexDigit(text[i + 1]);
            const int low = hexDigit(text[i + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            out.push_back(static_cast<char>(high * 16 + low));
            // Skips the two digits; the loop's own step moves past the percent sign.
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

struct Form {
    TextPairs items;
    // A linear search that returns a copy, or nothing when the field is absent. parseForm keeps
    // names unique, so there is never a second match to choose from.
    std::optional<std::string> value(std::string_view name) const {
        for (const auto& [key, value] : items) {
            if (key == name)
                return value;
        }
        return std::nullopt;
    }
};

// Nothing, with the reason in error, for a malformed body or a repeated field.
std::optional<Form> parseForm(std::string_view body, std::string& error) {
    Form form;
    std::size_t start = 0;
    // The bound includes body.size(), where substr still yields an empty piece. An empty body or a
    // trailing "&" thus ends as a skipped item, and start then moves past the end and stops the
    // loop.
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos)
            end = body.size();
        const std::string_view item = body.substr(start, end - start);
        start = end + 1;
        if (item.empty())
            continue;
        // Only the first "=" separates, so "a=b=c" has the value "b=c". An item without one is a
        // name with an empty value.
        const std::size_t equals = item.find('=');
        const std::optional<std::string> key = formDecode(item.substr(0, equals));
        // npos needs its own case: npos + 1 wraps to 0, and the value would become the whole item.
        const std::optional<std::string> value =
            formDecode(equals == std::string_view::npos ? std::string_view() : item.substr(equals + 1));
        if (!key || !value) {
            error = "Malformed form body";
            return std::nullopt;
        }
        // Names are compared after decoding, so "a=1&%61=2" counts as a repeated "a".
        if (form.value(*key)) {
            error = "duplicated parameter";
            return std::nullopt;
        }
        form.items.emplace_back(*key, *value);
    }
    return form;
}

// Accepts the media type in any case, alone or followed by parameters, as in
// "application/x-www-form-urlencoded; charset=utf-8". The character after it must be ";" or a
// space, so a longer type name that merely starts the same is refused.
bool isFormBody(const Request& request) {
    const std::string contentType = request.header("content-type").value_or(std::string());
    constexpr std::string_view expected = "application/x-www-form-urlencoded";
    if (contentType.size() < expected.size() ||
        !equalsIgnoreCase(std::string_view(contentType).substr(0, expected.size()), expected))
        return false;
    return contentType.size() == expected.size() || contentType[expected.size()] == ';' ||
           contentType[expected.size()] == ' ';
}

// Keeps the milliseconds: 1500 becomes "1970-01-01T00:00:01.500Z".
std::string utcIso(std::int64_t msSinceEpoch) {
    return QDateTime::fromMSecsSinceEpoch(msSinceEpoch, Qt::UTC)
        .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"))
        .toStdString();
}

// A resend moment of 0 means that no wait is running and is sent as null. The reply key is
// "attemptRemain", whereas the stored key is "attemptsRemain".
boost::json::object secondFactorData(const boost::json::object& user) {
    const std::int64_t canSendMs = user.at("canSendNewCodeMs").as_int64();
    return boost::json::object{
        {"recipient", user.at("recipient")},
        {"authMethodType", user.at("authMethodType")},
        {"canSendNewCodeDate", canSendMs > 0 ? boost::json::value(utcIso(canSendMs)) : boost::json::value()},
        {"attemptRemain", user.at("attemptsRemain")},
    };
}

// Second-factor failures travel with status 200, and clients tell them from success by the
// "success" flag and the code in "errors". The data is read at the time of the call, so the
// attempt must be counted off before.
Reply secondFactorFailure(const boost::json::object& user, std::string_view code, std::string_view message) {
    return Reply::json(
        200, boost::json::object{
                 {"success", false},
                 {"errors", boost::json::array{boost::json::object{{"code", code}, {"message", message}}}},
                 {"data", secondFactorData(user)},
             });
}

Reply tokenReply(const auth::TokenPair& pair, std::int64_t accessLifetime, std::int64_t refreshLifetime,
                 std::string_view scope) {
    return Reply::json(200, boost::json::object{
                                {"access_token", pair.accessToken},
                                {"expires_in", accessLifetime},
                                {"refresh_expires_in", refreshLifetime},
                                {"refresh_token", pair.refreshToken},
                                {"token_type", "Bearer"},
                                {"not-before-policy", 0},
                                {"session_state", pair.sessionId},
                                {"scope", scope},
                            });
}

// Both grants end here. An empty sessionId makes issueTokens open a new session, while a refresh
// passes its old one on. The lifetimes are resolved once, so the reply reports the same numbers
// that set the expiry.
Reply issue(Stand& stand, const boost::json::object& user, std::string scope, std::string sessionId) {
    auth::Grant grant;
    // Lower-cased because revokeTokensOf compares the stored login exactly.
    grant.login = loginKey(user.at("login").as_string());
    grant.subject = std::string(user.at("sub").as_string());
    grant.realm = std::string(config(stand)["realm"].as_string());
    grant.clientId = std::string(config(stand)["clientId"].as_string());
    grant.scope = std::move(scope);
    grant.sessionId = std::move(sessionId);
    grant.accessLifetimeSeconds = lifetimeOf(stand, user, "accessLifetimeSeconds");
    grant.refreshLifetimeSeconds = lifetimeOf(stand, user, "refreshLifetimeSeconds");
    const auth::TokenPair pair = auth::issueTokens(stand, grant);
    return tokenReply(pair, grant.accessLifetimeSeconds, grant.refreshLifetimeSeconds, grant.scope);
}

// Checks run in a fixed order: password, lockout, then the one-time code. A wrong password
// therefore reveals neither a lock nor a second factor, and it uses up no code attempt.
Reply passwordGrant(Stand& stand, const Form& form) {
    const std::optional<std::string> username = form.value("username");
    if (!username)
        return oauthError(400, "invalid_request", "Missing parameter: username");
    boost::json::object* user = findUser(stand, *username);
    const std::optional<std::string> password = form.value("password");
    // An unknown user, a missing password and a wrong one get the same answer. The null test must
    // come first, as the last comparison reads the user.
    if (!user || !password || *password != user->at("password").as_string())
        return oauthError(401, "invalid_grant", "Invalid user credentials");
    const std::string scope = form.value("scope").value_or(std::string());
    // The lock applies to users without a second factor as well, and returning here leaves the
    // attempts and the resend moment untouched.
    if (const boost::json::value& lockout = user->at("lockoutSeconds");
        lockout.is_int64() && lockout.as_int64() > 0) {
        // A locked-out user learns when a code can be sent again; the lock always ends that far ahead.
        boost::json::object data = secondFactorData(*user);
        data["canSendNewCodeDate"] = utcIso(QDateTime::currentMSecsSinceEpoch() + lockout.as_int64() * 1000);
        return Reply::json(
            200,
            boost::json::object{
                {"success", false},
                {"errors", boost::json::array{boost::json::object{
                               {"code", "TFA-E0006"}, {"message", "Sending a code is blocked for now"}}}},
                {"data", std::move(data)},
            });
    }
    if (!user->at("secondFactor").as_bool())
        return issue(stand, *user, scope, {});

    // Without auth_code the request asks for a code to be sent; with it, the request is the second
    // step and must repeat the username and password.
    const std::optional<std::string> code = form.value("auth_code");
    if (!code) {
        // A code is sent again only once the resend moment has passed.
        const std::int64_t nowMs = QDateTime::currentMSecsSinceEpoch();
        if (nowMs >= (*user)["canSendNewCodeMs"].as_int64()) {
            // The restart comes first because it zeroes canSendNewCodeMs, which the next line
            // sets. With a delay of 60, a request at second 0 opens the next resend at second 60;
            // one at second 30 changes nothing, and one at second 60 restores the attempts and
            // moves the moment to 120.
            restartChallenge(*user);
            (*user)["canSendNewCodeMs"] = nowMs + (*user)["resendDelaySeconds"].as_int64() * 1000;
        }
        return Reply::json(200, boost::json::object{{"success", true}, {"data", secondFactorData(*user)}});
    }
    // Tested before the code itself, so even the right code fails once the attempts are gone. With
    // 3 attempts, wrong codes answer with 2, 1 and 0 remaining, and the fourth try lands here. A
    // code request after the resend moment restores them.
    if ((*user)["attemptsRemain"].as_int64() <= 0)
        return secondFactorFailure(*user, "TFA-E0005", "Attempts to enter the code are exhausted");
    if (*code != user->at("code").as_string()) {
        (*user)["attemptsRemain"] = (*user)["attemptsRemain"].as_int64() - 1;
        return secondFactorFailure(*user, "TFA-E0004", "Invalid authorization code");
    }
    // A successful sign-in leaves a fresh challenge, so failed tries don't carry over to the next
    // one.
    restartChallenge(*user);
    return issue(stand, *user, scope, {});
}

Reply refreshGrant(Stand& stand, const Form& form) {
    const std::optional<std::string> refreshToken = form.value("refresh_token");
    if (!refreshToken)
        return oauthError(400, "invalid_request", "Missing form parameter: refresh_token");
    // findToken returns a copy, so the login, scope and session below stay as they were when the
    // token is revoked further down.
    const std::optional<auth::IssuedToken> issued = auth::findToken(stand, *refreshToken);
    const boost::json::object* user = issued ? findUser(stand, issued->login) : nullptr;
    // An access token, an expired or revoked token and one whose user has been deleted all look
    // the same to the client.
    if (!issued || issued->kind != "refresh" || !auth::isActive(*issued, auth::nowSeconds()) || !user)
        return oauthError(400, "invalid_grant", "Token is not active");
    // Differs when the configured clientId has been changed since the token was issued.
    if (issued->clientId != config(stand)["clientId"].as_string())
        return oauthError(400, "invalid_grant",
                          "Invalid refresh token. Token client and authorized client don't match");
    // Comes after the checks, so a refused request doesn't use up the token. With the flag off,
    // the old refresh token keeps working beside the new one until it expires or is revoked.
    if (config(stand)["revokeRefreshOnUse"].as_bool())
        auth::revokeToken(stand, *refreshToken);
    // A scope in the form replaces the stored one; the session id is carried over, so the new pair
    // belongs to the same session.
    return issue(stand, *user, form.value("scope").value_or(issued->scope), issued->sessionId);
}

Reply tokenEndpoint(const Request& request, Stand& stand) {
    const boost::json::object& settings = config(stand);
    // Tested before the content type and the body, so with this flag on every token request gets
    // the HTML page, whatever it contains.
    if (settings.at("refuseWithHtml").as_bool())
        return htmlRefusal();
    if (!isFormBody(request))
        return oauthError(415, "invalid_request", "Content-Type must be application/x-www-form-urlencoded");
    std::string error;
    const std::optional<Form> form = parseForm(request.body, error);
    if (!form)
        return oauthError(400, "invalid_request", error);

    const std::string configuredSecret(settings.at("clientSecret").as_string());
    const std::string sentSecret = form->value("client_secret").value_or(std::string());
    // The realm comes from the path, the client id and secret from the form. All must match before
    // the grant type is looked at, and one answer covers a mismatch in any of them.
    if (request.param("realm") != settings.at("realm").as_string() ||
        form->value("client_id").value_or(std::string()) != settings.at("clientId").as_string() ||
        sentSecret != configuredSecret)
        return oauthError(401, "unauthorized_client", "Invalid client or Invalid client credentials");

    const std::optional<std::string> grantType = form->value("grant_type");
    if (!grantType)
        return oauthError(400, "invalid_request", "Missing form parameter: grant_type");
    if (*grantType == "password")
        return passwordGrant(stand, *form);
    if (*grantType == "refresh_token")
        return refreshGrant(stand, *form);
    return oauthError(400, "unsupported_grant_type", "Unsupported grant_type");
}

// ---- control: /_stand/auth/... ----

boost::json::object publicUser(const boost::json::object& user) {
    boost::json::object out;
    for (const FieldSpec& field : kUserFields) {
        if (const boost::json::value* value = user.if_contains(field.name))
            out[field.name] = *value;
    }
    out["attemptsRemain"] = user.at("attemptsRemain");
    return out;
}

Reply overview(const Request&, Stand& stand) {
    boost::json::array list;
    for (const auto& entry : users(stand))
        list.push_back(publicUser(entry.value().as_object()));
    return Reply::json(200, boost::json::object{{"config", config(stand)}, {"users", std::move(list)}});
}

Reply changeConfig(const Request& request, Stand& stand) {
    std::string error;
    const std::optional<boost::json::object> fields = json_fields::objectBody(request, error);
    if (!fields)
        return Reply::error(400, error);
    // Works on a copy and stores it only after every field is accepted, so a refused request
    // leaves the settings as they were.
    boost::json::object changed = config(stand);
    if (!json_fields::apply(changed, *fields, kConfigFields, error))
        return Reply::error(400, error);
    config(stand) = std::move(changed);
    return Reply::json(200, config(stand));
}

Reply putUser(const Request& request, Stand& stand) {
    std::string error;
    std::optional<boost::json::object> fields = json_fields::objectBody(request, error);
    if (!fields)
        return Reply::error(400, error);
    // A login in the body is optional, but it must name the same account as the path, regardless
    // of case. The path's spelling is the one that is stored.
    if (const boost::json::value* login = fields->if_contains("login");
        login && (!login->is_string() || loginKey(login->as_string()) != loginKey(request.param("login"))))
        return Reply::error(400, "\"login\" differs from the login in the path");
    (*fields)["login"] = request.param("login");
    std::optional<boost::json::object> user = newUser(*fields, error);
    if (!user)
        return Reply::error(400, error);
    const std::string key = loginKey(request.param("login"));
    // PUT replaces the whole user: fields left out return to their defaults, and tokens issued to
    // the earlier user of that login stop working.
    auth::revokeTokensOf(stand, key);
    users(stand)[key] = std::move(*user);
    return Reply::json(200, publicUser(users(stand)[key].as_object()));
}

Reply patchUser(const Request& request, Stand& stand) {
    boost::json::object* user = findUser(stand, request.param("login"));
    if (!user)
        return Reply::error(404, "no such user");
    std::string error;
    const std::optional<boost::json::object> fields = json_fields::objectBody(request, error);
    if (!fields)
        return Reply::error(400, error);
    if (fields->contains("login"))
        return Reply::error(400, "\"login\" cannot change; add a new user instead");
    // A copy again, so a bad field leaves the stored user unchanged. Fields that are not given
    // keep their values, and issued tokens stay valid, unlike with PUT.
    boost::json::object changed = *user;
    if (!json_fields::apply(changed, *fields, kUserFields, error))
        return Reply::error(400, error);
    // A change to the code, the attempts or the second factor starts the challenge anew; otherwise
    // attemptsRemain would still count against the old settings.
    if (fields->contains("attempts") || fields->contains("code") || fields->contains("secondFactor"))
        restartChallenge(changed);
    *user = std::move(changed);
    return Reply::json(200, publicUser(*user));
}

Reply deleteUser(const Request& request, Stand& stand) {
    const std::string key = loginKey(request.param("login"));
    if (!users(stand).contains(key))
        return Reply::error(404, "no such user");
    users(stand).erase(key);
    // The token records are kept apart from the users, so erasing the user alone would leave its
    // access tokens active.
    auth::revokeTokensOf(stand, key);
    return Reply::noContent();
}

Reply revoke(const Request& request, Stand& stand) {
    std::string error;
    const std::optional<boost::json::object> fields = json_fields::objectBody(request, error);
    if (!fields)
        return Reply::error(400, error);
    const boost::json::value* token = fields->if_contains("token");
    const boost::json::value* login = fields->if_contains("login");
    // Exactly one field, and it must be text. The size test rules out both at once, so below a
    // non-null token is known to be a string and otherwise login is.
    if (fields->size() != 1 || !((token && token->is_string()) || (login && login->is_string())))
        return Reply::error(400, "give either {\"token\": text} or {\"login\": text}");
    // The count covers tokens that this call revoked; an unknown or already revoked token gives 0,
    // not an error.
    const int count = token ? auth::revokeToken(stand, token->as_string())
                            : auth::revokeTokensOf(stand, loginKey(login->as_string()));
    return Reply::json(200, boost::json::object{{"revoked", count}});
}

// Hands over the seed function and the handlers without running them. The names in braces are what
// the handlers read with request.param, so both must change together.
void registerRoutes(Stand& stand) {
    stand.addSeed(&seed);
    stand.route("POST", "/auth/realms/{realm}/protocol/openid-connect/token", &tokenEndpoint);

    stand.route("GET", "/_stand/auth", &overview);
    stand.route("PATCH", "/_stand/auth/config", &changeConfig);
    stand.route("PUT", "/_stand/auth/users/{login}", &putUser);
    stand.route("PATCH", "/_stand/auth/users/{login}", &patchUser);
    stand.route("DELETE", "/_stand/auth/users/{login}", &deleteUser);
    stand.route("POST", "/_stand/auth/revoke", &revoke);
}

// Nothing refers to this object by name; its constructor puts registerRoutes on the list that
// EndpointModule::registerAll runs.
const EndpointModule module("auth", &registerRoutes);

} // namespace

namespace auth {

// Returns the logins as they were spelled when the user was added, not the lower-case keys.
std::vector<std::string> portalLogins(Stand& stand) {
    std::vector<std::string> logins;
    for (const auto& entry : users(stand))
        logins.emplace_back(entry.value().at("login").as_string());
    return logins;
}

// Signs in from code without a token request, so neither client credentials nor a one-time code
// are involved. The caller sets the access lifetime, while the refresh lifetime follows the user
// or the config. reason is written only on failure.
std::optional<TokenPair> signInWithPassword(Stand& stand, std::string_view login, std::string_view password,
                                            std::int64_t accessLifetimeSeconds, std::string& reason) {
    const boost::json::object* user = findUser(stand, login);
    if (!user || password != user->at("password").as_string()) {
        reason = "Invalid username or password";
        return std::nullopt;
    }
    // The portal asks these accounts for a one-time code: a password alone must not let them in.
    if (const boost::json::value* secondFactor = user->if_contains("secondFactor");
        secondFactor && secondFactor->is_bool() && secondFactor->get_bool()) {
        reason = "The account signs in with a one-time code";
        return std::nullopt;
    }
    if (const boost::json::value* lockout = user->if_contains("lockoutSeconds");
        lockout && lockout->is_int64() && lockout->get_int64() > 0) {
        reason = "The account is locked for now";
        return std::nullopt;
    }
    Grant grant;
    grant.login = loginKey(user->at("login").as_string());
    grant.subject = std::string(user->at("sub").as_string());
    grant.realm = std::string(config(stand)["realm"].as_string());
    grant.clientId = std::string(config(stand)["clientId"].as_string());
    grant.scope = "openid";
    grant.accessLifetimeSeconds = accessLifetimeSeconds;
    grant.refreshLifetimeSeconds = lifetimeOf(stand, *user, "refreshLifetimeSeconds");
    // The grant has no session id, so each call opens a new session.
    return issueTokens(stand, grant);
}

} // namespace auth

} // namespace teststand
