#pragma once

#include <cstdint>
#include <optional>

namespace zanth::messenger {

// The local send status of an event, by its number.
enum class EventStatus : int { FAILED = -1, SENDING = 0, SENT = 1, TIMELINE = 2, ROOM_STATE = 3 };

// TIMELINE for no number or one that names no status.
inline EventStatus eventStatusFromValue(std::optional<std::int64_t> value) {
    if (!value)
        return EventStatus::TIMELINE;
    switch (*value) {
    case -1:
        return EventStatus::FAILED;
    case 0:
        return EventStatus::SENDING;
    case 1:
        return EventStatus::SENT;
    case 2:
        return EventStatus::TIMELINE;
    case 3:
        return EventStatus::ROOM_STATE;
    default:
        return EventStatus::TIMELINE;
    }
}

inline int eventStatusValue(EventStatus status) {
    return static_cast<int>(status);
}

// Came from the server: TIMELINE or ROOM_STATE.
inline bool isSent(EventStatus status) {
    return eventStatusValue(status) > 1;
}

} // namespace zanth::messenger
