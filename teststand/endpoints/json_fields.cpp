/*
 * Checks JSON fields against a list of typed specs and merges them into a target object. apply()
 * looks each source key up in the specs, tests the value's kind and collects the results in a
 * copy, which replaces the target only once the whole source has passed. objectBody() gets such a
 * source object out of a request. Both put the reason for a failure in error and leave error
 * untouched on success, so the return value is what tells the outcome.
 */
#include "json_fields.h"

#include <cstdint>
#include <limits>

namespace teststand::json_fields {

namespace {

// Accepts signed and unsigned JSON integers as long as they fit int64. A double is refused even
// when it has no fraction, so 3.0 is not a whole number here.
std::optional<std::int64_t> wholeNumber(const boost::json::value& value) {
    if (value.is_int64())
        return value.as_int64();
    if (value.is_uint64() &&
        value.as_uint64() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return static_cast<std::int64_t>(value.as_uint64());
    return std::nullopt;
}

const char* kindName(FieldKind kind) {
    switch (kind) {
    case FieldKind::Text:
        return "a text";
    case FieldKind::Flag:
        return "true or false";
    case FieldKind::Integer:
        return "a whole number";
    case FieldKind::OptionalInteger:
        return "a whole number or null";
    }
    return "valid";
}

} // namespace

bool apply(boost::json::object& target, const boost::json::object& source, std::span<const FieldSpec> specs,
           std::string& error) {
    boost::json::object changed = target;
    for (const auto& entry : source) {
        const std::string_view key = entry.key();
        const FieldSpec* spec = nullptr;
        for (const FieldSpec& candidate : specs) {
            // The search does not stop at the first match, so if a name is listed twice the later
            // spec decides.
            if (candidate.name == key)
                spec = &candidate;
        }
        if (!spec) {
            error = "unknown field \"" + std::string(key) + "\"";
            return false;
        }
        const boost::json::value& value = entry.value();
        bool fits = false;
        switch (spec->kind) {
        case FieldKind::Text:
            fits = value.is_string();
            if (fits)
                changed[key] = value;
            break;
        case FieldKind::Flag:
            fits = value.is_bool();
            if (fits)
                changed[key] = value;
            break;
        case FieldKind::Integer:
        case FieldKind::OptionalInteger:
            if (const std::optional<std::int64_t> number = wholeNumber(value)) {
                fits = true;
                // Stored as int64 whichever integer kind the source held, so readers of the target
                // can test is_int64() alone.
                changed[key] = *number;
            } else if (spec->kind == FieldKind::OptionalInteger && value.is_null()) {
                fits = true;
                changed[key] = nullptr;
            }
            break;
        }
        if (!fits) {
            error = "\"" + std::string(key) + "\" must be " + kindName(spec->kind);
            return false;
        }
    }
    target = std::move(changed);
    return true;
}

std::optional<boost::json::object> objectBody(const Request& request, std::string& error) {
    std::optional<boost::json::value> body = request.json();
    if (!body || !body->is_object()) {
        error = "the body must be a JSON object";
        return std::nullopt;
    }
    return std::move(body->as_object());
}

} // namespace teststand::json_fields
