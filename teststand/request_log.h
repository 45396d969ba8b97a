#pragma once

#include "http_message.h"

#include <boost/json/array.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace teststand {

// What clients sent, in arrival order.
class RequestLog {
public:
    void record(const Request& request);
    void clear();
    std::size_t size() const { return entries_.size(); }

    // Requests whose path, as sent or decoded, begins with pathPrefix; oldest first.
    boost::json::array toJson(std::string_view pathPrefix = {}) const;

private:
    struct Entry {
        std::int64_t id = 0;
        Request request;
    };
    std::vector<Entry> entries_;
    std::int64_t nextId_ = 1;
};

} // namespace teststand
