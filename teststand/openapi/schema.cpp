/*
 * Loads YAML and JSON definition files on demand, follows "$ref" between them and checks JSON
 * values against the schemas found there. A Location pairs a node with its file, and that pair is
 * passed through each step because a relative reference only has meaning from the file that holds
 * it. The validator walks instance and schema together, goes back to the documents for each
 * reference, and collects problems as text instead of stopping at the first. Unreadable files and
 * broken references throw std::runtime_error, so callers need to catch. Locations point into the
 * document cache and are valid only as long as the Documents object lives.
 */
#include "schema.h"

#include "yaml_json.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace teststand::openapi {

namespace {

// Keeps the trailing slash, so the result can be put straight in front of a relative name:
// "api/sync.yaml" gives "api/", and a file at the root gives an empty string.
std::string directoryOf(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

// "a/b/../c/./d" -> "a/c/d"
std::string normalise(const std::string& path) {
    // The result is also the cache key in Documents::file(), so different spellings of one path
    // must end up equal. Empty parts are dropped, which removes leading, doubled and trailing
    // slashes. A ".." with nothing left to remove throws: "a/../../b" empties the list at the
    // first ".." and fails at the second, which keeps references below the root.
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(start, end - start);
        if (part == "..") {
            if (parts.empty())
                throw std::runtime_error("reference leaves the definitions: " + path);
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string out;
    for (const std::string& part : parts)
        out += (out.empty() ? "" : "/") + part;
    return out;
}

// Decodes one pointer token after the pointer has been split at '/', so that a decoded slash stays
// part of the key. "~1paths~1x" becomes "/paths/x", "~0" becomes "~", and "%7B" becomes "{"
// because the pointer comes from a URI fragment.
std::string unescapePointer(std::string token) {
    std::string out;
    for (std::size_t i = 0; i < token.size(); ++i) {
        if (token[i] == '~' && i + 1 < token.size()) {
            out += token[i + 1] == '1' ? '/' : '~';
            ++i;
        } else if (token[i] == '%' && i + 2 < token.size()) {
            out += static_cast<char>(std::stoi(token.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += token[i];
        }
    }
    return out;
}

// JSON Schema counts a number without a fraction as an integer, so 3.0 passes and 3.5 does not.
// The finite test is needed because floor() of infinity equals infinity.
bool isInteger(const boost::json::value& v) {
    if (v.is_int64() || v.is_uint64())
        return true;
    return v.is_double() && std::isfinite(v.get_double()) && std::floor(v.get_double()) == v.get_double();
}

// The value must be a number. Brings the three numeric kinds of Boost.JSON to one type so that
// limits and instances can be compared whatever way each was written.
double numberOf(const boost::json::value& v) {
    if (v.is_int64())
        return static_cast<double>(v.get_int64());
    if (v.is_uint64())
        return static_cast<double>(v.get_uint64());
    return v.get_double();
}

// A type name not listed here fits any value, so an unknown word in a schema raises no problem.
bool typeFits(const boost::json::value& v, std::string_view type) {
    if (type == "object")
        return v.is_object();
    if (type == "array")
        return v.is_array();
    if (type == "string")
        return v.is_string();
    if (type == "boolean")
        return v.is_bool();
    if (type == "null")
        return v.is_null();
    if (type == "integer")
        return isInteger(v);
    if (type == "number")
        return v.is_number();
    return true;
}

// Boost.JSON keeps 1 and 1.0 as different kinds, while "enum" and "const" compare by numeric
// value; hence the separate path for two numbers.
bool jsonEqual(const boost::json::value& a, const boost::json::value& b) {
    if (a.is_number() && b.is_number())
        return numberOf(a) == numberOf(b);
    return a == b;
}

// Schema lengths count characters, not bytes. UTF-8 continuation bytes have the form 10xxxxxx and
// are skipped, so a two-byte "é" counts as 1.
std::size_t codePoints(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    }
    return count;
}

std::string child(const std::string& where, std::string_view key) {
    return where + "." + std::string(key);
}

} // namespace

// Uses the schema's own type words so that "expected string, got integer" reads evenly. It goes by
// how the value is stored: 2.0 is called "number" here although typeFits() accepts it as an
// integer.
std::string kindOf(const boost::json::value& v) {
    switch (v.kind()) {
    case boost::json::kind::null:
        return "null";
    case boost::json::kind::bool_:
        return "boolean";
    case boost::json::kind::int64:
    case boost::json::kind::uint64:
        return "integer";
    case boost::json::kind::double_:
        return "number";
    case boost::json::kind::string:
        return "string";
    case boost::json::kind::array:
        return "array";
    case boost::json::kind::object:
        return "object";
    }
    return "?";
}

Documents::Documents(std::string root) : root_(std::move(root)) {}

// Reads and parses a file once, then answers from the cache. Nothing is stored until parsing has
// succeeded, so a file that failed is read again on the next call.
Location Documents::file(const std::string& relativePath) {
    const std::string path = normalise(relativePath);
    auto found = loaded_.find(path);
    if (found == loaded_.end()) {
        std::ifstream in(root_ + "/" + path, std::ios::binary);
        if (!in)
            throw std::runtime_error("cannot read " + path);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        std::optional<boost::json::value> parsed;
        // JSON files go to the JSON parser, which throws right here with its own message; all
        // other names are read as YAML, where a failure comes back as an empty optional plus the
        // error text.
        if (path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0) {
            boost::system::error_code code;
            boost::json::value v = boost::json::parse(text.str(), code);
            if (code)
                throw std::runtime_error(path + ": " + code.message());
            parsed = std::move(v);
        } else {
            parsed = yamlToJson(text.str(), error);
        }
        if (!parsed)
            throw std::runtime_error(path + ": " + error);
        // Value and name each live in their own heap block that stays put as the maps grow, since
        // Locations already handed out hold raw pointers to both.
        found = loaded_.emplace(path, std::make_unique<boost::json::value>(std::move(*parsed))).first;
        names_.emplace(path, std::make_unique<std::string>(path));
    }
    return Location{names_.at(path).get(), found->second.get()};
}

// Takes "#/a/b" within the same file, "other.yaml" for a whole document, or both together. From
// "api/x.yaml", the reference "../defs/e.yaml#/Error" loads "defs/e.yaml" and then steps into its
// member "Error". It makes a single jump: the node it returns may itself be a reference, which
// deref() goes on to follow.
Location Documents::resolve(const std::string& fromFile, const std::string& reference) {
    const std::size_t hash = reference.find('#');
    const std::string filePart = reference.substr(0, hash);
    const std::string pointer = hash == std::string::npos ? std::string() : reference.substr(hash + 1);
    Location at = filePart.empty() ? file(fromFile) : file(directoryOf(fromFile) + filePart);
    std::size_t start = 0;
    // Each round takes one token, and start always rests on the slash before it. For "/a/b" the
    // first round reads "a" and moves start to 2, the second reads "b" and moves it to 4, the end.
    // An empty pointer skips the loop and leaves the whole document.
    while (start < pointer.size()) {
        if (pointer[start] != '/')
            throw std::runtime_error("bad JSON pointer in " + reference);
        std::size_t end = pointer.find('/', start + 1);
        if (end == std::string::npos)
            end = pointer.size();
        const std::string token = unescapePointer(pointer.substr(start + 1, end - start - 1));
        const boost::json::value* next = nullptr;
        // The node decides how a token is read: "0" is a member name in an object but an index in
        // an array. An index past the end leaves next null and so fails like a missing member.
        if (at.node->is_object())
            next = at.node->get_object().if_contains(token);
        else if (at.node->is_array() && !token.empty() &&
                 std::all_of(token.begin(), token.end(), ::isdigit)) {
            const std::size_t index = std::stoul(token);
            if (index < at.node->get_array().size())
                next = &at.node->get_array()[index];
        }
        if (!next)
            throw std::runtime_error("reference " + reference + " from " + fromFile + " does not resolve");
        at.node = next;
        start = end;
    }
    return at;
}

// Each hop continues from the file the last one landed in, not from the first. The bound turns a
// circle of references into an error: a chain of 63 is followed to its end, a longer one throws.
// Keys beside "$ref" are not carried along.
Location Documents::deref(Location at) {
    for (int depth = 0; depth < 64; ++depth) {
        if (!at.node->is_object())
            return at;
        const boost::json::value* ref = at.node->get_object().if_contains("$ref");
        if (!ref || !ref->is_string())
            return at;
        at = resolve(*at.file, std::string(ref->get_string()));
    }
    throw std::runtime_error("references loop in " + *at.file);
}

// Compiling is costly and the same patterns come up for many values, so results are cached. A
// failed compile is cached too, as an empty optional, and comes back as null, which callers must
// test. The pointer stays good because map entries do not move.
const std::regex* Validator::regex(const std::string& pattern) {
    auto found = regexes_.find(pattern);
    if (found == regexes_.end()) {
        std::optional<std::regex> compiled;
        try {
            compiled.emplace(pattern, std::regex::ECMAScript);
        } catch (const std::regex_error&) {
            // A pattern outside what std::regex reads is not checked.
        }
        found = regexes_.emplace(pattern, std::move(compiled)).first;
    }
    return found->second ? &*found->second : nullptr;
}

// Yes-or-no form for anyOf, oneOf and "not", where a branch that fails is normal. The problems go
// to a local list, so they never reach the caller's report.
bool Validator::fits(const boost::json::value& instance, Location schema) {
    std::vector<std::string> problems;
    validate(instance, schema, "", problems);
    return problems.empty();
}

// Works by recursion: each nested schema is applied to the same instance or to one of its parts,
// and all of them append to one list. The where text grows on the way down, from "body" to
// "body.rooms" to "body.rooms[2]". Problems already in the list are left alone, so one list can
// serve several calls.
void Validator::validate(const boost::json::value& instance, Location schemaAt, const std::string& where,
                         std::vector<std::string>& problems) {
    // A schema may be a plain boolean: false rejects every value, true accepts every value.
    if (!schemaAt.node->is_object()) {
        if (schemaAt.node->is_bool() && !schemaAt.node->get_bool())
            problems.push_back(where + ": not allowed here");
        return;
    }
    const boost::json::object& schema = schemaAt.node->get_object();
    // Nested schemas stay in the file of their parent, which relative references inside them
    // depend on.
    const auto sub = [&](const boost::json::value& node) { return Location{schemaAt.file, &node}; };

    // No return after this: in the 2020-12 dialect, keywords next to "$ref" apply as well as the
    // target.
    if (const auto* ref = schema.if_contains("$ref"); ref && ref->is_string()) {
        Location target = documents_.resolve(*schemaAt.file, std::string(ref->get_string()));
        validate(instance, target, where, problems);
    }
    if (const auto* type = schema.if_contains("type")) {
        bool ok = true;
        std::string wanted;
        if (type->is_string()) {
            ok = typeFits(instance, type->get_string());
            wanted = std::string(type->get_string());
        } else if (type->is_array()) {
            ok = false;
            // With a list of types one match is enough: for ["string", "null"] a number gives
            // "expected string or null, got integer".
            for (const auto& t : type->get_array()) {
                if (t.is_string()) {
                    ok = ok || typeFits(instance, t.get_string());
                    wanted += (wanted.empty() ? "" : " or ") + std::string(t.get_string());
                }
            }
        }
        if (!ok) {
            problems.push_back(where + ": expected " + wanted + ", got " + kindOf(instance));
            // Stops here so that one wrong type does not also set off enum, const and the combined
            // schemas below.
            return;
        }
    }
    if (const auto* values = schema.if_contains("enum"); values && values->is_array()) {
        const auto& list = values->get_array();
        if (std::none_of(list.begin(), list.end(), [&](const auto& v) { return jsonEqual(v, instance); }))
            problems.push_back(where + ": " + boost::json::serialize(instance) + " is not one of " +
                               boost::json::serialize(*values));
    }
    if (const auto* constant = schema.if_contains("const"); constant && !jsonEqual(*constant, instance))
        problems.push_back(where + ": must be " + boost::json::serialize(*constant));
    if (const auto* all = schema.if_contains("allOf"); all && all->is_array()) {
        for (const auto& part : all->get_array())
            validate(instance, sub(part), where, problems);
    }
    if (const auto* any = schema.if_contains("anyOf"); any && any->is_array()) {
        const auto& list = any->get_array();
        if (std::none_of(list.begin(), list.end(),
                         [&](const auto& part) { return fits(instance, sub(part)); }))
            problems.push_back(where + ": fits none of anyOf");
    }
    if (const auto* one = schema.if_contains("oneOf"); one && one->is_array()) {
        const auto& list = one->get_array();
        const auto count = std::count_if(list.begin(), list.end(),
                                         [&](const auto& part) { return fits(instance, sub(part)); });
        // Zero and two or more are both wrong, so all branches are counted instead of stopping at
        // the first that fits; the count in the text tells the two cases apart.
        if (count != 1)
            problems.push_back(where + ": fits " + std::to_string(count) + " of oneOf, not exactly one");
    }
    if (const auto* negated = schema.if_contains("not"); negated && fits(instance, sub(*negated)))
        problems.push_back(where + ": must not fit the \"not\" schema");

    // The limits below apply only to their own kind of value. A schema without "type" can thus
    // hold "minLength" and still accept a number. All limits are inclusive: with "maxLength" 5,
    // five characters pass and six do not.
    if (instance.is_string()) {
        const std::string text(instance.get_string());
        if (const auto* pattern = schema.if_contains("pattern"); pattern && pattern->is_string()) {
            // Searches rather than matches, because schema patterns are not anchored: "b" accepts
            // "abc", and only "^b$" asks for the whole text.
            if (const std::regex* re = regex(std::string(pattern->get_string()));
                re && !std::regex_search(text, *re))
                problems.push_back(where + ": \"" + text + "\" does not match " +
                                   std::string(pattern->get_string()));
        }
        if (const auto* maxLength = schema.if_contains("maxLength");
            maxLength && isInteger(*maxLength) && codePoints(text) > numberOf(*maxLength))
            problems.push_back(where + ": longer than " + boost::json::serialize(*maxLength));
        if (const auto* minLength = schema.if_contains("minLength");
            minLength && isInteger(*minLength) && codePoints(text) < numberOf(*minLength))
            problems.push_back(where + ": shorter than " + boost::json::serialize(*minLength));
    }
    if (instance.is_number()) {
        if (const auto* minimum = schema.if_contains("minimum");
            minimum && minimum->is_number() && numberOf(instance) < numberOf(*minimum))
            problems.push_back(where + ": below " + boost::json::serialize(*minimum));
        if (const auto* maximum = schema.if_contains("maximum");
            maximum && maximum->is_number() && numberOf(instance) > numberOf(*maximum))
            problems.push_back(where + ": above " + boost::json::serialize(*maximum));
    }
    if (instance.is_array()) {
        const auto& items = instance.get_array();
        if (const auto* itemSchema = schema.if_contains("items");
            itemSchema && (itemSchema->is_object() || itemSchema->is_bool())) {
            for (std::size_t i = 0; i < items.size(); ++i)
                validate(items[i], sub(*itemSchema), where + "[" + std::to_string(i) + "]", problems);
        }
        if (const auto* minItems = schema.if_contains("minItems");
            minItems && isInteger(*minItems) && items.size() < numberOf(*minItems))
            problems.push_back(where + ": fewer than " + boost::json::serialize(*minItems) + " items");
        if (const auto* maxItems = schema.if_contains("maxItems");
            maxItems && isInteger(*maxItems) && items.size() > numberOf(*maxItems))
            problems.push_back(where + ": more than " + boost::json::serialize(*maxItems) + " items");
    }
    if (instance.is_object()) {
        const auto& members = instance.get_object();
        const boost::json::object* properties = nullptr;
        if (const auto* p = schema.if_contains("properties"); p && p->is_object())
            properties = &p->get_object();
        if (const auto* required = schema.if_contains("required"); required && required->is_array()) {
            for (const auto& name : required->get_array()) {
                if (name.is_string() && !members.contains(name.get_string()))
                    problems.push_back(where + ": missing required property \"" +
                                       std::string(name.get_string()) + "\"");
            }
        }
        const boost::json::object* patterns = nullptr;
        if (const auto* p = schema.if_contains("patternProperties"); p && p->is_object())
            patterns = &p->get_object();
        const boost::json::value* additional = schema.if_contains("additionalProperties");
        const boost::json::value* names = schema.if_contains("propertyNames");
        // A member is checked against its entry in "properties" and against every pattern its name
        // matches, not just the first. matched records whether either applied, since that decides
        // if "additionalProperties" is consulted.
        for (const auto& member : members) {
            const std::string key(member.key());
            bool matched = false;
            if (properties) {
                if (const auto* propertySchema = properties->if_contains(key)) {
                    matched = true;
                    validate(member.value(), sub(*propertySchema), child(where, key), problems);
                }
            }
            if (patterns) {
                for (const auto& pattern : *patterns) {
                    const std::regex* re = regex(std::string(pattern.key()));
                    if (re && std::regex_search(key, *re)) {
                        matched = true;
                        validate(member.value(), sub(pattern.value()), child(where, key), problems);
                    }
                }
            }
            // Looks only at the keywords of this one schema object. A property declared inside an
            // "allOf" branch still counts as additional here.
            if (!matched && additional) {
                if (additional->is_bool() && !additional->get_bool())
                    problems.push_back(where + ": property \"" + key + "\" is not allowed");
                else if (additional->is_object())
                    validate(member.value(), sub(*additional), child(where, key), problems);
            }
            // The name itself is the instance here, wrapped as a JSON string so that pattern and
            // length rules can run on it. The "(name)" suffix tells such a problem from one in the
            // member's value.
            if (names && names->is_object())
                validate(boost::json::value(key), sub(*names), child(where, key) + " (name)", problems);
        }
        if (const auto* minProperties = schema.if_contains("minProperties");
            minProperties && isInteger(*minProperties) && members.size() < numberOf(*minProperties))
            problems.push_back(where + ": fewer than " + boost::json::serialize(*minProperties) +
                               " properties");
        if (const auto* maxProperties = schema.if_contains("maxProperties");
            maxProperties && isInteger(*maxProperties) && members.size() > numberOf(*maxProperties))
            problems.push_back(where + ": more than " + boost::json::serialize(*maxProperties) +
                               " properties");
    }
}

} // namespace teststand::openapi
