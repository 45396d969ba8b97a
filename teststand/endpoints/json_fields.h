#pragma once

#include "http_message.h"

#include <boost/json/object.hpp>

#include <optional>
#include <span>
#include <string>
#include <string_view>

// Typed, whitelisted fields for the endpoint modules' fixtures and control bodies, so that a typo
// in a test fails loudly instead of being ignored.
namespace teststand::json_fields {

enum class FieldKind {
    Text,
    Flag,
    Integer,         // a whole number, kept as int64
    OptionalInteger, // a whole number or null
};

struct FieldSpec {
    std::string_view name;
    FieldKind kind = FieldKind::Text;
};

// Copies every field of source into target after checking it against specs; on an unknown key or a
// wrong type returns false with the reason in error and leaves target as it was.
bool apply(boost::json::object& target, const boost::json::object& source, std::span<const FieldSpec> specs,
           std::string& error);

// The request body as a JSON object; nothing, with the reason in error, otherwise.
std::optional<boost::json::object> objectBody(const Request& request, std::string& error);

} // namespace teststand::json_fields
