#pragma once

#include <boost/json/value.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace teststand::openapi {

// A YAML document as JSON. Plain scalars resolve by the YAML core schema (null, booleans, integers
// in decimal, octal 0o and hex 0x, floats with .inf and .nan); quoted and block scalars stay text.
// Nothing, with the reason in error, when the text is not YAML or a key is not a scalar.
std::optional<boost::json::value> yamlToJson(std::string_view text, std::string& error);

// A plain scalar resolved by the core schema.
boost::json::value plainScalar(const std::string& text);

} // namespace teststand::openapi
