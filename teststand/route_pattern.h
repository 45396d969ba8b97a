#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace teststand {

// A path such as "/rooms/{roomId}/members": literal segments and whole-segment {name} parameters.
class RoutePattern {
public:
    // Throws std::invalid_argument on a malformed pattern.
    explicit RoutePattern(std::string_view pattern);
    static std::optional<RoutePattern> tryParse(std::string_view pattern, std::string& error);

    // Segments are already percent-decoded (see splitPath); literals compare with the decoded text.
    bool match(const std::vector<std::string>& segments, std::map<std::string, std::string>* params) const;
    int literalCount() const { return literalCount_; }
    const std::string& text() const { return text_; }

private:
    RoutePattern() = default;
    struct Segment {
        std::string text;
        bool isParam = false;
    };
    std::string text_;
    std::vector<Segment> segments_;
    int literalCount_ = 0;
};

// "/a/b%20c" -> {"a", "b c"}; each segment decoded on its own, so "%2F" stays inside its segment.
std::vector<std::string> splitPath(std::string_view rawPath);

} // namespace teststand
