// The schema checker over the Matrix definitions: YAML scalars by the core schema, every example of
// the definitions fits its own schema, and wrong values are found.

#include "clone_paths.h"
#include "openapi/spec.h"
#include "openapi/yaml_json.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <gtest/gtest.h>

#include <QDir>

#include <set>

using namespace teststand::openapi;

namespace {

// Root of the definitions, used both to load the Spec and to list the event examples on disk.
const QString kSpecDir = testsupport::matrixSpecDir();

// Loads the definitions on the first call and keeps them for the whole run, so the tests share one
// Spec with its documents and validator.
Spec& spec() {
    static std::unique_ptr<Spec> loaded = [] {
        std::string error;
        auto s = Spec::load(kSpecDir, error);
        if (!s)
            ADD_FAILURE() << error;
        return s;
    }();
    return *loaded;
}

// A parse error is recorded as a test failure and gives a JSON null, so a caller should check the
// kind before it reads members.
boost::json::value yaml(const std::string& text) {
    std::string error;
    auto parsed = yamlToJson(text, error);
    EXPECT_TRUE(parsed) << error;
    return parsed ? *parsed : boost::json::value();
}

// Example values of an OpenAPI media type: "example" and every "examples" entry's "value".
std::vector<const boost::json::value*> examplesOf(const boost::json::value& mediaType) {
    // The pointers lead into mediaType itself, so they hold only while that value lives unchanged.
    std::vector<const boost::json::value*> found;
    if (!mediaType.is_object())
        return found;
    const auto& m = mediaType.get_object();
    if (const auto* one = m.if_contains("example"))
        found.push_back(one);
    if (const auto* many = m.if_contains("examples"); many && many->is_object()) {
        for (const auto& entry : many->get_object()) {
            // An entry without a "value" member adds nothing to the list.
            if (const auto* v =
                    entry.value().is_object() ? entry.value().get_object().if_contains("value") : nullptr)
                found.push_back(v);
        }
    }
    return found;
}

// Examples build on the files their "$ref"s name (the definitions' own convention): the file's
// example with the members beside the "$ref" in place of its own, at any depth.
boost::json::value expanded(Documents& documents, const std::string& file,
                            const boost::json::value& example) {
    // Items keep the same file name, because their references are relative to the file they are
    // written in.
    if (example.is_array()) {
        boost::json::array out;
        for (const auto& item : example.get_array())
            out.push_back(expanded(documents, file, item));
        return out;
    }
    if (!example.is_object())
        return example;
    const auto& fields = example.get_object();
    boost::json::object out;
    if (const auto* ref = fields.if_contains("$ref"); ref && ref->is_string()) {
        // The reference is joined to the directory of the referring file: "b.yaml" in
        // "event-schemas/examples/a.yaml" becomes "event-schemas/examples/b.yaml". With no slash
        // in the name, rfind() + 1 wraps to 0 and the reference stands alone.
        const std::string base = file.substr(0, file.rfind('/') + 1) + std::string(ref->get_string());
        const Location target = documents.file(base);
        // Goes on with the target's own file name, so references inside it resolve from its
        // directory and not from this one.
        const boost::json::value merged = expanded(documents, *target.file, *target.node);
        // There is nothing to merge members into here, so the target replaces the whole object,
        // including any members beside the "$ref".
        if (!merged.is_object())
            return merged;
        out = merged.get_object();
    }
    for (const auto& member : fields) {
        if (member.key() == "$ref")
            continue;
        // Written after the target's members, so the local one wins, and as a whole: a target with
        // "content": {"a": 1} and a local "content": {"b": 2} give {"b": 2}, not both keys.
        out[member.key()] = expanded(documents, file, member.value());
    }
    return out;
}

} // namespace

TEST(YamlJson, PlainScalarsFollowTheCoreSchemaAndQuotedOnesStayText) {
    const boost::json::value v = yaml(R"(
a: null
b: ~
c:
d: true
e: False
f: 42
g: -7
h: 0o17
i: 0x1F
j: 1.5
k: 1e3
l: .inf
m: "42"
n: 'true'
o: yes
p: |
  block
q: [1, "x", {r: 2}]
)");
    ASSERT_TRUE(v.is_object());
    const auto& o = v.get_object();
    EXPECT_TRUE(o.at("a").is_null());
    EXPECT_TRUE(o.at("b").is_null());
    EXPECT_TRUE(o.at("c").is_null());
    EXPECT_EQ(o.at("d"), boost::json::value(true));
    EXPECT_EQ(o.at("e"), boost::json::value(false));
    EXPECT_EQ(o.at("f"), boost::json::value(42));
    EXPECT_EQ(o.at("g"), boost::json::value(-7));
    // 0o17 is octal, 1 * 8 + 7 = 15; the next line's 0x1F is 16 + 15 = 31.
    EXPECT_EQ(o.at("h"), boost::json::value(15));
    EXPECT_EQ(o.at("i"), boost::json::value(31));
    EXPECT_EQ(o.at("j"), boost::json::value(1.5));
    // Boost.JSON does not treat an integer and a double as equal, so this also checks that 1e3
    // became a double.
    EXPECT_EQ(o.at("k"), boost::json::value(1000.0));
    // The kind is tested first because get_double() may only be called on a double.
    EXPECT_TRUE(o.at("l").is_double() && std::isinf(o.at("l").get_double()));
    EXPECT_EQ(o.at("m"), boost::json::value("42"));
    EXPECT_EQ(o.at("n"), boost::json::value("true"));
    EXPECT_EQ(o.at("o"), boost::json::value("yes")); // YAML 1.1's booleans are text in the core schema
    // A literal block keeps one final line break, hence the "\n".
    EXPECT_EQ(o.at("p"), boost::json::value("block\n"));
    EXPECT_EQ(boost::json::serialize(o.at("q")), R"([1,"x",{"r":2}])");
    // Key order is the document's.
    EXPECT_EQ(o.begin()->key(), "a");
}

// One example of the definitions lacks a member its schema requires; the checker must say so.
TEST(OpenApiChecker, EveryExampleOfTheDefinitionsFitsItsSchema) {
    // Each entry must match the text built below exactly: operation id, a space, the media label,
    // ": " and the checker's problem. The label "200" therefore appears twice, once from the test
    // and once at the start of the checker's path "200.gitter".
    const std::set<std::string> knownFlaws = {
        "getProtocols 200: 200.gitter: missing required property \"icon\""};
    std::set<std::string> flawsFound;
    Spec& definitions = spec();
    int checked = 0;
    for (const Operation& operation : definitions.operations()) {
        const auto& node = operation.node.node->get_object();
        // Pairs a label, "request" or the response's key, with the place of its JSON media type.
        // Bodies of other content types are left out.
        std::vector<std::pair<std::string, Location>> media;
        if (const auto* body = node.if_contains("requestBody")) {
            // The body may be a reference into another file. The resolved file is kept with the
            // node, so references further down start from the right place.
            const Location resolved = definitions.documents().deref(Location{operation.node.file, body});
            if (const auto* content = resolved.node->get_object().if_contains("content");
                content && content->is_object() && content->get_object().contains("application/json"))
                media.emplace_back("request",
                                   Location{resolved.file, &content->get_object().at("application/json")});
        }
        if (const auto* responses = node.if_contains("responses"); responses && responses->is_object()) {
            for (const auto& response : responses->get_object()) {
                const Location resolved =
                    definitions.documents().deref(Location{operation.node.file, &response.value()});
                const auto* content = resolved.node->get_object().if_contains("content");
                if (content && content->is_object() && content->get_object().contains("application/json"))
                    media.emplace_back(
                        std::string(response.key()),
                        Location{resolved.file, &content->get_object().at("application/json")});
            }
        }
        for (const auto& [what, mediaType] : media) {
            const auto* schema = mediaType.node->get_object().if_contains("schema");
            if (!schema)
                continue;
            std::vector<const boost::json::value*> examples = examplesOf(*mediaType.node);
            // Resolved only to look for an example inside the schema; validate() below gets the
            // schema as the media type states it.
            const Location schemaAt = definitions.documents().deref(Location{mediaType.file, schema});
            if (const auto* inSchema =
                    schemaAt.node->is_object() ? schemaAt.node->get_object().if_contains("example") : nullptr)
                examples.push_back(inSchema);
            for (const boost::json::value* example : examples) {
                std::vector<std::string> problems;
                const boost::json::value value = expanded(definitions.documents(), *mediaType.file, *example);
                definitions.validator().validate(value, Location{mediaType.file, schema}, what, problems);
                for (const std::string& problem : problems) {
                    const std::string named = operation.id + " " + what + ": " + problem;
                    // A known flaw is collected instead of failing at once, so the comparison at
                    // the end can tell whether it still occurs.
                    if (knownFlaws.count(named))
                        flawsFound.insert(named);
                    else
                        ADD_FAILURE() << named;
                }
                ++checked;
            }
        }
    }
    // A lower bound, so that definitions in which few or no examples are found cannot pass by
    // checking nothing.
    EXPECT_GT(checked, 200);
    // Fails when a listed flaw no longer appears, so the list has to shrink along with the flaws
    // in the definitions.
    EXPECT_EQ(flawsFound, knownFlaws);
}

// Pairs each example file with a schema by file name, expands its references and validates the
// result as one event.
TEST(OpenApiChecker, EveryEventExampleFitsItsEventSchema) {
    Documents& documents = spec().documents();
    Validator& validator = spec().validator();
    const QDir examples(kSpecDir + "/event-schemas/examples");
    int checked = 0;
    for (const QString& name : examples.entryList({"*.yaml"}, QDir::Files)) {
        QString schemaName = name;
        // A schema of the same name is preferred. Otherwise the part before "$" is used:
        // "m.room.message$m.text.yaml" falls back to "m.room.message.yaml". A name without "$"
        // only gains a second ".yaml", finds no file and is skipped below.
        if (!QFileInfo::exists(kSpecDir + "/event-schemas/schema/" + schemaName))
            schemaName = name.section('$', 0, 0) + ".yaml";
        if (!QFileInfo::exists(kSpecDir + "/event-schemas/schema/" + schemaName))
            continue;
        // Documents takes names relative to the definitions' root, while the QFileInfo checks
        // above need the full path.
        const std::string file = "event-schemas/examples/" + name.toStdString();
        const boost::json::value example = expanded(documents, file, *documents.file(file).node);
        std::vector<std::string> problems;
        validator.validate(example, documents.file("event-schemas/schema/" + schemaName.toStdString()),
                           "event", problems);
        // The streamed message is evaluated only when the check fails, so front() is not reached
        // on an empty list.
        EXPECT_TRUE(problems.empty()) << name.toStdString() << ": " << problems.front();
        ++checked;
    }
    // Skipped examples are not counted, so this also catches a change that leaves most of them
    // without a schema.
    EXPECT_GT(checked, 70);
}

TEST(OpenApiChecker, FindsOperationsByBasePathAndTemplate) {
    struct Case {
        const char* method;
        const char* path;
        const char* operation; // empty: none
    };
    // The identifiers are percent-encoded: %21a%3Ab is "!a:b". The v3 and r0 paths must lead to
    // the same operation, and the state path ending in "/" passes an empty key, which still counts
    // as a segment. The last path has no room segment, so it must match nothing.
    const Case cases[] = {
        {"PUT", "/_matrix/client/v3/rooms/%21a%3Ab/send/m.room.message/t1", "sendMessage"},
        {"PUT", "/_matrix/client/r0/rooms/%21a%3Ab/send/m.reaction/t1", "sendMessage"},
        {"GET", "/_matrix/client/r0/account/whoami", "getTokenOwner"},
        {"PUT", "/_matrix/client/v3/rooms/%21a%3Ab/state/m.room.name/", "setRoomStateWithKey"},
        {"GET", "/_matrix/client/v1/rooms/%21a%3Ab/relations/%24e/m.thread/m.comment",
         "getRelatingEventsWithRelTypeAndEventType"},
        {"POST", "/_matrix/media/v3/upload", "uploadContent"},
        {"GET", "/_matrix/client/v2/folders", ""},
        {"PUT", "/_matrix/client/r0/rooms/send/m.room.message/t1", ""},
    };
    for (const Case& c : cases) {
        const Operation* found = spec().find(c.method, c.path);
        if (std::string(c.operation).empty())
            EXPECT_EQ(found, nullptr) << c.path;
        else
            EXPECT_TRUE(found && found->id == c.operation)
                << c.path << " gave " << (found ? found->id : "nothing");
    }
}

// Checks that a misfit is reported in words that name it, first for request bodies, then for a
// path parameter and a reply.
TEST(OpenApiChecker, NamesWhatDoesNotFit) {
    const Operation* typing = spec().find("PUT", "/_matrix/client/v3/rooms/%21a%3Ab/typing/%40u%3Ab");
    ASSERT_TRUE(typing);
    struct Case {
        std::string body;
        std::string problem; // empty: fits
    };
    // Each body but the first breaks one thing, and the first also shows that both members
    // together fit.
    const Case cases[] = {
        {R"({"typing": true, "timeout": 1000})", ""},
        {R"({"timeout": 1000})", "missing required property \"typing\""},
        {R"({"typing": "yes"})", "expected boolean, got string"},
        {R"({"typing": true, "timeout": 1.5})", "expected integer, got number"},
        {R"([true])", "expected object, got array"},
        {"{", "not JSON"},
    };
    for (const Case& c : cases) {
        teststand::Request request;
        request.method = "PUT";
        // The same valid path for every case, so that only the body can cause a problem.
        request.path = "/_matrix/client/v3/rooms/%21a%3Ab/typing/%40u%3Ab";
        request.body = c.body;
        const auto problems = spec().checkRequest(*typing, request);
        if (c.problem.empty()) {
            EXPECT_TRUE(problems.empty()) << c.body << ": " << problems.front();
        } else {
            // Has to be an ASSERT, since front() below needs at least one problem.
            ASSERT_FALSE(problems.empty()) << c.body;
            EXPECT_NE(problems.front().find(c.problem), std::string::npos) << problems.front();
        }
    }
    // A path parameter outside its pattern and a reply of the wrong shape.
    teststand::Request badUser;
    badUser.method = "PUT";
    badUser.path = "/_matrix/client/v3/rooms/%21a%3Ab/typing/u";
    // The body fits, which leaves the user id "u" as the intended misfit. Only the first problem
    // is examined, so it has to be the one about the path.
    badUser.body = R"({"typing": false})";
    const auto pathProblems = spec().checkRequest(*typing, badUser);
    ASSERT_FALSE(pathProblems.empty());
    EXPECT_NE(pathProblems.front().find("path.userId"), std::string::npos) << pathProblems.front();
    const Operation* sync = spec().find("GET", "/_matrix/client/v3/sync");
    ASSERT_TRUE(sync);
    // The two replies show that "next_batch" is required and "rooms" is not.
    EXPECT_FALSE(spec().checkReply(*sync, 200, "application/json", R"({"rooms": {}})").empty());
    EXPECT_TRUE(spec().checkReply(*sync, 200, "application/json", R"({"next_batch": "s1"})").empty());
}
