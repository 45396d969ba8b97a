/*
 * Compares two JSON texts by parsing them and walking both trees side by side until the first
 * difference. jsonEquals parses without exceptions, turns a parse error into a failed assertion,
 * and hands the two values to the recursive firstDifference, whose text becomes the failure
 * message. parseJson is the separate way in for callers that want the value itself, and it throws
 * on bad input.
 */
#include "json_compare.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <optional>
#include <stdexcept>
#include <string>

namespace testsupport {

namespace {

// Returns nothing when the values agree. `where` grows by one step per level, so {"a":[1,2]}
// against {"a":[1,3]} gives "$.a[1]: expected 2, got 3".
std::optional<std::string> firstDifference(const boost::json::value& expected,
                                           const boost::json::value& actual, const std::string& where) {
    const auto describe = [&] {
        return where + ": expected " + boost::json::serialize(expected) + ", got " +
               boost::json::serialize(actual);
    };
    // The parser gives int64 where the number fits and uint64 above that, so whole numbers are
    // settled before the kind check, which would call those two different.
    const bool expectedWhole = expected.is_int64() || expected.is_uint64();
    const bool actualWhole = actual.is_int64() || actual.is_uint64();
    if (expectedWhole && actualWhole) {
        // Boost.JSON compares int64 with uint64 by value.
        const bool same = expected == actual;
        return same ? std::nullopt : std::optional<std::string>(describe());
    }
    // 1.0 parses as a double, so 1 against 1.0 ends here.
    if (expected.kind() != actual.kind())
        return describe();
    if (expected.is_object()) {
        const boost::json::object& left = expected.get_object();
        const boost::json::object& right = actual.get_object();
        for (const auto& field : left) {
            const boost::json::value* other = right.if_contains(field.key());
            const std::string child = where + "." + std::string(field.key());
            if (!other)
                return child + ": missing";
            if (std::optional<std::string> difference = firstDifference(field.value(), *other, child))
                return difference;
        }
        // The loop above has covered the expected keys, so this one looks just for extra keys in
        // actual.
        for (const auto& field : right) {
            if (!left.contains(field.key()))
                return where + "." + std::string(field.key()) + ": not expected, got " +
                       boost::json::serialize(field.value());
        }
        return std::nullopt;
    }
    if (expected.is_array()) {
        const boost::json::array& left = expected.get_array();
        const boost::json::array& right = actual.get_array();
        // Checked before the loop, which indexes both arrays by the length of the left one.
        if (left.size() != right.size())
            return where + ": expected " + std::to_string(left.size()) + " elements, got " +
                   std::to_string(right.size());
        for (std::size_t i = 0; i < left.size(); ++i) {
            if (std::optional<std::string> difference =
                    firstDifference(left[i], right[i], where + "[" + std::to_string(i) + "]"))
                return difference;
        }
        return std::nullopt;
    }
    // Strings, booleans, nulls and doubles arrive here; doubles must match exactly, without a
    // tolerance.
    return expected == actual ? std::nullopt : std::optional<std::string>(describe());
}

} // namespace

boost::json::value parseJson(std::string_view text) {
    boost::system::error_code error;
    boost::json::value value = boost::json::parse(text, error);
    // The message quotes at most the first 200 bytes, so a large reply does not flood the test
    // log.
    if (error)
        throw std::invalid_argument("not valid JSON (" + error.message() +
                                    "): " + std::string(text.substr(0, 200)));
    return value;
}

::testing::AssertionResult jsonEquals(std::string_view expected, std::string_view actual) {
    boost::system::error_code error;
    const boost::json::value left = boost::json::parse(expected, error);
    if (error)
        return ::testing::AssertionFailure() << "expected text is not JSON: " << expected;
    const boost::json::value right = boost::json::parse(actual, error);
    if (error)
        return ::testing::AssertionFailure()
               << "actual text is not JSON (" << error.message() << "): " << actual;
    if (std::optional<std::string> difference = firstDifference(left, right, "$"))
        return ::testing::AssertionFailure()
               << *difference << "\n  expected: " << expected << "\n  actual:   " << actual;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult jsonEquals(std::string_view expected, const QByteArray& actual) {
    return jsonEquals(expected,
                      std::string_view(actual.constData(), static_cast<std::size_t>(actual.size())));
}

} // namespace testsupport
