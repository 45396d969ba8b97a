/*
 * Turns a folder of OpenAPI files into a list of operations, finds the operation for a request,
 * and checks requests and replies against its schemas. Loading flattens each path and method into
 * one entry whose Locations point into the loaded documents, so the Spec has to outlive what it
 * hands out. Matching compares path segments and prefers the template with the most fixed ones.
 * The checks return a list of texts, empty when nothing was found, and turn exceptions from broken
 * definitions into one more entry in that list.
 */
#include "spec.h"

#include "route_pattern.h"

#include <boost/json/parse.hpp>

#include <QDir>

#include <charconv>

namespace teststand::openapi {

namespace {

// A path item also holds keys that are not methods, such as "parameters", so load() asks for these
// names instead of walking all members.
const char* const kMethods[] = {"get", "put", "post", "delete", "patch", "head", "options"};

std::string upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Accepts null and answers null for anything that is not an object, so lookups can be chained
// without a test at each step.
const boost::json::object* objectIn(const boost::json::value* v, std::string_view key) {
    if (!v || !v->is_object())
        return nullptr;
    const boost::json::value* member = v->get_object().if_contains(key);
    return member && member->is_object() ? &member->get_object() : nullptr;
}

// The prefix is read from the first server entry, at variables.basePath.default. If any step is
// missing the result is empty and path templates are used as they stand.
std::string basePathOf(const boost::json::value& document) {
    const boost::json::value* servers =
        document.is_object() ? document.get_object().if_contains("servers") : nullptr;
    if (!servers || !servers->is_array() || servers->get_array().empty())
        return {};
    const boost::json::value& server = servers->get_array().front();
    if (const auto* variables = objectIn(&server, "variables")) {
        if (const auto* basePath = variables->if_contains("basePath"); basePath && basePath->is_object()) {
            if (const auto* def = basePath->get_object().if_contains("default"); def && def->is_string())
                return std::string(def->get_string());
        }
    }
    return {};
}

// A query or path text read as the schema's type, as a server would.
std::optional<boost::json::value> coerce(const std::string& text, const boost::json::value& schema) {
    // Stays empty when the schema has no "type" or a list of types; the text is then kept as a
    // string.
    std::string type;
    if (schema.is_object()) {
        if (const auto* t = schema.get_object().if_contains("type"); t && t->is_string())
            type = std::string(t->get_string());
    }
    if (type == "integer") {
        std::int64_t number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        // Both tests are needed: from_chars stops at the first foreign character without an error,
        // so "12a" yields 12 with end on the "a". A number too large for 64 bits sets the error
        // and is refused as well.
        if (error != std::errc() || end != text.data() + text.size())
            return std::nullopt;
        return boost::json::value(number);
    }
    if (type == "number") {
        try {
            std::size_t used = 0;
            const double number = std::stod(text, &used);
            // stod() also stops early, so "1.5x" reads 1.5 with used at 3 while the text has 4
            // characters. Empty or out-of-range text throws instead.
            if (used != text.size())
                return std::nullopt;
            return boost::json::value(number);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    if (type == "boolean") {
        if (text == "true")
            return boost::json::value(true);
        if (text == "false")
            return boost::json::value(false);
        return std::nullopt;
    }
    return boost::json::value(text);
}

// Other media types are not looked at, so a body described only as, say, binary data has no schema
// here and goes unchecked.
const boost::json::value* jsonContent(const boost::json::object* content) {
    if (!content)
        return nullptr;
    const boost::json::value* json = content->if_contains("application/json");
    if (!json || !json->is_object())
        return nullptr;
    return json->get_object().if_contains("schema");
}

} // namespace

// Clients may still use the older "r0" prefix: "/_matrix/client/r0/sync" is treated as
// "/_matrix/client/v3/sync". Matching and parameter checks both go through here, so their segment
// positions agree.
std::vector<std::string> canonicalSegments(std::string_view rawPath) {
    std::vector<std::string> segments = splitPath(rawPath);
    if (segments.size() >= 3 && segments[0] == "_matrix" &&
        (segments[1] == "client" || segments[1] == "media") && segments[2] == "r0")
        segments[2] = "v3";
    return segments;
}

// Returns null and sets error on failure; one file that cannot be read or resolved fails the whole
// load, so a partly filled Spec is never returned.
std::unique_ptr<Spec> Spec::load(const QString& dir, std::string& error) {
    const QDir api(dir + QStringLiteral("/api/client-server"));
    if (!api.exists()) {
        error = "no api/client-server folder under " + dir.toStdString();
        return nullptr;
    }
    std::unique_ptr<Spec> spec(new Spec());
    spec->documents_ = std::make_unique<Documents>(dir.toStdString());
    // The validator keeps a reference to the Documents object, which therefore has to be created
    // first.
    spec->validator_ = std::make_unique<Validator>(*spec->documents_);
    try {
        // Sorted by name, which fixes the order of operations_ and with it the order of equally
        // good matches.
        for (const QString& name : api.entryList({QStringLiteral("*.yaml")}, QDir::Files, QDir::Name)) {
            const std::string file = "api/client-server/" + name.toStdString();
            const Location document = spec->documents_->file(file);
            const std::string base = basePathOf(*document.node);
            const auto* paths = objectIn(document.node, "paths");
            if (!paths)
                continue;
            for (const auto& path : *paths) {
                // A path item may be a reference into another file. From here on its own file is
                // used, not the one that listed the path, so that relative references below it
                // resolve.
                const Location pathItem = spec->documents_->deref(Location{document.file, &path.value()});
                if (!pathItem.node->is_object())
                    continue;
                for (const char* method : kMethods) {
                    const boost::json::value* node = pathItem.node->get_object().if_contains(method);
                    if (!node || !node->is_object())
                        continue;
                    Operation operation;
                    operation.method = upper(method);
                    // A template may end in blanks: the definitions keep two operations of one
                    // method and path apart that way.
                    std::string templ(path.key());
                    while (!templ.empty() && templ.back() == ' ')
                        templ.pop_back();
                    operation.pathTemplate = base + templ;
                    operation.node = Location{pathItem.file, node};
                    operation.pathItem = pathItem;
                    const auto* opId = node->get_object().if_contains("operationId");
                    // Without an operationId the method and full template stand in, for example
                    // "GET /base/items/{id}".
                    operation.id = opId && opId->is_string()
                                       ? std::string(opId->get_string())
                                       : operation.method + " " + operation.pathTemplate;
                    operation.segments = splitPath(operation.pathTemplate);
                    // Segments that do not start with a brace count as literal; candidates() uses
                    // the number to rank templates.
                    for (const std::string& segment : operation.segments) {
                        if (segment.empty() || segment.front() != '{')
                            ++operation.literalCount;
                    }
                    spec->operations_.push_back(std::move(operation));
                }
            }
        }
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
    return spec;
}

// When several operations rank equally, the one loaded first is taken. The pointer refers into
// this Spec.
const Operation* Spec::find(std::string_view method, std::string_view rawPath) const {
    const std::vector<const Operation*> found = candidates(method, rawPath);
    return found.empty() ? nullptr : found.front();
}

// Returns every operation that shares the best rank, in load order, or an empty list. For "/a/b",
// the template "/a/b" with two literals beats "/a/{x}" with one, whichever was loaded first. Ties
// stay together so a caller can look at all of them, as with two templates that differ only in
// trailing blanks.
std::vector<const Operation*> Spec::candidates(std::string_view method, std::string_view rawPath) const {
    // HEAD has no definitions of its own to match here; it is answered by the GET operation of the
    // same path.
    const std::string wanted = method == "HEAD" ? std::string("GET") : std::string(method);
    const std::vector<std::string> segments = canonicalSegments(rawPath);
    const Operation* best = nullptr;
    std::vector<const Operation*> all;
    for (const Operation& operation : operations_) {
        if (operation.method != wanted || operation.segments.size() != segments.size())
            continue;
        bool fits = true;
        for (std::size_t i = 0; i < segments.size() && fits; ++i) {
            const std::string& part = operation.segments[i];
            fits = (!part.empty() && part.front() == '{') || part == segments[i];
        }
        // A template weaker than the best so far is dropped, a stronger one empties the list
        // first, and an equal one is added. All entries in the list therefore have the same
        // literal count.
        if (!fits || (best && operation.literalCount < best->literalCount))
            continue;
        if (best && operation.literalCount > best->literalCount)
            all.clear();
        best = &operation;
        all.push_back(&operation);
    }
    return all;
}

// An empty Location means there is no body or no JSON schema for it. The schema is returned with
// the file the body was resolved to and may itself still be a "$ref", which the validator follows.
Location Spec::requestSchema(const Operation& operation) const {
    const auto& node = operation.node.node->get_object();
    const boost::json::value* body = node.if_contains("requestBody");
    if (!body)
        return {};
    const Location resolved = documents_->deref(Location{operation.node.file, body});
    const boost::json::value* schema = jsonContent(objectIn(resolved.node, "content"));
    return schema ? Location{resolved.file, schema} : Location{};
}

Location Spec::replySchema(const Operation& operation, const std::string& status) const {
    const auto* responses = objectIn(operation.node.node, "responses");
    if (!responses)
        return {};
    // The status is matched as an exact key such as "200"; if it is not listed, the result is
    // empty.
    const boost::json::value* response = responses->if_contains(status);
    if (!response)
        return {};
    const Location resolved = documents_->deref(Location{operation.node.file, response});
    const boost::json::value* schema = jsonContent(objectIn(resolved.node, "content"));
    return schema ? Location{resolved.file, schema} : Location{};
}

// The operation must have been matched to this same request path, because path parameters are read
// by position and both segment lists need the same length.
std::vector<std::string> Spec::checkRequest(const Operation& operation, const Request& request) const {
    std::vector<std::string> problems;
    try {
        const std::vector<std::string> segments = canonicalSegments(request.path);
        std::vector<Location> parameters;
        // Parameters can be declared for the whole path or for one method. Each list is resolved
        // from the file of its own owner, since the two may differ.
        for (const Location owner : {operation.pathItem, operation.node}) {
            const boost::json::value* list = owner.node->get_object().if_contains("parameters");
            if (!list || !list->is_array())
                continue;
            for (const auto& parameter : list->get_array())
                parameters.push_back(documents_->deref(Location{owner.file, &parameter}));
        }
        for (const Location& parameter : parameters) {
            if (!parameter.node->is_object())
                continue;
            const auto& p = parameter.node->get_object();
            const std::string in =
                p.contains("in") && p.at("in").is_string() ? std::string(p.at("in").get_string()) : "";
            const std::string name =
                p.contains("name") && p.at("name").is_string() ? std::string(p.at("name").get_string()) : "";
            const bool required =
                p.contains("required") && p.at("required").is_bool() && p.at("required").get_bool();
            const boost::json::value* schema = p.if_contains("schema");
            std::optional<std::string> given;
            if (in == "path") {
                for (std::size_t i = 0; i < operation.segments.size(); ++i) {
                    // The position of "{name}" in the template gives the position of the value in
                    // the request: for "/rooms/{id}/join" the value of "id" is segment 1.
                    if (operation.segments[i] == "{" + name + "}")
                        given = segments[i];
                }
            } else if (in == "query") {
                given = request.queryItem(name);
            } else {
                // Header and cookie parameters are passed over, even when required.
                continue;
            }
            if (!given) {
                if (required)
                    problems.push_back(in + " parameter \"" + name + "\" is missing");
                continue;
            }
            if (!schema)
                continue;
            // Resolved before coerce(), which reads "type" directly and would take a reference for
            // an untyped schema, turning "5" into a string that then fails an integer check.
            const Location schemaAt = documents_->deref(Location{parameter.file, schema});
            const std::optional<boost::json::value> typed = coerce(*given, *schemaAt.node);
            if (!typed) {
                problems.push_back(in + " parameter \"" + name + "\": \"" + *given + "\" is not of its type");
                continue;
            }
            validator_->validate(*typed, schemaAt, in + "." + name, problems);
        }
        const boost::json::value* body = operation.node.node->get_object().if_contains("requestBody");
        if (body) {
            const Location resolved = documents_->deref(Location{operation.node.file, body});
            const auto& bodyNode = resolved.node->get_object();
            const bool required = bodyNode.contains("required") && bodyNode.at("required").is_bool() &&
                                  bodyNode.at("required").get_bool();
            const boost::json::value* schema = jsonContent(objectIn(resolved.node, "content"));
            if (schema) {
                // An empty body is a problem only if the definition requires one. It must not
                // reach the parser, which would report it as broken JSON.
                if (request.body.empty()) {
                    if (required)
                        problems.push_back("body: missing");
                } else {
                    boost::system::error_code code;
                    const boost::json::value parsed = boost::json::parse(request.body, code);
                    if (code)
                        problems.push_back("body: not JSON (" + code.message() + ")");
                    else
                        validator_->validate(parsed, Location{resolved.file, schema}, "body", problems);
                }
            }
        }
    } catch (const std::exception& e) {
        // Added to the list instead of replacing it, so problems found before the exception are
        // kept.
        problems.push_back(std::string("the definitions could not be read: ") + e.what());
    }
    return problems;
}

// A status without a JSON schema gives no problems, whatever the body is. A wrong content type or
// broken JSON ends the check early, as there is then no value to validate.
std::vector<std::string> Spec::checkReply(const Operation& operation, int status,
                                          std::string_view contentType, std::string_view body) const {
    std::vector<std::string> problems;
    try {
        const Location schema = replySchema(operation, std::to_string(status));
        if (!schema)
            return problems;
        // Looks for the word anywhere, so "application/json; charset=utf-8" passes too.
        if (contentType.find("json") == std::string_view::npos) {
            problems.push_back("reply: Content-Type \"" + std::string(contentType) + "\" is not JSON");
            return problems;
        }
        boost::system::error_code code;
        const boost::json::value parsed = boost::json::parse(body, code);
        if (code) {
            problems.push_back("reply: not JSON (" + code.message() + ")");
            return problems;
        }
        validator_->validate(parsed, schema, "reply", problems);
    } catch (const std::exception& e) {
        problems.push_back(std::string("the definitions could not be read: ") + e.what());
    }
    return problems;
}

} // namespace teststand::openapi
