#pragma once

#include <boost/json/object.hpp>

#include <QString>

#include <optional>

namespace zanth {

// The payload of a JWT: the middle of three "."-separated parts, base64url-decoded (padding
// optional) to UTF-8 and parsed as a JSON object. None for anything else.
std::optional<boost::json::object> jwtPayload(const QString& token);

enum class TokenKind { access, refresh };

// True when at least one whole minute is left before the token's "exp" (seconds since the
// epoch), or half the token's lifetime ("exp" - "iat") when that is less: a token the server
// issues for under two minutes is otherwise stale the moment it arrives. A refresh token with
// "exp" 0 never expires. A missing or non-integer "exp", an unreadable token and the empty text
// are invalid.
bool isTokenValid(const QString& token, TokenKind kind, qint64 nowMsSinceEpoch);

} // namespace zanth
