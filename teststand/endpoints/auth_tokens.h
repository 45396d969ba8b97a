#pragma once

#include "http_message.h"
#include "stand.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The tokens the stand issues, and the bearer check every REST endpoint that needs a signed-in user
// uses:
//
//     stand.route("POST", "/some-service/api/v1/items", auth::requireBearer(&listItems));
//
//     Reply listItems(const Request& request, Stand& stand) {
//         const auto token = auth::bearerToken(request, stand); // present: requireBearer checked it
//         ... token->login ...
//     }
//
// Tokens live in stand.state()["authTokens"], so a reset forgets them all.
namespace teststand::auth {

// What the stand keeps of a token it issued.
struct IssuedToken {
    std::string kind; // "access" or "refresh"
    std::string login;
    std::string subject;
    std::string sessionId;
    std::string scope;
    std::string clientId;
    std::int64_t expSeconds = 0; // a refresh token with 0 never expires
    bool revoked = false;
};

// Who a pair of tokens is for and how long each lives.
struct Grant {
    std::string login;
    std::string subject;
    std::string realm;
    std::string clientId;
    std::string scope;
    std::string sessionId; // empty: a new session
    std::int64_t accessLifetimeSeconds = 300;
    std::int64_t refreshLifetimeSeconds = 0; // 0: the refresh token never expires
};

struct TokenPair {
    std::string accessToken;
    std::string refreshToken;
    std::string sessionId;
};

// Mints an access token ("exp" = now + its lifetime) and a refresh token ("exp" = now + its lifetime,
// or 0 for a lifetime of 0) as signed JWTs and remembers both.
TokenPair issueTokens(Stand& stand, const Grant& grant);

// Nothing when the stand did not issue that exact text.
std::optional<IssuedToken> findToken(Stand& stand, std::string_view token);
// Issued, not revoked, and not past its "exp" (a refresh token's "exp" 0 never passes).
bool isActive(const IssuedToken& token, std::int64_t nowSeconds);
std::int64_t nowSeconds();

// Both return how many tokens they revoked.
int revokeToken(Stand& stand, std::string_view token);
int revokeTokensOf(Stand& stand, std::string_view login);

// The active access token a request carries as "authorization: Bearer <jwt>"; nothing when the header
// is missing or names a token that is unknown, expired, revoked or a refresh token.
std::optional<IssuedToken> bearerToken(const Request& request, Stand& stand);
// 401 with the common envelope {"success": false, "errors": [...]} and a "WWW-Authenticate" header.
Reply bearerRefusal(const Request& request, Stand& stand);
// The logins of the portal's accounts, as the sign-in server spells them.
std::vector<std::string> portalLogins(Stand& stand);
// Tokens for an account that signs in with its password alone (the homeserver's password login):
// nothing, with the reason, for an unknown login, a wrong password, an account that needs a
// one-time code or one that is locked out. Defined with the token endpoint (auth.cpp).
std::optional<TokenPair> signInWithPassword(Stand& stand, std::string_view login, std::string_view password,
                                            std::int64_t accessLifetimeSeconds, std::string& reason);
// Runs the handler only for requests with an active bearer token; answers bearerRefusal() otherwise.
Stand::Handler requireBearer(Stand::Handler handler);

} // namespace teststand::auth
