/*
 * Evaluates client filters against events and room ids. Filter members are read through section(),
 * and listAt() turns an absent or wrongly typed list into null, which restricts nothing. matches()
 * and roomAllowed() test the exclusion list before the inclusion list, so an entry named in both
 * is refused.
 */
#include "filters.h"

#include <boost/json/array.hpp>

#include <algorithm>

namespace teststand::homeserver::filters {

namespace {

// "m.room.*" compares the first seven characters, so it takes "m.room.name" but not "m.roomx". A
// type shorter than the prefix is cut without an exception and compares unequal. A lone "*"
// compares two empty strings and matches everything.
bool typeMatches(std::string_view pattern, std::string_view type) {
    if (!pattern.empty() && pattern.back() == '*')
        return type.substr(0, pattern.size() - 1) == pattern.substr(0, pattern.size() - 1);
    return pattern == type;
}

const boost::json::array* listAt(const boost::json::value* filter, std::string_view name) {
    const boost::json::value* list = section(filter, name);
    return list && list->is_array() ? &list->get_array() : nullptr;
}

bool anyMatches(const boost::json::array& patterns, std::string_view text, bool prefixes) {
    // An entry that is not a string matches nothing, but does not spoil the rest of the list.
    return std::any_of(patterns.begin(), patterns.end(), [&](const boost::json::value& p) {
        return p.is_string() && (prefixes ? typeMatches(p.get_string(), text) : p.get_string() == text);
    });
}

std::string_view textOf(const boost::json::object& event, std::string_view key) {
    const boost::json::value* v = event.if_contains(key);
    return v && v->is_string() ? std::string_view(v->get_string()) : std::string_view();
}

} // namespace

const boost::json::value* section(const boost::json::value* filter, std::string_view name) {
    if (!filter || !filter->is_object())
        return nullptr;
    return filter->get_object().if_contains(name);
}

bool matches(const boost::json::value* eventFilter, const boost::json::object& event) {
    const std::string_view type = textOf(event, "type");
    const std::string_view sender = textOf(event, "sender");
    if (const auto* notTypes = listAt(eventFilter, "not_types");
        notTypes && anyMatches(*notTypes, type, true))
        return false;
    // An empty list is not the same as an absent one: with "types": [] nothing can match, so the
    // event is refused.
    if (const auto* types = listAt(eventFilter, "types"); types && !anyMatches(*types, type, true))
        return false;
    if (const auto* notSenders = listAt(eventFilter, "not_senders");
        notSenders && anyMatches(*notSenders, sender, false))
        return false;
    if (const auto* senders = listAt(eventFilter, "senders"); senders && !anyMatches(*senders, sender, false))
        return false;
    return true;
}

int limit(const boost::json::value* eventFilter, int fallback) {
    const boost::json::value* value = section(eventFilter, "limit");
    // The clamp works in 64 bits before the cast, so 5000000000 gives 1000000 and -3 gives 0. A
    // parsed number is uint64 only when it does not fit int64, hence the ceiling below. A fraction
    // such as 10.5 gets the fallback.
    if (value && value->is_int64())
        return static_cast<int>(std::clamp<std::int64_t>(value->get_int64(), 0, 1000000));
    if (value && value->is_uint64())
        return 1000000;
    return fallback;
}

bool flag(const boost::json::value* filter, std::string_view name) {
    const boost::json::value* value = section(filter, name);
    return value && value->is_bool() && value->get_bool();
}

bool roomAllowed(const boost::json::value* roomFilter, std::string_view roomId) {
    if (const auto* notRooms = listAt(roomFilter, "not_rooms");
        notRooms && anyMatches(*notRooms, roomId, false))
        return false;
    if (const auto* rooms = listAt(roomFilter, "rooms"); rooms && !anyMatches(*rooms, roomId, false))
        return false;
    return true;
}

} // namespace teststand::homeserver::filters
