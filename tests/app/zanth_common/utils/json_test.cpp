#include "common/qt_printers.h"
#include "zanth_common/models/base_response.h"
#include "zanth_common/models/version.h"
#include "zanth_common/utils/json.h"
#include "zanth_common/utils/json_parse.h"

#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

using namespace zanth;

// Numbers read from a document become the shortest decimal text that reads back as the same
// number, so a numeric version or error code keeps the digits the server wrote.
TEST(JsonTextForm, NumbersAreTheirShortestDecimalText) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"3.1", "3.1"},
        {"4.2", "4.2"},
        {"1.1", "1.1"},
        {"0.30000000000000004", "0.30000000000000004"},
        {"2.0", "2"},
        {"-0.5", "-0.5"},
        {"1e21", "1e+21"},
        {"1.5e-7", "1.5e-07"},
        {"1.7976931348623157e308", "1.7976931348623157e+308"},
        {"42", "42"},
        {"-7", "-7"},
        {"18446744073709551615", "18446744073709551615"},
        {"\"3.1\"", "3.1"},
        {"true", "true"},
        {"null", "null"},
    };
    for (const auto& [document, text] : cases)
        EXPECT_EQ(json::textForm(boost::json::parse(document)), text) << document;

    // What the readers make of such numbers.
    EXPECT_EQ(Version::parse(json::textForm(boost::json::parse("4.2"))), Version(4, 2, 0));
    const auto coded = boost::json::parse(R"({"errors": [{"code": 1.1}]})");
    EXPECT_EQ(BaseResponse::fromJson(&coded).errors.at(0).code, "1.1");
}

namespace {

std::string nested(std::size_t depth, std::string_view leaf = "1") {
    return std::string(depth, '[') + std::string(leaf) + std::string(depth, ']');
}

// The value's depth, counted without recursion.
std::size_t depthOf(const boost::json::value& root) {
    std::size_t deepest = 0;
    std::vector<std::pair<const boost::json::value*, std::size_t>> todo{{&root, 0}};
    while (!todo.empty()) {
        const auto [value, depth] = todo.back();
        todo.pop_back();
        if (const auto* array = value->if_array()) {
            deepest = std::max(deepest, depth + 1);
            for (const auto& inner : *array)
                todo.push_back({&inner, depth + 1});
        } else if (const auto* object = value->if_object()) {
            deepest = std::max(deepest, depth + 1);
            for (const auto& member : *object)
                todo.push_back({&member.value(), depth + 1});
        }
    }
    return deepest;
}

} // namespace

// A text nests as deep as its writer likes: down to the reader's depth it reads as written, below
// that each container reads as null; strings that hold brackets are texts, not containers.
TEST(JsonParseText, ReadsAnyDepthAndCutsBelowTheLimit) {
    struct Case {
        std::string text;
        std::string read; // serialised; empty: the same as the text
    };
    const std::string limit = nested(json::kMaxDepth);
    const std::string over = nested(json::kMaxDepth - 1, "[1,{\"a\":[2]}]");
    const std::string overRead = nested(json::kMaxDepth - 1, "[1,null]");
    const Case cases[] = {
        {nested(40, "\"дно\""), ""},
        {limit, ""},
        {over, overRead},
        {R"({"body":"[[[[\"]]]","x":)" + nested(json::kMaxDepth + 10, R"("]\"[")") + "}",
         R"({"body":"[[[[\"]]]","x":)" + nested(json::kMaxDepth - 1, "null") + "}"},
        {"[" + nested(300) + "," + nested(2) + "]", "[" + nested(json::kMaxDepth - 1, "null") + "," + nested(2) + "]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        boost::system::error_code error;
        const boost::json::value read = json::parseText(c.text, error);
        ASSERT_FALSE(error) << error.message();
        EXPECT_EQ(boost::json::serialize(read), c.read.empty() ? c.text : c.read);
        EXPECT_LE(depthOf(read), json::kMaxDepth);
    }
}

// A hundred thousand levels (what a 200 KB text holds) read, copy and go without the stack's end.
TEST(JsonParseText, AVeryDeepTextIsReadWithinTheLimit) {
    const std::string text = R"({"content":{"body":"x","deep":)" + nested(100'000) + "}}";
    boost::system::error_code error;
    boost::json::value read = json::parseText(text, error);
    ASSERT_FALSE(error) << error.message();
    EXPECT_EQ(depthOf(read), json::kMaxDepth);
    EXPECT_EQ(read.at("content").at("body"), "x");
    const boost::json::value copy = read;
    EXPECT_EQ(boost::json::serialize(copy), boost::json::serialize(read));
    const auto viaParse = json::parse(QByteArray::fromStdString(text));
    ASSERT_TRUE(viaParse);
    EXPECT_EQ(*viaParse, read);
}

// What is no JSON stays no JSON, deep or not.
TEST(JsonParseText, NoJsonStaysNoJson) {
    for (const std::string& text : {std::string("{\"a\":"), nested(40) + "]", nested(5000) + ",", std::string("[1,]"),
                                   std::string("{") + nested(300) + "}", std::string("\"[[[")}) {
        SCOPED_TRACE(text.substr(0, 40));
        boost::system::error_code error;
        (void)json::parseText(text, error);
        EXPECT_TRUE(error);
        EXPECT_FALSE(json::parse(QByteArray::fromStdString(text)));
    }
}
