#pragma once

#include <boost/json/value.hpp>
#include <gtest/gtest.h>

#include <QByteArray>

#include <string_view>

namespace testsupport {

// Throws std::invalid_argument with the parser's reason.
boost::json::value parseJson(std::string_view text);

// Parsed-value comparison: key order does not count, array order does; an integer never equals a
// number with a fraction or exponent ("1" vs "1.0"), int64 and uint64 compare by value.
// EXPECT_TRUE(jsonEquals(R"({"a":1})", reply->readAll()));
::testing::AssertionResult jsonEquals(std::string_view expected, std::string_view actual);
::testing::AssertionResult jsonEquals(std::string_view expected, const QByteArray& actual);

} // namespace testsupport
