#pragma once

#include "zanth_common/models/app_exceptions.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace zanth {

class EventBus;

// Ends its subscription when destroyed or reset.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::shared_ptr<bool> alive) : m_alive(std::move(alive)) {}
    Subscription(Subscription&&) noexcept = default;
    Subscription& operator=(Subscription&& other) noexcept {
        cancel();
        m_alive = std::move(other.m_alive);
        return *this;
    }
    ~Subscription() { cancel(); }

    void cancel() {
        if (m_alive)
            *m_alive = false;
        m_alive.reset();
    }
    bool isActive() const { return m_alive && *m_alive; }

private:
    std::shared_ptr<bool> m_alive;
};

// One bus of typed events for the whole application. An event is delivered in
// a later turn of the event loop, never within the call that posts it, to the
// listeners of its exact type whose context object still lives.
class EventBus : public QObject {
    Q_OBJECT
public:
    static EventBus& instance();

    template <typename E> void post(E event) {
        auto shared = std::make_shared<const E>(std::move(event));
        enqueue(typeid(E), std::is_base_of_v<AppEvent, E>,
                [shared](const Listener& l) { l.deliver(shared.get()); });
    }

    // The listener lives while both the context and the returned subscription do.
    template <typename E>
    [[nodiscard]] Subscription subscribe(QObject* context, std::function<void(const E&)> onEvent) {
        auto alive = std::make_shared<bool>(true);
        m_listeners[typeid(E)].push_back(
            Listener{QPointer<QObject>(context), context != nullptr, alive,
                     [onEvent = std::move(onEvent)](const void* e) { onEvent(*static_cast<const E*>(e)); }});
        return Subscription(alive);
    }

    template <typename E> std::size_t listenerCount() const;

    // Hears every posted application event (an AppEvent kind) that no live listener of its type took, by its
    // type's name; one such listener (a later one replaces it), living while its context does.
    void setUnhandledListener(QObject* context, std::function<void(const QString& typeName)> onEvent);

private:
    struct Listener {
        QPointer<QObject> context;
        bool hasContext = false;
        std::shared_ptr<bool> alive;
        std::function<void(const void*)> deliver;
        bool isLive() const { return *alive && (!hasContext || context); }
    };

    void enqueue(std::type_index type, bool isAppEvent, std::function<void(const Listener&)> send);
    void dispatch(std::type_index type, bool isAppEvent, const std::function<void(const Listener&)>& send);

    std::unordered_map<std::type_index, std::vector<Listener>> m_listeners;
    QPointer<QObject> m_unhandledContext;
    std::function<void(const QString&)> m_unhandled;
};

template <typename E> std::size_t EventBus::listenerCount() const {
    const auto it = m_listeners.find(typeid(E));
    if (it == m_listeners.end())
        return 0;
    std::size_t count = 0;
    for (const auto& l : it->second)
        count += l.isLive() ? 1 : 0;
    return count;
}

} // namespace zanth
