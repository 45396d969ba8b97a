#include "common/qt_printers.h"
#include "zanth_common/models/base_response.h"
#include "zanth_common/models/version.h"
#include "zanth_common/utils/json.h"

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
