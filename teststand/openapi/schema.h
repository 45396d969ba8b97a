#pragma once

#include <boost/json/value.hpp>

#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace teststand::openapi {

// A node of a loaded document, with the file it belongs to (for relative references).
struct Location {
    const std::string* file = nullptr;
    const boost::json::value* node = nullptr;
    explicit operator bool() const { return node != nullptr; }
};

// The YAML and JSON files under one folder, loaded on first use; "$ref" across files and
// JSON-pointer fragments.
class Documents {
public:
    explicit Documents(std::string root);

    const std::string& root() const { return root_; }
    // A file by its path below the root ("api/client-server/sync.yaml"); throws on a bad file.
    Location file(const std::string& relativePath);
    // Follows "$ref" until the node has none (throws on a reference that does not resolve).
    Location deref(Location at);
    Location resolve(const std::string& fromFile, const std::string& reference);

private:
    std::string root_;
    std::map<std::string, std::unique_ptr<std::string>> names_;
    std::map<std::string, std::unique_ptr<boost::json::value>> loaded_;
};

// JSON Schema (2020-12) validation for the subset the definitions use: $ref, type (also lists),
// properties, required, additionalProperties, patternProperties, propertyNames, min/maxProperties,
// items, min/maxItems, enum, const, allOf, oneOf, anyOf, not, pattern, min/maxLength,
// minimum/maximum. Annotations (title, description, examples, format, x-…) are ignored.
class Validator {
public:
    explicit Validator(Documents& documents) : documents_(documents) {}

    // Appends one text per problem ("body.rooms.join: expected object, got array").
    void validate(const boost::json::value& instance, Location schema, const std::string& where,
                  std::vector<std::string>& problems);
    bool fits(const boost::json::value& instance, Location schema);

private:
    const std::regex* regex(const std::string& pattern);

    Documents& documents_;
    std::map<std::string, std::optional<std::regex>> regexes_;
};

std::string kindOf(const boost::json::value& v);

} // namespace teststand::openapi
