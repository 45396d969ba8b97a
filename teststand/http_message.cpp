/*
 * Reads values out of HTTP messages and builds replies for a test server. Header lookups on
 * requests and replies share one case-insensitive search, while query items and route parameters
 * match exactly. Form parsing splits the text first and then hands each piece to the percent
 * decoder. Nothing here keeps state outside the object or arguments at hand.
 */
#include "http_message.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <algorithm>
#include <cctype>

namespace teststand {

namespace {

// The first match wins when a header is repeated. An absent header gives nullopt, one with no
// value an empty string.
std::optional<std::string> findHeader(const Headers& headers, std::string_view name) {
    for (const Header& header : headers) {
        if (equalsIgnoreCase(header.name, name))
            return header.value;
    }
    return std::nullopt;
}

// -1 marks a character that is no hex digit; percentDecode() tests for it before combining two
// digits.
int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<std::string> Request::header(std::string_view name) const {
    return findHeader(headers, name);
}

// Case counts here, and a repeated key returns its first value.
std::optional<std::string> Request::queryItem(std::string_view name) const {
    for (const auto& [key, value] : query) {
        if (key == name)
            return value;
    }
    return std::nullopt;
}

// An unknown name and an empty parameter both give an empty string, so a caller can't tell them
// apart.
std::string Request::param(std::string_view name) const {
    const auto found = params.find(std::string(name));
    return found == params.end() ? std::string() : found->second;
}

TextPairs Request::formItems() const {
    return parseFormItems(body);
}

std::optional<boost::json::value> Request::json() const {
    boost::system::error_code error;
    // A homeserver takes content of any depth its size allows; the stand goes far enough for the
    // client's own limits to be met.
    boost::json::parse_options options;
    // Boost.JSON stops at a depth of 32 by default, and deeper content would come back as an
    // error.
    options.max_depth = 1024;
    boost::json::value value = boost::json::parse(body, error, {}, options);
    // An empty body is an error too. A body of null parses, so it returns an optional that holds a
    // JSON null.
    if (error)
        return std::nullopt;
    return value;
}

Reply Reply::json(int status, const boost::json::value& body) {
    Reply reply;
    reply.status = status;
    reply.headers.push_back({"Content-Type", "application/json"});
    reply.body = boost::json::serialize(body);
    return reply;
}

Reply Reply::text(int status, std::string body, std::string contentType) {
    Reply reply;
    reply.status = status;
    reply.headers.push_back({"Content-Type", std::move(contentType)});
    reply.body = std::move(body);
    return reply;
}

Reply Reply::noContent() {
    Reply reply;
    reply.status = 204;
    return reply;
}

Reply Reply::error(int status, std::string_view message) {
    return json(status, boost::json::object{{"error", message}});
}

// Changes only the first match, which keeps its place and the spelling of its name. As json() and
// text() already add Content-Type, setting "content-type" overwrites theirs instead of adding a
// second.
Reply& Reply::setHeader(std::string name, std::string value) {
    for (Header& header : headers) {
        if (equalsIgnoreCase(header.name, name)) {
            header.value = std::move(value);
            return *this;
        }
    }
    headers.push_back({std::move(name), std::move(value)});
    return *this;
}

std::optional<std::string> Reply::header(std::string_view name) const {
    return findHeader(headers, name);
}

// The sizes are compared first because std::equal reads as many characters from b as a has.
// Without the casts a negative char would be undefined behaviour in std::tolower.
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string percentDecode(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%' && i + 2 < text.size()) {
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                // "%4a" gives 4 * 16 + 10 = 74, the letter J. An escaped "%2B" stays a plus even
                // with plusIsSpace, since it never reaches the replacement below.
                out.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        out.push_back(plusIsSpace && c == '+' ? ' ' : c);
    }
    return out;
}

// Splitting comes before decoding, so "%26" or "%3D" inside a value does not act as a separator.
// Order and repeated names are kept.
TextPairs parseFormItems(std::string_view text) {
    TextPairs items;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('&', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view item = text.substr(start, end - start);
        // "a=1&&b" gives a with "1" and b with an empty value; the empty item between the
        // ampersands is skipped.
        if (!item.empty()) {
            // Only the first equals sign divides: "a=b=c" has the value "b=c".
            const std::size_t equals = item.find('=');
            if (equals == std::string_view::npos)
                items.emplace_back(percentDecode(item, true), std::string());
            else
                items.emplace_back(percentDecode(item.substr(0, equals), true),
                                   percentDecode(item.substr(equals + 1), true));
        }
        start = end + 1;
    }
    return items;
}

// The lead byte sets the length, and each following byte adds six bits. C3 A9 gives (3 << 6) |
// 0x29 = 0xE9, which passes. Empty input is valid.
bool isValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        std::uint32_t codePoint = 0;
        // The smallest code point that needs this length. Anything lower is an overlong form, such
        // as C0 80 for zero.
        std::uint32_t minimum = 0;
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            codePoint = lead & 0x1F;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            codePoint = lead & 0x0F;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            codePoint = lead & 0x07;
            minimum = 0x10000;
        } else {
            return false;
        }
        if (i + static_cast<std::size_t>(length) > bytes.size())
            return false;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Four bytes can encode values past the last code point, and D800 to DFFF are surrogate
        // halves, which UTF-8 does not allow.
        if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

// The choice covers the whole text: one invalid sequence makes every byte count as Latin-1, even
// those of valid sequences elsewhere.
std::string textFromOctets(std::string_view bytes) {
    if (isValidUtf8(bytes))
        return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out.push_back(c);
        } else {
            // 0xE9 becomes C3 A9: 0xE9 >> 6 is 3, and the low six bits are 0x29.
            out.push_back(static_cast<char>(0xC0 | (byte >> 6)));
            out.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
        }
    }
    return out;
}

// A status outside the list gets a generic word, so the status line still has a phrase.
std::string_view reasonPhrase(int status) {
    switch (status) {
    case 100:
        return "Continue";
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 202:
        return "Accepted";
    case 204:
        return "No Content";
    case 206:
        return "Partial Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 304:
        return "Not Modified";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 409:
        return "Conflict";
    case 410:
        return "Gone";
    case 413:
        return "Content Too Large";
    case 415:
        return "Unsupported Media Type";
    case 422:
        return "Unprocessable Content";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    case 505:
        return "HTTP Version Not Supported";
    default:
        return "Status";
    }
}

} // namespace teststand
