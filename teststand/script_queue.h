#pragma once

#include "http_message.h"
#include "route_pattern.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace teststand {

// Replies and faults that tests queue; they answer before any route or fixture.
class ScriptQueue {
public:
    // A script as JSON text: {"method", "path", "status", "headers", "body" | "json", "fault", "delayMs",
    // "times", "sendBytes", "chunked", "repeat"}. Returns its id, or nothing with the reason in error.
    std::optional<std::int64_t> add(std::string_view jsonText, std::string& error);
    // The reply of the first script that matches, counted down (times 0 never runs out).
    std::optional<Reply> take(const Request& request, const std::vector<std::string>& segments);
    // False when no script has that id (any more).
    bool remove(std::int64_t id);
    void clear() { scripts_.clear(); }
    std::size_t size() const { return scripts_.size(); }

private:
    struct Script {
        std::int64_t id = 0;
        std::optional<std::string> method;
        RoutePattern path;
        Reply reply;
        std::int64_t times = 1;
    };
    std::vector<Script> scripts_;
    std::int64_t nextId_ = 1;
};

} // namespace teststand
