#pragma once

#include <boost/json/parse_options.hpp>
#include <boost/json/value.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace zanth::json {

// How deep a document nests at most once read. Boost.JSON's parser, copies, destruction and
// serialisation all recurse once per level, so the depth bounds the stack every walk of a value
// takes; 256 levels are far beyond any content a member writes and a small part of any thread's
// stack. A valid text that nests deeper is still read: its parts below this depth read as null.
inline constexpr std::size_t kMaxDepth = 256;

// The parser's options at kMaxDepth.
boost::json::parse_options parseOptions();

// The text with each container that would open below `depth` levels replaced by null. One pass
// with a counter, no recursion, whatever the text's depth; a text that is no JSON stays no JSON
// where it breaks above the cut.
std::string cutTooDeep(std::string_view text, std::size_t depth = kMaxDepth);

// Parses a text at kMaxDepth; a deeper text is read cut (cutTooDeep), never refused for its depth.
boost::json::value parseText(std::string_view text, boost::system::error_code& ec);

} // namespace zanth::json
