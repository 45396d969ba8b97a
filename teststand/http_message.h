#pragma once

#include <boost/json/value.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace teststand {

struct Header {
    std::string name;
    std::string value;
};
using Headers = std::vector<Header>;
using TextPairs = std::vector<std::pair<std::string, std::string>>;

enum class Fault {
    None,
    Drop,    // close the connection without a reply
    Partial, // send the status line, the headers and sendBytes of the body, then close
    Hang,    // take the request and never answer
};

struct Request {
    std::int64_t connectionId = 0;
    std::int64_t receivedMs = 0; // since the epoch, UTC
    int versionMinor = 1;        // HTTP/1.x
    std::string method;
    std::string target;   // as on the wire
    std::string path;     // still percent-encoded
    std::string rawQuery; // without the "?"
    TextPairs query;      // decoded, in order
    Headers headers;      // order and case as sent
    std::string body;
    std::map<std::string, std::string> params; // from {name} in the route, decoded

    // First header of that name, case-insensitive.
    std::optional<std::string> header(std::string_view name) const;
    std::optional<std::string> queryItem(std::string_view name) const;
    std::string param(std::string_view name) const;
    // The body as application/x-www-form-urlencoded.
    TextPairs formItems() const;
    // The body as JSON; nothing when it is not valid JSON.
    std::optional<boost::json::value> json() const;
};

struct Reply {
    int status = 200;
    Headers headers;
    std::string body;
    Fault fault = Fault::None;
    int delayMs = 0;
    std::size_t sendBytes = 0; // Partial: body bytes that go out before the close
    bool chunked = false;      // Transfer-Encoding: chunked instead of Content-Length
    std::size_t repeat = 1;    // the body goes out this many times over, for big replies

    // The body as it goes out, repeat included.
    std::size_t bodySize() const { return body.size() * repeat; }

    static Reply json(int status, const boost::json::value& body);
    static Reply text(int status, std::string body, std::string contentType = "text/plain; charset=utf-8");
    static Reply noContent();
    // {"error": message}
    static Reply error(int status, std::string_view message);

    // Replaces a header of that name (case-insensitive) or adds it.
    Reply& setHeader(std::string name, std::string value);
    std::optional<std::string> header(std::string_view name) const;
};

bool equalsIgnoreCase(std::string_view a, std::string_view b);
// Percent-decodes; a malformed escape stays as it is.
std::string percentDecode(std::string_view text, bool plusIsSpace);
// "a=1&b=x+y" as a form decoder reads it ("+" is a space).
TextPairs parseFormItems(std::string_view text);
bool isValidUtf8(std::string_view bytes);
// UTF-8 kept, anything else read as Latin-1 (header values are octets).
std::string textFromOctets(std::string_view bytes);
std::string_view reasonPhrase(int status);

} // namespace teststand
