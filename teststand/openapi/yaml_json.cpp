/*
 * Turns YAML text into a Boost.JSON value. yamlToJson loads the text into a yaml-cpp node tree and
 * convert walks it from the root, calling itself for sequence items and mapping values. Plain
 * scalars go on to plainScalar, which settles on null, boolean, number or text by trying the forms
 * in a fixed order. Failures travel up as exceptions, and yamlToJson turns them into its error
 * text.
 */
#include "yaml_json.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <yaml-cpp/yaml.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <regex>

namespace teststand::openapi {

namespace {

boost::json::value convert(const YAML::Node& node) {
    switch (node.Type()) {
    case YAML::NodeType::Null:
    case YAML::NodeType::Undefined:
        return nullptr;
    case YAML::NodeType::Scalar:
        // "?" marks a plain scalar; quoted and block scalars carry the tag "!".
        if (node.Tag() == "?")
            return plainScalar(node.Scalar());
        // Quoting decides the type: a quoted "1.10" stays text, while a plain 1.10 becomes the
        // number 1.1.
        return boost::json::string(node.Scalar());
    case YAML::NodeType::Sequence: {
        boost::json::array out;
        out.reserve(node.size());
        for (const YAML::Node& item : node)
            out.push_back(convert(item));
        return out;
    }
    case YAML::NodeType::Map: {
        boost::json::object out;
        for (const auto& entry : node) {
            if (!entry.first.IsScalar())
                throw std::runtime_error("a mapping key is not a scalar");
            // Keys become their scalar text, so an unquoted 200 gives the key "200". If a key
            // comes twice, the later value replaces the earlier one.
            out[entry.first.Scalar()] = convert(entry.second);
        }
        return out;
    }
    }
    return nullptr;
}

} // namespace

boost::json::value plainScalar(const std::string& text) {
    static const std::regex decimal("[-+]?[0-9]+");
    static const std::regex octal("0o[0-7]+");
    static const std::regex hex("0x[0-9a-fA-F]+");
    static const std::regex real(R"([-+]?(\.[0-9]+|[0-9]+(\.[0-9]*)?)([eE][-+]?[0-9]+)?)");
    if (text.empty() || text == "~" || text == "null" || text == "Null" || text == "NULL")
        return nullptr;
    if (text == "true" || text == "True" || text == "TRUE")
        return true;
    if (text == "false" || text == "False" || text == "FALSE")
        return false;
    // from_chars accepts no plus sign and no 0o or 0x prefix, so callers strip these first. The
    // result is empty when the number does not fit in 64 bits.
    const auto whole = [&](std::string_view digits, int base,
                           bool negative) -> std::optional<boost::json::value> {
        std::uint64_t magnitude = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
        if (error != std::errc() || end != digits.data() + digits.size())
            return std::nullopt;
        if (negative) {
            // A negative magnitude may reach 2^63, one more than the largest int64. For
            // "-9223372036854775808" the unsigned 0 - magnitude is again 2^63, and the cast makes
            // it the smallest int64.
            if (magnitude > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1)
                return std::nullopt;
            return boost::json::value(static_cast<std::int64_t>(0 - magnitude));
        }
        if (magnitude <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return boost::json::value(static_cast<std::int64_t>(magnitude));
        return boost::json::value(magnitude);
    };
    // Must come before the real pattern, which also matches "12" and would make it a double.
    if (std::regex_match(text, decimal)) {
        const bool negative = text[0] == '-';
        const std::string_view digits =
            std::string_view(text).substr(text[0] == '-' || text[0] == '+' ? 1 : 0);
        if (auto number = whole(digits, 10, negative))
            return *number;
        // Too large for 64 bits, such as "18446744073709551616": kept as a double, with less
        // precision.
        return std::stod(text);
    }
    if (std::regex_match(text, octal)) {
        if (auto number = whole(std::string_view(text).substr(2), 8, false))
            return *number;
    }
    if (std::regex_match(text, hex)) {
        if (auto number = whole(std::string_view(text).substr(2), 16, false))
            return *number;
    }
    if (std::regex_match(text, real))
        return std::stod(text);
    for (const char* inf : {".inf", ".Inf", ".INF", "+.inf", "+.Inf", "+.INF"}) {
        if (text == inf)
            return std::numeric_limits<double>::infinity();
    }
    for (const char* inf : {"-.inf", "-.Inf", "-.INF"}) {
        if (text == inf)
            return -std::numeric_limits<double>::infinity();
    }
    if (text == ".nan" || text == ".NaN" || text == ".NAN")
        return std::numeric_limits<double>::quiet_NaN();
    return boost::json::string(text);
}

std::optional<boost::json::value> yamlToJson(std::string_view text, std::string& error) {
    try {
        // Empty text loads as a null node, so it gives a JSON null, not an empty optional.
        const YAML::Node root = YAML::Load(std::string(text));
        return convert(root);
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

} // namespace teststand::openapi
