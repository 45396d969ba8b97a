/*
 * Issues, looks up and revokes the stand's tokens. issueTokens builds an access and a refresh JWT
 * and records both in the stand's "authTokens" state, keyed by the full token text. Every later
 * check goes through that record: findToken reads it, isActive judges it and the revoke functions
 * mark it, while the JWT itself is never decoded. requireBearer puts this check in front of a
 * request handler.
 */
#include "auth_tokens.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

#include <QByteArray>
#include <QCryptographicHash>
#include <QDateTime>
#include <QMessageAuthenticationCode>
#include <QUuid>

#include <limits>
#include <utility>

namespace teststand::auth {

namespace {

// Clients never check the signature; it is there so that tokens look like the real ones.
const QByteArray kSigningKey = QByteArrayLiteral("teststand-signing-key");

// Creates the registry on first use. It lives in the stand's state next to the users, not in a
// global.
boost::json::object& registry(Stand& stand) {
    boost::json::value& slot = stand.state()["authTokens"];
    if (!slot.is_object())
        slot = boost::json::object();
    return slot.as_object();
}

QByteArray base64Url(const QByteArray& bytes) {
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QByteArray base64UrlJson(const boost::json::object& object) {
    return base64Url(QByteArray::fromStdString(boost::json::serialize(object)));
}

std::string newId() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

// A JWT is header.payload.signature, each part in base64url without padding. The signature covers
// the first two parts exactly as encoded, so they are joined once and reused.
std::string signedJwt(const boost::json::object& payload) {
    const boost::json::object header{{"alg", "HS256"}, {"typ", "JWT"}, {"kid", "teststand"}};
    const QByteArray signingInput = base64UrlJson(header) + '.' + base64UrlJson(payload);
    const QByteArray signature =
        QMessageAuthenticationCode::hash(signingInput, kSigningKey, QCryptographicHash::Sha256);
    return (signingInput + '.' + base64Url(signature)).toStdString();
}

// A missing or non-text field reads as empty, so findToken doesn't throw on an incomplete record.
std::string textOf(const boost::json::object& object, std::string_view key) {
    const boost::json::value* value = object.if_contains(key);
    return value && value->is_string() ? std::string(value->as_string()) : std::string();
}

void remember(Stand& stand, const std::string& token, const IssuedToken& issued) {
    registry(stand)[token] = boost::json::object{
        {"kind", issued.kind},           {"login", issued.login},     {"subject", issued.subject},
        {"sessionId", issued.sessionId}, {"scope", issued.scope},     {"clientId", issued.clientId},
        {"exp", issued.expSeconds},      {"revoked", issued.revoked},
    };
}

// A test may ask for any lifetime; the sum must not overflow.
std::int64_t expiryOf(std::int64_t issuedAt, std::int64_t lifetimeSeconds) {
    std::int64_t exp = 0;
    // On overflow the expiry is clamped: a huge positive lifetime gives the largest value and a
    // huge negative one the smallest. Ordinary negative lifetimes work too: issued at 1000 with -5
    // gives 995, a token that has already expired.
    if (__builtin_add_overflow(issuedAt, lifetimeSeconds, &exp))
        return lifetimeSeconds > 0 ? std::numeric_limits<std::int64_t>::max()
                                   : std::numeric_limits<std::int64_t>::min();
    return exp;
}

} // namespace

std::int64_t nowSeconds() {
    return QDateTime::currentSecsSinceEpoch();
}

TokenPair issueTokens(Stand& stand, const Grant& grant) {
    const std::int64_t issuedAt = nowSeconds();
    const std::string sessionId = grant.sessionId.empty() ? newId() : grant.sessionId;
    const std::string issuer = stand.baseUrl() + "/auth/realms/" + grant.realm;
    // The added spaces make this a whole-word search: "openid offline_access" matches,
    // "offline_access_x" doesn't.
    const bool offline = (" " + grant.scope + " ").find(" offline_access ") != std::string::npos;

    IssuedToken access;
    access.kind = "access";
    access.login = grant.login;
    access.subject = grant.subject;
    access.sessionId = sessionId;
    access.scope = grant.scope;
    access.clientId = grant.clientId;
    access.expSeconds = expiryOf(issuedAt, grant.accessLifetimeSeconds);
    // Copied only after the shared fields are filled; kind and expiry are then replaced.
    IssuedToken refresh = access;
    refresh.kind = "refresh";
    // A lifetime of 0 is stored as expiry 0 instead of the issue time, because isActive reads that
    // as a refresh token without end.
    refresh.expSeconds =
        grant.refreshLifetimeSeconds == 0 ? 0 : expiryOf(issuedAt, grant.refreshLifetimeSeconds);

    // Each payload gets its own "jti". Without it, two equal grants in the same second would give
    // the same text and share one registry entry, so revoking one would revoke both.
    const auto payload = [&](const IssuedToken& token, std::string_view type, boost::json::value audience) {
        return boost::json::object{
            {"exp", token.expSeconds},
            {"iat", issuedAt},
            {"jti", newId()},
            {"iss", issuer},
            {"aud", std::move(audience)},
            {"sub", grant.subject},
            {"typ", type},
            {"azp", grant.clientId},
            {"session_state", sessionId},
            {"scope", grant.scope},
            {"sid", sessionId},
            {"preferred_username", grant.login},
            {"upn", grant.login},
        };
    };
    TokenPair pair;
    pair.sessionId = sessionId;
    pair.accessToken = signedJwt(payload(access, "Bearer", "account"));
    pair.refreshToken =
        signedJwt(payload(refresh, offline ? "Offline" : "Refresh", boost::json::value(issuer)));
    remember(stand, pair.accessToken, access);
    remember(stand, pair.refreshToken, refresh);
    return pair;
}

// Returns a copy of the record, whether active or not; callers must check kind and isActive
// themselves.
std::optional<IssuedToken> findToken(Stand& stand, std::string_view token) {
    const boost::json::value* found = registry(stand).if_contains(token);
    if (!found || !found->is_object())
        return std::nullopt;
    const boost::json::object& fields = found->as_object();
    IssuedToken issued;
    issued.kind = textOf(fields, "kind");
    issued.login = textOf(fields, "login");
    issued.subject = textOf(fields, "subject");
    issued.sessionId = textOf(fields, "sessionId");
    issued.scope = textOf(fields, "scope");
    issued.clientId = textOf(fields, "clientId");
    if (const boost::json::value* exp = fields.if_contains("exp"); exp && exp->is_int64())
        issued.expSeconds = exp->as_int64();
    if (const boost::json::value* revoked = fields.if_contains("revoked"); revoked && revoked->is_bool())
        issued.revoked = revoked->as_bool();
    return issued;
}

// Revocation outranks the expiry. At the expiry second itself the token is no longer active: with
// expiry 1000 it works at 999 and fails at 1000.
bool isActive(const IssuedToken& token, std::int64_t now) {
    if (token.revoked)
        return false;
    if (token.kind == "refresh" && token.expSeconds == 0)
        return true;
    return now < token.expSeconds;
}

int revokeToken(Stand& stand, std::string_view token) {
    boost::json::value* found = registry(stand).if_contains(token);
    // A token that is already revoked counts as 0, so the result says how many tokens this call
    // changed.
    if (!found || !found->is_object() || found->as_object()["revoked"] == true)
        return 0;
    found->as_object()["revoked"] = true;
    return 1;
}

// The comparison is exact, so the login must already be in the lower-case form in which it was
// stored. Access and refresh tokens are both revoked, in every session of that login.
int revokeTokensOf(Stand& stand, std::string_view login) {
    int count = 0;
    for (auto& entry : registry(stand)) {
        boost::json::object* fields = entry.value().if_object();
        if (!fields || textOf(*fields, "login") != login || (*fields)["revoked"] == true)
            continue;
        (*fields)["revoked"] = true;
        ++count;
    }
    return count;
}

std::optional<IssuedToken> bearerToken(const Request& request, Stand& stand) {
    const std::optional<std::string> header = request.header("authorization");
    if (!header)
        return std::nullopt;
    constexpr std::string_view scheme = "bearer ";
    // The scheme may be in any case and includes its space. A header no longer than that carries
    // no token and is refused before substr is used.
    if (header->size() <= scheme.size() ||
        !equalsIgnoreCase(std::string_view(*header).substr(0, scheme.size()), scheme))
        return std::nullopt;
    std::string_view token = std::string_view(*header).substr(scheme.size());
    while (!token.empty() && token.front() == ' ')
        token.remove_prefix(1);
    std::optional<IssuedToken> issued = findToken(stand, token);
    // A refresh token is refused here even while active, since only the access kind opens an
    // endpoint.
    if (!issued || issued->kind != "access" || !isActive(*issued, nowSeconds()))
        return std::nullopt;
    return issued;
}

// Tells a missing header from a rejected one, in the message and in WWW-Authenticate. A header
// with another scheme counts as sent.
Reply bearerRefusal(const Request& request, Stand&) {
    const bool sent = request.header("authorization").has_value();
    Reply reply = Reply::json(
        401,
        boost::json::object{{"success", false},
                            {"errors", boost::json::array{boost::json::object{
                                           {"code", "401"},
                                           {"message", sent ? "Bearer token is unknown, expired or revoked"
                                                            : "Bearer token is missing"}}}}});
    reply.setHeader("WWW-Authenticate", sent ? R"(Bearer error="invalid_token")" : "Bearer");
    return reply;
}

// The returned handler owns the wrapped one and checks the token on each request, so a token
// revoked between two requests fails on the second. The wrapped handler isn't called on a refusal.
Stand::Handler requireBearer(Stand::Handler handler) {
    return [handler = std::move(handler)](const Request& request, Stand& stand) {
        if (!bearerToken(request, stand))
            return bearerRefusal(request, stand);
        return handler(request, stand);
    };
}

} // namespace teststand::auth
