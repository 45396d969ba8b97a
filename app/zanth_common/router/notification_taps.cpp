/*
 * Keeps one opener per entry type and runs it for a tap of that type, reporting false for what it
 * refuses or does not know.
 */
#include "notification_taps.h"

#include "zanth_common/models/notifications/notification_payload.h"

namespace zanth {

bool NotificationTaps::add(AppEntryType entry, Open open) {
    // Calling an empty std::function throws, so it is turned away before a tap can reach it.
    if (!open)
        return false;
    return m_open.emplace(entry, std::move(open)).second;
}

bool NotificationTaps::open(const NotificationPayload& tap) const {
    const auto it = m_open.find(tap.entry);
    if (it == m_open.end())
        return false;
    it->second(tap);
    return true;
}

std::vector<AppEntryType> NotificationTaps::entries() const {
    std::vector<AppEntryType> all;
    all.reserve(m_open.size());
    for (const auto& [entry, open] : m_open)
        all.push_back(entry);
    return all;
}

} // namespace zanth
