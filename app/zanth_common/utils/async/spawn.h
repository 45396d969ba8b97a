#pragma once

// Fire-and-forget coroutines.
//
// QCoro 0.8 starts a task at the call and runs it up to its first co_await; a
// suspended coroutine keeps running after its Task object is gone, and nothing
// can cancel it mid-await. An exception that escapes a task nobody awaits is
// lost. spawn() is the one way to start such work: it awaits the task in a
// coroutine of its own and reports what escapes (see AsyncFailure) instead of
// losing it. It never rethrows and never ends the program.
//
// "Never resumes into a dead owner" is a contract in two halves:
//  - the body checks a guard after every co_await and returns once it reads
//    dead. For a store that is a Lifetime::Guard taken when the action starts
//    (it also reads dead after the store was disposed and initialised again);
//    a plain QObject may use a QPointer.
//  - spawn itself keeps only a QPointer to the owner and its class name, taken
//    at the call: nothing of the owner is touched when the task ends, even if
//    the owner was destroyed meanwhile.
//
// A coroutine lambda keeps its captures in the closure, not in its frame, so a
// closure that dies at the first suspension leaves the body with dangling
// captures. The callable overload keeps the closure alive until the task ends,
// so this is safe:
//
//     spawn(this, [this, guard = m_lifetime.guard()]() -> QCoro::Task<void> {
//         auto loading = m_repository->load();
//         const auto result = co_await std::move(loading);
//         if (!guard.alive())
//             co_return;
//         apply(result);
//     }, "ContactsState::refresh");

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <concepts>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace zanth {

// What escaped a spawned task.
struct AsyncFailure {
    const char* what = "";            // the label given to spawn
    const char* ownerClass = nullptr; // the owner's class name at the spawn, if it had one
    bool ownerAlive = false;          // whether the owner still lived when the task failed
    QString message;                  // the exception's what(), or a placeholder
    QString exceptionType;            // its type name, when known
    std::exception_ptr error;
};

using AsyncFailureHook = std::function<void(const AsyncFailure&)>;

// One hook for the process, called after the failure was logged (lumo.async);
// the crash-report layer installs one. An empty hook means log only. Returns the
// previous hook.
AsyncFailureHook setAsyncFailureHook(AsyncFailureHook hook);

namespace detail {

struct SpawnSite {
    QPointer<QObject> owner;
    const char* ownerClass = nullptr;
    const char* what = "";
};

SpawnSite makeSpawnSite(QObject* owner, const char* what);
void reportAsyncFailure(const SpawnSite& site, std::exception_ptr error) noexcept;

QCoro::Task<void> runSpawned(SpawnSite site, QCoro::Task<void> task);

template <typename Body> QCoro::Task<void> runSpawnedBody(SpawnSite site, Body body) {
    // `body` lives in this frame until the task ends: its captures stay valid.
    try {
        auto task = std::invoke(body);
        co_await std::move(task);
    } catch (...) {
        reportAsyncFailure(site, std::current_exception());
    }
}

} // namespace detail

// Runs `task` (already started) to its end. `owner` may be null for work that
// belongs to no object; `what` names the work in the log and must outlive it
// (a string literal).
void spawn(QObject* owner, QCoro::Task<void> task, const char* what);

// Calls `body()` now and runs the task it returns to its end, keeping `body`
// alive meanwhile. An exception thrown by the call itself is reported too.
template <typename Body>
requires std::invocable<Body&> && std::same_as<std::invoke_result_t<Body&>, QCoro::Task<void>>
void spawn(QObject* owner, Body&& body, const char* what) {
    // The returned task is dropped: the frame frees itself when the work ends.
    auto running = detail::runSpawnedBody(detail::makeSpawnSite(owner, what), std::forward<Body>(body));
}

} // namespace zanth
