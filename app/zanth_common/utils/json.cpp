/*
 * Reads typed fields out of Boost.JSON objects and turns JSON text into values and back. The field
 * readers share one way to fail: wrongType throws a ReadError that names the key. Parsing goes
 * from parse to parseText, which tries the text as it stands and only for excessive depth parses
 * it again after cutTooDeep has shortened it.
 */
#include "json.h"
#include "json_parse.h"

#include <charconv>

namespace zanth::json {

namespace {

// Being noreturn, it lets the readers use the value straight after the check, and lets integer end
// without a return.
[[noreturn]] void wrongType(boost::json::string_view key, const char* expected) {
    throw ReadError("\"" + std::string(key) + "\" is not " + expected);
}

} // namespace

QString textForm(const boost::json::value& v) {
    switch (v.kind()) {
    case boost::json::kind::string:
        return toQString(v.get_string());
    case boost::json::kind::int64:
        return QString::number(v.get_int64());
    case boost::json::kind::uint64:
        return QString::number(v.get_uint64());
    case boost::json::kind::double_: {
        // The shortest text that reads back as the same number: 3.1 stays "3.1".
        char buffer[32];
        // The shortest form of a finite double takes at most 24 characters, so 32 are enough.
        // to_chars writes no terminating zero, so the length comes from the end pointer.
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, v.get_double()).ptr;
        return QString::fromLatin1(buffer, end - buffer);
    }
    case boost::json::kind::bool_:
        return v.get_bool() ? QStringLiteral("true") : QStringLiteral("false");
    case boost::json::kind::null:
        return QStringLiteral("null");
    default:
        return QString::fromStdString(boost::json::serialize(v));
    }
}

std::optional<QString> optionalString(const boost::json::object& o, boost::json::string_view key) {
    const auto* v = o.if_contains(key);
    if (isAbsent(v))
        return std::nullopt;
    if (!v->is_string())
        wrongType(key, "a text");
    return toQString(v->get_string());
}

QString string(const boost::json::object& o, boost::json::string_view key, const QString& fallback) {
    return optionalString(o, key).value_or(fallback);
}

QString requiredString(const boost::json::object& o, boost::json::string_view key) {
    const auto* v = o.if_contains(key);
    // Here a null is refused just like a missing key; there is no fallback to give.
    if (!v || !v->is_string())
        wrongType(key, "a required text");
    return toQString(v->get_string());
}

bool boolean(const boost::json::object& o, boost::json::string_view key, bool fallback) {
    const auto* v = o.if_contains(key);
    if (isAbsent(v))
        return fallback;
    if (!v->is_bool())
        wrongType(key, "a bool");
    return v->get_bool();
}

std::int64_t integer(const boost::json::object& o, boost::json::string_view key, std::int64_t fallback) {
    const auto* v = o.if_contains(key);
    if (isAbsent(v))
        return fallback;
    if (v->is_int64())
        return v->get_int64();
    // An unsigned value is taken only if it fits: 9223372036854775808 is one above INT64_MAX and
    // throws. A number held as a double throws too, even 3.0.
    if (v->is_uint64() && v->get_uint64() <= static_cast<std::uint64_t>(INT64_MAX))
        return static_cast<std::int64_t>(v->get_uint64());
    wrongType(key, "a whole number");
}

const boost::json::object* optionalObject(const boost::json::object& o, boost::json::string_view key) {
    const auto* v = o.if_contains(key);
    if (isAbsent(v))
        return nullptr;
    if (!v->is_object())
        wrongType(key, "an object");
    // The pointer leads into the object passed in, so it must not outlive that object or a change
    // to it.
    return &v->get_object();
}

const boost::json::object& requiredObject(const boost::json::object& o, boost::json::string_view key) {
    const auto* v = o.if_contains(key);
    if (!v || !v->is_object())
        wrongType(key, "a required object");
    return v->get_object();
}

const boost::json::array* optionalArray(const boost::json::object& o, boost::json::string_view key) {
    const auto* v = o.if_contains(key);
    if (isAbsent(v))
        return nullptr;
    if (!v->is_array())
        wrongType(key, "a list");
    return &v->get_array();
}

boost::json::parse_options parseOptions() {
    boost::json::parse_options options;
    options.max_depth = kMaxDepth;
    return options;
}

// With depth 1, {"a":[1],"b":2} becomes {"a":null,"b":2}: the brace raises the level to 1, so the
// bracket is already at the limit and is skipped to its end. The level stays 1 throughout, as the
// skipped container never counts in it.
std::string cutTooDeep(std::string_view text, std::size_t depth) {
    std::string out;
    out.reserve(text.size());
    std::size_t level = 0;
    std::size_t i = 0;
    // From an opening quote, past its closing one (or to the end).
    const auto skipString = [&](std::size_t at) {
        // A backslash takes the next character with it, so an escaped quote does not end the
        // string. If the text breaks off there, the index may pass the end, hence the return of
        // the size and not of the index.
        for (++at; at < text.size(); ++at) {
            if (text[at] == '\\')
                ++at;
            else if (text[at] == '"')
                return at + 1;
        }
        return text.size();
    };
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            // Strings are copied whole, so brackets inside them do not change the level.
            const std::size_t end = skipString(i);
            out.append(text.substr(i, end - i));
            i = end;
        } else if ((c == '{' || c == '[') && level >= depth) {
            // The container and all inside it, to its matching end, read as one null.
            std::size_t open = 0;
            // The first character is the opening bracket itself, so the count is 1 before any
            // closing one can lower it. Both kinds of bracket share the count. At the default
            // depth, a container that never closes leaves its parents open as well, so the cut
            // text still fails to parse.
            while (i < text.size()) {
                const char d = text[i];
                if (d == '"') {
                    i = skipString(i);
                    continue;
                }
                ++i;
                if (d == '{' || d == '[')
                    ++open;
                else if ((d == '}' || d == ']') && --open == 0)
                    break;
            }
            out += "null";
        } else {
            // A stray closing bracket at level 0 is copied without counting; lowering the unsigned
            // level there would wrap it round and cut everything after.
            if (c == '{' || c == '[')
                ++level;
            else if ((c == '}' || c == ']') && level > 0)
                --level;
            out += c;
            ++i;
        }
    }
    return out;
}

boost::json::value parseText(std::string_view text, boost::system::error_code& ec) {
    ec.clear();
    boost::json::value v = boost::json::parse(text, ec, {}, parseOptions());
    // Success and every error but depth end here, with the error left in ec for the caller.
    if (ec != boost::json::error::too_deep)
        return v;
    ec.clear();
    // The error now comes from the cut text, so a fault that survives the cut is still reported.
    return boost::json::parse(cutTooDeep(text), ec, {}, parseOptions());
}

std::optional<boost::json::value> parse(const QByteArray& bytes) {
    boost::system::error_code ec;
    boost::json::value v = parseText(std::string_view(bytes.constData(), std::size_t(bytes.size())), ec);
    if (ec)
        return std::nullopt;
    return v;
}

QString serialize(const boost::json::value& v) {
    return QString::fromStdString(boost::json::serialize(v));
}

} // namespace zanth::json
