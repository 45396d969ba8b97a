#pragma once

// Read before any other header of every file of app/ (-include, app/CMakeLists.txt). A task that
// nobody awaits, returns or hands to spawn() runs on unowned past its first co_await, whatever
// happens to its store, so leaving a Task result unused is a compile error there
// (-Werror=unused-result). The compiler knows each call's type, which a look at names cannot: a
// coroutine sharing its name with another function is caught all the same. `(void)task;` states
// that dropping it is meant.
//
// QCoro's own header declares the template later, with its default argument, which a first
// declaration may leave to a later one.
namespace QCoro {
template<typename T>
class [[nodiscard("a started task is awaited, returned or handed to spawn()")]] Task;
} // namespace QCoro
