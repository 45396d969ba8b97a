#include "event_bus.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#if defined(__GNUG__)
#include <cxxabi.h>
#endif

namespace zanth {

namespace {

QString demangled(std::type_index type) {
#if defined(__GNUG__)
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    if (status == 0 && name)
        return QString::fromUtf8(name.get());
#endif
    return QString::fromUtf8(type.name());
}

} // namespace

EventBus& EventBus::instance() {
    static EventBus* bus = new EventBus; // lives for the process, like the event loop it posts to
    return *bus;
}

void EventBus::enqueue(std::type_index type, bool isAppEvent, std::function<void(const Listener&)> send) {
    QMetaObject::invokeMethod(
        this, [this, type, isAppEvent, send = std::move(send)] { dispatch(type, isAppEvent, send); },
        Qt::QueuedConnection);
}

void EventBus::setUnhandledListener(QObject* context, std::function<void(const QString&)> onEvent) {
    m_unhandledContext = context;
    m_unhandled = std::move(onEvent);
}

void EventBus::dispatch(std::type_index type, bool isAppEvent,
                        const std::function<void(const Listener&)>& send) {
    auto it = m_listeners.find(type);
    const bool anyLive = it != m_listeners.end() && std::any_of(it->second.begin(), it->second.end(),
                                                                [](const Listener& l) { return l.isLive(); });
    if (!anyLive) {
        if (isAppEvent && m_unhandled && m_unhandledContext) {
            const auto onEvent = m_unhandled;
            onEvent(demangled(type));
        }
        return;
    }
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
