/*
 * Turns JSON scripts into ready replies and hands them out to matching requests in the order they
 * were queued. Adding checks every field into a local script and appends it only at the end, so a
 * refused script leaves the queue as it was and uses up no id. Later checks build on earlier
 * fields: the default content type on the headers, the repeat limit on the body, and the partial
 * size on the fault, body and repeat count. Taking a reply counts its script down and drops it
 * when it runs out.
 */
#include "script_queue.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>

#include <algorithm>
#include <set>

namespace teststand {

namespace {

constexpr std::int64_t kMaxDelayMs = 10 * 60 * 1000;
constexpr std::int64_t kMaxBodyBytes = 256LL * 1024 * 1024;

// The JSON parser stores a number written with a fraction or exponent as a double, so 200.0 and
// 2e2 are refused here although their value is whole. Unsigned values are taken only up to
// INT64_MAX, which keeps the cast from wrapping to a negative number.
std::optional<std::int64_t> wholeNumber(const boost::json::value& value) {
    if (value.is_int64())
        return value.get_int64();
    if (value.is_uint64() && value.get_uint64() <= static_cast<std::uint64_t>(INT64_MAX))
        return static_cast<std::int64_t>(value.get_uint64());
    return std::nullopt;
}

// A carriage return or line feed would end the header line early and make the rest of the text
// part of the next line of the response.
bool isHeaderText(std::string_view text) {
    return text.find_first_of("\r\n") == std::string_view::npos;
}

} // namespace

std::optional<std::int64_t> ScriptQueue::add(std::string_view jsonText, std::string& error) {
    boost::system::error_code parseError;
    const boost::json::value document = boost::json::parse(jsonText, parseError);
    if (parseError) {
        error = "script is not valid JSON: " + parseError.message();
        return std::nullopt;
    }
    if (!document.is_object()) {
        error = "script must be a JSON object";
        return std::nullopt;
    }
    const boost::json::object& fields = document.get_object();
    static const std::set<std::string_view> known = {"method", "path",      "status",  "headers",
                                                     "body",   "json",      "fault",   "delayMs",
                                                     "times",  "sendBytes", "chunked", "repeat"};
    // Refusing unknown names makes a misspelt field such as "delayMS" an error instead of a script
    // that quietly lacks its delay.
    for (const auto& field : fields) {
        if (!known.contains(field.key())) {
            error = "unknown script field \"" + std::string(field.key()) + "\"";
            return std::nullopt;
        }
    }

    // RoutePattern has no public default constructor, so "/" holds the place until the required
    // path replaces it. Without other fields the script takes any method and answers once.
    Script script{0, std::nullopt, RoutePattern("/"), Reply(), 1};
    if (const auto* method = fields.if_contains("method")) {
        if (!method->is_string() || method->get_string().empty()) {
            error = "\"method\" must be a non-empty string";
            return std::nullopt;
        }
        script.method = std::string(method->get_string());
    }
    const auto* path = fields.if_contains("path");
    if (!path || !path->is_string()) {
        error = "\"path\" must be a string";
        return std::nullopt;
    }
    std::string patternError;
    std::optional<RoutePattern> pattern = RoutePattern::tryParse(path->get_string(), patternError);
    if (!pattern) {
        error = "\"path\" " + patternError;
        return std::nullopt;
    }
    script.path = std::move(*pattern);

    if (const auto* status = fields.if_contains("status")) {
        const std::optional<std::int64_t> code = wholeNumber(*status);
        // Codes below 200 are interim responses in HTTP, which a final reply cannot use.
        if (!code || *code < 200 || *code > 599) {
            error = "\"status\" must be a whole number from 200 to 599";
            return std::nullopt;
        }
        script.reply.status = static_cast<int>(*code);
    }
    if (const auto* headers = fields.if_contains("headers")) {
        if (!headers->is_object()) {
            error = "\"headers\" must be an object of strings";
            return std::nullopt;
        }
        for (const auto& header : headers->get_object()) {
            if (!header.value().is_string() || header.key().empty() || !isHeaderText(header.key()) ||
                !isHeaderText(header.value().get_string())) {
                error = "\"headers\" must be an object of strings without line breaks";
                return std::nullopt;
            }
            script.reply.headers.push_back(
                {std::string(header.key()), std::string(header.value().get_string())});
        }
    }
    const auto* body = fields.if_contains("body");
    const auto* json = fields.if_contains("json");
    if (body && json) {
        error = "give \"body\" or \"json\", not both";
        return std::nullopt;
    }
    if (body) {
        if (!body->is_string()) {
            error = "\"body\" must be a string";
            return std::nullopt;
        }
        script.reply.body = std::string(body->get_string());
        // A content type given in "headers" wins over the default, which is why the headers are
        // read before the body.
        if (!script.reply.header("Content-Type"))
            script.reply.headers.push_back({"Content-Type", "text/plain; charset=utf-8"});
    } else if (json) {
        // if_contains tells a present null from a missing field, so "json": null sends the four
        // characters null as its body.
        script.reply.body = boost::json::serialize(*json);
        if (!script.reply.header("Content-Type"))
            script.reply.headers.push_back({"Content-Type", "application/json"});
    }
    if (const auto* fault = fields.if_contains("fault")) {
        // A value that is not a string fits none of the names below and ends in the same error as
        // an unknown name.
        const std::string_view name = fault->is_string() ? std::string_view(fault->get_string()) : "";
        if (name == "none")
            script.reply.fault = Fault::None;
        else if (name == "drop")
            script.reply.fault = Fault::Drop;
        else if (name == "partial")
            script.reply.fault = Fault::Partial;
        else if (name == "hang")
            script.reply.fault = Fault::Hang;
        else {
            error = "\"fault\" must be \"none\", \"drop\", \"partial\" or \"hang\"";
            return std::nullopt;
        }
    }
    if (const auto* chunked = fields.if_contains("chunked")) {
        if (!chunked->is_bool()) {
            error = "\"chunked\" must be true or false";
            return std::nullopt;
        }
        script.reply.chunked = chunked->get_bool();
    }
    if (const auto* repeat = fields.if_contains("repeat")) {
        const std::optional<std::int64_t> count = wholeNumber(*repeat);
        // Dividing the limit avoids a product of count and body size that could overflow. A body
        // of 1 MiB may repeat 268435456 / 1048576 = 256 times; an empty body counts as 1 byte, so
        // the division never has a zero divisor.
        if (!count || *count < 1 ||
            *count > kMaxBodyBytes /
                         std::max<std::int64_t>(1, static_cast<std::int64_t>(script.reply.body.size()))) {
            error = "\"repeat\" must be a whole number from 1, for a body of at most 256 MiB";
            return std::nullopt;
        }
        script.reply.repeat = static_cast<std::size_t>(*count);
    }
    if (const auto* sendBytes = fields.if_contains("sendBytes")) {
        const std::optional<std::int64_t> count = wholeNumber(*sendBytes);
        // Comes after fault, body and repeat because it depends on all three. The bound is strict,
        // so a partial reply always stops short of the full size, and a reply with no bytes can
        // take no sendBytes at all.
        if (script.reply.fault != Fault::Partial || !count || *count < 0 ||
            static_cast<std::size_t>(*count) >= script.reply.bodySize()) {
            error = "\"sendBytes\" goes with \"partial\" and must be less than the body's size";
            return std::nullopt;
        }
        script.reply.sendBytes = static_cast<std::size_t>(*count);
    }
    if (const auto* delay = fields.if_contains("delayMs")) {
        const std::optional<std::int64_t> delayMs = wholeNumber(*delay);
        if (!delayMs || *delayMs < 0 || *delayMs > kMaxDelayMs) {
            error = "\"delayMs\" must be a whole number from 0 to 600000";
            return std::nullopt;
        }
        script.reply.delayMs = static_cast<int>(*delayMs);
    }
    if (const auto* times = fields.if_contains("times")) {
        const std::optional<std::int64_t> count = wholeNumber(*times);
        if (!count || *count < 0) {
            error = "\"times\" must be a whole number, 0 for ever";
            return std::nullopt;
        }
        script.times = *count;
    }
    // Ids start at 1 and are not reused, even after clear(), so an old id can never remove a newer
    // script.
    script.id = nextId_++;
    scripts_.push_back(std::move(script));
    return scripts_.back().id;
}

bool ScriptQueue::remove(std::int64_t id) {
    const auto found = std::find_if(scripts_.begin(), scripts_.end(),
                                    [id](const Script& script) { return script.id == id; });
    if (found == scripts_.end())
        return false;
    scripts_.erase(found);
    return true;
}

// The first fitting script in queue order wins, however specific its path; literal counts matter
// only for routes. The method is compared exactly, so a script for GET does not answer HEAD.
std::optional<Reply> ScriptQueue::take(const Request& request, const std::vector<std::string>& segments) {
    for (auto it = scripts_.begin(); it != scripts_.end(); ++it) {
        if (it->method && *it->method != request.method)
            continue;
        if (!it->path.match(segments, nullptr))
            continue;
        // Copied first because erasing destroys the script, and the loop must end there because
        // erasing also invalidates the iterator. With times 2 the first request leaves 1 and the
        // second reaches 0 and erases it; times 0 skips the countdown.
        Reply reply = it->reply;
        if (it->times > 0 && --it->times == 0)
            scripts_.erase(it);
        return reply;
    }
    return std::nullopt;
}

} // namespace teststand
