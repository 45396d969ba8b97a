#include "event_bus.h"

#include <algorithm>

namespace zanth {

EventBus& EventBus::instance() {
    static EventBus* bus = new EventBus; // lives for the process, like the event loop it posts to
    return *bus;
}

void EventBus::enqueue(std::type_index type, std::function<void(const Listener&)> send) {
    QMetaObject::invokeMethod(
        this, [this, type, send = std::move(send)] { dispatch(type, send); }, Qt::QueuedConnection);
}

void EventBus::dispatch(std::type_index type, const std::function<void(const Listener&)>& send) {
    auto it = m_listeners.find(type);
    if (it == m_listeners.end())
        return;
    auto& listeners = it->second;
    listeners.erase(
        std::remove_if(listeners.begin(), listeners.end(), [](const Listener& l) { return !l.isLive(); }),
        listeners.end());
    // A listener may subscribe or cancel while it runs: deliver to a snapshot.
    const std::vector<Listener> snapshot = listeners;
    for (const Listener& listener : snapshot) {
        if (listener.isLive())
            send(listener);
    }
}

} // namespace zanth
