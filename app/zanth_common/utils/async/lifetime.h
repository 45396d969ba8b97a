#pragma once

#include "zanth_common/utils/timers.h"

#include <QMetaObject>
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace zanth {

// What a store holds until it is disposed: subscriptions, timers, connections,
// property notifiers and any other "undo on end" callback. One member per
// store; end() (what dispose() calls) and the destructor end everything it
// holds, the latest first.
//
// Each run of the store is a generation. end() closes the current one and
// restart() (for stores initialised again after logout) opens a new one, so a
// Guard taken during one run never reads alive in a later run. Async work takes
// a Guard when the action starts and checks it after every co_await:
//
//     const auto guard = m_lifetime.guard();
//     auto loading = m_repository->load();
//     const auto result = co_await std::move(loading);
//     if (!guard.alive())
//         co_return;
//
// Lives on its owner's thread; only Guard::alive() may be asked from any thread.
class Lifetime {
    struct State {
        // Even while running, odd once ended: a guard of an odd generation is never alive.
        std::atomic<quint64> generation{0};
    };

public:
    // Cheap to copy, and safe to ask after the Lifetime itself is gone.
    class Guard {
    public:
        Guard() = default; // never alive
        bool alive() const noexcept {
            return m_state && m_generation % 2 == 0 &&
                   m_state->generation.load(std::memory_order_acquire) == m_generation;
        }

    private:
        friend class Lifetime;
        Guard(std::shared_ptr<const State> state, quint64 generation)
            : m_state(std::move(state)), m_generation(generation) {}

        std::shared_ptr<const State> m_state;
        quint64 m_generation = 0;
    };

    // Refers to a timer the Lifetime owns; copying it copies the reference.
    class TimerHandle {
    public:
        TimerHandle() = default;
        void cancel() const;
        bool isActive() const;

    private:
        friend class Lifetime;
        explicit TimerHandle(std::weak_ptr<Timer> timer) : m_timer(std::move(timer)) {}
        std::weak_ptr<Timer> m_timer;
    };

    Lifetime();
    ~Lifetime();
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    Guard guard() const;
    bool isEnded() const;

    // Disconnected on end.
    void own(QMetaObject::Connection connection);

    // Kept until the end, then destroyed: for anything that undoes itself when
    // destroyed (QPropertyNotifier, an event-bus Subscription, a TimerPtr).
    template <typename T>
    requires(!std::is_same_v<std::decay_t<T>, QMetaObject::Connection>) void own(T&& owned) {
        static_assert(!std::is_invocable_v<std::decay_t<T>&>, "a callback to run on end goes to onEnd()");
        static_assert(!std::is_lvalue_reference_v<T>, "own() takes ownership: pass it with std::move");
        add(Entry{{}, std::make_shared<std::decay_t<T>>(std::forward<T>(owned))});
    }

    // Runs once on end.
    void onEnd(std::function<void()> undo);

    // Timers from the current TimerSource (QTimer outside tests), stopped on end.
    // Started on an ended Lifetime, they never fire.
    TimerHandle singleShot(std::chrono::milliseconds interval, std::function<void()> tick);
    TimerHandle repeat(std::chrono::milliseconds interval, std::function<void()> tick);

    // Ends the current generation and all it holds. Idempotent. Anything handed
    // over afterwards (until restart) is ended at once.
    void end();
    // Ends the current generation if it still runs and opens a new one.
    void restart();

private:
    struct Entry {
        std::function<void()> undo;
        std::shared_ptr<void> held;
        bool isTimer = false;
    };

    void add(Entry entry);
    TimerHandle startTimer(std::chrono::milliseconds interval, bool periodic, std::function<void()> tick);

    std::shared_ptr<State> m_state;
    std::vector<Entry> m_entries;
};

} // namespace zanth
