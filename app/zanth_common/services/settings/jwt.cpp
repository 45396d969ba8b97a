/*
 * Decides whether a token still has enough time left, from the times in its own payload. A check
 * goes from isTokenValid() through a small per-thread cache to jwtPayload(), which decodes and
 * parses the text. The cache holds the times and not the verdict, since the verdict changes with
 * the clock.
 */
#include "jwt.h"
#include "zanth_common/utils/json_parse.h"

#include <boost/json/parse.hpp>

#include <QByteArray>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <array>
#include <limits>

namespace zanth {

namespace {

// A whole number of seconds as the payload holds it (a number or its text); none otherwise.
std::optional<qint64> secondsOf(const boost::json::object& payload, boost::json::string_view key) {
    // Both 1700000000 and "1700000000" give the number; a fraction such as 1.5, or any other type,
    // gives none.
    const boost::json::value* exp = payload.if_contains(key);
    if (!exp)
        return std::nullopt;
    if (exp->is_int64())
        return exp->as_int64();
    if (exp->is_uint64()) {
        const auto value = exp->as_uint64();
        // Clamped because the cast would turn a larger value negative, making a far-future expiry
        // look long past.
        if (value > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
            return std::numeric_limits<qint64>::max();
        return static_cast<qint64>(value);
    }
    if (exp->is_string()) {
        const auto& raw = exp->get_string();
        bool ok = false;
        const qint64 value =
            QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size())).toLongLong(&ok);
        if (ok)
            return value;
    }
    return std::nullopt;
}

} // namespace

std::optional<boost::json::object> jwtPayload(const QString& token) {
    const QStringList parts = token.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return std::nullopt;
    QByteArray middle = parts[1].toLatin1();
    // The decoder gets whole groups of four: a part of 6 characters gains two "=", one of 8 gains
    // none.
    while (middle.size() % 4 != 0)
        middle.append('=');
    const auto bytes = QByteArray::fromBase64Encoding(middle, QByteArray::Base64UrlEncoding |
                                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes)
        return std::nullopt;
    // Stateless makes a sequence cut off at the end an error; otherwise the decoder would keep it
    // and wait for more input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(*bytes);
    if (utf8.hasError())
        return std::nullopt;
    const QByteArray json = text.toUtf8();
    boost::system::error_code error;
    boost::json::value parsed = zanth::json::parseText(std::string_view(json.constData(), json.size()), error);
    if (error || !parsed.is_object())
        return std::nullopt;
    return std::move(parsed.as_object());
}

namespace {

struct TokenTimes {
    bool readable = false;
    std::optional<qint64> exp;
    std::optional<qint64> iat;
};

TokenTimes readTimes(const QString& token) {
    const auto payload = jwtPayload(token);
    if (!payload)
        return {};
    // A readable payload without "exp" differs from an unreadable token only in the flag;
    // isTokenValid() refuses both.
    return {true, secondsOf(*payload, "exp"), secondsOf(*payload, "iat")};
}

// The same token is checked before every request, and decoding it costs more than the rest of
// the request's bookkeeping: the last two tokens (the access and the refresh token) are kept.
TokenTimes timesOf(const QString& token) {
    struct Recent {
        QString token;
        TokenTimes times;
    };
    // Per thread, so no lock is needed; each thread decodes a token once for itself.
    thread_local std::array<Recent, 2> recent;
    thread_local std::size_t next = 0;
    if (token.isEmpty())
        return {};
    for (const Recent& known : recent) {
        if (known.token == token)
            return known.times;
    }
    // The slots are overwritten in turn: after tokens A and B, a token C replaces A. An unreadable
    // token is kept as well, so it is not decoded again.
    Recent& slot = recent[next];
    next = (next + 1) % recent.size();
    slot = {token, readTimes(token)};
    return slot.times;
}

} // namespace

bool isTokenValid(const QString& token, TokenKind kind, qint64 nowMsSinceEpoch) {
    const TokenTimes times = timesOf(token);
    if (!times.readable)
        return false;
    const std::optional<qint64> exp = times.exp;
    // Must come before the arithmetic, where an "exp" of 0 would count as 1970 and be long
    // expired, as it is for an access token.
    if (kind == TokenKind::refresh && exp && *exp == 0)
        return true;
    if (!exp)
        return false;
    constexpr qint64 kMaxSeconds = std::numeric_limits<qint64>::max() / 1000;
    // Beyond this bound the multiplication by 1000 would overflow; so distant an expiry counts as
    // valid.
    if (*exp > kMaxSeconds)
        return true;
    const qint64 leftMs = *exp * 1000 - nowMsSinceEpoch;
    qint64 marginMs = 60000;
    // A token issued for 90 seconds needs 45 left; from 120 seconds upwards the full minute
    // applies. An "iat" that is missing, not positive or not before "exp" leaves the minute as it
    // is.
    if (const std::optional<qint64> iat = times.iat; iat && *iat<*exp&& * iat> 0)
        marginMs = std::min(marginMs, (*exp - *iat) * 1000 / 2);
    return leftMs >= marginMs;
}

} // namespace zanth
