#pragma once

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <string_view>

// Matrix filters as the client sends them: event filters with types, not_types, senders,
// not_senders and limit ("*" ends a type prefix), room filters with rooms and not_rooms.
namespace teststand::homeserver::filters {

// The member of a filter object; null when the filter or the member is absent.
const boost::json::value* section(const boost::json::value* filter, std::string_view name);
bool matches(const boost::json::value* eventFilter, const boost::json::object& event);
int limit(const boost::json::value* eventFilter, int fallback);
bool flag(const boost::json::value* filter, std::string_view name);
bool roomAllowed(const boost::json::value* roomFilter, std::string_view roomId);

} // namespace teststand::homeserver::filters
