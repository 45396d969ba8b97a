/*
 * Turns a path pattern into a list of literal and parameter segments and tests split request paths
 * against that list. Patterns and request paths are cut by the same rule, so position i of one
 * lines up with position i of the other: "/" gives one empty segment, and "/a/" gives "a" and an
 * empty one, so it differs from "/a". Request segments are percent-decoded but pattern text is
 * not, so a pattern must spell its literals decoded.
 */
#include "route_pattern.h"

#include "http_message.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <stdexcept>

namespace teststand {

RoutePattern::RoutePattern(std::string_view pattern) {
    std::string error;
    std::optional<RoutePattern> parsed = tryParse(pattern, error);
    if (!parsed)
        throw std::invalid_argument("route pattern \"" + std::string(pattern) + "\": " + error);
    *this = std::move(*parsed);
}

std::optional<RoutePattern> RoutePattern::tryParse(std::string_view pattern, std::string& error) {
    if (pattern.empty() || pattern.front() != '/') {
        error = "must begin with \"/\"";
        return std::nullopt;
    }
    RoutePattern result;
    result.text_ = std::string(pattern);
    std::set<std::string> names;
    std::size_t start = 1;
    for (;;) {
        // For the last segment find gives npos; min turns that into the end of the text, which is
        // also what ends the loop.
        const std::size_t end = std::min(pattern.find('/', start), pattern.size());
        const std::string_view segment = pattern.substr(start, end - start);
        const bool hasBrace = segment.find_first_of("{}") != std::string_view::npos;
        if (hasBrace) {
            const std::string_view name =
                segment.size() >= 2 ? segment.substr(1, segment.size() - 2) : std::string_view();
            const bool wellFormed = segment.size() > 2 && segment.front() == '{' && segment.back() == '}' &&
                                    std::all_of(name.begin(), name.end(), [](unsigned char c) {
                                        return std::isalnum(c) != 0 || c == '_';
                                    });
            if (!wellFormed) {
                error = "a parameter must fill a whole segment, as {name}";
                return std::nullopt;
            }
            // match stores values by parameter name, so a second {id} would overwrite the value of
            // the first.
            if (!names.insert(std::string(name)).second) {
                error = "parameter {" + std::string(name) + "} appears twice";
                return std::nullopt;
            }
            result.segments_.push_back({std::string(name), true});
        } else {
            result.segments_.push_back({std::string(segment), false});
            // "/rooms/{roomId}/members" counts 2. Stand::handle ranks competing routes by this
            // number.
            ++result.literalCount_;
        }
        if (end == pattern.size())
            break;
        start = end + 1;
    }
    return result;
}

bool RoutePattern::match(const std::vector<std::string>& segments,
                         std::map<std::string, std::string>* params) const {
    if (segments.size() != segments_.size())
        return false;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (!segments_[i].isParam && segments_[i].text != segments[i])
            return false;
    }
    // Filled only once every segment has matched, so a failed match leaves params untouched. A
    // parameter also takes an empty segment: "/rooms/" fits "/rooms/{roomId}" with an empty value.
    if (params) {
        for (std::size_t i = 0; i < segments.size(); ++i) {
            if (segments_[i].isParam)
                (*params)[segments_[i].text] = segments[i];
        }
    }
    return true;
}

std::vector<std::string> splitPath(std::string_view rawPath) {
    std::vector<std::string> segments;
    if (!rawPath.empty() && rawPath.front() == '/')
        rawPath.remove_prefix(1);
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(rawPath.find('/', start), rawPath.size());
        segments.push_back(percentDecode(rawPath.substr(start, end - start), false));
        if (end == rawPath.size())
            break;
        start = end + 1;
    }
    return segments;
}

} // namespace teststand
